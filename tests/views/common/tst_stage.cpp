// What the sheet viewers keep and hold on stage: the zoom's ladder, the dark sheet and the zoom
// kept for the next run of the application, and the screen saver held off over the session bus
// (against a stand-in screen saver on a bus of the test's own).
#include "views/common/stage_settings.h"
#include "views/common/stay_awake.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

namespace {

// Where the application keeps its settings: under its own name.
QSettings &stageFile()
{
    static QSettings file(QStringLiteral("Velmora"), QStringLiteral("Velmora"));
    file.sync();
    return file;
}

// Runs `script` (a statement about StageSettings) in a QML engine of its own, and returns what the
// engine's StageSettings holds afterwards, as "dark zoom" (or what `shown` says of it).
QString inFreshEngine(const QString &script,
                      const QString &shown = QStringLiteral("StageSettings.dark + ' ' + StageSettings.zoom"))
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(QStringLiteral("import QtQml\nimport Velmora\nQtObject {\n"
                                     "    property string state\n"
                                     "    Component.onCompleted: { %1; state = %2 }\n"
                                     "}\n").arg(script, shown).toUtf8(), QUrl());
    std::unique_ptr<QObject> object(component.create());
    if (!object)
        return component.errorString();
    return object->property("state").toString();
}

} // namespace

// The freedesktop screen saver, as the desktop offers it: Inhibit hands out cookies, UnInhibit
// takes them back.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QList<uint> held;
    int inhibitCalls = 0;

public slots:
    uint Inhibit(const QString &application, const QString &reason)
    {
        Q_UNUSED(reason)
        lastApplication = application;
        ++inhibitCalls;
        held.append(++m_lastCookie);
        return m_lastCookie;
    }

    void UnInhibit(uint cookie) { held.removeAll(cookie); }

public:
    QString lastApplication;

private:
    uint m_lastCookie = 40;
};

