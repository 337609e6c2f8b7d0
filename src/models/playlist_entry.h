#pragma once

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
    // The capo played at this place in the set: the entry's own when it has one, else the song's.
    int capo() const;
    // What the entry's sheet shows of its key: the song's key moved by the entry's key shift, with
    // the capo played here.
    SheetKey sheetKey(ChordSpelling spelling) const;
    // The key as a row of the set names it: "G → A", "A" when not moved, or 「キー +2」 (the key
    // shift) when the song's key is not known.
    QString keyText(ChordSpelling spelling) const;
    // What a row of the set shows beside the song's texts: the key, the capo played here and the
    // song's length, "G → A・カポ 2・3:45"; 「キー +2」 for the key when it is not known.
    QString detailText(ChordSpelling spelling) const;
    // How long the entries play together: 「合計 48:30」, with 「（長さ不明 2 曲）」 when some lengths
    // are not known; empty when none is known.
    static QString totalLengthText(const QList<PlaylistEntry> &entries);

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
};

Q_DECLARE_METATYPE(PlaylistEntry)
Q_DECLARE_METATYPE(PlaylistPlace)
