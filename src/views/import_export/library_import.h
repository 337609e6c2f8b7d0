#pragma once

#include "services/backup_service.h"
#include "services/import_export_service.h"
#include "services/song_service.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>

// The imports of CSV files into the library. Owned by the application, not by the import and
// export screen: an import runs to its end whatever screen is shown, and the screen and the
// drawer only show its progress and result. Imports asked for while one runs start after it, one
// at a time, each record's store requests finished before the next record is looked at.
class LibraryImport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(bool importing READ importing NOTIFY importingChanged)
    // "records done / records in the file" (or "読込中…" while the file is read) while an import
    // runs, otherwise empty.
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressTextChanged)

public:
    // With `backups`, the library is backed up before each file is imported.
    explicit LibraryImport(SongService &service, BackupService *backups = nullptr, QObject *parent = nullptr);

    // The application's instance, over the shared song service; QML reaches it as `LibraryImport`.
    static LibraryImport &shared();
    static LibraryImport *create(QQmlEngine *, QJSEngine *);

    bool importing() const { return m_importing; }
    QString progressText() const { return m_progressText; }

    // Imports the CSV file at the local path `path`; `shownName` names it in messages when the
    // path is empty (a location that is no file of this computer).
    void importFrom(const QString &path, const QString &shownName);

    // The result of the last import that ended: one line per processed record, the message that
    // stopped it if any, and the summary line last.
    QStringList resultLines() const { return m_resultLines; }

    // The result of the last import that ended is unseen until a screen showing the imports takes
    // it: one that is shown when the import ends (a screen on its way out, closed or replaced but
    // not yet deleted, leaves it), or else the next one opened.
    bool takeUnseenResult();

signals:
    void importingChanged();
    void progressTextChanged();
    // An import ended; resultLines() holds its result and `summary` its last line.
    void importFinished(const QString &summary);

private:
    struct Pending {
        QString path;
        QString shownName;
    };

    QCoro::Task<> runPendingImports();
    QCoro::Task<> importFile(Pending file);
    void finish(QStringList lines);
    void showProgress(ImportProgress progress);
    void setProgress(const QString &text);
    void setImporting(bool importing);

    ImportExportService m_service;
    QPointer<BackupService> m_backups;
    QList<Pending> m_pending;
    bool m_importing = false;
    QString m_progressText;
    QElapsedTimer m_progressClock;
    QStringList m_resultLines;
    bool m_unseenResult = false;
};
