#include "db/library_log.h"

#include "db/database_provider.h"
#include "util/log_categories.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <optional>

namespace {

// The 32-byte header of a log; frames follow it.
constexpr qint64 walHeaderSize = 32;

QString logPath(const QString &libraryPath)
{
    return libraryPath + QStringLiteral("-wal");
}

// What the log's view of the library is.
struct View {
    std::optional<std::string> identity;
    bool library = false;
    bool sound = false;
    std::string problem;
};

View lookAtView(DatabaseConnection &connection)
{
    View view;
    try {
        SQLite::Database &db = connection.sqlite();
        const std::string check = db.execAndGet("PRAGMA integrity_check(1)").getString();
        if (check != "ok") {
            view.problem = "integrity_check: " + check;
            return view;
        }
        view.sound = true;
        view.library = DatabaseProvider::hasLibraryTables(db);
        view.identity = DatabaseProvider::libraryIdentity(db);
    } catch (const SQLite::Exception &error) {
        const int code = error.getErrorCode() & 0xff;
        if (code != SQLITE_CORRUPT && code != SQLITE_NOTADB)
            throw;
        view.sound = false;
        view.problem = error.what();
    }
    return view;
}

// Copies the library and its log as they are into a new folder of `backupFolder`, written under a
// temporary name and renamed when complete. Gives the folder.
QString keepPair(const QString &libraryPath, const QString &backupFolder)
{
    const QString stamp = QString::fromLatin1(LibraryLog::keptPrefix)
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QString name = stamp;
    for (int n = 2; QFileInfo::exists(QDir(backupFolder).filePath(name)); ++n)
        name = stamp + QStringLiteral("_%1").arg(n);
    const QString kept = QDir(backupFolder).filePath(name);
    const QString partial = kept + QString::fromLatin1(LibraryLog::partialSuffix);
    QDir(partial).removeRecursively();
    const auto copy = [&](const QString &file) {
        return !QFileInfo::exists(file) || QFile::copy(file, QDir(partial).filePath(QFileInfo(file).fileName()));
    };
    if (!QDir().mkpath(partial) || !copy(libraryPath) || !copy(logPath(libraryPath)) || !QDir().rename(partial, kept)) {
        QDir(partial).removeRecursively();
        throw std::runtime_error("unable to keep the library and its log in " + kept.toStdString());
    }
    return kept;
}

} // namespace

bool LibraryLog::hasFrames(const QString &libraryPath)
{
    const QFileInfo log(logPath(libraryPath));
    return log.isFile() && log.size() > walHeaderSize;
}

std::optional<std::string> LibraryLog::identityOfFileAlone(const QString &libraryPath)
{
    // An immutable file is read as it lies on the disk: SQLite neither looks at its log nor
    // takes any lock.
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(libraryPath).absoluteFilePath()).toEncoded()
        + QByteArrayLiteral("?immutable=1");
    SQLite::Database alone(uri.toStdString(), SQLite::OPEN_READONLY | SQLite::OPEN_URI);
    return DatabaseProvider::libraryIdentity(alone);
}

namespace {

LibraryLog::Outcome checkKept(const QString &libraryPath, LibraryLog::Outcome &outcome, std::exception_ptr keepFailure,
                              int busyTimeoutMs);

} // namespace

LibraryLog::Outcome LibraryLog::check(const QString &libraryPath, const QString &backupFolder, int busyTimeoutMs)
{
    Outcome outcome;
    std::exception_ptr keepFailure;
    try {
        outcome.keptFolder = keepPair(libraryPath, backupFolder);
    } catch (...) {
        keepFailure = std::current_exception();
    }
    try {
        return checkKept(libraryPath, outcome, keepFailure, busyTimeoutMs);
    } catch (...) {
        // The files are still as they were, log included: the copy would only be a second one
        // at every attempt.
        if (!outcome.keptFolder.isEmpty())
            QDir(outcome.keptFolder).removeRecursively();
        throw;
    }
}

namespace {

LibraryLog::Outcome checkKept(const QString &libraryPath, LibraryLog::Outcome &outcome, std::exception_ptr keepFailure,
                              int busyTimeoutMs)
{
    // The file alone: a checkpoint cut short by a crash can leave it unreadable without its log.
    std::optional<std::string> ownIdentity;
    bool aloneReadable = true;
    try {
        ownIdentity = LibraryLog::identityOfFileAlone(libraryPath);
    } catch (const std::exception &error) {
        aloneReadable = false;
        qCInfo(dbLog, "Velmora: VLMR.db cannot be read without its log: %s", error.what());
    }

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
    bool compared = false;
    std::string why;
    if (!view.sound) {
        why = view.problem;
    } else if (aloneReadable && ownIdentity) {
        compared = true;
        accepted = view.identity == ownIdentity;
        why = view.identity ? "it gives another library" : "it gives a database that is not this library";
    } else {
        // Nothing of ours to compare with: only a library of our tables without an identity of
        // its own (one that the file alone could not show) may be this library.
        accepted = view.library && (!aloneReadable || !view.identity);
        why = !view.library ? "it gives a database that is not a library" : "it gives another library";
    }

    if (accepted) {
        outcome.connection = std::move(connection);
        if (compared && !outcome.keptFolder.isEmpty()) {
            // The library's own log: the copy holds nothing that the library does not.
            QDir(outcome.keptFolder).removeRecursively();
            outcome.keptFolder.clear();
        } else if (keepFailure) {
            std::rethrow_exception(keepFailure);
        }
        return std::move(outcome);
    }

    // Closed with nothing written; the log goes, so that no later open replays it.
    connection.reset();
    if (keepFailure)
        std::rethrow_exception(keepFailure);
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
