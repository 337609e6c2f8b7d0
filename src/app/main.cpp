#include "app/app_setup.h"
#include "db/database_provider.h"
#include "services/backup_service.h"

#include <QDir>
#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickWindow>
#include <QStandardPaths>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

namespace {

// Shown when another Velmora holds the library but could not be asked to come to the front.
const char alreadyRunningWindow[] = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

ApplicationWindow {
    width: 420
    height: 160
    visible: true
    title: "Velmora"
    font.family: "Noto Sans JP"
    Material.theme: Material.Light
    Material.accent: Theme.primary

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 16
        Label {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: "Velmora はすでに起動しています。同じライブラリを二つの Velmora で同時に開くことはできません。"
        }
        Button {
            Layout.alignment: Qt.AlignRight
            text: "OK"
            focus: true
            onClicked: Qt.quit()
            Keys.onReturnPressed: Qt.quit()
            Keys.onEnterPressed: Qt.quit()
            Keys.onEscapePressed: Qt.quit()
        }
    }
}
)";

// Whether this executable is the one in the build folder (`make run`, the tests), as opposed to
// an installed copy.
bool runsFromBuildFolder()
{
    const QString executableFolder = QDir(QCoreApplication::applicationDirPath()).canonicalPath();
    const QString buildFolder = QDir(QStringLiteral(VELMORA_BUILD_DIR)).canonicalPath();
    return !buildFolder.isEmpty()
        && (executableFolder == buildFolder || executableFolder.startsWith(buildFolder + QLatin1Char('/')));
}

// The installed application keeps its library in the user's data folder ($XDG_DATA_HOME/velmora,
// the per-user application data folder on Windows), whatever folder it was started from; the
// library's path stays "databases/VLMR.db" below the working directory, so that folder becomes
// the working directory before anything opens the library. Started from the build folder it keeps
// the folder it was started from.
bool enterDataFolder()
{
    if (runsFromBuildFolder())
        return true;
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                               .filePath(QStringLiteral("velmora"));
    if (QDir().mkpath(folder) && QDir::setCurrent(folder))
        return true;
    std::fprintf(stderr, "Velmora cannot use its data folder %s.\n", qPrintable(QDir::toNativeSeparators(folder)));
    return false;
}

// --smoke-test: ends once the first frame of the window is drawn and the library is open, with 0
// when it could be opened for writing (an installed package's check that the application starts).
void quitAfterFirstFrame(QQmlApplicationEngine &engine)
{
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window) {
        QCoreApplication::exit(1);
        return;
    }
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [window] {
        QObject::disconnect(window, &QQuickWindow::frameSwapped, window, nullptr);
        dbProvider().access().then(window, [](QFuture<LibraryAccess> access) {
            int status = 0;
            try {
                status = access.result().writable() ? 0 : 2;
            } catch (const std::exception &error) {
                std::fprintf(stderr, "Velmora: the library could not be opened: %s\n", error.what());
                status = 2;
            }
            QCoreApplication::exit(status);
        });
    }, Qt::QueuedConnection);
}

} // namespace

int main(int argc, char *argv[])
{
    // A widget application: the system's print dialog is a widget dialog. The window stays Qt Quick.
    QApplication app(argc, argv);
    setUpApplication();
    const bool smokeTest = app.arguments().contains(QStringLiteral("--smoke-test"));
    if (!enterDataFolder())
        return 1;

    // One Velmora per library: decided before anything of the library is opened.
    SingleInstance instance(QDir::current().absoluteFilePath(DatabaseProvider::defaultDirectory()));
    if (!instance.acquire()) {
        if (instance.runningInstanceRaised()) {
            std::fprintf(stderr, "Velmora is already running on this library; its window was brought to the front.\n");
            return 0;
        }
        std::fprintf(stderr, "Velmora is already running on this library (%s).\n", qPrintable(instance.lockPath()));
        QQmlApplicationEngine notice;
        notice.loadData(QByteArray(alreadyRunningWindow));
        return notice.rootObjects().isEmpty() ? 1 : app.exec();
    }

    // SQLite runs inside this process; the database file is opened by the first store request.
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    // What a run that ended inside a backup or a restore left is deleted before anything starts.
    backupService().removeLeftovers();
    // Once a day, when the library changed since its newest backup: decided by the files as the
    // last run left them, so asked before the window's first read.
    backupService().backUpDaily();
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/app/MyApp.qml")));
    if (smokeTest)
        quitAfterFirstFrame(engine);
    const int status = app.exec();
    // What was saved just before the window closed is written before the process ends.
    closeSharedDatabase();
    return status;
}
