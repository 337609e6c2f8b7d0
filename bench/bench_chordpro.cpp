// ChordPro figures: the whole 10 000-song library exported to a folder (reading the library,
// laying out and writing one file per song), and 1 000 song files imported into an empty library,
// with the longest pause of the UI thread's event loop while the import runs. The run fails when
// the files or the library are wrong.
#include "bench_support.h"
#include "dao/relate_song_to_playlist_dao.h"
#include "dao/song_dao.h"
#include "services/chordpro_service.h"
#include "services/song_service.h"
#include "stall_meter.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <cstdlib>
#include <functional>

namespace {

constexpr int librarySongs = 10000;
constexpr int importFiles = 1000;

template<typename T>
T run(QCoro::Task<T> task)
{
    QEventLoop loop;
    std::optional<T> result;
    auto runner = [&]() -> QCoro::Task<> {
        result = co_await task;
        loop.quit();
    };
    QTimer::singleShot(0, &loop, [&] { runner(); });
    loop.exec();
    return *result;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir directory;

    double exportMs = 0;
    {
        DatabaseProvider provider(directory.filePath("library"));
        SongDao songs(provider);
        RelateSongToPlaylistDao relations(provider);
        SongService service(songs, relations);
        for (int i = 0; i < librarySongs; ++i)
            songs.createSong(Song{QStringLiteral("song-%1").arg(i), QStringLiteral("曲 %1").arg(i % 9000),
                                  QStringLiteral("Artist %1").arg(i % 7), typicalSheet(i), i + 1});
        // The filling writes finish before the measurement.
        run(service.getSongs());

        const QString folder = directory.filePath("export");
        QDir().mkpath(folder);
        ChordProService chordPro(service);
        QElapsedTimer timer;
        timer.start();
        const ChordProExportResult result = run(chordPro.exportLibrary(folder));
        exportMs = timer.nsecsElapsed() / 1e6;
        if (!result.ok() || result.written != librarySongs)
            fail(QStringLiteral("export wrote %1 files: %2").arg(result.written).arg(result.error));
        if (QDir(folder).entryList(QDir::Files).size() != librarySongs)
            fail(QStringLiteral("the folder holds %1 files").arg(QDir(folder).entryList(QDir::Files).size()));
    }

    double importMs = 0;
    qint64 stallMs = 0;
    double stallCpuMs = 0;
    {
        const QString folder = directory.filePath("import");
        QDir().mkpath(folder);
        QStringList paths;
        for (int i = 0; i < importFiles; ++i) {
            const QString path = QDir(folder).filePath(QStringLiteral("song%1.cho").arg(i));
            QFile file(path);
            const QString text = ChordPro::write({QStringLiteral("曲 %1").arg(i), QStringLiteral("Artist"), typicalSheet(i)})
                + QStringLiteral("{key: G}\n");
            if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
                fail(QStringLiteral("could not write %1").arg(path));
            paths << path;
        }
        DatabaseProvider provider(directory.filePath("target"));
        SongDao songs(provider);
        RelateSongToPlaylistDao relations(provider);
        SongService service(songs, relations);
        run(service.getSongs());
        ChordProService chordPro(service);
        QObject owner;
        QElapsedTimer timer;
        StallMeter stalls;
        timer.start();
        const ChordProImportResult result = run(chordPro.importFiles(paths, {}, &owner));
        importMs = timer.nsecsElapsed() / 1e6;
        stallMs = stalls.longestMs();
        stallCpuMs = stalls.longestCpuMs();
        if (result.songCount() != importFiles)
            fail(QStringLiteral("import read %1 songs: %2").arg(result.songCount()).arg(result.lines().join(u'\n').left(300)));
        const QList<Song> stored = run(service.getSongs());
        // The last file read is the top song; its sheet as the codec reads it back (an empty last
        // piece of a bar is dropped).
        const QString expected =
            ChordPro::read(ChordPro::write({QString(), QString(), typicalSheet(importFiles - 1)})).songs.value(0).source;
        if (stored.size() != importFiles || stored.first().source != expected)
            fail(QStringLiteral("the library holds %1 songs after the import").arg(stored.size()));
    }

    std::printf("chordpro_export_library_10000_ms %.0f\n", exportMs);
    std::printf("chordpro_import_1000_files_ms %.0f\n", importMs);
    std::printf("chordpro_import_longest_stall_ms %lld\n", static_cast<long long>(stallMs));
    std::printf("chordpro_import_longest_stall_cpu_ms %.1f\n", stallCpuMs);
    return 0;
}
