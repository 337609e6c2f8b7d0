// The real application over a library of 1 000 songs, one of which has a chord sheet source of
// 200 MB (pasted or imported by mistake); the others are typical sheets of about 1.5 KB:
//   startup_200mb_field_to_list_ms  process start → the first frame that shows rows (median of 3)
//   search_open_200mb_field_rss_mb  resident memory once the search field was opened and a word
//                                   found only at the end of the huge source shows its one song
//   search_open_200mb_field_peak_rss_mb  the most resident memory up to then (VmHWM)
//   search_200mb_field_result_ms    the last key of that word → the frame that shows its song
// The library is written once per run in a temporary folder (the schema by the provider, the songs
// by SQLite straight). Each figure comes from this executable started again with --child in the
// library's folder, as bench_startup does: the application's start with a probe that reports.
#include "app/app_setup.h"
#include "bench_support.h"
#include "started_app.h"
#include "db/database_provider.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <string>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

namespace {

constexpr int librarySize = 1000;
constexpr qint64 hugeBytes = 200LL * 1024 * 1024;
constexpr int startupRuns = 3;
// Found only at the very end of the huge source.
const char *const hiddenWord = "zyxwaltz";

void prepareLibrary(const QString &directory)
{
    const QString folder = directory + QStringLiteral("/databases");
    {
        // The schema and our own tables, as the application makes them.
        DatabaseProvider provider(folder);
        provider.database().waitForFinished();
    }
    SQLite::Database db((folder + QStringLiteral("/VLMR.db")).toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Transaction transaction(db);
    SQLite::Statement insert(db, "INSERT INTO songs (songId, songName, artistName, source, itemSort) VALUES (?, ?, ?, ?, ?)");
    for (int i = 1; i <= librarySize; ++i) {
        std::string source;
        if (i == librarySize / 2) {
            const std::string line = "[C|G|Am|F][Dm7||G7|] la la la walking down the river side\n";
            source.reserve(size_t(hugeBytes) + 64);
            while (source.size() + line.size() < size_t(hugeBytes))
                source += line;
            source += std::string("[Am]") + hiddenWord + "\n";
        } else {
            source = typicalSheet(i).toStdString();
        }
        insert.bind(1, "song-" + std::to_string(i));
        insert.bind(2, (i == librarySize / 2 ? "Huge song " : "Song ") + std::to_string(i));
        insert.bind(3, "Artist " + std::to_string(i % 97));
        insert.bindNoCopy(4, source);
        insert.bind(5, i);
        insert.exec();
        insert.reset();
    }
    transaction.commit();
}

int runChild(int argc, char *argv[], bool search)
{
    StartedApplication started(argc, argv);
    QQuickWindow *window = started.window;
    QApplication &app = started.app;
    if (!window)
        return 1;

    const auto listCount = [window] {
        QQuickItem *list = findItem(window->contentItem(), "songList");
        return list ? list->property("count").toInt() : -1;
    };
    QElapsedTimer sinceKey;
    const auto searchWord = [&] {
        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        const QByteArray word(hiddenWord);
        for (qsizetype i = 0; i + 1 < word.size(); ++i)
            QTest::keyClick(window, word.at(i));
        new FrameProbe(
            window, [&] { return listCount() == 1; },
            [&] {
                std::printf("searched %.1f %ld %ld\n", sinceKey.nsecsElapsed() / 1e6, statusKb("VmRSS:"),
                            statusKb("VmHWM:"));
                std::fflush(stdout);
                QTimer::singleShot(0, &app, &QCoreApplication::quit);
            });
        sinceKey.start();
        QTest::keyClick(window, word.back());
    };
    new FrameProbe(
        window, [&] { return listCount() > 0; },
        [&] {
            std::printf("list %ld\n", statusKb("VmRSS:"));
            std::fflush(stdout);
            if (search)
                QTimer::singleShot(300, searchWord);
            else
                QTimer::singleShot(0, &app, &QCoreApplication::quit);
        });
    QTimer::singleShot(120000, &app, [] { qFatal("the application did not show the list or the song found"); });
    const int status = app.exec();
    closeSharedDatabase();
    return status;
}

// Runs the application once; the lines it reported, each timed from the process start.
QList<QPair<double, QList<QByteArray>>> runOnce(const QString &directory, const QString &mode)
{
    QProcess child;
    child.setWorkingDirectory(directory);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    QList<QPair<double, QList<QByteArray>>> lines;
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), mode});
    while (child.state() != QProcess::NotRunning || child.canReadLine()) {
        if (!child.canReadLine() && !child.waitForReadyRead(150000))
            break;
        while (child.canReadLine())
            lines.append({timer.nsecsElapsed() / 1e6, child.readLine().trimmed().split(' ')});
    }
    child.waitForFinished();
    return lines;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 2 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, qstrcmp(argv[2], "search") == 0);

    QCoreApplication app(argc, argv);
    QTemporaryDir directory;
    QElapsedTimer writing;
    writing.start();
    prepareLibrary(directory.path());
    std::fprintf(stderr, "library written in %.1f s\n", writing.nsecsElapsed() / 1e9);

    QList<double> startup;
    for (int run = 0; run < startupRuns; ++run) {
        for (const auto &[ms, words] : runOnce(directory.path(), QStringLiteral("startup"))) {
            if (words.value(0) == "list")
                startup << ms;
        }
    }
    double rssMb = -1, peakMb = -1, resultMs = -1;
    for (const auto &[ms, words] : runOnce(directory.path(), QStringLiteral("search"))) {
        if (words.value(0) == "searched") {
            resultMs = words.value(1).toDouble();
            rssMb = words.value(2).toDouble() / 1024;
            peakMb = words.value(3).toDouble() / 1024;
        }
    }
    if (startup.size() != startupRuns || rssMb < 0)
        fail("a run of the application did not report its frames");
    std::printf("startup_200mb_field_to_list_ms %.1f\n", median(startup));
    std::printf("search_open_200mb_field_rss_mb %.1f\n", rssMb);
    std::printf("search_open_200mb_field_peak_rss_mb %.1f\n", peakMb);
    std::printf("search_200mb_field_result_ms %.1f\n", resultMs);
    return 0;
}
