#include "views/songs/home_state.h"

#include "services/song_service.h"

HomeState::HomeState(QObject *parent)
    : LibraryListState("songs", FailedRequest::ReadSongs, parent)
{
}

QCoro::Task<LibraryListState::ApplyRows> HomeState::readRows()
{
    const QList<Song> songs = co_await songService().getSongs();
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
