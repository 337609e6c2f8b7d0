// Import and export figures of a 10 000-song library (sources of about 1.5 KB) through the import
// and export screen's state object: the whole export a user waits for (reading the library,
// writing the file and syncing it to disk) beside the floor of writing and syncing the same bytes,
// importing the file into an empty library (every song new), importing it again (every song
// updated), and the longest pause of the UI thread's event loop while the imports run. A figure
// of work that was not done is not printed: the run fails when the file or the library is wrong.
#include "bench_support.h"
#include "dao/relate_song_to_playlist_dao.h"
#include "dao/song_dao.h"
#include "services/import_export_service.h"
#include "services/song_service.h"
#include "views/import_export/import_export_state.h"
#include "stall_meter.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr int songCount = 10000;

// The typical sheet with commas and quotes in its lyrics, which the CSV writer must quote.
QString sourceText(int index)
{
    return typicalSheet(index, QStringLiteral("夜空に歌う, \"la la\" line %1"));
}

QString songName(int index)
{
    return QStringLiteral("曲 %1").arg(index);
}

QString artistName(int index)
{
    return index % 3 == 0 ? QStringLiteral("Artist, %1").arg(index) : QStringLiteral("Artist %1").arg(index);
}

// Runs the event loop until `done` is called.
void runUntil(const std::function<void(std::function<void()>)> &start)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] { start([&] { loop.quit(); }); });
    loop.exec();
}

double timedImport(ImportExportState &state, const QString &path, const QString &expectedLineStart)
{
    QElapsedTimer timer;
    double elapsed = 0;
    runUntil([&](std::function<void()> done) {
        QObject::connect(&state, &ImportExportState::importFinished, &state, [&, done] {
            elapsed = timer.nsecsElapsed() / 1e6;
            done();
        }, Qt::SingleShotConnection);
        timer.start();
        state.importFrom(path);
    });
    // One line per song, then the summary.
    const qsizetype lines = state.resultText().count(u'\n');
    if (lines != songCount || !state.resultText().startsWith(expectedLineStart))
        fail(QStringLiteral("the import gave %1 lines: %2").arg(lines).arg(state.resultText().left(200)));
    return elapsed;
}

