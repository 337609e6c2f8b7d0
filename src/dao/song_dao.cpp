#include "dao/song_dao.h"

#include "util/text_search.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <array>
#include <optional>

namespace {

const QString songsTable = QStringLiteral("songs");
const QString musicTable = QString::fromLatin1(LibrarySchema::songMusicTable);
const QString bySongId = QStringLiteral("songId = ?");

// A song with its music, joined in from our own table (a song without a row there has none).
#define SONG_COLUMNS                                                                                                \
    "songs.*, music.musicKey, music.capo, music.tempo, music.timeSignature, music.lengthSeconds"
#define MUSIC_JOIN " LEFT JOIN velmora_song_music AS music ON music.songId = songs.songId"

// A row of the song list: the columns before the source and the position, which the index on
// itemSort holds, so that the rows are read without a byte of the sources behind them.
const QString rowsSelect = QStringLiteral(
    "SELECT songs.songId, songs.songName, songs.artistName, songs.itemSort, music.musicKey FROM songs" MUSIC_JOIN
    " ORDER BY songs.itemSort DESC");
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

const QString sortById = QStringLiteral("SELECT itemSort FROM songs WHERE songId = ?");

// Adds `song` above every other: the largest itemSort + 1, read within the caller's request so
// that no other write can take the same place between the read and the insert. `top`, when given,
// is the largest itemSort this request already knows (read here when it is not yet known) and is
// kept up to date, so that a request adding many songs reads it once (nothing else writes in
// between). The new row's id.
qint64 insertOnTop(DatabaseConnection &c, Song song, std::optional<qint64> *top = nullptr)
{
    std::optional<qint64> readHere;
    std::optional<qint64> &known = top ? *top : readHere;
    if (!known)
        known = DatabaseProvider::getMaxSort(c, songsTable);
    song.itemSort = *known + 1;
    const qint64 row = c.insert(songsTable, song.toDatabaseJson());
    known = song.itemSort;
    // A song of a CSV file carries no music and starts with none.
    writeMusic(c, song);
    return row;
}

// One song of an import, within the request that stores it: when a song has this identifier its
// texts are rewritten and it keeps its place and its music (0); otherwise it is added at the top
// with no music (1). `top` is the largest itemSort known to the request (see insertOnTop).
int storeImported(DatabaseConnection &c, const Song &song, std::optional<qint64> &top)
{
    const QList<DatabaseRow> found = c.rawQuery(sortById, {song.songId});
    if (found.isEmpty()) {
        insertOnTop(c, song, &top);
        return 1;
    }
    // An updated song keeps its music (the file carries only the four texts).
    Song stored = song;
    stored.itemSort = found.first().values().value(0).toLongLong();
    c.update(songsTable, stored.toDatabaseJson(), bySongId, {song.songId});
    return 0;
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

QFuture<QList<Song>> SongDao::getSongRows()
{
    return m_provider.run([](DatabaseConnection &c) { return toSongs(c.rawQuery(rowsSelect)); });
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
        std::optional<qint64> top;
        return storeImported(c, song, top);
    });
}

namespace {

// Stores `songs` from `first` on, each in its own savepoint, until one fails, `stop` is set, or
// all are stored. Returns the index of the one that failed (its changes undone), or -1; sets
// `transactionLost` when SQLite undid the whole transaction with it.
qsizetype storeEach(DatabaseConnection &c, const QList<Song> &songs, qsizetype end, const std::atomic_bool &stop,
                    SongImportBatch &batch, bool &transactionLost)
{
    std::optional<qint64> top;
    for (qsizetype i = batch.stored.size(); i < end; ++i) {
        if (stop.load())
            return -1;
        bool inSavepoint = false;
        try {
            c.execute(QStringLiteral("SAVEPOINT import_song"));
            inSavepoint = true;
            const int created = storeImported(c, songs.at(i), top);
            c.execute(QStringLiteral("RELEASE import_song"));
            batch.stored.append(created);
        } catch (...) {
            batch.failure = std::current_exception();
            if (inSavepoint && c.inTransaction()) {
                try {
                    c.execute(QStringLiteral("ROLLBACK TO import_song"));
                    c.execute(QStringLiteral("RELEASE import_song"));
                } catch (...) {
                    try {
                        c.execute(QStringLiteral("ROLLBACK"));
                    } catch (...) {
                    }
                }
            }
            transactionLost = !c.inTransaction();
            return i;
        }
    }
    return -1;
}

void storePiece(DatabaseConnection &c, const QList<Song> &songs, const std::atomic_bool &stop, SongImportBatch &batch)
{
    batch.stored.reserve(songs.size());
    c.beginWriting();
    bool transactionLost = false;
    const qsizetype failed = storeEach(c, songs, songs.size(), stop, batch, transactionLost);
    if (transactionLost) {
        // The songs before the one that failed went with the transaction: stored again, each on
        // its own as before (one that fails now is where the import stops).
        const std::exception_ptr failure = batch.failure;
        batch = {};
        transactionLost = false;
        c.beginWriting();
        storeEach(c, songs, failed, stop, batch, transactionLost);
        if (transactionLost)
            std::rethrow_exception(batch.failure);
        if (!batch.failure)
            batch.failure = failure;
    }
    c.commit();
}

} // namespace

