/*
 * Runs the song, playlist and entry stores against a real library file that each test gets afresh
 * from its fixture. Requests go through the DAOs or the song service, and await turns each
 * returned future into a value or a thrown exception. Where a test needs rows the DAOs would not
 * write, it puts them in through a second SQLite connection, which is closed before the stores
 * read. Lists run from the highest position to the lowest unless the ascending read is asked for,
 * and much of the expected order rests on that.
 */
#include "library_fixture.h"
#include "models/row_reader.h"
#include "util/music_ranges.h"

#include <SQLiteCpp/Database.h>

#include <QDir>
#include <QFileInfo>
#include <QTest>

class TestStores : public QObject
{
    Q_OBJECT

private slots:
    void songReadsFollowThePositions()
    {
        LibraryFixture library;
        QCOMPARE(await(library.songDao.getSongs()).size(), 0);
        await(library.songDao.createSong(Song{"a", "A", "Ann", "[C]", 3}));
        await(library.songDao.createSong(Song{"b", "B", "Bob", "[G]", 1}));
        await(library.songDao.createSong(Song{"c", "C", "Cy", "[D]", 2}));
        // Reduces a list to its identifiers, so that a comparison checks order and membership
        // together.
        auto ids = [](const QList<Song> &songs) {
            QStringList out;
            for (const Song &s : songs)
                out << s.songId;
            return out;
        };
        // The positions are a 3, c 2 and b 1, so the default read gives a, c, b and the ascending
        // one the reverse.
        QCOMPARE(ids(await(library.songDao.getSongs())), (QStringList{"a", "c", "b"}));
        QCOMPARE(ids(await(library.songDao.getSongsAsc())), (QStringList{"b", "c", "a"}));
        // A song that is not there comes back as an empty Song, not as an exception.
        QVERIFY(await(library.songDao.getSongById("missing")).isEmpty());

        // Updates and deletes return the number of rows they changed: 1 here, and 0 below for an
        // identifier nobody has.
        QCOMPARE(await(library.songDao.updateSort("a", 10)), 1);
        QCOMPARE(await(library.songDao.getSongById("a")), (Song{"a", "A", "Ann", "[C]", 10}));
        QCOMPARE(await(library.songDao.update(Song{"b", "B2", "Bob2", "", 1})), 1);
        QCOMPARE(await(library.songDao.getSongById("b")), (Song{"b", "B2", "Bob2", "", 1}));
        QCOMPARE(await(library.songDao.update(Song{"nobody", "x", "y", "z", 1})), 0);
        QCOMPARE(await(library.songDao.delete_("nobody")), 0);
        QCOMPARE(await(library.songDao.delete_("c")), 1);
        QCOMPARE(ids(await(library.songDao.getSongs())), (QStringList{"a", "b"}));

        // The identifier is the primary key: a second "a" is refused, and the stored row keeps its
        // name.
        QVERIFY_THROWS_EXCEPTION(SQLite::Exception, await(library.songDao.createSong(Song{"a", "dup", "", "", 9})));
        QCOMPARE(await(library.songDao.getSongById("a")).songName, QStringLiteral("A"));
    }

    void playlistSelectsJoinTheEntries()
    {
        LibraryFixture library;
        // All three songs share position 1, so the order expected below can only come from the
        // entries.
        for (const char *id : {"A", "B", "C"})
            await(library.songDao.createSong(Song{id, id, "", "", 1}));
        // Both kinds of quote are in the identifier, which would break a statement that pasted it
        // into its text.
        const QString playlist = QStringLiteral("it's a \"set\"");
        await(library.relationDao.createRelation(RelateSongToPlaylist{"B", playlist, 0, 2}));
        await(library.relationDao.createRelation(RelateSongToPlaylist{"A", playlist, 0, 3}));
        await(library.relationDao.createRelation(RelateSongToPlaylist{"C", playlist, 0, 1}));
        // C stands at 9 in another playlist. If the join ignored the playlist, C would come first
        // or appear twice.
        await(library.relationDao.createRelation(RelateSongToPlaylist{"C", "other", 0, 9}));

        const QList<Song> songs = await(library.songDao.getSongsByPlaylistId(playlist));
        QCOMPARE(songs.size(), 3);
        QCOMPARE(songs.at(0).songId, QStringLiteral("A"));
        QCOMPARE(songs.at(1).songId, QStringLiteral("B"));
        QCOMPARE(songs.at(2).songId, QStringLiteral("C"));
        QCOMPARE(await(library.songDao.getSongByPlaylistOrder(playlist, 2)).songId, QStringLiteral("B"));
        // This lookup wants the exact position: the entries stand at 3, 2 and 1, so 4 finds
        // nothing rather than the nearest.
        QVERIFY(await(library.songDao.getSongByPlaylistOrder(playlist, 4)).isEmpty());
        QCOMPARE(await(library.songDao.getSongsByPlaylistId("empty")).size(), 0);
        // The start of an identifier must not match the whole one.
        QCOMPARE(await(library.songDao.getSongsByPlaylistId("it's a")).size(), 0);
    }

