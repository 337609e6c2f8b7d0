#pragma once

#include "dao/playlist_dao.h"
#include "dao/relate_song_to_playlist_dao.h"
#include "models/song.h"

#include <QCoroFuture>
#include <QCoroTask>

// The playlist screens' entry point. It owns the positions: a new playlist goes to the top
// (largest itemSort + 1), the n entries of a playlist written from a list carry n … 1 in list
// order, and after a deletion the playlists carry 1 … m. Operations that return void have issued
// their writes and return at once.
class PlaylistService
{
public:
    PlaylistService(PlaylistDao &playlists, RelateSongToPlaylistDao &relations);

    QCoro::Task<QList<Playlist>> getPlayList();
    QCoro::Task<Playlist> getPlaylistById(QString playlistId);
    // Stores the playlist with its entries, all or nothing; completes once they are stored and
    // fails with the store's error, so that a screen can say that nothing was saved.
    QCoro::Task<> createPlaylist(QString playlistId, QString name, QList<Song> songs);
    // Rewrites the playlist's name and position and makes `songs` its entries, all or nothing; a
    // song that stays in the playlist keeps its key shift, a newly added one starts at 0. The
    // result completes once it is stored, or fails with the store's error.
    QFuture<void> updaetPlaylist(const QString &playlistId, const QString &name, qint64 itemSort,
                                 const QList<Song> &songs);
    QCoro::Task<> delete_(QString playlistId);
    // The two reorders store the new order whole or not at all; the future tells which (a failure
    // is also logged when nobody waits).
    QFuture<int> reorderPlaylists(const QList<Playlist> &playlists);
    QFuture<int> reorderPlaylistSongOrder(const QString &playlistId, const QList<Song> &songs);

private:
    PlaylistDao &m_playlists;
    RelateSongToPlaylistDao &m_relations;
};

PlaylistService &playlistService();
