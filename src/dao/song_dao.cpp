#include "dao/song_dao.h"

namespace {

const QString songsTable = QStringLiteral("songs");
const QString musicTable = QString::fromLatin1(LibrarySchema::songMusicTable);
const QString bySongId = QStringLiteral("songId = ?");

// A song with its music, joined in from our own table (a song without a row there has none).
#define SONG_COLUMNS                                                                                                \
    "songs.*, music.musicKey, music.capo, music.tempo, music.timeSignature, music.lengthSeconds"
#define MUSIC_JOIN " LEFT JOIN velmora_song_music AS music ON music.songId = songs.songId"

const QString allSelect = QStringLiteral("SELECT " SONG_COLUMNS " FROM songs" MUSIC_JOIN " ORDER BY songs.itemSort ");
const QString byIdSelect = QStringLiteral("SELECT " SONG_COLUMNS " FROM songs" MUSIC_JOIN " WHERE songs.songId = ?");

// Every song that an entry of the playlist names, joined from the entries to the songs.
const QString playlistSelect = QStringLiteral(
    "SELECT " SONG_COLUMNS " FROM relate_song_to_playlist"
    " LEFT JOIN songs ON relate_song_to_playlist.songId = songs.songId" MUSIC_JOIN
    " WHERE relate_song_to_playlist.playlistId = ?"
    " ORDER BY relate_song_to_playlist.itemSort DESC");
const QString presentSelect = QStringLiteral(
    "SELECT " SONG_COLUMNS " FROM relate_song_to_playlist"
    " JOIN songs ON relate_song_to_playlist.songId = songs.songId" MUSIC_JOIN
    " WHERE relate_song_to_playlist.playlistId = ?"
    " ORDER BY relate_song_to_playlist.itemSort DESC");
const QString positionSelect = QStringLiteral(
    "SELECT " SONG_COLUMNS " FROM relate_song_to_playlist"
    " LEFT JOIN songs ON relate_song_to_playlist.songId = songs.songId" MUSIC_JOIN
    " WHERE relate_song_to_playlist.playlistId = ? AND relate_song_to_playlist.itemSort = ?"
    " ORDER BY relate_song_to_playlist.itemSort DESC");
// The neighbours of a position, however far: the entries' songs joined in (an entry of a song
// that is gone has none and is passed over).
const QString belowSelect = QStringLiteral(
    "SELECT " SONG_COLUMNS " FROM relate_song_to_playlist"
    " JOIN songs ON relate_song_to_playlist.songId = songs.songId" MUSIC_JOIN
    " WHERE relate_song_to_playlist.playlistId = ? AND relate_song_to_playlist.itemSort < ?"
    " ORDER BY relate_song_to_playlist.itemSort DESC LIMIT 1");
const QString aboveSelect = QStringLiteral(
    "SELECT " SONG_COLUMNS " FROM relate_song_to_playlist"
    " JOIN songs ON relate_song_to_playlist.songId = songs.songId" MUSIC_JOIN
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

#undef SONG_COLUMNS
#undef MUSIC_JOIN

// The song's row of music: written when anything of it is known, removed otherwise (a row left by
// a song of the same identifier that another program deleted goes too).
void writeMusic(DatabaseConnection &c, const Song &song)
{
    if (!song.hasMusic()) {
        c.remove(musicTable, bySongId, {song.songId});
        return;
    }
    c.execute(QStringLiteral("INSERT OR REPLACE INTO velmora_song_music"
                             " (songId, musicKey, capo, tempo, timeSignature, lengthSeconds) VALUES (?, ?, ?, ?, ?, ?)"),
              {song.songId, song.musicKey, song.capo, song.tempo, song.timeSignature, song.lengthSeconds});
}

// Adds `song` above every other: the largest itemSort + 1, read within the caller's request so
// that no other write can take the same place between the read and the insert. The new row's id.
qint64 insertOnTop(DatabaseConnection &c, Song song)
{
    song.itemSort = DatabaseProvider::getMaxSort(c, songsTable) + 1;
    const qint64 row = c.insert(songsTable, song.toDatabaseJson());
    // A song of a CSV file carries no music and starts with none.
    writeMusic(c, song);
    return row;
}

} // namespace

SongDao::SongDao(DatabaseProvider &provider)
    : m_provider(provider)
{
}

QFuture<QList<Song>> SongDao::getSongs()
{
    return m_provider.run([](DatabaseConnection &c) {
        return toSongs(c.rawQuery(allSelect + QStringLiteral("DESC")));
    });
}

QFuture<QList<Song>> SongDao::getSongsAsc()
{
    return m_provider.run([](DatabaseConnection &c) {
        return toSongs(c.rawQuery(allSelect + QStringLiteral("ASC")));
    });
}

QFuture<Song> SongDao::getSongById(const QString &songId)
{
    return m_provider.run([songId](DatabaseConnection &c) { return readSong(c, songId); });
}

Song SongDao::readSong(DatabaseConnection &c, const QString &songId)
{
    return firstSong(c.rawQuery(byIdSelect, {songId}));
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
    return m_provider.runAtomic([song](DatabaseConnection &c) {
        const qint64 row = c.insert(songsTable, song.toDatabaseJson());
        writeMusic(c, song);
        return row;
    });
}

QFuture<qint64> SongDao::createSongOnTop(const Song &song)
{
    return m_provider.runAtomic([song](DatabaseConnection &c) { return insertOnTop(c, song); });
}

QFuture<int> SongDao::update(const Song &song)
{
    return m_provider.run([song](DatabaseConnection &c) {
        return c.update(songsTable, song.toDatabaseJson(), bySongId, {song.songId});
    });
}

QFuture<int> SongDao::updateWithMusic(const Song &song)
{
    return m_provider.runAtomic([song](DatabaseConnection &c) {
        const int changed = c.update(songsTable, song.toDatabaseJson(), bySongId, {song.songId});
        // No row of ours for a song that is not there.
        if (changed > 0)
            writeMusic(c, song);
        return changed;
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
    // The song's music goes with it, in the same request.
    return m_provider.runAtomic([songId](DatabaseConnection &c) {
        const int removed = c.remove(songsTable, bySongId, {songId});
        c.remove(musicTable, bySongId, {songId});
        return removed;
    });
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
        if (found.isEmpty()) {
            insertOnTop(c, song);
            return 1;
        }
        // An updated song keeps its music (the file carries only the four texts).
        Song stored = song;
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
