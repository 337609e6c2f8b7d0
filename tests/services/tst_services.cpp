/*
 * Runs the song, playlist and relation services on a database made by LibraryFixture and checks
 * what they store and read back. Positions run through many of the tests: itemSort is highest for
 * the item on top and 1 for the last, among songs, among playlists and among the entries of one
 * playlist, and deleting or reordering numbers them anew without gaps. Some writes are not
 * awaited; the awaited read after them still sees their effect, because requests run in the order
 * they were issued. Where it matters which rows are really in the file, a second connection reads
 * them beside the services. Other tests cover the ranges of the musical values and the Japanese
 * wording of failures.
 */
#include "library_fixture.h"
#include "models/row_reader.h"
#include "services/failure_message.h"
#include "services/music_fields.h"

#include <SQLiteCpp/Statement.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <QException>
#include <QRegularExpression>
#include <QTest>

#include <vector>

// Lets a test table hold a std::exception_ptr, so that addColumn and QFETCH can carry a failure.
// It has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

QStringList idsOf(const QList<Song> &songs)
{
    QStringList ids;
    for (const Song &song : songs)
        ids << song.songId;
    return ids;
}

QList<qint64> sortsOf(const QList<Song> &songs)
{
    QList<qint64> sorts;
    for (const Song &song : songs)
        sorts << song.itemSort;
    return sorts;
}

// The identifier doubles as the name, and itemSort stays 0 because the services take positions
// from the order of the list: {A, B, C} becomes 3, 2, 1. For playlist entries the songs need not
// exist in the library.
QList<Song> songsNamed(const QStringList &ids)
{
    QList<Song> songs;
    for (const QString &id : ids)
        songs << Song{id, id, {}, {}, 0};
    return songs;
}

Song songWithMusic(const QString &id, const QString &key, int capo, int tempo, const QString &time, int length)
{
    Song song{id, "Name " + id, "Artist " + id, "[C]", 0};
    song.musicKey = key;
    song.capo = capo;
    song.tempo = tempo;
    song.timeSignature = time;
    song.lengthSeconds = length;
    return song;
}

// The position is left at 0, which updateEntry does not store: an entry keeps the place it has in
// its playlist.
RelateSongToPlaylist entryWith(const QString &playlistId, const QString &songId, qint64 key, const QString &note,
                               int capo)
{
    RelateSongToPlaylist entry{songId, playlistId, key, 0};
    entry.note = note;
    entry.capo = capo;
    return entry;
}

// Rows of our own tables that name `column` = `value`, read beside the application's connection.
qint64 ownRows(const LibraryFixture &library, const char *table, const char *column, const QString &value)
{
    // A separate connection sees only what has been committed, so the count does not rest on the
    // services under test. Names of tables and columns cannot be bound and are pasted into the
    // SQL; the value is bound.
    SQLite::Database db(library.databasePath().toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement count(db, std::string("SELECT count(*) FROM ") + table + " WHERE " + column + " = ?");
    count.bind(1, value.toStdString());
    // count(*) gives one row even when nothing matches, so the step's result needs no check.
    count.executeStep();
    return count.getColumn(0).getInt64();
}

} // namespace

class TestServices : public QObject
{
    Q_OBJECT

private slots:
    void newSongsGoToTheTop()
    {
        LibraryFixture library;
        await(library.songService.createSong("first", "First", "", ""));
        await(library.songService.createSong("second", "Second", "Artist", "[C]"));
        const QList<Song> songs = await(library.songService.getSongs());
        QCOMPARE(idsOf(songs), (QStringList{"second", "first"}));
        QCOMPARE(sortsOf(songs), (QList<qint64>{2, 1}));
    }

    // Songs added while others are being added, as the song editor does while an import runs:
    // every one gets a place of its own, and one that cannot be stored takes none.
    void songsAddedAtOnceEachTakeTheirOwnPlace()
    {
        LibraryFixture library;
        await(library.songService.createSong("first", "First", "", ""));
        // A QCoro::Task can be moved but not copied, hence std::vector and std::move. Nothing is
        // awaited inside the loop, so the requests stand interleaved: added 0, imported 0, added 1
        // and so on.
        std::vector<QCoro::Task<qint64>> added;
        std::vector<QCoro::Task<int>> imported;
        for (int i = 0; i < 100; ++i) {
            added.push_back(library.songService.createSong(QStringLiteral("added %1").arg(i), "A", "", ""));
            imported.push_back(library.songService.updateSongFromCsv(QStringLiteral("imported %1").arg(i), "I", "", ""));
        }
        // Its identifier is taken, so the insert fails. It is awaited only after the others, and
        // its exception must not disturb any of them.
        QCoro::Task<qint64> duplicate = library.songService.createSong("first", "Again", "", "");
        for (auto &task : added)
            await(std::move(task));
        for (auto &task : imported)
            QCOMPARE(await(std::move(task)), 1);
        QVERIFY_THROWS_EXCEPTION(SQLite::Exception, await(std::move(duplicate)));

        const QList<Song> songs = await(library.songService.getSongs());
        // One song from the start, 100 added and 100 imported; the refused duplicate adds none.
        // The last request issued, imported 99, holds 201, and added 99 just before it holds 200.
        QCOMPARE(songs.size(), 201);
        // Issued in this order, stored in this order: 201 … 1 from the top, none shared.
        for (qsizetype i = 0; i < songs.size(); ++i)
            QCOMPARE(songs.at(i).itemSort, songs.size() - i);
        QCOMPARE(songs.last().songId, QStringLiteral("first"));
        QCOMPARE(songs.first().songId, QStringLiteral("imported 99"));
        QCOMPARE(songs.at(1).songId, QStringLiteral("added 99"));
    }

