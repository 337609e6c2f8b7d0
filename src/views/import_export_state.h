#pragma once

#include "services/song_service.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QStringListModel>
#include <QVariant>

// The state of the import and export screen. It reads the library's rows once, 200 ms after it is
// made, and writes those rows when the user exports (read again once an import has run, so an
// export never leaves out what was just imported). An import reads a CSV file and hands its
// records to the song service strictly one after another, each record's store requests finished
// before the next is looked at, and ends with one result line per record.
//
// Both take a path or a file URL, so that the screen's file dialogs are the only thing between
// the user and these functions. Parsing and encoding run on the thread pool; the window never
// waits for them.
class ImportExportState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The result of the last import, one "\n"-terminated line per record, possibly followed by
    // the message that ended it.
    Q_PROPERTY(QString resultText READ resultText NOTIFY resultChanged)
    // The same text line by line, for a list view that lays out only what is visible.
    Q_PROPERTY(QAbstractItemModel *resultLines READ resultLines CONSTANT)
    // "records done / records in the file" while an import runs, otherwise empty.
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressTextChanged)
    Q_PROPERTY(bool importing READ importing NOTIFY importingChanged)
    // True once the rows to export have been read.
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)

public:
    static constexpr int loadDelayMs = 200;

    explicit ImportExportState(QObject *parent = nullptr);
    explicit ImportExportState(SongService &service, QObject *parent = nullptr);

    QString resultText() const { return m_resultText; }
    QAbstractItemModel *resultLines() { return &m_resultLines; }
    QString progressText() const { return m_progressText; }
    bool importing() const { return m_importing; }
    bool loaded() const { return m_loaded; }
    QList<QStringList> rows() const { return m_rows; }

    // "velmora_songs_" + milliseconds since 1970 + ".csv", the name the save dialog proposes.
    Q_INVOKABLE static QString exportFileName();
    // Writes the rows read at load (or since the last import) to `location` (a path or a file URL), replacing what is there.
    Q_INVOKABLE void exportTo(const QVariant &location);
    // Imports the CSV file at `location`. An import asked for while one runs starts after it.
    Q_INVOKABLE void importFrom(const QVariant &location);

    static QString localPath(const QVariant &location);

signals:
    void resultChanged();
    void progressTextChanged();
    void importingChanged();
    void loadedChanged();
    // `message` says why the export failed; it is empty when the file was written.
    void exportFinished(bool succeeded, const QString &message);
    void importFinished();

private:
    QCoro::Task<> loadData();
    QCoro::Task<> exportFile(QString path);
    QCoro::Task<> runPendingImports();
    QCoro::Task<> importFile(QString path);

    void setProgress(const QString &text);
    void setImporting(bool importing);
    void setResult(const QString &text, const QStringList &lines);

    SongService &m_service;
    QList<QStringList> m_rows;
    bool m_rowsOutdated = false; // an import has run since the rows were read
    bool m_loaded = false;
    QString m_resultText;
    QStringListModel m_resultLines;
    QString m_progressText;
    QElapsedTimer m_progressClock;
    bool m_importing = false;
    QStringList m_pendingImports;
};
