#pragma once

#include "services/import_export_service.h"
#include "services/song_service.h"
#include "views/common/screen_state.h"
#include "views/import_export/library_import.h"

#include <QCoroTask>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>
#include <QStringListModel>
#include <QVariant>

// The state of the import and export screen. An export reads the library as it is when the user
// asks for it, writing the rows as they are read (nothing of the library is kept by the screen, and
// an export never leaves out what was just imported). Imports are handed to the application's
// LibraryImport, which carries them on when the screen is closed; the screen shows the progress
// of the import that runs and the result lines of the imports that end while it is shown (and of
// one that ended while no such screen was shown).
//
// Both take what the screen's file dialogs hand back, with the dialog's folder for a name the user
// typed; parsing and encoding run on the thread pool, so the window never waits for them.
class ImportExportState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT

    // The result of the last import, one "\n"-separated line per record, then the message that
    // stopped it if any, then the summary line.
    Q_PROPERTY(QString resultText READ resultText NOTIFY resultChanged)
    // The same text line by line, for a list view that lays out only what is visible.
    Q_PROPERTY(QAbstractItemModel *resultLines READ resultLines CONSTANT)
    // "records done / records in the file" while an import runs, otherwise empty.
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressTextChanged)
    Q_PROPERTY(bool importing READ importing NOTIFY importingChanged)

public:
    static constexpr int loadDelayMs = 200;

    explicit ImportExportState(QObject *parent = nullptr);
    // The load's pause starts as the state is made, since tests and benchmarks make it outside QML.
    ImportExportState(SongService &service, LibraryImport &imports, QObject *parent = nullptr);

    QString resultText() const { return m_resultText; }
    QAbstractItemModel *resultLines() { return &m_resultLines; }
    QString progressText() const;
    bool importing() const;

    // "velmora_songs_" + milliseconds since 1970 + ".csv", the name the save dialog proposes.
    Q_INVOKABLE static QString exportFileName();
    // Writes the library as it is now to `location` (a URL or a path; a relative one is taken inside
    // `folder`), replacing what is there.
    Q_INVOKABLE void exportTo(const QVariant &location, const QVariant &folder = {});
    // Imports the CSV file at `location` (as for exportTo). An import asked for while one runs
    // starts after it.
    Q_INVOKABLE void importFrom(const QVariant &location, const QVariant &folder = {});

signals:
    void resultChanged();
    void progressTextChanged();
    void importingChanged();
    // `message` says where the file was written (its whole path), or why it was not.
    void exportFinished(bool succeeded, const QString &message);
    // The result lines now show an import that ended.
    void importFinished();

private:
    // `loaded` at once: an export reads the library when it is asked for.
    QCoro::Task<> load() override;
    QCoro::Task<> exportFile(QString path, QString shownName);
    void showResult(const QStringList &lines);

    ImportExportService m_service;
    QPointer<LibraryImport> m_imports;
    QString m_resultText;
    QStringListModel m_resultLines;
};
