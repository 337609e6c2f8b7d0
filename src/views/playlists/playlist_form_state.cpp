#include "views/playlists/playlist_form_state.h"

bool PlaylistFormState::choose(const QString &songId)
{
    if (m_chosenSongs.indexOf(songId) >= 0)
        return false;
    const int offered = m_songChoices.indexOf(songId);
    if (offered < 0)
        return false;
    QList<Song> chosen = m_chosenSongs.songs();
    chosen.append(m_songChoices.songAt(offered));
    m_chosenSongs.setSongs(chosen);
    emit refreshed();
    return true;
}

void PlaylistFormState::removeSong(int index)
{
    QList<Song> chosen = m_chosenSongs.songs();
    if (index < 0 || index >= chosen.size())
        return;
    chosen.removeAt(index);
    m_chosenSongs.setSongs(chosen);
    emit refreshed();
}

void PlaylistFormState::moveSong(int oldIndex, int dropIndex)
{
    m_chosenSongs.moveSong(oldIndex, dropIndex);
}
