#pragma once

#include "db/database_connection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The copies of the library in `backups/`: how they are named, written and rotated. Below the
// services so that the opening of the library can keep a copy before it changes the file's
// tables (see LibrarySchema); BackupService builds its backups, list and restore on it.
//
// A copy is named by the local date and time it was taken ("VLMR_2024-05-01_21-30-05.db", with
// "_2", "_3", … for more copies in one second) and written under a temporary name
// (`partialSuffix`) that it bears only until it is complete.
namespace LibraryBackups {

inline constexpr int kept = 10;
inline const QString partialSuffix = QStringLiteral(".partial");

struct Name {
    QDateTime takenAt;
    int sequence = 1;
};
// The time and number a backup's file name holds; nothing for a name that is no backup's.
std::optional<Name> parseName(const QString &fileName);
// The backup file names in `folder`, oldest first.
QStringList files(const QString &folder);
// Deletes all but the newest `keep` backups of `folder`.
void prune(const QString &folder, int keep = kept);
// Copies every page of `source` into `destination` in one step, waiting for a lock that another
// program holds on either file for as long as the library waits for a lock.
void copyDatabase(SQLite::Database &destination, SQLite::Database &source);
// Writes a backup of the connection's library into `folder` (outside any transaction) and gives
// its path. Rotation is the caller's.
QString write(DatabaseConnection &connection, const QString &folder, const QDateTime &now);

} // namespace LibraryBackups
