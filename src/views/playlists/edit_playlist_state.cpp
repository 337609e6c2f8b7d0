#include "views/playlists/edit_playlist_state.h"

#include "services/playlist_service.h"
#include "services/song_service.h"

namespace {

// What the editor shows: the playlist, the library for the song dialog, the playlist's songs.
struct EditedPlaylist {
    Playlist playlist;
    QList<Song> library;
    QList<Song> chosen;
};

QCoro::Task<EditedPlaylist> readEditedPlaylist(QString playlistId)
{
    EditedPlaylist read;
    read.playlist = co_await playlistService().getPlaylistById(playlistId);
    // The dialog's rows: a playlist stores the songIds of the songs chosen, nothing else of them.
    read.library = co_await songService().getSongRows();
    read.chosen = co_await songService().getSongsByPlaylistId(playlistId);
    co_return read;
}

} // namespace

void EditPlaylistState::setPlaylistId(const QString &playlistId)
{
    if (m_playlistId == playlistId)
        return;
    m_playlistId = playlistId;
    emit playlistIdChanged();
}

QCoro::Task<> EditPlaylistState::load()
{
    const Settled<EditedPlaylist> read = co_await settle(readEditedPlaylist(m_playlistId));
    if (read.gone)
        co_return;
    if (read.failure) {
        // The screen goes on showing its empty form.
        logFailure("Reading the playlist", read.failure);
        co_return;
    }
    m_playlist = read.value.playlist;
    m_songChoices.setSongs(read.value.library);
    m_chosenSongs.setSongs(read.value.chosen);
    setLoaded(true);
    emit playlistChanged();
    emit refreshed();
}

void EditPlaylistState::save(const QString &name, bool nameEdited)
{
    if (!canSave())
        return;
    store("Storing the playlist",
          [playlist = m_playlist, name = nameEdited ? name : m_playlist.name, songs = m_chosenSongs.songs()] {
              return playlistService().updaetPlaylist(playlist.playlistId, name, playlist.itemSort, songs);
          });
}

void EditPlaylistState::delete_()
{
    deletePlaylist(m_playlistId);
}

QCoro::Task<> EditPlaylistState::deletePlaylist(QString playlistId)
{
    const Settled<void> removed = co_await settle(playlistService().delete_(playlistId));
    if (removed.gone)
        co_return;
    if (removed.failure) {
        // Nothing was deleted: the screen stays and says why.
        setFailureText(reportFailure("Deleting the playlist", FailedRequest::Delete, removed.failure));
        emit deleteFailed();
        co_return;
    }
    emit deleted();
}
