#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

// What every run of the user interface shares (the application and the QML tests): the style,
// the locale and the fonts.
void setUpApplication();

class QQmlApplicationEngine;

// The start of the main window once this process may run on the library (see SingleInstance):
// what a run that ended inside a backup or a restore left is deleted, the daily backup is asked
// for, and the window "MyApp.qml" of the QML module is loaded into `engine`. main() and the
// start-up benchmark start the same way.
void startMainWindow(QQmlApplicationEngine &engine);

// One Velmora per library folder: two processes writing one library would interleave their
// writes and sort positions. The first start holds a lock file beside the database (a lock left
// by a crashed process is taken over) and listens on a local socket; a second start on the same
// folder asks the running one, over that socket, to bring its window to the front, and ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &dataFolder, QObject *parent = nullptr);

    // True when this process may run: it holds the lock, or no lock can be made at all (a folder
    // that cannot be written; the library then says what is wrong). False when another Velmora
    // runs on this folder; it has then been asked to come to the front if it could be reached.
    bool acquire();
    // Whether the running Velmora answered the request to come to the front.
    bool runningInstanceRaised() const { return m_raised; }
    QString lockPath() const { return m_lock.fileName(); }

    // The name of the local socket of the Velmora that runs on `dataFolder`.
    static QString serverName(const QString &dataFolder);

signals:
    // Another start was made on this folder; this process brought its windows to the front.
    void raiseRequested();

private:
    void raiseWindows();

    QString m_folder;
    QLockFile m_lock;
    QLocalServer m_server;
    bool m_raised = false;
};
