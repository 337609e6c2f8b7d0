#include "views/edit_song_state.h"

#include "services/song_service.h"
#include "views/screen_failure.h"

#include <QCoroTimer>
#include <QPointer>

void EditSongState::setSongId(const QString &songId)
{
    if (m_songId == songId)
        return;
    m_songId = songId;
    emit songIdChanged();
}

void EditSongState::componentComplete()
{
    m_loadData = loadData();
}

QCoro::Task<> EditSongState::loadData()
{
    QPointer<EditSongState> self = this;
    co_await QCoro::sleepFor(loadDelay);
    if (!self)
        co_return;
    const QString songId = m_songId;
    Song song;
    try {
        song = co_await songService().getSongById(songId);
    } catch (...) {
        logScreenFailure("Reading the song", std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    m_song = song;
    m_loaded = true;
    emit songChanged();
}

void EditSongState::save(const QString &songName, const QString &artistName, const QString &source)
{
    songService().updateSong(m_songId, songName, artistName, source, m_song.itemSort);
}

void EditSongState::delete_()
{
    if (m_deleting)
        return;
    m_deleting = true;
    emit deletingChanged();
    deleteSong();
}

QCoro::Task<> EditSongState::deleteSong()
{
    QPointer<EditSongState> self = this;
    const QString songId = m_songId;
    try {
        co_await songService().delete_(songId);
    } catch (...) {
        logScreenFailure("Deleting the song", std::current_exception());
    }
    if (!self)
        co_return;
    emit deleted();
}
