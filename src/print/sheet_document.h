#pragma once

#include "util/music_key.h"

#include <QList>
#include <QString>

// What goes on paper: one song, or a set list (its running order, then every song in order), each
// song laid out in its own key shift.
struct PrintedSong
{
    QString songName;
    QString artistName;
    QString source;
    int keyShift = 0;
    // The song's music (see Song): the chords are moved and spelt for the key it is shown in, with
    // a capo as the shapes to play; its pages say so in their header.
    QString musicKey {};
    // The capo played (an entry's own where it has one); 0: none.
    int capo = 0;
    int tempo = 0;
    QString timeSignature {};
    int lengthSeconds = 0;
    // A set-list entry's note: in the running order and on the song's first page.
    QString note {};
    ChordSpelling spelling = ChordSpelling::Auto;

    SheetKey sheetKey() const { return SheetKey(musicKey, keyShift, capo, spelling); }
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
