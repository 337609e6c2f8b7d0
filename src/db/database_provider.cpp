#include "db/database_provider.h"

#include "db/library_backups.h"
#include "db/library_log.h"
#include "db/localstrage_provider.h"
#include "util/log_categories.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <vector>

#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

namespace {

// The statement texts are kept exactly as they have always been written into new files.
QString tableStatement(const QString &head, const QStringList &columns)
{
    return QStringLiteral("    ") + head + QStringLiteral("\n      ")
        + columns.join(QStringLiteral(",\n      ")) + QStringLiteral("\n    )\n    ");
}

} // namespace

DatabaseProvider::DatabaseProvider(QString directory)
    : m_path(QDir(directory).filePath(QString::fromLatin1(databaseName)))
    , m_executor([path = m_path] { return initDatabase(path); })
{
}

QFuture<void> DatabaseProvider::database()
{
    return m_executor.run([](DatabaseConnection &) {});
}

QFuture<LibraryAccess> DatabaseProvider::access()
{
    return m_executor.run([](DatabaseConnection &c) { return LibraryAccess{c.readOnlyCause(), c.setAsideLog(), c.logNotKept()}; });
}

QFuture<qint64> DatabaseProvider::changeCount()
{
    return m_executor.run([](DatabaseConnection &c) { return c.totalChanges(); });
}

QStringList DatabaseProvider::createTableStatements()
{
    return {
        tableStatement(QStringLiteral("CREATE TABLE IF NOT EXISTS songs("),
                       {QStringLiteral("songId TEXT PRIMARY KEY"), QStringLiteral("songName TEXT NOT NULL"),
                        QStringLiteral("artistName TEXT DEFAULT NULL"), QStringLiteral("source TEXT DEFAULT NULL"),
                        QStringLiteral("itemSort INTEGER NOT NULL")}),
        tableStatement(QStringLiteral("CREATE TABLE IF NOT EXISTS playlists("),
                       {QStringLiteral("playlistId TEXT PRIMARY KEY"), QStringLiteral("name TEXT NOT NULL"),
                        QStringLiteral("itemSort INTEGER NOT NULL")}),
        tableStatement(QStringLiteral("CREATE TABLE IF NOT EXISTS relate_song_to_playlist ("),
                       {QStringLiteral("playlistId TEXT NOT NULL"), QStringLiteral("songId TEXT NOT NULL"),
                        QStringLiteral("songKey INTEGER DEFAULT 0"), QStringLiteral("itemSort INTEGER NOT NULL")}),
    };
}

namespace {

// SQLite's quick_check: "ok", or the first problem it found. A file too damaged to be checked at
// all counts as failing it.
std::string quickCheck(DatabaseConnection &connection)
{
    try {
        SQLite::Statement check(connection.sqlite(), "PRAGMA quick_check(1)");
        if (!check.executeStep())
            return "no result";
        return check.getColumn(0).getString();
    } catch (const SQLite::Exception &error) {
        const int code = error.getErrorCode() & 0xff;
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
            return error.what();
        throw;
    }
}

} // namespace

