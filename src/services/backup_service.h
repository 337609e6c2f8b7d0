#pragma once

#include "db/database_provider.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

#include <stdexcept>

// A backup file that is not a readable library of our tables: listed as such, never restored.
class UnreadableBackupError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One file in the backups folder, as the restore list shows it.
struct BackupInfo {
    QString path;
    // When it was taken (from its name: the backups are named by local date and time).
    QDateTime takenAt;
    // A library of our tables that passes SQLite's quick check; only then are the counts known.
    bool readable = false;
    qint64 songs = 0;
    qint64 playlists = 0;
};

// Copies of the library in `backups/` beside the library's folder (`databases/`), written with
// SQLite's online backup on the database thread, so that a copy is consistent and the window never
// waits for it. A copy is named by the date and time it was taken ("VLMR_2024-05-01_21-30-05.db")
// and the newest `keptBackups` are kept. A copy is written under a temporary name and renamed when
// complete, so a half-written file never looks like a backup.
//
// A backup taken for the user's safety (before an import, once a day) never stops what it protects:
// its failure is logged and announced once through `failed`, and the import or the start goes on.
class BackupService : public QObject
{
    Q_OBJECT

public:
    static constexpr int keptBackups = 10;
    // A backup being written, a restore's copy beside the library, a damaged library's kept folder
    // being filled: the names they bear until they are complete.
    static inline const QString partialSuffix = QStringLiteral(".partial");
    static inline const QString restoringSuffix = QStringLiteral(".restoring");
    static inline const QString damagedPrefix = QStringLiteral("damaged_");

    // `folder` empty: `backups` beside the folder of the provider's library.
    explicit BackupService(DatabaseProvider &provider, QString folder = {}, QObject *parent = nullptr);

    QString folder() const { return m_folder; }
    static QString folderFor(const QString &libraryPath);

    // Writes a backup now, behind every request issued so far: it holds what they wrote, and
    // nothing of a request issued later. The future holds its path or fails with the reason.
    QFuture<QString> backUp();
    // Called before anything is imported into the library (a CSV or ChordPro file). Issued at once,
    // so the copy holds the library as it was before the first imported record, even when the
    // caller does not wait. Never fails: a failure is logged and announced through `failed`.
    QFuture<void> backUpBeforeImport();
    // At start-up: a backup when none was taken today (by `now`'s local date) and the library file
    // changed after the newest backup. Call it before anything opens the library: whether the
    // library changed is told by its files' times as the last run left them. The future says
    // whether a backup was written; a failure is announced as for backUpBeforeImport.
    QFuture<bool> backUpDaily(const QDateTime &now = QDateTime::currentDateTime());

    // Every backup in the folder, newest first, each looked into on Qt's thread pool.
    QFuture<QList<BackupInfo>> backups() const;
    // Replaces the library with the backup at `path`, after a full integrity check of it and a
    // backup of the library as it is now (when that backup fails, nothing is replaced). Fails with
    // UnreadableBackupError for a file that is not a readable library of our tables. The screens
    // see the replaced library as changed (their change counts move) and read it again.
    // A library opened for reading only because it is damaged, or one that cannot be opened at
    // all, is not copied but kept as its files are, in a folder of `backups/`; the future then
    // holds that folder (otherwise it is empty), and the library is written as usual afterwards.
    // A write-protected library is not replaced.
    QFuture<QString> restore(const QString &path);

    // At start-up, before the library is opened: deletes what an unfinished backup or restore left
    // (a backup's temporary file and its journal, a restore's copy beside the library, a kept
    // folder not yet complete). On the calling thread; it only deletes files.
    void removeLeftovers();
    static void removeLeftovers(const QString &libraryPath, const QString &folder);

    // What `path` holds (on the calling thread). `fullCheck` runs integrity_check instead of
    // quick_check.
    static BackupInfo inspect(const QString &path, bool fullCheck = false);
    // The backup file names in `folder`, oldest first.
    static QStringList backupFiles(const QString &folder);
    // Deletes all but the newest `keep` backups of `folder`.
    static void prune(const QString &folder, int keep = keptBackups);
    // Writes a backup of the connection's library into `folder` (on the database thread, outside
    // any transaction) and gives its path. Rotation is the caller's.
    static QString writeBackup(DatabaseConnection &connection, const QString &folder, const QDateTime &now);

    // For tests: called on the database thread once a restore is written and before it is taken
    // into the file (where a kill of the process would stop it).
    void setRestoreHook(std::function<void()> hook) { m_restoreHook = std::move(hook); }

    // The folders of `backups/` that keep files as they were found: a log that was not the
    // library's own (`log_…`) and a library restored over (`damaged_…`). Newest first.
    struct KeptFolder {
        QString path;
        QDateTime keptAt;
        bool log = false; // a log, or else a library restored over
        qint64 bytes = 0;
    };
    QFuture<QList<KeptFolder>> keptFolders() const;
    static QList<KeptFolder> keptFoldersIn(const QString &folder);
    // Deletes one of them (on Qt's thread pool); fails for anything that is not one of them.
    QFuture<void> removeKeptFolder(const QString &path) const;

signals:
    // A backup for the user's safety failed; `message` says so in Japanese (the reason is logged).
    void failed(const QString &message);
    // backUp() wrote the backup at `path` (said on this object's thread, as the future ends).
    void backupWritten(const QString &path);

private:
    void announceFailure(const QString &what, std::exception_ptr failure);

    DatabaseProvider &m_provider;
    QString m_folder;
    std::function<void()> m_restoreHook;
};

// The shared service over the shared library, created on first use.
BackupService &backupService();
