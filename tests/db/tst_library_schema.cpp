/*
 * Exercises how a song library's SQLite file is brought from an older schema step to the latest
 * one, and when it is opened for reading only. Most tests write a library file in a temporary
 * folder, open it through a DatabaseProvider or hand it straight to LibrarySchema::bringUp, then
 * inspect the result through short-lived read-only connections of their own. Closing one provider
 * and starting another on the same folder stands for restarting the application. The read-only
 * cases compare the file's bytes before and after, so even a write that changes no row would show.
 */
#include "library_damage.h"
#include "library_fixture.h"
#include "services/failure_message.h"

#include "db/library_schema.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <stdexcept>

namespace {

// The read-only open cannot create or alter the file, and the connection ends with the call, so a
// check leaves nothing open for the next step of a test.
int stepOf(const QString &path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    return LibrarySchema::step(db);
}

// A row means the table exists. The name can be bound here because it is compared as a value, not
// used as an identifier.
bool hasTable(const QString &path, const char *table)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement query(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    query.bind(1, table);
    return query.executeStep();
}

// No identity and an empty one both come back as an empty string, so isEmpty() covers either case.
QString identityOf(const QString &path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    const std::optional<std::string> identity = DatabaseProvider::libraryIdentity(db);
    return identity ? QString::fromStdString(*identity) : QString();
}

// SQL has no placeholder for a table name, so it is joined into the text; pass only fixed names. A
// missing table makes the query throw rather than count as 0.
qint64 countOf(const QString &path, const char *table)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    return db.execAndGet(std::string("SELECT count(*) FROM ") + table).getInt64();
}

// If no backups folder was made, the listing is empty, which is what the tests that expect no copy
// compare with.
QStringList backupsOf(const LibraryFixture &library)
{
    return QDir(library.directory.filePath("backups")).entryList({"VLMR_*.db"}, QDir::Files);
}

// Fills the music fields with values that differ from an unset song, so a field lost in storage
// shows up. The tests repeat some of them as literals (Bb, 96, 245); change both together.
Song withMusic(const QString &id)
{
    Song song{id, "Name " + id, "Artist", "[C]", 0};
    song.musicKey = "Bb";
    song.capo = 2;
    song.tempo = 96;
    song.timeSignature = "6/8";
    song.lengthSeconds = 245;
    return song;
}

// The older form a test starts from: a file with none of the library's own tables, which counts as
// step 0, or one already at step 1.
enum class Start { SpecifiedFile, StepOne };

} // namespace

// QFETCH and addColumn carry the value in a QVariant, which needs this declaration, and the macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Start)

class TestLibrarySchema : public QObject
{
    Q_OBJECT

private slots:
    // A warning a test does not declare fails it.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    // Nothing to keep: a first start makes no copy, and the file is at the latest step at once.
    void anEmptyNewLibraryGoesThroughEveryStep()
    {
        LibraryFixture library;
        QVERIFY(await(library.provider->access()).writable());
        library.provider->close();
        QCOMPARE(stepOf(library.databasePath()), LibrarySchema::latestStep);
        QVERIFY(hasTable(library.databasePath(), LibrarySchema::songMusicTable));
        QVERIFY(hasTable(library.databasePath(), LibrarySchema::entryMusicTable));
        QVERIFY(!identityOf(library.databasePath()).isEmpty());
        QCOMPARE(backupsOf(library), QStringList());
    }

    // A library the specified application left (user_version 1, its three tables only) and one the
    // build before the music left (step 1) are copied as they are, then brought up once; their
    // songs, identity and specified tables stay as they were.
    void anOlderLibraryIsCopiedThenBroughtUpOnce_data()
    {
        QTest::addColumn<Start>("start");
        QTest::newRow("as the specified application leaves it") << Start::SpecifiedFile;
        QTest::newRow("at step 1") << Start::StepOne;
    }

