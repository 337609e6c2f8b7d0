/*
 * Fills the song dialog from the library and stores a new playlist under an identifier drawn once
 * at construction, so a save repeated after a failure uses the same one.
 */
#include "views/playlists/new_playlist_state.h"

#include "services/playlist_service.h"
#include "services/song_service.h"
#include "util/uuid_util.h"

NewSNewPlaylistState::NewSNewPlaylistState(QObject *parent)
    : PlaylistFormState(parent)
    , m_playlistId(UuidUtil::createUuid())
{
}

void NewSNewPlaylistState::loadSongChoices()
{
    readSongChoices();
}

QCoro::Task<> NewSNewPlaylistState::readSongChoices()
{
    const Settled<QList<Song>> read = co_await settle(songService().getSongRows());
    if (read.gone)
        co_return;
    if (read.failure) {
        logFailure("Reading the songs", read.failure);
        co_return;
    }
    m_songChoices.setSongs(read.value);
}

void NewSNewPlaylistState::save(const QString &name)
{
    // The closure holds its own copies, so edits made to the form meanwhile cannot alter what is
    // stored.
    store("Storing the new playlist", [playlistId = m_playlistId, name, songs = m_chosenSongs.songs()] {
        return playlistService().createPlaylist(playlistId, name, songs);
    });
}