QFuture<SongImportBatch> SongDao::updateOrCreateEach(QList<Song> songs, std::shared_ptr<std::atomic_bool> stop)
{
    // A request of its own transaction (the requests before it are committed first): what it
    // stored is committed by itself, so that a failure that makes SQLite undo the whole
    // transaction (a full disk) costs no more than this piece, which is then stored again up to
    // the song that failed.
    return m_provider.runAlone([songs = std::move(songs), stop = std::move(stop)](DatabaseConnection &c) {
        SongImportBatch batch;
        if (stop->load())
            return batch;
        try {
            storePiece(c, songs, *stop, batch);
        } catch (...) {
            // Nothing of this piece stays: the ones queued behind it store nothing either.
            stop->store(true);
            if (c.inTransaction()) {
                try {
                    c.execute(QStringLiteral("ROLLBACK"));
                } catch (...) {
                }
            }
            throw;
        }
        if (batch.failure)
            stop->store(true);
        return batch;
    });
}

QFuture<void> SongDao::readSongTexts(std::function<void(std::span<const QByteArrayView>)> take)
{
    return m_provider.run([take = std::move(take)](DatabaseConnection &c) {
        SQLite::Statement rows(c.sqlite(),
                               "SELECT songId, songName, artistName, source FROM songs ORDER BY itemSort DESC");
        std::array<QByteArrayView, 4> fields;
        while (rows.executeStep()) {
            for (int i = 0; i < 4; ++i) {
                const SQLite::Column column = rows.getColumn(i);
                // The text first, then its length: SQLite counts the bytes of the text it made.
                const char *text = column.getText("");
                fields[std::size_t(i)] = QByteArrayView(text, column.getBytes());
            }
            take(fields);
        }
    });
}

namespace {

// The sources are read through SQLite's blob handles: the size of a value is known without
// reading it, and a large one is read slice by slice, each slice going on from where the one
// before ended instead of walking the file from the value's start.
class SourceBlob
{
public:
    explicit SourceBlob(sqlite3 *db)
        : m_db(db)
    {
    }
    ~SourceBlob()
    {
        if (m_blob)
            sqlite3_blob_close(m_blob);
    }
    SourceBlob(const SourceBlob &) = delete;
    SourceBlob &operator=(const SourceBlob &) = delete;

    // Points at the source of the row; its size in bytes.
    qint64 open(sqlite3_int64 rowid)
    {
        int rc = m_blob ? sqlite3_blob_reopen(m_blob, rowid) : SQLITE_ERROR;
        if (rc != SQLITE_OK) {
            if (m_blob)
                sqlite3_blob_close(m_blob);
            m_blob = nullptr;
            rc = sqlite3_blob_open(m_db, "main", "songs", "source", rowid, 0, &m_blob);
        }
        check(rc);
        return sqlite3_blob_bytes(m_blob);
    }
    void read(char *to, qint64 bytes, qint64 offset) { check(sqlite3_blob_read(m_blob, to, int(bytes), int(offset))); }

private:
    void check(int rc)
    {
        if (rc != SQLITE_OK)
            throw SQLite::Exception(m_db, rc);
    }