class TestStage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // A settings folder of this test's own, apart from the other tests running beside it.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
        QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
        stageFile().clear();
    }

    void zoomLadder_data()
    {
        QTest::addColumn<qreal>("from");
        QTest::addColumn<int>("steps");
        QTest::addColumn<qreal>("to");
        QTest::newRow("one up") << 1.0 << 1 << 1.1;
        QTest::newRow("one down") << 1.0 << -1 << 0.9;
        QTest::newRow("between rungs, up") << 1.05 << 1 << 1.1;
        QTest::newRow("between rungs, down") << 1.05 << -1 << 1.0;
        QTest::newRow("several") << 1.0 << 3 << 1.5;
        QTest::newRow("at the top") << 3.0 << 1 << 3.0;
        QTest::newRow("past the bottom") << 0.6 << -5 << 0.5;
        QTest::newRow("no step, out of range") << 7.0 << 0 << 3.0;
    }

    void zoomLadder()
    {
        QFETCH(qreal, from);
        QFETCH(int, steps);
        QFETCH(qreal, to);
        QCOMPARE(StageSettings::steppedZoom(from, steps), to);
    }

    // What one run sets, the next run finds; nothing else is written for it.
    void settingsSurviveARestart()
    {
        stageFile().clear();
        QCOMPARE(inFreshEngine(QStringLiteral("0")), QStringLiteral("false 1"));
        QCOMPARE(inFreshEngine(QStringLiteral("StageSettings.dark = true; StageSettings.zoomBy(2)")),
                 QStringLiteral("true 1.25"));
        QCOMPARE(inFreshEngine(QStringLiteral("0")), QStringLiteral("true 1.25"));
        QCOMPARE(stageFile().allKeys(), (QStringList{QStringLiteral("stage/dark"), QStringLiteral("stage/zoom")}));

        // A file edited by hand: a zoom out of range is held to it, one that is no number is 1.
        stageFile().setValue(QStringLiteral("stage/zoom"), 40);
        QCOMPARE(inFreshEngine(QStringLiteral("0")), QStringLiteral("true 3"));
        stageFile().setValue(QStringLiteral("stage/zoom"), QStringLiteral("big"));
        QCOMPARE(inFreshEngine(QStringLiteral("0")), QStringLiteral("true 1"));
        stageFile().clear();
    }

    // Every option of the settings screen is found again by the next run (a new StageSettings
    // reading the same file); values edited by hand into nonsense are taken as the defaults.
    void optionsSurviveARestart()
    {
        stageFile().clear();
        {
            StageSettings first;
            QCOMPARE(first.spelling(), QStringLiteral("auto"));
            QCOMPARE(first.pedalNext(), 0);
            QCOMPARE(first.pedalPrevious(), 0);
            QVERIFY(first.builtInPedals());
            QVERIFY(!first.bumpers());
            QVERIFY(!first.halfTurns());
            QCOMPARE(first.paper(), QStringLiteral("auto"));
            first.setSpelling(QStringLiteral("flat"));
            first.setPedalNext(Qt::Key_MediaNext);
            first.setPedalPrevious(Qt::Key_B);
            first.setBuiltInPedals(false);
            first.setBumpers(true);
            first.setHalfTurns(true);
            first.setPaper(QStringLiteral("letter"));
            // Refused: no such choice, a modifier alone, the key that cancels teaching.
            first.setSpelling(QStringLiteral("double"));
            first.setPaper(QStringLiteral("A3"));
            first.setPedalPrevious(Qt::Key_Shift);
            QCOMPARE(first.pedalPrevious(), 0);
            first.setPedalPrevious(Qt::Key_Escape);
            QCOMPARE(first.pedalPrevious(), 0);
            first.setPedalPrevious(Qt::Key_B);
        }
        const StageSettings next;
        QCOMPARE(next.spelling(), QStringLiteral("flat"));
        QCOMPARE(next.pedalNext(), int(Qt::Key_MediaNext));
        QCOMPARE(next.pedalPrevious(), int(Qt::Key_B));
        QVERIFY(!next.builtInPedals());
        QVERIFY(next.bumpers());
        QVERIFY(next.halfTurns());
        QCOMPARE(next.paper(), QStringLiteral("letter"));
        QCOMPARE(StageSettings::storedPaper(), QStringLiteral("letter"));
        QCOMPARE(stageFile().value(QStringLiteral("sheet/spelling")).toString(), QStringLiteral("flat"));

        stageFile().setValue(QStringLiteral("sheet/spelling"), QStringLiteral("double"));
        stageFile().setValue(QStringLiteral("print/paper"), QStringLiteral("A3"));
        stageFile().setValue(QStringLiteral("stage/pedalNext"), QStringLiteral("pedal"));
        stageFile().setValue(QStringLiteral("stage/pedalPrevious"), int(Qt::Key_Escape));
        stageFile().sync();
        const StageSettings edited;
        QCOMPARE(edited.spelling(), QStringLiteral("auto"));
        QCOMPARE(edited.paper(), QStringLiteral("auto"));
        QCOMPARE(edited.pedalNext(), 0);
        QCOMPARE(edited.pedalPrevious(), 0);
        stageFile().clear();
    }

    // The beat light's and the scrolling's options: off at first, and what one run turns on the
    // next run finds, under their own keys; whether the light runs is not kept.
    void stageOptionsSurviveARestart()
    {
        stageFile().clear();
        {
            StageSettings first;
            QVERIFY(!first.beatCountIn() && !first.beatClick() && !first.autoScroll() && !first.beatEdge());
            first.setBeatCountIn(true);
            first.setAutoScroll(true);
            first.setProperty("beatOn", true);
        }
        {
            StageSettings second;
            QVERIFY(second.beatCountIn());
            QVERIFY(!second.beatClick());
            QVERIFY(second.autoScroll());
            QVERIFY(!second.property("beatOn").toBool());
            second.setBeatClick(true);
            second.setBeatCountIn(false);
            second.setBeatEdge(true);
        }
        const StageSettings third;
        QVERIFY(!third.beatCountIn());
        QVERIFY(third.beatClick());
        QVERIFY(third.beatEdge());
        QCOMPARE(stageFile().allKeys(), (QStringList{QStringLiteral("stage/autoScroll"), QStringLiteral("stage/beatClick"),
                                                     QStringLiteral("stage/beatCountIn"), QStringLiteral("stage/beatEdge")}));
        stageFile().clear();
    }

    void keyNames()
    {
        QCOMPARE(StageSettings::keyName(0), QStringLiteral("なし"));
        QCOMPARE(StageSettings::keyName(Qt::Key_F8), QStringLiteral("F8"));
        QCOMPARE(StageSettings::keyName(Qt::Key_B), QStringLiteral("B"));
        QVERIFY(!StageSettings::keyName(Qt::Key_MediaNext).isEmpty());
        QVERIFY(StageSettings::teachable(Qt::Key_MediaNext));
        QVERIFY(StageSettings::teachable(Qt::Key_Tab));
        QVERIFY(!StageSettings::teachable(Qt::Key_Control));
        QVERIFY(!StageSettings::teachable(Qt::Key_Escape));
    }

    // The chord spelling: "auto" until chosen, kept for the next run; a value edited by hand into
    // none of the three reads as "auto".
    void spellingSurvivesARestart()
    {
        stageFile().clear();
        const QString spelling = QStringLiteral("StageSettings.spelling");
        QCOMPARE(inFreshEngine(QStringLiteral("0"), spelling), QStringLiteral("auto"));
        QCOMPARE(inFreshEngine(QStringLiteral("StageSettings.spelling = 'flat'"), spelling), QStringLiteral("flat"));
        QCOMPARE(inFreshEngine(QStringLiteral("0"), spelling), QStringLiteral("flat"));
        QCOMPARE(stageFile().value(QStringLiteral("sheet/spelling")).toString(), QStringLiteral("flat"));
        QCOMPARE(inFreshEngine(QStringLiteral("StageSettings.spelling = 'sharp'"), spelling), QStringLiteral("sharp"));
        // A value that is none of the three is refused; the one chosen before stays.
        QCOMPARE(inFreshEngine(QStringLiteral("StageSettings.spelling = 'Flat!'"), spelling), QStringLiteral("sharp"));
        QCOMPARE(inFreshEngine(QStringLiteral("0"), spelling), QStringLiteral("sharp"));
        stageFile().setValue(QStringLiteral("sheet/spelling"), QStringLiteral("b"));
        QCOMPARE(inFreshEngine(QStringLiteral("0"), spelling), QStringLiteral("auto"));
        stageFile().clear();
    }

    // A settings file that cannot be written (here a folder stands in its place): the change
    // holds for the run, and only the run's first failure is announced.
    void aSettingThatCannotBeWrittenHoldsForTheRunAndIsAnnouncedOnce()
    {
        stageFile().clear();
        const QString file = stageFile().fileName();
        QFile::remove(file);
        QVERIFY(QDir().mkpath(file));
        StageSettings settings;
        QSignalSpy failed(&settings, &StageSettings::saveFailed);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("settings file could not be written")));

        settings.setDark(true);
        settings.zoomBy(1);

        QCOMPARE(failed.count(), 1);
        QVERIFY(settings.dark());
        QCOMPARE(settings.zoom(), 1.1);
        QVERIFY(QDir(file).removeRecursively());
        stageFile().clear();
    }

    // Two viewers on show at once (one replacing the other) hold the screen saver once; it is
    // released when the last goes.
    void screenSaverHeldWhileActive()
    {
        QProcess bus;
        bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!bus.waitForStarted(5000))
            QSKIP("No dbus-daemon to run a session bus on");
        QVERIFY(bus.waitForReadyRead(5000));
        const QByteArray address = bus.readLine().trimmed();
        // Before anything in this process has asked for the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);

        QDBusConnection service = QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("screensaver"));
        QVERIFY(service.isConnected());
        FakeScreenSaver screenSaver;
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver, QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));

        {
            StayAwake first;
            StayAwake second;
            QSignalSpy held(&first, &StayAwake::heldChanged);
            first.setActive(true);
            QTRY_VERIFY(first.held());
            QCOMPARE(screenSaver.held.size(), 1);
            QCOMPARE(screenSaver.lastApplication, QStringLiteral("Velmora"));

            // The next song's viewer comes, the old one goes: no second request, no release.
            second.setActive(true);
            first.setActive(false);
            QTest::qWait(100);
            QCOMPARE(screenSaver.inhibitCalls, 1);
            QCOMPARE(screenSaver.held.size(), 1);
            QVERIFY(second.held());

            second.setActive(false);
            QTRY_VERIFY(screenSaver.held.isEmpty());
            QVERIFY(!first.held());
            QCOMPARE(held.count(), 2);
        }
        // Asked and released before the answer came: released all the same.
        {
            StayAwake brief;
            brief.setActive(true);
            brief.setActive(false);
        }
        QTRY_COMPARE(screenSaver.inhibitCalls, 2);
        QTRY_VERIFY(screenSaver.held.isEmpty());

        QDBusConnection::disconnectFromBus(QStringLiteral("screensaver"));
        bus.terminate();
        bus.waitForFinished(5000);
    }

private:
    QTemporaryDir m_settingsFolder;
};

QTEST_MAIN(TestStage)
#include "tst_stage.moc"
