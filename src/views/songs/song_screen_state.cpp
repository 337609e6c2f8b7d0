/*
 * Reads the song named by the identifier and publishes it to the screens built on this class.
 */
#include "views/songs/song_screen_state.h"

#include "services/song_service.h"

void SongScreenState::setSongId(const QString &songId)
{
    if (m_songId == songId)
        return;
    m_songId = songId;
    emit songIdChanged();
}

QCoro::Task<> SongScreenState::load()
{
    const Settled<Song> read = co_await settle(songService().getSongById(m_songId));
    if (read.gone)
        co_return;
    if (read.failure) {
        // The screen keeps its loading look.
        logFailure("Reading the song", read.failure);
        co_return;
    }
    m_song = read.value;
    // The song is in place before the flag turns, so whoever reacts to it reads the new values.
    setLoaded(true);
    emit songChanged();
}
