#include "services/backup_service.h"

#include "services/failure_message.h"

#include "db/database_errors.h"
#include "db/library_backups.h"
#include "db/library_log.h"
#include "db/library_schema.h"
#include "util/log_categories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

using LibraryBackups::copyDatabase;
using LibraryBackups::parseName;

const QString namePrefix = QStringLiteral("VLMR_");
const QString nameSuffix = QStringLiteral(".db");
const QString timeFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");

// Throws UnreadableBackupError unless `db` is a library of our tables, at one of our steps up to
// this build's (an older one is brought up to date once restored), that passes the check.
void checkLibrary(SQLite::Database &db, bool fullCheck)
{
    if (!DatabaseProvider::hasLibraryTables(db))
        throw UnreadableBackupError("not a library of this version");
    if (LibrarySchema::step(db) > LibrarySchema::latestStep)
        throw UnreadableBackupError("a library written by a later version");
    const std::string check = db.execAndGet(fullCheck ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)").getString();
    if (check != "ok")
        throw UnreadableBackupError("the file fails its check: " + check);
}

bool isUnusable(const std::exception_ptr &cause);

} // namespace

BackupService::BackupService(DatabaseProvider &provider, QString folder, QObject *parent)
    : QObject(parent)
    , m_provider(provider)
    , m_folder(folder.isEmpty() ? folderFor(provider.path()) : QDir(folder).absolutePath())
{
}

QString BackupService::folderFor(const QString &libraryPath)
{
    return DatabaseProvider::backupFolderFor(libraryPath);
}

QStringList BackupService::backupFiles(const QString &folder)
{
    return LibraryBackups::files(folder);
}

void BackupService::prune(const QString &folder, int keep)
{
    LibraryBackups::prune(folder, keep);
}

QString BackupService::writeBackup(DatabaseConnection &connection, const QString &folder, const QDateTime &now)
{
    return LibraryBackups::write(connection, folder, now);
}

QFuture<QString> BackupService::backUp()
{
    QFuture<QString> written = m_provider.runAlone([folder = m_folder](DatabaseConnection &c) {
        const QString path = writeBackup(c, folder, QDateTime::currentDateTime());
        prune(folder);
        return path;
    });
    // A failure goes on to the caller unchanged (result() throws it again).
    return written.then(this, [this](QFuture<QString> done) {
        const QString path = done.result();
        emit backupWritten(path);
        return path;
    });
}

void BackupService::announceFailure(const QString &what, std::exception_ptr failure)
{
    qCWarning(servicesLog, "Velmora: %s failed: %s", qPrintable(what), qPrintable(failureLogText(failure)));
    emit failed(QStringLiteral("ライブラリのバックアップを作成できませんでした（%1）。%2")
                    .arg(QDir::toNativeSeparators(m_folder), failureMessage(failure)));
}

QFuture<void> BackupService::backUpBeforeImport()
{
    return backUp().then(this, [this](QFuture<QString> done) {
        try {
            done.waitForFinished();
        } catch (...) {
            announceFailure(QStringLiteral("the backup before an import"), std::current_exception());
        }
    });
}

QFuture<bool> BackupService::backUpDaily(const QDateTime &now)
{
    // The library's files as the last run left them (opening it creates a fresh -wal file).
    const QString library = m_provider.path();
    QDateTime changedAt;
    for (const QString &file : {library, library + QStringLiteral("-wal")}) {
        const QFileInfo info(file);
        if (info.exists() && (!changedAt.isValid() || info.lastModified() > changedAt))
            changedAt = info.lastModified();
    }
    if (!changedAt.isValid()) // a first start: nothing to keep yet
        return QtFuture::makeReadyFuture(false);

    QFuture<bool> written = m_provider.runAlone([folder = m_folder, changedAt, now](DatabaseConnection &c) {
        // A library no backup could be restored from (damaged, or of a later version) is not
        // copied: the copy would only push a good backup out of the ten.
        if (c.readOnly() && isUnusable(c.readOnlyCause()))
            return false;
        const QStringList files = backupFiles(folder);
        if (!files.isEmpty()) {
            const QString newest = QDir(folder).filePath(files.constLast());
            const std::optional<LibraryBackups::Name> name = parseName(files.constLast());
            if (name && name->takenAt.date() == now.date())
                return false;
            if (QFileInfo(newest).lastModified() >= changedAt)
                return false;
        }
        writeBackup(c, folder, now);
        prune(folder);
        return true;
    });
    return written.then(this, [this](QFuture<bool> done) {
        try {
            return done.result();
        } catch (...) {
            announceFailure(QStringLiteral("the daily backup"), std::current_exception());
            return false;
        }
    });
}

