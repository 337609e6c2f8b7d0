#include "app/app_setup.h"

#include "services/backup_service.h"
#include "util/log_categories.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QWindow>

void startMainWindow(QQmlApplicationEngine &engine)
{
    // What a run that ended inside a backup or a restore left is deleted before anything starts.
    backupService().removeLeftovers();
    // Once a day, when the library changed since its newest backup: decided by the files as the
    // last run left them, so asked before the window's first read.
    backupService().backUpDaily();
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/app/MyApp.qml")));
}

namespace {

// The texts of Qt Quick's file dialog that Debian's Japanese translations of Qt 6.4 leave out.
class QuickDialogTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "FileDialog") != 0 || !sourceText)
            return {};
        if (qstrcmp(sourceText, "File name") == 0)
            return QStringLiteral("ファイル名");
        if (qstrcmp(sourceText, "Filter") == 0)
            return QStringLiteral("種類");
        return {};
    }
};

void loadQtTranslations()
{
    if (!QCoreApplication::instance())
        return;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // "qt_ja" gathers qtbase's texts; the Qt Quick dialogs' are in qtdeclarative's.
    for (const QString &catalog : {QStringLiteral("qt"), QStringLiteral("qtdeclarative")}) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QLocale(), catalog, QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
        } else {
            qCInfo(uiLog, "Velmora: Qt's %s translations were not found in %s", qPrintable(catalog), qPrintable(folder));
            delete translator;
        }
    }
    QCoreApplication::installTranslator(new QuickDialogTexts(QCoreApplication::instance()));
}

} // namespace

void setUpApplication()
{
    QGuiApplication::setApplicationName(QStringLiteral("Velmora"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Velmora"));
    // Dates, numbers and Qt's own texts (file dialogs, standard buttons) in Japanese: the
    // translations of Qt are Debian's (qt6-translations-l10n); without them Qt speaks English.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    loadQtTranslations();
    QQuickStyle::setStyle(QStringLiteral("Material"));

    // "Noto Sans JP" is served by the installed Noto Sans CJK JP.
    QFont::insertSubstitution(QStringLiteral("Noto Sans JP"), QStringLiteral("Noto Sans CJK JP"));
    QGuiApplication::setFont(QFont(QStringLiteral("Noto Sans JP")));

    // The chord slots' font travels with the application under the family name "chords".
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/qt/qml/Velmora/fonts/chords.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty())
        QFont::insertSubstitution(QStringLiteral("chords"), families.first());

    // The icons are the Material icon font's ligatures ("music_note", "folder", ...).
    QFontDatabase::addApplicationFont(QStringLiteral(":/qt/qml/Velmora/fonts/MaterialIcons-Regular.ttf"));
}

namespace {

constexpr int connectTimeoutMs = 2000;
const QByteArray raiseRequest = QByteArrayLiteral("raise\n");
const QByteArray raiseAnswer = QByteArrayLiteral("raised\n");

} // namespace

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent)
    : QObject(parent)
    , m_folder(QDir(dataFolder).absolutePath())
    , m_lock(QDir(m_folder).filePath(QStringLiteral("VLMR.db.lock")))
{
    // The lock lives as long as the process: only a process that is gone makes it stale, never
    // its age.
    m_lock.setStaleLockTime(0);
}

QString SingleInstance::serverName(const QString &dataFolder)
{
    // A short name (socket paths are limited in length) that differs per library folder.
    const QString folder = QFileInfo(dataFolder).absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("velmora-") + QString::fromLatin1(hash);
}

bool SingleInstance::acquire()
{
    if (!QDir().mkpath(m_folder))
        return true;
    if (m_lock.tryLock(0)) {
        const QString name = serverName(m_folder);
        // A socket left by a crashed process would make listen() fail; the lock says it is stale.
        QLocalServer::removeServer(name);
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                    if (!socket->readAll().contains(raiseRequest.trimmed()))
                        return;
                    raiseWindows();
                    socket->write(raiseAnswer);
                    socket->flush();
                });
            }
        });
        if (!m_server.listen(name))
            qCWarning(uiLog, "Velmora: cannot listen on %s: %s", qPrintable(name), qPrintable(m_server.errorString()));
        return true;
    }
    if (m_lock.error() != QLockFile::LockFailedError) {
        // The lock file cannot be made (no permission): run; the library says what is wrong.
        qCWarning(uiLog, "Velmora: cannot create %s", qPrintable(m_lock.fileName()));
        return true;
    }

    QLocalSocket socket;
    socket.connectToServer(serverName(m_folder));
    if (socket.waitForConnected(connectTimeoutMs)) {
        socket.write(raiseRequest);
        socket.flush();
        QByteArray answer;
        while (!answer.contains('\n') && socket.waitForReadyRead(connectTimeoutMs))
            answer += socket.readAll();
        m_raised = answer.startsWith(raiseAnswer.trimmed());
        socket.disconnectFromServer();
    }
    return false;
}

void SingleInstance::raiseWindows()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible())
            continue;
        if (window->windowStates() & Qt::WindowMinimized)
            window->showNormal();
        window->raise();
        window->requestActivate();
        // Where the window system refuses to hand over the focus, the taskbar entry asks for it.
        window->alert(0);
    }
    emit raiseRequested();
}
