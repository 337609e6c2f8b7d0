#pragma once

#include "util/beat_schedule.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QSoundEffect;
class QTimer;

// The beat light of a sheet viewer: which beat of the song's tempo is due, on the stage's steady
// clock (StageClock). Each frame of `window` takes the beat that has come due by then, so a beat is
// never early, and no timer's slack adds up: beats are counted from the start on the clock, not
// from the beat before. Between beats nothing asks for frames; a precise timer asks the window for
// one at the moment the next beat is due, so the beat is drawn in the first frame after it (a
// window that is drawing anyway, a page turning, takes it in its next frame). `countIn()` gives one bar and stops unless `keepGoing`
// (the light is on) — then the song's beats go on from it without a gap. With `click`, each beat
// shown is heard too (the first of a bar higher); without a sound device the light works alone,
// and `soundUnavailable()` is emitted once in a run.
class BeatLight : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Beats a minute; 0 (not known) gives no light at all.
    Q_PROPERTY(int tempo READ tempo WRITE setTempo NOTIFY scheduleChanged)
    Q_PROPERTY(QString timeSignature READ timeSignature WRITE setTimeSignature NOTIFY scheduleChanged)
    Q_PROPERTY(int beatsPerBar READ beatsPerBar NOTIFY scheduleChanged)
    Q_PROPERTY(bool available READ available NOTIFY scheduleChanged)
    Q_PROPERTY(bool keepGoing READ keepGoing WRITE setKeepGoing NOTIFY keepGoingChanged)
    Q_PROPERTY(bool click MEMBER m_click NOTIFY clickChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(bool countingIn READ countingIn NOTIFY runningChanged)
    // The beats shown since the light began (0 is the first), -1 while it is off.
    Q_PROPERTY(int beat READ beat NOTIFY beatChanged)
    // Which beat of its bar is shown (0: the first, accented), -1 while off.
    Q_PROPERTY(int beatInBar READ beatInBar NOTIFY beatChanged)
    Q_PROPERTY(bool accent READ accent NOTIFY beatChanged)
    // When the first beat of a light begun as a song opened was first on screen (on StageClock), -1
    // until then.
    Q_PROPERTY(qint64 firstShownAt READ firstShownAt NOTIFY beatChanged)
    // The window that shows the light: each of its frames takes the beat due at the moment its
    // animations have advanced, right before its content is settled.
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)

public:
    explicit BeatLight(QObject *parent = nullptr);
    ~BeatLight() override;

    int tempo() const { return m_tempo; }
    void setTempo(int tempo);
    QString timeSignature() const { return m_timeSignature; }
    void setTimeSignature(const QString &timeSignature);
    int beatsPerBar() const { return BeatSchedule::beatsPerBar(m_timeSignature); }
    bool available() const { return m_tempo > 0; }
    bool keepGoing() const { return m_keepGoing; }
    void setKeepGoing(bool keepGoing);
    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);
    bool running() const { return m_running; }
    bool countingIn() const { return m_countingIn; }
    int beat() const { return int(m_beat); }
    int beatInBar() const { return m_running ? m_schedule.beatInBar(m_beat) : -1; }
    bool accent() const { return m_running && m_beat >= 0 && m_schedule.isAccent(m_beat); }
    qint64 firstShownAt() const { return m_firstShownAt; }

    // The song has opened: a bar of count-in when `countIn`, else the light when `keepGoing`. The
    // first beat shows at once, and the beats are counted from the frame that put it on screen: the
    // frames of a page just built come late, and the first beat must last as long as the others.
    Q_INVOKABLE void songOpened(bool countIn);
    Q_INVOKABLE void start();
    Q_INVOKABLE void countIn();
    Q_INVOKABLE void stop();
    // Shows the beat due now (on StageClock), if it is not shown yet.
    Q_INVOKABLE void advance();
    // When the next beat is due on StageClock; -1 while off.
    Q_INVOKABLE qint64 nextDue() const;
    // The ideal time of beat `beat` of the light running now, on StageClock, to the fraction of a
    // millisecond (for measuring how close to it the beat was shown).
    Q_INVOKABLE double idealTime(int beat) const { return m_schedule.idealMs(beat); }

signals:
    void scheduleChanged();
    void keepGoingChanged();
    void clickChanged();
    void runningChanged();
    void beatChanged();
    void soundUnavailable();
    void windowChanged();

private:
    void begin(bool countIn, bool fromFirstFrame = false);
    // The frame showing the first beat is on screen: the beats count from now.
    void firstFrameShown();
    void setRunning(bool running, bool countingIn);
    void play(bool accent);
    // Asks for a frame when the next beat is due (at once when it is due already).
    void wakeForNextBeat();
    void wake();

    int m_tempo = 0;
    QString m_timeSignature;
    bool m_keepGoing = false;
    bool m_click = false;
    bool m_running = false;
    bool m_countingIn = false;
    qint64 m_beat = -1;
    BeatSchedule m_schedule;
    QSoundEffect *m_sound = nullptr;
    QSoundEffect *m_accentSound = nullptr;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frames;
    QTimer *m_wake = nullptr;
    // A frame was asked for the due beat and has not taken it yet.
    bool m_frameAsked = false;
    // The first beat is shown and waits for its frame to count the beats from.
    bool m_awaitingFirstFrame = false;
    qint64 m_firstShownAt = -1;
    QMetaObject::Connection m_swaps;
};
