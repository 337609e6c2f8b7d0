// Database figures: a reorder of 5 000 songs and an import of 10 000 records (the file already
// read) through the real stores and services, each against the same rows written with raw SQLite
// in one transaction, the
// longest pause of the UI thread's event loop meanwhile, and the check that opening a library of
// 10 000 songs runs.
#include "bench_support.h"
#include "dao/relate_song_to_playlist_dao.h"
#include "dao/song_dao.h"
#include "services/import_export_service.h"
#include "services/song_service.h"
#include "stall_meter.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A figure of work that was not done must not be printed: the run fails instead.
template<typename Body>
void runOnEventLoop(Body body)
{
    QEventLoop loop;
    auto task = [&]() -> QCoro::Task<> {
        co_await body();
        loop.quit();
    };
    QTimer::singleShot(0, [&] { task(); });
    loop.exec();
}

QString sourceText()
{
    return QStringLiteral("{comment:Intro}\n[C|G|Am|F][F|||G]\nverse line\n").repeated(4);
}

// The reorder as raw SQLite does it at best, on the table and index the application creates: every
// position written in one transaction, then every song read back in the new order, as the library
// screen does after a reorder.
double reorderFloorMs(const QString &path, int count)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("PRAGMA journal_mode=WAL");
    db.exec("PRAGMA synchronous=NORMAL");
    db.exec("CREATE TABLE songs(songId TEXT PRIMARY KEY, songName TEXT NOT NULL, artistName TEXT, source TEXT,"
            " itemSort INTEGER NOT NULL)");
    db.exec("CREATE INDEX songs_itemSort ON songs(itemSort)");
    {
        SQLite::Transaction transaction(db);
        SQLite::Statement insert(db, "INSERT INTO songs VALUES (?, 'name', 'artist', ?, ?)");
        for (int i = 0; i < count; ++i) {
            insert.bind(1, "song-" + std::to_string(i));
            insert.bind(2, sourceText().toStdString());
            insert.bind(3, i + 1);
            insert.exec();
            insert.reset();
        }
        transaction.commit();
    }
    QElapsedTimer timer;
    timer.start();
    SQLite::Transaction transaction(db);
    SQLite::Statement update(db, "UPDATE songs SET itemSort = ? WHERE songId = ?");
    for (int i = 0; i < count; ++i) {
        update.bind(1, count - i);
        update.bind(2, "song-" + std::to_string(i));
        update.exec();
        update.reset();
    }
    transaction.commit();
    struct Row {
        std::string songId, songName, artistName, source;
        int64_t itemSort;
    };
    std::vector<Row> rows;
    SQLite::Statement read(db, "SELECT * FROM songs ORDER BY itemSort DESC");
    while (read.executeStep())
        rows.push_back(Row{read.getColumn(0).getString(), read.getColumn(1).getString(), read.getColumn(2).getString(),
                           read.getColumn(3).getString(), read.getColumn(4).getInt64()});
    const double elapsed = timer.nsecsElapsed() / 1e6;
    if (rows.size() != size_t(count) || rows.front().songId != "song-0"
        || rows.back().songId != "song-" + std::to_string(count - 1))
        fail("the raw reorder did not store the new order");
    return elapsed;
}

