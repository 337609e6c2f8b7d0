#pragma once

#include "db/database_connection.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The write-ahead log found beside the library when it is opened ("VLMR.db-wal").
//
// SQLite replays any log that bears the library's name, whichever database wrote it and whatever
// the file has become since: a log copied from another computer, left by another database, or an
// old log of this very library put back by a sync tool, would replace the library's pages and be
// written into the file at the next checkpoint. So a log that holds frames is looked at before
// the library is used, and replayed only when it was written on top of the file as it is now.
//
// What ties a log to the file: every write transaction of ours (DatabaseConnection::markWrite)
// raises the row "generation" of our table `velmora_library` by one and writes the row "base",
// what the file itself held when the log began. Every transaction of a log written by this build
// therefore carries the page of these rows, whatever checkpoints came before (SQLite restarts the
// log after a checkpoint that took all of it; the first transaction after the restart carries the
// marks like any other). Since a checkpoint copies a prefix of the log's frames into the file,
// the file alone (read with `immutable=1`, which ignores the log) shows the generation of the
// last transaction it took in, never more than the log's view shows, never less than the base.
// So a log is the library's own when:
//  - the identity (a UUID in `velmora_library`) of the file alone equals the view's, and
//  - base ≤ the file's generation ≤ the view's generation: a log older than the file (the file
//    took in later transactions) shows a smaller generation; a log begun on a later state of the
//    file than the one beside it shows a larger base;
//  - or, for a file that has no identity yet (written before identities; its first start by this
//    build gave the identity in the log, e.g. while another program held the file), the base is
//    the fingerprint of that file ("file:" and the MD5 of its bytes) and equals the file's;
//  - and SQLite's full integrity_check passes on the view (run only for a log the marks accept:
//    one they refuse is set aside without it).
// This is a design of our own rather than one number raised once per run: a log written after a
// checkpoint of its run (SQLite restarts the log then) would not carry a once-per-run number, and
// a checkpoint copies frames into the file without a word, so neither SQLite's checkpoint sequence
// in the log header nor the file's change counter (which a write-ahead-log library does not raise
// at every transaction) says which state of the file a log began on. The marks cost one small page
// per transaction.
// A log not written by this build leaves the marks as the file has them (its frames do not touch
// that page), so one of this library passes as before; one written by an older build over a file
// since marked by this build shows no generation, and is older than the file.
// A file without an identity accepts a log without one (written before identities) only when the
// view is a library of our tables, and keeps the pair found in `backups/`.
//
// The pair (file and log) is first copied as found into `backups/log_<time>.partial/`; the folder
// bears its final name `log_<time>/` only when the log is set aside (or accepted without a way to
// compare), and is removed when the log is the library's own: a kill during the check leaves only
// the `.partial` folder, which the next start deletes (and checks the log again). A log that is
// not accepted is taken away (it stays in the kept folder) and the file is opened without it.
// When the copy cannot be made (a full disk), a log that is the library's own is accepted all
// the same; any other is left where it is and the file alone is read, never written.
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
        // The pair could not be copied (why); the log was then accepted only when it is the
        // library's own. Otherwise `readAlone` is set: the log stays where it is, unused, and the
        // file alone is to be read, never written.
        std::exception_ptr keepFailure;
        bool readAlone = false;
    };

    // What the file alone holds of ours, read without its log; `readable` is false when even
    // that could not be read (a checkpoint cut short can leave such a file).
    struct FileAlone {
        bool readable = false;
        std::optional<std::string> identity;
        qint64 generation = 0;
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
    static FileAlone readFileAlone(const QString &libraryPath);
    // The base a first log written on top of the file alone carries: its generation, or, for a
    // file without an identity, its fingerprint.
    static std::string baseOf(const QString &libraryPath, const FileAlone &alone);

    // Kept folders are first written as "<name>.partial" and renamed when they are to stay.
    static constexpr auto keptPrefix = "log_";
    static constexpr auto partialSuffix = ".partial";

    // For tests: called on the database thread while the check runs, after the pair was copied
    // and before anything is decided (where a kill of the process would stop it).
    static void setCheckHook(std::function<void()> hook);
};