BackupInfo BackupService::inspect(const QString &path, bool fullCheck)
{
    BackupInfo info;
    info.path = path;
    if (const std::optional<LibraryBackups::Name> name = parseName(QFileInfo(path).fileName()))
        info.takenAt = name->takenAt;
    try {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
        checkLibrary(db, fullCheck);
        info.songs = db.execAndGet("SELECT count(*) FROM songs").getInt64();
        info.playlists = db.execAndGet("SELECT count(*) FROM playlists").getInt64();
        info.readable = true;
    } catch (const std::exception &error) {
        // Listed as unreadable on the screen; nothing failed.
        qCInfo(servicesLog, "Velmora: the backup %s is not readable: %s", qPrintable(path), error.what());
    }
    return info;
}

QFuture<QList<BackupInfo>> BackupService::backups() const
{
    return QtConcurrent::run([folder = m_folder] {
        QList<BackupInfo> list;
        const QStringList files = backupFiles(folder);
        for (auto file = files.crbegin(); file != files.crend(); ++file)
            list.append(inspect(QDir(folder).filePath(*file)));
        return list;
    });
}

namespace {

// The chosen backup, opened for reading, once it passed the full check.
std::unique_ptr<SQLite::Database> openChosen(const QString &path)
{
    try {
        auto chosen = std::make_unique<SQLite::Database>(path.toStdString(), SQLite::OPEN_READONLY);
        checkLibrary(*chosen, true);
        return chosen;
    } catch (const UnreadableBackupError &) {
        throw;
    } catch (const std::exception &error) {
        throw UnreadableBackupError(error.what());
    }
}

// A library read only because it failed its check, or because a later version moved its tables
// on: one the user may want to leave for a backup, which no copy of ours could hold as it is.
bool isUnusable(const std::exception_ptr &cause)
{
    try {
        std::rethrow_exception(cause);
    } catch (const DamagedLibraryError &) {
        return true;
    } catch (const DatabaseVersionError &) {
        return true;
    } catch (...) {
        return false;
    }
}

// A library that failed its open-time check is read through a read-only connection, which cannot
// take the copy; one that cannot be opened at all has none. Its files are kept as they are, the
// connection (if any) is closed, and the copy is put in its place, so that the next request opens
// a sound library. The kept folder is returned.
QString replaceDamaged(std::unique_ptr<DatabaseConnection> &connection, const QString &library,
                       SQLite::Database &chosen, const QString &folder, const QDateTime &now)
{
    const QString wal = library + QStringLiteral("-wal");
    if (QFileInfo(library).isDir())
        throw LibraryLocationError(LibraryLocationError::Kind::FolderInTheWay,
                                   "a folder stands where the library file " + library.toStdString() + " should be");

    // The copy is complete beside the library before anything of the library is touched.
    const QString restoring = library + BackupService::restoringSuffix;
    QFile::remove(restoring);
    try {
        SQLite::Database copy(restoring.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        copyDatabase(copy, chosen);
        // An older copy takes its place at our latest step: being a backup itself, it needs no
        // copy made before its steps, which the next open would make.
        LibrarySchema::bringUp(copy);
        copy.exec("PRAGMA journal_mode=DELETE");
    } catch (...) {
        QFile::remove(restoring);
        throw;
    }

    // The damaged files exactly as they are, log included: what they still hold may be rescued
    // by hand. A folder of their own keeps them out of the list and out of the rotation; it bears
    // its name only once it holds them all.
    const QString stamp = QDir(folder).filePath(BackupService::damagedPrefix + now.toString(timeFormat));
    QString kept = stamp;
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = stamp + QStringLiteral("_%1").arg(n);
    const QString partial = kept + BackupService::partialSuffix;
    QDir(partial).removeRecursively();
    const auto keep = [&](const QString &file) {
        return !QFile::exists(file) || QFile::copy(file, QDir(partial).filePath(QFileInfo(file).fileName()));
    };
    if (!QDir().mkpath(partial) || !keep(library) || !keep(wal)
        || !QDir().rename(partial, kept)) {
        QDir(partial).removeRecursively();
        QFile::remove(restoring);
        throw std::runtime_error("unable to keep the damaged library in " + kept.toStdString());
    }

    // Closed with nothing written (checkpoint-on-close is off for it). The log goes first: SQLite
    // would replay a stray log into whatever file then bears the library's name.
    connection.reset();
    if (!QFile::remove(wal) && QFile::exists(wal)) {
        QFile::remove(restoring);
        throw std::runtime_error("unable to remove " + wal.toStdString());
    }
    QFile::remove(library + QStringLiteral("-shm"));
    // Over the old file in one step (a rename that replaces), so the library's name never points
    // at nothing.
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(restoring.toStdU16String()),
                            std::filesystem::path(library.toStdU16String()), error);
    if (error) {
        QFile::remove(restoring);
        throw std::runtime_error("unable to put the backup in the library's place: " + error.message());
    }
    return kept;
}

// A library that could not be opened is replaced only when its file is damaged or is no library
// this version reads: one that another program holds, or that may not be read, stays as it is
// and the restore fails with that reason.
void refuseUnlessUnusable(const QString &library)
{
    if (!QFileInfo(library).isFile())
        return;
    try {
        SQLite::Database db(library.toStdString(), SQLite::OPEN_READONLY);
        db.setBusyTimeout(DatabaseProvider::busyTimeoutMs);
        db.execAndGet("PRAGMA user_version");
    } catch (const SQLite::Exception &error) {
        const int code = error.getErrorCode() & 0xff;
        if (code != SQLITE_CORRUPT && code != SQLITE_NOTADB)
            throw;
    }
}

} // namespace

