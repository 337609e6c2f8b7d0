/*
 * Reads a list screen's rows together with the condition of the library, and decides when to read
 * them again. readLibrary does the reading: it updates problem, writable and the remembered change
 * count itself, but hands the rows back as a function, so that load or reload can decide whether
 * to put them on the list. Later reads wait for the first one through firstLoadEnded.
 */
#include "views/common/library_list_state.h"

#include "services/song_service.h"

LibraryListState::LibraryListState(const char *rowsName, FailedRequest readFailure, QObject *parent)
    : ScreenState(loadDelay, parent)
    , m_readingLog(QByteArray("Reading the ") + rowsName)
    , m_readFailure(readFailure)
{
}

QCoro::Task<> LibraryListState::load()
{
    const Settled<ApplyRows> read = co_await settle(readLibrary());
    if (read.gone)
        co_return;
    m_loadEnded = true;
    applyRows(read.value);
    firstLoadDone();
}

QCoro::Task<LibraryListState::ApplyRows> LibraryListState::readLibrary()
{
    // The state of the library file, the same whichever of its tables a screen lists.
    SongService &service = songService();
    const QString path = service.libraryPath();
    // Issued in this order: the count is taken before the read, so any later write raises it.
    QFuture<LibraryAccess> access = service.libraryAccess();
    QFuture<qint64> changes = service.changeCount();
    QCoro::Task<ApplyRows> read = readRows();

    const Settled<LibraryAccess> granted = co_await settle(std::move(access));
    if (granted.gone)
        co_return ApplyRows();
    const Settled<qint64> changeCount = co_await settle(std::move(changes));
    if (changeCount.gone)
        co_return ApplyRows();
    const Settled<ApplyRows> rows = co_await settle(std::move(read));
    if (rows.gone)
        co_return ApplyRows();

    QString problem;
    bool writable = true;
    if (granted.failure) {
        logFailure("Opening the library", granted.failure);
        problem = libraryOpenMessage(path, granted.failure);
        writable = false;
    } else if (!granted.value.writable()) {
        problem = libraryReadOnlyMessage(path, granted.value.readOnlyCause);
        writable = false;
    }
    if (!granted.failure && !granted.value.setAsideLog.isEmpty())
        problem = (problem.isEmpty() ? QString() : problem + QLatin1Char('\n'))
            + libraryLogSetAsideMessage(path, granted.value.setAsideLog);
    if (!granted.failure && granted.value.logNotKept)
        problem = (problem.isEmpty() ? QString() : problem + QLatin1Char('\n'))
            + libraryLogNotKeptMessage(path, granted.value.logNotKept);
    // A failed read is logged in any case, but on the screen it neither replaces nor extends a
    // message about the library itself.
    if (rows.failure) {
        logFailure(m_readingLog.constData(), rows.failure);
        if (problem.isEmpty())
            problem = failedRequestText(m_readFailure, rows.failure);
    }
    // If the count is unknown, -1 turns off the check in readAgainIfChanged. With 7 stored here
    // and a later write raising the count to 8, the next uncovering finds them unequal and reads
    // again.
    m_readAt = changeCount.failure ? -1 : changeCount.value;
    if (m_problem != problem) {
        m_problem = problem;
        emit problemChanged();
    }
    if (m_writable != writable) {
        m_writable = writable;
        emit writableChanged();
    }
    co_return rows.value;
}

void LibraryListState::applyRows(const ApplyRows &apply)
{
    // An empty function means the rows could not be read; the list then keeps what it shows, and
    // loaded stays as it was.
    if (!apply)
        return;
    apply();
    setLoaded(true);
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
    // Counted before the first wait, so that a reload already under way finds the number changed
    // and discards its older rows.
    ++m_moves;
    // Nothing of the new order was stored: show the order that is.
    const bool refused = co_await orderRefused(std::move(stored));
    if (refused)
        co_await reload(false);
}

void LibraryListState::uncovered()
{
    readAgainIfChanged();
}

QCoro::Task<> LibraryListState::readAgainIfChanged()
{
    const bool here = co_await firstLoadEnded();
    if (!here || m_readAt < 0)
        co_return;
    const Settled<qint64> count = co_await settle(songService().changeCount());
    if (count.gone || count.failure || count.value == m_readAt)
        co_return;
    co_await reload(false);
}

QCoro::Task<> LibraryListState::reload(bool indicator)
{
    // The first load first, so that the two reads cannot arrive out of order.
    const bool here = co_await firstLoadEnded();
    if (!here)
        co_return;
    const int movesBefore = m_moves;
    const Settled<ApplyRows> read = co_await settle(readLibrary());
    if (read.gone)
        co_return;
    // If m_moves was 2 before the read and is 3 now, a row was dropped meanwhile and the rows just
    // read may lack its new place. The indicator ends either way.
    if (movesBefore == m_moves)
        applyRows(read.value);
    if (indicator)
        setRefreshing(false);
}
