#pragma once

#include "db/database_provider.h"
#include "models/song.h"

#include <QByteArrayView>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <span>

// What one request of an import's songs did (see SongDao::updateOrCreateEach).
struct SongImportBatch {
    // One entry per song stored, in the order given: 1 created, 0 updated.
    QList<int> stored;
    // Why the song after the stored ones could not be stored (its own changes are undone, the
    // stored ones stay); null when none failed.
    std::exception_ptr failure;
};

// A song's texts as the list's search reads them (see SongDao::readSearchTexts), UTF-8 as SQLite
// holds them (NULL as empty).
struct SongSearchTexts {
    QByteArray songName;
    QByteArray artistName;
    // Null when the source is larger than the bound asked for: it is then searched where it is
    // (SongDao::scanSource).
    QByteArray source;
    qint64 sourceBytes = 0;
    // False when no song has the identifier asked for (removed meanwhile).
    bool found = false;
};

// The store of the table songs. Every operation is one request on the shared connection.
class SongDao
{
public:
    explicit SongDao(DatabaseProvider &provider);

    QFuture<QList<Song>> getSongs();
    QFuture<QList<Song>> getSongsAsc();
    // The song list's rows: what a row shows (songId, songName, artistName, itemSort and the
    // music's key), in the order of getSongs, without the source: a list of a thousand songs
    // is not held back by one whose chord sheet is hundreds of megabytes. Such a Song has an
    // empty source that is no song's real one: never write it back.
    QFuture<QList<Song>> getSongRows();
    // The empty song when no song has this identifier.
    QFuture<Song> getSongById(const QString &songId);
    // The work of getSongById on a connection, for a request that reads more with it.
    static Song readSong(DatabaseConnection &c, const QString &songId);
    // One song per entry of the playlist, by descending entry position.
    QFuture<QList<Song>> getSongsByPlaylistId(const QString &playlistId);
    // The work of getSongsByPlaylistId on a connection, for a request that reads more with it.
    static QList<Song> readPlaylistSongs(DatabaseConnection &c, const QString &playlistId);
    // The songs of the playlist's entries that are still in the library, by descending entry
    // position, on a connection: an entry whose song is gone is passed over.
    static QList<Song> readPresentPlaylistSongs(DatabaseConnection &c, const QString &playlistId);
    // The song of the playlist's entry at `position`, or the empty song.
    QFuture<Song> getSongByPlaylistOrder(const QString &playlistId, qint64 position);
    // The song of the playlist's entry with the next lower position than `position` (the song listed
    // below it, played next), or with the next higher one (above, played before); the empty song when
    // there is none. Positions may leave gaps; an entry whose song is gone is passed over.
    QFuture<Song> getSongBelowPlaylistOrder(const QString &playlistId, qint64 position);
    QFuture<Song> getSongAbovePlaylistOrder(const QString &playlistId, qint64 position);
    // The song's texts and its music (see writeMusic in the store), in one request.
    QFuture<qint64> createSong(const Song &song);
    // Adds the song at the top: its itemSort is the largest one + 1, read in the same request as
    // the insert, so that no other write can come between them and take the same place.
    // `song.itemSort` is not used. The result is the new row's id.
    QFuture<qint64> createSongOnTop(const Song &song);
    // Rewrites the song's texts and position; its music stays as it is.
    QFuture<int> update(const Song &song);
    // Rewrites the song's texts, position and music in one request (nothing of ours is written
    // for a song that is not there; the result is 0 then).
    QFuture<int> updateWithMusic(const Song &song);
    QFuture<int> updateSort(const QString &songId, qint64 itemSort);
    // One updateSort per (songId, itemSort) pair, as one request that takes effect whole or not at
    // all; the result is the number of rows changed.
    QFuture<int> updateSorts(const QList<QPair<QString, qint64>> &positions);
    // Removes the song and its music, in one request.
    QFuture<int> delete_(const QString &songId);
    QFuture<qint64> getMaxSort();
    // The import's step for one song, as one request: when a song has this identifier its texts are
    // rewritten and it keeps its place and its music (result 0); otherwise it is added at the top, largest
    // itemSort + 1 (result 1). `song.itemSort` is not used.
    QFuture<int> updateOrCreate(const Song &song);
    // The import's step for many songs in one request, so that an import of thousands waits for a
    // round trip to the database thread per piece, not per song: each song as updateOrCreate does
    // it, in its own savepoint, one after another, in a transaction of the request's own (what it
    // stored is committed with it). The first song that cannot be stored ends the request with its
    // failure and sets `stop`; the request stores nothing once `stop` is set (by a request before
    // it, or by the import's owner going away), so that pieces queued after a failure leave the
    // library alone. When SQLite undid the whole transaction with the failure (a full disk), the
    // songs before it are stored again; the request fails as a whole, storing nothing, only when
    // that or its commit fails.
    QFuture<SongImportBatch> updateOrCreateEach(QList<Song> songs, std::shared_ptr<std::atomic_bool> stop);

    // Every song's songId, songName, artistName and source as SQLite holds them (UTF-8, NULL as
    // empty), in the order of the song list (top first), handed to `take` on the database thread
    // row by row as they are read: no copy of the whole library is made. The views are valid only
    // during the call; `take` may throw to end the reading (the future then fails with it).
    QFuture<void> readSongTexts(std::function<void(std::span<const QByteArrayView>)> take);

    // The search texts of the songs of `songIds`, from the first on, in their order: as many as
    // fit in `pieceBytes` of sources (at least one), so that a list's search keys are made piece
    // by piece, never with every source held at once. A source of more than `largeBytes` is not
    // read (its size is given). The result may be shorter than `songIds`: the rest is asked for
    // again.
    QFuture<QList<SongSearchTexts>> readSearchTexts(QStringList songIds, qint64 largeBytes, qint64 pieceBytes);
    // The song's source handed to `take` on the database thread in pieces of about `sliceBytes`
    // (UTF-8, each but the last ending where TextSearch::pieceEnd says), read from the file slice by
    // slice: never held whole. `take` returns false to stop the reading. False when there is no
    // such song.
    QFuture<bool> scanSource(QString songId, qint64 sliceBytes, std::function<bool(QByteArrayView)> take);

    // Whether the library may be written (fails when it cannot be opened), where its file is, and
    // how many rows have been changed so far (see DatabaseProvider::changeCount).
    QFuture<LibraryAccess> getLibraryAccess();
    QString databasePath() const { return m_provider.path(); }
    QFuture<qint64> getChangeCount();

private:
    DatabaseProvider &m_provider;
};

SongDao &songDao();
