#include "db/database_provider.h"

#include "db/localstrage_provider.h"

#include <QDir>
#include <QFileInfo>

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
    return m_executor.run([](DatabaseConnection &c) { return LibraryAccess{c.readOnlyCause()}; });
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

    auto connection = std::make_unique<DatabaseConnection>(path);
    // Another program (a backup tool, the sqlite3 shell) may hold the file for a moment: wait for
    // it instead of failing at once.
    connection->setBusyTimeout(busyTimeoutMs);
    // Reading the version is the first thing done with the file: a file that is not a database
    // fails here, before anything could be written to it.
    const int version = connection->userVersion();
    if (version > databaseVersion)
        throw DatabaseVersionError("VLMR.db has schema version " + std::to_string(version)
                                   + ", written by a later version of Velmora; it is left untouched");

    // A stale or foreign write-ahead log is replayed by SQLite as if it belonged to this file.
    // Checkpoint-on-close is still off, so a file that fails the check is closed with nothing
    // written and opened again for reading only.
    const std::string check = quickCheck(*connection);
    if (check != "ok") {
        const std::exception_ptr cause =
            std::make_exception_ptr(DamagedLibraryError("VLMR.db failed its open-time check: " + check));
        connection.reset();
        auto readOnly = std::make_unique<DatabaseConnection>(path, DatabaseConnection::Mode::ReadOnly);
        readOnly->setBusyTimeout(busyTimeoutMs);
        readOnly->setReadOnlyCause(cause);
        qWarning("%s; it is opened for reading only", ("VLMR.db failed its open-time check: " + check).c_str());
        return readOnly;
    }
    // A write-protected file is read, never written.
    if (sqlite3_db_readonly(connection->sqlite().getHandle(), "main") == 1) {
        connection->setReadOnlyCause(
            std::make_exception_ptr(SQLite::Exception("VLMR.db is write-protected", SQLITE_READONLY)));
        return connection;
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
