#include "library_fixture.h"

#include <QTest>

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

QList<Song> songsNamed(const QStringList &ids)
{
    QList<Song> songs;
    for (const QString &id : ids)
        songs << Song{id, id, {}, {}, 0};
    return songs;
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

    void deleteRenumbersSongsAndTheEntriesOfItsPlaylists()
    {
        LibraryFixture library;
        await(library.songDao.createSong(Song{"A", "A", "", "", 7}));
        await(library.songDao.createSong(Song{"B", "B", "", "", 4}));
        await(library.songDao.createSong(Song{"C", "C", "", "", 2}));
        await(library.playlistService.createPlaylist("P", "set", songsNamed({"A", "B", "C"})));
        await(library.playlistService.createPlaylist("Q", "other", songsNamed({"C", "A"})));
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
        QCOMPARE(await(library.relationService.getRelation("Q", "C")).itemSort, 2);
    }

    void deletingTheOnlySongLeavesAnEmptyLibrary()
    {
        LibraryFixture library;
        await(library.songService.createSong("only", "Only", "", ""));
        await(library.songService.delete_("only"));
        QCOMPARE(await(library.songService.getSongs()).size(), 0);
    }

    void reorderWritesEveryPosition()
    {
        LibraryFixture library;
        await(library.songDao.createSong(Song{"A", "A", "", "", 10}));
        await(library.songDao.createSong(Song{"B", "B", "", "", 5}));
        await(library.songDao.createSong(Song{"C", "C", "", "", 1}));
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
        await(library.playlistService.createPlaylist("P2", "two", songsNamed({"A", "B", "C"})));
        const QList<Playlist> playlists = await(library.playlistService.getPlayList());
        QCOMPARE(playlists.at(0), (Playlist{"P2", "two", 2}));
        QCOMPARE(playlists.at(1), (Playlist{"P1", "one", 1}));
        QCOMPARE(await(library.relationService.getRelation("P2", "A")).itemSort, 3);
        QCOMPARE(await(library.relationService.getRelation("P2", "C")).itemSort, 1);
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

        library.playlistService.updaetPlaylist("P", "renamed", 1, songsNamed({"C", "D", "A"}));
        QCOMPARE(await(library.playlistService.getPlaylistById("P")), (Playlist{"P", "renamed", 1}));
        QCOMPARE(idsOf(await(library.songService.getSongsByPlaylistId("P"))), (QStringList{"C", "D", "A"}));
        QCOMPARE(await(library.relationService.getRelation("P", "C")), (RelateSongToPlaylist{"C", "P", 5, 3}));
        QCOMPARE(await(library.relationService.getRelation("P", "D")), (RelateSongToPlaylist{"D", "P", 0, 2}));
        QCOMPARE(await(library.relationService.getRelation("P", "A")), (RelateSongToPlaylist{"A", "P", -2, 1}));
        QVERIFY_THROWS_EXCEPTION(RelationNotFoundError, await(library.relationService.getRelation("P", "B")));

        library.playlistService.updaetPlaylist("P", "empty now", 1, {});
        QCOMPARE(await(library.songService.getSongsByPlaylistId("P")).size(), 0);
        QCOMPARE(await(library.playlistService.getPlaylistById("P")).name, QStringLiteral("empty now"));
    }

    void deletingAPlaylistClosesTheGap()
    {
        LibraryFixture library;
        for (const char *id : {"P1", "P2", "P3", "P4"})
            await(library.playlistService.createPlaylist(id, id, songsNamed({"song"})));
        await(library.playlistService.delete_("P3"));
        const QList<Playlist> playlists = await(library.playlistService.getPlayList());
        QCOMPARE(playlists.size(), 3);
        QCOMPARE(playlists.at(0), (Playlist{"P4", "P4", 3}));
        QCOMPARE(playlists.at(2), (Playlist{"P1", "P1", 1}));
        QVERIFY_THROWS_EXCEPTION(RelationNotFoundError, await(library.relationService.getRelation("P3", "song")));
        QCOMPARE(await(library.relationService.getRelation("P4", "song")).itemSort, 1);

        await(library.playlistDao.updateSort("P4", 10));
        await(library.playlistService.delete_("does not exist"));
        QCOMPARE(await(library.playlistService.getPlayList()).at(0).itemSort, 3);
    }

    void reorderingPlaylistsAndTheirSongs()
    {
        LibraryFixture library;
        for (const char *id : {"X", "Y", "Z"})
            await(library.playlistService.createPlaylist(id, id, {}));
        library.playlistService.reorderPlaylists({Playlist{"Y", "Y", 0}, Playlist{"X", "X", 0}, Playlist{"Z", "Z", 0}});
        const QList<Playlist> playlists = await(library.playlistService.getPlayList());
        QCOMPARE(playlists.at(0), (Playlist{"Y", "Y", 3}));
        QCOMPARE(playlists.at(2), (Playlist{"Z", "Z", 1}));
        library.playlistService.reorderPlaylists({});

        await(library.playlistService.createPlaylist("P", "P", songsNamed({"A", "B", "C", "D"})));
        library.relationService.updateSongKey("P", "D", 7);
        library.playlistService.reorderPlaylistSongOrder("P", songsNamed({"D", "A", "B", "C"}));
        QCOMPARE(await(library.relationService.getRelation("P", "D")), (RelateSongToPlaylist{"D", "P", 7, 4}));
        QCOMPARE(await(library.relationService.getRelation("P", "C")).itemSort, 1);
    }

    void keyUpdatesTouchOnlyTheirEntry()
    {
        LibraryFixture library;
        await(library.playlistService.createPlaylist("P", "P", songsNamed({"A"})));
        await(library.playlistService.createPlaylist("Q", "Q", songsNamed({"A"})));
        library.relationService.updateSongKey("P", "A", -7);
        library.relationService.updateSongKey("P", "not in it", 2);
        QCOMPARE(await(library.relationService.getRelation("P", "A")).songKey, -7);
        QCOMPARE(await(library.relationService.getRelation("Q", "A")).songKey, 0);
    }
};

QTEST_GUILESS_MAIN(TestServices)
#include "tst_services.moc"
