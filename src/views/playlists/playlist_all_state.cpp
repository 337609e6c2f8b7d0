#include "views/playlists/playlist_all_state.h"

#include "services/playlist_service.h"

#include <QPointer>

PlaylistAllState::PlaylistAllState(QObject *parent)
    : LibraryListState("playlists", QStringLiteral("プレイリストの一覧を読み込めませんでした："), parent)
{
    startLoading();
}

QCoro::Task<LibraryListState::ApplyRows> PlaylistAllState::readRows()
{
    QPointer<PlaylistAllState> self = this;
    const QList<Playlist> playlists = co_await playlistService().getPlayList();
    co_return [self, playlists] {
        if (self)
            self->m_playlists.setPlaylists(playlists);
    };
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
