/*
 * Time comes from one monotonic timer started with the shared instance, unless a set time of 0 or
 * more takes its place; -1 in m_fakeMs marks real time.
 */
#include "views/common/stage_clock.h"

#include <QJSEngine>
#include <QQmlEngine>

#include <algorithm>

StageClock::StageClock()
{
    m_timer.start();
}

StageClock *StageClock::instance()
{
    static StageClock *const clock = new StageClock;
    return clock;
}

StageClock *StageClock::create(QQmlEngine *, QJSEngine *)
{
    // One clock for every engine and for C++: QML must not delete it.
    StageClock *clock = instance();
    QJSEngine::setObjectOwnership(clock, QJSEngine::CppOwnership);
    return clock;
}

qint64 StageClock::now() const
{
    return m_fakeMs >= 0 ? m_fakeMs : m_timer.elapsed();
}

void StageClock::setFakeTime(qint64 ms)
{
    // Clamped at 0 because a negative value would read as real time.
    m_fakeMs = std::max<qint64>(0, ms);
    emit timeSet();
}

void StageClock::useRealTime()
{
    m_fakeMs = -1;
    emit timeSet();
}
