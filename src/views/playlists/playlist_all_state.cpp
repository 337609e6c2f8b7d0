/*
 * Supplies the playlist rows to the base class's loading and stores the order after a drag that
 * changed it.
 */
#include "views/playlists/playlist_all_state.h"

#include "services/playlist_service.h"

PlaylistAllState::PlaylistAllState(QObject *parent)
    : LibraryListState("playlists", FailedRequest::ReadPlaylists, parent)
{
}

QCoro::Task<LibraryListState::ApplyRows> PlaylistAllState::readRows()
{
    const QList<Playlist> playlists = co_await playlistService().getPlayList();
    // Handing the rows back as a closure leaves the model untouched until the base class applies
    // them.
    co_return [this, playlists] { m_playlists.setPlaylists(playlists); };
}

void PlaylistAllState::movePlaylist(int oldIndex, int dropIndex)
{
    if (!writable())
        return;
    if (m_playlists.movePlaylist(oldIndex, dropIndex))
        storeOrder(playlistService().reorderPlaylists(m_playlists.playlists()));
}

void PlaylistAllState::refresh()
{
    if (refreshing() || loadEnded())
        return;
    setRefreshing(true);
}
