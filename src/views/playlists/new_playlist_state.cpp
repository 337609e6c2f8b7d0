#include "views/playlists/new_playlist_state.h"

#include "services/playlist_service.h"
#include "services/song_service.h"
#include "util/uuid_util.h"
#include "views/common/save_failure.h"
#include "views/common/screen_failure.h"

#include <QPointer>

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
    QPointer<NewSNewPlaylistState> self = this;
    QList<Song> songs;
    try {
        songs = co_await songService().getSongs();
    } catch (...) {
        logScreenFailure("Reading the songs", std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    m_songChoices.setSongs(songs);
}

void NewSNewPlaylistState::save(const QString &name)
{
    if (m_saving)
        return;
    m_saving = true;
    emit savingChanged();
    createPlaylist(name, m_chosenSongs.songs());
}

QCoro::Task<> NewSNewPlaylistState::createPlaylist(QString name, QList<Song> songs)
{
    QPointer<NewSNewPlaylistState> self = this;
    const QString playlistId = m_playlistId;
    std::exception_ptr failure;
    try {
        co_await playlistService().createPlaylist(playlistId, name, songs);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_saving = false;
    m_failureText = failure ? saveFailureText("Storing the new playlist", failure) : QString();
    emit failureTextChanged();
    emit savingChanged();
    if (!failure)
        emit saved();
}
