#pragma once

#include "models/played_song.h"
#include "models/song.h"
#include "util/music_key.h"

#include <QList>
#include <QString>

// What goes on paper: one song, or a set list (its running order, then every song in order), each
// song laid out in its own key shift.
struct PrintedSong
{
    // The song as the library holds it: its texts, and its music (see Song), by which the chords
    // are moved and spelt for the key it is shown in, with a capo as the shapes to play; its pages
    // say so in their header.
    Song song;
    // What belongs to this printing (a set-list entry's own where it is one):
    int keyShift = 0;
    // the capo played (−1: the song's own; 0: none),
    int capo = -1;
    // the entry's note, in the running order and on the song's first page,
    QString note {};
    // and how the chords are spelt.
    ChordSpelling spelling = ChordSpelling::Auto;

    // What the pages show of the song's music, worked out as on screen.
    PlayedSong played() const
    {
        RelateSongToPlaylist entry;
        entry.songKey = keyShift;
        entry.capo = capo;
        entry.note = note;
        return PlayedSong(song, entry, spelling);
    }
};

// The paper's size: by the system's locale (Letter where it measures in US units, else A4), or
// the one the user chose.
enum class PaperSize { Auto, A4, Letter };

struct PrintedSheets
{
    // A set list starts with a page naming the playlist and its running order, and every page
    // carries the footer "playlist name — n / N".
    bool setList = false;
    QString playlistName;
    QList<PrintedSong> songs;
    PaperSize paper = PaperSize::Auto;

    static PrintedSheets song(PrintedSong song) { return {false, {}, {std::move(song)}, PaperSize::Auto}; }
};
