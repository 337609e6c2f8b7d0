// Two starts of the real application on one library folder, as separate processes.
#include "app/app_setup.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// True only if a connection succeeds within 200 ms. False may just mean not yet, so a start is
// awaited by polling this.
bool listening(const QString &name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    return socket.waitForConnected(200);
}

// The built executable run in a folder of its own. The tests expect its library under "databases"
// in that working directory, so two objects given the same folder share a library.
class Velmora : public QProcess
{
public:
    explicit Velmora(const QString &folder)
    {
        setWorkingDirectory(folder);
        setProgram(QStringLiteral(VELMORA_EXECUTABLE));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the windows be made without a display; the rest of the
        // environment is inherited.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        setProcessEnvironment(environment);
    }
    ~Velmora() override
    {
        // The tests declare the temporary folder before the process, so this destructor runs
        // first. Waiting after the kill means the program has ended before its folder is deleted.
        if (state() != NotRunning) {
            kill();
            waitForFinished();
        }
    }
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void aSecondStartOnTheSameLibraryEndsAtOnce()
    {
        QTemporaryDir directory;
        const QString folder = directory.filePath("databases");
        const QString server = SingleInstance::serverName(folder);

        Velmora first(directory.path());
        first.start();
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(listening(server), 30000);
        // The song list has opened the library.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + "/VLMR.db"), 30000);

        // Same working directory, so the same library folder and the same server name as the first
        // start.
        Velmora second(directory.path());
        second.start();
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(second.readAllStandardError().contains("already running"), "the second start says nothing");
        // The second start must end without taking the first one down or stopping its server.
        QCOMPARE(first.state(), QProcess::Running);
        QVERIFY(listening(server));

        // Another library folder is another library: a start there runs beside the first.
        QTemporaryDir elsewhere;
        Velmora other(elsewhere.path());
        other.start();
        QVERIFY(other.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(listening(SingleInstance::serverName(elsewhere.filePath("databases"))), 30000);
        QCOMPARE(other.state(), QProcess::Running);
    }

    // A second start that cannot reach the first (it holds the lock but does not answer) shows a
    // window saying so, built from the application's own QML without a warning.
    void aSecondStartThatCannotReachTheFirstSaysSo()
    {
        QTemporaryDir directory;
        const QString folder = directory.filePath("databases");
        // Nothing has started here yet, so the folder for the lock file has to be made first.
        QVERIFY(QDir().mkpath(folder));
        QLockFile held(folder + "/VLMR.db.lock");
        // The test process owns the lock but runs no server, so the start below finds the lock
        // taken and nobody to connect to.
        QVERIFY(held.tryLock(0));

        Velmora second(directory.path());
        second.setArguments({QStringLiteral("--smoke-test")});
        second.start();
        QVERIFY(second.waitForFinished(30000));
        const QString errors = QString::fromLocal8Bit(second.readAllStandardError());
        // 3: its window was drawn, and it ends without opening the library.
        QCOMPARE(second.exitCode(), 3);
        QVERIFY2(errors.contains("already running on this library ("), qPrintable(errors));
        // Texts that QML loading and script errors leave on standard error; one match means the
        // window was not built cleanly.
        static const QRegularExpression qmlWarning(QStringLiteral("Error|\\.qml:|Unknown File|qml:"));
        QVERIFY2(!errors.contains(qmlWarning), qPrintable(errors));
        QVERIFY(!QFile::exists(folder + "/VLMR.db"));
    }

    void theLockOfACrashedStartIsTakenOver()
    {
        QTemporaryDir directory;
        const QString folder = directory.filePath("databases");
        const QString server = SingleInstance::serverName(folder);
        {
            Velmora crashed(directory.path());
            crashed.start();
            QVERIFY(crashed.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(listening(server), 30000);
            // A kill leaves the program no chance to remove its lock file, which the check after
            // this block relies on. Waiting for the server first means the start had got far
            // enough to take the lock.
            crashed.kill();
            QVERIFY(crashed.waitForFinished());
        }
        QVERIFY(QFile::exists(folder + "/VLMR.db.lock"));

        Velmora next(directory.path());
        next.start();
        QVERIFY(next.waitForStarted());
        // The same server name must answer again, so what the killed process left behind may block
        // neither the lock nor the socket.
        QTRY_VERIFY_WITH_TIMEOUT(listening(server), 30000);
        QCOMPARE(next.state(), QProcess::Running);
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
