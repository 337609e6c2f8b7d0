#include "db/library_log.h"

#include "db/database_provider.h"
#include "util/log_categories.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QUrl>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <cerrno>
#include <optional>

namespace {

// The 32-byte header of a log; frames follow it.
constexpr qint64 walHeaderSize = 32;
constexpr auto fingerprintPrefix = "file:";

std::function<void()> &checkHook()
{
    static std::function<void()> hook;
    return hook;
}

QString logPath(const QString &libraryPath)
{
    return libraryPath + QStringLiteral("-wal");
}

bool hasOwnTable(SQLite::Database &db)
{
    SQLite::Statement query(db, std::string("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '")
                                    + LibrarySchema::ownTable + "'");
    return query.executeStep();
}

std::optional<std::string> ownRow(SQLite::Database &db, const char *name)
{
    if (!hasOwnTable(db))
        return std::nullopt;
    SQLite::Statement query(db, std::string("SELECT value FROM ") + LibrarySchema::ownTable + " WHERE name = ?");
    query.bind(1, name);
    if (!query.executeStep() || query.getColumn(0).isNull())
        return std::nullopt;
    return query.getColumn(0).getString();
}

qint64 number(const std::optional<std::string> &text)
{
    return text ? QByteArray::fromStdString(*text).toLongLong() : 0;
}

// What the log's view of the library is.
struct View {
    std::optional<std::string> identity;
    qint64 generation = 0;
    std::optional<std::string> base;
    bool library = false;
    bool sound = false;
    std::string problem;
};

// What the view says of itself: the rows of our table and whether it is a library. A view too
// damaged to be read is not sound.
View lookAtView(DatabaseConnection &connection)
{
    View view;
    try {
        SQLite::Database &db = connection.sqlite();
        view.library = DatabaseProvider::hasLibraryTables(db);
        view.identity = DatabaseProvider::libraryIdentity(db);
        view.generation = number(ownRow(db, "generation"));
        view.base = ownRow(db, "base");
        view.sound = true;
    } catch (const SQLite::Exception &error) {
        const int code = error.getErrorCode() & 0xff;
        if (code != SQLITE_CORRUPT && code != SQLITE_NOTADB)
            throw;
        view.problem = error.what();
    }
    return view;
}

// SQLite's full check of the view, for a log that is to be accepted (a log that is refused by its
// marks needs none).
void checkView(DatabaseConnection &connection, View &view)
{
    try {
        const std::string check = connection.sqlite().execAndGet("PRAGMA integrity_check(1)").getString();
        if (check != "ok") {
            view.sound = false;
            view.problem = "integrity_check: " + check;
        }
    } catch (const SQLite::Exception &error) {
        const int code = error.getErrorCode() & 0xff;
        if (code != SQLITE_CORRUPT && code != SQLITE_NOTADB)
            throw;
        view.sound = false;
        view.problem = error.what();
    }
}

// Copies `from` to `to`, telling a full disk (or a file size past the process's limit) from
// other failures: the copy is what the user may need later, so the reason is said.
void copyFile(const QString &from, const QString &to)
{
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly))
        throw std::runtime_error("unable to read " + from.toStdString());
    const qint64 available = QStorageInfo(QFileInfo(to).absolutePath()).bytesAvailable();
    if (available >= 0 && available < source.size())
        throw DiskFullError("no room for a copy of " + from.toStdString());
    if (!target.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw std::runtime_error("unable to create " + to.toStdString());
    QByteArray block;
    while (!source.atEnd()) {
        block = source.read(1 << 20);
        if (block.isEmpty() && source.error() != QFileDevice::NoError)
            throw std::runtime_error("unable to read " + from.toStdString());
        errno = 0;
        const qint64 written = target.write(block);
        if (written == block.size())
            continue;
        const int error = errno;
        const std::string what = "unable to write " + to.toStdString() + ": " + target.errorString().toStdString();
        if (target.error() == QFileDevice::ResourceError || error == ENOSPC || error == EFBIG || error == EDQUOT
            || (written >= 0 && written < block.size()))
            throw DiskFullError(what);
        throw std::runtime_error(what);
    }
    if (!target.flush())
        throw DiskFullError("unable to write " + to.toStdString());
}

