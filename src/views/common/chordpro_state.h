#pragma once

#include "services/chordpro_service.h"
#include "views/songs/song_screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringListModel>
#include <QVariant>
#include <QVariantMap>
#include <QVariantList>

// ChordPro files for the screens: the library to a folder and files into the library (IMPORT／
// EXPORT), one song from its viewer or editor, a playlist from its song list. Each screen makes
// its own. Files are written and read on the thread pool; the window never waits. An import runs
// to its end even when the screen that started it is closed (its songs are stored one by one and
// must not stop half-way unseen); only its result is then not shown.
class ChordProState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // True while a file is being written or an import runs.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The last import's result: a line per file, the report of what was not carried, a summary.
    Q_PROPERTY(QString resultText READ resultText NOTIFY resultChanged)
    // The same text line by line, for a list view that lays out only what is visible.
    Q_PROPERTY(QAbstractItemModel *resultLines READ resultLines CONSTANT)

public:
    explicit ChordProState(QObject *parent = nullptr);

    bool busy() const { return m_busy; }
    QString resultText() const { return m_resultText; }
    QAbstractItemModel *resultLines() { return &m_resultLines; }

    // "name - artist.chordpro", the name a save dialog proposes.
    Q_INVOKABLE static QString songFileName(const QString &name, const QString &artist);
    // The same for the song that a viewer or editor read.
    Q_INVOKABLE static QString fileNameOf(SongScreenState *screenState);
    // The locations are what the file dialogs hand back (URLs or paths; a relative one is taken
    // inside `folder`).
    Q_INVOKABLE void exportLibrary(const QVariant &folder);
    // The song that a viewer or editor read, with the editor's unsaved `edits` ("songName",
    // "artistName", "source", as its save takes them) in place of what was read.
    Q_INVOKABLE void exportSong(SongScreenState *screenState, const QVariantMap &edits, const QVariant &location,
                                const QVariant &folder = {});
    // Every song of the playlist in its entry's key: one file per song in the folder `location`,
    // or, with oneFile, the file `location` holding them all.
    Q_INVOKABLE void exportPlaylist(const QString &playlistId, const QVariant &location, bool oneFile,
                                    const QVariant &folder = {});
    Q_INVOKABLE void importFiles(const QVariantList &locations, const QVariant &folder = {});
    // Every ChordPro file of the folder and its subfolders (ChordProFiles::inFolder).
    Q_INVOKABLE void importFolder(const QVariant &folder);
    // What was dropped on the screen: folders stand for their ChordPro files, files for
    // themselves, except the CSV files, which are for the CSV import: their local paths are given
    // back, and nothing is imported here when they are all there is.
    Q_INVOKABLE QStringList importDropped(const QVariantList &locations);

signals:
    void busyChanged();
    void resultChanged();
    // An export ended; `message` says what was written or why not.
    void exportFinished(bool succeeded, const QString &message);
    // An import ended and `resultText` shows it; `songCount` songs were added to the library.
    void importFinished(int songCount);

private:
    QCoro::Task<> runExportLibrary(QString folder, QString shownFolder);
    QCoro::Task<> runExportSong(ChordPro::Song song, QString path, QString shownName);
    QCoro::Task<> runExportPlaylist(QString playlistId, QString path, QString shownName, bool oneFile);
    QCoro::Task<> runImport(QStringList paths, QStringList shownNames);
    // Lists the folders among `paths` on the thread pool, then imports what was found;
    // `notLocal` names the locations that are no files of this computer.
    QCoro::Task<> runImportFound(QStringList paths, QStringList notLocal);
    void showResult(const QStringList &lines);
    void setBusy(bool busy);
    void finishExport(const ChordProExportResult &result, const QString &shownFolder);

    ChordProService m_service;
    bool m_busy = false;
    QString m_resultText;
    QStringListModel m_resultLines;
};
