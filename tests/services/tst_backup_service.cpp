#include "exchange_files.h"
#include "library_damage.h"
#include "library_fixture.h"

#include "services/backup_service.h"
#include "services/chordpro_service.h"
#include "services/import_export_service.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUuid>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <SQLiteCpp/Database.h>

#include <atomic>
#include <thread>

namespace {

void addSongs(LibraryFixture &library, const QStringList &names)
{
    for (const QString &name : names)
        await(library.songService.createSong(QUuid::createUuid().toString(QUuid::WithoutBraces), name,
                                             name + " artist", "[C]" + name));
}

QString integrityOf(const QString &path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    return QString::fromStdString(db.execAndGet("PRAGMA integrity_check").getString());
}

} // namespace

class TestBackupService : public QObject
{
    Q_OBJECT

private slots:
    // The copy made before an import holds the library as it was before the first imported record,
    // even though nobody waited for it; it lies in backups/ beside databases/.
    void backupBeforeImportHoldsTheLibraryBeforeIt()
    {
        LibraryFixture library;
        addSongs(library, {"Old one", "Old two"});
        BackupService backups(*library.provider);
        QCOMPARE(backups.folder(), QDir(library.directory.path()).filePath("backups"));

        const QString csv = writeFile(library.directory, "in.csv",
                                      header + "\r\n,New song,New artist,[G]la\r\n,Second new,Artist,[D]x");
        QSignalSpy failures(&backups, &BackupService::failed);
        backups.backUpBeforeImport();
        ImportExportService importer(library.songService);
        QObject owner;
        const ImportResult result = await(importer.importFile(csv, {}, &owner));
        QCOMPARE(result.created(), 2);

        const QList<BackupInfo> list = await(backups.backups());
        QCOMPARE(list.size(), 1);
        QVERIFY(list[0].readable);
        QCOMPARE(list[0].songs, qint64(2));
        QCOMPARE(list[0].playlists, qint64(0));
        QCOMPARE(list[0].takenAt.date(), QDate::currentDate());
        QCOMPARE(await(library.songService.getSongs()).size(), 4);
        QCOMPARE(failures.count(), 0);
        // The copy is a plain file: looking into it leaves no -wal or -shm beside it.
        QCOMPARE(QDir(backups.folder()).entryList(QDir::Files).size(), 1);
    }

