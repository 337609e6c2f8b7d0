#include "views/songs/home_state.h"

#include "services/song_service.h"

HomeState::HomeState(QObject *parent)
    : LibraryListState("songs", FailedRequest::ReadSongs, parent)
{
    m_songs.searchSourcesIn(&songService());
}

QCoro::Task<LibraryListState::ApplyRows> HomeState::readRows()
{
    // Rows only: the list is not held back by a song with a huge chord sheet, and nothing here
    // writes a song back (a reorder stores positions only).
    const QList<Song> songs = co_await songService().getSongRows();
    co_return [this, songs] { m_songs.setSongs(songs); };
}

void HomeState::moveSong(int oldIndex, int dropIndex)
{
    if (!writable())
        return;
    if (m_songs.moveSong(oldIndex, dropIndex))
        storeOrder(songService().reorderSongs(m_songs.songs()));
}

void HomeState::refresh()
{
    if (refreshing())
        return;
    setRefreshing(true);
    reload(true);
}