// The import as raw SQLite does it at best: the same rows into the application's own songs table
// with the index the application gives it (songs_itemSort), in one transaction, each record looked
// up by its identifier and, being new, inserted above the ones before it. The largest position is
// read once and counted on, as nothing else writes meanwhile.
double importFloorMs(const QString &path, int count)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("PRAGMA journal_mode=WAL");
    db.exec("PRAGMA synchronous=NORMAL");
    for (const QString &statement : DatabaseProvider::createTableStatements())
        db.exec(statement.toStdString());
    db.exec("CREATE INDEX songs_itemSort ON songs(itemSort)");
    QElapsedTimer timer;
    timer.start();
    SQLite::Transaction transaction(db);
    SQLite::Statement find(db, "SELECT itemSort FROM songs WHERE songId = ?");
    SQLite::Statement insert(db, "INSERT INTO songs VALUES (?, ?, ?, ?, ?)");
    const std::string source = sourceText().toStdString();
    SQLite::Statement top(db, "SELECT max (itemSort) from songs");
    top.executeStep();
    int64_t max = top.getColumn(0).isNull() ? 0 : top.getColumn(0).getInt64();
    for (int i = 0; i < count; ++i) {
        const std::string id = "import-" + std::to_string(i);
        find.bind(1, id);
        const bool found = find.executeStep();
        find.reset();
        if (found)
            fail("the floor's table was not empty");
        insert.bind(1, id);
        insert.bind(2, "name");
        insert.bind(3, "artist");
        insert.bind(4, source);
        insert.bind(5, ++max);
        insert.exec();
        insert.reset();
    }
    transaction.commit();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir directory;
    const int reorderCount = 5000;
    const int importCount = 10000;

    DatabaseProvider provider(directory.filePath("databases"));
    SongDao songs(provider);
    RelateSongToPlaylistDao relations(provider);
    SongService service(songs, relations);

    // The library to reorder, written outside the measurement.
    QList<Song> library;
    for (int i = 0; i < reorderCount; ++i) {
        library.append(Song{QStringLiteral("song-%1").arg(i), QStringLiteral("name"), QStringLiteral("artist"),
                            sourceText(), i + 1});
        songs.createSong(library.last());
    }
    runOnEventLoop([&]() -> QCoro::Task<> { co_await songs.getSongs(); });
    // The list shows the newest on top (song-4999 first); the new order turns it upside down, so
    // that every position changes, as in the raw reorder it is compared with.

    double reorderMs = 0;
    double importMs = 0;
    qint64 stallMs = 0;
    {
        StallMeter stall;
        runOnEventLoop([&]() -> QCoro::Task<> {
            QElapsedTimer timer;
            timer.start();
            service.reorderSongs(library);
            std::printf("(issuing the reorder took %.1f ms)\n", timer.nsecsElapsed() / 1e6);
            const QList<Song> read = co_await songs.getSongs();
            reorderMs = timer.nsecsElapsed() / 1e6;
            if (read.size() != reorderCount)
                fail("the reorder read back " + std::to_string(read.size()) + " songs");
            // A reorder that wrote nothing would be quick: the stored order must be the new one.
            for (qsizetype i = 0; i < read.size(); ++i)
                if (read.at(i).songId != library.at(i).songId)
                    fail("after the reorder, position " + std::to_string(i + 1) + " holds "
                         + read.at(i).songId.toStdString() + " instead of " + library.at(i).songId.toStdString());

            timer.restart();
            co_await songs.getSongs();
            std::printf("(reading the 5000 songs alone took %.1f ms)\n", timer.nsecsElapsed() / 1e6);

            // The import as the application runs it: every record of the file stored on its own,
            // in order, handed to the database thread in pieces, with one result line per record.
            LibraryFileContents file;
            file.records.append(SongService::csvHeader());
            const QString source = sourceText();
            for (int i = 0; i < importCount; ++i)
                file.records.append({QStringLiteral("import-%1").arg(i), QStringLiteral("name"), QStringLiteral("artist"), source});
            ImportExportService importer(service);
            QObject owner;
            timer.restart();
            QCoro::Task<ImportResult> importing = importer.importRecords(std::move(file), &owner);
            const ImportResult imported = co_await importing;
            importMs = timer.nsecsElapsed() / 1e6;
            if (imported.created() != importCount || imported.stopped())
                fail("the import gave " + imported.summary().toStdString());

            // Every imported song stored, each above the ones before it.
            const QList<Song> stored = co_await songs.getSongs();
            if (stored.size() != reorderCount + importCount)
                fail("after the import the library holds " + std::to_string(stored.size()) + " songs");
            for (int i = 0; i < importCount; ++i) {
                const Song &song = stored.at(importCount - 1 - i);
                if (song.songId != QStringLiteral("import-%1").arg(i) || song.source != source)
                    fail("imported song " + std::to_string(i) + " is stored as " + song.songId.toStdString());
            }
        });
        stallMs = stall.longestMs();
    }
    // For comparison, not a figure: the same records with a round trip to the database thread
    // each, as the import once stored them.
    runOnEventLoop([&]() -> QCoro::Task<> {
        QElapsedTimer timer;
        timer.start();
        const QString source = sourceText();
        for (int i = 0; i < importCount; ++i)
            co_await service.updateSongFromCsv(QStringLiteral("single-%1").arg(i), QStringLiteral("name"),
                                               QStringLiteral("artist"), source);
        std::printf("(the same import with a round trip per record took %.1f ms)\n", timer.nsecsElapsed() / 1e6);
    });

    const double reorderFloor = reorderFloorMs(directory.filePath("floor-reorder.db"), reorderCount);
    const double importFloor = importFloorMs(directory.filePath("floor-import.db"), importCount);

    // The open-time check alone, and the whole open it is part of, on the 10 000 songs just written.
    double quickCheckMs = 0;
    double openMs = 0;
    {
        const QString path = directory.filePath("floor-import.db");
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
        QElapsedTimer timer;
        timer.start();
        const std::string result = db.execAndGet("PRAGMA quick_check(1)").getString();
        quickCheckMs = timer.nsecsElapsed() / 1e6;
        if (result != "ok")
            qFatal("quick_check: %s", result.c_str());
        timer.restart();
        const auto connection = DatabaseProvider::initDatabase(path);
        openMs = timer.nsecsElapsed() / 1e6;
        if (connection->readOnly())
            qFatal("a sound library was opened for reading only");
    }

    std::printf("reorder_5000_ms %.1f\n", reorderMs);
    std::printf("reorder_5000_floor_ms %.1f\n", reorderFloor);
    std::printf("reorder_ratio %.2f\n", reorderMs / reorderFloor);
    std::printf("import_10000_ms %.1f\n", importMs);
    std::printf("import_10000_floor_ms %.1f\n", importFloor);
    std::printf("import_ratio %.2f\n", importMs / importFloor);
    std::printf("ui_stall_max_ms %lld\n", static_cast<long long>(stallMs));
    std::printf("quick_check_10000_ms %.1f\n", quickCheckMs);
    std::printf("open_10000_ms %.1f\n", openMs);
    return 0;
}
