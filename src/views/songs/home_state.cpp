#include "views/songs/home_state.h"

#include "services/song_service.h"

#include <QPointer>

HomeState::HomeState(QObject *parent)
    : LibraryListState("songs", QStringLiteral("曲の一覧を読み込めませんでした："), parent)
{
    startLoading();
}

QCoro::Task<LibraryListState::ApplyRows> HomeState::readRows()
{
    QPointer<HomeState> self = this;
    const QList<Song> songs = co_await songService().getSongs();
    co_return [self, songs] {
        if (self)
            self->m_songs.setSongs(songs);
    };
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
