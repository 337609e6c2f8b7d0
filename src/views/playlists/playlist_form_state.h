#pragma once

#include "views/common/screen_state.h"
#include "views/common/song_list_model.h"

#include <QtQml/qqmlregistration.h>

// What the two playlist editors share: the songs offered by the song dialog and the chosen songs
// in playlist order. Nothing here is stored; the editors store the chosen songs on saving.
class PlaylistFormState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A playlist editor's state is made by its screen.")
    // The dialog's rows: the whole library in the song list's order, read without the sources
    // (SongService::getSongRows), those already chosen marked (`chosen`); the dialog's search
    // filters them, over the sources in the library.
    Q_PROPERTY(SongListModel *songChoices READ songChoices CONSTANT)
    Q_PROPERTY(SongListModel *chosenSongs READ chosenSongs CONSTANT)

public:
    explicit PlaylistFormState(QObject *parent);
    PlaylistFormState(std::chrono::milliseconds loadDelay, QObject *parent);

    SongListModel *songChoices() { return &m_songChoices; }
    SongListModel *chosenSongs() { return &m_chosenSongs; }

    // Appends the offered song with this songId unless it is already chosen; true when it was
    // added (a song is in a playlist at most once).
    Q_INVOKABLE bool choose(const QString &songId);
    Q_INVOKABLE void removeSong(int index);
    // A dropped row: both indices counted before the row is taken out, dropIndex being the gap.
    Q_INVOKABLE void moveSong(int oldIndex, int dropIndex);

signals:
    // The chosen songs gained or lost a song (a drag is no such change).
    void refreshed();

protected:
    SongListModel m_songChoices;
    SongListModel m_chosenSongs;

private:
    void followChosenSongs();
};