    // The songs played after and before an entry are those of the nearest lower and higher
    // positions, however far: gaps in the positions end nothing; an entry whose song is gone is
    // passed over; another playlist's entries are not looked at.
    void playlistNeighboursAcrossGaps_data()
    {
        // The playlist filled in the test has A at 20, B at 9, a lost song at 5 and D at 2; E at 8
        // belongs to another playlist. An empty text means there is no neighbour on that side.
        QTest::addColumn<qint64>("position");
        QTest::addColumn<QString>("below");
        QTest::addColumn<QString>("above");
        QTest::newRow("top") << qint64(20) << QStringLiteral("B") << QString();
        // Below 9 come E at 8, which is another playlist's, and the lost song at 5; both are
        // passed over and D at 2 is the answer. Above 9 the nearest is A at 20.
        QTest::newRow("across a gap") << qint64(9) << QStringLiteral("D") << QStringLiteral("A");
        QTest::newRow("past a lost song") << qint64(5) << QStringLiteral("D") << QStringLiteral("B");
        QTest::newRow("last") << qint64(2) << QString() << QStringLiteral("B");
        QTest::newRow("from a position no entry holds") << qint64(7) << QStringLiteral("D") << QStringLiteral("B");
        // The position asked for need not exist: below 99 the nearest entry is A at 20.
        QTest::newRow("beyond the top") << qint64(99) << QStringLiteral("A") << QString();
    }

    void playlistNeighboursAcrossGaps()
    {
        QFETCH(qint64, position);
        QFETCH(QString, below);
        QFETCH(QString, above);
        LibraryFixture library;
        for (const char *id : {"A", "B", "D", "E"})
            await(library.songDao.createSong(Song{id, id, "", "", 1}));
        const QString playlist = QStringLiteral("set");
        await(library.relationDao.createRelation(RelateSongToPlaylist{"A", playlist, 0, 20}));
        await(library.relationDao.createRelation(RelateSongToPlaylist{"B", playlist, 0, 9}));
        await(library.relationDao.createRelation(RelateSongToPlaylist{"lost", playlist, 0, 5}));
        await(library.relationDao.createRelation(RelateSongToPlaylist{"D", playlist, 0, 2}));
        await(library.relationDao.createRelation(RelateSongToPlaylist{"E", "other", 0, 8}));
        QCOMPARE(await(library.songDao.getSongBelowPlaylistOrder(playlist, position)).songId, below);
        QCOMPARE(await(library.songDao.getSongAbovePlaylistOrder(playlist, position)).songId, above);
        // Playlists run downwards, so the next song is the one below and the previous song the one
        // above. The service must agree with the DAO in every row of the table.
        QCOMPARE(await(library.songService.getNextSongInPlaylist(playlist, position)).songId, below);
        QCOMPARE(await(library.songService.getPreviousSongInPlaylist(playlist, position)).songId, above);
    }

