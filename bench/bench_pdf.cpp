// Chord sheets to PDF: one 120-line song (the median of several runs), a 25-song set list written
// on the thread pool as the playlist screen writes it, and the longest pause of the UI thread's
// event loop meanwhile; then the first set list of a new process, once the paper font's copy is in
// the cache folder (what every run but the very first pays), and the resident memory that first
// PDF adds: the process's own (pdf_font_rss_mb) and the pages of mapped files, the font copy's
// above all, which the system can drop and read again (pdf_font_file_rss_mb). A run that writes no
// PDF prints no figure.
#include "app/app_setup.h"
#include "bench_support.h"
#include "print/sheet_renderer.h"
#include "stall_meter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// A song of `lines` lines: bar rows, lyrics (Japanese and Latin), a comment now and then and a
// page break every 40 lines.
QString songSource(int lines, int seed)
{
    QStringList rows;
    for (int i = 0; i < lines; ++i) {
        if (i % 40 == 39)
            rows << QStringLiteral("[nextpage]");
        else if (i % 10 == 0)
            rows << QStringLiteral("{comment:Aメロ %1}").arg(i);
        else if (i % 2)
            rows << QStringLiteral("[C|G|Am|F][Dm7||G7|][Em|Am|F#m7b5|G][C/E]");
        else
            rows << QStringLiteral("夜空に歌う line %1 of song %2, la la la").arg(i).arg(seed);
    }
    return rows.join(QLatin1Char('\n'));
}

PrintedSong printed(const QString &name, const QString &source, int keyShift)
{
    PrintedSong printed;
    printed.song.songName = name;
    printed.song.artistName = QStringLiteral("アーティスト");
    printed.song.source = source;
    printed.keyShift = keyShift;
    return printed;
}

PrintedSheets setList()
{
    PrintedSheets set;
    set.setList = true;
    set.playlistName = QStringLiteral("金曜ライブ");
    for (int i = 0; i < 25; ++i)
        set.songs.append(printed(QStringLiteral("曲 %1").arg(i), songSource(60, i), i % 15 - 7));
    return set;
}

void check(const QString &failure, const QString &path)
{
    if (!failure.isEmpty() || QFileInfo(path).size() < 1000) {
        std::fprintf(stderr, "bench_pdf: no PDF written: %s\n", qUtf8Printable(failure));
        std::exit(1);
    }
}

} // namespace

// The child process: its first set list, as "milliseconds anonymous-kB file-kB": the resident
// memory it adds, apart from the pages of mapped files (the paper font's copy in the cache is one:
// the system can drop them and read them again).
int firstInRun(const QString &path)
{
    const PrintedSheets set = setList();
    const long anonBefore = statusKb("RssAnon:");
    const long fileBefore = statusKb("RssFile:");
    QElapsedTimer timer;
    timer.start();
    check(SheetRenderer::writePdf(path, set), path);
    const qint64 ms = timer.elapsed();
    std::printf("%lld %ld %ld\n", static_cast<long long>(ms), statusKb("RssAnon:") - anonBefore,
                statusKb("RssFile:") - fileBefore);
    return 0;
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    setUpApplication();
    if (argc == 3 && qstrcmp(argv[1], "--first-in-run") == 0)
        return firstInRun(QString::fromLocal8Bit(argv[2]));
    QTemporaryDir dir;
    const QString songPath = dir.filePath(QStringLiteral("song.pdf"));
    const PrintedSheets song =
        PrintedSheets::song(printed(QStringLiteral("曲"), songSource(120, 0), 2));

    // The first run loads the fonts.
    check(SheetRenderer::writePdf(songPath, song), songPath);
    QList<qint64> runs;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer timer;
        timer.start();
        check(SheetRenderer::writePdf(songPath, song), songPath);
        runs << timer.elapsed();
    }
    std::sort(runs.begin(), runs.end());

    const PrintedSheets set = setList();
    const QString setPath = dir.filePath(QStringLiteral("set.pdf"));
    QElapsedTimer timer;
    timer.start();
    qint64 setMs = 0;
    qint64 stallMs = 0;
    {
        StallMeter stall;
        QFutureWatcher<QString> watcher;
        int progressSeen = 0;
        QObject::connect(&watcher, &QFutureWatcher<QString>::progressValueChanged, [&](int) { ++progressSeen; });
        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcher<QString>::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(SheetRenderer::writePdfInBackground(setPath, set));
        loop.exec();
        setMs = timer.elapsed();
        stallMs = stall.longestMs();
        check(watcher.result(), setPath);
        if (progressSeen == 0) {
            std::fprintf(stderr, "bench_pdf: the set list showed no progress\n");
            return 1;
        }
    }

    // This run has filled the cache: a new process's first PDF (the median of three).
    QList<qint64> firstRuns;
    QList<double> firstRss;
    QList<double> firstFileRss;
    for (int i = 0; i < 3; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--first-in-run"), dir.filePath(QStringLiteral("first.pdf"))});
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            std::fprintf(stderr, "bench_pdf: the new process wrote no PDF\n");
            return 1;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 3)
            return 1;
        firstRuns << figures[0].toLongLong();
        firstRss << figures[1].toDouble() / 1024;
        firstFileRss << figures[2].toDouble() / 1024;
    }
    std::sort(firstRuns.begin(), firstRuns.end());
    std::sort(firstRss.begin(), firstRss.end());
    std::sort(firstFileRss.begin(), firstFileRss.end());

    std::printf("pdf_song_120_lines_ms %lld\n", static_cast<long long>(runs[runs.size() / 2]));
    std::printf("pdf_setlist_25_ms %lld\n", static_cast<long long>(setMs));
    std::printf("pdf_ui_stall_max_ms %lld\n", static_cast<long long>(stallMs));
    std::printf("pdf_first_in_run_ms %lld\n", static_cast<long long>(firstRuns[1]));
    std::printf("pdf_font_rss_mb %.1f\n", firstRss[1]);
    std::printf("pdf_font_file_rss_mb %.1f\n", firstFileRss[1]);
    return 0;
}
