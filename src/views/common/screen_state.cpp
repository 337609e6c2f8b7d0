/*
 * Runs the delayed first read of a screen and gives subclasses shared means to report failures and
 * to notice that the state has gone. startLoading begins the pause, and load follows only if the
 * state still exists and its screen has not been left. Later reads can await firstLoadEnded to
 * stay behind that first one.
 */
#include "views/common/screen_state.h"

#include "util/log_categories.h"

#include <QCoroTimer>
#include <QMetaMethod>

int ScreenState::s_firstReadsBegun = 0;

ScreenState::ScreenState(QObject *parent)
    : QObject(parent)
    , m_loadDelay(0)
    , m_readsAtStart(false)
    , m_loaded(true)
{
}

ScreenState::ScreenState(std::chrono::milliseconds loadDelay, QObject *parent)
    : QObject(parent)
    , m_loadDelay(loadDelay)
    , m_readsAtStart(true)
{
}

void ScreenState::startLoading()
{
    // A second call starts nothing, nor does a call on a state constructed without a load delay.
    if (m_started || !m_readsAtStart)
        return;
    m_started = true;
    m_loading = loadAfterPause();
}

QCoro::Task<> ScreenState::loadAfterPause()
{
    const bool here = co_await pause();
    if (!here)
        co_return;
    ++s_firstReadsBegun;
    co_await load();
}

QCoro::Task<bool> ScreenState::pause()
{
    QPointer<ScreenState> self = this;
    co_await QCoro::sleepFor(m_loadDelay);
    // The null test must come first, since the state may have been destroyed during the sleep and
    // screenClosed reads its parent.
    co_return !self.isNull() && !self->screenClosed();
}

bool ScreenState::screenClosed() const
{
    // The screen (Screen.qml, which tells with leftStack()) holds the state among its contents, a
    // few parents up; a state made outside a screen is never closed.
    QObject *screen = parent();
    int index = -1;
    while (screen && (index = screen->metaObject()->indexOfMethod("leftStack()")) < 0)
        screen = screen->parent();
    if (!screen)
        return false;
    const QMetaMethod leftStack = screen->metaObject()->method(index);
    // The return argument must match the method's declared type or the call fails: a QML function
    // annotated as bool needs a bool, one without a return type gives a QVariant.
    if (leftStack.returnMetaType() == QMetaType::fromType<bool>()) {
        bool left = false;
        leftStack.invoke(screen, Qt::DirectConnection, Q_RETURN_ARG(bool, left));
        return left;
    }
    QVariant left;
    leftStack.invoke(screen, Qt::DirectConnection, Q_RETURN_ARG(QVariant, left));
    return left.toBool();
}

QCoro::Task<bool> ScreenState::firstLoadEnded()
{
    QPointer<ScreenState> self = this;
    co_await m_loading;
    co_return !self.isNull();
}

void ScreenState::setLoaded(bool loaded)
{
    if (m_loaded == loaded)
        return;
    m_loaded = loaded;
    emit loadedChanged();
}

void ScreenState::setFailureText(const QString &text)
{
    if (m_failureText == text)
        return;
    m_failureText = text;
    emit failureTextChanged();
}

void ScreenState::logFailure(const char *request, std::exception_ptr failure)
{
    qCWarning(uiLog, "%s failed: %s", request, qUtf8Printable(failureLogText(failure)));
}

QString ScreenState::reportFailure(const char *request, FailedRequest shown, std::exception_ptr failure)
{
    logFailure(request, failure);
    return failedRequestText(shown, failure);
}

QCoro::Task<bool> ScreenState::orderRefused(QFuture<int> stored)
{
    const Settled<int> settled = co_await settle(std::move(stored));
    // False covers both a stored order and a state that is gone, so a caller that goes on only
    // after true does not touch a destroyed state.
    if (settled.gone || !settled.failure)
        co_return false;
    emit noticeRequested(failedRequestText(FailedRequest::Reorder, settled.failure));
    co_return true;
}