    // A ChordPro import backs the library up itself, before its first song is stored; a file with
    // no song in it stores nothing and copies nothing.
    void chordProImportBacksUpFirst()
    {
        LibraryFixture library;
        addSongs(library, {"Old one"});
        BackupService backups(*library.provider);
        ChordProService importer(library.songService, &backups);
        QObject owner;

        const QString empty = writeFile(library.directory, "empty.cho", "{key: G}\n");
        await(importer.importFiles({empty}, {}, &owner));
        QCOMPARE(await(backups.backups()).size(), 0);

        const QString song = writeFile(library.directory, "song.cho", "{title: New}\n[C]la [G]la\n");
        QCOMPARE(await(importer.importFiles({song}, {}, &owner)).files.value(0).error, QString());
        const QList<BackupInfo> list = await(backups.backups());
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].songs, qint64(1));
        QCOMPARE(await(library.songService.getSongs()).size(), 2);
    }

    // A backup that cannot be written is said once and the import still runs.
    void failedBackupIsAnnouncedOnceAndTheImportGoesOn()
    {
        LibraryFixture library;
        addSongs(library, {"Old one"});
        writeFile(library.directory, "backups", "a file where the folder should be");
        BackupService backups(*library.provider);
        QSignalSpy failures(&backups, &BackupService::failed);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the backup before an import failed"));
        backups.backUpBeforeImport();
        const QString csv = writeFile(library.directory, "in.csv", header + "\r\n,New song,New artist,x");
        ImportExportService importer(library.songService);
        QObject owner;
        QCOMPARE(await(importer.importFile(csv, {}, &owner)).created(), 1);
        QTRY_COMPARE(failures.count(), 1);
        QVERIFY(failures[0][0].toString().contains("バックアップを作成できませんでした"));
    }

    // Only the newest ten are kept, in order of the time in their names (several in one second
    // are numbered, and _10 is newer than _9).
    void rotationKeepsTheNewestTen()
    {
        LibraryFixture library;
        addSongs(library, {"Song"});
        BackupService backups(*library.provider);
        QStringList written;
        for (int i = 0; i < 12; ++i)
            written << await(backups.backUp());
        const QStringList kept = BackupService::backupFiles(backups.folder());
        QCOMPARE(kept.size(), BackupService::keptBackups);
        QStringList expected;
        for (const QString &path : written.mid(2))
            expected << QFileInfo(path).fileName();
        QCOMPARE(kept, expected);
    }

    // A copy taken while another program writes to the library is consistent.
    void backupWhileAWriterRunsPassesTheIntegrityCheck()
    {
        LibraryFixture library;
        addSongs(library, {"Seed"});
        BackupService backups(*library.provider);
        std::atomic<bool> stop = false;
        std::atomic<int> writes = 0;
        std::thread writer([&] {
            SQLite::Database db(library.databasePath().toStdString(), SQLite::OPEN_READWRITE);
            db.setBusyTimeout(5000);
            const std::string source(4000, 'x');
            for (int i = 0; !stop; ++i) {
                SQLite::Statement insert(db, "INSERT INTO songs VALUES (?, 'w', 'a', ?, ?)");
                insert.bind(1, "writer-" + std::to_string(i));
                insert.bind(2, source);
                insert.bind(3, 1000 + i);
                insert.exec();
                ++writes;
            }
        });
        QTRY_VERIFY(writes > 20);
        QStringList paths;
        for (int i = 0; i < 3; ++i)
            paths << await(backups.backUp());
        stop = true;
        writer.join();
        for (const QString &path : paths)
            QCOMPARE(integrityOf(path), QString("ok"));
    }

    // Restore: the library as it was is itself backed up, then replaced by the chosen copy; the
    // screens' change count moves so that they read it again.
    void restoreReplacesTheLibraryAndKeepsTheOldOne()
    {
        LibraryFixture library;
        addSongs(library, {"Kept one", "Kept two"});
        BackupService backups(*library.provider);
        const QString chosen = await(backups.backUp());
        addSongs(library, {"Later"});
        await(library.playlistService.createPlaylist(QUuid::createUuid().toString(QUuid::WithoutBraces), "Set", {}));
        const qint64 changesBefore = await(library.songService.changeCount());

        await(backups.restore(chosen));

        QCOMPARE(namesOf(await(library.songService.getSongs())), QStringList({"Kept two", "Kept one"}));
        QCOMPARE(await(library.playlistService.getPlayList()).size(), 0);
        QVERIFY(await(library.songService.changeCount()) > changesBefore);
        const QList<BackupInfo> list = await(backups.backups());
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].songs, qint64(3)); // the library just before the restore, newest
        QCOMPARE(list[0].playlists, qint64(1));
        // The restored library is written and read as usual afterwards.
        addSongs(library, {"After"});
        QCOMPARE(await(library.songService.getSongs()).size(), 3);
        QCOMPARE(integrityOf(library.databasePath()), QString("ok"));
    }

    // A backup of an older step (here from the build before the music) restores and is brought
    // up to date at once: the music is stored again right after.
    void aBackupOfAnOlderStepRestoresAndIsBroughtUp()
    {
        QTemporaryDir elsewhere;
        const QString chosen = elsewhere.filePath("VLMR_2001-02-03_04-05-06.db");
        writeStepOneLibrary(chosen, 3);
        QCOMPARE(BackupService::inspect(chosen).readable, true);
        LibraryFixture library;
        Song mine{"mine", "Mine", "", "[C]", 0};
        mine.tempo = 140;
        await(library.songService.createSong(mine));
        BackupService backups(*library.provider);

        await(backups.restore(chosen));

        const QList<Song> songs = await(library.songService.getSongs());
        QCOMPARE(songs.size(), 3);
        QCOMPARE(songs.first().tempo, 0);
        Song song = songs.first();
        song.musicKey = "Eb";
        song.capo = 1;
        QCOMPARE(await(library.songService.updateSong(song)), 1);
        QCOMPARE(await(library.songService.getSongById(song.songId)).musicKey, QStringLiteral("Eb"));
        {
            SQLite::Database db(library.databasePath().toStdString(), SQLite::OPEN_READONLY);
            QCOMPARE(LibrarySchema::step(db), LibrarySchema::latestStep);
        }
        // The library before the restore was kept, with its music.
        const QList<BackupInfo> list = await(backups.backups());
        QCOMPARE(list.size(), 1);
        QVERIFY(list[0].readable);
        SQLite::Database kept(list[0].path.toStdString(), SQLite::OPEN_READONLY);
        QCOMPARE(kept.execAndGet("SELECT tempo FROM velmora_song_music WHERE songId = 'mine'").getInt(), 140);
    }

    // A library that failed its open-time check is read-only; restoring puts the copy in its place
    // all the same. Its files are kept exactly as they were, out of the list, and the library is
    // written as usual afterwards.
    void restoreOverADamagedLibraryKeepsItsFilesAndMakesItWritable()
    {
        QTemporaryDir elsewhere;
        const QString chosen = elsewhere.filePath("VLMR_2001-02-03_04-05-06.db");
        writeLibrary(chosen, 3);
        LibraryFixture library;
        writeLibrary(library.databasePath(), 40);
        damageLibrary(library.databasePath());
        const QByteArray damaged = fileBytes(library.databasePath());
        const QByteArray damagedLog = fileBytes(library.databasePath() + "-wal");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^VLMR\\.db failed its open-time check: "));
        QVERIFY(!await(library.provider->access()).writable());
        const qint64 changesBefore = await(library.songService.changeCount());
        BackupService backups(*library.provider);

        const QString kept = await(backups.restore(chosen));

        QCOMPARE(QFileInfo(kept).dir(), QDir(backups.folder()));
        QCOMPARE(fileBytes(QDir(kept).filePath("VLMR.db")), damaged);
        QCOMPARE(fileBytes(QDir(kept).filePath("VLMR.db-wal")), damagedLog);
        QVERIFY(await(library.provider->access()).writable());
        QCOMPARE(await(library.songService.getSongs()).size(), 3);
        QVERIFY(await(library.songService.changeCount()) > changesBefore);
        addSongs(library, {"After"});
        QCOMPARE(await(library.songService.getSongs()).size(), 4);
        QCOMPARE(await(backups.backups()).size(), 0);
        library.provider->close();
        QCOMPARE(integrityOf(library.databasePath()), QString("ok"));
        QVERIFY(!QFile::exists(library.databasePath() + ".restoring"));
        QCOMPARE(QDir(backups.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QFileInfo(kept).fileName()});
    }

    // A library so damaged that not even its version can be read is restored over all the same,
    // its file kept as it is.
    void restoreOverALibraryThatCannotBeOpened()
    {
        QTemporaryDir elsewhere;
        const QString chosen = elsewhere.filePath("VLMR_2001-02-03_04-05-06.db");
        writeLibrary(chosen, 3);
        LibraryFixture library;
        QDir().mkpath(QFileInfo(library.databasePath()).absolutePath());
        {
            QFile file(library.databasePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(8192, 'g'));
        }
        QVERIFY_THROWS_EXCEPTION(SQLite::Exception, await(library.provider->access()));
        BackupService backups(*library.provider);

        const QString kept = await(backups.restore(chosen));

        QCOMPARE(QFileInfo(kept).dir(), QDir(backups.folder()));
        QCOMPARE(fileBytes(QDir(kept).filePath("VLMR.db")), QByteArray(8192, 'g'));
        QVERIFY(await(library.provider->access()).writable());
        QCOMPARE(await(library.songService.getSongs()).size(), 3);
        addSongs(library, {"After"});
        library.provider->close();
        QCOMPARE(integrityOf(library.databasePath()), QString("ok"));
    }

    // A library that a later version moved on is read only; it may be left for a backup as a
    // damaged one is: its files are kept as they are, out of the list, and the library is written
    // as usual afterwards. Meanwhile it leaves no empty log beside it, and no daily copy of it
    // takes a place among the ten.
    void restoreOverALibraryOfALaterStep()
    {
        QTemporaryDir elsewhere;
        const QString chosen = elsewhere.filePath("VLMR_2001-02-03_04-05-06.db");
        writeLibrary(chosen, 3);
        LibraryFixture library;
        addSongs(library, {"Mine"});
        library.provider->close();
        {
            SQLite::Database db(library.databasePath().toStdString(), SQLite::OPEN_READWRITE);
            db.exec("CREATE TABLE velmora_setlist_colour(playlistId TEXT PRIMARY KEY, colour TEXT)");
            db.exec("UPDATE velmora_library SET value = '3' WHERE name = 'schema'");
        }
        const QByteArray later = fileBytes(library.databasePath());
        const QString databases = QFileInfo(library.databasePath()).absolutePath();
        {
            DatabaseProvider reader(databases);
            BackupService backups(reader);
            QVERIFY(!await(reader.access()).writable());
            QVERIFY(!await(backups.backUpDaily(QDateTime::currentDateTime().addDays(1))));
            reader.close();
            QCOMPARE(QDir(databases).entryList(QDir::Files), QStringList{"VLMR.db"});
            QCOMPARE(BackupService::backupFiles(backups.folder()), QStringList());
        }

        DatabaseProvider provider(databases);
        SongDao songDao(provider);
        SongService songs(songDao, library.relationDao);
        BackupService backups(provider);
        QVERIFY(!await(provider.access()).writable());
        const QString kept = await(backups.restore(chosen));

        QCOMPARE(QFileInfo(kept).dir(), QDir(backups.folder()));
        QCOMPARE(fileBytes(QDir(kept).filePath("VLMR.db")), later);
        QVERIFY(await(provider.access()).writable());
        QCOMPARE(await(songs.getSongs()).size(), 3);
        await(songs.createSong("after", "After", "", ""));
        provider.close();
        QCOMPARE(integrityOf(library.databasePath()), QString("ok"));
        const QList<BackupService::KeptFolder> folders = BackupService::keptFoldersIn(backups.folder());
        QCOMPARE(folders.size(), 1);
        QCOMPARE(folders.first().path, kept);
        QVERIFY(!folders.first().log);
    }

    // A restore is written into the file itself before it is said to be done. Should the run end
    // between the restore and that checkpoint (here: the files copied as a kill leaves them), the
    // log is the library's own at the next start, even for a backup of another library.
    void aRestoreIsInTheFileBeforeItIsAnnounced()
    {
        LibraryFixture other;
        addSongs(other, {"O1", "O2", "O3", "O4", "O5", "O6", "O7", "O8"});
        BackupService otherBackups(*other.provider);
        const QString chosen = await(otherBackups.backUp());
        other.provider->close();

        LibraryFixture library;
        QStringList names;
        for (int i = 0; i < 30; ++i)
            names << QStringLiteral("Mine %1").arg(i);
        addSongs(library, names);
        BackupService backups(*library.provider);
        const QString killed = library.directory.filePath("killed/databases");
        backups.setRestoreHook([&] { copyAsAKillLeavesIt(library.databasePath(), killed); });

        await(backups.restore(chosen));

        {
            DatabaseConnection alone(library.databasePath(), DatabaseConnection::Mode::Immutable);
            QCOMPARE(alone.sqlite().execAndGet("SELECT count(*) FROM songs").getInt(), 8);
        }
        QCOMPARE(await(library.songService.getSongs()).size(), 8);
        DatabaseProvider next(killed);
        SongDao songs(next);
        const LibraryAccess access = await(next.access());
        QVERIFY(access.writable());
        QVERIFY(access.setAsideLog.isEmpty());
        QCOMPARE(await(songs.getSongs()).size(), 8);
    }

    // The folders that keep files as they were found are listed, with what they hold, and can be
    // deleted one by one; nothing else of the folder can be deleted that way.
    void keptFoldersAreListedAndCanBeDeleted()
    {
        LibraryFixture library;
        addSongs(library, {"Mine"});
        BackupService backups(*library.provider);
        const QString backup = await(backups.backUp());
        const QDir folder(backups.folder());
        for (const QString &file : {QStringLiteral("log_2001-02-03_04-05-06/VLMR.db-wal"),
                                    QStringLiteral("damaged_2002-02-03_04-05-06/VLMR.db"),
                                    QStringLiteral("log_2003-02-03_04-05-06.partial/VLMR.db"),
                                    QStringLiteral("notes/VLMR.db")})
        {
            const QString path = folder.filePath(file);
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QByteArray(1000, 'x'));
        }

        const QList<BackupService::KeptFolder> listed = await(backups.keptFolders());
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed[0].path, folder.filePath("damaged_2002-02-03_04-05-06"));
        QVERIFY(!listed[0].log);
        QCOMPARE(listed[1].path, folder.filePath("log_2001-02-03_04-05-06"));
        QVERIFY(listed[1].log);
        QCOMPARE(listed[1].keptAt, QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
        QCOMPARE(listed[1].bytes, qint64(1000));

        await(backups.removeKeptFolder(listed[1].path));
        QVERIFY(!QFileInfo::exists(listed[1].path));
        QCOMPARE(await(backups.keptFolders()).size(), 1);
        for (const QString &path : {backup, folder.filePath("notes"), folder.filePath("log_2003-02-03_04-05-06.partial"),
                                    library.databasePath()}) {
            QVERIFY_THROWS_EXCEPTION(std::exception, await(backups.removeKeptFolder(path)));
            QVERIFY(QFileInfo::exists(path));
        }
    }

    // The chosen backup gets SQLite's full check before it replaces anything: a file whose index
    // does not match its table passes the quick check and is still refused.
    void aBackupWhoseIndexDisagreesWithItsTableIsNotRestored()
    {
        LibraryFixture library;
        addSongs(library, {"Mine"});
        BackupService backups(*library.provider);
        const QString bad = QDir(backups.folder()).filePath("VLMR_2001-02-03_04-05-06.db");
        writeLibrary(bad, 5);
        {
            SQLite::Database db(bad.toStdString(), SQLite::OPEN_READWRITE);
            db.exec("CREATE INDEX songs_itemSort ON songs(itemSort)");
            // The index's declaration is changed under its entries: they no longer match the rows.
            db.exec("PRAGMA writable_schema = ON");
            db.exec("UPDATE sqlite_master SET sql = 'CREATE INDEX songs_itemSort ON songs(songName)'"
                    " WHERE name = 'songs_itemSort'");
            db.exec("PRAGMA writable_schema = OFF");
        }
        {
            SQLite::Database db(bad.toStdString(), SQLite::OPEN_READONLY);
            QCOMPARE(QString::fromStdString(db.execAndGet("PRAGMA quick_check").getString()), QString("ok"));
        }
        QVERIFY(integrityOf(bad) != "ok");

        QVERIFY_THROWS_EXCEPTION(UnreadableBackupError, await(backups.restore(bad)));
        QCOMPARE(namesOf(await(library.songService.getSongs())), QStringList({"Mine"}));
    }

    // What a run ended inside a backup or a restore left is deleted at the next start; a finished
    // backup and a complete kept folder stay.
    void leftoversOfUnfinishedBackupsAndRestoresAreRemoved()
    {
        LibraryFixture library;
        addSongs(library, {"Mine"});
        BackupService backups(*library.provider);
        const QString finished = await(backups.backUp());
        library.provider->close();
        const QDir folder(backups.folder());
        const auto write = [](const QString &path) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(1000, 'x'));
        };
        const QStringList leftovers = {
            folder.filePath("VLMR_2001-02-03_04-05-06.db.partial"),
            folder.filePath("VLMR_2001-02-03_04-05-06.db.partial-journal"),
            folder.filePath("damaged_2001-02-03_04-05-07.partial/VLMR.db"),
            folder.filePath("log_2001-02-03_04-05-08.partial/VLMR.db"),
            library.databasePath() + ".restoring",
            library.databasePath() + ".restoring-journal",
        };
        const QStringList kept = {
            folder.filePath("damaged_2001-02-03_04-05-07/VLMR.db"),
            folder.filePath("damaged_2001-02-03_04-05-07/VLMR.db-wal"),
            folder.filePath("log_2001-02-03_04-05-08/VLMR.db-wal"),
            folder.filePath("notes.txt"),
        };
        for (const QString &path : leftovers + kept)
            write(path);

        BackupService::removeLeftovers(library.databasePath(), backups.folder());

        for (const QString &path : leftovers)
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        QVERIFY(!QFileInfo::exists(folder.filePath("damaged_2001-02-03_04-05-07.partial")));
        QVERIFY(!QFileInfo::exists(folder.filePath("log_2001-02-03_04-05-08.partial")));
        for (const QString &path : kept + QStringList{finished, library.databasePath()})
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        QCOMPARE(await(backups.backups()).size(), 1);
    }

    void unreadableBackupIsListedAndNotRestored_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::newRow("not sqlite") << QByteArray("garbage");
        QTest::newRow("other tables") << QByteArray("other-tables");
        QTest::newRow("later version") << QByteArray("later-version");
        QTest::newRow("later step of our tables") << QByteArray("later-step");
        QTest::newRow("cut short") << QByteArray("cut-short");
    }
    void unreadableBackupIsListedAndNotRestored()
    {
        QFETCH(QByteArray, kind);
        LibraryFixture library;
        addSongs(library, {"Mine"});
        BackupService backups(*library.provider);
        const QString good = await(backups.backUp());
        const QString bad = QDir(backups.folder()).filePath("VLMR_2001-02-03_04-05-06.db");
        if (kind == "garbage") {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(8192, 'g'));
        } else if (kind == "cut-short") {
            QFile::copy(good, bad);
            QFile file(bad);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(file.size() / 2));
        } else {
            SQLite::Database db(bad.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            if (kind == "other-tables") {
                db.exec("CREATE TABLE songs(id TEXT); CREATE TABLE playlists(x); PRAGMA user_version = 1");
            } else {
                QFile::remove(bad);
                QFile::copy(good, bad);
                SQLite::Database later(bad.toStdString(), SQLite::OPEN_READWRITE);
                later.exec(kind == "later-step" ? "UPDATE velmora_library SET value = '3' WHERE name = 'schema'"
                                                : "PRAGMA user_version = 2");
            }
        }

        const QList<BackupInfo> list = await(backups.backups());
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[1].path, bad);
        QVERIFY(!list[1].readable);
        QCOMPARE(list[1].takenAt, QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
        QVERIFY(list[0].readable);

        QVERIFY_THROWS_EXCEPTION(UnreadableBackupError, await(backups.restore(bad)));
        QCOMPARE(namesOf(await(library.songService.getSongs())), QStringList({"Mine"}));
        QCOMPARE(BackupService::backupFiles(backups.folder()).size(), 2); // nothing written for it
    }

    // Once a day at start-up, and only when the library changed after the newest backup.
    void dailyBackup()
    {
        LibraryFixture library;
        BackupService backups(*library.provider);
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY(!await(backups.backUpDaily(now))); // a first start: no library yet
        addSongs(library, {"Song"});

        QVERIFY(await(backups.backUpDaily(now)));
        QVERIFY(!await(backups.backUpDaily(now))); // the same day
        const QDateTime tomorrow = now.addDays(1);
        // The library has not changed since that backup.
        const QString newest = QDir(backups.folder()).filePath(BackupService::backupFiles(backups.folder()).constLast());
        for (const QString &path : {library.databasePath(), library.databasePath() + "-wal"}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(now.addSecs(-3600), QFileDevice::FileModificationTime));
        }
        QVERIFY(!await(backups.backUpDaily(tomorrow)));
        // It changed after it.
        QFile backupFile(newest);
        QVERIFY(backupFile.open(QIODevice::ReadWrite));
        QVERIFY(backupFile.setFileTime(now.addSecs(-7200), QFileDevice::FileModificationTime));
        backupFile.close();
        QVERIFY(await(backups.backUpDaily(tomorrow)));
        QCOMPARE(BackupService::backupFiles(backups.folder()).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestBackupService)
#include "tst_backup_service.moc"
