#include "dao/song_dao.h"

namespace {

const QString songsTable = QStringLiteral("songs");
const QString bySongId = QStringLiteral("songId = ?");

// Every song that an entry of the playlist names, joined from the entries to the songs.
const QString playlistSelect = QStringLiteral(
    "SELECT songs.* FROM relate_song_to_playlist"
    " LEFT JOIN songs ON relate_song_to_playlist.songId = songs.songId"
    " WHERE relate_song_to_playlist.playlistId = ?"
    " ORDER BY relate_song_to_playlist.itemSort DESC");
const QString presentSelect = QStringLiteral(
    "SELECT songs.* FROM relate_song_to_playlist"
    " JOIN songs ON relate_song_to_playlist.songId = songs.songId"
    " WHERE relate_song_to_playlist.playlistId = ?"
    " ORDER BY relate_song_to_playlist.itemSort DESC");
const QString positionSelect = QStringLiteral(
    "SELECT songs.* FROM relate_song_to_playlist"
    " LEFT JOIN songs ON relate_song_to_playlist.songId = songs.songId"
    " WHERE relate_song_to_playlist.playlistId = ? AND relate_song_to_playlist.itemSort = ?"
    " ORDER BY relate_song_to_playlist.itemSort DESC");
// The neighbours of a position, however far: the entries' songs joined in (an entry of a song
// that is gone has none and is passed over).
const QString belowSelect = QStringLiteral(
    "SELECT songs.* FROM relate_song_to_playlist"
    " JOIN songs ON relate_song_to_playlist.songId = songs.songId"
    " WHERE relate_song_to_playlist.playlistId = ? AND relate_song_to_playlist.itemSort < ?"
    " ORDER BY relate_song_to_playlist.itemSort DESC LIMIT 1");
const QString aboveSelect = QStringLiteral(
    "SELECT songs.* FROM relate_song_to_playlist"
    " JOIN songs ON relate_song_to_playlist.songId = songs.songId"
    " WHERE relate_song_to_playlist.playlistId = ? AND relate_song_to_playlist.itemSort > ?"
    " ORDER BY relate_song_to_playlist.itemSort ASC LIMIT 1");

QList<Song> toSongs(const QList<DatabaseRow> &rows)
{
    QList<Song> songs;
    songs.reserve(rows.size());
    for (const DatabaseRow &row : rows)
        songs.append(Song::fromDatabaseJson(row));
    return songs;
}

Song firstSong(const QList<DatabaseRow> &rows)
{
    return rows.isEmpty() ? Song{} : Song::fromDatabaseJson(rows.first());
}

} // namespace

SongDao::SongDao(DatabaseProvider &provider)
    : m_provider(provider)
{
}

QFuture<QList<Song>> SongDao::getSongs()
{
    return m_provider.run([](DatabaseConnection &c) {
        return toSongs(c.query(songsTable, {}, {}, QStringLiteral("itemSort DESC")));
    });
}

QFuture<QList<Song>> SongDao::getSongsAsc()
{
    return m_provider.run([](DatabaseConnection &c) {
        return toSongs(c.query(songsTable, {}, {}, QStringLiteral("itemSort ASC")));
    });
}

QFuture<Song> SongDao::getSongById(const QString &songId)
{
    return m_provider.run([songId](DatabaseConnection &c) { return readSong(c, songId); });
}

Song SongDao::readSong(DatabaseConnection &c, const QString &songId)
{
    return firstSong(c.query(songsTable, bySongId, {songId}));
}

QFuture<QList<Song>> SongDao::getSongsByPlaylistId(const QString &playlistId)
{
    return m_provider.run([playlistId](DatabaseConnection &c) { return readPlaylistSongs(c, playlistId); });
}

QList<Song> SongDao::readPlaylistSongs(DatabaseConnection &c, const QString &playlistId)
{
    return toSongs(DatabaseProvider::insertSelectQuery(c, playlistSelect, {playlistId}));
}

