// Start-up and viewer figures of the real application, each the median of several runs:
//   startup_to_list_ms     process start → the first frame that shows rows of a 10 000-song library
//   startup_rss_mb         resident memory at that frame
//   open_song_to_sheet_ms  click on a 120-line song → the first frame that shows its first page
// The library is written through the stores beforehand. Each run starts this executable again
// with --child in the library's folder; the child is the application (the start of main.cpp:
// QApplication, the single-instance lock and socket, the leftovers, the daily backup) with a probe that reports the two frames on stdout, and the parent times them.
#include "app/app_setup.h"
#include "bench_support.h"
#include "started_app.h"
#include "dao/song_dao.h"
#include "db/database_provider.h"

#include <QElapsedTimer>
#include <QFile>
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

namespace {

constexpr int librarySize = 10000;
constexpr int runs = 5;

QString songSource(int lines)
{
    QStringList text;
    for (int i = 0; i < lines; ++i) {
        if (i % 10 == 0)
            text << QStringLiteral("{comment:Verse %1}").arg(i / 10 + 1);
        else if (i % 3 == 0)
            text << QStringLiteral("words of line %1").arg(i);
        else
            text << QStringLiteral("[C|G|Am|F][Dm7||G7|][Em][Bb|Eb]");
    }
    return text.join(QLatin1Char('\n'));
}

void prepareLibrary(const QString &directory)
{
    DatabaseProvider provider(directory + QStringLiteral("/databases"));
    SongDao songs(provider);
    const QString shortSource = songSource(12);
    for (int i = 1; i < librarySize; ++i)
        songs.createSong(Song{QStringLiteral("song-%1").arg(i), QStringLiteral("Song %1").arg(i),
                              QStringLiteral("Artist %1").arg(i % 97), shortSource, i});
    // The top row is the song that is opened.
    songs.createSong(Song{QStringLiteral("long-song"), QStringLiteral("Long song"), QStringLiteral("Band"),
                          songSource(120), librarySize});
    const QList<Song> stored = songs.getSongs().result();
    if (stored.size() != librarySize)
        qFatal("the library holds %lld songs", static_cast<long long>(stored.size()));
}

int runChild(int argc, char *argv[])
{
    StartedApplication started(argc, argv);
    QQuickWindow *window = started.window;
    QApplication &app = started.app;
    if (!window)
        return 1;

    QElapsedTimer sinceClick;
    auto openSong = [&] {
        QQuickItem *list = findItem(window->contentItem(), "songList");
        const QPointF row = list->mapToScene(QPointF(list->width() / 3, 30));
        new FrameProbe(
            window,
            [&] {
                QQuickItem *pager = findItem(window->contentItem(), "pager");
                return pager && pager->property("count").toInt() > 0;
            },
            [&] {
                std::printf("sheet %.1f\n", sinceClick.nsecsElapsed() / 1e6);
                std::fflush(stdout);
                QTimer::singleShot(0, &app, &QCoreApplication::quit);
            });
        sinceClick.start();
        QTest::mouseClick(window, Qt::LeftButton, {}, row.toPoint());
    };

    new FrameProbe(
        window,
        [&] {
            QQuickItem *list = findItem(window->contentItem(), "songList");
            return list && list->property("count").toInt() > 0;
        },
        [&] {
            std::printf("list %ld\n", statusKb("VmRSS:"));
            std::fflush(stdout);
            // Lets the start settle, as a user's first click would.
            QTimer::singleShot(500, openSong);
        });
    QTimer::singleShot(20000, &app, [] { qFatal("the application did not show the song or the list"); });
    const int status = app.exec();
    closeSharedDatabase();
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);

    QCoreApplication app(argc, argv);
    QTemporaryDir directory;
    prepareLibrary(directory.path());

    QList<double> startup, rss, sheet;
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        child.setWorkingDirectory(directory.path());
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);

        QElapsedTimer timer;
        timer.start();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
        while (child.state() != QProcess::NotRunning || child.canReadLine()) {
            if (!child.canReadLine() && !child.waitForReadyRead(30000))
                break;
            while (child.canReadLine()) {
                const QList<QByteArray> words = child.readLine().trimmed().split(' ');
                if (words.value(0) == "list") {
                    startup << timer.nsecsElapsed() / 1e6;
                    rss << words.value(1).toDouble() / 1024;
                } else if (words.value(0) == "sheet") {
                    sheet << words.value(1).toDouble();
                }
            }
        }
        child.waitForFinished();
        std::printf("run %d: list %.1f ms, %.1f MB, sheet %.1f ms\n", run + 1, startup.value(run), rss.value(run),
                    sheet.value(run));
    }
    if (startup.size() != runs || sheet.size() != runs) {
        std::fprintf(stderr, "a run of the application did not report its frames\n");
        return 1;
    }
    std::printf("startup_to_list_ms %.1f\n", median(startup));
    std::printf("startup_rss_mb %.1f\n", median(rss));
    std::printf("open_song_to_sheet_ms %.1f\n", median(sheet));
    return 0;
}
