/*
 * Loads a playlist, the whole song list and the playlist's own songs for editing, then writes the
 * edited name and songs back or deletes the playlist. The load begins at componentComplete(), and
 * its three results are published together after the last read, so a failure in one leaves the
 * screen's models untouched.
 */
#include "views/edit_playlist_state.h"

#include "services/playlist_service.h"
#include "services/song_service.h"
#include "views/screen_failure.h"

#include <QCoroTimer>
#include <QPointer>

void EditPlaylistState::setPlaylistId(const QString &playlistId)
{
    if (m_playlistId == playlistId)
        return;
    m_playlistId = playlistId;
    emit playlistIdChanged();
}

void EditPlaylistState::componentComplete()
{
    // QML has assigned the initial properties by now, so the load finds the playlistId given
    // there.
    m_loadData = loadData();
}

QCoro::Task<> EditPlaylistState::loadData()
{
    QPointer<EditPlaylistState> self = this;
    co_await QCoro::sleepFor(loadDelay);
    // The screen may be destroyed during a wait; no member may be touched before this check.
    if (!self)
        co_return;
    const QString playlistId = m_playlistId;
    Playlist playlist;
    QList<Song> allSongs;
    QList<Song> chosen;
    try {
        playlist = co_await playlistService().getPlaylistById(playlistId);
        allSongs = co_await songService().getSongs();
        chosen = co_await songService().getSongsByPlaylistId(playlistId);
    } catch (...) {
        // The screen goes on showing its empty form.
        logScreenFailure("Reading the playlist", std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    m_playlist = playlist;
    m_songChoices.setSongs(allSongs);
    m_chosenSongs.setSongs(chosen);
    m_loaded = true;
    emit playlistChanged();
    emit refreshed();
}

void EditPlaylistState::save(const QString &name)
{
    if (!canSave())
        return;
    playlistService().updaetPlaylist(m_playlist.playlistId, name, m_playlist.itemSort, m_chosenSongs.songs());
}

void EditPlaylistState::delete_()
{
    const QString playlistId = m_playlistId;
    // Runs on by itself: the renumbering after the deletion needs no screen.
    playlistService().delete_(playlistId);
}
