#include "views/home_state.h"

#include "services/song_service.h"
#include "views/screen_failure.h"

#include <QCoroTimer>
#include <QPointer>

HomeState::HomeState(QObject *parent)
    : QObject(parent)
{
    m_loadData = loadData();
}

QCoro::Task<> HomeState::loadData()
{
    QPointer<HomeState> self = this;
    co_await QCoro::sleepFor(loadDelay);
    if (!self)
        co_return;
    QList<Song> songs;
    try {
        songs = co_await songService().getSongs();
    } catch (...) {
        logScreenFailure("Reading the songs", std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    m_songs.setSongs(songs);
    m_loaded = true;
    emit loadedChanged();
}

void HomeState::moveSong(int oldIndex, int dropIndex)
{
    // The list shows the new order at once; nothing is read back.
    if (!m_songs.moveSong(oldIndex, dropIndex))
        return;
    ++m_moves;
    songService().reorderSongs(m_songs.songs());
}

void HomeState::refresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    emit refreshingChanged();
    reload();
}

QCoro::Task<> HomeState::reload()
{
    QPointer<HomeState> self = this;
    // The first load first, so that the two reads cannot arrive out of order.
    co_await m_loadData;
    if (!self)
        co_return;
    const int movesBefore = m_moves;
    QList<Song> songs;
    bool read = true;
    try {
        songs = co_await songService().getSongs();
    } catch (...) {
        logScreenFailure("Reading the songs", std::current_exception());
        read = false;
    }
    if (!self)
        co_return;
    // A read issued before a drop knows nothing of it; the rows shown are newer then.
    if (read && movesBefore == m_moves) {
        m_songs.setSongs(songs);
        if (!m_loaded) {
            m_loaded = true;
            emit loadedChanged();
        }
    }
    m_refreshing = false;
    emit refreshingChanged();
}
