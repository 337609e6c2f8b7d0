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
// Requests that are already queued when the thread gets to them share one transaction, each inside
// its own savepoint: a failing request undoes only its own changes, and every result is delivered
// after the commit, so callers see exactly what they would see with one transaction per request.
// Sharing the commit is what keeps a burst of thousands of small writes (a reorder, an import) fast.
class DatabaseExecutor
{
public:
    using Opener = std::function<std::unique_ptr<DatabaseConnection>()>;

    explicit DatabaseExecutor(Opener opener);
    ~DatabaseExecutor();
    DatabaseExecutor(const DatabaseExecutor &) = delete;
    DatabaseExecutor &operator=(const DatabaseExecutor &) = delete;

    // Queues `request(connection)` and hands back its result, or its exception unchanged.
    template<typename Request>
    auto run(Request request) -> QFuture<std::invoke_result_t<Request, DatabaseConnection &>>
    {
        using Result = std::invoke_result_t<Request, DatabaseConnection &>;
        auto promise = std::make_shared<QPromise<Result>>();
        promise->start();
        QFuture<Result> future = promise->future();

        Job job;
        if constexpr (std::is_void_v<Result>) {
            job.execute = [request = std::move(request)](DatabaseConnection &c) mutable { request(c); };
            job.deliver = [promise] { promise->finish(); };
        } else {
            auto result = std::make_shared<std::optional<Result>>();
            job.execute = [request = std::move(request), result](DatabaseConnection &c) mutable {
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
        post(std::move(job));
        return future;
    }

    // How many times a connection was opened successfully (for tests of the lazy, single open).
    int openCount() const;

private:
    struct Job {
        std::function<void(DatabaseConnection &)> execute;
        std::function<void()> deliver;
        std::function<void(std::exception_ptr)> fail;
    };

    void post(Job job);
    void drain();
    void runBatch(std::deque<Job> &batch);

    Opener m_opener;
    QThread *m_thread = nullptr;
    QObject *m_worker = nullptr;
    mutable QMutex m_mutex;
    std::deque<Job> m_queue;
    bool m_drainScheduled = false;
    int m_openCount = 0;
    std::unique_ptr<DatabaseConnection> m_connection;
};
