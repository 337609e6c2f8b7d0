#pragma once

#include "views/common/library_list_state.h"
#include "views/common/song_list_model.h"

// The song list: the library's songs (see LibraryListState for the loading, the problems shown
// and the reads again). The pull-down reads them again and merges them into the rows shown.
class HomeState : public LibraryListState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SongListModel *songs READ songs CONSTANT)

public:
    explicit HomeState(QObject *parent = nullptr);

    SongListModel *songs() { return &m_songs; }

    // A dropped row: both indices counted before the row is taken out, dropIndex being the gap.
    Q_INVOKABLE void moveSong(int oldIndex, int dropIndex);
    // The pull-down gesture: reads the library again and merges it into the rows shown.
    Q_INVOKABLE void refresh();

private:
    QCoro::Task<ApplyRows> readRows() override;

    SongListModel m_songs;
};
