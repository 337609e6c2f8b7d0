#pragma once

#include "util/song_heading.h"
#include "views/songs/song_screen_state.h"

// The song viewer. The screen lays the sheet out once, when `loaded` turns true; nothing is read
// again during the screen's life.
class ViewSongState : public SongScreenState
{
    Q_OBJECT
    QML_ELEMENT
    // "name - artist" (the name alone without artist); empty until the song has been read.
    Q_PROPERTY(QString title READ title NOTIFY songChanged)

public:
    using SongScreenState::SongScreenState;

    QString title() const { return SongHeading::title(song().songName, song().artistName); }
};
