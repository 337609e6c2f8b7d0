// The set-list viewer through an evening, on the real application window (1920 × 1080, dark):
//   viewer_idle_cpu_pct     CPU time of the whole process over 10 s while a page is shown with
//                           nothing moving (the set's clock running, the beat light off), in
//                           percent of one core.
//   set_viewer_peak_rss_mb  the process's peak resident memory (VmHWM) once a 40-song set of 2–5
//                           pages a song, in a library of 2 000 songs, has been turned through
//                           forward page by page and back again with the pedal key.
#include "app_window.h"
#include "bench_support.h"
#include "app/app_setup.h"
#include "db/database_provider.h"
#include "services/playlist_service.h"
#include "services/song_service.h"
#include "started_app.h"
#include "util/uuid_util.h"
#include "views/playlists/set_clock.h"
#include "views/playlists/view_playlist_song_state.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngineExtensionPlugin>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

namespace {

// A song of `pages` pages, each of ten bar lines, a comment and a text line.
QString songSource(int seed, int pages)
{
    static const char *chords[] = {"C", "G", "Am", "F", "Dm7", "E7", "Bb", "F#m7b5", "C#m7", "Abmaj7"};
    QString source;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            source += QStringLiteral("[nextpage]\n");
        source += QStringLiteral("{comment: part %1}\n").arg(page + 1);
        for (int line = 0; line < 10; ++line) {
            for (int bar = 0; bar < 4; ++bar)
                source += QStringLiteral("[%1|%2]").arg(QLatin1String(chords[(seed + line + bar) % 10]),
                                                        QLatin1String(chords[(seed + bar * 3) % 10]));
            source += QLatin1Char('\n');
        }
        source += QStringLiteral("words of the song, line %1\n").arg(page);
    }
    return source;
}

ViewPlaylistSongState *shownState(QQuickWindow *window)
{
    const auto states = window->findChildren<ViewPlaylistSongState *>();
    return states.size() == 1 && states.first()->loaded() ? states.first() : nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir directory;
    QDir::setCurrent(directory.path());
    setUpApplication();
    QSettings settings(QStringLiteral("Velmora"), QStringLiteral("Velmora"));
    settings.remove(QStringLiteral("stage"));
    settings.setValue(QStringLiteral("stage/dark"), true);
    settings.sync();

    // The library: 2 000 songs; the set: 40 of them, 2–5 pages each.
    QList<Song> set;
    for (int i = 0; i < 2000; ++i) {
        const QString songId = UuidUtil::createUuid();
        const int pages = 2 + i % 4;
        QCoro::waitFor(songService().createSong(songId, QStringLiteral("Song %1").arg(i),
                                                QStringLiteral("Artist %1").arg(i % 37), songSource(i, pages)));
        if (i % 50 == 7)
            set.append(Song{songId, {}, {}, {}, 0});
    }
    for (int i = 0; i < set.size(); ++i) {
        Song song = QCoro::waitFor(songService().getSongById(set.at(i).songId));
        song.tempo = 80 + i;
        song.lengthSeconds = 180 + 7 * i;
        song.musicKey = QStringLiteral("G");
        songService().updateSong(song).result();
    }
    const QString playlistId = UuidUtil::createUuid();
    QCoro::waitFor(playlistService().createPlaylist(playlistId, QStringLiteral("Evening"), set));
    const QList<Song> ordered = QCoro::waitFor(songService().getSongsByPlaylistId(playlistId));

    AppWindow shown;
    if (!shown.open(QSize(1920, 1080)))
        return 1;
    QQuickWindow *window = shown.window;
    window->showFullScreen();

    // The viewer on the set's first song, the set's clock running.
    SetClock *clock = shown.engine.singletonInstance<SetClock *>(qmlTypeId("Velmora", 1, 0, "SetClock"));
    if (clock)
        clock->begin(playlistId);
    shown.navigator->open(QStringLiteral("/playlist-view"),
                          QVariantMap{{QStringLiteral("songId"), ordered.first().songId},
                                      {QStringLiteral("playlistId"), playlistId}});
    if (!waitUntil([&] { return shownState(window) != nullptr; }))
        return 2;
    runFor(2000);

    // Idle: nothing moves.
    const double cpuBefore = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runFor(10000);
    const double idlePct = (processCpuSeconds() - cpuBefore) / (double(wall.nsecsElapsed()) / 1e9) * 100.0;

    // Forward through the whole set page by page, then back, as a pedal does: until the set's last
    // (first) song shows its last (first) page.
    const auto turnThrough = [&](Qt::Key key, const QString &endSongId) {
        for (int press = 0; press < 400; ++press) {
            QTest::keyClick(window, key);
            runFor(250);
            ViewPlaylistSongState *state = nullptr;
            if (!waitUntil([&] { return (state = shownState(window)) != nullptr; }, 10000))
                return false;
            runFor(50);
            QQuickItem *pager = findItem(window->contentItem(), "pager");
            if (state->songId() != endSongId || !pager)
                continue;
            const int page = pager->property("currentPage").toInt();
            const int count = pager->property("count").toInt();
            if (count > 0 && page == (key == Qt::Key_PageDown ? count - 1 : 0))
                return true;
        }
        return false;
    };
    if (!turnThrough(Qt::Key_PageDown, ordered.last().songId))
        return 3;
    const long afterForwardKb = statusKb("VmHWM:");
    if (!turnThrough(Qt::Key_PageUp, ordered.first().songId))
        return 4;
    const long peakKb = statusKb("VmHWM:");

    std::printf("# after the forward pass %.1f MB, resident now %.1f MB\n", double(afterForwardKb) / 1024,
                double(statusKb("VmRSS:")) / 1024);
    std::printf("viewer_idle_cpu_pct %.2f\n", idlePct);
    std::printf("set_viewer_peak_rss_mb %.1f\n", double(peakKb) / 1024);
    std::fflush(stdout);
    closeSharedDatabase();
    return 0;
}
