#pragma once

#include "services/failure_message.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <exception>
#include <type_traits>
#include <utility>

// How a request that a screen's state awaited ended. `gone`: the state was deleted meanwhile (its
// screen closed), so nothing of it may be touched any more. Otherwise `failure` is set when the
// request failed, and `value` holds its result when it did not.
template<typename T>
struct Settled {
    bool gone = false;
    std::exception_ptr failure;
    T value{};
};

template<>
struct Settled<void> {
    bool gone = false;
    std::exception_ptr failure;
};

template<typename Request>
struct RequestResult;
template<typename T>
struct RequestResult<QFuture<T>> {
    using type = T;
};
template<typename T>
struct RequestResult<QCoro::Task<T>> {
    using type = T;
};

// What the state object of every screen has: its first read, `loadDelay` after the screen is made
// (the pause lets the screen's entrance play before anything is read; a screen closed within it
// reads nothing), `loaded` once what it read is shown, requests awaited so that a screen closed
// meanwhile is left untouched, and failures written to the log and told in the screen's own
// words. A screen's state extends it with what it reads and applies.
class ScreenState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's state is made by its screen.")
    Q_INTERFACES(QQmlParserStatus)
    // What the first read brought is shown. A screen that reads nothing when it is made is loaded
    // from the start.
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    // While a save the user asked for is being stored.
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    // Why the last save (or deletion) failed, as the screen shows it; empty after a save that worked.
    Q_PROPERTY(QString failureText READ failureText NOTIFY failureTextChanged)

public:
    bool loaded() const { return m_loaded; }
    bool saving() const { return m_saving; }
    QString failureText() const { return m_failureText; }

    // Starts the pause and then the first read, once. QML calls it when it has made the screen, so
    // that the route's argument is set by then; a state made outside QML calls it itself.
    void startLoading();

    void classBegin() override {}
    void componentComplete() override { startLoading(); }

    // First reads (load()) begun in the process so far, of all screens: a screen closed within its
    // pause adds none.
    static int firstReadsBegun() { return s_firstReadsBegun; }

signals:
    void loadedChanged();
    void savingChanged();
    void failureTextChanged();
    // A save asked for with store() is stored.
    void saved();
    // A transient message for the user (a new order that could not be stored).
    void noticeRequested(const QString &text);

protected:
    // A screen that reads nothing when it is made.
    explicit ScreenState(QObject *parent);
    // A screen whose first read, load(), starts `loadDelay` after it is made.
    ScreenState(std::chrono::milliseconds loadDelay, QObject *parent);

    // The first read and what it shows; it calls setLoaded(true) when that is on the screen.
    virtual QCoro::Task<> load() { co_return; }
    void setLoaded(bool loaded);

    // The screen's pause; false when the state was deleted meanwhile, or its screen was closed
    // (taken off the page stack: it is on its way out, and reads nothing more).
    QCoro::Task<bool> pause();
    // Whether the screen this state belongs to has been taken off the page stack.
    bool screenClosed() const;
    // Waits for the first read to end (at once when it has); false when the state was deleted
    // meanwhile. A read issued after it cannot then be overtaken by it.
    QCoro::Task<bool> firstLoadEnded();

    // Awaits a request (a QFuture or a QCoro::Task), catching its failure, and tells whether this
    // state still exists when it ends: when `gone`, return at once (another settle() would touch
    // the deleted state too). Not a coroutine itself (README: coroutines under g++ 12).
    template<typename Request>
    QCoro::Task<Settled<typename RequestResult<Request>::type>> settle(Request request)
    {
        return settleWhileHere(QPointer<ScreenState>(this), std::move(request));
    }

    // A save the user asked for: unless one runs already, `issue()` issues the request and
    // `saving` holds until it ends. Then `failureText` is empty and saved() is emitted, or the
    // failure is logged as `request` ("Storing the song") and `failureText` says why in the words
    // of `shown`.
    template<typename Issue>
    void store(const char *request, Issue issue, FailedRequest shown = FailedRequest::Save);
    void setFailureText(const QString &text);

    // Writes a failed request to the log ("<request> failed: <raw text>"); the raw text, often
    // SQLite's English, goes nowhere else.
    static void logFailure(const char *request, std::exception_ptr failure);
    // Logs the failure and gives what the screen says about it.
    static QString reportFailure(const char *request, FailedRequest shown, std::exception_ptr failure);

    // Awaits the storing of a dragged row's new order. When nothing of it was stored, the notice
    // says so and the result is true (the caller shows the stored order again); false when it was
    // stored or the state was deleted meanwhile.
    QCoro::Task<bool> orderRefused(QFuture<int> stored);

private:
    template<typename Request, typename T = typename RequestResult<Request>::type>
    static QCoro::Task<Settled<T>> settleWhileHere(QPointer<ScreenState> self, Request request);
    template<typename T>
    QCoro::Task<> endStore(const char *request, FailedRequest shown, QCoro::Task<Settled<T>> storing);
    QCoro::Task<> loadAfterPause();

    static int s_firstReadsBegun;

    const std::chrono::milliseconds m_loadDelay;
    const bool m_readsAtStart;
    bool m_started = false;
    bool m_loaded = false;
    bool m_saving = false;
    QString m_failureText;
    QCoro::Task<> m_loading;
};

template<typename Request, typename T>
QCoro::Task<Settled<T>> ScreenState::settleWhileHere(QPointer<ScreenState> self, Request request)
{
    Settled<T> settled;
    try {
        if constexpr (std::is_void_v<T>)
            co_await request;
        else
            settled.value = co_await request;
    } catch (...) {
        settled.failure = std::current_exception();
    }
    settled.gone = self.isNull();
    co_return settled;
}

template<typename Issue>
void ScreenState::store(const char *request, Issue issue, FailedRequest shown)
{
    if (m_saving)
        return;
    m_saving = true;
    emit savingChanged();
    endStore(request, shown, settle(issue()));
}

template<typename T>
QCoro::Task<> ScreenState::endStore(const char *request, FailedRequest shown, QCoro::Task<Settled<T>> storing)
{
    const Settled<T> stored = co_await storing;
    if (stored.gone)
        co_return;
    m_saving = false;
    m_failureText = stored.failure ? reportFailure(request, shown, stored.failure) : QString();
    emit failureTextChanged();
    emit savingChanged();
    if (!stored.failure)
        emit saved();
}
