#pragma once

#include <QString>
#include <QStringView>

// Where the beats of a song fall on a steady clock, in milliseconds. Every beat's time is worked
// out from its number and the moment the beat began, never by adding intervals one to another, so
// that neither timer slack nor rounding builds up over a song: beat n of a 180 BPM song is due at
// start + n × 333.33… ms, rounded up to the millisecond, whether n is 3 or 30 000.
class BeatSchedule
{
public:
    // The beats counted in a bar of `timeSignature` ("3/4", "6/8", …; empty or unreadable: 4/4).
    // In 6/8, 9/8 and 12/8 (and any other compound time: a numerator of 6 or more divisible by 3
    // over 8 or 16) the pulse a player feels and a chart's tempo names is the dotted quarter, so
    // they count 2, 3 and 4 beats; a light flashing every eighth at a ballad's tempo is too quick
    // to follow. Every other time counts its numerator (5/4 counts 5, 7/8 counts 7).
    static int beatsPerBar(QStringView timeSignature);

    BeatSchedule() = default;
    // `tempo` beats a minute (0 or less: no beats at all), `beatsPerBar` a bar (at least 1), the
    // first beat (an accented one) due at `startMs`.
    BeatSchedule(int tempo, int beatsPerBar, qint64 startMs);

    bool isValid() const { return m_tempo > 0; }
    int tempo() const { return m_tempo; }
    int beatsInBar() const { return m_beatsPerBar; }
    qint64 startMs() const { return m_startMs; }

    // The number of the last beat due at `nowMs` (0 is the first), -1 before the first one or
    // without a tempo.
    qint64 beatAt(qint64 nowMs) const;
    // When beat `beat` is due: the first whole millisecond at or after its ideal time.
    qint64 dueMs(qint64 beat) const;
    // Its ideal time, to the fraction of a millisecond.
    double idealMs(qint64 beat) const;
    // Which beat of its bar `beat` is (0 is the bar's first, the accented one).
    int beatInBar(qint64 beat) const;
    bool isAccent(qint64 beat) const { return beatInBar(beat) == 0; }

private:
    int m_tempo = 0;
    int m_beatsPerBar = 4;
    qint64 m_startMs = 0;
};
