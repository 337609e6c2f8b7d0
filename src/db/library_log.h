#pragma once

#include "db/database_connection.h"

#include <QString>

#include <memory>

// The write-ahead log found beside the library when it is opened ("VLMR.db-wal").
//
// SQLite replays any log that bears the library's name, whichever database wrote it: a log copied
// from another computer, or left by another database, would replace the library's pages and be
// written into the file at the next checkpoint. So a log that holds frames is looked at before the
// library is used. The pair (file and log) is first kept exactly as found in a folder of
// `backups/`; the log is then accepted only when the library it gives is this library:
//  - the identity stored in our own table ("velmora_library") is the one the file read alone
//    (without its log) holds, and
//  - SQLite's full integrity_check passes on the file read with its log.
// A file that has no identity yet (written before identities existed) accepts a log only when the
// view is a library of our tables, still without an identity, and passes the check. A log that is
// not accepted is taken away (it stays in the kept folder), and the file is opened without it.
class LibraryLog
{
public:
    struct Outcome {
        // The file opened with its log when the log was accepted; null otherwise.
        std::unique_ptr<DatabaseConnection> connection;
        // The folder that holds the pair as found: left when the log was set aside, or when it was
        // accepted without an identity to compare; empty when nothing needed keeping.
        QString keptFolder;
        bool setAside = false;
    };

    // Whether `libraryPath` has a log beside it that holds at least one frame.
    static bool hasFrames(const QString &libraryPath);
    // Keeps, checks and accepts or sets aside the log beside `libraryPath`; `backupFolder` is where
    // the kept folder is made. Throws when the log cannot be checked or could not be taken away
    // safely; the files are then as they were.
    static Outcome check(const QString &libraryPath, const QString &backupFolder, int busyTimeoutMs);

    // The library's identity as held by the file alone, without any log (nothing when it has none
    // yet). Throws when the file alone cannot be read.
    static std::optional<std::string> identityOfFileAlone(const QString &libraryPath);

    // Kept folders are first written as "<name>.partial" and renamed when complete.
    static constexpr auto keptPrefix = "log_";
    static constexpr auto partialSuffix = ".partial";
};