QList<Song> SongDao::readPresentPlaylistSongs(DatabaseConnection &c, const QString &playlistId)
{
    return toSongs(DatabaseProvider::insertSelectQuery(c, presentSelect, {playlistId}));
}

QFuture<Song> SongDao::getSongByPlaylistOrder(const QString &playlistId, qint64 position)
{
    return m_provider.run([playlistId, position](DatabaseConnection &c) {
        return firstSong(DatabaseProvider::insertSelectQuery(c, positionSelect, {playlistId, position}));
    });
}

QFuture<Song> SongDao::getSongBelowPlaylistOrder(const QString &playlistId, qint64 position)
{
    return m_provider.run([playlistId, position](DatabaseConnection &c) {
        return firstSong(DatabaseProvider::insertSelectQuery(c, belowSelect, {playlistId, position}));
    });
}

QFuture<Song> SongDao::getSongAbovePlaylistOrder(const QString &playlistId, qint64 position)
{
    return m_provider.run([playlistId, position](DatabaseConnection &c) {
        return firstSong(DatabaseProvider::insertSelectQuery(c, aboveSelect, {playlistId, position}));
    });
}

QFuture<qint64> SongDao::createSong(const Song &song)
{
    return m_provider.run([song](DatabaseConnection &c) { return c.insert(songsTable, song.toDatabaseJson()); });
}

QFuture<qint64> SongDao::createSongOnTop(const Song &song)
{
    return m_provider.runAtomic([song](DatabaseConnection &c) {
        Song stored = song;
        stored.itemSort = DatabaseProvider::getMaxSort(c, songsTable) + 1;
        return c.insert(songsTable, stored.toDatabaseJson());
    });
}

QFuture<int> SongDao::update(const Song &song)
{
    return m_provider.run([song](DatabaseConnection &c) {
        return c.update(songsTable, song.toDatabaseJson(), bySongId, {song.songId});
    });
}

QFuture<int> SongDao::updateSort(const QString &songId, qint64 itemSort)
{
    return m_provider.run([songId, itemSort](DatabaseConnection &c) {
        return c.update(songsTable, {{QStringLiteral("itemSort"), itemSort}}, bySongId, {songId});
    });
}

QFuture<int> SongDao::updateSorts(const QList<QPair<QString, qint64>> &positions)
{
    // All or nothing: a new order stored halfway would leave songs sharing a position for good.
    return m_provider.runAtomic([positions](DatabaseConnection &c) {
        int changed = 0;
        for (const auto &[songId, itemSort] : positions)
            changed += c.update(songsTable, {{QStringLiteral("itemSort"), itemSort}}, bySongId, {songId});
        return changed;
    });
}

QFuture<int> SongDao::delete_(const QString &songId)
{
    return m_provider.run([songId](DatabaseConnection &c) { return c.remove(songsTable, bySongId, {songId}); });
}

QFuture<qint64> SongDao::getMaxSort()
{
    return m_provider.run([](DatabaseConnection &c) { return DatabaseProvider::getMaxSort(c, songsTable); });
}

QFuture<int> SongDao::updateOrCreate(const Song &song)
{
    // One request instead of a lookup and a write: an import of thousands of songs then waits for
    // one round trip to the database thread per song, not two.
    return m_provider.runAtomic([song](DatabaseConnection &c) {
        const Song found = firstSong(c.query(songsTable, bySongId, {song.songId}));
        Song stored = song;
        if (found.isEmpty()) {
            stored.itemSort = DatabaseProvider::getMaxSort(c, songsTable) + 1;
            c.insert(songsTable, stored.toDatabaseJson());
            return 1;
        }
        stored.itemSort = found.itemSort;
        c.update(songsTable, stored.toDatabaseJson(), bySongId, {song.songId});
        return 0;
    });
}

QFuture<LibraryAccess> SongDao::getLibraryAccess()
{
    return m_provider.access();
}

QFuture<qint64> SongDao::getChangeCount()
{
    return m_provider.changeCount();
}

SongDao &songDao()
{
    static SongDao dao(dbProvider());
    return dao;
}