QFuture<QString> BackupService::restore(const QString &path)
{
    return m_provider.runReplacing([folder = m_folder, path, library = m_provider.path(), restoreHook = m_restoreHook](
                                       std::unique_ptr<DatabaseConnection> &connection) {
        // No connection: the library could not be opened at all, and is replaced as a damaged one.
        if (connection && connection->readOnly() && !isUnusable(connection->readOnlyCause()))
            std::rethrow_exception(connection->readOnlyCause());
        std::unique_ptr<SQLite::Database> chosen = openChosen(path);
        QString kept;
        if (!connection)
            refuseUnlessUnusable(library);
        if (!connection || connection->readOnly()) {
            kept = replaceDamaged(connection, library, *chosen, folder, QDateTime::currentDateTime());
        } else {
            DatabaseConnection &c = *connection;
            // The library as it is now is kept first; without that copy nothing is replaced.
            writeBackup(c, folder, QDateTime::currentDateTime());
            const std::optional<std::string> identity = DatabaseProvider::libraryIdentity(c.sqlite());
            const qint64 generation = c.generation();
            copyDatabase(c.sqlite(), *chosen);
            c.countReplacement(1);
            // The copy went into the log as a write of its own. It stays this library (its
            // identity) and goes on from the generation the file holds, so that the log is the
            // library's own should the run end before the checkpoint below.
            SQLite::Database &db = c.sqlite();
            // An older copy takes its place at our latest step.
            LibrarySchema::bringUp(db, [&](int) { c.markWrite(generation); });
            {
                SQLite::Transaction transaction(db);
                if (identity) {
                    SQLite::Statement keep(db, std::string("INSERT OR REPLACE INTO ") + DatabaseProvider::ownTable
                                                   + " VALUES ('identity', ?)");
                    keep.bind(1, *identity);
                    keep.exec();
                }
                c.markWrite(generation);
                transaction.commit();
            }
            // Its steps, identity and orphans, then the whole of it into the file: the restore is
            // in the file before it is said to be done.
            DatabaseProvider::settleIdentity(c);
            if (restoreHook)
                restoreHook();
            if (!DatabaseProvider::checkpointAll(c))
                qCWarning(servicesLog, "Velmora: the restored library could not yet be written into VLMR.db (the file is "
                                       "busy); its log holds it");
        }
        chosen.reset();
        prune(folder);
        return kept;
    });
}

