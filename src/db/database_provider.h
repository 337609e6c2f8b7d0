#pragma once

#include "db/database_errors.h"
#include "db/database_executor.h"
#include "db/library_schema.h"

#include <optional>
#include <string>

// How the open library may be used. `readOnlyCause` is null when it is read and written; otherwise
// it is why the library is only read (every write then fails with LibraryReadOnlyError).
struct LibraryAccess {
    std::exception_ptr readOnlyCause;
    // Set when the open found a write-ahead log that is not the library's own: it was not used,
    // and it is kept, with the file as it was found, in this folder.
    QString setAsideLog;
    // Set when the open found the library's own write-ahead log and could not keep a copy of it
    // (why: a full disk, most often); the log was used all the same.
    std::exception_ptr logNotKept;
    bool writable() const { return !readOnlyCause; }
};

// Owns "VLMR.db": opens it with the first request, gives a new file its tables (and an older one
// the steps of ours, see LibrarySchema), and runs every store request on the one connection (see
// DatabaseExecutor for the order and the threading).
class DatabaseProvider
{
public:
    static constexpr auto databaseName = "VLMR.db";
    static constexpr int databaseVersion = 1;

    // The library's folder, relative to the current directory.
    static QString defaultDirectory() { return QStringLiteral("databases"); }

    // `directory` is resolved against the current directory when relative.
    explicit DatabaseProvider(QString directory = defaultDirectory());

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

    // Queues a request that runs outside any transaction; see DatabaseExecutor::runAlone.
    template<typename Request>
    auto runAlone(Request request)
    {
        return m_executor.runAlone(std::move(request));
    }

    // Queues a request that may put another file in the library's place; see
    // DatabaseExecutor::runReplacing.
    template<typename Request>
    auto runReplacing(Request request)
    {
        return m_executor.runReplacing(std::move(request));
    }

    template<typename Item, typename Request>
    QFuture<int> runEach(QList<Item> items, Request request)
    {
        return m_executor.runEach(std::move(items), std::move(request));
    }

    // Completes once the connection is open (opening it if this is the first request).
    QFuture<void> database();
    // Whether the open library may be written; fails as `database` does when it cannot be opened.
    QFuture<LibraryAccess> access();
    // Rows changed by this connection so far. Read as a request, so it counts every write issued
    // before it: a screen compares two counts to learn whether anything changed in between.
    QFuture<qint64> changeCount();

    // How long a request waits for a lock that another program holds on the file.
    static constexpr int busyTimeoutMs = 5000;

    // The work behind `database`: opens the file, checks it, gives a version-0 file its tables and
    // brings our own tables through their steps (LibrarySchema), after a copy into `backups/` when
    // the file holds anything. A file that fails the check, a file at a later step of ours, and
    // one that could not be copied before its steps are opened for reading only and never written.
    static std::unique_ptr<DatabaseConnection> initDatabase(const QString &path);
    static QStringList createTableStatements();

    // Our own table beside the specified ones: name → value rows, among them "schema" (the number
    // of its last step, see LibrarySchema) and "identity" (a UUID given once per library, which
    // tells the library's own write-ahead log from another's; see LibraryLog).
    static constexpr auto ownTable = LibrarySchema::ownTable;
    static constexpr int ownSchemaVersion = LibrarySchema::latestStep;
    // The identity `db` holds; nothing when it has none (or is no library).
    static std::optional<std::string> libraryIdentity(SQLite::Database &db);
    // Whether `db` holds the specified tables at the supported version (at any step of ours).
    static bool hasLibraryTables(SQLite::Database &db);
    // Brings a writable library through the steps of our tables it has not gone through (see
    // LibrarySchema; `beforeCommit` is for tests), gives it its identity when it has none, removes
    // rows of our tables whose song or entry is gone, each write carrying the marks (see
    // LibraryLog), and writes what it changed into the file itself (a checkpoint), so that the
    // file alone shows it.
    static void settleIdentity(DatabaseConnection &connection, const LibrarySchema::StepHook &beforeCommit = {});
    // Writes the whole log into the file (a checkpoint that truncates it). False when another
    // program holds the file, or the file could not be written (a full disk): the log then stays
    // the library's own, and is taken in later.
    static bool checkpointAll(DatabaseConnection &connection);
    // `backups/` beside the library's folder.
    static QString backupFolderFor(const QString &libraryPath);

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
