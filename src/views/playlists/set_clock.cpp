/*
 * Works out the set's elapsed and remaining time from stored start times and StageClock, so no
 * counter has to be kept running. begin() starts a set and songShown() supplies the lengths, but
 * only for the playlist that is running. Both rearm a single-shot timer, whose tick() emits
 * changed() only when the text differs.
 */
#include "views/playlists/set_clock.h"

#include "views/common/stage_clock.h"

#include <algorithm>

SetClock::SetClock(QObject *parent)
    : QObject(parent)
{
    m_tick.setSingleShot(true);
    m_tick.setTimerType(Qt::PreciseTimer);
    connect(&m_tick, &QTimer::timeout, this, &SetClock::tick);
    connect(StageClock::instance(), &StageClock::timeSet, this, [this] {
        if (running())
            emit changed();
    });
}

void SetClock::songChosen(const QString &playlistId, bool first)
{
    // With pauseMs at 600000, the first song opened 599999 ms after the last showing lets the set
    // run on; one millisecond later it begins again.
    if (playlistId != m_playlistId || (first && StageClock::instance()->now() - m_lastSeenAt >= pauseMs))
        begin(playlistId);
}

void SetClock::begin(const QString &playlistId)
{
    if (playlistId.isEmpty())
        return;
    // Another playlist's song must not count here, while on a restart of the same set the song
    // shown stays known.
    if (playlistId != m_playlistId)
        m_songKnown = false;
    m_playlistId = playlistId;
    m_beganAt = StageClock::instance()->now();
    m_songShownAt = m_beganAt;
    m_lastSeenAt = m_beganAt;
    m_shownText = text();
    scheduleTick();
    emit changed();
}

void SetClock::end()
{
    // The empty identifier is what makes running() false.
    m_playlistId.clear();
    m_songKnown = false;
    m_tick.stop();
    emit changed();
}

void SetClock::songShown(const QString &playlistId, const QString &songId, int lengthSeconds, int laterSeconds, bool unknown)
{
    if (playlistId != m_playlistId)
        return;
    const qint64 now = StageClock::instance()->now();
    if (!m_songKnown || songId != m_songId) {
        m_songId = songId;
        m_songShownAt = now;
    }
    m_lastSeenAt = now;
    m_songKnown = true;
    m_songSeconds = std::max(0, lengthSeconds);
    m_laterSeconds = std::max(0, laterSeconds);
    m_unknown = unknown;
    m_shownText = text();
    scheduleTick();
    emit changed();
}

void SetClock::tick()
{
    const QString now = text();
    if (now != m_shownText) {
        m_shownText = now;
        emit changed();
    }
    scheduleTick();
}

void SetClock::scheduleTick()
{
    if (!running()) {
        m_tick.stop();
        return;
    }
    // The next whole second since the set began, and since the song was shown.
    const qint64 now = StageClock::instance()->now();
    // With 2300 ms gone the wait is 700 ms; exactly on a second it is a full 1000 ms.
    const auto untilNextSecond = [now](qint64 since) { return 1000 - (now - since) % 1000; };
    qint64 wait = untilNextSecond(m_beganAt);
    if (m_songKnown)
        wait = std::min(wait, untilNextSecond(m_songShownAt));
    // If the clock was set back to before a start time, the remainder is negative and the wait
    // exceeds 1000 ms, so it is cut to one second.
    m_tick.start(int(std::clamp<qint64>(wait, 1, 1000)));
}

QString SetClock::text() const
{
    if (!running())
        return {};
    const qint64 now = StageClock::instance()->now();
    if (!m_songKnown)
        return QStringLiteral("経過 ") + durationText((now - m_beganAt) / 1000);
    // The current song counts down by the whole seconds played of it.
    const qint64 playedSeconds = (now - m_songShownAt) / 1000;
    // A 200 s song shown for 230 s counts as 0, not −30, so an overrun does not eat into the later
    // songs.
    const qint64 remaining = std::max<qint64>(0, m_songSeconds - playedSeconds) + m_laterSeconds;
    return clockText(now - m_beganAt, remaining, m_unknown);
}

QString SetClock::clockText(qint64 elapsedMs, qint64 remainingSeconds, bool atLeast)
{
    return QStringLiteral("経過 %1・残り %2%3")
        .arg(durationText(std::max<qint64>(0, elapsedMs) / 1000), durationText(remainingSeconds),
             atLeast ? QStringLiteral(" 以上") : QString());
}

QString SetClock::durationText(qint64 seconds)
{
    seconds = std::max<qint64>(0, seconds);
    // Minutes are padded only from an hour on: 65 s gives 1:05 and 3725 s gives 1:02:05.
    const QString minutesSeconds = QStringLiteral("%1:%2").arg(seconds / 60 % 60, seconds >= 3600 ? 2 : 1, 10, QLatin1Char('0'))
                                       .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return seconds >= 3600 ? QString::number(seconds / 3600) + QLatin1Char(':') + minutesSeconds : minutesSeconds;
}
