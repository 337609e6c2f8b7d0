#include "db/database_executor.h"

#include "util/log_categories.h"

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <QMutexLocker>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <vector>

DatabaseExecutor::DatabaseExecutor(Opener opener)
    : m_opener(std::move(opener))
    , m_thread(new QThread)
    , m_worker(new QObject)
{
    m_thread->setObjectName(QStringLiteral("database"));
    m_worker->moveToThread(m_thread);
    m_thread->start();
}

DatabaseExecutor::~DatabaseExecutor()
{
    stop();
    delete m_thread;
}

void DatabaseExecutor::stop()
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_stopped)
            return;
        m_stopped = true;
    }
    // Everything already issued is carried out and committed before the thread ends; the
    // connection is closed on its own thread.
    QMetaObject::invokeMethod(m_worker, [this] {
        drain();
        m_connection.reset();
        m_worker->deleteLater(); // deleted as the thread finishes
        QThread::currentThread()->quit();
    }, Qt::QueuedConnection);
    m_thread->wait();
}

void DatabaseExecutor::logFailure(const char *what)
{
    qCWarning(dbLog, "Unhandled database failure: %s", what);
}

int DatabaseExecutor::openCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_openCount;
}

void DatabaseExecutor::post(Job job)
{
    QMutexLocker lock(&m_mutex);
    if (m_stopped) {
        lock.unlock();
        job.fail(std::make_exception_ptr(std::runtime_error("the database is closed")));
        return;
    }
    m_queue.push_back(std::move(job));
    if (m_drainScheduled)
        return;
    m_drainScheduled = true;
    QMetaObject::invokeMethod(m_worker, [this] { drain(); }, Qt::QueuedConnection);
}

void DatabaseExecutor::drain()
{
    for (;;) {
        std::deque<Job> batch;
        {
            QMutexLocker lock(&m_mutex);
            batch.swap(m_queue);
            if (batch.empty()) {
                m_drainScheduled = false;
                return;
            }
            // A replacing request runs by itself: the requests before it go first, and those after
            // it wait for the next round, when the connection may be another one.
            const auto replacing = std::find_if(batch.begin(), batch.end(), [](const Job &job) { return static_cast<bool>(job.replace); });
            if (replacing != batch.end()) {
                const auto rest = replacing == batch.begin() ? std::next(replacing) : replacing;
                m_queue.insert(m_queue.begin(), std::make_move_iterator(rest), std::make_move_iterator(batch.end()));
                batch.erase(rest, batch.end());
            }
        }
        if (batch.front().replace) {
            // A replacing request runs even over a file that cannot be opened: putting another
            // file in its place is how such a library is mended.
            openForReplacing();
            runReplacing(batch.front());
            continue;
        }
        if (!open(batch))
            continue;
        runBatch(batch);
    }
}

// Opens the connection if there is none; throws why it cannot be opened.
void DatabaseExecutor::connect()
{
    if (m_connection)
        return;
    m_connection = m_opener();
    // The changes of a connection that a replacing request closed go on being counted.
    if (m_carriedChanges > 0)
        m_connection->countReplacement(m_carriedChanges);
    QMutexLocker lock(&m_mutex);
    ++m_openCount;
}

// Opens the connection if there is none; when that fails, every request of `batch` fails with why.
bool DatabaseExecutor::open(std::deque<Job> &batch)
{
    try {
        connect();
        return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        for (Job &job : batch)
            job.fail(error);
        return false;
    }
}

void DatabaseExecutor::openForReplacing()
{
    try {
        connect();
    } catch (const std::exception &error) {
        qCInfo(dbLog, "Velmora: the library could not be opened before a request that replaces it: %s", error.what());
    } catch (...) {
        qCInfo(dbLog, "Velmora: the library could not be opened before a request that replaces it");
    }
}

void DatabaseExecutor::runReplacing(Job &job)
{
    // One more than every change counted so far, should the request close the connection.
    const qint64 changes = (m_connection ? m_connection->totalChanges() : m_carriedChanges) + 1;
    try {
        job.replace(m_connection);
    } catch (...) {
        if (!m_connection)
            m_carriedChanges = changes;
        job.fail(std::current_exception());
        return;
    }
    if (!m_connection)
        m_carriedChanges = changes;
    job.deliver();
}

void DatabaseExecutor::runBatch(std::deque<Job> &batch)
{
    DatabaseConnection &connection = *m_connection;
    std::vector<std::exception_ptr> errors(batch.size());

    auto rollback = [&connection] {
        if (!connection.inTransaction())
            return;
        try {
            connection.execute(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
    };

    std::size_t next = 0;
    while (next < batch.size()) {
        if (batch[next].alone) {
            // Outside any transaction: the requests before it are already committed.
            try {
                batch[next].execute(connection);
            } catch (...) {
                errors[next] = std::current_exception();
                rollback();
            }
            ++next;
            continue;
        }
        const std::size_t first = next;
        bool restarted = false;
        try {
            // IMMEDIATE takes the write lock up front, so that a lock held by another program is
            // waited for (the busy timeout) instead of failing a write halfway through a batch
            // whose reads already ran.
            connection.beginWriting();
        } catch (...) {
            // The file stayed locked past the busy timeout: every request of this batch fails
            // with that error (one by one, each would wait the whole timeout again).
            const std::exception_ptr error = std::current_exception();
            for (; next < batch.size(); ++next)
                errors[next] = error;
            continue;
        }
        for (; next < batch.size() && !batch[next].alone; ++next) {
            const bool savepoint = batch[next].atomic;
            try {
                if (savepoint)
                    connection.execute(QStringLiteral("SAVEPOINT request"));
                batch[next].execute(connection);
                if (savepoint)
                    connection.execute(QStringLiteral("RELEASE request"));
            } catch (...) {
                errors[next] = std::current_exception();
                if (savepoint && connection.inTransaction()) {
                    try {
                        connection.execute(QStringLiteral("ROLLBACK TO request"));
                        connection.execute(QStringLiteral("RELEASE request"));
                    } catch (...) {
                        rollback();
                    }
                }
                if (!connection.inTransaction()) {
                    // SQLite undid the whole transaction (a full disk, say): the requests before
                    // this one lost their changes too, so they fail with the same error.
                    for (std::size_t i = first; i < next; ++i)
                        if (!errors[i])
                            errors[i] = errors[next];
                    ++next;
                    restarted = true;
                    break;
                }
            }
        }
        if (restarted)
            continue;
        if (!connection.inTransaction())
            continue;
        try {
            connection.commit();
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            rollback();
            for (std::size_t i = first; i < next; ++i)
                if (!errors[i])
                    errors[i] = error;
        }
    }

    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (errors[i])
            batch[i].fail(errors[i]);
        else
            batch[i].deliver();
    }
}
