#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The one steady clock of the stage: the beat light, the set's clock and the scrolling page read
// the time from it, in milliseconds since the application began (QElapsedTimer, monotonic: a
// change of the system's time moves nothing). A test sets a time of its own (`setFakeTime`) and
// moves it on; from then on every reader sees that time until `useRealTime()`.
class StageClock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool fake READ isFake NOTIFY timeSet)

public:
    // The clock that QML and C++ share (made at first use). QML reaches it through create(): the
    // constructor is private, or QML would make a clock of its own.
    static StageClock *instance();
    static StageClock *create(class QQmlEngine *, class QJSEngine *);

    Q_INVOKABLE qint64 now() const;
    bool isFake() const { return m_fakeMs >= 0; }

    Q_INVOKABLE void setFakeTime(qint64 ms);
    Q_INVOKABLE void advance(qint64 ms) { setFakeTime(now() + ms); }
    Q_INVOKABLE void useRealTime();

signals:
    // A test's time was set or moved on.
    void timeSet();

private:
    StageClock();

    QElapsedTimer m_timer;
    qint64 m_fakeMs = -1;
};
