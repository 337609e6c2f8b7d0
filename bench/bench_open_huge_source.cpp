// Opening a song of a 10 MB source in the song viewer, on the real application window:
//   open_10mb_source_stall_ms      the longest pause of the UI thread's event loop from the request
//                                  to open the viewer until its first page has been drawn (and half
//                                  a second after), in wall time.
//   open_10mb_source_busy_ms       the same pause in the UI thread's own processor time (on a busy
//                                  machine the wall figure also counts waiting for a processor).
//   open_10mb_source_rss_mb        the peak resident memory of the process while the viewer opens.
//   open_10mb_source_first_page_ms from the request until the first page has been drawn.
//   open_small_source_stall_ms     the same stall for a three-line song, for comparison (the
//                                  viewer's own cost); _first_ for the very first viewer opened,
//                                  which also loads the viewer's types.
// The source is a realistic sheet (bar lines, lyrics, comments, a page every 60 lines) repeated to
// 10 MB of UTF-8; it is stored before the measurement and the database is warm.
#include "app_window.h"
#include "app/app_navigator.h"
#include "app/app_setup.h"
#include "db/database_provider.h"
#include "services/song_service.h"
#include "stall_meter.h"
#include "util/uuid_util.h"
#include "widgets/sheet/chord_sheet.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

namespace {

QString tenMegabyteSource()
{
    static const char *const chords[] = {"C", "G/B", "Am7", "F", "Dm7", "G7sus4", "Bb", "Ebm7", "C#m", "F#7"};
    QString source;
    source.reserve(10 * 1024 * 1024);
    unsigned seed = 7;
    int line = 0;
    qsizetype bytes = 0;
    while (bytes < 10 * 1024 * 1024 - 64 * 1024) {
        const qsizetype before = source.size();
        for (int block = 0; block < 1000; ++block, ++line) {
            if (line % 60 == 59) {
                source += QStringLiteral("[nextpage]\n");
            } else if (line % 10 == 0) {
                source += QStringLiteral("{comment:Verse %1}\n").arg(line / 10);
            } else if (line % 10 == 5) {
                source += QStringLiteral("夕暮れの街を 歩いていく\n");
            } else {
                for (int bar = 0; bar < 6; ++bar) {
                    seed = seed * 1103515245u + 12345u;
                    source += QStringLiteral("[%1|%2]").arg(QLatin1String(chords[(seed >> 16) % 10]),
                                                            QLatin1String(chords[(seed >> 20) % 10]));
                }
                source += u'\n';
            }
        }
        bytes += QStringView(source).sliced(before).toUtf8().size();
    }
    return source;
}

// Peak resident memory since the last reset, in megabytes (Linux; the benchmark only).
double peakRssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// Delegates of a list view are no QObject children of it: walk the item tree.
QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

void resetPeakRss()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTemporaryDir directory;
    QDir::setCurrent(directory.path());
    setUpApplication();

    const QString songId = UuidUtil::createUuid();
    {
        const QString source = tenMegabyteSource();
        std::printf("# source: %lld UTF-8 bytes, %lld lines\n", static_cast<long long>(source.toUtf8().size()),
                    static_cast<long long>(source.count(u'\n') + 1));
        QCoro::waitFor(songService().createSong(songId, QStringLiteral("Huge"), QStringLiteral("Bench"), source));
        // Warm: the same read the viewer makes.
        QCoro::waitFor(songService().getSongById(songId));
    }

    AppWindow shown;
    if (!shown.open({1024, 768}))
        return 1;
    QQuickWindow *window = shown.window;
    Navigator *navigator = shown.navigator;
    QTest::qWait(1000);

    bool framed = false;
    QObject frameWatcher;
    QObject::connect(window, &QQuickWindow::frameSwapped, &frameWatcher, [&] { framed = true; });

    struct Opening { qint64 stallMs = -1; double busyMs = -1; double firstPageMs = -1; int pages = 0; };
    // Opens the viewer of songId and waits until its first page has been drawn and half a second
    // more (the pages and rows built ahead in the frames after the first); then closes it.
    const auto open = [&](const QString &id) {
        Opening result;
        StallMeter stall;
        QElapsedTimer timer;
        timer.start();
        navigator->open(QStringLiteral("/view"), id);
        ChordSheet *sheet = nullptr;
        if (!waitUntil([&] {
                sheet = window->findChild<ChordSheet *>();
                return sheet && sheet->ready() && sheet->pageCount() > 0;
            }))
            return result;
        if (!waitUntil([&] { return findItem(window->contentItem(), QStringLiteral("sheetPage")) != nullptr; }))
            return result;
        framed = false;
        if (!waitUntil([&] { return framed; }))
            return result;
        result.firstPageMs = double(timer.nsecsElapsed()) / 1e6;
        result.pages = sheet->pageCount();
        QTest::qWait(500);
        result.stallMs = stall.longestMs();
        result.busyMs = stall.longestCpuMs();
        navigator->close();
        waitUntil([&] { return window->findChild<ChordSheet *>() == nullptr; });
        QTest::qWait(500);
        return result;
    };

    // A small song first: the viewer's own cost (its screen built, its types loaded once), to tell
    // from the part that grows with the source.
    const QString smallId = UuidUtil::createUuid();
    QCoro::waitFor(songService().createSong(smallId, QStringLiteral("Small"), QStringLiteral("Bench"),
                                            QStringLiteral("{comment:Intro}\n[C|G][Am|F]\nla la\n")));
    const Opening small = open(smallId);
    const Opening second = open(smallId);

    resetPeakRss();
    const Opening huge = open(songId);
    if (huge.stallMs < 0 || small.stallMs < 0)
        return 2;
    std::printf("# %d pages\n", huge.pages);
    const qint64 stallMs = huge.stallMs;
    const double busyMs = huge.busyMs;
    const double firstPageMs = huge.firstPageMs;
    const double rssMb = peakRssMb();

    std::printf("open_10mb_source_stall_ms %lld\n", static_cast<long long>(stallMs));
    std::printf("open_10mb_source_busy_ms %.1f\n", busyMs);
    std::printf("open_10mb_source_rss_mb %.0f\n", rssMb);
    std::printf("open_10mb_source_first_page_ms %.0f\n", firstPageMs);
    std::printf("open_small_source_stall_ms %lld\n", static_cast<long long>(second.stallMs));
    std::printf("open_small_source_first_stall_ms %lld\n", static_cast<long long>(small.stallMs));
    std::fflush(stdout);
    closeSharedDatabase();
    return 0;
}
