#include "widgets/sheet/key_repeat.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>

#include <algorithm>

namespace {

// The last release of a key, wherever it went: a held key outlasts the screen it was pressed on
// (the next song's viewer takes the place of the one before while the key is down). One keyboard
// for the whole application.
struct Release {
    int key = 0;
    quint64 timestamp = 0;
};
Release lastRelease;

} // namespace

KeyRepeat::KeyRepeat(QObject *parent)
    : QObject(parent)
{
}

KeyRepeat::~KeyRepeat()
{
    if (m_target)
        m_target->removeEventFilter(this);
}

void KeyRepeat::setTarget(QQuickItem *target)
{
    if (m_target == target)
        return;
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = target;
    if (target)
        target->installEventFilter(this);
    emit targetChanged();
}

int KeyRepeat::repeatGap() const
{
    // Two repeat intervals of the keyboard (30 a second where the platform does not say).
    const int rate = QGuiApplication::styleHints()->keyboardAutoRepeatRate();
    const int gap = rate > 0 ? 2000 / rate : maxRepeatGap;
    return std::clamp(gap, minRepeatGap, maxRepeatGap);
}

bool KeyRepeat::isRepeat(int key) const
{
    return key == m_pressedKey && m_pressRepeats;
}

bool KeyRepeat::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target.data())
        return false;
    if (event->type() == QEvent::KeyRelease) {
        const auto *release = static_cast<QKeyEvent *>(event);
        lastRelease = {release->key(), release->timestamp()};
    } else if (event->type() == QEvent::KeyPress) {
        const auto *press = static_cast<QKeyEvent *>(event);
        m_pressedKey = press->key();
        const quint64 at = press->timestamp();
        m_pressRepeats = press->isAutoRepeat()
                         || (press->key() == lastRelease.key && at >= lastRelease.timestamp
                             && at - lastRelease.timestamp <= quint64(repeatGap()));
    }
    return false;
}
