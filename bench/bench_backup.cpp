// A backup of a library of 10 000 songs (~15 MB) with SQLite's online backup on the database
// thread: how long it takes (the median of several), and the longest pause of the UI thread's
// event loop while it runs.
#include "bench_support.h"
#include "services/backup_service.h"
#include "stall_meter.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The library as the application makes it, filled in one transaction.
void fillLibrary(DatabaseProvider &provider, int songs)
{
    // The provider's future must finish first: the connection below opens the file without
    // OPEN_CREATE and inserts into a songs table that has to exist by then.
    provider.database().waitForFinished();
    SQLite::Database db(provider.path().toStdString(), SQLite::OPEN_READWRITE);
    // The provider still has the same file in use, so a lock held there is waited out for up to 5
    // s instead of failing the insert at once.
    db.setBusyTimeout(5000);
    SQLite::Transaction transaction(db);
    SQLite::Statement insert(db, "INSERT INTO songs VALUES (?, ?, ?, ?, ?)");
    // 61 bytes of sheet text plus 1400 of padding make 1461 bytes a song, so 10 000 songs hold
    // about 14.6 MB of source.
    const std::string source = std::string("{comment:Intro}\n[C|G|Am|F][F|||G]\nverse line with some words\n")
                                   .append(std::string(1400, 'x'));
    for (int i = 0; i < songs; ++i) {
        insert.bind(1, "song-" + std::to_string(i));
        insert.bind(2, "Song " + std::to_string(i));
        insert.bind(3, "Artist " + std::to_string(i % 300));
        insert.bind(4, source);
        insert.bind(5, i + 1);
        insert.exec();
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        insert.reset();
    }
    transaction.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir directory;
    DatabaseProvider provider(directory.filePath(QStringLiteral("databases")));
    fillLibrary(provider, 10000);
    BackupService backups(provider);

    std::vector<double> times;
    qint64 stall = 0;
    double stallCpu = 0;
    QString last;
    for (int run = 0; run < 5; ++run) {
        // A fresh meter each run; the maxima below then keep the worst pause of all five.
        StallMeter meter;
        QElapsedTimer timer;
        timer.start();
        QFuture<QString> done = backups.backUp();
        QFutureWatcher<QString> watcher;
        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcher<QString>::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(done);
        // A backup that is already done needs no loop. One that ends after this check still stops
        // it, since the watcher reports the end through this thread's events.
        if (!done.isFinished())
            loop.exec();
        times.push_back(timer.nsecsElapsed() / 1e6);
        stall = std::max(stall, meter.longestMs());
        stallCpu = std::max(stallCpu, meter.longestCpuMs());
        try {
            // Rethrows here what the backup threw on its own thread.
            last = done.result();
        } catch (const std::exception &error) {
            fail(error.what());
        }
    }
    // A missing file has size 0 and fails here too.
    if (QFileInfo(last).size() < 10'000'000)
        fail("the backup is smaller than the library");
    std::sort(times.begin(), times.end());
    std::printf("(library %.1f MB)\n", QFileInfo(provider.path()).size() / 1e6);
    // With five sorted times, index 2 is the median.
    std::printf("backup_10000_ms %.1f\n", times[times.size() / 2]);
    std::printf("(longest stretch of the UI thread's own processor time %.1f ms)\n", stallCpu);
    std::printf("backup_ui_stall_max_ms %lld\n", static_cast<long long>(stall));
    provider.close();
    return 0;
}
