/*
 * Writes edited song texts back under the song's identifier and sort position, or runs the
 * deletion as a coroutine that reports its end through deleted().
 */
#include "views/edit_song_state.h"

#include "services/song_service.h"
#include "views/screen_failure.h"

#include <QPointer>

void EditSongState::save(const QString &songName, const QString &artistName, const QString &source)
{
    songService().updateSong(songId(), songName, artistName, source, song().itemSort);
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
    const QString id = songId();
    try {
        co_await songService().delete_(id);
    } catch (...) {
        logScreenFailure("Deleting the song", std::current_exception());
    }
    // The screen may have been destroyed during the wait, and a signal can no longer be emitted
    // from it then.
    if (!self)
        co_return;
    emit deleted();
}