    void deleteRenumbersSongsAndTheEntriesOfItsPlaylists()
    {
        LibraryFixture library;
        // The DAO stores the position it is given, unlike the service. The gaps in 7, 4, 2 show
        // that the deletion renumbers all remaining songs and does not merely subtract one.
        await(library.songDao.createSong(Song{"A", "A", "", "", 7}));
        await(library.songDao.createSong(Song{"B", "B", "", "", 4}));
        await(library.songDao.createSong(Song{"C", "C", "", "", 2}));
        await(library.playlistService.createPlaylist("P", "set", songsNamed({"A", "B", "C"})));
        await(library.playlistService.createPlaylist("Q", "other", songsNamed({"C", "A"})));
        // Not awaited: the deletion is issued later and so runs later. C has to keep this key
        // shift although its entry's position is rewritten.
        library.relationService.updateSongKey("P", "C", 3);

        await(library.songService.delete_("B"));
        const QList<Song> songs = await(library.songService.getSongs());
        QCOMPARE(idsOf(songs), (QStringList{"A", "C"}));
        QCOMPARE(sortsOf(songs), (QList<qint64>{2, 1}));
        QCOMPARE(idsOf(await(library.songService.getSongsByPlaylistId("P"))), (QStringList{"A", "C"}));
        // No gap is left where B stood: playing through goes from A straight to C.
        QCOMPARE(await(library.relationService.getRelation("P", "A")).itemSort, 2);
        const RelateSongToPlaylist c = await(library.relationService.getRelation("P", "C"));
        QCOMPARE(c.itemSort, 1);
        QCOMPARE(c.songKey, 3);
        QCOMPARE(await(library.songService.getSongByPlaylistOrder("P", 1)).songId, QStringLiteral("C"));
        // B was never in Q, so C and A keep the positions 2 and 1 there.
        QCOMPARE(await(library.relationService.getRelation("Q", "C")).itemSort, 2);
    }

    void deletingTheOnlySongLeavesAnEmptyLibrary()
    {
        LibraryFixture library;
        await(library.songService.createSong("only", "Only", "", ""));
        // The renumbering that follows a deletion finds no rows here and must not fail.
        await(library.songService.delete_("only"));
        QCOMPARE(await(library.songService.getSongs()).size(), 0);
    }

    void reorderWritesEveryPosition()
    {
        LibraryFixture library;
        await(library.songDao.createSong(Song{"A", "A", "", "", 10}));
        await(library.songDao.createSong(Song{"B", "B", "", "", 5}));
        await(library.songDao.createSong(Song{"C", "C", "", "", 1}));
        // The position is the list's size less the index, so C gets 3, A 2 and B 1. The itemSort
        // of 0 in the given songs and the old gaps of 10, 5, 1 play no part.
        library.songService.reorderSongs(songsNamed({"C", "A", "B"}));
        const QList<Song> songs = await(library.songService.getSongs());
        QCOMPARE(idsOf(songs), (QStringList{"C", "A", "B"}));
        QCOMPARE(sortsOf(songs), (QList<qint64>{3, 2, 1}));
    }

    void updateKeepsThePosition()
    {
        LibraryFixture library;
        await(library.songService.createSong("A", "A", "", ""));
        await(library.songService.createSong("B", "B", "", ""));
        // The position is an argument of this update, so the caller passes the one the song
        // already has.
        library.songService.updateSong("A", "A2", "Ann", "[C|G]", 1);
        const QList<Song> songs = await(library.songService.getSongs());
        QCOMPARE(songs.at(1), (Song{"A", "A2", "Ann", "[C|G]", 1}));
    }

