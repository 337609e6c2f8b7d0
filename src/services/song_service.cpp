/*
 * Gives access to the song library by passing requests to two DAOs, adding new positions, music
 * checks and CSV rows on the way. Songs that carry music run through MusicFields before they are
 * written; the forms that take only the four texts skip that check. Deleting and reordering work
 * out the new song positions here and send them as one update. Deletion depends on the order in
 * which its requests are issued, because its follow-up writes are not waited for and their
 * failures are only logged.
 */
#include "services/song_service.h"

#include "services/issue.h"
#include "services/music_fields.h"

SongService::SongService(SongDao &songs, RelateSongToPlaylistDao &relations)
    : m_songs(songs)
    , m_relations(relations)
{
}

QStringList SongService::csvHeader()
{
    return {QStringLiteral("ID"), QStringLiteral("SONG NAME"), QStringLiteral("ARTIST NAME"), QStringLiteral("SCORE")};
}

QCoro::Task<QList<Song>> SongService::getSongs()
{
    co_return co_await m_songs.getSongs();
}

QCoro::Task<QList<Song>> SongService::getSongRows()
{
    co_return co_await m_songs.getSongRows();
}

QFuture<QList<SongSearchTexts>> SongService::readSearchTexts(QStringList songIds, qint64 largeBytes, qint64 pieceBytes)
{
    return m_songs.readSearchTexts(std::move(songIds), largeBytes, pieceBytes);
}

QFuture<bool> SongService::scanSource(QString songId, qint64 sliceBytes, std::function<bool(QByteArrayView)> take)
{
    return m_songs.scanSource(std::move(songId), sliceBytes, std::move(take));
}

QCoro::Task<Song> SongService::getSongById(QString songId)
{
    co_return co_await m_songs.getSongById(songId);
}

QCoro::Task<QList<Song>> SongService::getSongsByPlaylistId(QString playlistId)
{
    co_return co_await m_songs.getSongsByPlaylistId(playlistId);
}

QCoro::Task<Song> SongService::getSongByPlaylistOrder(QString playlistId, qint64 order)
{
    co_return co_await m_songs.getSongByPlaylistOrder(playlistId, order);
}

QCoro::Task<Song> SongService::getNextSongInPlaylist(QString playlistId, qint64 order)
{
    // Entries play from the highest position down, so the next song is the one below: after
    // position 2 in 3, 2, 1 comes 1.
    co_return co_await m_songs.getSongBelowPlaylistOrder(playlistId, order);
}

QCoro::Task<Song> SongService::getPreviousSongInPlaylist(QString playlistId, qint64 order)
{
    co_return co_await m_songs.getSongAbovePlaylistOrder(playlistId, order);
}

// The position 0 put into the song is only a placeholder; createSongOnTop() picks the real one.
QCoro::Task<qint64> SongService::createSong(QString songId, QString songName, QString artistName, QString source)
{
    // The position and the insert in one request: read apart, a song added while another is
    // being added (an import running meanwhile) would take the same position.
    const Song song{songId, songName, artistName, source, 0};
    QFuture<qint64> created = m_songs.createSongOnTop(song);
    co_return co_await created;
}

QCoro::Task<qint64> SongService::createSong(Song song)
{
    // A bad value throws here, before the insert is issued; in a coroutine the exception reaches
    // the caller when it awaits the task.
    const Song stored = MusicFields::checked(std::move(song));
    QFuture<qint64> created = m_songs.createSongOnTop(stored);
    co_return co_await created;
}

QFuture<int> SongService::updateSong(const Song &song)
{
    try {
        return m_songs.updateWithMusic(MusicFields::checked(song));
    } catch (const MusicFieldError &) {
        // Not a coroutine, so the exception is packed into the future by hand; callers find a
        // refused value where they would find a failed write.
        return QtFuture::makeExceptionalFuture<int>(std::current_exception());
    }
}

QFuture<int> SongService::updateSong(const QString &songId, const QString &songName, const QString &artistName,
                                     const QString &source, qint64 itemSort)
{
    return m_songs.update(Song{songId, songName, artistName, source, itemSort});
}

QCoro::Task<> SongService::delete_(QString songId)
{
    // The song itself first: when it cannot be deleted, nothing else is touched and the caller
    // learns why.
    co_await m_songs.delete_(songId);
    // Asked before the entries go, so that their playlists can be renumbered afterwards.
    QFuture<QStringList> affectedPlaylists = m_relations.getPlaylistIdsBySongId(songId);
    issue(m_relations.deletebySongId(songId));
    const QList<Song> remaining = co_await m_songs.getSongsAsc();
    QList<QPair<QString, qint64>> positions;
    positions.reserve(remaining.size());
    // Numbering afresh closes the gap: when 1, 2, 3 loses its 2, the old 3 becomes 2.
    for (qsizetype i = 0; i < remaining.size(); ++i)
        positions.append({remaining.at(i).songId, i + 1});
    if (!positions.isEmpty())
        issue(m_songs.updateSorts(positions));
    // This answer was requested before the entries were deleted and is only collected here, so it
    // still names the playlists that held the song.
    const QStringList playlistIds = co_await affectedPlaylists;
    for (const QString &playlistId : playlistIds)
        issue(m_relations.renumberPlaylist(playlistId));
}

QFuture<int> SongService::reorderSongs(const QList<Song> &songs)
{
    const qsizetype n = songs.size();
    if (n == 0)
        return QtFuture::makeReadyFuture(0);
    QList<QPair<QString, qint64>> positions;
    positions.reserve(n);
    // The first song gets the largest number: three songs get 3, 2 and 1. With only part of the
    // library in the list, these numbers could clash with those of the songs left out.
    for (qsizetype i = 0; i < n; ++i)
        positions.append({songs.at(i).songId, n - i});
    QFuture<int> stored = m_songs.updateSorts(positions);
    issue(stored);
    return stored;
}

QCoro::Task<QList<QStringList>> SongService::getSongsAsCsv()
{
    // The header is the first row, so even an empty library gives one row.
    QList<QStringList> rows{csvHeader()};
    const QList<Song> songs = co_await m_songs.getSongs();
    rows.reserve(songs.size() + 1);
    for (const Song &song : songs)
        rows.append(song.toCsvString());
    co_return rows;
}

QFuture<void> SongService::readSongsAsCsv(std::function<void(std::span<const QByteArrayView>)> take)
{
    return m_songs.readSongTexts(std::move(take));
}

QCoro::Task<int> SongService::updateSongFromCsv(QString songId, QString songName, QString artistName, QString source)
{
    // The lookup and the write run as one request; it is waited for, so that an import learns of
    // a record that could not be stored before it goes on to the next.
    const Song song{songId, songName, artistName, source, 0};
    QFuture<int> stored = m_songs.updateOrCreate(song);
    co_return co_await stored;
}

// The shared pointer lets the request keep the stop flag alive even if the caller lets go of it
// first.
QFuture<SongImportBatch> SongService::updateSongsFromCsv(QList<Song> songs, std::shared_ptr<std::atomic_bool> stop)
{
    return m_songs.updateOrCreateEach(std::move(songs), std::move(stop));
}

QFuture<LibraryAccess> SongService::libraryAccess()
{
    return m_songs.getLibraryAccess();
}

QString SongService::libraryPath() const
{
    return m_songs.databasePath();
}

QFuture<qint64> SongService::changeCount()
{
    return m_songs.getChangeCount();
}

SongService &songService()
{
    // Built on the first call and shared from then on; it holds references, so both DAOs must
    // outlive it.
    static SongService service(songDao(), relateSongToPlaylistDao());
    return service;
}
