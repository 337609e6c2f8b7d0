#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Tells the key-downs of a held key from fresh presses, for the item it watches (`target`). Qt marks
// a held key's repeated key-downs with isAutoRepeat, but not always: under X11 some of them come as
// a release and a press a few milliseconds later, both looking fresh (Qt tells a repeat by the press
// already waiting behind the release, and under load it is not there yet). A press of the key that
// was released last, within the keyboard's repeat interval after that release (measured on the
// events' own time stamps), is a repeat too: no person lifts and presses a key or pedal again that
// fast.
class KeyRepeat : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The item whose key events are watched (also those forwarded to it with Keys.forwardTo).
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    // The longest time in milliseconds from a key's release to its press that counts as a repeat.
    Q_PROPERTY(int repeatGap READ repeatGap CONSTANT)

public:
    // Bounds of repeatGap, whatever the platform says of its repeat rate: a repeat's release and
    // press come together (tens of milliseconds apart at most under load), a person's second press
    // comes a good deal later.
    static constexpr int minRepeatGap = 50;
    static constexpr int maxRepeatGap = 100;

    explicit KeyRepeat(QObject *parent = nullptr);
    ~KeyRepeat() override;

    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);
    int repeatGap() const;

    // Whether the press of `key` being delivered now is a repeat of the key held down.
    Q_INVOKABLE bool isRepeat(int key) const;

signals:
    void targetChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQuickItem> m_target;
    // The press seen last and whether it repeats.
    int m_pressedKey = 0;
    bool m_pressRepeats = false;
};
