// Start-up's open of a library of 10 000 songs that a crash left with a write-ahead log of 1 000
// committed songs: the log is kept aside, compared with the file read alone, checked in full and
// replayed. The median of several opens, each of a fresh copy of the same files.
#include "bench_support.h"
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
    std::printf("(library %.1f MB, log %.1f MB)\n", QFileInfo(sourceLibrary).size() / 1e6,
                QFileInfo(sourceLibrary + QStringLiteral("-wal")).size() / 1e6);
    std::printf("(processor time of the open %.1f ms)\n", median(processor));
    std::printf("open_with_log_10000_ms %.1f\n", median(times));
    return 0;
}
