#pragma once

#include "db/database_errors.h"
#include "db/database_types.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <memory>
#include <string>
#include <unordered_map>

// The one open SQLite connection, with the generic requests the stores are built from.
// Every value reaches SQLite as a bound parameter; table and column names come from the
// program's own constants, never from outside input. Statements are prepared once and kept,
// so that thousands of equal requests cost no more than their execution.
// Used only on the database thread.
class DatabaseConnection
{
public:
    // Immutable reads the file alone as it lies on the disk: no write-ahead log, no lock, no file
    // made beside it (for a folder that may not be written, or a log that is not to be used).
    enum class Mode { ReadWrite, ReadOnly, Immutable };

    // ReadWrite creates the file when there is none. Either way the connection starts with
    // checkpoint-on-close turned off: nothing of a write-ahead log reaches the file until the
    // file has been checked (see setCheckpointOnClose).
    explicit DatabaseConnection(const QString &path, Mode mode = Mode::ReadWrite);
    DatabaseConnection(const DatabaseConnection &) = delete;
    DatabaseConnection &operator=(const DatabaseConnection &) = delete;

    qint64 insert(const QString &table, const DatabaseMap &values);
    int update(const QString &table, const DatabaseMap &values, const QString &where,
               const QVariantList &whereArgs);
    int remove(const QString &table, const QString &where, const QVariantList &whereArgs);
    QList<DatabaseRow> query(const QString &table, const QString &where = {},
                             const QVariantList &whereArgs = {}, const QString &orderBy = {});
    QList<DatabaseRow> rawQuery(const QString &sql, const QVariantList &args = {});
    // Runs a statement that returns no rows and gives the number of rows it changed.
    int execute(const QString &sql, const QVariantList &args = {});

    int userVersion();
    bool inTransaction() const;
    // Opens a transaction that is to write, with the write lock up front, so that a lock held by
    // another program is waited for here, before anything is read. A connection that may not
    // write (query_only, a file made read-only meanwhile) still reads: the transaction then runs
    // without the lock and only its writes fail, each with the cause.
    void beginWriting();
    // Commits the transaction beginWriting opened; one that changed anything carries the marks of
    // the library's writes first (see markWrite).
    void commit();
    qint64 totalChanges() const;
    // The whole library was replaced underneath the statements (a restore): counted as `rows`
    // changes, so that screens comparing change counts read it again.
    void countReplacement(qint64 rows) { m_replacedRows += rows; }
    void setBusyTimeout(int milliseconds);
    void setCheckpointOnClose(bool enabled);

    // Set on a library that is only read: every write then fails with LibraryReadOnlyError
    // carrying this cause.
    void setReadOnlyCause(std::exception_ptr cause) { m_readOnlyCause = std::move(cause); }
    std::exception_ptr readOnlyCause() const { return m_readOnlyCause; }
    bool readOnly() const { return static_cast<bool>(m_readOnlyCause); }
    // The folder that keeps a write-ahead log found at open and not used (see LibraryLog).
    void setSetAsideLog(QString folder) { m_setAsideLog = std::move(folder); }
    QString setAsideLog() const { return m_setAsideLog; }
    // Set when the open could not keep a copy of the write-ahead log it found (see LibraryLog);
    // the library was opened all the same.
    void setLogNotKept(std::exception_ptr failure) { m_logNotKept = std::move(failure); }
    std::exception_ptr logNotKept() const { return m_logNotKept; }
    SQLite::Database &sqlite() { return m_db; }

    // The marks that tie a write-ahead log to the file it was written on top of (see LibraryLog):
    // once started, every write transaction of ours raises the row "generation" of our table by
    // one and writes the row "base", what the file itself held when the log began: `base` at
    // first, then the generation the file held after each checkpoint that took the whole log in.
    void startMarking(std::string base);
    bool marking() const { return m_marking; }
    // Writes the marks into the open write transaction; the generation becomes at least
    // `atLeast` + 1 (a restore carries the replaced library's count on).
    void markWrite(qint64 atLeast = 0);
    // Rows changed by statements of this connection (a replacement not counted).
    qint64 rowChanges() const;
    // A checkpoint by this connection said `log` frames were in the log and `done` of them in the
    // file: when all were, the file holds the library as the view does.
    void checkpointed(int log, int done);
    // The generation last written (or read at open).
    qint64 generation() const { return m_generation; }

private:
    SQLite::Statement &prepare(const QString &sql, const QVariantList &args);

    SQLite::Database m_db;
    std::exception_ptr m_readOnlyCause;
    QString m_setAsideLog;
    std::exception_ptr m_logNotKept;
    qint64 m_replacedRows = 0;
    bool m_marking = false;
    qint64 m_changesAtBegin = 0;
    bool m_fileHoldsView = false;
    qint64 m_generation = 0;
    std::string m_base;
    std::unordered_map<std::string, std::unique_ptr<SQLite::Statement>> m_statements;
};
