// The first start of this build on a library the previous build made: 10 000 songs of ~1.5 KB
// sheets and 200 playlists of 25 entries, at step 1 of our tables. Measured from the provider's
// creation to its first request's end: the open-time check, the copy into backups/ and the steps.
#include "bench_support.h"
#include "db/database_provider.h"
#include "db/library_backups.h"
#include "db/library_schema.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Used both to fill the library and to check it after the steps, so the two cannot drift apart.
constexpr int songCount = 10000;
constexpr int playlistCount = 200;
constexpr int entriesPerPlaylist = 25;

// As the previous build leaves a library: the specified tables, the index on the songs' order and
// our table at step 1, everything written into the file.
void writeStepOneLibrary(const QString &path)
{
    // WAL mode is stored in the database file itself, so each copy made of it later opens in that
    // mode too.
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("PRAGMA journal_mode=WAL");
    // One transaction around the tables and all the rows: without it every insert would be a
    // commit of its own and the filling far slower.
    SQLite::Transaction transaction(db);
    for (const QString &statement : DatabaseProvider::createTableStatements())
        db.exec(statement.toStdString());
    db.exec("CREATE INDEX songs_itemSort ON songs(itemSort)");
    db.exec("PRAGMA user_version = 1");
    SQLite::Statement song(db, "INSERT INTO songs VALUES (?, ?, ?, ?, ?)");
    for (int i = 1; i <= songCount; ++i) {
        song.bind(1, "song-" + std::to_string(i));
        song.bind(2, "曲 " + std::to_string(i));
        song.bind(3, "Artist " + std::to_string(i % 300));
        song.bind(4, typicalSheet(i).toStdString());
        song.bind(5, i);
        song.exec();
        // A statement that has run must be reset before it takes the next row's values.
        song.reset();
    }
    SQLite::Statement playlist(db, "INSERT INTO playlists VALUES (?, ?, ?)");
    SQLite::Statement entry(db, "INSERT INTO relate_song_to_playlist VALUES (?, ?, ?, ?)");
    for (int p = 1; p <= playlistCount; ++p) {
        const std::string id = "playlist-" + std::to_string(p);
        playlist.bind(1, id);
        playlist.bind(2, "Set " + std::to_string(p));
        playlist.bind(3, p);
        playlist.exec();
        playlist.reset();
        for (int e = 1; e <= entriesPerPlaylist; ++e) {
            entry.bind(1, id);
            // Playlist 1 starts with song-139 (37 + 101 + 1). Steps of 101 over 25 entries span
            // less than songCount, so no song comes twice in a playlist, and every id lies in 1 to
            // songCount, as the songs' own do.
            entry.bind(2, "song-" + std::to_string((p * 37 + e * 101) % songCount + 1));
            // Runs from -7 to 7: entry 1 of playlist 1 gets 2 - 7 = -5.
            entry.bind(3, (p + e) % 15 - 7);
            entry.bind(4, e);
            entry.exec();
            entry.reset();
        }
    }
    db.exec("CREATE TABLE velmora_library(name TEXT PRIMARY KEY, value TEXT NOT NULL)");
    db.exec("INSERT INTO velmora_library VALUES ('identity', 'bench-library'), ('schema', '1')");
    transaction.commit();
    // Moves the log's content into the main file and empties the log. The runs copy VLMR.db alone,
    // so rows left in the log would be missing there. It has to follow the commit, as a checkpoint
    // cannot run inside an open write transaction.
    db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir made;
    const QString original = made.filePath("VLMR.db");
    // Built once and only copied from: a run brings its library to the latest step, so the next
    // needs an untouched one.
    writeStepOneLibrary(original);

    std::vector<double> runs;
    for (int run = 0; run < 3; ++run) {
        QTemporaryDir folder;
        // A subfolder, because the copy is looked for in backups/ beside it; the fresh parent
        // folder lets the count below be exactly one.
        const QString databases = folder.filePath("databases");
        QDir().mkpath(databases);
        if (!QFile::copy(original, QDir(databases).filePath("VLMR.db")))
            fail("the library could not be copied for a run");

        QElapsedTimer timer;
        timer.start();
        DatabaseProvider provider(databases);
        // Blocks until the provider's first request has ended, which puts the whole opening inside
        // the timed span.
        const LibraryAccess access = provider.access().result();
        runs.push_back(timer.nsecsElapsed() / 1e6);
        provider.close();

        if (!access.writable())
            fail("the library was opened for reading only");
        // Opened after the provider is closed and the time is taken, so checking adds nothing to
        // the figure.
        SQLite::Database db(QDir(databases).filePath("VLMR.db").toStdString(), SQLite::OPEN_READONLY);
        if (LibrarySchema::step(db) != LibrarySchema::latestStep
            || db.execAndGet("SELECT count(*) FROM songs").getInt() != songCount)
            fail("the library was not brought up to the latest step");
        if (LibraryBackups::files(folder.filePath("backups")).size() != 1)
            fail("no copy was kept before the steps");
    }
    std::printf("migrate_10000_ms %.1f\n", median(runs));
    return 0;
}
