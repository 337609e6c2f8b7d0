#pragma once

#include "db/database_types.h"

#include <QMetaType>

// A playlist entry: one song in one playlist, at a position, with its own key shift in semitones.
struct RelateSongToPlaylist {
    Q_GADGET
    Q_PROPERTY(QString songId MEMBER songId)
    Q_PROPERTY(QString playlistId MEMBER playlistId)
    Q_PROPERTY(qint64 songKey MEMBER songKey)
    Q_PROPERTY(qint64 itemSort MEMBER itemSort)
    Q_PROPERTY(QString note MEMBER note)
    Q_PROPERTY(int capo MEMBER capo)
    Q_PROPERTY(int outOfRange MEMBER outOfRange)

public:
    QString songId;
    QString playlistId;
    qint64 songKey = 0;
    qint64 itemSort = 0;
    // Kept in a table of our own beside the entry, forgotten with it: a one-line cue for this
    // place in the set (at most 100 characters) and a capo for it (-1: the song's own).
    QString note {};
    int capo = -1;
    // The fields (MusicRanges::MusicField flags) whose stored value lay out of range and were read
    // by the reading rule (a capo as the song's own, a note cut at 100 characters).
    int outOfRange = 0;

    DatabaseMap toDatabaseJson() const;
    static RelateSongToPlaylist fromDatabaseJson(const DatabaseRow &row);

    friend bool operator==(const RelateSongToPlaylist &, const RelateSongToPlaylist &) = default;
};

Q_DECLARE_METATYPE(RelateSongToPlaylist)
