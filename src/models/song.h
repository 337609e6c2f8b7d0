#pragma once

#include "db/database_types.h"

#include <QMetaType>
#include <QStringList>

// One song of the library. The empty record (all texts empty, itemSort 0) stands for "no song".
struct Song {
    Q_GADGET
    Q_PROPERTY(QString songId MEMBER songId)
    Q_PROPERTY(QString songName MEMBER songName)
    Q_PROPERTY(QString artistName MEMBER artistName)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(qint64 itemSort MEMBER itemSort)
    Q_PROPERTY(QString musicKey MEMBER musicKey)
    Q_PROPERTY(int capo MEMBER capo)
    Q_PROPERTY(int tempo MEMBER tempo)
    Q_PROPERTY(QString timeSignature MEMBER timeSignature)
    Q_PROPERTY(int lengthSeconds MEMBER lengthSeconds)
    Q_PROPERTY(int outOfRange MEMBER outOfRange)

public:
    QString songId;
    QString songName;
    QString artistName;
    QString source;
    qint64 itemSort = 0;

    // What the song's music is, kept in a table of our own beside `songs` (the `songs` row and the
    // CSV row stay the four texts and the order above). Each one is optional:
    // the key the chart is written in, as a chart writes it ("A", "Bb", "F#m"; empty: not known),
    QString musicKey {};
    // the capo's fret (0: no capo; at most 11),
    int capo = 0;
    // the tempo in beats per minute (0: not known; otherwise 20–300),
    int tempo = 0;
    // the time signature ("4/4", "6/8", …; empty: not known),
    QString timeSignature {};
    // and how long the song plays, in seconds (0: not known).
    int lengthSeconds = 0;
    // The music fields (MusicRanges::MusicField flags) whose stored value lay out of range (a row
    // written by another tool) and were read as not known: an editor tells them.
    int outOfRange = 0;

    bool isEmpty() const { return songId.isEmpty(); }
    // Whether any of the music fields is known.
    bool hasMusic() const;

    DatabaseMap toDatabaseJson() const;
    // Reads the music by MusicRanges' reading rule (a value out of range as not known).
    static Song fromDatabaseJson(const DatabaseRow &row);
    // The song's row of the CSV export: songId, songName, artistName, source.
    QStringList toCsvString() const;

    friend bool operator==(const Song &, const Song &) = default;
};

Q_DECLARE_METATYPE(Song)
