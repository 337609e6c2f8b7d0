#pragma once

#include "db/database_provider.h"
#include "models/song.h"

// The store of the table songs. Every operation is one request on the shared connection.
class SongDao
{
public:
    explicit SongDao(DatabaseProvider &provider);

    QFuture<QList<Song>> getSongs();
    QFuture<QList<Song>> getSongsAsc();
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

    // Whether the library may be written (fails when it cannot be opened), where its file is, and
    // how many rows have been changed so far (see DatabaseProvider::changeCount).
    QFuture<LibraryAccess> getLibraryAccess();
    QString databasePath() const { return m_provider.path(); }
    QFuture<qint64> getChangeCount();

private:
    DatabaseProvider &m_provider;
};

SongDao &songDao();
