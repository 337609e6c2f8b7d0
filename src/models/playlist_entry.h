#pragma once

#include "models/played_song.h"
#include "models/playlist.h"
#include "models/relate_song_to_playlist.h"
#include "models/song.h"
#include "util/music_key.h"

#include <QMetaType>

// One entry of a set list together with its song. The empty entry (no song) stands for "none".
struct PlaylistEntry {
    RelateSongToPlaylist entry;
    Song song;

    bool isEmpty() const { return song.isEmpty(); }
    // What the entry's sheet, its row and its files show of its music (see PlayedSong).
    PlayedSong played(ChordSpelling spelling) const { return PlayedSong(song, entry, spelling); }

    friend bool operator==(const PlaylistEntry &, const PlaylistEntry &) = default;
};

// Where a song stands in a set list, as its viewer needs it, read in one request: the playlist,
// the entry with its song, its place (1 … count, in playing order) and the entries played just
// before and after it (empty at the ends). Positions may leave gaps and an entry whose song is gone
// is passed over: neither ends the set.
struct PlaylistPlace {
    Playlist playlist;
    PlaylistEntry current;
    PlaylistEntry previous;
    PlaylistEntry next;
    int place = 0;
    int count = 0;
    // What the songs played after this one last, added up (the set's clock; lengths out of range
    // count as not known, as the reading rule reads them), and whether any of them has no known
    // length.
    int laterSeconds = 0;
    bool laterLengthUnknown = false;
};

Q_DECLARE_METATYPE(PlaylistEntry)
Q_DECLARE_METATYPE(PlaylistPlace)
