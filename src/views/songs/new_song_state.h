#pragma once

#include "views/common/screen_state.h"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The new-song screen: stores a new song at the top of the library.
class NewSongState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit NewSongState(QObject *parent = nullptr)
        : ScreenState(parent)
    {
    }

    // Stores the song under a new identifier and emits saved() once the store has it. `fields`
    // holds "songName", "artistName", "source" and the music (see SongMusicForm::withMusic). When
    // the store fails, saved() is not emitted and failureText says why, so that the screen stays
    // with what was typed. A save while one is under way is ignored, so a double click stores one
    // song.
    Q_INVOKABLE void save(const QVariantMap &fields);
};
