#include "app/app_setup.h"
#include "db/database_provider.h"

#include <QDir>
#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickWindow>
#include <QStandardPaths>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

namespace {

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

// Loads a window of the QML module "Velmora" (its files and singletons, Theme included, are
// compiled in under qrc:/qt/qml).
void loadWindow(QQmlApplicationEngine &engine, const char *file)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/app/") + QLatin1String(file)));
}

// --smoke-test: ends once the first frame of the window is drawn, with the status that `status`
// then gives (an installed package's check that the application starts).
template<typename Status>
void quitAfterFirstFrame(QQmlApplicationEngine &engine, Status status)
{
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window) {
        QCoreApplication::exit(1);
        return;
    }
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [window, status] {
        QObject::disconnect(window, &QQuickWindow::frameSwapped, window, nullptr);
        status(window);
    }, Qt::QueuedConnection);
}

// The main window's smoke test: 0 when the library could be opened for writing.
void exitWithLibraryAccess(QQuickWindow *window)
{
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
}

// A second start's smoke test once its window is drawn: another Velmora holds the library.
constexpr int alreadyRunningStatus = 3;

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
        loadWindow(notice, "AlreadyRunning.qml");
        if (notice.rootObjects().isEmpty())
            return 1;
        if (smokeTest)
            quitAfterFirstFrame(notice, [](QQuickWindow *) { QCoreApplication::exit(alreadyRunningStatus); });
        return app.exec();
    }

    // SQLite runs inside this process; the database file is opened by the first store request.
    QQmlApplicationEngine engine;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    startMainWindow(engine);
    if (smokeTest)
        quitAfterFirstFrame(engine, exitWithLibraryAccess);
    const int status = app.exec();
    // What was saved just before the window closed is written before the process ends.
    closeSharedDatabase();
    return status;
}
