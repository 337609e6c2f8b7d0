#include "app/app_setup.h"
#include "db/database_provider.h"

#include <QDir>
#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>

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

} // namespace

int main(int argc, char *argv[])
{
    // A widget application: the system's print dialog is a widget dialog. The window stays Qt Quick.
    QApplication app(argc, argv);
    setUpApplication();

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
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/app/MyApp.qml")));
    const int status = app.exec();
    // What was saved just before the window closed is written before the process ends.
    closeSharedDatabase();
    return status;
}
