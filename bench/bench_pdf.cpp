// Chord sheets to PDF: one 120-line song (the median of several runs), a 25-song set list written
// on the thread pool as the playlist screen writes it, and the longest pause of the UI thread's
// event loop meanwhile. A run that writes no PDF prints no figure.
#include "app/app_setup.h"
#include "print/sheet_renderer.h"
#include "stall_meter.h"

#include <QElapsedTimer>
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

void check(const QString &failure, const QString &path)
{
    if (!failure.isEmpty() || QFileInfo(path).size() < 1000) {
        std::fprintf(stderr, "bench_pdf: no PDF written: %s\n", qUtf8Printable(failure));
        std::exit(1);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    setUpApplication();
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

    PrintedSheets set;
    set.setList = true;
    set.playlistName = QStringLiteral("金曜ライブ");
    for (int i = 0; i < 25; ++i)
        set.songs.append(printed(QStringLiteral("曲 %1").arg(i), songSource(60, i), i % 15 - 7));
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

    std::printf("pdf_song_120_lines_ms %lld\n", static_cast<long long>(runs[runs.size() / 2]));
    std::printf("pdf_setlist_25_ms %lld\n", static_cast<long long>(setMs));
    std::printf("pdf_ui_stall_max_ms %lld\n", static_cast<long long>(stallMs));
    return 0;
}
