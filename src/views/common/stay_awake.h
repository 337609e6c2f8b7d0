#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Keeps the screen saver and display sleep away while `active` (a chord sheet on show, the
// application on top). Any number of these may be active at once: the system is asked once, when
// the first becomes active, and released once the last is not, a moment later, so that one viewer
// taking another's place keeps the hold without a gap. On Linux the freedesktop screen saver's
// Inhibit/UnInhibit over the session bus (asynchronous: the window never waits for it); on Windows
// SetThreadExecutionState. Where neither is there, nothing happens and nothing fails.
class StayAwake : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // Whether the system has granted the hold (for the tests and for a look in a debugger).
    Q_PROPERTY(bool held READ held NOTIFY heldChanged)

public:
    explicit StayAwake(QObject *parent = nullptr);
    ~StayAwake() override;

    bool active() const { return m_active; }
    void setActive(bool active);
    bool held() const;

signals:
    void activeChanged();
    void heldChanged();

private:
    bool m_active = false;
};
