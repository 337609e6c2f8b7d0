#pragma once

#include "print/sheet_document.h"

#include <QCoroTask>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// Chord sheets on paper, for the viewers and the playlist's songs screen: a song, or a whole
// playlist in its entries' keys, written as a PDF file or sent to a printer. One per application
// (a QML singleton), so that a file being written is finished and announced whatever screen is
// shown by then. The pages are drawn on Qt's thread pool; `progress` follows a set list's songs.
class SheetOutput : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // While a PDF is written or pages are sent to the printer; a second request waits for none.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // 0 … 1 while busy.
    Q_PROPERTY(qreal progress READ progress NOTIFY progressChanged)

public:
    explicit SheetOutput(QObject *parent = nullptr);
    ~SheetOutput() override;

    bool busy() const { return m_busy; }
    qreal progress() const { return m_progress; }

    // The file name the save dialog proposes: `name` made safe as a file name
    // (FileLocation::safeFileName), and ".pdf".
    Q_INVOKABLE static QString fileNameFor(const QString &name);

    // The song that `songState` (a viewer's state, with songName, artistName and source) holds,
    // transposed by keyShift, written to `location` (a URL or a path from the save dialog; a
    // relative one is taken inside `folder`), replacing what is there.
    Q_INVOKABLE void saveSong(const QVariant &location, const QVariant &folder, QObject *songState, int keyShift);
    Q_INVOKABLE void printSong(QObject *songState, int keyShift);
    // The playlist's running order and all its songs, each in its entry's key.
    Q_INVOKABLE void savePlaylist(const QVariant &location, const QVariant &folder, const QString &playlistId);
    Q_INVOKABLE void printPlaylist(const QString &playlistId);

    // The print dialog needs a widget application; without one, printing says so.
    static bool printingPossible();

signals:
    void busyChanged();
    void progressChanged();
    // The end of a request, told as a sentence for a notice.
    void finished(bool succeeded, const QString &message);

private:
    enum class Target { Pdf, Printer };
    QCoro::Task<> outputPlaylist(Target target, QString path, QString shownName, QString playlistId);
    void write(const QString &path, const QString &shownName, PrintedSheets sheets);
    void print(PrintedSheets sheets);
    void watch(QFuture<QString> future, const QString &success);
    void setBusy(bool busy);
    void setProgress(qreal progress);
    // A request refused before anything started (busy, a file that is not local, no printer).
    bool refuse(const QString &message);

    bool m_busy = false;
    qreal m_progress = 0;
    QFutureWatcher<QString> m_watcher;
    QString m_successMessage;
};
