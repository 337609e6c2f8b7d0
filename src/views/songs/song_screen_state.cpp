#include "views/songs/song_screen_state.h"

#include "services/song_service.h"
#include "views/common/screen_failure.h"

#include <QCoroTimer>
#include <QPointer>

void SongScreenState::setSongId(const QString &songId)
{
    if (m_songId == songId)
        return;
    m_songId = songId;
    emit songIdChanged();
}

void SongScreenState::componentComplete()
{
    m_loadData = loadData();
}

QCoro::Task<> SongScreenState::loadData()
{
    QPointer<SongScreenState> self = this;
    co_await QCoro::sleepFor(loadDelay);
    if (!self)
        co_return;
    const QString songId = m_songId;
    Song song;
    try {
        song = co_await songService().getSongById(songId);
    } catch (...) {
        // The screen keeps its loading look.
        logScreenFailure("Reading the song", std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    m_song = song;
    m_loaded = true;
    emit songChanged();
}