    void anOlderLibraryIsCopiedThenBroughtUpOnce()
    {
        QFETCH(Start, start);
        LibraryFixture library;
        if (start == Start::SpecifiedFile)
            writeLibrary(library.databasePath(), 12);
        else
            writeStepOneLibrary(library.databasePath(), 12);
        // Read before the first service call, because that call opens the library and brings it
        // up. The copy is later held to this number.
        const int before = stepOf(library.databasePath());
        // Selecting by tbl_name also takes in indexes and triggers on the three tables, so an
        // added index or an altered column changes the text. The lambda closes its connection
        // before the provider opens the file.
        const QString songsSql = [&] {
            SQLite::Database db(library.databasePath().toStdString(), SQLite::OPEN_READONLY);
            return QString::fromStdString(db.execAndGet("SELECT group_concat(sql, ';') FROM sqlite_master"
                                                        " WHERE tbl_name IN ('songs', 'playlists', 'relate_song_to_playlist')")
                                              .getString());
        }();

        // Waiting for the songs also waits for the library to be opened and brought up, so the
        // step can be checked right after.
        QCOMPARE(await(library.songService.getSongs()).size(), 12);
        QCOMPARE(stepOf(library.databasePath()), LibrarySchema::latestStep);

        // The copy holds the library as it was, at its own step.
        const QStringList copies = backupsOf(library);
        QCOMPARE(copies.size(), 1);
        const QString copy = library.directory.filePath("backups/" + copies.first());
        QCOMPARE(stepOf(copy), before);
        QCOMPARE(countOf(copy, "songs"), qint64(12));
        QVERIFY(!hasTable(copy, LibrarySchema::songMusicTable));

        // The music is stored from now on.
        const Song song = withMusic("new");
        await(library.songService.createSong(song));
        QCOMPARE(await(library.songService.getSongById("new")).tempo, 96);
        library.provider->close();

        // A step-1 file already has an identity, which must survive unchanged. A specified file is
        // given one on the way up whose value cannot be known beforehand, so only its presence is
        // checked.
        if (start == Start::StepOne)
            QCOMPARE(identityOf(library.databasePath()), QStringLiteral("step-one-identity"));
        else
            QVERIFY(!identityOf(library.databasePath()).isEmpty());
        SQLite::Database db(library.databasePath().toStdString(), SQLite::OPEN_READONLY);
        // The step is kept in the library's own table, not in user_version, which stays at 1
        // although the file has moved to the latest step.
        QCOMPARE(db.execAndGet("PRAGMA user_version").getInt(), 1);
        QCOMPARE(QString::fromStdString(db.execAndGet("SELECT group_concat(sql, ';') FROM sqlite_master"
                                                      " WHERE tbl_name IN ('songs', 'playlists', 'relate_song_to_playlist')")
                                            .getString()),
                 songsSql);

        // Once only: the next start copies nothing more.
        DatabaseProvider again(library.directory.filePath("databases"));
        // Blocks until the second start has finished opening, so a second copy would already be in
        // the folder when the files are counted.
        again.database().waitForFinished();
        again.close();
        QCOMPARE(backupsOf(library).size(), 1);
    }

    // A step is all or nothing: one that fails leaves no table of it and the file at the step
    // before, and the next attempt runs it whole.
    void aStepThatFailsLeavesTheFileAtTheStepBefore_data()
    {
        QTest::addColumn<Start>("start");
        QTest::addColumn<int>("failingStep");
        QTest::newRow("step 1 of a specified file") << Start::SpecifiedFile << 1;
        QTest::newRow("step 2 of a specified file") << Start::SpecifiedFile << 2;
        QTest::newRow("step 2 of a step-1 file") << Start::StepOne << 2;
    }

