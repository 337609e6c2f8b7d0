// Stage figures on the real application window, song viewer:
//   pedal_turn_ms     from a PageDown key event to the first frame drawn with the page turn's
//                     animation running, median over 50 turns of a 51-page song at 180 BPM with
//                     the beat light running;
//   metronome_beat_error_ms  the largest distance between the time of the frame that shows a beat
//                     of the light (the moment its content is settled, after its animations
//                     advanced) and the beat's ideal time, over 200 beats at 180 BPM while the
//                     pages turn (a beat no frame showed counts from the frame that shows the
//                     next); a comment line gives the same to the end of the frame's drawing, which
//                     on a loaded machine adds the wait for a processor;
//   pedal_turn_moved_ms  the same to the first frame drawn with the page strip moved (the
//                     animation's first step, a frame later).
//   zoom_relayout_ms  from Ctrl+Plus on a 120-line song to the first frame drawn with the rows laid
//                     out at the new size, median over 10 zooms (in and out in turn).
#include "bench_support.h"
#include "app_window.h"
#include "app/app_navigator.h"
#include "app/app_setup.h"
#include "db/database_provider.h"
#include "services/song_service.h"
#include "util/uuid_util.h"
#include "views/common/stage_clock.h"
#include "widgets/sheet/beat_light.h"
#include "widgets/sheet/chord_table.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

