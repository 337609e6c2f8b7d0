#include "views/playlist_all_state.h"

#include "services/playlist_service.h"
#include "views/screen_failure.h"

#include <QCoroTimer>
#include <QPointer>

PlaylistAllState::PlaylistAllState(QObject *parent)
    : QObject(parent)
{
    m_loadData = loadData();
}

QCoro::Task<> PlaylistAllState::loadData()
{
    QPointer<PlaylistAllState> self = this;
    co_await QCoro::sleepFor(loadDelay);
    if (!self)
        co_return;
    QList<Playlist> playlists;
    bool read = true;
    try {
        playlists = co_await playlistService().getPlayList();
    } catch (...) {
        logScreenFailure("Reading the playlists", std::current_exception());
        read = false;
    }
    if (!self)
        co_return;
    m_loadEnded = true;
    if (read) {
        m_playlists.setPlaylists(playlists);
        m_loaded = true;
        emit loadedChanged();
    }
    finishRefresh();
}

void PlaylistAllState::movePlaylist(int oldIndex, int dropIndex)
{
    // The list shows the new order at once; nothing is read back.
    if (!m_playlists.movePlaylist(oldIndex, dropIndex))
        return;
    playlistService().reorderPlaylists(m_playlists.playlists());
}

void PlaylistAllState::refresh()
{
    if (m_refreshing || m_loadEnded)
        return;
    m_refreshing = true;
    emit refreshingChanged();
}

void PlaylistAllState::finishRefresh()
{
    if (!m_refreshing)
        return;
    m_refreshing = false;
    emit refreshingChanged();
}
