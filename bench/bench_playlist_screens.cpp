// Playlist screen figures on the real application window:
//   playlist_songs_idle_cpu_pct  CPU time of the whole process over 10 s while the songs screen of
//                                a 200-song playlist is shown and nothing changes (the reload cycle
//                                runs all along), in percent of one core. The run fails when fewer
//                                reload cycles than expected ran, since a stalled cycle costs less.
//   next_song_ms                 from the Right key on the last page of a song to the first frame
//                                drawn with the next song's sheet (median of several songs).
#include "app_window.h"
#include "bench_support.h"
#include "app/app_navigator.h"
#include "app/app_setup.h"
#include "db/database_provider.h"
#include "services/playlist_service.h"
#include "services/song_service.h"
#include "util/uuid_util.h"
#include "views/playlists/playlist_songs_state.h"
#include "views/playlists/view_playlist_song_state.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

namespace {

// A song of three pages, each of eight bar lines, a comment and a text line.
QString songSource(int seed)
{
    static const char *chords[] = {"C", "G", "Am", "F", "Dm7", "E7", "Bb", "F#m7b5"};
    QString source;
    for (int page = 0; page < 3; ++page) {
        if (page > 0)
            source += QStringLiteral("[nextpage]\n");
        source += QStringLiteral("{comment: verse %1}\n").arg(page + 1);
        for (int line = 0; line < 8; ++line) {
            for (int bar = 0; bar < 4; ++bar)
                source += QStringLiteral("[%1|%2]").arg(chords[(seed + line + bar) % 8], chords[(seed + bar * 3) % 8]);
            source += QLatin1Char('\n');
        }
        source += QStringLiteral("words of the song\n");
    }
    return source;
}

QString makePlaylist(int songCount)
{
    QList<Song> songs;
    for (int i = 0; i < songCount; ++i) {
        const QString songId = UuidUtil::createUuid();
        const QString name = QStringLiteral("Song %1").arg(i);
        const QString artist = QStringLiteral("Artist %1").arg(i % 17);
        const QString source = songSource(i);
        QCoro::waitFor(songService().createSong(songId, name, artist, source));
        songs.append(Song{songId, {}, {}, {}, 0});
    }
    const QString playlistId = UuidUtil::createUuid();
    QCoro::waitFor(playlistService().createPlaylist(playlistId, QStringLiteral("Two hundred"), songs));
    return playlistId;
}

template<typename T>
T *newest(QObject *root, T *besides)
{
    const QList<T *> all = root->findChildren<T *>();
    for (T *candidate : all) {
        if (candidate != besides)
            return candidate;
    }
    return nullptr;
}

// Whether `item` or an item drawn inside it is named `name` (list delegates have no object parent,
// so the search follows the visual tree).
bool drawsItemNamed(const QQuickItem *item, const QString &name)
{
    if (!item)
        return false;
    if (item->objectName() == name && item->isVisible())
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(),
                       [&](const QQuickItem *child) { return drawsItemNamed(child, name); });
}

// The screen a state object belongs to: its nearest item among its object parents.
const QQuickItem *screenOf(const QObject *state)
{
    for (const QObject *object = state ? state->parent() : nullptr; object; object = object->parent()) {
        if (const auto *item = qobject_cast<const QQuickItem *>(object))
            return item;
    }
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTemporaryDir directory;
    QDir::setCurrent(directory.path());
    setUpApplication();

    const QString playlistId = makePlaylist(200);
    const QList<Song> ordered = QCoro::waitFor(songService().getSongsByPlaylistId(playlistId));

    AppWindow shown;
    if (!shown.open())
        return 1;
    QQuickWindow *window = shown.window;
    Navigator *navigator = shown.navigator;

    // The songs screen, idle.
    navigator->open(QStringLiteral("/playlist-songs"), playlistId);
    PlaylistSongsState *songsState = nullptr;
    if (!waitUntil([&] {
            songsState = window->findChild<PlaylistSongsState *>();
            return songsState && songsState->loadCount() >= 2;
        }))
        return 2;
    QTest::qWait(1000);
    const int cyclesBefore = songsState->loadCount();
    const double cpuBefore = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(10000);
    const double idlePct = (processCpuSeconds() - cpuBefore) / (double(wall.nsecsElapsed()) / 1e9) * 100.0;
    const int cycles = songsState->loadCount() - cyclesBefore;
    // Each cycle is a 200 ms pause and two reads: fewer cycles than this would mean the screen stopped
    // or slowed its reloading, which would flatter the figure.
    constexpr int expectedCycles = 35;
    if (cycles < expectedCycles) {
        std::fprintf(stderr, "only %d reload cycles in 10 s (at least %d expected)\n", cycles, expectedCycles);
        return 7;
    }

    // The viewer: from the last page of song i, the Right key to song i + 1 drawn.
    navigator->open(QStringLiteral("/playlist-view"),
                    QVariantMap{{QStringLiteral("songId"), ordered.at(0).songId},
                                {QStringLiteral("playlistId"), playlistId}});
    QList<double> nextSongMs;
    // The frame that shows the next song's sheet is caught as it is drawn, whatever the loop below is
    // doing at that moment.
    ViewPlaylistSongState *current = nullptr;
    QElapsedTimer timer;
    double shownAfterMs = -1;
    QObject frameWatcher;
    QObject::connect(window, &QQuickWindow::frameSwapped, &frameWatcher, [&] {
        if (shownAfterMs >= 0 || !timer.isValid())
            return;
        ViewPlaylistSongState *next = newest(window, current);
        if (next && next->loaded() && drawsItemNamed(screenOf(next), QStringLiteral("sheetPage")))
            shownAfterMs = double(timer.nsecsElapsed()) / 1e6;
    });
    for (int i = 0; i < 12; ++i) {
        timer.invalidate();
        current = nullptr;
        if (!waitUntil([&] {
                const auto shown = window->findChildren<ViewPlaylistSongState *>();
                current = shown.size() == 1 ? shown.first() : nullptr;
                return current && current->loaded();
            }))
            return 3;
        QTest::qWait(300);
        // On to the last of the song's three pages.
        for (int page = 0; page < 2; ++page) {
            QTest::keyClick(window, Qt::Key_Right);
            QTest::qWait(400);
        }
        if (newest(window, current) != nullptr)
            return 4;
        shownAfterMs = -1;
        timer.start();
        QTest::keyClick(window, Qt::Key_Right);
        if (!waitUntil([&] { return shownAfterMs >= 0; }))
            return 5;
        nextSongMs.append(shownAfterMs);
    }
    std::sort(nextSongMs.begin(), nextSongMs.end());

    std::printf("# %d reload cycles in the idle measurement; next song times %.1f … %.1f ms\n", cycles,
                nextSongMs.first(), nextSongMs.last());
    std::printf("playlist_songs_idle_cpu_pct %.2f\n", idlePct);
    std::printf("next_song_ms %.1f\n", nextSongMs.at(nextSongMs.size() / 2));
    std::fflush(stdout);
    closeSharedDatabase();
    return 0;
}
