#include "views/common/library_list_state.h"

#include "services/song_service.h"
#include "views/common/save_failure.h"
#include "views/common/screen_failure.h"

#include <QCoroTimer>
#include <QPointer>

LibraryListState::LibraryListState(const char *rowsName, QString readFailure, QObject *parent)
    : QObject(parent)
    , m_readingLog(QByteArray("Reading the ") + rowsName)
    , m_readFailure(std::move(readFailure))
{
}

void LibraryListState::startLoading()
{
    m_loadData = loadData();
}

QCoro::Task<> LibraryListState::loadData()
{
    QPointer<LibraryListState> self = this;
    co_await QCoro::sleepFor(loadDelay);
    if (!self)
        co_return;
    const ApplyRows apply = co_await readLibrary();
    if (!self)
        co_return;
    m_loadEnded = true;
    applyRows(apply);
    firstLoadEnded();
}

QCoro::Task<LibraryListState::ApplyRows> LibraryListState::readLibrary()
{
    QPointer<LibraryListState> self = this;
    // The state of the library file, the same whichever of its tables a screen lists.
    SongService &service = songService();
    const QString path = service.libraryPath();
    // Issued in this order: the count is taken before the read, so any later write raises it.
    QFuture<LibraryAccess> access = service.libraryAccess();
    QFuture<qint64> changes = service.changeCount();
    QCoro::Task<ApplyRows> read = readRows();

    QString problem;
    bool writable = true;
    try {
        const LibraryAccess granted = co_await access;
        if (!granted.writable()) {
            problem = libraryReadOnlyMessage(path, granted.readOnlyCause);
            writable = false;
        }
    } catch (...) {
        logScreenFailure("Opening the library", std::current_exception());
        problem = libraryOpenMessage(path, std::current_exception());
        writable = false;
    }
    qint64 readAt = -1;
    try {
        readAt = co_await changes;
    } catch (...) {
    }
    ApplyRows apply;
    try {
        apply = co_await read;
    } catch (...) {
        logScreenFailure(m_readingLog.constData(), std::current_exception());
        if (problem.isEmpty())
            problem = m_readFailure + failureMessage(std::current_exception());
    }
    if (!self)
        co_return ApplyRows();
    m_readAt = readAt;
    if (m_problem != problem) {
        m_problem = problem;
        emit problemChanged();
    }
    if (m_writable != writable) {
        m_writable = writable;
        emit writableChanged();
    }
    co_return apply;
}

void LibraryListState::applyRows(const ApplyRows &apply)
{
    if (!apply)
        return;
    apply();
    if (!m_loaded) {
        m_loaded = true;
        emit loadedChanged();
    }
}

void LibraryListState::setRefreshing(bool refreshing)
{
    if (m_refreshing == refreshing)
        return;
    m_refreshing = refreshing;
    emit refreshingChanged();
}

QCoro::Task<> LibraryListState::storeOrder(QFuture<int> stored)
{
    QPointer<LibraryListState> self = this;
    ++m_moves;
    std::exception_ptr failure;
    try {
        co_await stored;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !failure)
        co_return;
    // Nothing of the new order was stored: show the order that is.
    emit noticeRequested(reorderFailureText(failure));
    co_await reload(false);
}

void LibraryListState::uncovered()
{
    readAgainIfChanged();
}

QCoro::Task<> LibraryListState::readAgainIfChanged()
{
    QPointer<LibraryListState> self = this;
    co_await m_loadData;
    if (!self || m_readAt < 0)
        co_return;
    qint64 count = -1;
    try {
        count = co_await songService().changeCount();
    } catch (...) {
        co_return;
    }
    if (!self || count == m_readAt)
        co_return;
    co_await reload(false);
}

QCoro::Task<> LibraryListState::reload(bool indicator)
{
    QPointer<LibraryListState> self = this;
    // The first load first, so that the two reads cannot arrive out of order.
    co_await m_loadData;
    if (!self)
        co_return;
    const int movesBefore = m_moves;
    const ApplyRows apply = co_await readLibrary();
    if (!self)
        co_return;
    if (movesBefore == m_moves)
        applyRows(apply);
    if (indicator)
        setRefreshing(false);
}