    void aStepThatFailsLeavesTheFileAtTheStepBefore()
    {
        QFETCH(Start, start);
        QFETCH(int, failingStep);
        QTemporaryDir folder;
        const QString path = folder.filePath("VLMR.db");
        if (start == Start::SpecifiedFile)
            writeLibrary(path, 5);
        else
            writeStepOneLibrary(path, 5);
        {
            SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
            // The callback gets the number of the step being run, and its exception must pass
            // through bringUp to the caller. The enclosing block then closes the connection before
            // the file is inspected.
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, LibrarySchema::bringUp(db, [&](int step) {
                if (step == failingStep)
                    throw std::runtime_error("injected failure");
            }));
        }
        // For a specified file failing at step 2, step 1 has been kept: the step reads 1 and
        // ownTable exists. Failing at step 1 gives 0 and no ownTable.
        QCOMPARE(stepOf(path), failingStep - 1);
        QCOMPARE(hasTable(path, LibrarySchema::ownTable), failingStep > 1);
        QVERIFY(!hasTable(path, LibrarySchema::songMusicTable));
        QVERIFY(!hasTable(path, LibrarySchema::entryMusicTable));
        QCOMPARE(countOf(path, "songs"), qint64(5));

        {
            SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
            LibrarySchema::bringUp(db);
        }
        QCOMPARE(stepOf(path), LibrarySchema::latestStep);
        QVERIFY(hasTable(path, LibrarySchema::songMusicTable));
        QVERIFY(hasTable(path, LibrarySchema::entryMusicTable));
    }

    // A file whose own tables a later version moved on is read, with its music, and never
    // written; the list says why.
    void aLibraryOfALaterStepIsOnlyRead()
    {
        LibraryFixture library;
        await(library.songService.createSong(withMusic("kept")));
        library.provider->close();
        {
            // Imitates a later version by adding an unknown table and raising the stored step to
            // 3. That number must stay above latestStep, so it has to grow when a step 3 is added
            // here.
            SQLite::Database db(library.databasePath().toStdString(), SQLite::OPEN_READWRITE);
            db.exec("CREATE TABLE velmora_setlist_colour(playlistId TEXT PRIMARY KEY, colour TEXT)");
            db.exec("UPDATE velmora_library SET value = '3' WHERE name = 'schema'");
        }
        // Taken after the edit above and before the next open, so any difference at the end comes
        // from the provider or the service.
        const QByteArray before = fileBytes(library.databasePath());

        DatabaseProvider later(library.directory.filePath("databases"));
        SongDao songs(later);
        SongService service(songs, library.relationDao);
        const LibraryAccess access = await(later.access());
        QVERIFY(!access.writable());
        QCOMPARE(failureCause(access.readOnlyCause), FailureCause::LaterVersion);
        QVERIFY(libraryReadOnlyMessage(later.path(), access.readOnlyCause).contains("新しいバージョンの Velmora"));
        const Song kept = await(service.getSongById("kept"));
        QCOMPARE(kept.musicKey, QStringLiteral("Bb"));
        QCOMPARE(kept.lengthSeconds, 245);
        // QFAIL returns from the test instead of throwing, so the catch-all cannot swallow it. The
        // refused write must carry the same cause that access() reported.
        try {
            await(service.createSong(withMusic("refused")));
            QFAIL("a library of a later step was written");
        } catch (...) {
            QCOMPARE(failureCause(std::current_exception()), FailureCause::LaterVersion);
        }
        later.close();
        QCOMPARE(fileBytes(library.databasePath()), before);
        QCOMPARE(backupsOf(library), QStringList());
    }

    // Without its copy an older library is not changed: it is only read (its songs, with no
    // music yet), and the list says why; the next start tries again.
    void anOlderLibraryThatCannotBeCopiedIsOnlyRead()
    {
        LibraryFixture library;
        writeStepOneLibrary(library.databasePath(), 4);
        // A plain file takes the name of the backups folder, so the folder cannot be created and
        // the copy fails without changing any permissions.
        QFile inTheWay(library.directory.filePath("backups"));
        QVERIFY(inTheWay.open(QIODevice::WriteOnly));
        inTheWay.close();
        const QByteArray before = fileBytes(library.databasePath());

        // Must be declared before the access that logs it: init() fails the test on an undeclared
        // warning, and a declared one that never arrives fails it too.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be copied before its tables"));
        const LibraryAccess access = await(library.provider->access());
        QVERIFY(!access.writable());
        QCOMPARE(failureCause(access.readOnlyCause), FailureCause::NoPermission);
        const QList<Song> songs = await(library.songService.getSongs());
        QCOMPARE(songs.size(), 4);
        QCOMPARE(songs.first().musicKey, QString());
        QVERIFY_THROWS_EXCEPTION(std::exception, await(library.songService.createSong(withMusic("refused"))));
        library.provider->close();
        QCOMPARE(fileBytes(library.databasePath()), before);
        QCOMPARE(stepOf(library.databasePath()), 1);

        // With the obstacle gone, a new provider makes the copy and goes on from step 1, which
        // shows that the failed attempt left nothing behind that blocks a later one.
        QVERIFY(QFile::remove(library.directory.filePath("backups")));
        DatabaseProvider again(library.directory.filePath("databases"));
        QVERIFY(await(again.access()).writable());
        again.close();
        QCOMPARE(stepOf(library.databasePath()), LibrarySchema::latestStep);
        QCOMPARE(backupsOf(library).size(), 1);
    }

    // Rows of our tables whose song or set-list entry another program deleted are removed at
    // open: a later song or entry with the same ids starts with no music of its own.
    void orphanRowsAreRemovedAtOpen()
    {
        LibraryFixture library;
        await(library.songService.createSong(withMusic("kept")));
        library.provider->close();
        {
            SQLite::Database db(library.databasePath().toStdString(), SQLite::OPEN_READWRITE);
            // No song has the id gone, so this row is an orphan. The insert names no columns, so
            // it must be extended if the table gains one.
            db.exec("INSERT INTO velmora_song_music VALUES ('gone', 'F#', 3, 120, '3/4', 99)");
            // The song kept does exist, but no set list holds it under gone-list; an entry row
            // needs its entry, not just its song.
            db.exec("INSERT INTO velmora_entry_music VALUES ('gone-list', 'kept', 'an old note', 2)");
        }

        DatabaseProvider again(library.directory.filePath("databases"));
        SongDao songs(again);
        RelateSongToPlaylistDao relations(again);
        SongService service(songs, relations);
        QVERIFY(await(again.access()).writable());
        // Of the two song rows only that of kept remains, and the single entry row is gone.
        QCOMPARE(countOf(library.databasePath(), LibrarySchema::songMusicTable), qint64(1));
        QCOMPARE(countOf(library.databasePath(), LibrarySchema::entryMusicTable), qint64(0));
        // Reuses the orphan's id without giving any music. Had the old row survived, the new song
        // would show its F# and 120 instead of an empty key and 0.
        await(service.createSong("gone", "Gone again", "", "[C]"));
        const Song gone = await(service.getSongById("gone"));
        QCOMPARE(gone.musicKey, QString());
        QCOMPARE(gone.tempo, 0);
        QCOMPARE(await(service.getSongById("kept")).tempo, 96);
    }

    // A damaged library of an older step is read as before: its songs, with no music.
    void aDamagedOlderLibraryIsStillRead()
    {
        LibraryFixture library;
        writeStepOneLibrary(library.databasePath(), 6);
        // Damage comes after the file is complete and before the first access, whose open-time
        // check then logs the expected warning and leaves the library read-only.
        damageLibrary(library.databasePath());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^VLMR\\.db failed its open-time check: "));
        QVERIFY(!await(library.provider->access()).writable());
        QCOMPARE(await(library.songService.getSongs()).size(), 6);
        QCOMPARE(await(library.songService.getSongById("song-3")).songName, QStringLiteral("Song 3"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestLibrarySchema)
#include "tst_library_schema.moc"
