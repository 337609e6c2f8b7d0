// Start-up's open of a library of 10 000 songs that a crash left with a write-ahead log of 1 000
// committed songs: the log is kept aside, compared with the file read alone, checked in full and
// replayed. Then the same library with an old log of its own put back beside it (as a sync tool
// does): the log is kept aside, found older than the file and set aside, and the song list is
// read. The median of several opens, each of a fresh copy of the same files.
#include "bench_support.h"
#include "dao/song_dao.h"
#include "db/database_provider.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

void insertSongs(SQLite::Database &db, int first, int count)
{
    SQLite::Transaction transaction(db);
    SQLite::Statement insert(db, "INSERT INTO songs VALUES (?, ?, ?, ?, ?)");
    for (int i = first; i < first + count; ++i) {
        insert.bind(1, "song-" + std::to_string(i));
        insert.bind(2, "Song " + std::to_string(i));
        insert.bind(3, "Artist " + std::to_string(i % 300));
        insert.bind(4, typicalSheet(i).toStdString());
        insert.bind(5, i + 1);
        insert.exec();
        insert.reset();
    }
    transaction.commit();
}

// Processor time of the whole process so far (every thread), in milliseconds.
double processorMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

qint64 songCount(const QString &path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    return db.execAndGet("SELECT count(*) FROM songs").getInt64();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir directory;
    const QString source = directory.filePath(QStringLiteral("source/databases"));
    {
        // The library as the application makes it (tables, identity), then filled.
        DatabaseProvider provider(source);
        provider.database().waitForFinished();
        provider.close();
        SQLite::Database db(QDir(source).filePath(QStringLiteral("VLMR.db")).toStdString(), SQLite::OPEN_READWRITE);
        insertSongs(db, 0, 10000);
    }
    {
        // 1 000 songs committed and never checkpointed, as a crash leaves them.
        SQLite::Database db(QDir(source).filePath(QStringLiteral("VLMR.db")).toStdString(), SQLite::OPEN_READWRITE);
        sqlite3_db_config(db.getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        db.exec("PRAGMA wal_autocheckpoint=0");
        insertSongs(db, 10000, 1000);
    }
    const QString sourceLibrary = QDir(source).filePath(QStringLiteral("VLMR.db"));
    if (QFileInfo(sourceLibrary + QStringLiteral("-wal")).size() < 1'000'000)
        fail("the crash log is missing");

    std::vector<double> times;
    std::vector<double> processor;
    for (int run = 0; run < 5; ++run) {
        const QString folder = directory.filePath(QStringLiteral("run%1/databases").arg(run));
        QDir().mkpath(folder);
        for (const QString &suffix : {QString(), QStringLiteral("-wal")})
            if (!QFile::copy(sourceLibrary + suffix, QDir(folder).filePath(QStringLiteral("VLMR.db")) + suffix))
                fail("cannot copy the library");
        DatabaseProvider provider(folder);
        QElapsedTimer timer;
        const double processorBefore = processorMs();
        timer.start();
        try {
            if (!provider.access().result().writable())
                fail("the library was opened for reading only");
        } catch (const std::exception &error) {
            fail(error.what());
        }
        times.push_back(timer.nsecsElapsed() / 1e6);
        processor.push_back(processorMs() - processorBefore);
        provider.close();
        if (songCount(provider.path()) != 11000)
            fail("the songs of the log were not kept");
        if (!QDir(directory.filePath(QStringLiteral("run%1/backups").arg(run)))
                 .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                 .isEmpty())
            fail("the library's own log was kept aside");
    }
    // An old log of the library itself: written by a run while another program read the file
    // (so it never reached the file), kept, and put back after a later run added and renamed songs.
    const QString stale = directory.filePath(QStringLiteral("stale/databases"));
    QDir().mkpath(stale);
    const QString staleLibrary = QDir(stale).filePath(QStringLiteral("VLMR.db"));
    if (!QFile::copy(sourceLibrary, staleLibrary) || !QFile::copy(sourceLibrary + QStringLiteral("-wal"), staleLibrary + QStringLiteral("-wal")))
        fail("cannot copy the library");
    const auto addSongs = [](DatabaseProvider &provider, int first, int count) {
        provider
            .run([first, count](DatabaseConnection &c) {
                for (int i = first; i < first + count; ++i)
                    c.execute(QStringLiteral("INSERT INTO songs VALUES (?, ?, '', ?, ?)"),
                              {QStringLiteral("run-%1").arg(i), QStringLiteral("Run %1").arg(i), typicalSheet(i), 20000 + i});
                c.execute(QStringLiteral("UPDATE songs SET songName = ? WHERE songId = 'song-5'"),
                          {QStringLiteral("Renamed %1").arg(first)});
            })
            .waitForFinished();
    };
    const QString oldLog = directory.filePath(QStringLiteral("old.wal"));
    {
        DatabaseProvider provider(stale);
        provider.database().waitForFinished();
        SQLite::Database reader(staleLibrary.toStdString(), SQLite::OPEN_READWRITE);
        reader.exec("BEGIN");
        reader.execAndGet("SELECT count(*) FROM songs");
        addSongs(provider, 0, 20);
        if (!QFile::copy(staleLibrary + QStringLiteral("-wal"), oldLog))
            fail("cannot copy the old log");
        provider.close();
        reader.exec("COMMIT");
    }
    {
        DatabaseProvider provider(stale);
        addSongs(provider, 20, 20);
        provider.close();
    }
    if (QFile::exists(staleLibrary + QStringLiteral("-wal")) || songCount(staleLibrary) != 11040)
        fail("the later run did not end as it should");

    std::vector<double> staleTimes;
    std::vector<double> staleProcessor;
    for (int run = 0; run < 5; ++run) {
        const QString folder = directory.filePath(QStringLiteral("stale%1/databases").arg(run));
        QDir().mkpath(folder);
        if (!QFile::copy(staleLibrary, QDir(folder).filePath(QStringLiteral("VLMR.db")))
            || !QFile::copy(oldLog, QDir(folder).filePath(QStringLiteral("VLMR.db-wal"))))
            fail("cannot copy the library");
        DatabaseProvider provider(folder);
        SongDao songs(provider);
        QElapsedTimer timer;
        const double processorBefore = processorMs();
        timer.start();
        try {
            const LibraryAccess access = provider.access().result();
            if (!access.writable() || access.setAsideLog.isEmpty())
                fail("the old log was not set aside");
            if (songs.getSongRows().result().size() != 11040)
                fail("the list does not show the library as the file holds it");
        } catch (const std::exception &error) {
            fail(error.what());
        }
        staleTimes.push_back(timer.nsecsElapsed() / 1e6);
        staleProcessor.push_back(processorMs() - processorBefore);
        provider.close();
    }

    std::printf("(library %.1f MB, log %.1f MB)\n", QFileInfo(sourceLibrary).size() / 1e6,
                QFileInfo(sourceLibrary + QStringLiteral("-wal")).size() / 1e6);
    std::printf("(processor time of the open %.1f ms; with the old log, to the list %.1f ms)\n", median(processor),
                median(staleProcessor));
    std::printf("open_with_log_10000_ms %.1f\n", median(times));
    std::printf("open_with_stale_log_10000_ms %.1f\n", median(staleTimes));
    return 0;
}