    void rowsWrittenByOtherToolsAreRead()
    {
        LibraryFixture library;
        // SQLite creates a missing file but not a missing folder, and no request has gone through
        // the provider yet.
        QDir().mkpath(QFileInfo(library.databasePath()).absolutePath());
        {
            // A songs table made by another tool, without declared types: numbers stay numbers.
            SQLite::Database db(library.databasePath().toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            db.exec("CREATE TABLE songs(songId PRIMARY KEY, songName, artistName, source, itemSort INTEGER)");
            db.exec("INSERT INTO songs VALUES ('n', 'Null artist', NULL, NULL, 3)");
            // Without a declared type the columns keep 1999 as an integer and 2.5 as a real
            // number. The readers must still give them as the texts "1999" and "2.5".
            db.exec("INSERT INTO songs VALUES ('x', 1999, 2.5, '', 2)");
            db.exec("CREATE TABLE playlists(playlistId, name, itemSort INTEGER)");
            db.exec("INSERT INTO playlists VALUES (42, 7, 1)");
        }
        const QList<Song> songs = await(library.songDao.getSongs());
        QCOMPARE(songs.size(), 2);
        // NULL in the artist and source columns is read as an empty text.
        QCOMPARE(songs.at(0), (Song{"n", "Null artist", "", "", 3}));
        QCOMPARE(songs.at(1), (Song{"x", "1999", "2.5", "", 2}));
        QCOMPARE(await(library.playlistDao.getPlaylists()).first(), (Playlist{"42", "7", 1}));
    }

    // Rows of our music tables written by another tool, out of range, are read by the one rule:
    // as not known, never cut to an int (4 294 967 298 is no capo 2), and each such field is named;
    // the set's clock leaves them out as it leaves out a song without a length.
    void musicOutOfRangeIsReadAsNotKnown()
    {
        LibraryFixture library;
        // Opens the library first, so that the velmora_ tables exist for the inserts below.
        await(library.provider->database());
        for (const char *id : {"a", "b", "c"})
            await(library.songDao.createSong(Song{id, id, "", "", 1}));
        // Highest position first, the playlist plays c, then b, then a; the clock checks at the
        // end depend on this.
        for (const auto &[id, position] : {std::pair{"a", 1}, {"b", 2}, {"c", 3}})
            await(library.relationDao.createRelation(RelateSongToPlaylist{id, "P", 0, position}));
        {
            SQLite::Database db(library.databasePath().toStdString(), SQLite::OPEN_READWRITE);
            // Each of the five values is refused. The length is the largest 32-bit int, so it fits
            // the type and is refused by its range alone.
            db.exec("INSERT INTO velmora_song_music VALUES ('a', 'zz', 99, 99999, '0/0', 2147483647)");
            // 4294967298 is 2^32 + 2, which would become 2 if cut to 32 bits. The time signature
            // uses full-width digits and is refused too, while key, tempo and length are kept.
            db.exec("INSERT INTO velmora_song_music VALUES ('b', 'G', 4294967298, 120, '４/４', 200)");
            db.exec("INSERT INTO velmora_song_music VALUES ('c', 'Bb', 3, 300, '3+2+2/8', 100)");
            // The note holds a line break, which is read back as a space below.
            db.exec("INSERT INTO velmora_entry_music VALUES ('P', 'a', 'サビ' || char(10) || 'カット', 4294967298)");
            db.exec("INSERT INTO velmora_entry_music VALUES ('P', 'b', '', -2)");
        }
        const auto music = [](const Song &song) {
            return QVariantList{song.musicKey, song.capo, song.tempo, song.timeSignature, song.lengthSeconds};
        };
        const Song a = await(library.songDao.getSongById("a"));
        QCOMPARE(music(a), (QVariantList{QString(), 0, 0, QString(), 0}));
        // The fields are bits of one number, so a song's bad fields add up to a single value that
        // can be compared at once.
        const unsigned all = unsigned(MusicRanges::MusicField::Key) | unsigned(MusicRanges::MusicField::Capo)
            | unsigned(MusicRanges::MusicField::Tempo) | unsigned(MusicRanges::MusicField::TimeSignature)
            | unsigned(MusicRanges::MusicField::Length);
        QCOMPARE(unsigned(a.outOfRange), all);
        QCOMPARE(MusicRanges::readAsShownText(unsigned(a.outOfRange)),
                 QStringLiteral("入力された値が範囲外です（キー・カポ・テンポ・拍子・長さ）。表示している値で保存されます。"));
        const Song b = await(library.songDao.getSongById("b"));
        QCOMPARE(music(b), (QVariantList{QStringLiteral("G"), 0, 120, QString(), 200}));
        const Song c = await(library.songDao.getSongById("c"));
        QCOMPARE(music(c), (QVariantList{QStringLiteral("Bb"), 3, 300, QStringLiteral("3+2+2/8"), 100}));
        QCOMPARE(c.outOfRange, 0);

        const RelateSongToPlaylist entryA = await(library.relationDao.getRelation("P", "a"));
        // A capo that is not known reads as -1 for an entry but as 0 for a song. The second
        // entry's -2 becomes -1 as well.
        QCOMPARE(entryA.capo, -1);
        QCOMPARE(entryA.note, QStringLiteral("サビ カット"));
        QCOMPARE(unsigned(entryA.outOfRange), unsigned(MusicRanges::MusicField::Capo));
        QCOMPARE(await(library.relationDao.getRelation("P", "b")).capo, -1);

        // From the first song's place (c): b's 200 s and a's length, out of range, not known.
        const PlaylistPlace first = await(library.relationDao.getPlace("P", "c"));
        QCOMPARE(first.laterSeconds, 200);
        QVERIFY(first.laterLengthUnknown);
        const PlaylistPlace last = await(library.relationDao.getPlace("P", "a"));
        // With neither the song's capo nor the entry's known, nothing of the bad values reaches
        // what is played: capo 0 and an empty heading.
        QCOMPARE(last.current.played(ChordSpelling::Auto).capo(), 0);
        QCOMPARE(last.current.played(ChordSpelling::Auto).heading(), QString());
    }

    void songRowsLeaveTheSourcesBehind()
    {
        LibraryFixture library;
        Song a{"a", "A", "Ann", "[C]long chord sheet", 2};
        a.musicKey = "Bb";
        a.capo = 2;
        await(library.songDao.createSong(a));
        await(library.songDao.createSong(Song{"b", "B", "Bob", "[G]", 3}));
        await(library.songDao.createSong(Song{"c", "C", "", "[D]", 1}));

        const QList<Song> rows = await(library.songService.getSongRows());
        // The row list is expected with a's key but with an empty source, so the chord sheets are
        // not loaded for it.
        Song rowA{"a", "A", "Ann", "", 2};
        rowA.musicKey = "Bb";
        QCOMPARE(rows, (QList<Song>{Song{"b", "B", "Bob", "", 3}, rowA, Song{"c", "C", "", "", 1}}));

        // A list read without sources reordered: only the positions are written.
        QCOMPARE(await(library.songService.reorderSongs({rows.at(2), rows.at(0), rows.at(1)})), 3);
        // The new order was c, b, a, and the first song gets the highest position: c 3, b 2, a 1.
        // The rows passed in had empty sources, so finding the chord sheets still here shows that
        // they were not written back.
        QList<Song> whole = await(library.songDao.getSongs());
        QCOMPARE(whole.size(), 3);
        QCOMPARE(whole.at(0), (Song{"c", "C", "", "[D]", 3}));
        QCOMPARE(whole.at(1), (Song{"b", "B", "Bob", "[G]", 2}));
        a.itemSort = 1;
        QCOMPARE(whole.at(2), a);
    }

    void searchTextsAreReadInPieces()
    {
        LibraryFixture library;
        // Japanese lyrics between the chords: a slice must end on a whole character.
        QString big;
        // Each line has 18 characters and 40 bytes in UTF-8. The loop stops after 1112 lines, at
        // 20,016 characters and 44,480 bytes, far above the limit of 10,000 used below.
        while (big.size() < 20000)
            big += QStringLiteral("[Am]さくら さくら 弥生の空は\n");
        const QByteArray bigUtf8 = big.toUtf8();
        await(library.songDao.createSong(Song{"a", "A", "Ann", "[C]", 4}));
        await(library.songDao.createSong(Song{"big", "Big", "Bo", big, 3}));
        await(library.songDao.createSong(Song{"n", "No source", "", "", 2}));
        {
            SQLite::Database db(library.databasePath().toStdString(), SQLite::OPEN_READWRITE);
            // Set directly, so that the column holds NULL and not an empty text.
            db.exec("UPDATE songs SET source = NULL WHERE songId = 'n'");
        }

        // A piece ends once its sources reach the size asked for: the rest is asked for again.
        const QList<SongSearchTexts> first = await(library.songDao.readSearchTexts({"a", "big", "n"}, 10000, 1));
        // The piece size asked for is 1 byte. The 3 bytes of "[C]" already reach it, so the answer
        // ends after the first of three songs.
        QCOMPARE(first.size(), 1);
        QCOMPARE(first.at(0).source, QByteArray("[C]"));
        const QList<SongSearchTexts> rest = await(library.songDao.readSearchTexts({"big", "n", "gone"}, 10000, 1 << 20));
        QCOMPARE(rest.size(), 3);
        // Larger than the bound: its size only.
        QVERIFY(rest.at(0).found);
        // A null array says the source was left out for its size; the number of bytes is still
        // given.
        QVERIFY(rest.at(0).source.isNull());
        QCOMPARE(rest.at(0).sourceBytes, bigUtf8.size());
        QCOMPARE(rest.at(0).songName, QByteArray("Big"));
        QVERIFY(rest.at(1).found);
        // A NULL source in the table is empty but not null here, which keeps it apart from one
        // left out for its size.
        QVERIFY(!rest.at(1).source.isNull());
        QCOMPARE(rest.at(1).source, QByteArray());
        // An identifier without a song still gets its place in the answer, marked as not found.
        QVERIFY(!rest.at(2).found);

        // Slices that end before an ASCII character, and together are the source.
        QList<QByteArray> pieces;
        QVERIFY(await(library.songDao.scanSource("big", 4096, [&pieces](QByteArrayView piece) {
            // The view is copied because the pieces are compared after the scan has ended.
            pieces.append(piece.toByteArray());
            return true;
        })));
        QVERIFY(pieces.size() > 4);
        QCOMPARE(pieces.join(), bigUtf8);
        for (const QByteArray &piece : std::as_const(pieces)) {
            // Decoding a cut character would put a replacement character in its place, so an
            // unchanged round trip proves that the piece holds whole characters.
            QCOMPARE(QString::fromUtf8(piece).toUtf8(), piece);
            // A slice may run past 4096 to reach an ASCII character. The longest run without one
            // in this text is 5 characters, or 15 bytes, well within the 64 allowed.
            QVERIFY(piece.size() <= 4096 + 64);
        }
        // Starts at the second piece: where the first one begins is given by the source, not by a
        // cut.
        for (qsizetype i = 1; i < pieces.size(); ++i)
            QVERIFY(static_cast<unsigned char>(pieces.at(i).front()) < 0x80);
        // Stopped by its reader; none for a song that is not there.
        int taken = 0;
        // The reader returns false at its second piece and gets no third. Stopping early still
        // counts as success; only a missing song gives false.
        QVERIFY(await(library.songDao.scanSource("big", 4096, [&taken](QByteArrayView) { return ++taken < 2; })));
        QCOMPARE(taken, 2);
        QVERIFY(!await(library.songDao.scanSource("gone", 4096, [](QByteArrayView) { return true; })));
        QVERIFY(await(library.songDao.scanSource("n", 4096, [](QByteArrayView) { return true; })));
    }

    void aRowThatCannotBeReadFailsTheRead()
    {
        LibraryFixture library;
        await(library.provider->database());
        {
            SQLite::Database db(library.databasePath().toStdString(), SQLite::OPEN_READWRITE);
            // The song's name is a blob and not text. One such row fails the whole list instead of
            // being dropped from it quietly.
            db.exec("INSERT INTO songs VALUES ('b', x'00ff', '', '', 1)");
        }
        QVERIFY_THROWS_EXCEPTION(RowReadError, await(library.songDao.getSongs()));
        // An entry whose song row is missing gives a row of NULLs through the left join; its
        // position cannot be made up.
        await(library.relationDao.createRelation(RelateSongToPlaylist{"ghost", "P", 0, 1}));
        QVERIFY_THROWS_EXCEPTION(RowReadError, await(library.songDao.getSongsByPlaylistId("P")));
    }

    void playlistStore()
    {
        LibraryFixture library;
        QCOMPARE(await(library.playlistDao.getPlaylists()).size(), 0);
        // An empty table has 0 as its highest position.
        QCOMPARE(await(library.playlistDao.getMaxSort()), 0);
        await(library.playlistDao.createPlaylist(Playlist{"X", "x", 1}));
        await(library.playlistDao.createPlaylist(Playlist{"Y", "y", 3}));
        await(library.playlistDao.createPlaylist(Playlist{"Z", "z", 2}));
        await(library.relationDao.createRelation(RelateSongToPlaylist{"s", "X", 0, 1}));
        QList<Playlist> listed = await(library.playlistDao.getPlaylists());
        QCOMPARE(listed.at(0).playlistId, QStringLiteral("Y"));
        QCOMPARE(listed.at(2).playlistId, QStringLiteral("X"));
        QCOMPARE(await(library.playlistDao.getPlaylistsAsc()).at(0).playlistId, QStringLiteral("X"));
        QVERIFY(await(library.playlistDao.getPlaylistById("none")).isEmpty());

        QCOMPARE(await(library.playlistDao.update(Playlist{"X", "renamed 'x'", 1})), 1);
        QCOMPARE(await(library.playlistDao.getPlaylistById("X")), (Playlist{"X", "renamed 'x'", 1}));
        QCOMPARE(await(library.playlistDao.updateSort("Z", 7)), 1);
        QCOMPARE(await(library.playlistDao.getMaxSort()), 7);
        QCOMPARE(await(library.playlistDao.delete_("X")), 1);
        QCOMPARE(await(library.playlistDao.getPlaylists()).size(), 2);
        // Deleting a playlist leaves its entries alone; they go through the entry store's own
        // delete.
        QCOMPARE(await(library.relationDao.getRelation("X", "s")).songId, QStringLiteral("s"));
    }

    void entryStore()
    {
        LibraryFixture library;
        await(library.relationDao.createRelation(RelateSongToPlaylist{"A", "P", 0, 3}));
        await(library.relationDao.createRelation(RelateSongToPlaylist{"B", "P", 0, 2}));
        // The same song in a second playlist: an entry is found by playlist and song together.
        await(library.relationDao.createRelation(RelateSongToPlaylist{"A", "Q", 4, 1}));
        QCOMPARE(await(library.relationDao.getRelation("P", "A")), (RelateSongToPlaylist{"A", "P", 0, 3}));
        // Unlike a song or a playlist, an entry that is not there is an exception and not an empty
        // value.
        QVERIFY_THROWS_EXCEPTION(RelationNotFoundError, await(library.relationDao.getRelation("P", "C")));

        QCOMPARE(await(library.relationDao.updateSongKey("P", "A", -5)), 1);
        QCOMPARE(await(library.relationDao.getRelation("P", "A")).songKey, -5);
        // Only P's entry got the key -5; Q's keeps its 4.
        QCOMPARE(await(library.relationDao.getRelation("Q", "A")).songKey, 4);
        QCOMPARE(await(library.relationDao.updateSort("P", "A", 1)), 1);
        QCOMPARE(await(library.relationDao.getRelation("P", "B")).itemSort, 2);
        QCOMPARE(await(library.relationDao.updateSongKey("P", "nobody", 3)), 0);

        // Takes the song out of both playlists, P and Q, hence 2. B is then P's only entry, so the
        // next delete gives 1 and its repetition 0.
        QCOMPARE(await(library.relationDao.deletebySongId("A")), 2);
        QCOMPARE(await(library.relationDao.getRelation("P", "B")).itemSort, 2);
        QCOMPARE(await(library.relationDao.deletebyPlaylistId("P")), 1);
        QCOMPARE(await(library.relationDao.deletebyPlaylistId("P")), 0);
    }
};

QTEST_GUILESS_MAIN(TestStores)
#include "tst_stores.moc"