// The result lines say what the import meant to do; the library must hold it: every song of the
// file once, with its name, artist and source.
void checkStored(SongService &service)
{
    QList<Song> stored;
    runUntil([&](std::function<void()> done) {
        [](SongService &service, QList<Song> &stored, std::function<void()> done) -> QCoro::Task<> {
            stored = co_await service.getSongs();
            done();
        }(service, stored, done);
    });
    if (stored.size() != songCount)
        fail(QStringLiteral("the library holds %1 songs after the import").arg(stored.size()));
    std::sort(stored.begin(), stored.end(), [](const Song &a, const Song &b) {
        return a.songId.mid(5).toInt() < b.songId.mid(5).toInt();
    });
    for (int i = 0; i < songCount; ++i) {
        const Song &song = stored.at(i);
        if (song.songId != QStringLiteral("song-%1").arg(i) || song.songName != songName(i)
            || song.artistName != artistName(i) || song.source != sourceText(i))
            fail(QStringLiteral("song-%1 is stored as %2 / %3 / %4").arg(i).arg(song.songId, song.songName, song.artistName));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir directory;

    DatabaseProvider source(directory.filePath("source"));
    SongDao sourceSongs(source);
    RelateSongToPlaylistDao sourceRelations(source);
    SongService sourceService(sourceSongs, sourceRelations);

    // The library to export, written outside the measurement.
    for (int i = 0; i < songCount; ++i) {
        const Song song{QStringLiteral("song-%1").arg(i), songName(i), artistName(i), sourceText(i), i + 1};
        sourceSongs.createSong(song);
    }
    // Every filling write carried out before anything is measured.
    sourceSongs.getChangeCount().waitForFinished();

    const QString path = directory.filePath("library.csv");
    double exportMs = 0;
    double exportFloorMs = 0;
    double loadMs = 0;
    {
        QElapsedTimer loadTimer;
        loadTimer.start();
        LibraryImport sourceImports(sourceService);
        ImportExportState exporter(sourceService, sourceImports);
        runUntil([&](std::function<void()> done) {
            QObject::connect(&exporter, &ImportExportState::loadedChanged, &exporter, done, Qt::SingleShotConnection);
        });
        // The screen's load with its pause: not the figure.
        loadMs = loadTimer.nsecsElapsed() / 1e6;

        // An import of a file with the header alone (it changes nothing) before the export, as a
        // user may do; the export reads the whole library either way.
        const QString emptyFile = directory.filePath("header-only.csv");
        if (!ImportExportService::writeFile(emptyFile, {{QStringLiteral("ID"), QStringLiteral("SONG NAME"),
                                                         QStringLiteral("ARTIST NAME"), QStringLiteral("SCORE")}})
                 .isEmpty())
            fail(QStringLiteral("could not write %1").arg(emptyFile));
        runUntil([&](std::function<void()> done) {
            QObject::connect(&exporter, &ImportExportState::importFinished, &exporter, done, Qt::SingleShotConnection);
            exporter.importFrom(emptyFile);
        });

        QElapsedTimer timer;
        runUntil([&](std::function<void()> done) {
            QObject::connect(&exporter, &ImportExportState::exportFinished, &exporter,
                             [&, done](bool succeeded, const QString &message) {
                                 exportMs = timer.nsecsElapsed() / 1e6;
                                 if (!succeeded)
                                     fail(QStringLiteral("export failed: %1").arg(message));
                                 done();
                             }, Qt::SingleShotConnection);
            timer.start();
            exporter.exportTo(path);
        });

        // The file holds the header and every song, in the library's order (newest first).
        const LibraryFileContents written = ImportExportService::readFile(path);
        if (!written.error.isEmpty() || written.records.size() != songCount + 1)
            fail(QStringLiteral("the exported file holds %1 records %2").arg(written.records.size()).arg(written.error));
        for (int i = 0; i < songCount; ++i) {
            const int index = songCount - 1 - i;
            if (written.records.at(i + 1)
                != QStringList{QStringLiteral("song-%1").arg(index), songName(index), artistName(index), sourceText(index)})
                fail(QStringLiteral("record %1 of the exported file is %2").arg(i + 1).arg(written.records.at(i + 1).join(u'|').left(80)));
        }

        // The floor: the same bytes written and synced to disk the same way, nothing else.
        QFile exported(path);
        if (!exported.open(QIODevice::ReadOnly))
            fail(QStringLiteral("could not read %1 back").arg(path));
        const QByteArray bytes = exported.readAll();
        timer.restart();
        QSaveFile floor(directory.filePath("floor.csv"));
        if (!floor.open(QIODevice::WriteOnly) || floor.write(bytes) != bytes.size() || !floor.commit())
            fail(QStringLiteral("the floor's write failed: %1").arg(floor.errorString()));
        exportFloorMs = timer.nsecsElapsed() / 1e6;
    }
    std::printf("(file of %.1f MB; the screen's load with its pause took %.0f ms)\n",
                QFileInfo(path).size() / 1e6, loadMs);

    DatabaseProvider target(directory.filePath("target"));
    SongDao targetSongs(target);
    RelateSongToPlaylistDao targetRelations(target);
    SongService targetService(targetSongs, targetRelations);
    LibraryImport imports(targetService);
    ImportExportState importer(targetService, imports);

    double importMs = 0;
    double reimportMs = 0;
    qint64 stallMs = 0;
    double stallCpuMs = 0;
    {
        StallMeter stall;
        importMs = timedImport(importer, path, QStringLiteral("2行目　新規　曲 9999 - Artist, 9999\n"));
        stallMs = stall.longestMs();
        stallCpuMs = stall.longestCpuMs();
    }
    checkStored(targetService);
    {
        StallMeter stall;
        reimportMs = timedImport(importer, path, QStringLiteral("2行目　更新　曲 9999 - Artist, 9999\n"));
        stallMs = std::max(stallMs, stall.longestMs());
        stallCpuMs = std::max(stallCpuMs, stall.longestCpuMs());
    }
    checkStored(targetService);

    std::printf("export_10000_ms %.1f\n", exportMs);
    std::printf("export_floor_ms %.1f\n", exportFloorMs);
    std::printf("export_ratio %.2f\n", exportMs / exportFloorMs);
    std::printf("import_file_10000_ms %.1f\n", importMs);
    std::printf("reimport_file_10000_ms %.1f\n", reimportMs);
    std::printf("import_ui_stall_max_ms %lld\n", static_cast<long long>(stallMs));
    std::printf("import_ui_busy_max_ms %.1f\n", stallCpuMs);
    return 0;
}
