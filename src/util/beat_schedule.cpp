/*
 * Converts between clock time and beat numbers at a fixed tempo, and reads from a time signature
 * how many beats a bar has. Beats count from 0 at the start time; -1 stands for no beat yet.
 */
#include "util/beat_schedule.h"

#include <QList>

#include <algorithm>

int BeatSchedule::beatsPerBar(QStringView timeSignature)
{
    const QList<QStringView> parts = timeSignature.trimmed().split(u'/');
    if (parts.size() != 2)
        return 4;
    bool numeratorRead = false;
    bool denominatorRead = false;
    const int numerator = parts[0].trimmed().toInt(&numeratorRead);
    const int denominator = parts[1].trimmed().toInt(&denominatorRead);
    if (!numeratorRead || !denominatorRead || numerator < 1 || numerator > 64 || denominator < 1)
        return 4;
    // 6/8 gives 2 beats and 12/8 gives 4, but 3/8 stays at 3 and 6/4 at 6.
    const bool compound = numerator >= 6 && numerator % 3 == 0 && (denominator == 8 || denominator == 16);
    return compound ? numerator / 3 : numerator;
}

// Holding the bar to at least one beat keeps beatInBar() from dividing by zero.
BeatSchedule::BeatSchedule(int tempo, int beatsPerBar, qint64 startMs)
    : m_tempo(std::max(0, tempo))
    , m_beatsPerBar(std::max(1, beatsPerBar))
    , m_startMs(startMs)
{
}

// Beat n is due when (t - start) × tempo ≥ n × 60 000: whole numbers throughout, so the beat found
// at a time and the time found for a beat always agree.
qint64 BeatSchedule::beatAt(qint64 nowMs) const
{
    if (!isValid() || nowMs < m_startMs)
        return -1;
    return (nowMs - m_startMs) * m_tempo / 60000;
}

qint64 BeatSchedule::dueMs(qint64 beat) const
{
    if (!isValid())
        return m_startMs;
    const qint64 scaled = std::max<qint64>(0, beat) * 60000;
    // Rounds up: at tempo 130 beat 1 falls at about 461.5 ms and is due at 462, the first whole
    // millisecond at which beatAt() gives 1.
    return m_startMs + (scaled + m_tempo - 1) / m_tempo;
}

double BeatSchedule::idealMs(qint64 beat) const
{
    if (!isValid())
        return double(m_startMs);
    return double(m_startMs) + double(beat) * 60000.0 / double(m_tempo);
}

int BeatSchedule::beatInBar(qint64 beat) const
{
    if (beat < 0)
        return -1;
    return int(beat % m_beatsPerBar);
}