// Copies the library and its log as they are into a new folder "<kept>.partial" of
// `backupFolder`. Gives the final name the folder is to bear should it stay.
QString keepPair(const QString &libraryPath, const QString &backupFolder)
{
    const QString stamp = QString::fromLatin1(LibraryLog::keptPrefix)
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    const QString partialSuffix = QString::fromLatin1(LibraryLog::partialSuffix);
    QString name = stamp;
    for (int n = 2; QFileInfo::exists(QDir(backupFolder).filePath(name))
         || QFileInfo::exists(QDir(backupFolder).filePath(name + partialSuffix));
         ++n)
        name = stamp + QStringLiteral("_%1").arg(n);
    const QString kept = QDir(backupFolder).filePath(name);
    const QString partial = kept + partialSuffix;
    if (!QDir().mkpath(partial))
        throw std::runtime_error("unable to create " + partial.toStdString());
    try {
        for (const QString &file : {libraryPath, logPath(libraryPath)})
            if (QFileInfo::exists(file))
                copyFile(file, QDir(partial).filePath(QFileInfo(file).fileName()));
    } catch (...) {
        QDir(partial).removeRecursively();
        throw;
    }
    return kept;
}

QString partialOf(const QString &kept)
{
    return kept + QString::fromLatin1(LibraryLog::partialSuffix);
}

} // namespace

bool LibraryLog::hasFrames(const QString &libraryPath)
{
    const QFileInfo log(logPath(libraryPath));
    return log.isFile() && log.size() > walHeaderSize;
}

void LibraryLog::setCheckHook(std::function<void()> hook)
{
    checkHook() = std::move(hook);
}

std::optional<std::string> LibraryLog::identityOfFileAlone(const QString &libraryPath)
{
    DatabaseConnection alone(libraryPath, DatabaseConnection::Mode::Immutable);
    return DatabaseProvider::libraryIdentity(alone.sqlite());
}

LibraryLog::FileAlone LibraryLog::readFileAlone(const QString &libraryPath)
{
    FileAlone alone;
    try {
        // An immutable file is read as it lies on the disk: SQLite neither looks at its log nor
        // takes any lock.
        DatabaseConnection file(libraryPath, DatabaseConnection::Mode::Immutable);
        alone.identity = DatabaseProvider::libraryIdentity(file.sqlite());
        alone.generation = number(ownRow(file.sqlite(), "generation"));
        alone.readable = true;
    } catch (const std::exception &error) {
        qCInfo(dbLog, "Velmora: VLMR.db cannot be read without its log: %s", error.what());
    }
    return alone;
}

std::string LibraryLog::baseOf(const QString &libraryPath, const FileAlone &alone)
{
    if (alone.identity || !alone.readable)
        return std::to_string(alone.generation);
    QFile file(libraryPath);
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (file.open(QIODevice::ReadOnly))
        hash.addData(&file);
    return fingerprintPrefix + hash.result().toHex().toStdString();
}

namespace {

LibraryLog::Outcome checkKept(const QString &libraryPath, const QString &kept, LibraryLog::Outcome &outcome,
                              int busyTimeoutMs);

} // namespace

LibraryLog::Outcome LibraryLog::check(const QString &libraryPath, const QString &backupFolder, int busyTimeoutMs)
{
    Outcome outcome;
    QString kept;
    try {
        if (!QDir().mkpath(backupFolder))
            throw std::runtime_error("unable to create the backup folder " + backupFolder.toStdString());
        kept = keepPair(libraryPath, backupFolder);
    } catch (...) {
        outcome.keepFailure = std::current_exception();
    }
    if (checkHook())
        checkHook()();
    try {
        return checkKept(libraryPath, kept, outcome, busyTimeoutMs);
    } catch (...) {
        // The files are still as they were, log included: the copy would only be a second one
        // at every attempt.
        if (!kept.isEmpty())
            QDir(partialOf(kept)).removeRecursively();
        throw;
    }
}