    void csvRowsAndImportedRows()
    {
        LibraryFixture library;
        QCOMPARE(await(library.songService.getSongsAsCsv()), (QList<QStringList>{SongService::csvHeader()}));
        await(library.songService.createSong("A", "Alpha", "Ann", "[C]"));
        await(library.songService.createSong("B", "Beta", "Bob", "[G]"));

        // The result tells the two cases apart: 0 for a song that was there and was updated, 1 for
        // a new one, which goes on top like a song from the editor.
        QCOMPARE(await(library.songService.updateSongFromCsv("A", "Alpha 2", "Ann 2", "[D]")), 0);
        QCOMPARE(await(library.songService.updateSongFromCsv("made-elsewhere", "New", "Nia", "")), 1);
        const QList<QStringList> rows = await(library.songService.getSongsAsCsv());
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(1), (QStringList{"made-elsewhere", "New", "Nia", ""}));
        QCOMPARE(rows.at(3), (QStringList{"A", "Alpha 2", "Ann 2", "[D]"}));
        QCOMPARE(await(library.songService.getSongById("made-elsewhere")).itemSort, 3);
    }

    void playlistsTakeTheirPositions()
    {
        LibraryFixture library;
        await(library.playlistService.createPlaylist("P1", "one", {}));
        // None of these songs is in the library: entries are stored by identifier alone. The first
        // song of the list gets the highest position, so A has 3 and C has 1.
        await(library.playlistService.createPlaylist("P2", "two", songsNamed({"A", "B", "C"})));
        const QList<Playlist> playlists = await(library.playlistService.getPlayList());
        QCOMPARE(playlists.at(0), (Playlist{"P2", "two", 2}));
        QCOMPARE(playlists.at(1), (Playlist{"P1", "one", 1}));
        QCOMPARE(await(library.relationService.getRelation("P2", "A")).itemSort, 3);
        QCOMPARE(await(library.relationService.getRelation("P2", "C")).itemSort, 1);
        // An empty playlist gives a song without an identifier, where getRelation would throw.
        QCOMPARE(await(library.songDao.getSongByPlaylistOrder("P1", 1)).songId, QString());
    }

    void editingAPlaylistKeepsTheKeysOfTheSongsThatStay()
    {
        LibraryFixture library;
        for (const char *id : {"A", "B", "C", "D"})
            await(library.songService.createSong(id, id, "", ""));
        await(library.playlistService.createPlaylist("P", "set", songsNamed({"A", "B", "C"})));
        library.relationService.updateSongKey("P", "A", -2);
        library.relationService.updateSongKey("P", "C", 5);

        // The new list decides who stays and where: C goes to 3 and keeps its key shift of 5, A
        // goes to 1 and keeps -2, D is new at 2 with a shift of 0, and the entry of B is removed.
        library.playlistService.updaetPlaylist("P", "renamed", 1, songsNamed({"C", "D", "A"}));
        QCOMPARE(await(library.playlistService.getPlaylistById("P")), (Playlist{"P", "renamed", 1}));
        QCOMPARE(idsOf(await(library.songService.getSongsByPlaylistId("P"))), (QStringList{"C", "D", "A"}));
        QCOMPARE(await(library.relationService.getRelation("P", "C")), (RelateSongToPlaylist{"C", "P", 5, 3}));
        QCOMPARE(await(library.relationService.getRelation("P", "D")), (RelateSongToPlaylist{"D", "P", 0, 2}));
        QCOMPARE(await(library.relationService.getRelation("P", "A")), (RelateSongToPlaylist{"A", "P", -2, 1}));
        QVERIFY_THROWS_EXCEPTION(RelationNotFoundError, await(library.relationService.getRelation("P", "B")));

        // An empty list removes all entries, but the playlist itself stays and takes its new name.
        library.playlistService.updaetPlaylist("P", "empty now", 1, {});
        QCOMPARE(await(library.songService.getSongsByPlaylistId("P")).size(), 0);
        QCOMPARE(await(library.playlistService.getPlaylistById("P")).name, QStringLiteral("empty now"));
    }

    void deletingAPlaylistClosesTheGap()
    {
        LibraryFixture library;
        // The positions are 1 to 4 in the order of creation. Without P3, P4 moves down to 3 while
        // P2 and P1 keep 2 and 1.
        for (const char *id : {"P1", "P2", "P3", "P4"})
            await(library.playlistService.createPlaylist(id, id, songsNamed({"song"})));
        await(library.playlistService.delete_("P3"));
        const QList<Playlist> playlists = await(library.playlistService.getPlayList());
        QCOMPARE(playlists.size(), 3);
        QCOMPARE(playlists.at(0), (Playlist{"P4", "P4", 3}));
        QCOMPARE(playlists.at(2), (Playlist{"P1", "P1", 1}));
        QVERIFY_THROWS_EXCEPTION(RelationNotFoundError, await(library.relationService.getRelation("P3", "song")));
        QCOMPARE(await(library.relationService.getRelation("P4", "song")).itemSort, 1);

        // P4 is lifted to 10 to open a gap. Deleting an unknown identifier removes nothing and
        // does not throw, but the renumbering still runs and brings P4 back to 3.
        await(library.playlistDao.updateSort("P4", 10));
        await(library.playlistService.delete_("does not exist"));
        QCOMPARE(await(library.playlistService.getPlayList()).at(0).itemSort, 3);
    }

    void reorderingPlaylistsAndTheirSongs()
    {
        LibraryFixture library;
        for (const char *id : {"X", "Y", "Z"})
            await(library.playlistService.createPlaylist(id, id, {}));
        // Only the order of the list counts: the positions of 0 are ignored, and Y, X, Z become 3,
        // 2, 1.
        library.playlistService.reorderPlaylists({Playlist{"Y", "Y", 0}, Playlist{"X", "X", 0}, Playlist{"Z", "Z", 0}});
        const QList<Playlist> playlists = await(library.playlistService.getPlayList());
        QCOMPARE(playlists.at(0), (Playlist{"Y", "Y", 3}));
        QCOMPARE(playlists.at(2), (Playlist{"Z", "Z", 1}));
        library.playlistService.reorderPlaylists({});

        await(library.playlistService.createPlaylist("P", "P", songsNamed({"A", "B", "C", "D"})));
        // The key shift belongs to the entry, so it has to move with D from position 1 to 4.
        library.relationService.updateSongKey("P", "D", 7);
        library.playlistService.reorderPlaylistSongOrder("P", songsNamed({"D", "A", "B", "C"}));
        QCOMPARE(await(library.relationService.getRelation("P", "D")), (RelateSongToPlaylist{"D", "P", 7, 4}));
        QCOMPARE(await(library.relationService.getRelation("P", "C")).itemSort, 1);
    }

    void aReorderThatFailsIsStoredNotAtAll_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("songs") << "songs";
        QTest::newRow("playlists") << "playlists";
        QTest::newRow("playlist entries") << "relate_song_to_playlist";
    }

    void aReorderThatFailsIsStoredNotAtAll()
    {
        QFETCH(QString, table);
        LibraryFixture library;
        for (const char *id : {"A", "B", "C", "D"})
            await(library.songService.createSong(id, id, "", ""));
        for (const char *id : {"A", "B", "C", "D"})
            await(library.playlistService.createPlaylist(id, id, {}));
        // The entries are listed from D to A so that they get A 1, B 2, C 3, D 4, the same numbers
        // that creation gives the songs and playlists. One expected list then serves all three
        // tables.
        await(library.playlistService.createPlaylist("P", "P", songsNamed({"D", "C", "B", "A"})));
        {
            // The third row of the new order cannot be written.
            SQLite::Database db(library.databasePath().toStdString(), SQLite::OPEN_READWRITE);
            const QString key = table == "playlists" ? "playlistId" : "songId";
            // The trigger is part of the database file, so it also fires for the application's
            // connection. By the time C is refused, A and B may already carry new numbers, and
            // only a rollback of the whole reorder takes them back.
            db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF itemSort ON %1 WHEN NEW.%2 = 'C'"
                                   " BEGIN SELECT RAISE(ABORT, 'refused'); END")
                        .arg(table, key)
                        .toStdString());
        }
        // Stored now: A 1, B 2, C 3, D 4 (D on top). The new order puts A on top.
        const QList<Song> songs = songsNamed({"A", "B", "C", "D"});
        // The three calls return the same type, so the failure can be awaited in one place.
        QFuture<int> stored;
        if (table == "songs")
            stored = library.songService.reorderSongs(songs);
        else if (table == "playlists")
            stored = library.playlistService.reorderPlaylists(
                {Playlist{"A", "A", 0}, Playlist{"B", "B", 0}, Playlist{"C", "C", 0}, Playlist{"D", "D", 0}});
        else
            stored = library.playlistService.reorderPlaylistSongOrder("P", songs);
        QVERIFY_THROWS_EXCEPTION(SQLite::Exception, await(stored));

        SQLite::Database db(library.databasePath().toStdString(), SQLite::OPEN_READONLY);
        const QString where = table == "relate_song_to_playlist" ? " WHERE playlistId = 'P'" : "";
        const QString key = table == "playlists" ? "playlistId" : "songId";
        SQLite::Statement rows(db, QStringLiteral("SELECT %1, itemSort FROM %2%3 ORDER BY %1")
                                       .arg(key, table, where)
                                       .toStdString());
        QStringList positions;
        while (rows.executeStep())
            positions << QString::fromStdString(rows.getColumn(0).getString()) + QString::number(rows.getColumn(1).getInt());
        // P itself was created fifth and is not part of the new order.
        if (table == "playlists")
            positions.removeAll("P5");
        // Each string is an identifier followed by its position. Had the first rows of the failed
        // order been kept, A would read A4 and B would read B3.
        QCOMPARE(positions, (QStringList{"A1", "B2", "C3", "D4"}));
    }

    void failuresAreSaidInJapanese_data()
    {
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::addColumn<QString>("expected");
        const auto sqlite = [](const char *text, int code) {
            return std::make_exception_ptr(SQLite::Exception(text, code));
        };
        QTest::newRow("disk full") << sqlite("database or disk is full", SQLITE_FULL) << "ディスクの空き容量";
        QTest::newRow("read-only") << sqlite("attempt to write a readonly database", SQLITE_READONLY) << "権限";
        QTest::newRow("locked") << sqlite("database is locked", SQLITE_BUSY) << "別の Velmora";
        QTest::newRow("malformed") << sqlite("database disk image is malformed", SQLITE_CORRUPT) << "壊れています";
        QTest::newRow("not a database") << sqlite("file is not a database", SQLITE_NOTADB) << "壊れています";
        QTest::newRow("later version") << std::make_exception_ptr(DatabaseVersionError("schema version 2"))
                                       << "新しいバージョン";
        // This failure carries another one inside. The message has to name the cause, the damaged
        // library, and not the refused write, which alone would be told as a matter of permission.
        QTest::newRow("read-only library")
            << std::make_exception_ptr(LibraryReadOnlyError(
                   std::make_exception_ptr(DamagedLibraryError("quick_check")), "attempt to write a readonly database"))
            << "壊れています";
        QTest::newRow("unreadable row") << std::make_exception_ptr(RowReadError("column songName does not hold a text"))
                                        << "読み取れない";
        // A code without a sentence of its own falls back to a general one.
        QTest::newRow("anything else") << sqlite("some English text", SQLITE_ERROR) << "読み書きできませんでした";
    }

    void failuresAreSaidInJapanese()
    {
        QFETCH(std::exception_ptr, failure);
        QFETCH(QString, expected);
        const QString message = failureMessage(failure);
        QVERIFY2(message.contains(expected), qPrintable(message));
        // SQLite's own English text stays in the log.
        QVERIFY2(!message.contains(QRegularExpression("database|disk|readonly|locked|malformed|column|schema")),
                 qPrintable(message));
        QVERIFY(!failureLogText(failure).isEmpty());
        // Thrown on Qt's thread pool, a failure arrives wrapped; it is told the same.
        const std::exception_ptr wrapped = std::make_exception_ptr(QUnhandledException(failure));
        QCOMPARE(failureMessage(wrapped), message);
        QCOMPARE(failureLogText(wrapped), failureLogText(failure));
        // The message for a library that does not open wraps the same text between the file's path
        // and the assurance at the end.
        const QString open = libraryOpenMessage("/home/me/databases/VLMR.db", failure);
        QVERIFY2(open.startsWith("ライブラリ（/home/me/databases/VLMR.db）を開けません：" + message), qPrintable(open));
        QVERIFY(open.endsWith("ファイルは変更していません。"));
    }

    void keyUpdatesTouchOnlyTheirEntry()
    {
        LibraryFixture library;
        await(library.playlistService.createPlaylist("P", "P", songsNamed({"A"})));
        await(library.playlistService.createPlaylist("Q", "Q", songsNamed({"A"})));
        library.relationService.updateSongKey("P", "A", -7);
        // No such entry exists: the update changes nothing, adds no entry and lets the later reads
        // run.
        library.relationService.updateSongKey("P", "not in it", 2);
        QCOMPARE(await(library.relationService.getRelation("P", "A")).songKey, -7);
        QCOMPARE(await(library.relationService.getRelation("Q", "A")).songKey, 0);
    }

    // The music is one value with the song: stored in the request that stores its texts and read
    // back by every read of songs.
    void aSongsMusicTravelsWithEveryRead()
    {
        LibraryFixture library;
        const Song stored = songWithMusic("A", "Bb", 2, 96, "6/8", 245);
        await(library.songService.createSong(stored));
        await(library.songService.createSong(songWithMusic("B", "F#m", 0, 0, "", 0)));
        await(library.songService.createSong("C", "Plain", "", ""));
        // The playlist plays from the highest position down: B 3, A 2, C 1. So A is reached as
        // position 2, as the song next after 3 and as the one before 1, while in the library it
        // stands last.
        await(library.playlistService.createPlaylist("P", "set", songsNamed({"B", "A", "C"})));

        const auto music = [](const Song &song) {
            return QVariantList{song.musicKey, song.capo, song.tempo, song.timeSignature, song.lengthSeconds};
        };
        const QVariantList a{"Bb", 2, 96, "6/8", 245};
        QCOMPARE(music(await(library.songService.getSongById("A"))), a);
        QCOMPARE(music(await(library.songService.getSongs()).at(2)), a);
        QCOMPARE(music(await(library.songService.getSongsByPlaylistId("P")).at(1)), a);
        QCOMPARE(music(await(library.songService.getSongByPlaylistOrder("P", 2))), a);
        QCOMPARE(music(await(library.songService.getNextSongInPlaylist("P", 3))), a);
        QCOMPARE(music(await(library.songService.getPreviousSongInPlaylist("P", 1))), a);
        QCOMPARE(await(library.songService.getSongById("B")).musicKey, QStringLiteral("F#m"));
        QCOMPARE(music(await(library.songService.getSongById("C"))), (QVariantList{"", 0, 0, "", 0}));

        // The one-value update writes it all; the positional one and an import keep the music.
        Song changed = await(library.songService.getSongById("A"));
        changed.songName = "Renamed";
        changed.capo = 0;
        changed.tempo = 0;
        // The flat sign is accepted and stored as a plain b, so the key reads back as Bbm.
        changed.musicKey = "B♭m";
        QCOMPARE(await(library.songService.updateSong(changed)), 1);
        QCOMPARE(music(await(library.songService.getSongById("A"))), (QVariantList{"Bbm", 0, 0, "6/8", 245}));
        // This form has no arguments for the music, so it must leave the stored values alone and
        // not reset them.
        await(library.songService.updateSong("A", "Again", "", "[D]", changed.itemSort));
        QCOMPARE(await(library.songService.getSongById("A")).musicKey, QStringLiteral("Bbm"));
        QCOMPARE(await(library.songService.updateSongFromCsv("A", "From CSV", "", "[E]")), 0);
        const Song imported = await(library.songService.getSongById("A"));
        QCOMPARE(imported.songName, QStringLiteral("From CSV"));
        QCOMPARE(music(imported), (QVariantList{"Bbm", 0, 0, "6/8", 245}));
        // A song with nothing known keeps no row of ours.
        Song cleared = imported;
        cleared.musicKey.clear();
        cleared.timeSignature.clear();
        cleared.lengthSeconds = 0;
        // Capo and tempo are 0 already, so with the key, the time signature and the length cleared
        // as well the row has nothing left to hold.
        await(library.songService.updateSong(cleared));
        QCOMPARE(ownRows(library, "velmora_song_music", "songId", "A"), qint64(0));
        // Nothing of ours for a song that is not there.
        QCOMPARE(await(library.songService.updateSong(songWithMusic("gone", "C", 1, 0, "", 0))), 0);
        QCOMPARE(ownRows(library, "velmora_song_music", "songId", "gone"), qint64(0));
    }

    // Values out of their range are refused below the screens, and nothing is stored.
    void musicOutOfRangeIsRefused_data()
    {
        QTest::addColumn<Song>("song");
        QTest::addColumn<QString>("field");
        // The numbers lie just outside the limits: 6000 seconds is 100:00, one more than 5999 or
        // 99:59. A tempo of 0 is no fault although 19 is, since 0 stands for a value not known.
        QTest::newRow("capo 12") << songWithMusic("X", "", 12, 0, "", 0) << "カポ";
        QTest::newRow("capo -1") << songWithMusic("X", "", -1, 0, "", 0) << "カポ";
        QTest::newRow("tempo 19") << songWithMusic("X", "", 0, 19, "", 0) << "テンポ";
        QTest::newRow("tempo 301") << songWithMusic("X", "", 0, 301, "", 0) << "テンポ";
        QTest::newRow("no key") << songWithMusic("X", "H", 0, 0, "", 0) << "キー";
        QTest::newRow("negative length") << songWithMusic("X", "", 0, 0, "", -1) << "長さ";
        QTest::newRow("length over 99:59") << songWithMusic("X", "", 0, 0, "", 6000) << "長さ";
        QTest::newRow("long time signature") << songWithMusic("X", "", 0, 0, "4/4 then 7/8", 0) << "拍子";
        QTest::newRow("no time signature") << songWithMusic("X", "", 0, 0, "0/0", 0) << "拍子";
        // Full-width digits are refused and not converted, unlike the flat sign in a key, which is
        // turned into its plain form.
        QTest::newRow("full-width time signature") << songWithMusic("X", "", 0, 0, "４/４", 0) << "拍子";
    }

    void musicOutOfRangeIsRefused()
    {
        QFETCH(Song, song);
        LibraryFixture library;
        QVERIFY_THROWS_EXCEPTION(MusicFieldError, await(library.songService.createSong(song)));
        QCOMPARE(await(library.songService.getSongs()).size(), 0);
        await(library.songService.createSong("X", "Kept", "", ""));
        // The position matches the stored song, so the value out of range is the only reason to
        // refuse the update.
        song.itemSort = 1;
        // Caught by hand because the exception itself is examined: QVERIFY_THROWS_EXCEPTION checks
        // its type but does not hand it over.
        try {
            await(library.songService.updateSong(song));
            QFAIL("a value out of range was stored");
        } catch (...) {
            QCOMPARE(failureCause(std::current_exception()), FailureCause::OutOfRange);
            // The message names the field refused.
            QFETCH(QString, field);
            QCOMPARE(failedRequestText(FailedRequest::Save, std::current_exception()),
                     QStringLiteral("保存できませんでした。入力された値が範囲外です（%1）。").arg(field));
        }
        QCOMPARE(await(library.songService.getSongById("X")), (Song{"X", "Kept", "", "", 1}));
    }

    // An entry's note and capo are written with its key shift in one request, on one line and
    // within their ranges; a song that stays in an edited playlist keeps them, one removed and
    // added again starts fresh.
    void anEntrysNoteAndCapoStayWithTheEntry()
    {
        LibraryFixture library;
        for (const char *id : {"A", "B", "C"})
            await(library.songService.createSong(id, id, "", ""));
        await(library.playlistService.createPlaylist("P", "set", songsNamed({"A", "B", "C"})));
        await(library.playlistService.createPlaylist("Q", "other", songsNamed({"A"})));
        // The result is the number of entries changed, 1 here and 0 for the song that is not in
        // the playlist. The line break in the note becomes a space.
        QCOMPARE(await(library.relationService.updateEntry(entryWith("P", "A", 2, "2回目のサビで\nカット", 3))), 1);
        // A capo of -1 means that the entry sets none, which is also what an untouched entry reads
        // back. It differs from 0, a value that is stored.
        QCOMPARE(await(library.relationService.updateEntry(entryWith("P", "B", -1, "ソロ長め", -1))), 1);
        QCOMPARE(await(library.relationService.updateEntry(entryWith("P", "gone", 1, "nothing", 1))), 0);

        RelateSongToPlaylist a = await(library.relationService.getRelation("P", "A"));
        QCOMPARE(a.songKey, 2);
        QCOMPARE(a.note, QStringLiteral("2回目のサビで カット"));
        QCOMPARE(a.capo, 3);
        QCOMPARE(await(library.relationService.getRelation("Q", "A")).note, QString());
        QCOMPARE(await(library.relationService.getRelation("Q", "A")).capo, -1);
        QCOMPARE(ownRows(library, "velmora_entry_music", "songId", "gone"), qint64(0));

        // Out of range: nothing is stored, the key shift included.
        QVERIFY_THROWS_EXCEPTION(MusicFieldError,
                                 await(library.relationService.updateEntry(entryWith("P", "A", 5, QString(101, 'x'), 3))));
        // A key shift of 5 would be valid by itself. The entry still has its shift of 2
        // afterwards, so the check covers the whole request before any part of it is written.
        QVERIFY_THROWS_EXCEPTION(MusicFieldError, await(library.relationService.updateEntry(entryWith("P", "A", 5, "", 12))));
        QVERIFY_THROWS_EXCEPTION(MusicFieldError, await(library.relationService.updateEntry(entryWith("P", "A", 5, "", -2))));
        QCOMPARE(await(library.relationService.getRelation("P", "A")), a);
        // 100 characters as the user sees them fit.
        await(library.relationService.updateEntry(entryWith("P", "C", 0, QString(100, u'あ'), 0)));
        // The note of 100 characters takes 300 bytes in UTF-8 and is accepted, while 101 plain
        // letters are refused: the limit counts characters, not bytes.
        QCOMPARE(await(library.relationService.getRelation("P", "C")).capo, 0);

        // Edited: A and C stay and keep theirs, B leaves.
        await(library.playlistService.updaetPlaylist("P", "set", 2, songsNamed({"C", "A"})));
        // A moved from position 3 to 1 with this edit, yet its note, capo and key shift are those
        // written before.
        a = await(library.relationService.getRelation("P", "A"));
        QCOMPARE(a.note, QStringLiteral("2回目のサビで カット"));
        QCOMPARE(a.capo, 3);
        QCOMPARE(a.songKey, 2);
        QCOMPARE(await(library.relationService.getRelation("P", "C")).note, QString(100, u'あ'));
        // B was in P alone, so no row with its identifier may be left in the table.
        QCOMPARE(ownRows(library, "velmora_entry_music", "songId", "B"), qint64(0));
        // B comes back with nothing.
        await(library.playlistService.updaetPlaylist("P", "set", 2, songsNamed({"C", "A", "B"})));
        const RelateSongToPlaylist b = await(library.relationService.getRelation("P", "B"));
        QCOMPARE(b.note, QString());
        QCOMPARE(b.capo, -1);
        QCOMPARE(b.songKey, 0);
    }

    // Deleting a song or a playlist leaves nothing of ours behind: the song's music and the
    // notes of its entries, the notes of the playlist's entries.
    void deletingLeavesNothingOfOursBehind()
    {
        LibraryFixture library;
        await(library.songService.createSong(songWithMusic("A", "G", 2, 120, "4/4", 200)));
        await(library.songService.createSong(songWithMusic("B", "E", 0, 80, "", 0)));
        await(library.playlistService.createPlaylist("P", "set", songsNamed({"A", "B"})));
        await(library.playlistService.createPlaylist("Q", "other", songsNamed({"A", "B"})));
        for (const char *playlist : {"P", "Q"})
            for (const char *song : {"A", "B"})
                await(library.relationService.updateEntry(entryWith(playlist, song, 1, "cue", 4)));

        await(library.songService.delete_("A"));
        QCOMPARE(ownRows(library, "velmora_song_music", "songId", "A"), qint64(0));
        QCOMPARE(ownRows(library, "velmora_entry_music", "songId", "A"), qint64(0));
        // One row for B in each of the two playlists: deleting A must not take its neighbours'
        // notes along.
        QCOMPARE(ownRows(library, "velmora_entry_music", "songId", "B"), qint64(2));

        await(library.playlistService.delete_("P"));
        QCOMPARE(ownRows(library, "velmora_entry_music", "playlistId", "P"), qint64(0));
        QCOMPARE(await(library.relationService.getRelation("Q", "B")).note, QStringLiteral("cue"));
        // Deleting a playlist removes its entries and their notes but no song, so B keeps its
        // music.
        QCOMPARE(await(library.songService.getSongById("B")).tempo, 80);

        // A song made again under the same identifier starts with no music.
        await(library.songService.delete_("B"));
        // A result of 1 shows that the song was created and not updated. A music row left from the
        // old B would give it a tempo of 80 here.
        QCOMPARE(await(library.songService.updateSongFromCsv("B", "B again", "", "")), 1);
        QCOMPARE(await(library.songService.getSongById("B")).tempo, 0);
    }

    // A viewer's one read: the song, its entry, its place in the set and the entries played
    // before and after it, across gaps in the positions and past an entry whose song is gone.
    void aSongsPlaceComesWithItsNeighbours()
    {
        LibraryFixture library;
        for (const char *id : {"A", "B", "C", "D", "E"})
            await(library.songService.createSong(id, id, "", ""));
        await(library.playlistService.createPlaylist("P", "set", songsNamed({"A", "B", "C", "D", "E"})));
        // Created as 5 to 1, the positions become A 50, B 40, C 30, D 2, E 1. A neighbour can
        // therefore be found only by order, not by adding or subtracting one.
        await(library.relationDao.updateSort("P", "A", 50));
        await(library.relationDao.updateSort("P", "B", 40));
        await(library.relationDao.updateSort("P", "C", 30));
        library.relationService.updateSongKey("P", "B", -3);
        library.relationService.updateSongKey("P", "D", 2);
        // The song's row alone, as another tool may leave it: its entry stays behind.
        await(library.songDao.delete_("C"));

        // C still has an entry at 30 but no song, so it is passed over: D follows B, and B is the
        // second of 4 and not of 5.
        const PlaylistPlace middle = await(library.relationService.getPlace("P", "B"));
        QCOMPARE(middle.playlist.name, QStringLiteral("set"));
        QCOMPARE(middle.current.song.songName, QStringLiteral("B"));
        QCOMPARE(middle.current.entry, (RelateSongToPlaylist{"B", "P", -3, 40}));
        QCOMPARE(middle.previous.song.songId, QStringLiteral("A"));
        QCOMPARE(middle.next.song.songId, QStringLiteral("D"));
        QCOMPARE(middle.next.entry, (RelateSongToPlaylist{"D", "P", 2, 2}));
        QCOMPARE(std::pair(middle.place, middle.count), std::pair(2, 4));

        const PlaylistPlace first = await(library.relationService.getPlace("P", "A"));
        QVERIFY(first.previous.isEmpty());
        QCOMPARE(first.next.song.songId, QStringLiteral("B"));
        QCOMPARE(std::pair(first.place, first.count), std::pair(1, 4));
        const PlaylistPlace last = await(library.relationService.getPlace("P", "E"));
        QCOMPARE(last.previous.song.songId, QStringLiteral("D"));
        QVERIFY(last.next.isEmpty());
        QCOMPARE(std::pair(last.place, last.count), std::pair(4, 4));

        // The same error covers three cases: an entry whose song is gone, a song that has no entry
        // in the playlist, and a playlist that does not exist.
        QVERIFY_THROWS_EXCEPTION(RelationNotFoundError, await(library.relationService.getPlace("P", "C")));
        QVERIFY_THROWS_EXCEPTION(RelationNotFoundError, await(library.relationService.getPlace("P", "nothing")));
        QVERIFY_THROWS_EXCEPTION(RelationNotFoundError, await(library.relationService.getPlace("other", "A")));

        // The playlist's rows: every entry with a song in playing order, each with its own key shift.
        const QList<PlaylistEntry> entries = await(library.relationService.getEntries("P"));
        QStringList rows;
        for (const PlaylistEntry &entry : entries)
            rows << entry.song.songId + QLatin1Char(' ') + QString::number(entry.entry.songKey);
        // The entry of C is missing here for the same reason, so the list agrees with the count of
        // 4.
        QCOMPARE(rows, (QStringList{"A 0", "B -3", "D 2", "E 0"}));
    }

    void anEntrysKeyShiftIsHeldWithinItsRange()
    {
        LibraryFixture library;
        await(library.playlistService.createPlaylist("P", "P", songsNamed({"A", "B"})));
        // A key shift beyond the range is moved to the nearest end, 9 to 7 and -12 to -7, and the
        // request succeeds. A note or capo out of range is refused with a MusicFieldError instead.
        await(library.relationService.updateEntry(RelateSongToPlaylist{"A", "P", 9, 0, "サビでカット", 2}));
        await(library.relationService.updateEntry(RelateSongToPlaylist{"B", "P", -12, 0, {}, -1}));
        QCOMPARE(await(library.relationService.getRelation("P", "A")).songKey, 7);
        QCOMPARE(await(library.relationService.getRelation("P", "B")).songKey, -7);
        // The entry was passed with position 0, and A still stands at 2, the top of a playlist of
        // two.
        QCOMPARE(await(library.relationService.getRelation("P", "A")).itemSort, 2);
    }
};

// A QCoreApplication is enough for these tests, as none of them shows a window.
QTEST_GUILESS_MAIN(TestServices)
#include "tst_services.moc"
