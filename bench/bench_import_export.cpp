// Import and export figures of a 10 000-song library (sources of about 1.5 KB) through the import
// and export screen's state object: writing the file, importing it into an empty library (every
// song new), importing it again (every song updated), and the longest pause of the UI thread's
// event loop while the imports run.
#include "dao/relate_song_to_playlist_dao.h"
#include "dao/song_dao.h"
#include "services/song_service.h"
#include "views/import_export_state.h"
#include "stall_meter.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>

namespace {

constexpr int songCount = 10000;

// A chord sheet of about 1.5 KB with bars, comments, text lines, Japanese text and a page break.
QString sourceText(int index)
{
    QString source;
    source += QStringLiteral("{comment: イントロ %1}\n").arg(index);
    for (int line = 0; source.size() < 1500; ++line) {
        if (line % 7 == 6)
            source += QStringLiteral("[nextpage]\n");
        source += QStringLiteral("[C|G|Am|F][Dm7||G7|][Em|Am|F|G]\n");
        source += QStringLiteral("夜空に歌う, \"la la\" line %1\n").arg(line);
    }
    return source;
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
        qFatal("the import gave %lld lines: %s", static_cast<long long>(lines),
               qPrintable(state.resultText().left(200)));
    return elapsed;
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
        const Song song{QStringLiteral("song-%1").arg(i), QStringLiteral("曲 %1").arg(i),
                        i % 3 == 0 ? QStringLiteral("Artist, %1").arg(i) : QStringLiteral("Artist %1").arg(i),
                        sourceText(i), i + 1};
        sourceSongs.createSong(song);
    }

    const QString path = directory.filePath("library.csv");
    double exportMs = 0;
    double loadMs = 0;
    {
        QElapsedTimer loadTimer;
        loadTimer.start();
        LibraryImport sourceImports(sourceService);
        ImportExportState exporter(sourceService, sourceImports);
        runUntil([&](std::function<void()> done) {
            QObject::connect(&exporter, &ImportExportState::loadedChanged, &exporter, done, Qt::SingleShotConnection);
        });
        // The load waits its pause and for the writes issued above; only the read itself counts.
        loadMs = loadTimer.nsecsElapsed() / 1e6;
        QElapsedTimer timer;
        runUntil([&](std::function<void()> done) {
            QObject::connect(&exporter, &ImportExportState::exportFinished, &exporter,
                             [&, done](bool succeeded, const QString &message) {
                                 exportMs = timer.nsecsElapsed() / 1e6;
                                 if (!succeeded)
                                     qFatal("export failed: %s", qPrintable(message));
                                 done();
                             }, Qt::SingleShotConnection);
            timer.start();
            exporter.exportTo(path);
        });
        if (exporter.rows().size() != songCount + 1)
            qFatal("exported %lld rows", static_cast<long long>(exporter.rows().size()));
    }
    std::printf("(file of %.1f MB; the screen's load with its pause and the filling writes took %.0f ms)\n",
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
        reimportMs = timedImport(importer, path, QStringLiteral("2行目　更新　曲 9999 - Artist, 9999\n"));
        stallMs = stall.longestMs();
        stallCpuMs = stall.longestCpuMs();
    }

    std::printf("export_10000_ms %.1f\n", exportMs);
    std::printf("import_file_10000_ms %.1f\n", importMs);
    std::printf("reimport_file_10000_ms %.1f\n", reimportMs);
    std::printf("import_ui_stall_max_ms %lld\n", static_cast<long long>(stallMs));
    std::printf("import_ui_busy_max_ms %.1f\n", stallCpuMs);
    return 0;
}
