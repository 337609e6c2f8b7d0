#include "views/playlists/playlist_songs_state.h"

#include "services/playlist_service.h"
#include "services/song_service.h"
#include "views/common/save_failure.h"
#include "views/common/screen_failure.h"

#include <QCoroTimer>
#include <QPointer>
#include <QScopeGuard>

int PlaylistSongsState::s_runningCycles = 0;

PlaylistSongsState::~PlaylistSongsState() = default;

void PlaylistSongsState::setPlaylistId(const QString &playlistId)
{
    if (m_playlistId == playlistId)
        return;
    m_playlistId = playlistId;
    emit playlistIdChanged();
}

void PlaylistSongsState::setHolding(bool holding)
{
    if (m_holding == holding)
        return;
    m_holding = holding;
    emit holdingChanged();
}

void PlaylistSongsState::componentComplete()
{
    runCycle();
}

QCoro::Task<> PlaylistSongsState::runCycle()
{
    QPointer<PlaylistSongsState> self = this;
    m_cycleRunning = true;
    ++s_runningCycles;
    const auto ended = qScopeGuard([&self] {
        --s_runningCycles;
        if (self)
            self->m_cycleRunning = false;
    });
    while (true) {
        const bool loaded = co_await loadData();
        if (!loaded || !self)
            co_return;
    }
}

QCoro::Task<bool> PlaylistSongsState::loadData()
{
    QPointer<PlaylistSongsState> self = this;
    co_await QCoro::sleepFor(loadDelay);
    if (!self)
        co_return false;
    const QString playlistId = m_playlistId;
    const int movesBefore = m_moves;
    Playlist playlist;
    QList<Song> songs;
    try {
        playlist = co_await playlistService().getPlaylistById(playlistId);
        songs = co_await songService().getSongsByPlaylistId(playlistId);
    } catch (...) {
        logScreenFailure("Reading the playlist's songs", std::current_exception());
        co_return false;
    }
    if (!self)
        co_return false;
    if (m_playlist != playlist) {
        m_playlist = playlist;
        emit playlistChanged();
    }
    // The rows shown are newer than a read issued before a drop, and a row being dragged stays
    // where the user holds it; the next cycle brings the stored order.
    if (movesBefore == m_moves && !m_holding)
        m_songs.setSongs(songs);
    ++m_loadCount;
    emit loadCountChanged();
    co_return true;
}

void PlaylistSongsState::moveSong(int oldIndex, int dropIndex)
{
    if (!m_songs.moveSong(oldIndex, dropIndex))
        return;
    ++m_moves;
    storeOrder(playlistService().reorderPlaylistSongOrder(m_playlistId, m_songs.songs()));
}

QCoro::Task<> PlaylistSongsState::storeOrder(QFuture<int> stored)
{
    QPointer<PlaylistSongsState> self = this;
    std::exception_ptr failure;
    try {
        co_await stored;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !failure)
        co_return;
    // Nothing of the new order was stored; the next reload cycle shows the order that is.
    emit noticeRequested(reorderFailureText(failure));
}

void PlaylistSongsState::refresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    emit refreshingChanged();
    runRefresh();
}

QCoro::Task<> PlaylistSongsState::runRefresh()
{
    QPointer<PlaylistSongsState> self = this;
    const bool loaded = co_await loadData();
    if (!self)
        co_return;
    m_refreshing = false;
    emit refreshingChanged();
    if (loaded && !m_cycleRunning)
        runCycle();
}
