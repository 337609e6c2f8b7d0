/*
 * Keeps two song models in step: the songs offered by the dialog and those the user has chosen.
 * Rows entering or leaving the chosen model lead through its signals to new marks on the offered
 * ones, so choose() and removeSong() only have to rewrite the chosen list.
 */
#include "views/playlists/playlist_form_state.h"

#include "services/song_service.h"

PlaylistFormState::PlaylistFormState(QObject *parent)
    : ScreenState(parent)
{
    m_songChoices.searchSourcesIn(&songService());
    followChosenSongs();
}

PlaylistFormState::PlaylistFormState(std::chrono::milliseconds loadDelay, QObject *parent)
    : ScreenState(loadDelay, parent)
{
    m_songChoices.searchSourcesIn(&songService());
    followChosenSongs();
}

void PlaylistFormState::followChosenSongs()
{
    // The dialog marks the songs already chosen, whatever changed them.
    const auto markChosen = [this] {
        QSet<QString> songIds;
        for (const Song &song : m_chosenSongs.songs())
            songIds.insert(song.songId);
        m_songChoices.setChosen(songIds);
    };
    // Row moves are not connected, since a new order leaves the set of chosen identifiers as it
    // was.
    connect(&m_chosenSongs, &QAbstractItemModel::rowsInserted, this, markChosen);
    connect(&m_chosenSongs, &QAbstractItemModel::rowsRemoved, this, markChosen);
    connect(&m_chosenSongs, &QAbstractItemModel::modelReset, this, markChosen);
}

bool PlaylistFormState::choose(const QString &songId)
{
    if (m_chosenSongs.indexOf(songId) >= 0)
        return false;
    // Looked up among all the offered songs: the one chosen may be hidden by a newer search.
    const std::optional<Song> offered = m_songChoices.song(songId);
    if (!offered)
        return false;
    QList<Song> chosen = m_chosenSongs.songs();
    chosen.append(*offered);
    m_chosenSongs.setSongs(chosen);
    emit refreshed();
    return true;
}

void PlaylistFormState::removeSong(int index)
{
    QList<Song> chosen = m_chosenSongs.songs();
    // Checked before removeAt(), which needs a valid index; otherwise nothing changes and
    // refreshed() is not emitted.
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
