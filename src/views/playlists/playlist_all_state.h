#pragma once

#include "views/common/library_list_state.h"
#include "views/common/playlist_list_model.h"

// The playlist list: the library's playlists (see LibraryListState for the loading, the problems
// shown and the reads again, after a playlist was deleted or made above it, say).
class PlaylistAllState : public LibraryListState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlaylistListModel *playlists READ playlists CONSTANT)

public:
    explicit PlaylistAllState(QObject *parent = nullptr);

    PlaylistListModel *playlists() { return &m_playlists; }

    // A dropped row: both indices counted before the row is taken out, dropIndex being the gap.
    Q_INVOKABLE void movePlaylist(int oldIndex, int dropIndex);
    // The pull-down gesture only waits for the first load; the playlists are not read again.
    Q_INVOKABLE void refresh();

private:
    QCoro::Task<ApplyRows> readRows() override;
    void firstLoadDone() override { setRefreshing(false); }

    PlaylistListModel m_playlists;
};
