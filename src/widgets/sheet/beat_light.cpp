#include "widgets/sheet/beat_light.h"

#include "views/common/stage_clock.h"

#include <QAudioDevice>
#include <algorithm>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace {

// Whether the run has said once that there is no sound to click with.
bool soundUnavailableSaid = false;

// How long a frame asked for a beat may take before the beat is taken without it.
constexpr int frameWaitMs = 100;
// How long the first frame of a song just opened may take before the beats count without it.
constexpr int firstFrameWaitMs = 1000;

} // namespace

BeatLight::BeatLight(QObject *parent)
    : QObject(parent)
    , m_wake(new QTimer(this))
{
    m_wake->setSingleShot(true);
    m_wake->setTimerType(Qt::PreciseTimer);
    connect(m_wake, &QTimer::timeout, this, [this] {
        if (m_awaitingFirstFrame)
            firstFrameShown();
        else
            wake();
    });
    // A test's clock moves by jumps: each one may bring a beat due.
    connect(StageClock::instance(), &StageClock::timeSet, this, [this] {
        if (!m_awaitingFirstFrame)
            wake();
    });
}

BeatLight::~BeatLight() = default;

void BeatLight::setTempo(int tempo)
{
    tempo = std::max(0, tempo);
    if (m_tempo == tempo)
        return;
    m_tempo = tempo;
    // A new tempo begins again on a first beat; no tempo, no light.
    if (m_running)
        begin(m_countingIn);
    emit scheduleChanged();
}

void BeatLight::setTimeSignature(const QString &timeSignature)
{
    if (m_timeSignature == timeSignature)
        return;
    m_timeSignature = timeSignature;
    if (m_running)
        begin(m_countingIn);
    emit scheduleChanged();
}

void BeatLight::setKeepGoing(bool keepGoing)
{
    if (m_keepGoing == keepGoing)
        return;
    m_keepGoing = keepGoing;
    emit keepGoingChanged();
    // Turned on: the light starts; turned off: it stops, a count-in too.
    if (keepGoing && !m_running)
        start();
    else if (!keepGoing)
        stop();
}

void BeatLight::setWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    disconnect(m_frames);
    disconnect(m_swaps);
    m_window = window;
    if (window) {
        m_frames = connect(window, &QQuickWindow::afterAnimating, this, &BeatLight::advance);
        // Emitted on the render thread where there is one: queued to this object's.
        m_swaps = connect(window, &QQuickWindow::frameSwapped, this, [this] {
            if (m_awaitingFirstFrame)
                firstFrameShown();
        }, Qt::QueuedConnection);
    } else if (m_awaitingFirstFrame) {
        firstFrameShown();
    }
    emit windowChanged();
    if (window && m_running) {
        m_frameAsked = false;
        wake();
    }
}

void BeatLight::songOpened(bool countIn)
{
    if (countIn || m_keepGoing)
        begin(countIn, true);
}

void BeatLight::start()
{
    begin(false);
}

void BeatLight::countIn()
{
    begin(true);
}

void BeatLight::begin(bool countIn, bool fromFirstFrame)
{
    if (!available()) {
        stop();
        return;
    }
    m_awaitingFirstFrame = false;
    m_firstShownAt = -1;
    m_schedule = BeatSchedule(m_tempo, beatsPerBar(), StageClock::instance()->now());
    m_beat = -1;
    setRunning(true, countIn);
    advance();
    if (fromFirstFrame && m_window && m_window->isVisible()) {
        m_awaitingFirstFrame = true;
        m_frameAsked = false;
        m_window->requestUpdate();
        m_wake->start(firstFrameWaitMs);
    } else {
        m_firstShownAt = StageClock::instance()->now();
        emit beatChanged();
    }
}

void BeatLight::firstFrameShown()
{
    m_awaitingFirstFrame = false;
    if (!m_running)
        return;
    const qint64 now = StageClock::instance()->now();
    m_schedule = BeatSchedule(m_tempo, beatsPerBar(), now);
    m_firstShownAt = now;
    m_wake->stop();
    wakeForNextBeat();
    emit beatChanged();
}

void BeatLight::stop()
{
    setRunning(false, false);
    if (m_beat != -1) {
        m_beat = -1;
        emit beatChanged();
    }
}

void BeatLight::setRunning(bool running, bool countingIn)
{
    if (!running) {
        m_wake->stop();
        m_frameAsked = false;
        m_awaitingFirstFrame = false;
    }
    if (m_running == running && m_countingIn == countingIn)
        return;
    m_running = running;
    m_countingIn = countingIn;
    emit runningChanged();
}

void BeatLight::wakeForNextBeat()
{
    // A test's clock stands still between its jumps, and each jump wakes the light.
    if (!m_running || StageClock::instance()->isFake())
        return;
    const qint64 wait = m_schedule.dueMs(m_beat + 1) - StageClock::instance()->now();
    m_wake->start(int(std::clamp<qint64>(wait, 0, 60000)));
}

void BeatLight::wake()
{
    if (!m_running || !m_window)
        return;
    if (m_schedule.beatAt(StageClock::instance()->now()) == m_beat) {
        // Woken before the beat (the timer counts whole milliseconds): wait for it.
        m_frameAsked = false;
        wakeForNextBeat();
        return;
    }
    if (m_frameAsked) {
        // No frame came for the beat (a window that is hidden or not drawn): it is taken all the
        // same, so the count and the click go on.
        m_frameAsked = false;
        advance();
        return;
    }
    // The beat is taken by the frame asked for here; should none come, by the timer a moment later.
    m_frameAsked = true;
    m_window->requestUpdate();
    m_wake->start(frameWaitMs);
}

void BeatLight::advance()
{
    // The first beat stays until its frame is on screen.
    if (!m_running || m_awaitingFirstFrame)
        return;
    const qint64 due = m_schedule.beatAt(StageClock::instance()->now());
    if (due == m_beat || due < 0)
        return;
    if (m_countingIn && due >= m_schedule.beatsInBar()) {
        // The count-in's bar is over: the song's first beat follows on the same clock when the
        // light is on.
        if (!m_keepGoing) {
            stop();
            return;
        }
        setRunning(true, false);
    }
    m_beat = due;
    m_frameAsked = false;
    wakeForNextBeat();
    emit beatChanged();
    if (m_click)
        play(m_schedule.isAccent(due));
}

qint64 BeatLight::nextDue() const
{
    return m_running ? m_schedule.dueMs(m_beat + 1) : -1;
}

void BeatLight::play(bool accent)
{
    if (!m_sound) {
        if (QMediaDevices::audioOutputs().isEmpty()) {
            m_click = false;
            emit clickChanged();
            if (!soundUnavailableSaid) {
                soundUnavailableSaid = true;
                qInfo("Velmora: no sound output; the beat shows as a light only");
                emit soundUnavailable();
            }
            return;
        }
        m_sound = new QSoundEffect(this);
        m_sound->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/sounds/click.wav")));
        m_accentSound = new QSoundEffect(this);
        m_accentSound->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/sounds/click_accent.wav")));
    }
    (accent ? m_accentSound : m_sound)->play();
}
