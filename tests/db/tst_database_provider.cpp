/*
 * Drives the database provider through opening, checking, sharing, replacing and closing a library
 * file, with attention to what becomes of the file and of the write-ahead log beside it. Most
 * tests prepare a state on disk, start a provider on it, and then look at the result both through
 * the DAOs and with separate read-only connections. Requests are queued and answered through
 * futures; await gives the value or throws the stored error. The tests about logs also compare raw
 * bytes, so the order of closing, copying and reading matters in them. A warning that a test has
 * not announced beforehand fails it.
 */
#include "file_size_limit.h"
#include "library_damage.h"
#include "library_fixture.h"
#include "services/failure_message.h"

#include "db/library_log.h"
#include "db/localstrage_provider.h"

#include "util/uuid_util.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sorted by name, so a test can compare against a fixed list. This and the helpers below open the
// file read-only, which can still leave an empty log beside a library in WAL mode.
QStringList tableNames(const QString &path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement query(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    QStringList names;
    while (query.executeStep())
        names << QString::fromStdString(query.getColumn(0).getString());
    return names;
}

qint64 songCount(const QString &path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    return db.execAndGet("SELECT count(*) FROM songs").getInt64();
}

// SQLite answers "ok" for a sound file and otherwise gives a description of the damage.
QString integrityOf(const QString &path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    return QString::fromStdString(db.execAndGet("PRAGMA integrity_check").getString());
}

// Names of the folders in backups/. The list is also empty when backups/ does not exist, so it
// serves to show that nothing was kept.
QStringList keptFolders(const LibraryFixture &library)
{
    return QDir(library.directory.filePath("backups")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// The schema number in the file's header; SQLite gives 0 for a file where nobody has set it.
int userVersion(const QString &path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    return db.execAndGet("PRAGMA user_version").getInt();
}

// A template because both the fixture and its reopened form are passed in. Identifiers count from
// 1, so the prefix "first-" gives "first-1", "first-2" and so on. Each song is awaited, so all are
// stored on return.
template<typename Library>
void addSongs(Library &library, const QString &prefix, int count)
{
    for (int i = 1; i <= count; ++i)
        await(library.songService.createSong(prefix + QString::number(i), "Song " + prefix + QString::number(i), "", "[C]"));
}

// Gives a null text when no song has the identifier.
QString songName(const QString &path, const char *id)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement query(db, "SELECT songName FROM songs WHERE songId = ?");
    query.bind(1, id);
    return query.executeStep() ? QString::fromStdString(query.getColumn(0).getString()) : QString();
}

// What sets the cases of the old-log test apart: either what the later run does, or how the old
// run itself wrote its log.
enum class Later { AddSongs, RenameASong, AddSongsAfterACheckpoint, AddSongsAfterAnImport };

} // namespace

// Needed for Later to be a test data column. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Later)

class TestDatabaseProvider : public QObject
{
    Q_OBJECT

private slots:
    // A warning a test does not declare fails it.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void firstRequestCreatesTheTablesOnce()
    {
        LibraryFixture library;
        QVERIFY(!QFile::exists(library.databasePath()));

        // Two requests issued together on a fresh start share one open.
        auto songsMax = library.songDao.getMaxSort();
        // Issued before the first future is awaited, so both requests meet a library that is not
        // open yet.
        auto playlistsMax = library.playlistDao.getMaxSort();
        QCOMPARE(await(songsMax), 0);
        QCOMPARE(await(playlistsMax), 0);
        QCOMPARE(library.provider->openCount(), 1);

        // The specified tables, and our own.
        QCOMPARE(tableNames(library.databasePath()),
                 (QStringList{"playlists", "relate_song_to_playlist", "songs", "velmora_entry_music", "velmora_library",
                              "velmora_song_music"}));
        QCOMPARE(userVersion(library.databasePath()), 1);

        SQLite::Database db(library.databasePath().toStdString(), SQLite::OPEN_READONLY);
        const QString songsSql = QString::fromStdString(
            db.execAndGet("SELECT sql FROM sqlite_master WHERE name = 'songs'").getString());
        // SQLite keeps the text of the statement with its line breaks, so the layout of the
        // creation text ends up in the file. IF NOT EXISTS is not part of what it keeps.
        QCOMPARE(songsSql,
                 QStringLiteral("CREATE TABLE songs(\n      songId TEXT PRIMARY KEY,\n      songName TEXT NOT NULL,\n"
                                "      artistName TEXT DEFAULT NULL,\n      source TEXT DEFAULT NULL,\n"
                                "      itemSort INTEGER NOT NULL\n    )"));
    }

    // The small "VLMR" store beside the library: on a full disk it is not left behind empty, so the
    // next start makes it again.
    void theStoreFileIsMadeWholeOrNotAtAll()
    {
        QTemporaryDir folder;
        {
            // One byte is allowed, while the content "{}" needs two, so the write fails partway.
            // The limit ends with this block, and the second store then succeeds.
            FileSizeLimit fullDisk(1);
            QVERIFY(fullDisk.set());
            LocalStrageProvider store(folder.path());
            // The failure shows in isOpen(), not as an exception.
            QVERIFY(!store.isOpen());
        }
        QVERIFY(!QFile::exists(folder.filePath("VLMR")));

        LocalStrageProvider store(folder.path());
        QVERIFY(store.isOpen());
        QFile written(folder.filePath("VLMR"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("{}"));
    }

    void statementTextsKeepTheirLayout()
    {
        const QStringList statements = DatabaseProvider::createTableStatements();
        // Only the three specified tables come from here; the velmora_ tables are made elsewhere.
        QCOMPARE(statements.size(), 3);
        QCOMPARE(statements.at(1), QStringLiteral("    CREATE TABLE IF NOT EXISTS playlists(\n      playlistId TEXT PRIMARY KEY,\n"
                                                  "      name TEXT NOT NULL,\n      itemSort INTEGER NOT NULL\n    )\n    "));
        QVERIFY(statements.at(2).startsWith("    CREATE TABLE IF NOT EXISTS relate_song_to_playlist (\n      playlistId"));
    }

    void versionZeroFileGainsOnlyTheMissingTables()
    {
        LibraryFixture library;
        QDir().mkpath(QFileInfo(library.databasePath()).absolutePath());
        {
            SQLite::Database db(library.databasePath().toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            // Made by hand without setting a version, so user_version is 0 and the creation
            // statements will run against a file that already has one of the tables.
            db.exec("CREATE TABLE songs(songId TEXT PRIMARY KEY, songName TEXT NOT NULL, artistName TEXT,"
                    " source TEXT, itemSort INTEGER NOT NULL)");
            db.exec("INSERT INTO songs VALUES ('kept', 'Kept', 'Someone', '[C]', 7)");
        }
        const QList<Song> songs = await(library.songDao.getSongs());
        QCOMPARE(songs.size(), 1);
        QCOMPARE(songs.first(), (Song{"kept", "Kept", "Someone", "[C]", 7}));
        // The songs table that was there, the two other specified tables and the three velmora_
        // ones make six.
        QCOMPARE(tableNames(library.databasePath()).size(), 6);
        QCOMPARE(userVersion(library.databasePath()), 1);
    }

    void versionOneFileRunsNoCreation()
    {
        LibraryFixture library;
        QDir().mkpath(QFileInfo(library.databasePath()).absolutePath());
        {
            SQLite::Database db(library.databasePath().toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            // A version 1 file without any of the specified tables. If creation ran in spite of
            // the version, they would show up in the list below.
            db.exec("CREATE TABLE marker(x)");
            db.exec("PRAGMA user_version = 1");
        }
        await(library.provider->database());
        // The velmora_ tables do not depend on the version number: they are added to a version 1
        // file as well.
        QCOMPARE(tableNames(library.databasePath()),
                 (QStringList{"marker", "velmora_entry_music", "velmora_library", "velmora_song_music"}));
    }

    void laterSchemaOrForeignFileIsNeverTouched_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("makeLaterSchema");
        QTest::newRow("schema version 2") << QByteArray() << true;
        // 33 bytes repeated 200 times give 6,600, more than a database header or a usual page, so
        // the file is refused for its content and not for being short.
        QTest::newRow("not a database") << QByteArray("name,artist\nthis is my only copy\n").repeated(200) << false;
    }

    void laterSchemaOrForeignFileIsNeverTouched()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, makeLaterSchema);
        LibraryFixture library;
        // The provider has not run yet, so the folder has to be made before the file can be
        // written.
        QDir().mkpath(QFileInfo(library.databasePath()).absolutePath());
        if (makeLaterSchema) {
            SQLite::Database db(library.databasePath().toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            db.exec("CREATE TABLE songs(x)");
            db.exec("PRAGMA user_version = 2");
        } else {
            QFile file(library.databasePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const QByteArray before = fileBytes(library.databasePath());

        // A failed open is tried again by the next request, so several opens happen here. Each
        // must fail, for a read and for a write, without changing the file.
        for (int attempt = 0; attempt < 2; ++attempt) {
            QVERIFY_THROWS_EXCEPTION(std::exception, await(library.songDao.getSongs()));
            QVERIFY_THROWS_EXCEPTION(std::exception, await(library.songDao.createSong(Song{"id", "n", "a", "s", 1})));
        }
        QCOMPARE(fileBytes(library.databasePath()), before);
        // Switching the file to WAL mode would already have been a change, and a log beside it
        // would be its trace.
        QVERIFY(!QFile::exists(library.databasePath() + "-wal"));
        // Only successful opens are counted.
        QCOMPARE(library.provider->openCount(), 0);
    }

    void aFolderWhereTheFileShouldBeIsNamedAndLeftAlone()
    {
        LibraryFixture library;
        // Makes a folder with the name of the library file itself.
        QVERIFY(QDir().mkpath(library.databasePath()));
        QVERIFY(QFile::exists(library.databasePath() + "/"));
        try {
            await(library.provider->access());
            QFAIL("a folder was opened as the library");
        } catch (...) {
            // The cause is worked out from the exception, so the user can be told that a folder is
            // in the way and not just that opening failed.
            QCOMPARE(failureCause(std::current_exception()), FailureCause::FolderInTheWay);
        }
        QVERIFY(QFileInfo(library.databasePath()).isDir());
        QVERIFY(QDir(library.databasePath()).isEmpty());
    }

    void aDamagedLibraryIsOnlyReadAndLeftUnchanged()
    {
        LibraryFixture library;
        writeLibrary(library.databasePath(), 40);
        damageLibrary(library.databasePath());
        // Taken after the damage was done: the file must keep even its damaged bytes.
        const QByteArray before = fileBytes(library.databasePath());
        // Expected warnings are declared before the call that gives them. The declaration also
        // fails the test if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^VLMR\\.db failed its open-time check: [\\s\\S]*"
                                                                             "it is opened for reading only$")));
        // The reorder is a write no screen waits for: its failure is logged as well as thrown.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Unhandled database failure: the library is "
                                                                             "open for reading only")));

        // A damaged library still opens. The access object says that it is for reading only and
        // carries the cause.
        const LibraryAccess access = await(library.provider->access());
        QVERIFY(!access.writable());
        QCOMPARE(failureCause(access.readOnlyCause), FailureCause::Damaged);
        // Every kind of write is refused, with the reason and not SQLite's "readonly database".
        for (auto write : {std::function([&] { await(library.songService.createSong("new", "New", "", "")); }),
                           std::function([&] { await(library.songService.reorderSongs({Song{"song-1", "", "", "", 0}})); }),
                           std::function([&] { await(library.playlistDao.createPlaylist(Playlist{"p", "P", 1})); })}) {
            try {
                write();
                QFAIL("a write reached a damaged library");
            } catch (...) {
                // The writes take three routes: creating a song, reordering, and the playlist DAO.
                // Each has to be stopped with the same cause.
                QCOMPARE(failureCause(std::current_exception()), FailureCause::Damaged);
            }
        }
        // Closed before the comparison, because SQLite may write into the file when its last
        // connection closes.
        library.provider->close();
        QCOMPARE(fileBytes(library.databasePath()), before);
    }

    // A log beside the library that is not its own is never replayed into it: the library opens
    // without it, writable, with all its songs; the pair as found is kept in backups/ and named; and
    // the foreign log is nowhere a later open (or any other reader) would replay it.
    void aLogThatIsNotTheLibrarysOwnIsSetAside_data()
    {
        // The first column picks the log that is planted; the second says whether the library's
        // own file already carries an identity to compare it with.
        QTest::addColumn<QString>("log");
        QTest::addColumn<bool>("identity");
        QTest::newRow("few pages of another library") << "few-pages" << true;
        QTest::newRow("another library whole") << "other-library" << true;
        QTest::newRow("another library whole, written before identities") << "other-old-library" << true;
        QTest::newRow("a database that is no library") << "no-library" << true;
        QTest::newRow("few pages of another library, beside a library without identity") << "few-pages" << false;
        QTest::newRow("another library whole, beside a library without identity") << "other-library" << false;
        QTest::newRow("a database that is no library, beside a library without identity") << "no-library" << false;
    }
    void aLogThatIsNotTheLibrarysOwnIsSetAside()
    {
        QFETCH(QString, log);
        QFETCH(bool, identity);
        LibraryFixture library;
        const QString path = library.databasePath();
        writeLibrary(path, 50);
        // Without this step the library is as one written before identities, and the log has to be
        // told apart by other means.
        if (identity)
            giveIdentity(path);
        const QString other = library.directory.filePath("other/VLMR.db");
        // The other library exists already and three of its songs are renamed, so its log holds
        // only the changed pages. Replayed here, they would overwrite pages of this library with
        // foreign ones.
        if (log == "few-pages") {
            writeLibrary(other, 50, "othr-");
            giveIdentity(other);
            plantLogOf(path, other, false,
                       [](SQLite::Database &db) { db.exec("UPDATE songs SET songName = 'Changed' WHERE itemSort <= 3"); });
        } else if (log == "no-library") {
            plantLogOf(path, other, true, [](SQLite::Database &db) {
                db.exec("CREATE TABLE notes(id INTEGER PRIMARY KEY, a TEXT)");
                db.exec("INSERT INTO notes(a) VALUES ('a note')");
            });
        } else {
            // The log builds a whole library with the same tables and version as ours, so its
            // schema gives nothing away. Only the "other-library" case also writes an identity,
            // "another".
            plantLogOf(path, other, true, [log](SQLite::Database &db) {
                for (const QString &statement : DatabaseProvider::createTableStatements())
                    db.exec(statement.toStdString());
                db.exec("PRAGMA user_version = 1");
                db.exec("INSERT INTO songs VALUES ('foreign', 'Foreign', NULL, NULL, 1)");
                if (log == "other-library") {
                    db.exec("CREATE TABLE velmora_library(name TEXT PRIMARY KEY, value TEXT NOT NULL)");
                    db.exec("INSERT INTO velmora_library VALUES ('identity', 'another'), ('schema', '1')");
                }
            });
        }
        // Guards the test itself: a log this large holds at least one page, so there is something
        // that could wrongly be replayed.
        QVERIFY(QFileInfo(path + "-wal").size() > 4096);
        // Both files are read before the provider opens them, to compare with the copies that it
        // keeps.
        const QByteArray file = fileBytes(path);
        const QByteArray foreignLog = fileBytes(path + "-wal");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Velmora: VLMR\\.db-wal does not belong to the library"));

        const LibraryAccess access = await(library.provider->access());
        QVERIFY(access.writable());
        // The set-aside log is named by its folder, which lies directly in backups/ and is the
        // only one there.
        QCOMPARE(QFileInfo(access.setAsideLog).dir(), QDir(library.directory.filePath("backups")));
        QCOMPARE(keptFolders(library), QStringList{QFileInfo(access.setAsideLog).fileName()});
        QCOMPARE(fileBytes(QDir(access.setAsideLog).filePath("VLMR.db")), file);
        QCOMPARE(fileBytes(QDir(access.setAsideLog).filePath("VLMR.db-wal")), foreignLog);
        QVERIFY(libraryLogSetAsideMessage(path, access.setAsideLog).contains(QDir::toNativeSeparators(access.setAsideLog)));
        // The 50 songs of the file and nothing from the log. The new song then shows that the
        // library takes writes again.
        QCOMPARE(await(library.songDao.getSongs()).size(), 50);
        await(library.songService.createSong("new", "New", "", ""));
        library.provider->close();

        // Read after closing: the 50 songs and the new one are in the file itself.
        QCOMPARE(songCount(path), 51);
        QCOMPARE(integrityOf(path), QString("ok"));
        // A second open must find nothing left to set aside, which shows that the foreign log no
        // longer lies beside the file.
        DatabaseProvider again(QFileInfo(path).absolutePath());
        QVERIFY(await(again.access()).setAsideLog.isEmpty());
        again.close();
        QCOMPARE(songCount(path), 51);
        // By now the file itself holds an identity, also in the cases that began without one.
        QVERIFY(LibraryLog::identityOfFileAlone(path).has_value());
    }

    // What a crash leaves (songs committed and not yet written into the file) is the library's own
    // log: it is replayed and kept. Only a library that had no identity to compare leaves the pair
    // as found in backups/.
    void theLibrarysOwnCrashLogIsReplayed_data()
    {
        QTest::addColumn<bool>("identity");
        QTest::newRow("library with identity") << true;
        QTest::newRow("library written before identities") << false;
    }
    void theLibrarysOwnCrashLogIsReplayed()
    {
        QFETCH(bool, identity);
        LibraryFixture library;
        const QString path = library.databasePath();
        writeLibrary(path, 50);
        if (identity)
            giveIdentity(path);
        // Ten more songs are committed but exist only in the log, so losing the log would lose
        // them.
        leaveCrashLog(path, 10);
        QVERIFY(QFileInfo(path + "-wal").size() > 4096);
        const QByteArray log = fileBytes(path + "-wal");

        const LibraryAccess access = await(library.provider->access());
        QVERIFY(access.writable());
        QVERIFY(access.setAsideLog.isEmpty());
        // The 50 songs of the file and the 10 of the log.
        QCOMPARE(await(library.songDao.getSongs()).size(), 60);
        library.provider->close();

        QCOMPARE(songCount(path), 60);
        QCOMPARE(integrityOf(path), QString("ok"));
        QVERIFY(LibraryLog::identityOfFileAlone(path).has_value());
        const QStringList kept = keptFolders(library);
        if (identity) {
            QVERIFY(kept.isEmpty());
        } else {
            QCOMPARE(kept.size(), 1);
            // The kept log must equal the one read before the open, not what replaying made of it.
            QCOMPARE(fileBytes(QDir(library.directory.filePath("backups/" + kept.first())).filePath("VLMR.db-wal")), log);
        }
    }

    // An old log of the library itself, put back beside the file after later runs (as a sync tool
    // or a copied folder does), is not replayed over their work: it is kept aside and named, and
    // the library opens as the file holds it. The old log may come from any part of its run, also
    // after a checkpoint of that run.
    void anOldLogOfTheLibraryItselfIsNotReplayed_data()
    {
        QTest::addColumn<Later>("later");
        QTest::newRow("songs added later") << Later::AddSongs;
        QTest::newRow("a song renamed later") << Later::RenameASong;
        QTest::newRow("old log written after a checkpoint of its run") << Later::AddSongsAfterACheckpoint;
        QTest::newRow("old log of an import, written after a checkpoint") << Later::AddSongsAfterAnImport;
    }
    void anOldLogOfTheLibraryItselfIsNotReplayed()
    {
        QFETCH(Later, later);
        LibraryFixture library;
        const QString path = library.databasePath();
        addSongs(library, "first-", 50);
        const QString oldLog = library.directory.filePath("old.wal");
        {
            // A run that edits while another program reads: nothing reaches the file.
            HeldReader reader(path);
            if (later == Later::AddSongsAfterACheckpoint || later == Later::AddSongsAfterAnImport) {
                // The reader is let go so that the checkpoint can write everything into the file,
                // and then starts reading again. What the run writes next goes into a log whose
                // beginning differs from that of the other cases.
                reader.release();
                QVERIFY(await(library.provider->runAlone([](DatabaseConnection &c) { return DatabaseProvider::checkpointAll(c); })));
                reader.db.exec("BEGIN");
                // BEGIN alone takes no lock in SQLite; only this first read fixes the snapshot
                // that keeps later pages out of the file.
                reader.db.execAndGet("SELECT count(*) FROM songs");
            }
            if (later == Later::AddSongsAfterAnImport) {
                QList<Song> imported;
                // Twenty songs, as in the other cases, so the totals stay alike. They arrive
                // through the import in one call, and "first-3" is not renamed.
                for (int i = 1; i <= 20; ++i)
                    imported.append(Song{QStringLiteral("run-%1").arg(i), QStringLiteral("Imported %1").arg(i), "", "[C]", 100 + i});
                await(library.songService.updateSongsFromCsv(imported, std::make_shared<std::atomic_bool>(false)));
            } else {
                addSongs(library, "run-", 20);
                await(library.songService.updateSong("first-3", "Renamed in the old run", "", "[C]", 3));
            }
            // The log is copied while the run is still open, since it disappears once the last
            // connection closes.
            QVERIFY(QFile::copy(path + "-wal", oldLog));
            library.provider->close();
        }
        QVERIFY(!QFile::exists(path + "-wal"));
        {
            // A later run on the same file, which moves the library on from the state that the
            // copied log describes.
            LibraryFixture::Reopened next(library);
            if (later == Later::RenameASong)
                await(next.songService.updateSong("first-3", "Renamed later", "", "[C]", 3));
            else
                addSongs(next, "later-", 20);
            next.provider->close();
        }
        // 50 first songs and 20 of the old run make 70; a later run that adds songs brings 20
        // more.
        const int songs = later == Later::RenameASong ? 70 : 90;
        // The name shows whose work survived: the later rename, the name untouched by the import,
        // or the old run's rename, which the file already contains.
        const QString name = later == Later::RenameASong          ? "Renamed later"
            : later == Later::AddSongsAfterAnImport ? "Song first-3"
                                                    : "Renamed in the old run";
        QCOMPARE(songCount(path), songs);
        // Reading the closed library left an empty log, which the old one replaces.
        QFile::remove(path + "-wal");
        // The shared-memory file is the index of the log just removed and would not fit the old
        // one. QFile::copy does not overwrite, which is why the empty log had to go first.
        QFile::remove(path + "-shm");
        QVERIFY(QFile::copy(oldLog, path + "-wal"));
        // Read after all preparations, so it is the state the kept copy must match.
        const QByteArray file = fileBytes(path);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Velmora: VLMR\\.db-wal does not belong to the library "
                                                              "\\(it is older than the file"));
        LibraryFixture::Reopened last(library);
        const LibraryAccess access = await(last.provider->access());
        QVERIFY(access.writable());
        QVERIFY(!access.setAsideLog.isEmpty());
        // The old log is kept unchanged together with the file it lay beside.
        QCOMPARE(fileBytes(QDir(access.setAsideLog).filePath("VLMR.db-wal")), fileBytes(oldLog));
        QCOMPARE(fileBytes(QDir(access.setAsideLog).filePath("VLMR.db")), file);
        QCOMPARE(await(last.songDao.getSongs()).size(), songs);
        QCOMPARE(await(last.songService.getSongById("first-3")).songName, name);
        last.provider->close();
        QCOMPARE(songCount(path), songs);
        // Checked again in the closed file: the old log must not slip in during the close either.
        QCOMPARE(songName(path, "first-3"), name);
    }

    // A library from before identities gets its identity at its first start by this build; when
    // another program holds the file then, the identity is only in the log. What the run wrote
    // (the steps, 25 songs) is still the library's own at the next start after a kill.
    void theOwnLogOfALibraryWhoseIdentityIsOnlyInTheLogIsReplayed_data()
    {
        QTest::addColumn<int>("songsAdded");
        QTest::newRow("killed after 25 songs") << 25;
        QTest::newRow("killed right after the steps") << 0;
    }
    void theOwnLogOfALibraryWhoseIdentityIsOnlyInTheLogIsReplayed()
    {
        QFETCH(int, songsAdded);
        LibraryFixture library;
        const QString path = library.databasePath();
        writeLibrary(path, 40);
        const QString killed = library.directory.filePath("killed/databases");
        {
            // The reader starts before the library is first opened, so what the first start writes
            // stays in the log, the identity included.
            HeldReader reader(path);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not yet be written into VLMR\\.db"));
            QVERIFY(await(library.provider->access()).writable());
            addSongs(library, "added-", songsAdded);
            // Confirms the situation the test is about: the file alone shows no identity.
            QVERIFY(!LibraryLog::identityOfFileAlone(path).has_value());
            // Copied while the provider is still running, so file and log are as a killed process
            // would leave them. The next start works on the copy in "killed/databases".
            copyAsAKillLeavesIt(path, killed);
            reader.release();
        }
        DatabaseProvider next(killed);
        // A DAO bound to the new provider; those of the fixture still point at the original
        // library.
        SongDao songs(next);
        const LibraryAccess access = await(next.access());
        QVERIFY(access.writable());
        QVERIFY(access.setAsideLog.isEmpty());
        // 65 songs in the first case and 40 in the second. In both the identity is found through
        // the log.
        QCOMPARE(await(songs.getSongs()).size(), 40 + songsAdded);
        next.close();
        QCOMPARE(songCount(next.path()), 40 + songsAdded);
        // The close has brought the identity out of the log into the file.
        QVERIFY(LibraryLog::identityOfFileAlone(next.path()).has_value());
        QCOMPARE(QDir(QFileInfo(killed).absolutePath() + "/backups").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // Keeping the pair before the check needs room for a copy of the library. Without it, the
    // library's own log is used all the same and the disk is named; a log that cannot be told to
    // be its own is left where it is and the file alone is read.
    void aLogIsCheckedWhenNoCopyOfItCanBeMade_data()
    {
        QTest::addColumn<bool>("own");
        QTest::newRow("the library's own log") << true;
        QTest::newRow("a log of a library from before identities") << false;
    }
    void aLogIsCheckedWhenNoCopyOfItCanBeMade()
    {
        QFETCH(bool, own);
        LibraryFixture library;
        const QString path = library.databasePath();
        // 1500 songs make the file larger than the limit set below, so a copy of it cannot be
        // completed.
        writeLibrary(path, 1500);
        const QString crashed = library.directory.filePath("crashed/databases");
        if (own) {
            giveIdentity(path);
            // The library has an identity here, and its running provider writes the 41 songs into
            // the log. The pair is copied before close() can move them into the file.
            addSongs(library, "logged-", 41);
            copyAsAKillLeavesIt(path, crashed);
            library.provider->close();
        } else {
            // The same number of songs in a log, but no identity on either side to prove that it
            // belongs here.
            leaveCrashLog(path, 41);
            copyAsAKillLeavesIt(path, crashed);
        }
        const QString crashedPath = QDir(crashed).filePath("VLMR.db");
        // Keeps the preparation honest: the file must be well above the 300,000 bytes allowed
        // below, and the log must really hold something.
        QVERIFY(QFileInfo(crashedPath).size() > 400'000);
        QVERIFY(LibraryLog::hasFrames(crashedPath));
        const QByteArray file = fileBytes(crashedPath);
        const QByteArray log = fileBytes(crashedPath + "-wal");

        DatabaseProvider next(crashed);
        SongDao songs(next);
        SongService service(songs, library.relationDao);
        LibraryAccess access;
        {
            FileSizeLimit fullDisk(300'000);
            QVERIFY(fullDisk.set());
            if (!own)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Velmora: VLMR\\.db-wal could not be kept"));
            access = await(next.access());
            // With its own log, 1500 + 41 = 1541 songs. A log that cannot be proved its own is
            // ignored, and only the 1500 of the file are read.
            QCOMPARE(await(songs.getSongs()).size(), own ? 1541 : 1500);
        }
        // The attempt to copy has to clean up after itself: no half-written folder may stay in
        // backups/.
        QCOMPARE(QDir(QFileInfo(crashed).absolutePath() + "/backups").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList());
        if (own) {
            QVERIFY(access.writable());
            // The library is usable, so the full disk is reported beside the access and not as a
            // reason for reading only.
            QCOMPARE(failureCause(access.logNotKept), FailureCause::DiskFull);
            QVERIFY(libraryLogNotKeptMessage(crashedPath, access.logNotKept).contains("ディスクの空き容量が足りません"));
            await(service.createSong("after", "After", "", ""));
            next.close();
            // The limit has ended, the library has stayed writable, and the new song makes 1542.
            QCOMPARE(songCount(crashedPath), 1542);
        } else {
            QVERIFY(!access.writable());
            QCOMPARE(failureCause(access.readOnlyCause), FailureCause::DiskFull);
            QVERIFY(libraryReadOnlyMessage(crashedPath, access.readOnlyCause).contains("ディスクの空き容量が足りません"));
            QVERIFY_THROWS_EXCEPTION(std::exception, await(service.createSong("refused", "Refused", "", "")));
            next.close();
            // Nothing is decided while the log cannot be kept: file and log lie there byte for
            // byte, so a later start with room can check them again.
            QCOMPARE(fileBytes(crashedPath), file);
            QCOMPARE(fileBytes(crashedPath + "-wal"), log);
        }
    }

    // While the log is checked its copy bears a name that the next start deletes: a kill then
    // leaves nothing for ever. The library's own log leaves no copy; another's stays, named.
    void aKillDuringTheCheckLeavesNoKeptFolder_data()
    {
        QTest::addColumn<bool>("own");
        QTest::newRow("the library's own log") << true;
        QTest::newRow("a log of another library") << false;
    }
    void aKillDuringTheCheckLeavesNoKeptFolder()
    {
        QFETCH(bool, own);
        LibraryFixture library;
        const QString path = library.databasePath();
        addSongs(library, "song-", 30);
        const QString crashed = library.directory.filePath("crashed/databases");
        // The provider is still open, so the copy gets a log as it stands after a kill.
        copyAsAKillLeavesIt(path, crashed);
        library.provider->close();
        const QString crashedPath = QDir(crashed).filePath("VLMR.db");
        if (!own) {
            writeLibrary(library.directory.filePath("other/VLMR.db"), 20, "othr-");
            giveIdentity(library.directory.filePath("other/VLMR.db"));
            // Puts the log of the other library beside the crashed copy, in place of its own.
            plantLogOf(crashedPath, library.directory.filePath("other/VLMR.db"), false,
                       [](SQLite::Database &db) { db.exec("UPDATE songs SET songName = 'Changed' WHERE itemSort <= 3"); });
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Velmora: VLMR\\.db-wal does not belong"));
        }
        const QDir backups(QFileInfo(crashed).absolutePath() + "/backups");
        QStringList duringTheCheck;
        // Called while the check is under way. It records the folders in backups/ at that moment,
        // which is what a kill just then would leave.
        LibraryLog::setCheckHook([&] { duringTheCheck = backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot); });
        DatabaseProvider next(crashed);
        const LibraryAccess access = await(next.access());
        // The hook is set for LibraryLog as a whole and refers to variables of this function, so
        // it has to be taken out before they go and before another library is opened.
        LibraryLog::setCheckHook({});
        next.close();

        QCOMPARE(duringTheCheck.size(), 1);
        // The suffix marks a copy as unfinished. It must be there during the check and gone from
        // the name of a folder that is kept for good.
        QVERIFY(duringTheCheck.first().endsWith(LibraryLog::partialSuffix));
        const QStringList after = backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (own) {
            QVERIFY(access.setAsideLog.isEmpty());
            QCOMPARE(after, QStringList());
        } else {
            QCOMPARE(after, QStringList{QFileInfo(access.setAsideLog).fileName()});
            QVERIFY(!after.first().endsWith(LibraryLog::partialSuffix));
        }
    }

    // A data folder that may not be written: the library is read, with its songs, and never
    // written. As root the folder's mode holds for nobody, so the test runs as another user.
    void aFolderThatMayNotBeWrittenOpensTheLibraryForReading()
    {
        LibraryFixture library;
        addSongs(library, "song-", 12);
        // Closing moves the log into the file, so that reading the library afterwards needs
        // nothing but the file.
        library.provider->close();
        const QString folder = QFileInfo(library.databasePath()).absolutePath();
        QVERIFY(!QFile::exists(library.databasePath() + "-wal"));
        const QByteArray before = fileBytes(library.databasePath());
        const bool root = geteuid() == 0;
        // The parent folder is closed too, since backups/ would be made there. Run as root, it
        // stays 0755, because the other user must be able to enter it and still may not write to
        // it.
        QVERIFY(chmod(qPrintable(library.directory.path()), root ? 0755 : 0555) == 0);
        QVERIFY(chmod(qPrintable(folder), 0555) == 0);
        // Declared after the fixture and so run before it: the folders are writable again when the
        // fixture removes them. It also runs when a check fails and returns early.
        const auto restore = qScopeGuard([&] {
            // The user comes back first, because the other user may not change the modes of root's
            // folders. If that fails, the later tests would run as the wrong user, so the whole
            // program stops.
            if (root && setresuid(0, 0, 0) != 0)
                qFatal("cannot become root again");
            chmod(qPrintable(folder), 0755);
            chmod(qPrintable(library.directory.path()), 0700);
        });
        // Both the real and the effective user (access() asks for the real one); root stays the
        // saved one, to come back to.
        if (root && setresuid(65534, 65534, 0) != 0)
            QSKIP("run as root, and no other user to run as: a folder's mode does not hold for root");

        DatabaseProvider readOnly(folder);
        SongDao songs(readOnly);
        SongService service(songs, library.relationDao);
        const LibraryAccess access = await(readOnly.access());
        QVERIFY(!access.writable());
        // The cause has to be the missing permission, not a damaged file or a full disk.
        QCOMPARE(failureCause(access.readOnlyCause), FailureCause::NoPermission);
        QCOMPARE(await(songs.getSongs()).size(), 12);
        QVERIFY_THROWS_EXCEPTION(std::exception, await(service.createSong("refused", "Refused", "", "")));
        readOnly.close();
        QCOMPARE(fileBytes(library.databasePath()), before);
        // Reading left no log, index or lock file behind in the folder.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"VLMR.db"});
    }

    void theOpenTimeCheckPassesASoundLibrary()
    {
        LibraryFixture library;
        writeLibrary(library.databasePath(), 40);
        // The counterpart of the damaged library: the same content without the damage must open
        // writable and without a warning.
        QVERIFY(await(library.provider->access()).writable());
        QCOMPARE(await(library.songDao.getSongs()).size(), 40);
        await(library.songService.createSong("new", "New", "", ""));
        // The 40 songs end at position 40, and the new one goes one above the highest.
        QCOMPARE(await(library.songDao.getMaxSort()), 41);
    }

    void aBusyDatabaseIsWaitedFor()
    {
        LibraryFixture library;
        await(library.provider->database());
        // Another program holds the write lock for a moment (300 ms), as the sqlite3 shell does.
        SQLite::Database other(library.databasePath().toStdString(), SQLite::OPEN_READWRITE);
        // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write.
        other.exec("BEGIN IMMEDIATE");
        other.exec("INSERT INTO songs VALUES ('other', 'Other', '', '', 1)");
        // The timer fires in this thread, so the lock is released only if await keeps events
        // running while it waits.
        QTimer::singleShot(300, [&other] { other.exec("COMMIT"); });

        // A batch that reads before it writes: the write must not fail on the lock either.
        auto read = library.songDao.getSongs();
        // Both requests are issued before either is awaited, so they can land in one batch. In
        // SQLite a transaction that began by reading cannot go on to write once another connection
        // has committed, and no waiting cures that, so the batch must not begin as a plain read.
        auto created = library.songService.createSong("mine", "Mine", "", "");
        await(read);
        await(std::move(created));
        const QList<Song> songs = await(library.songDao.getSongs());
        QCOMPARE(songs.size(), 2);
        // Position 2 shows that the highest position was read after the other program's song at 1
        // was committed.
        QCOMPARE(songs.first(), (Song{"mine", "Mine", "", "", 2}));
    }

    void changeCountRisesWithEveryWrite()
    {
        LibraryFixture library;
        const qint64 start = await(library.provider->changeCount());
        await(library.songDao.getSongs());
        // Reading leaves the count where it was, so an unchanged count means unchanged data.
        QCOMPARE(await(library.provider->changeCount()), start);
        library.songDao.createSong(Song{"a", "A", "", "", 1}); // not awaited: the count still sees it
        QVERIFY(await(library.provider->changeCount()) > start);
    }

    void failedOpenIsRetriedByTheNextRequest()
    {
        QTemporaryDir directory;
        // A file where the "databases" folder should be: the folder cannot be made.
        const QString blocked = directory.filePath("databases");
        // An ordinary file with the folder's name makes every attempt to create the folder fail.
        QFile blocker(blocked);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        DatabaseProvider provider(blocked);
        SongDao songs(provider);

        auto first = songs.getSongs();
        // Issued while the first is still unanswered: the failed open has to reach both requests,
        // not only the one that began it.
        auto second = songs.getMaxSort();
        QVERIFY_THROWS_EXCEPTION(std::exception, await(first));
        QVERIFY_THROWS_EXCEPTION(std::exception, await(second));

        QVERIFY(QFile::remove(blocked));
        QCOMPARE(await(songs.getSongs()).size(), 0);
        // The attempts that failed are not counted, and the next request opened the library
        // without a new provider.
        QCOMPARE(provider.openCount(), 1);
    }

    // A replacing request waits for the writes issued before it, sees them, and may close the
    // connection; the requests issued after it then run on the file opened again, and the change
    // count never comes back to a value read before.
    void aReplacingRequestRunsBetweenTheOthersAndTheFileIsOpenedAgain()
    {
        LibraryFixture library;
        for (int i = 1; i <= 50; ++i)
            library.songDao.createSong(Song{QString::number(i), "n", "", "", i}); // not awaited
        // Taking the count here waits for the 50 writes, so the value covers all of them.
        const qint64 before = await(library.provider->changeCount());
        // The action gets the owning pointer by reference. Only so can it close the connection, as
        // it must before the file beneath is exchanged.
        QFuture<int> seen = library.provider->runReplacing([](std::unique_ptr<DatabaseConnection> &connection) {
            const int songs = static_cast<int>(connection->rawQuery("SELECT songId FROM songs").size());
            connection.reset();
            return songs;
        });
        library.songDao.createSong(Song{"after", "n", "", "", 51}); // issued behind it, not awaited
        const QList<Song> songs = await(library.songDao.getSongs());

        // The song issued behind the request is not among those it saw: 50, while the read
        // afterwards gives 51.
        QCOMPARE(await(seen), 50);
        QCOMPARE(songs.size(), 51);
        // The first open, and one more after the action had closed the connection.
        QCOMPARE(library.provider->openCount(), 2);
        // The file was opened anew in between, and a count taken from the new connection alone
        // could start low again. It must still be higher than before, or a reader comparing counts
        // would miss the change.
        QVERIFY(await(library.provider->changeCount()) > before);
    }

    // A replacing request that fails after closing the connection leaves the next request to open
    // the file again; one that keeps it open keeps the connection.
    void aFailedReplacingRequestLeavesAWorkingLibrary()
    {
        LibraryFixture library;
        await(library.songDao.createSong(Song{"a", "A", "", "", 1}));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 await(library.provider->runReplacing([](std::unique_ptr<DatabaseConnection> &connection) {
                                     // The connection is already gone when the exception is
                                     // thrown, which is the worst moment for the provider to be
                                     // left in.
                                     connection.reset();
                                     throw std::runtime_error("the copy went wrong");
                                 })));
        QCOMPARE(await(library.songDao.getSongs()).size(), 1);
        await(library.provider->runReplacing([](std::unique_ptr<DatabaseConnection> &) {}));
        QCOMPARE(await(library.songDao.getSongs()).size(), 1);
        // The failed action caused one reopening. The empty one left the connection in place and
        // caused none.
        QCOMPARE(library.provider->openCount(), 2);
    }

    void writesIssuedWithoutWaitingAreSeenByALaterRead()
    {
        LibraryFixture library;
        for (int i = 1; i <= 200; ++i)
            library.songDao.createSong(Song{QString::number(i), "n", "a", "s", i}); // not awaited
        // Changes a song whose insert may still be queued, so it works only if requests run in the
        // order of issue.
        library.songDao.updateSort("1", 1000);
        library.songDao.delete_("2");
        const QList<Song> songs = await(library.songDao.getSongs());
        // 200 created and one deleted. Song "1" now stands at 1000 and comes first.
        QCOMPARE(songs.size(), 199);
        QCOMPARE(songs.first().songId, QStringLiteral("1"));
    }

    void closingFinishesWhatWasIssued()
    {
        LibraryFixture library;
        for (int i = 0; i < 100; ++i)
            library.songDao.createSong(Song{QString::number(i), "n", "", "", i}); // not awaited
        // Closing has to wait for the queue: the 100 songs were issued, but nobody has waited for
        // them.
        library.provider->close();
        // After close() a request fails and does not open the library again.
        QVERIFY_THROWS_EXCEPTION(std::exception, await(library.songDao.getSongs()));

        // A new provider reads the file, so the count shows what was really stored and not what
        // the old one held in memory.
        DatabaseProvider reopened(QFileInfo(library.databasePath()).absolutePath());
        SongDao songs(reopened);
        QCOMPARE(await(songs.getSongs()).size(), 100);
    }

    void aFailingRequestUndoesOnlyItself()
    {
        LibraryFixture library;
        await(library.provider->database());
        // Queued together, so they share one commit on the database thread.
        auto a = library.songDao.createSong(Song{"a", "A", "", "", 1});
        auto duplicate = library.songDao.createSong(Song{"a", "again", "", "", 2});
        auto b = library.songDao.createSong(Song{"b", "B", "", "", 3});
        auto songs = library.songDao.getSongsAsc();
        await(a);
        try {
            await(duplicate);
            QFAIL("a second song with the same identifier was stored");
        } catch (const SQLite::Exception &error) {
            // The extended code names the primary key and not just some constraint, so the error
            // arrives as SQLite gave it.
            QCOMPARE(error.getExtendedErrorCode(), SQLITE_CONSTRAINT_PRIMARYKEY);
        }
        await(b);
        const QList<Song> stored = await(songs);
        // The requests before and after the failed one are both stored, although they shared its
        // commit.
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(0).songName, QStringLiteral("A"));
        QCOMPARE(stored.at(1).songName, QStringLiteral("B"));
    }

    void requestsIssuedTogetherStandAlone()
    {
        LibraryFixture library;
        await(library.songDao.createSong(Song{"taken", "", "", "", 1}));
        const QStringList ids{"x", "taken", "y"};
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Unhandled database failure: UNIQUE constraint "
                                                                             "failed: songs\\.songId$")));
        // Runs the action once for each identifier and returns how many failed: "taken" exists
        // already, "x" and "y" go in.
        const int failed = await(library.provider->runEach(ids, [](DatabaseConnection &c, const QString &id) {
            c.insert(QStringLiteral("songs"), Song{id, "new", "", "", 2}.toDatabaseJson());
        }));
        QCOMPARE(failed, 1);
        QCOMPARE(await(library.songDao.getSongs()).size(), 3);
        // The song that was there keeps its empty name; "new" was not written over it.
        QCOMPARE(await(library.songDao.getSongById("taken")).songName, QString());

        // A request of several statements takes effect whole or not at all.
        QVERIFY_THROWS_EXCEPTION(SQLite::Exception, await(library.provider->runAtomic([](DatabaseConnection &c) {
            // This insert succeeds by itself. The next one fails, since "x" was stored above, and
            // must take "z" back with it.
            c.insert(QStringLiteral("songs"), Song{"z", "", "", "", 3}.toDatabaseJson());
            c.insert(QStringLiteral("songs"), Song{"x", "", "", "", 3}.toDatabaseJson());
        })));
        QVERIFY(await(library.songDao.getSongById("z")).isEmpty());
    }

    void textsAreStoredExactly_data()
    {
        QTest::addColumn<QString>("text");
        // Text that would end a quoted value and begin a new statement if it were pasted into the
        // SQL.
        QTest::newRow("quotes") << QStringLiteral("He said \"hi\" and 'bye'; DROP TABLE songs; --");
        // % and _ are wildcards for LIKE; here they must stand for themselves.
        QTest::newRow("wildcards") << QStringLiteral("100% _match_ \\ %_");
        QTest::newRow("japanese and emoji") << QStringLiteral("夜に駆ける　🎸🎶 ＹＯＡＳＯＢＩ");
        // 100,000 characters of 3 bytes each, so 300,000 bytes in one column.
        QTest::newRow("long") << QString(100000, QChar(u'あ'));
        // Mixed line ends, to show that none are converted on the way in or out.
        QTest::newRow("line ends") << QStringLiteral("a\r\nb\nc\r");
    }

    void textsAreStoredExactly()
    {
        QFETCH(QString, text);
        LibraryFixture library;
        // The text serves as the identifier too, so it passes through the lookup as well as
        // through the stored columns.
        await(library.songDao.createSong(Song{text, text, text, text, 1}));
        QCOMPARE(await(library.songDao.getSongById(text)), (Song{text, text, text, text, 1}));
        await(library.playlistDao.createPlaylist(Playlist{text, text, 1}));
        await(library.relationDao.createRelation(RelateSongToPlaylist{text, text, 0, 1}));
        // The same text has to match once more where the entries are joined to the songs.
        QCOMPARE(await(library.songDao.getSongsByPlaylistId(text)).size(), 1);
        QCOMPARE(await(library.playlistDao.getPlaylistById(text)).name, text);
    }

    void getMaxSortTakesTheLargestPosition()
    {
        LibraryFixture library;
        await(library.songDao.createSong(Song{"x", "", "", "", -5}));
        await(library.songDao.createSong(Song{"y", "", "", "", -2}));
        // The highest of -5 and -2 is -2. The 0 given for an empty table must not act as a lower
        // bound here.
        QCOMPARE(await(library.songDao.getMaxSort()), -2);
        await(library.songDao.createSong(Song{"z", "", "", "", 7}));
        QCOMPARE(await(library.songDao.getMaxSort()), 7);
    }

    void uuidsAreVersionFourText()
    {
        // The 4 at the start of the third group is the version. The fourth group starts with 8, 9,
        // a or b, because its two highest bits are fixed as 10. Capital letters do not match.
        static const QRegularExpression form(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QSet<QString> seen;
        for (int i = 0; i < 1000; ++i) {
            const QString id = UuidUtil::createUuid();
            QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
            seen.insert(id);
        }
        // A set drops repeats, so 1000 members mean that 1000 different identifiers were made.
        QCOMPARE(seen.size(), 1000);
    }
};

// No GUI is needed, but the application object is: the futures and the timer above depend on its
// event loop.
QTEST_GUILESS_MAIN(TestDatabaseProvider)
#include "tst_database_provider.moc"