    sqlite3 *m_db;
    sqlite3_blob *m_blob = nullptr;
};

// The row of a song for its source: its rowid, name, artist and the kind of value its source is
// (only a text or a blob can be read through a blob handle; NULL is empty, a number is small).
const char *const searchRowSelect = "SELECT rowid, songName, artistName, typeof(source) FROM songs WHERE songId = ?";

bool readableAsBlob(const std::string &type)
{
    return type == "text" || type == "blob";
}

QByteArray textOf(const SQLite::Column &column)
{
    const char *text = column.getText("");
    return QByteArray(text, column.getBytes());
}

QByteArray smallSource(SQLite::Database &db, sqlite3_int64 rowid)
{
    SQLite::Statement read(db, "SELECT source FROM songs WHERE rowid = ?");
    read.bind(1, static_cast<int64_t>(rowid));
    if (!read.executeStep())
        return {};
    return textOf(read.getColumn(0));
}

} // namespace

QFuture<QList<SongSearchTexts>> SongDao::readSearchTexts(QStringList songIds, qint64 largeBytes, qint64 pieceBytes)
{
    return m_provider.run([songIds = std::move(songIds), largeBytes, pieceBytes](DatabaseConnection &c) {
        SQLite::Statement row(c.sqlite(), searchRowSelect);
        SourceBlob blob(c.sqlite().getHandle());
        QList<SongSearchTexts> read;
        qint64 sourcesRead = 0;
        for (const QString &songId : songIds) {
            if (!read.isEmpty() && sourcesRead >= pieceBytes)
                break;
            SongSearchTexts texts;
            row.reset();
            row.bind(1, songId.toStdString());
            if (row.executeStep()) {
                texts.found = true;
                const sqlite3_int64 rowid = row.getColumn(0).getInt64();
                texts.songName = textOf(row.getColumn(1));
                texts.artistName = textOf(row.getColumn(2));
                const std::string type = row.getColumn(3).getString();
                if (readableAsBlob(type)) {
                    texts.sourceBytes = blob.open(rowid);
                    if (texts.sourceBytes <= largeBytes) {
                        texts.source = QByteArray(texts.sourceBytes, Qt::Uninitialized);
                        blob.read(texts.source.data(), texts.sourceBytes, 0);
                    }
                } else if (type != "null") {
                    texts.source = smallSource(c.sqlite(), rowid);
                    texts.sourceBytes = texts.source.size();
                }
                if (texts.source.isNull() && texts.sourceBytes <= largeBytes)
                    texts.source = QByteArray("");
                sourcesRead += texts.source.size();
            }
            read.append(std::move(texts));
        }
        return read;
    });
}

QFuture<bool> SongDao::scanSource(QString songId, qint64 sliceBytes, std::function<bool(QByteArrayView)> take)
{
    return m_provider.run([songId = std::move(songId), sliceBytes, take = std::move(take)](DatabaseConnection &c) {
        SQLite::Statement row(c.sqlite(), searchRowSelect);
        row.bind(1, songId.toStdString());
        if (!row.executeStep())
            return false;
        const sqlite3_int64 rowid = row.getColumn(0).getInt64();
        const std::string type = row.getColumn(3).getString();
        if (!readableAsBlob(type)) {
            if (type != "null")
                take(smallSource(c.sqlite(), rowid));
            return true;
        }
        SourceBlob blob(c.sqlite().getHandle());
        const qint64 total = blob.open(rowid);
        const qint64 slice = std::max<qint64>(sliceBytes, 16);
        QByteArray buffer;
        qint64 offset = 0;
        while (offset < total) {
            // What the piece before left over (the start of its last character) goes first.
            const qint64 kept = buffer.size();
            const qint64 bytes = std::min(slice, total - offset);
            buffer.resize(kept + bytes);
            blob.read(buffer.data() + kept, bytes, offset);
            offset += bytes;
            qsizetype end = offset == total ? buffer.size() : TextSearch::pieceEnd(buffer);
            if (end == 0)
                end = buffer.size();
            if (!take(QByteArrayView(buffer.constData(), end)))
                break;
            buffer.remove(0, end);
        }
        return true;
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