namespace {

// The time in a kept folder's name ("log_2024-05-01_21-30-05", "damaged_…_2"); invalid for a name
// that is no kept folder's.
std::optional<BackupService::KeptFolder> keptFolderNamed(const QDir &folder, const QString &name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(log|damaged)_(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})(?:_\\d+)?$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    BackupService::KeptFolder kept;
    kept.path = folder.filePath(name);
    kept.keptAt = QDateTime::fromString(match.captured(2), timeFormat);
    kept.log = match.captured(1) == QStringLiteral("log");
    if (!kept.keptAt.isValid())
        return std::nullopt;
    for (const QFileInfo &file : QDir(kept.path).entryInfoList(QDir::Files | QDir::Hidden))
        kept.bytes += file.size();
    return kept;
}

} // namespace

QList<BackupService::KeptFolder> BackupService::keptFoldersIn(const QString &folder)
{
    const QDir dir(folder);
    QList<KeptFolder> list;
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (std::optional<KeptFolder> kept = keptFolderNamed(dir, name))
            list.append(*kept);
    std::sort(list.begin(), list.end(), [](const KeptFolder &a, const KeptFolder &b) {
        return a.keptAt != b.keptAt ? a.keptAt > b.keptAt : a.path > b.path;
    });
    return list;
}

QFuture<QList<BackupService::KeptFolder>> BackupService::keptFolders() const
{
    return QtConcurrent::run([folder = m_folder] { return keptFoldersIn(folder); });
}

QFuture<void> BackupService::removeKeptFolder(const QString &path) const
{
    return QtConcurrent::run([folder = m_folder, path] {
        const QFileInfo info(path);
        if (QDir(info.absolutePath()) != QDir(folder) || !keptFolderNamed(QDir(folder), info.fileName()))
            throw std::runtime_error("not a kept folder of the backups: " + path.toStdString());
        if (!QDir(path).removeRecursively())
            throw std::runtime_error("unable to delete " + path.toStdString());
    });
}

void BackupService::removeLeftovers(const QString &libraryPath, const QString &folder)
{
    // What a run ended in the middle of a backup or a restore left: never a finished backup (it
    // bears its final name only once complete), never a complete kept folder (likewise).
    const auto remove = [](const QString &file) {
        if (QFileInfo(file).isDir() ? !QDir(file).removeRecursively() : !QFile::remove(file))
            qCWarning(servicesLog, "Velmora: could not delete %s, left by an unfinished backup or restore", qPrintable(file));
        else
            qCInfo(servicesLog, "Velmora: deleted %s, left by an unfinished backup or restore", qPrintable(file));
    };
    const QString restoring = libraryPath + restoringSuffix;
    for (const QString &suffix : {QString(), QStringLiteral("-journal")})
        if (QFileInfo::exists(restoring + suffix))
            remove(restoring + suffix);
    const QDir dir(folder);
    const QStringList partialFiles =
        dir.entryList({namePrefix + QStringLiteral("*") + nameSuffix + partialSuffix + QStringLiteral("*")}, QDir::Files);
    for (const QString &file : partialFiles)
        remove(dir.filePath(file));
    const QStringList partialFolders =
        dir.entryList({damagedPrefix + QStringLiteral("*") + partialSuffix,
                       QString::fromLatin1(LibraryLog::keptPrefix) + QStringLiteral("*") + partialSuffix},
                      QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : partialFolders)
        remove(dir.filePath(name));
}

void BackupService::removeLeftovers()
{
    removeLeftovers(m_provider.path(), m_folder);
}

BackupService &backupService()
{
    static BackupService *service = new BackupService(dbProvider());
    return *service;
}
