// The song list's search on the real application window, over a library of 10 000 songs whose
// chord sheet sources are about 1.5 KB each (chords, remarks and Japanese lyrics):
//   search_10000_ms                 one keystroke's search, from the key to the first frame drawn
//                                   with its result: the slowest keystroke of typing a word,
//                                   erasing part of it (every song is searched again then) and
//                                   typing a word that matches nothing (median of 3 rounds)
//   search_first_keystroke_10000_ms the same for the first keystroke after the list was read,
//                                   which also puts the 10 000 songs' texts in the compared form
//   search_ui_stall_cpu_ms          the longest stretch of UI-thread processor time while typing
//                                   (the search itself runs on the thread pool)
#include "bench_support.h"
#include "app_window.h"
#include "stall_meter.h"
#include "app/app_setup.h"
#include "dao/song_dao.h"
#include "util/text_search.h"
#include "util/uuid_util.h"
#include "views/songs/home_state.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngineExtensionPlugin>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

namespace {

constexpr int songCount = 10000;

QString songName(int i)
{
    // One song in a thousand is a "Sakura", in katakana, hiragana or Latin letters.
    static const char16_t *sakura[] = {u"サクラ", u"さくら", u"Sakura"};
    if (i % 1000 == 7)
        return QStringLiteral("%1 %2").arg(QString::fromUtf16(sakura[(i / 1000) % 3])).arg(i);
    return QStringLiteral("Song %1 夜空").arg(i);
}

QString sourceText(int i)
{
    static const char *chords[] = {"C", "G", "Am", "F", "Dm7", "E7", "Bb", "F#m7b5", "Cmaj7", "G/B"};
    static const char16_t *lyrics[] = {u"君の声が聞こえる 遠い街で", u"ありがとう また会おうね",
                                       u"ヨゾラ ニ ウカブ ホシ", u"walking down the river side"};
    QString source;
    for (int page = 0; source.size() < 1500; ++page) {
        if (page > 0)
            source += QStringLiteral("[nextpage]\n");
        source += QStringLiteral("{comment: verse %1}\n").arg(page + 1);
        for (int line = 0; line < 4; ++line) {
            for (int bar = 0; bar < 4; ++bar)
                source += QStringLiteral("[%1|%2]").arg(chords[(i + line + bar) % 10], chords[(i * 7 + bar) % 10]);
            source += QLatin1Char('\n');
            source += QString::fromUtf16(lyrics[(i + line) % 4]) + QLatin1Char('\n');
        }
    }
    return source;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTemporaryDir directory;
    QDir::setCurrent(directory.path());
    setUpApplication();

    QList<Song> library;
    // Written straight to the store, one request after another, awaiting only the last.
    QFuture<qint64> lastWrite;
    for (int i = 0; i < songCount; ++i) {
        library.append(Song{UuidUtil::createUuid(), songName(i), QStringLiteral("Artist %1").arg(i % 300), sourceText(i), i + 1});
        lastWrite = songDao().createSong(library.last());
    }
    if (!waitUntil([&] { return lastWrite.isFinished(); }, 600000))
        return 1;

    AppWindow shown;
    if (!shown.open(QSize(800, 600)))
        return 1;
    QQuickWindow *window = shown.window;
    HomeState *home = nullptr;
    if (!waitUntil([&] {
            home = window->findChild<HomeState *>();
            return home && home->songs()->count() == songCount;
        }))
        return 2;
    SongListModel *songs = home->songs();
    // The expected result of each text, found apart from the screen (the list's rows carry no
    // sources: the songs written are searched).
    QList<QByteArray> keys;
    for (const Song &song : std::as_const(library))
        keys.append(TextSearch::searchKey(song.songName, song.artistName, song.source));

    // Types one key and gives the time until a frame shows the list with the text's result.
    QString typed;
    QElapsedTimer timer;
    double shownAfterMs = -1;
    bool applied = false;
    QObject watcher;
    QObject::connect(songs, &SongListModel::filterApplied, &watcher, [&] {
        applied = true;
        // The frame that shows it; one is asked for, as rows that did not change ask for none.
        window->update();
    });
    QObject::connect(window, &QQuickWindow::frameSwapped, &watcher, [&] {
        if (applied && shownAfterMs < 0 && songs->filterText() == typed)
            shownAfterMs = double(timer.nsecsElapsed()) / 1e6;
    });
    bool wrong = false;
    const auto type = [&](Qt::Key key, QChar character) {
        const QStringList before = TextSearch::queryWords(typed);
        typed = character.isNull() ? typed.chopped(1) : typed + character;
        // A space that ends a word searches nothing new.
        const bool searches = TextSearch::queryWords(typed) != before;
        applied = false;
        shownAfterMs = -1;
        timer.start();
        if (character.isNull())
            QTest::keyClick(window, key);
        else
            QTest::keyClick(window, character.toLatin1());
        if (!searches)
            return 0.0;
        if (!waitUntil([&] { return shownAfterMs >= 0; }, 10000)) {
            std::fprintf(stderr, "no result shown for \"%s\"\n", qPrintable(typed));
            wrong = true;
            return 0.0;
        }
        const int expected = int(TextSearch::matchingRows(keys, TextSearch::queryWords(typed)).size());
        if (songs->count() != expected) {
            std::fprintf(stderr, "\"%s\" shows %d songs, %d expected\n", qPrintable(typed), songs->count(), expected);
            wrong = true;
        }
        return shownAfterMs;
    };

    double firstMs = 0;
    QList<double> slowest;
    double stallCpuMs = 0;
    for (int round = 0; round < 3 && !wrong; ++round) {
        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        QTest::qWait(300);
        StallMeter stall;
        const double first = type(Qt::Key_S, u's');
        if (round == 0)
            firstMs = first;
        double worst = round == 0 ? 0 : first;
        for (const char c : QByteArray("akura"))
            worst = std::max(worst, type(Qt::Key_unknown, QChar(c)));
        for (int i = 0; i < 3; ++i)
            worst = std::max(worst, type(Qt::Key_Backspace, QChar()));
        worst = std::max(worst, type(Qt::Key_Space, u' '));
        worst = std::max(worst, type(Qt::Key_unknown, u'q'));
        worst = std::max(worst, type(Qt::Key_unknown, u'x'));
        slowest.append(worst);
        stallCpuMs = std::max(stallCpuMs, stall.longestCpuMs());
        QTest::keyClick(window, Qt::Key_Escape);
        if (!waitUntil([&] { return songs->count() == songCount; }))
            return 3;
        typed.clear();
        QTest::qWait(300);
    }
    if (wrong)
        return 4;

    std::printf("search_10000_ms %.1f\n", median(slowest));
    std::printf("search_first_keystroke_10000_ms %.1f\n", firstMs);
    std::printf("search_ui_stall_cpu_ms %.1f\n", stallCpuMs);
    return 0;
}