namespace {

// Gives the kept folder its final name.
QString settleKept(const QString &kept)
{
    if (!QDir().rename(partialOf(kept), kept))
        throw std::runtime_error("unable to name the kept folder " + kept.toStdString());
    return kept;
}

LibraryLog::Outcome checkKept(const QString &libraryPath, const QString &kept, LibraryLog::Outcome &outcome,
                              int busyTimeoutMs)
{
    // The file alone: a checkpoint cut short by a crash can leave it unreadable without its log.
    const LibraryLog::FileAlone alone = LibraryLog::readFileAlone(libraryPath);

    // The view with the log. Checkpoint-on-close is off, so nothing of the log reaches the file
    // while it is looked at. A log without its file would make a file of its pages alone.
    std::unique_ptr<DatabaseConnection> connection;
    View view;
    if (QFileInfo(libraryPath).isFile()) {
        connection = std::make_unique<DatabaseConnection>(libraryPath);
        connection->setBusyTimeout(busyTimeoutMs);
        view = lookAtView(*connection);
    } else {
        view.problem = "there is no library file beside it";
    }

    bool accepted = false;
    bool own = false;
    std::string why;
    if (!view.sound) {
        why = view.problem;
    } else if (alone.readable && alone.identity) {
        const std::string base = view.base.value_or("0");
        const qint64 baseGeneration = base.rfind(fingerprintPrefix, 0) == 0 ? 0 : number(base);
        if (view.identity != alone.identity)
            why = view.identity ? "it gives another library" : "it gives a database that is not this library";
        else if (view.generation < alone.generation)
            why = "it is older than the file (generation " + std::to_string(view.generation) + ", the file's "
                + std::to_string(alone.generation) + ")";
        else if (baseGeneration > alone.generation)
            why = "it was written on top of a later state of the file (base " + base + ", the file's generation "
                + std::to_string(alone.generation) + ")";
        else
            accepted = own = true;
    } else if (alone.readable && view.identity) {
        // The identity only in the log: the library's own when it was written on top of this very
        // file, which then had none.
        own = accepted = view.base && view.base->rfind(fingerprintPrefix, 0) == 0
            && *view.base == LibraryLog::baseOf(libraryPath, alone);
        why = !view.library ? "it gives a database that is not a library" : "it gives another library";
    } else {
        // Nothing of ours to compare with: only a library of our tables without an identity of
        // its own (one that the file alone could not show) may be this library.
        accepted = view.library && (!alone.readable || !view.identity);
        why = !view.library ? "it gives a database that is not a library" : "it gives another library";
    }

    if (accepted) {
        checkView(*connection, view);
        if (!view.sound) {
            accepted = own = false;
            why = view.problem;
        }
    }

    if (accepted && own) {
        // The library's own log: the copy holds nothing that the library does not.
        outcome.connection = std::move(connection);
        if (!kept.isEmpty())
            QDir(partialOf(kept)).removeRecursively();
        return std::move(outcome);
    }
    if (outcome.keepFailure) {
        // Without the copy nothing is decided on a guess: the log stays where it is, unused, and
        // the file alone is read.
        connection.reset();
        qCWarning(dbLog, "Velmora: VLMR.db-wal could not be kept in backups/ and is not known to be the library's own "
                         "(%s); the library is read without it",
                  accepted ? "nothing to compare it with" : why.c_str());
        outcome.readAlone = true;
        return std::move(outcome);
    }
    if (accepted) {
        outcome.connection = std::move(connection);
        outcome.keptFolder = settleKept(kept);
        return std::move(outcome);
    }

    // Closed with nothing written; the log goes, so that no later open replays it. The kept
    // folder bears its final name first: once the log is gone, it is the only copy.
    connection.reset();
    outcome.keptFolder = settleKept(kept);
    if (!QFile::remove(logPath(libraryPath)) && QFile::exists(logPath(libraryPath)))
        throw std::runtime_error("unable to take the foreign log away from " + libraryPath.toStdString());
    QFile::remove(libraryPath + QStringLiteral("-shm"));
    qCWarning(dbLog, "Velmora: VLMR.db-wal does not belong to the library (%s); it is kept in %s and the library is opened "
             "without it",
             why.c_str(), qPrintable(QDir::toNativeSeparators(outcome.keptFolder)));
    outcome.setAside = true;
    return std::move(outcome);
}

} // namespace
