#pragma once

#include "db/database_executor.h"

#include <stdexcept>

// Raised instead of touching a database file that this version of the program cannot read safely.
class DatabaseVersionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Owns "VLMR.db": opens it with the first request, gives a new file its tables, and runs every
// store request on the one connection (see DatabaseExecutor for the order and the threading).
class DatabaseProvider
{
public:
    static constexpr auto databaseName = "VLMR.db";
    static constexpr int databaseVersion = 1;

    // `directory` is resolved against the current directory when relative.
    explicit DatabaseProvider(QString directory = QStringLiteral("databases"));

    // Queues one request; see DatabaseExecutor::run.
    template<typename Request>
    auto run(Request request)
    {
        return m_executor.run(std::move(request));
    }

    template<typename Request>
    auto runAtomic(Request request)
    {
        return m_executor.runAtomic(std::move(request));
    }

    template<typename Item, typename Request>
    QFuture<int> runEach(QList<Item> items, Request request)
    {
        return m_executor.runEach(std::move(items), std::move(request));
    }

    // Completes once the connection is open (opening it if this is the first request).
    QFuture<void> database();

    // The work behind `database`: opens the file and gives a version-0 file its tables.
    static std::unique_ptr<DatabaseConnection> initDatabase(const QString &path);
    static QStringList createTableStatements();

    static QList<DatabaseRow> insertSelectQuery(DatabaseConnection &connection, const QString &statement,
                                                const QVariantList &values);
    // `table` is one of the program's table names, never outside input.
    static qint64 getMaxSort(DatabaseConnection &connection, const QString &table);

    QString path() const { return m_path; }
    int openCount() const { return m_executor.openCount(); }

    // Carries out every request issued so far and closes the connection (at the end of the process).
    void close() { m_executor.stop(); }

private:
    QString m_path;
    DatabaseExecutor m_executor;
};

// The shared provider over "databases/VLMR.db", created on first use.
DatabaseProvider &dbProvider();
// Lets the shared provider, if it was ever used, finish every request issued so far.
void closeSharedDatabase();
