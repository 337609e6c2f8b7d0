// Runs one Qt Quick Test file against the real "Velmora" QML module. Every run gets a fresh
// working directory, so the screens' shared database ("databases/VLMR.db") starts empty.
#include "app/app_setup.h"

#include <QDir>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        QStandardPaths::setTestModeEnabled(true);
        QDir::setCurrent(m_directory.path());
        setUpApplication();
    }

    void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }

private:
    QTemporaryDir m_directory;
};

QUICK_TEST_MAIN_WITH_SETUP(velmora, Setup)

#include "qml_test_runner.moc"
