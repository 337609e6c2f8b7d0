#include "app/app_setup.h"
#include "db/database_provider.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    setUpApplication();

    // SQLite runs inside this process; the database file is opened by the first store request.
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/app/MyApp.qml")));
    const int status = app.exec();
    // What was saved just before the window closed is written before the process ends.
    closeSharedDatabase();
    return status;
}
