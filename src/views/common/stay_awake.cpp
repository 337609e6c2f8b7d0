/*
 * Keeps one process-wide count of active StayAwake objects and turns its crossings of zero into
 * requests to the platform. setActive() raises or lowers the count, and settle() compares what is
 * wanted with what was last asked and calls inhibit() or release(). The answer comes back through
 * setGranted(), at once on Windows and with the reply over D-Bus, and reaches the registered
 * StayAwake objects as heldChanged.
 */
#include "views/common/stay_awake.h"

#include "util/log_categories.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <utility>

#if defined(Q_OS_WIN)
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#elif defined(VELMORA_HAS_DBUS)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

namespace {

// The one hold of the process, shared by every StayAwake.
class AwakeHold : public QObject
{
public:
    static AwakeHold &instance()
    {
        static AwakeHold *hold = new AwakeHold(QCoreApplication::instance());
        return *hold;
    }

    // Settles at once, unlike remove(), so the request goes out as soon as the count leaves zero.
    void add() { ++m_users; settle(); }

    void remove()
    {
        // The count drops now but is judged later: going 1, 0, 1 within one turn, the delayed
        // settle() finds 1, which matches m_asked, and sends nothing.
        --m_users;
        // A viewer replaced by the next song's viewer: the new one is made before the old one
        // goes, or within the same turn of the event loop; the release waits for that turn.
        QTimer::singleShot(0, this, [this] { settle(); });
    }

    bool held() const { return m_granted; }

    // Told when the hold was granted or released.
    QList<QPointer<StayAwake>> watchers;

private:
    using QObject::QObject;

    // Acts on a change of the wanted state alone, so a second user or a leftover timer causes no
    // further request.
    void settle()
    {
        const bool wanted = m_users > 0;
        if (wanted == m_asked)
            return;
        // Set before the request, because the D-Bus reply handler reads it to learn whether the
        // hold is still wanted. It stays true after a refusal, so further users do not repeat the
        // request.
        m_asked = wanted;
        if (wanted)
            inhibit();
        else
            release();
    }

    void setGranted(bool granted)
    {
        if (m_granted == granted)
            return;
        m_granted = granted;
        for (const QPointer<StayAwake> &watcher : std::as_const(watchers))
            if (watcher)
                emit watcher->heldChanged();
    }

#if defined(Q_OS_WIN)
    void inhibit()
    {
        // ES_CONTINUOUS makes the setting last until the next such call; without it the idle
        // timers would merely be reset once. The state belongs to the calling thread, and a return
        // of 0 means failure.
        const bool ok = SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED) != 0;
        if (!ok)
            qCInfo(uiLog) << "The display cannot be kept awake here";
        setGranted(ok);
    }

    void release()
    {
        // ES_CONTINUOUS alone clears the display and system requirements set by inhibit().
        SetThreadExecutionState(ES_CONTINUOUS);
        setGranted(false);
    }
#elif defined(VELMORA_HAS_DBUS)
    static QDBusMessage call(const QString &method)
    {
        return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                              QStringLiteral("/org/freedesktop/ScreenSaver"),
                                              QStringLiteral("org.freedesktop.ScreenSaver"), method);
    }

    void inhibit()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            // Said once: every viewer would say it again.
            static bool said = false;
            if (!std::exchange(said, true))
                qCInfo(uiLog) << "No session bus: the screen saver cannot be held off";
            return;
        }
        QDBusMessage message = call(QStringLiteral("Inhibit"));
        message << QCoreApplication::applicationName() << QStringLiteral("楽譜を表示しています");
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
            finished->deleteLater();
            const QDBusPendingReply<uint> reply = *finished;
            if (reply.isError()) {
                qCInfo(uiLog) << "The screen saver cannot be held off:" << reply.error().message();
                return;
            }
            // The cookie names this request to the screen saver, and UnInhibit has to hand the
            // same one back.
            m_cookie = reply.value();
            m_hasCookie = true;
            setGranted(true);
            // Released while the request was on its way.
            if (!m_asked)
                release();
        });
    }

    void release()
    {
        // Before the reply there is no cookie to return. If the hold is still unwanted when the
        // reply comes, its handler calls this again.
        if (!m_hasCookie)
            return;
        QDBusMessage message = call(QStringLiteral("UnInhibit"));
        message << m_cookie;
        m_hasCookie = false;
        QDBusConnection::sessionBus().asyncCall(message);
        setGranted(false);
    }

    uint m_cookie = 0;
    bool m_hasCookie = false;
#else
    void inhibit() {}
    void release() {}
#endif

    int m_users = 0;
    bool m_asked = false;
    bool m_granted = false;
};

} // namespace

StayAwake::StayAwake(QObject *parent)
    : QObject(parent)
{
    AwakeHold::instance().watchers.append(this);
}

StayAwake::~StayAwake()
{
    // Gives back this object's share of the count; otherwise a viewer destroyed while active would
    // keep the display awake.
    setActive(false);
    AwakeHold::instance().watchers.removeAll(this);
}

void StayAwake::setActive(bool active)
{
    // Keeps add() and remove() paired: setting true twice counts once.
    if (m_active == active)
        return;
    m_active = active;
    if (active)
        AwakeHold::instance().add();
    else
        AwakeHold::instance().remove();
    emit activeChanged();
}

bool StayAwake::held() const
{
    return AwakeHold::instance().held();
}
