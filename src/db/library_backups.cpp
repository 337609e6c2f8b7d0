/*
 * Keeps timestamped copies of the library in a folder and lets the file names alone carry their
 * order. A name is parsed back into a time and a number, and the listing, the rotation and the
 * numbering of a new copy rest on that parse, so files whose names don't parse are neither listed
 * nor deleted. Writing copies the open database page by page into a temporary file, which gets its
 * final name last. Rotation is a separate call, made after a successful write so that the new copy
 * counts among those kept.
 */
#include "db/library_backups.h"

#include "util/log_categories.h"

#include "db/database_provider.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <SQLiteCpp/Backup.h>
#include <sqlite3.h>

#include <algorithm>

namespace {

const QString namePrefix = QStringLiteral("VLMR_");
const QString nameSuffix = QStringLiteral(".db");
const QString timeFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");

const QRegularExpression &namePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^VLMR_(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})(?:_(\\d+))?\\.db$"));
    return pattern;
}

} // namespace

namespace LibraryBackups {

std::optional<Name> parseName(const QString &fileName)
{
    const QRegularExpressionMatch match = namePattern().match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    const QDateTime takenAt = QDateTime::fromString(match.captured(1), timeFormat);
    if (!takenAt.isValid())
        return std::nullopt;
    // A name without a number is the first copy of its second, so it counts as 1 and sorts before
    // "_2".
    return Name{takenAt, match.captured(2).isEmpty() ? 1 : match.captured(2).toInt()};
}

QStringList files(const QString &folder)
{
    struct Entry {
        Name name;
        QString file;
    };
    QList<Entry> entries;
    const QStringList found = QDir(folder).entryList({namePrefix + QStringLiteral("*") + nameSuffix}, QDir::Files);
    for (const QString &file : found)
        if (const std::optional<Name> name = parseName(file))
            entries.append({*name, file});
    // Numbers are compared as integers: by text, "_10" would come before "_2".
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.name.takenAt != b.name.takenAt ? a.name.takenAt < b.name.takenAt : a.name.sequence < b.name.sequence;
    });
    QStringList sorted;
    for (const Entry &entry : entries)
        sorted.append(entry.file);
    return sorted;
}

void prune(const QString &folder, int keep)
{
    const QStringList found = files(folder);
    const QDir dir(folder);
    // The list is oldest first, so with 12 files and keep = 10 only indexes 0 and 1 are deleted. A
    // file that can't be deleted is logged and the loop goes on.
    for (qsizetype i = 0; i + keep < found.size(); ++i)
        if (!QFile::remove(dir.filePath(found[i])))
            qCWarning(dbLog, "Velmora: could not delete the old backup %s", qPrintable(dir.filePath(found[i])));
}

void copyDatabase(SQLite::Database &destination, SQLite::Database &source)
{
    SQLite::Backup backup(destination, source);
    for (int waited = 0;; waited += 20) {
        const int result = backup.executeStep(-1);
        if (result == SQLITE_DONE)
            return;
        // Only a lock is worth another try. The count covers the 20 ms sleeps alone, so 5000 ms
        // allows 250 of them before the exception.
        if ((result != SQLITE_BUSY && result != SQLITE_LOCKED) || waited >= DatabaseProvider::busyTimeoutMs)
            throw SQLite::Exception("the backup could not take the file's lock", result);
        QThread::msleep(20);
    }
}

QString write(DatabaseConnection &connection, const QString &folder, const QDateTime &now)
{
    const QDir dir(folder);
    if (!QDir().mkpath(folder))
        throw LibraryLocationError(LibraryLocationError::Kind::FolderNotCreatable,
                                   "unable to create the backup folder " + folder.toStdString());
    // Several copies in one second are numbered after the highest number of that second, never
    // in a gap that rotation left: the numbers keep the order they were taken in.
    const QString stamp = namePrefix + now.toString(timeFormat);
    // Stays 0 when that second has no copy yet, which gives the plain name; a lone unnumbered copy
    // gives 1, so the next is "_2".
    int sequence = 0;
    for (const QString &file : files(folder))
        if (const std::optional<Name> name = parseName(file); name && file.startsWith(stamp))
            sequence = std::max(sequence, name->sequence);
    QString path = dir.filePath(stamp + (sequence == 0 ? QString() : QStringLiteral("_%1").arg(sequence + 1)) + nameSuffix);

    const QString partial = path + partialSuffix;
    QFile::remove(partial);
    try {
        SQLite::Database copy(partial.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        copyDatabase(copy, connection.sqlite());
        // A copy of a write-ahead-log library would otherwise open in that mode too, leaving
        // -wal and -shm files beside it whenever it is looked into.
        copy.exec("PRAGMA journal_mode=DELETE");
    } catch (...) {
        // The copy's connection is already closed here, as unwinding destroyed it before the
        // handler runs.
        QFile::remove(partial);
        throw;
    }
    // QFile::rename doesn't overwrite, so an existing backup of that name makes this fail instead
    // of being lost.
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw std::runtime_error("unable to name the backup " + path.toStdString());
    }
    return path;
}

} // namespace LibraryBackups