namespace {

QString addSong(const QString &name, const QString &source)
{
    const QString songId = UuidUtil::createUuid();
    QCoro::waitFor(songService().createSong(songId, name, QStringLiteral("Bench"), source));
    return songId;
}

QString addSongWithTempo(const QString &name, const QString &source, int tempo)
{
    Song song;
    song.songId = UuidUtil::createUuid();
    song.songName = name;
    song.artistName = QStringLiteral("Bench");
    song.source = source;
    song.tempo = tempo;
    QCoro::waitFor(songService().createSong(song));
    return song.songId;
}

QString pagesSong(int pages)
{
    QStringList out;
    for (int page = 0; page < pages; ++page)
        out << QStringLiteral("{comment: part %1}\n[C|G][Am|F][Dm7|G7][C]\nwords of part %1").arg(page + 1);
    return out.join(QStringLiteral("\n[nextpage]\n"));
}

QString tallSong(int lines)
{
    QStringList out;
    for (int line = 0; line < lines; ++line)
        out << (line % 3 == 2 ? QStringLiteral("夕暮れの街を 歩いていく %1").arg(line)
                              : QStringLiteral("[Am7|D/F#][G][Em|C][F#m7b5|B7][C|D]"));
    return out.join(u'\n');
}

// The visible items named `name` in the window, found along the visual tree (list delegates have
// no object parent).
void itemsNamed(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
{
    if (item->objectName() == name && item->isVisible())
        found.append(item);
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        itemsNamed(child, name, found);
}

QQuickItem *shownPager(QQuickWindow *window)
{
    QList<QQuickItem *> found;
    itemsNamed(window->contentItem(), QStringLiteral("pager"), found);
    return found.size() == 1 ? found.first() : nullptr;
}

// The bar rows in sight or built ahead on the shown page.
QList<ChordTable *> tablesOf(QQuickItem *item)
{
    QList<ChordTable *> tables;
    if (auto *table = qobject_cast<ChordTable *>(item))
        tables.append(table);
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        tables += tablesOf(child);
    return tables;
}

// The machine's load over the last minute, as /proc gives it ("?" where it does not).
QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return "?";
    return file.readLine().split(' ').value(0, "?");
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir directory;
    QDir::setCurrent(directory.path());
    setUpApplication();
    QSettings(QStringLiteral("Velmora"), QStringLiteral("Velmora")).remove(QStringLiteral("stage"));

    const QString pagesId = addSongWithTempo(QStringLiteral("Pages"), pagesSong(51), 180);
    const QString tallId = addSong(QStringLiteral("Tall"), tallSong(120));

    AppWindow shown;
    if (!shown.open(QSize(1024, 768)))
        return 1;
    QQuickWindow *window = shown.window;

    QElapsedTimer timer;
    double frameAfterMs = -1;
    std::function<bool()> frameShows;
    QObject frameWatcher;
    QObject::connect(window, &QQuickWindow::frameSwapped, &frameWatcher, [&] {
        if (frameAfterMs < 0 && timer.isValid() && frameShows && frameShows())
            frameAfterMs = double(timer.nsecsElapsed()) / 1e6;
    });
    // Times `act` until the first frame drawn once `drawn` holds.
    const auto timeToFrame = [&](const std::function<void()> &act, const std::function<bool()> &drawn) {
        frameAfterMs = -1;
        frameShows = drawn;
        timer.start();
        act();
        window->requestUpdate();
        const bool ok = waitUntil([&] { return frameAfterMs >= 0; }, 10000);
        timer.invalidate();
        return ok ? frameAfterMs : -1.0;
    };

    // Page turns.
    shown.navigator->open(QStringLiteral("/view"), pagesId);
    QQuickItem *pager = nullptr;
    if (!waitUntil([&] {
            pager = shownPager(window);
            return pager && pager->property("count").toInt() == 51;
        }))
        return 2;
    QTest::qWait(300);
    QList<QQuickItem *> strips;
    itemsNamed(pager, QStringLiteral("pageStrip"), strips);
    if (strips.isEmpty())
        return 2;
    QQuickItem *strip = strips.first();

    // The beat light on (M), each beat's frame against its ideal time from here on.
    QList<QQuickItem *> views;
    itemsNamed(window->contentItem(), QStringLiteral("sheetView"), views);
    auto *light = views.size() == 1 ? qobject_cast<BeatLight *>(views.first()->property("beatLight").value<QObject *>()) : nullptr;
    if (!light)
        return 2;
    QTest::keyClick(window, Qt::Key_M);
    if (!light->running())
        return 2;
    int beatsSeen = -1;
    int beatsDrawn = -1;
    std::vector<double> beatErrors;
    std::vector<double> drawnErrors;
    std::vector<double> frameGaps;
    double lastFrame = -1;
    const QMetaObject::Connection beats = QObject::connect(window, &QQuickWindow::afterAnimating, &frameWatcher, [&] {
        const double now = double(StageClock::instance()->now());
        if (lastFrame >= 0)
            frameGaps.push_back(now - lastFrame);
        lastFrame = now;
        for (; beatsSeen < light->beat(); ++beatsSeen)
            beatErrors.push_back(std::abs(now - light->idealTime(beatsSeen + 1)));
    });
    const QMetaObject::Connection drawn = QObject::connect(window, &QQuickWindow::frameSwapped, &frameWatcher, [&] {
        const double now = double(StageClock::instance()->now());
        for (; beatsDrawn < light->beat(); ++beatsDrawn)
            drawnErrors.push_back(std::abs(now - light->idealTime(beatsDrawn + 1)));
    });
    std::vector<double> turns;
    std::vector<double> moves;
    for (int turn = 0; turn < 50; ++turn) {
        const qreal before = strip->property("contentX").toReal();
        QElapsedTimer sinceKey;
        double movedMs = -1;
        const QMetaObject::Connection moved = QObject::connect(window, &QQuickWindow::frameSwapped, &frameWatcher, [&] {
            if (movedMs < 0 && sinceKey.isValid() && strip->property("contentX").toReal() != before)
                movedMs = double(sinceKey.nsecsElapsed()) / 1e6;
        });
        sinceKey.start();
        const double ms = timeToFrame([&] { QTest::keyClick(window, Qt::Key_PageDown); },
                                      [&] { return pager->property("moving").toBool(); });
        if (ms < 0 || !waitUntil([&] { return movedMs >= 0; }, 10000))
            return 3;
        QObject::disconnect(moved);
        turns.push_back(ms);
        moves.push_back(movedMs);
        if (!waitUntil([&] { return !pager->property("moving").toBool(); }))
            return 4;
    }

    // On to 200 beats, a page turned every 400 ms.
    while (beatsSeen < 200) {
        QTest::keyClick(window, pager->property("currentPage").toInt() == 50 ? Qt::Key_Home : Qt::Key_PageDown);
        runFor(400);
    }
    QObject::disconnect(beats);
    QObject::disconnect(drawn);
    QTest::keyClick(window, Qt::Key_M);

    // Zoom on the tall song.
    shown.navigator->open(QStringLiteral("/view"), tallId);
    if (!waitUntil([&] {
            pager = shownPager(window);
            return pager && pager->property("count").toInt() == 1 && tablesOf(pager).size() > 20;
        }))
        return 5;
    QTest::qWait(500);
    std::vector<double> zooms;
    for (int zoom = 0; zoom < 10; ++zoom) {
        const bool in = zoom % 2 == 0;
        const qreal target = pager->property("laidOutFontSize").toReal() * (in ? 1.1 : 1 / 1.1);
        const double ms = timeToFrame(
            [&] { QTest::keyClick(window, in ? Qt::Key_Plus : Qt::Key_Minus, Qt::ControlModifier); },
            [&] {
                const QList<ChordTable *> tables = tablesOf(pager);
                return !tables.isEmpty() && std::all_of(tables.begin(), tables.end(), [&](ChordTable *table) {
                    return !table->isVisible() || std::abs(table->fontSize() - target) < 0.01;
                });
            });
        if (ms < 0)
            return 6;
        zooms.push_back(ms);
        QTest::qWait(100);
    }

    std::printf("# page turns %.2f … %.2f ms; zooms %.1f … %.1f ms\n", *std::min_element(turns.begin(), turns.end()),
                *std::max_element(turns.begin(), turns.end()), *std::min_element(zooms.begin(), zooms.end()),
                *std::max_element(zooms.begin(), zooms.end()));
    const auto late = [](const std::vector<double> &errors) {
        return int(std::count_if(errors.begin(), errors.end(), [](double error) { return error > 17; }));
    };
    std::printf("# beats: frame's time median %.1f ms, %d of %zu past 17 ms; drawn median %.1f ms, largest %.1f ms, %d past"
                " 17 ms; frames every %.1f ms (median); load average %s\n",
                median(beatErrors), late(beatErrors), beatErrors.size(), median(drawnErrors),
                *std::max_element(drawnErrors.begin(), drawnErrors.end()), late(drawnErrors), median(frameGaps), loadAverage().constData());
    std::printf("pedal_turn_ms %.2f\n", median(turns));
    std::printf("pedal_turn_moved_ms %.2f\n", median(moves));
    std::printf("metronome_beat_error_ms %.1f\n", *std::max_element(beatErrors.begin(), beatErrors.end()));
    std::printf("zoom_relayout_ms %.1f\n", median(zooms));
    std::fflush(stdout);
    QSettings(QStringLiteral("Velmora"), QStringLiteral("Velmora")).remove(QStringLiteral("stage"));
    closeSharedDatabase();
    return 0;
}
