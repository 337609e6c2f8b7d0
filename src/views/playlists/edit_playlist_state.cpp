#include "views/playlists/edit_playlist_state.h"

#include "services/playlist_service.h"
#include "services/song_service.h"
#include "views/common/save_failure.h"
#include "views/common/screen_failure.h"

#include <QCoroFuture>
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
    m_loadData = loadData();
}

QCoro::Task<> EditPlaylistState::loadData()
{
    QPointer<EditPlaylistState> self = this;
    co_await QCoro::sleepFor(loadDelay);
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

void EditPlaylistState::save(const QString &name, bool nameEdited)
{
    if (!canSave() || m_saving)
        return;
    m_saving = true;
    emit savingChanged();
    storePlaylist(nameEdited ? name : m_playlist.name, m_chosenSongs.songs());
}

QCoro::Task<> EditPlaylistState::storePlaylist(QString name, QList<Song> songs)
{
    QPointer<EditPlaylistState> self = this;
    const Playlist playlist = m_playlist;
    std::exception_ptr failure;
    try {
        co_await playlistService().updaetPlaylist(playlist.playlistId, name, playlist.itemSort, songs);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_saving = false;
    m_failureText = failure ? saveFailureText("Storing the playlist", failure) : QString();
    emit failureTextChanged();
    emit savingChanged();
    if (!failure)
        emit saved();
}

void EditPlaylistState::delete_()
{
    deletePlaylist(m_playlistId);
}

QCoro::Task<> EditPlaylistState::deletePlaylist(QString playlistId)
{
    QPointer<EditPlaylistState> self = this;
    std::exception_ptr failure;
    try {
        co_await playlistService().delete_(playlistId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // Nothing was deleted: the screen stays and says why.
        qWarning("Deleting the playlist failed: %s", qPrintable(failureLogText(failure)));
        m_failureText = QStringLiteral("削除できませんでした。") + failureMessage(failure);
        emit failureTextChanged();
        co_return;
    }
    emit deleted();
}
