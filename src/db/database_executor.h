#pragma once

#include "db/database_connection.h"

#include <QFuture>
#include <QMutex>
#include <QPromise>

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QThread;
class QObject;

// Runs requests on the one database connection, on a thread of its own, strictly in the order
// in which they were issued. This is the only code of the application that knows about threads.
//
// The connection is opened by the first request; when opening fails, the requests waiting for it
// fail with that error and the next request tries again.
//
// Requests that are already queued when the thread gets to them share one transaction: a failing
// request undoes only its own changes (a single statement is all-or-nothing by itself, a request of
// several statements runs in a savepoint), and every result is delivered after the commit, so
// callers see exactly what they would see with one transaction per request. Sharing the commit is
// what keeps a burst of thousands of small writes (a reorder, an import) fast.
class DatabaseExecutor
{
public:
    using Opener = std::function<std::unique_ptr<DatabaseConnection>()>;

    explicit DatabaseExecutor(Opener opener);
    ~DatabaseExecutor();
    DatabaseExecutor(const DatabaseExecutor &) = delete;
    DatabaseExecutor &operator=(const DatabaseExecutor &) = delete;

    // Queues `request(connection)` and hands back its result, or its exception unchanged.
    // `request` runs one statement: SQLite already makes a single statement all-or-nothing.
    template<typename Request>
    auto run(Request request) -> QFuture<std::invoke_result_t<Request, DatabaseConnection &>>
    {
        return enqueue(std::move(request), false);
    }

    // Like run, for a request of several statements: they take effect together or not at all.
    template<typename Request>
    auto runAtomic(Request request) -> QFuture<std::invoke_result_t<Request, DatabaseConnection &>>
    {
        return enqueue(std::move(request), true);
    }

    // Like run, for a request that must run outside any transaction of this connection: SQLite's
    // online backup reads a source that has no write transaction open, and writes into a
    // destination that has none either. The requests issued before it are committed first; it
    // then runs by itself, and whatever it writes is its own business.
    template<typename Request>
    auto runAlone(Request request) -> QFuture<std::invoke_result_t<Request, DatabaseConnection &>>
    {
        return enqueue(std::move(request), false, true);
    }

    // Like runAlone, for a request that may close the connection to put another file in the
    // library's place (a restore over a damaged library): it is handed the connection itself, open,
    // or null when the file cannot be opened at all. When it leaves none, the next request opens
    // the file again, and the change count goes on from above the old one, so that a count taken
    // before never matches one taken after.
    template<typename Request>
    auto runReplacing(Request request)
        -> QFuture<std::invoke_result_t<Request, std::unique_ptr<DatabaseConnection> &>>
    {
        return enqueue<std::unique_ptr<DatabaseConnection> &>(std::move(request), false, true);
    }

    // Queues one single-statement request per item, handed over in one piece so that issuing
    // thousands of them costs the caller almost nothing. Each request stands alone: one that fails
    // is logged and undoes only itself. The result is the number of requests that failed.
    template<typename Item, typename Request>
    QFuture<int> runEach(QList<Item> items, Request request)
    {
        return enqueue(
            [items = std::move(items), request = std::move(request)](DatabaseConnection &c) mutable {
                int failed = 0;
                for (const Item &item : items) {
                    try {
                        request(c, item);
                    } catch (const std::exception &error) {
                        if (!c.inTransaction())
                            throw; // the whole transaction is gone: fail everything in it
                        ++failed;
                        logFailure(error.what());
                    }
                }
                return failed;
            },
            false);
    }

    // How many times a connection was opened successfully (for tests of the lazy, single open).
    int openCount() const;

    // Carries out every request issued so far, then ends the database thread. Requests issued
    // afterwards are not run.
    void stop();

private:
    static void logFailure(const char *what);

    // `Argument` is what the request is handed: the connection, or for a replacing request the
    // connection's owner.
    template<typename Argument = DatabaseConnection &, typename Request>
    auto enqueue(Request request, bool atomic, bool alone = false)
        -> QFuture<std::invoke_result_t<Request, Argument>>
    {
        using Result = std::invoke_result_t<Request, Argument>;
        auto promise = std::make_shared<QPromise<Result>>();
        promise->start();
        QFuture<Result> future = promise->future();

        Job job;
        std::function<void(Argument)> execute;
        if constexpr (std::is_void_v<Result>) {
            execute = [request = std::move(request)](Argument c) mutable { request(c); };
            job.deliver = [promise] { promise->finish(); };
        } else {
            auto result = std::make_shared<std::optional<Result>>();
            execute = [request = std::move(request), result](Argument c) mutable {
                result->emplace(request(c));
            };
            job.deliver = [promise, result] {
                promise->addResult(std::move(**result));
                promise->finish();
            };
        }
        job.fail = [promise](std::exception_ptr error) {
            promise->setException(error);
            promise->finish();
        };
        if constexpr (std::is_same_v<Argument, DatabaseConnection &>)
            job.execute = std::move(execute);
        else
            job.replace = std::move(execute);
        job.atomic = atomic;
        job.alone = alone;
        post(std::move(job));
        return future;
    }

    struct Job {
        std::function<void(DatabaseConnection &)> execute;
        // Instead of `execute`, for a replacing request (which is the only kind that has it).
        std::function<void(std::unique_ptr<DatabaseConnection> &)> replace;
        std::function<void()> deliver;
        std::function<void(std::exception_ptr)> fail;
        bool atomic = false;
        bool alone = false;
    };

    void post(Job job);
    void drain();
    void connect();
    bool open(std::deque<Job> &batch);
    void openForReplacing();
    void runBatch(std::deque<Job> &batch);
    void runReplacing(Job &job);

    Opener m_opener;
    QThread *m_thread = nullptr;
    QObject *m_worker = nullptr;
    mutable QMutex m_mutex;
    std::deque<Job> m_queue;
    bool m_drainScheduled = false;
    bool m_stopped = false;
    int m_openCount = 0;
    std::unique_ptr<DatabaseConnection> m_connection;
    // Changes counted by connections that a replacing request closed, carried into the next one.
    qint64 m_carriedChanges = 0;
};