namespace {

bool tableExists(SQLite::Database &db, const char *table)
{
    SQLite::Statement query(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    query.bind(1, table);
    return query.executeStep();
}

// A library that is only read and has not gone through our latest step gets empty stand-ins for
// the tables it lacks, so that its songs and set lists are read all the same. A file too
// damaged to be looked into fails its reads anyway.
void standInForReading(DatabaseConnection &connection)
{
    try {
        LibrarySchema::standIn(connection.sqlite());
    } catch (const SQLite::Exception &error) {
        qCInfo(dbLog, "Velmora: no stand-ins for the library's own tables: %s", error.what());
    }
}

} // namespace

std::optional<std::string> DatabaseProvider::libraryIdentity(SQLite::Database &db)
{
    if (!tableExists(db, ownTable))
        return std::nullopt;
    SQLite::Statement query(db, std::string("SELECT value FROM ") + ownTable + " WHERE name = 'identity'");
    if (!query.executeStep() || query.getColumn(0).isNull())
        return std::nullopt;
    return query.getColumn(0).getString();
}

bool DatabaseProvider::hasLibraryTables(SQLite::Database &db)
{
    static const QList<std::pair<const char *, std::vector<std::string>>> tables = {
        {"songs", {"songId", "songName", "artistName", "source", "itemSort"}},
        {"playlists", {"playlistId", "name", "itemSort"}},
        {"relate_song_to_playlist", {"playlistId", "songId", "songKey", "itemSort"}},
    };
    if (db.execAndGet("PRAGMA user_version").getInt() != databaseVersion)
        return false;
    for (const auto &[table, columns] : tables) {
        SQLite::Statement info(db, "SELECT name FROM pragma_table_info(?)");
        info.bind(1, table);
        std::vector<std::string> found;
        while (info.executeStep())
            found.push_back(info.getColumn(0).getString());
        for (const std::string &column : columns)
            if (std::find(found.begin(), found.end(), column) == found.end())
                return false;
    }
    return true;
}

void DatabaseProvider::settleIdentity(DatabaseConnection &connection, const LibrarySchema::StepHook &beforeCommit)
{
    SQLite::Database &db = connection.sqlite();
    bool wrote = false;
    if (LibrarySchema::step(db) < LibrarySchema::latestStep || !libraryIdentity(db)) {
        LibrarySchema::bringUp(db, [&](int step) {
            connection.markWrite();
            if (beforeCommit)
                beforeCommit(step);
        });
        // A copy from before identities went through step 1 without one.
        if (!libraryIdentity(db)) {
            SQLite::Transaction transaction(db);
            SQLite::Statement identity(db, std::string("INSERT OR REPLACE INTO ") + ownTable + " VALUES ('identity', ?)");
            identity.bind(1, QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
            identity.exec();
            connection.markWrite();
            transaction.commit();
        }
        wrote = true;
    }
    {
        SQLite::Transaction transaction(db);
        if (LibrarySchema::removeOrphans(db) > 0) {
            connection.markWrite();
            wrote = true;
        }
        transaction.commit();
    }
    // Into the file itself: a log is compared with what the file alone holds.
    if (wrote && !checkpointAll(connection))
        qCWarning(dbLog, "Velmora: the library's identity could not yet be written into VLMR.db (the file is busy)");
}

bool DatabaseProvider::checkpointAll(DatabaseConnection &connection)
{
    try {
        SQLite::Statement checkpoint(connection.sqlite(), "PRAGMA wal_checkpoint(TRUNCATE)");
        checkpoint.executeStep();
        if (checkpoint.getColumn(0).getInt() != 0)
            return false;
        connection.checkpointed(checkpoint.getColumn(1).getInt(), checkpoint.getColumn(2).getInt());
        return true;
    } catch (const SQLite::Exception &error) {
        qCInfo(dbLog, "Velmora: the log could not be written into VLMR.db: %s", error.what());
        return false;
    }
}

QString DatabaseProvider::backupFolderFor(const QString &libraryPath)
{
    const QDir libraryFolder = QFileInfo(libraryPath).absoluteDir();
    return QDir::cleanPath(libraryFolder.absoluteFilePath(QStringLiteral("../backups")));
}

namespace {

// The file alone, read and never written: SQLite ignores any log beside it and makes no file
// beside it. For a folder that may not be written, and a log that could not be kept.
std::unique_ptr<DatabaseConnection> readFileAlone(const QString &path, std::exception_ptr cause)
{
    auto connection = std::make_unique<DatabaseConnection>(path, DatabaseConnection::Mode::Immutable);
    const int version = connection->userVersion();
    if (version > DatabaseProvider::databaseVersion)
        throw DatabaseVersionError("VLMR.db has schema version " + std::to_string(version)
                                   + ", written by a later version of Velmora; it is left untouched");
    connection->setReadOnlyCause(std::move(cause));
    standInForReading(*connection);
    return connection;
}

} // namespace

std::unique_ptr<DatabaseConnection> DatabaseProvider::initDatabase(const QString &path)
{
    const QFileInfo file(path);
    if (file.isDir())
        throw LibraryLocationError(LibraryLocationError::Kind::FolderInTheWay,
                                   "a folder stands where the library file " + path.toStdString() + " should be");
    const QString directory = file.absolutePath();
    if (!QDir().mkpath(directory))
        throw LibraryLocationError(LibraryLocationError::Kind::FolderNotCreatable,
                                   "unable to create the database directory " + directory.toStdString());
    // In a folder that may not be written SQLite can make neither a log nor its shared memory
    // beside the file, and so cannot open it as usual: the file alone is read.
    if (file.isFile() && !QFileInfo(directory).isWritable()) {
        qCInfo(dbLog, "Velmora: the folder of VLMR.db may not be written; the library is opened for reading only");
        return readFileAlone(path, std::make_exception_ptr(SQLite::Exception(
                                       "the folder of VLMR.db may not be written", SQLITE_READONLY)));
    }

    // A write-ahead log left beside the file is replayed by SQLite as if it belonged to it: it is
    // used only once it is known to be this library's own (see LibraryLog).
    std::unique_ptr<DatabaseConnection> connection;
    QString setAsideLog;
    std::exception_ptr logNotKept;
    const bool hadFrames = LibraryLog::hasFrames(path);
    if (hadFrames) {
        LibraryLog::Outcome log = LibraryLog::check(path, backupFolderFor(path), busyTimeoutMs);
        if (log.readAlone)
            return readFileAlone(path, log.keepFailure);
        connection = std::move(log.connection);
        if (log.setAside)
            setAsideLog = log.keptFolder;
        logNotKept = log.keepFailure;
    }
    // Checked in full with its log, or without a log to check.
    const bool checked = static_cast<bool>(connection);
    if (!connection)
        connection = std::make_unique<DatabaseConnection>(path);
    connection->setSetAsideLog(setAsideLog);
    connection->setLogNotKept(logNotKept);
    // Another program (a backup tool, the sqlite3 shell) may hold the file for a moment: wait for
    // it instead of failing at once.
    connection->setBusyTimeout(busyTimeoutMs);
    // Reading the version is the first thing done with the file: a file that is not a database
    // fails here, before anything could be written to it.
    const int version = connection->userVersion();
    if (version > databaseVersion)
        throw DatabaseVersionError("VLMR.db has schema version " + std::to_string(version)
                                   + ", written by a later version of Velmora; it is left untouched");

    // Checkpoint-on-close is still off, so a file that fails the check is closed with nothing
    // written and opened again for reading only.
    const std::string check = checked ? std::string("ok") : quickCheck(*connection);
    if (check != "ok") {
        const std::exception_ptr cause =
            std::make_exception_ptr(DamagedLibraryError("VLMR.db failed its open-time check: " + check));
        connection.reset();
        auto readOnly = std::make_unique<DatabaseConnection>(path, DatabaseConnection::Mode::ReadOnly);
        readOnly->setBusyTimeout(busyTimeoutMs);
        readOnly->setReadOnlyCause(cause);
        readOnly->setSetAsideLog(setAsideLog);
        qCWarning(dbLog, "%s; it is opened for reading only", ("VLMR.db failed its open-time check: " + check).c_str());
        standInForReading(*readOnly);
        return readOnly;
    }
    // A file whose own tables a later version moved on is read with the tables it has (a later
    // step only adds to them) and never written. Without a log to keep, closing it takes away the
    // empty log and shared memory that opening made (nothing reaches the file).
    const int ownStep = LibrarySchema::step(connection->sqlite());
    if (ownStep > LibrarySchema::latestStep) {
        const std::string why = "VLMR.db is at step " + std::to_string(ownStep) + " of its own tables, written by a "
            "later version of Velmora; it is opened for reading only";
        qCInfo(dbLog, "Velmora: %s", why.c_str());
        connection->setReadOnlyCause(std::make_exception_ptr(DatabaseVersionError(why)));
        connection->sqlite().exec("PRAGMA query_only = 1");
        connection->setCheckpointOnClose(!hadFrames);
        return connection;
    }
    // A write-protected file is read, never written.
    if (sqlite3_db_readonly(connection->sqlite().getHandle(), "main") == 1) {
        connection->setReadOnlyCause(
            std::make_exception_ptr(SQLite::Exception("VLMR.db is write-protected", SQLITE_READONLY)));
        standInForReading(*connection);
        return connection;
    }
    // A library that already holds anything is copied before its tables change: the copy is what
    // an older build, or the user, can go back to. Without the copy nothing is changed, and the
    // library is only read until the copy can be made.
    if (ownStep < LibrarySchema::latestStep
        && connection->sqlite().execAndGet("SELECT count(*) FROM sqlite_master").getInt() > 0) {
        try {
            const QString folder = backupFolderFor(path);
            LibraryBackups::write(*connection, folder, QDateTime::currentDateTime());
            LibraryBackups::prune(folder);
        } catch (const std::exception &error) {
            qCWarning(dbLog, "Velmora: the library could not be copied before its tables are brought up to date (%s); "
                     "it is opened for reading only", error.what());
            connection->setReadOnlyCause(std::current_exception());
            standInForReading(*connection);
            connection->sqlite().exec("PRAGMA query_only = 1");
            return connection;
        }
    }
    connection->setCheckpointOnClose(true);

    // WAL with NORMAL sync: a commit survives a crash of the application, and costs no fsync.
    connection->sqlite().exec("PRAGMA journal_mode=WAL");
    connection->sqlite().exec("PRAGMA synchronous=NORMAL");

    if (version == 0) {
        SQLite::Transaction transaction(connection->sqlite());
        for (const QString &statement : createTableStatements())
            connection->sqlite().exec(statement.toStdString());
        // Without it every getMaxSort reads the whole songs table, sources included.
        connection->sqlite().exec("CREATE INDEX IF NOT EXISTS songs_itemSort ON songs(itemSort)");
        connection->sqlite().exec("PRAGMA user_version = " + std::to_string(databaseVersion));
        transaction.commit();
    }
    // An accepted log goes into the file first, so that the marks of this run's writes start from
    // a file that holds what the view shows; when it cannot (another program holds the file, a
    // full disk), they start from what the file alone holds.
    if (hadFrames)
        checkpointAll(*connection);
    connection->startMarking(LibraryLog::baseOf(path, LibraryLog::readFileAlone(path)));
    settleIdentity(*connection);
    return connection;
}

QList<DatabaseRow> DatabaseProvider::insertSelectQuery(DatabaseConnection &connection, const QString &statement,
                                                       const QVariantList &values)
{
    return connection.rawQuery(statement, values);
}

qint64 DatabaseProvider::getMaxSort(DatabaseConnection &connection, const QString &table)
{
    const QList<DatabaseRow> rows = connection.rawQuery(QStringLiteral("SELECT max (itemSort) from ") + table);
    if (rows.isEmpty())
        return 0;
    const QVariant value = rows.first().values().value(0);
    return value.isNull() ? 0 : value.toLongLong();
}

namespace {
DatabaseProvider *sharedProvider = nullptr;
}

DatabaseProvider &dbProvider()
{
    static DatabaseProvider *provider = [] {
        lsProvider();
        sharedProvider = new DatabaseProvider();
        return sharedProvider;
    }();
    return *provider;
}

void closeSharedDatabase()
{
    if (sharedProvider)
        sharedProvider->close();
}
