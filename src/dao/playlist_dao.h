#pragma once

#include "db/database_provider.h"
#include "models/playlist.h"

// The store of the table playlists. Every operation is one request on the shared connection.
class PlaylistDao
{
public:
    explicit PlaylistDao(DatabaseProvider &provider);

    QFuture<QList<Playlist>> getPlaylists();
    QFuture<QList<Playlist>> getPlaylistsAsc();
    // The empty playlist when none has this identifier.
    QFuture<Playlist> getPlaylistById(const QString &playlistId);
    // The work of getPlaylistById on a connection, for a request that reads more with it.
    static Playlist readPlaylist(DatabaseConnection &c, const QString &playlistId);
    QFuture<qint64> createPlaylist(const Playlist &playlist);
    QFuture<int> update(const Playlist &playlist);
    QFuture<int> updateSort(const QString &playlistId, qint64 itemSort);
    // One updateSort per (playlistId, itemSort) pair, as one request that takes effect whole or not
    // at all; the result is the number of rows changed.
    QFuture<int> updateSorts(const QList<QPair<QString, qint64>> &positions);
    QFuture<int> delete_(const QString &playlistId);
    QFuture<qint64> getMaxSort();

    // A playlist written together with its entries (`songIds` at positions n … 1), all or nothing,
    // so that a failed save leaves no playlist without its songs. A new one goes to the top
    // (largest itemSort + 1) with every key shift 0; an updated one keeps the key shifts of the
    // songs that stay.
    QFuture<void> createWithEntries(const QString &playlistId, const QString &name, const QStringList &songIds);
    QFuture<void> updateWithEntries(const Playlist &playlist, const QStringList &songIds);

private:
    DatabaseProvider &m_provider;
};

PlaylistDao &playlistDao();
