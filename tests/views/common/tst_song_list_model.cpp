// The keyed list models: a freshly read list is merged in place (rows keep their identity), and
// the drop of a drag follows the gap arithmetic.
#include "views/common/playlist_list_model.h"
#include "views/common/song_list_model.h"

#include "library_fixture.h"

#include <QAbstractItemModelTester>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

namespace {

// "AB*C": songs A, B, C; a star marks a changed name, a plus a changed artist, a hash a key
// written down (Bb).
QList<Song> songsOf(const QString &spec)
{
    QList<Song> songs;
    // A letter appends a song and a mark changes the song appended last, so a spec must not begin
    // with a mark. "B#" gives id-B, "song B", "artist B" and the source "[B]", with the key Bb.
    for (const QChar c : spec) {
        if (c == u'*')
            songs.last().songName += QStringLiteral(" (renamed)");
        else if (c == u'+')
            songs.last().artistName += QStringLiteral(" (new artist)");
        else if (c == u'#')
            songs.last().musicKey = QStringLiteral("Bb");
        else
            songs.append(Song{QStringLiteral("id-%1").arg(c), QStringLiteral("song %1").arg(c),
                              QStringLiteral("artist %1").arg(c), QStringLiteral("[%1]").arg(c), 0});
    }
    return songs;
}

// Reads the rows through the model, so under a filter it sees only the rows shown, while songs()
// returns the whole list. Each song is named by the last character of its id, which must not be
// empty.
QString idsOf(const QAbstractItemModel &model)
{
    QString ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids += model.index(row, 0).data(SongListModel::SongIdRole).toString().back();
    return ids;
}

} // namespace

// Each test drives a model through its public calls and watches the signals a view would follow.
// Search results arrive later through the event loop, so the tests wait for them; merges, moves
// and the erasing of a search are checked at once.
class TestSongListModel : public QObject
{
    Q_OBJECT

private slots:
    void mergesInPlace_data();
    void mergesInPlace();
    void dropFollowsTheGap_data();
    void dropFollowsTheGap();
    void playlistsMergeAndMoveAlike();
    void searchShowsTheNewestTextsSongs();
    void searchFollowsRowsReadAgain();
    void searchReadsLargeSourcesWhereTheyAre();
};

void TestSongListModel::mergesInPlace_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("changedRows"); // ids whose shown text changed

    // Reading the same list again must send no dataChanged.
    QTest::newRow("same rows change nothing") << "ABCDE" << "ABCDE" << "";
    QTest::newRow("first load") << "" << "ABC" << "";
    QTest::newRow("everything removed") << "ABC" << "" << "";
    // A moved row is not a changed one, so the last column stays empty.
    QTest::newRow("last moved to the top") << "ABCD" << "DABC" << "";
    QTest::newRow("first moved to the end") << "ABCD" << "BCDA" << "";
    QTest::newRow("reversed") << "ABCDE" << "EDCBA" << "";
    QTest::newRow("inserted between") << "AD" << "ABCD" << "";
    QTest::newRow("removed from the middle") << "ABCDE" << "ACE" << "";
    QTest::newRow("renamed and new artist") << "ABC" << "AB*C+" << "BC";
    QTest::newRow("key written down") << "ABC" << "AB#C" << "B";
    QTest::newRow("key taken away") << "AB#C" << "ABC" << "B";
    // C and D go, X and Y come, F and B move up, and B is also renamed. Only B's text differs, so
    // only B may be announced.
    QTest::newRow("everything at once") << "ABCDEF" << "FXB*AYE" << "B";
    // Ids may repeat: both rows with the id of A have to survive, one on each side of B.
    QTest::newRow("duplicate ids kept as many as read") << "AAB" << "ABA" << "";
}

void TestSongListModel::mergesInPlace()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, changedRows);

    SongListModel model;
    model.setSongs(songsOf(before));
    // Watches the model from here on and fails the test if the signals of the merge do not fit its
    // rows.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // A persistent index on every row that stays must follow its row: moves, not remove + insert.
    QList<QPersistentModelIndex> tracked;
    QStringList trackedIds;
    for (int row = 0; row < model.rowCount(); ++row) {
        tracked << QPersistentModelIndex(model.index(row));
        trackedIds << model.index(row).data(SongListModel::SongIdRole).toString();
    }
    // The spies are made after the first setSongs, so they count only what the second one sends.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy layoutChanges(&model, &QAbstractItemModel::layoutChanged);
    QSignalSpy counts(&model, &KeyedListModel::countChanged);

    const QList<Song> read = songsOf(after);
    model.setSongs(read);

    QCOMPARE(model.songs(), read);
    QCOMPARE(model.count(), int(read.size()));
    // One signal for the whole merge, sent only if the size differs. "ABCDEF" to "FXB*AYE" removes
    // two rows and inserts two, so the count stays 6 and nothing is sent.
    QCOMPARE(counts.count(), songsOf(before).size() == read.size() ? 0 : 1);
    // After a reset or a layout change a view would have to treat the whole list as new, so the
    // merge has to do with inserts, removals and moves.
    QCOMPARE(resets.count(), 0);
    QCOMPARE(layoutChanges.count(), 0);
    for (qsizetype i = 0; i < tracked.size(); ++i) {
        const bool stays = std::any_of(read.begin(), read.end(), [&](const Song &s) { return s.songId == trackedIds.at(i); });
        // Valid exactly when the id was read again: a row that went must not leave its index
        // pointing at a neighbour.
        QCOMPARE(tracked.at(i).isValid(), stays);
        if (stays)
            QCOMPARE(tracked.at(i).data(SongListModel::SongIdRole).toString(), trackedIds.at(i));
    }

    // Turns the announced row ranges into ids. They are looked up in the finished model, so the
    // row numbers in the signals must be the final ones.
    QString changed;
    for (const QList<QVariant> &signal : changes) {
        const QModelIndex first = signal.at(0).value<QModelIndex>();
        const QModelIndex last = signal.at(1).value<QModelIndex>();
        for (int row = first.row(); row <= last.row(); ++row)
            changed += model.index(row).data(SongListModel::SongIdRole).toString().back();
    }
    // Sorted because the order of the signals does not matter. A row announced twice would still
    // show, as "BBC" instead of "BC".
    std::sort(changed.begin(), changed.end());
    QCOMPARE(changed, changedRows);

    // The key by name as the rows show it; none where the song's key is not known.
    for (int row = 0; row < model.rowCount(); ++row)
        QCOMPARE(model.index(row).data(SongListModel::KeyNameRole).toString(),
                 read.at(row).musicKey.isEmpty() ? QString() : QStringLiteral("B♭"));
}

// A gap is counted in the list before the move: gap n lies before row n, and gap 3 after the last
// of three rows. Moving down, the row lands one below the gap's number, since its own place
// closes: A from 0 to gap 2 ends at row 1.
void TestSongListModel::dropFollowsTheGap_data()
{
    QTest::addColumn<int>("oldIndex");
    QTest::addColumn<int>("dropIndex");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("after");

    QTest::newRow("A before C") << 0 << 2 << true << "BAC";
    QTest::newRow("C before A") << 2 << 0 << true << "CAB";
    QTest::newRow("A after C") << 0 << 3 << true << "BCA";
    // Two gaps touch each row, for B the gaps 1 and 2. A drop on either is accepted and leaves the
    // order alone.
    QTest::newRow("B onto its own gap") << 1 << 1 << true << "ABC";
    QTest::newRow("B onto the gap after it") << 1 << 2 << true << "ABC";
    QTest::newRow("old index past the end") << 3 << 0 << false << "ABC";
    QTest::newRow("negative old index") << -1 << 0 << false << "ABC";
    // Three rows have the gaps 0 to 3.
    QTest::newRow("gap past the end") << 0 << 4 << false << "ABC";
}

void TestSongListModel::dropFollowsTheGap()
{
    QFETCH(int, oldIndex);
    QFETCH(int, dropIndex);
    QFETCH(bool, accepted);
    QFETCH(QString, after);

    SongListModel model;
    model.setSongs(songsOf(QStringLiteral("ABC")));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The refused rows of the table pass -1 or 3; the bound keeps the tracked index on a real row
    // for them too.
    QPersistentModelIndex moved = model.index(qBound(0, oldIndex, 2));

    QCOMPARE(model.moveSong(oldIndex, dropIndex), accepted);
    QCOMPARE(idsOf(model), after);
    QCOMPARE(model.songs(), songsOf(after));
    // Only for accepted moves, because at(oldIndex) would be out of range for a refused index.
    if (accepted)
        QCOMPARE(moved.data(SongListModel::SongIdRole).toString(), songsOf(QStringLiteral("ABC")).at(oldIndex).songId);
}

void TestSongListModel::playlistsMergeAndMoveAlike()
{
    const auto playlist = [](const QString &id, const QString &name) { return Playlist{id, name, 0}; };
    PlaylistListModel model;
    // Attached before the first list is set, so the first insertion is checked as well.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setPlaylists({playlist("p1", "Live"), playlist("p2", "Rehearsal"), playlist("p3", "Acoustic")});
    QPersistentModelIndex acoustic = model.index(2);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    // One merge removes p2, moves p3 from row 2 to row 0 and renames it.
    model.setPlaylists({playlist("p3", "Acoustic set"), playlist("p1", "Live")});
    QCOMPARE(model.count(), 2);
    QCOMPARE(acoustic.row(), 0);
    QCOMPARE(acoustic.data(PlaylistListModel::NameRole).toString(), QStringLiteral("Acoustic set"));
    // The rename alone counts; the removal and the move send no dataChanged.
    QCOMPARE(changes.count(), 1);

    // Gap 2 is the end of the two rows, so p3 goes below p1.
    QVERIFY(model.movePlaylist(0, 2));
    QCOMPARE(model.playlists().at(0).playlistId, QStringLiteral("p1"));
    QCOMPARE(model.index(1).data(PlaylistListModel::PlaylistIdRole).toString(), QStringLiteral("p3"));
    QCOMPARE(model.roleNames().value(PlaylistListModel::NameRole), QByteArray("name"));
}

void TestSongListModel::searchShowsTheNewestTextsSongs()
{
    SongListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setSongs(songsOf(QStringLiteral("ABCDE")));
    QSignalSpy applied(&model, &SongListModel::filterApplied);

    // Typed faster than searched: only the last text's songs are shown.
    model.setFilterText(QStringLiteral("song"));
    model.setFilterText(QStringLiteral("zzz"));
    // Full-width letters and an ideographic space: the words are "song" and "[c". All five names
    // hold "song", but only C's source holds "[c". The first text would have shown all the songs
    // and the second none, so the result tells which search was shown.
    model.setFilterText(QStringLiteral("ＳＯＮＧ　[c"));
    QVERIFY(model.filtering());
    QTRY_COMPARE(idsOf(model), QStringLiteral("C"));
    // The two texts that were overtaken must not be applied, not even for a moment.
    QCOMPARE(applied.count(), 1);
    // The filter hides rows but takes nothing out of the list.
    QCOMPARE(model.songs(), songsOf(QStringLiteral("ABCDE")));
    // The chosen song is found among all the songs, shown or not.
    QCOMPARE(model.song(QStringLiteral("id-A"))->songName, QStringLiteral("song A"));

    // A part of the list cannot be reordered.
    QVERIFY(!model.moveSong(0, 1));
    QCOMPARE(model.songs(), songsOf(QStringLiteral("ABCDE")));

    // No word: every song again, at once.
    model.setFilterText(QStringLiteral("  "));
    // Checked without waiting: an empty search needs no run in the background.
    QVERIFY(!model.filtering());
    QCOMPARE(idsOf(model), QStringLiteral("ABCDE"));
    QVERIFY(model.moveSong(0, 2));
    QCOMPARE(idsOf(model), QStringLiteral("BACDE"));
    // The search keys moved with their songs.
    model.setFilterText(QStringLiteral("[a"));
    // B is now at row 0 and A at row 1. Had the keys stayed where they were, A's key would show B.
    QTRY_COMPARE(idsOf(model), QStringLiteral("A"));
}

void TestSongListModel::searchFollowsRowsReadAgain()
{
    SongListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QList<Song> songs = songsOf(QStringLiteral("ABCD"));
    // B matches by its source and D by its artist. The other songs have no "am" in any field.
    songs[1].source = QStringLiteral("[Am]");
    songs[3].artistName = QStringLiteral("Amy");
    model.setSongs(songs);
    model.setFilterText(QStringLiteral("am"));
    QTRY_COMPARE(idsOf(model), QStringLiteral("BD"));
    // D is the second row shown, though it is the fourth in the list.
    const QPersistentModelIndex d = model.index(1);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    // Read again: B's source changed and no longer matches, C's now does, E is new and matches.
    QList<Song> read = songsOf(QStringLiteral("EABCD"));
    // The list is read as E, A, B, C, D, so index 3 is C and index 4 is D. B has its plain source
    // "[B]" again.
    read[0].songName = QStringLiteral("Amazing");
    read[3].source = QStringLiteral("[Am7]");
    read[4].artistName = QStringLiteral("Amy");
    model.setSongs(read);
    QTRY_COMPARE(idsOf(model), QStringLiteral("ECD"));
    QCOMPARE(resets.count(), 0);
    // D went from shown row 1 to row 2, and its index had to follow while the filter was on.
    QCOMPARE(d.data(SongListModel::SongIdRole).toString(), QStringLiteral("id-D"));
    QCOMPARE(model.songs(), read);

    // Read while a first search was still running, then the search erased: the rows read show.
    SongListModel fresh;
    // Nothing waits between these calls, so the search for the first list is overtaken by the new
    // rows and then by the erased text. The rows are compared at once, and a late result must not
    // be needed to show them.
    fresh.setSongs(songsOf(QStringLiteral("AB")));
    fresh.setFilterText(QStringLiteral("song"));
    fresh.setSongs(songsOf(QStringLiteral("XAY")));
    fresh.setFilterText(QString());
    QCOMPARE(idsOf(fresh), QStringLiteral("XAY"));
}

void TestSongListModel::searchReadsLargeSourcesWhereTheyAre()
{
    // Sources above 64 KB are searched in the library, in slices of a megabyte.
    SongListModel::setLargeSourceBytes(64 * 1024);
    // The threshold is static and so shared by every model in the process. The guard puts it back
    // even when a failed QCOMPARE leaves the function early.
    const auto restore = qScopeGuard([] { SongListModel::setLargeSourceBytes(4 * 1024 * 1024); });
    LibraryFixture library;
    QByteArray big;
    const QByteArray line = "[C]la la la [G]lu lu\n";
    while (big.size() < 3 * 1024 * 1024)
        big += line;
    // Across the end of the first slice (which ends before its last byte, an ASCII one).
    big.replace(1024 * 1024 - 5, 10, "straddling");
    // Comes after more than 3 MB, so it is found only if the search goes on to the last slice.
    big += "[Am]farewell";
    QVERIFY(await(library.songDao.createSong(Song{"id-B", "Big", "Bo", QString::fromUtf8(big), 3})) > 0);
    await(library.songDao.createSong(Song{"id-S", "Small", "Sy", "[Am] farewell party", 2}));
    await(library.songDao.createSong(Song{"id-O", "Other", "Oz", "[G] hello", 1}));

    SongListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The model keeps using the service for its searches; the library is declared before the model
    // and so outlives it.
    model.searchSourcesIn(&library.songService);
    model.setSongs(await(library.songService.getSongRows()));
    model.prepareSearch();
    // The spy is made before the text is set, so that no result can slip past it. After 20 seconds
    // without one, a text that can be no list of ids is returned, and the comparison fails with a
    // readable reason.
    const auto searchFor = [&model](const QString &text) {
        QSignalSpy applied(&model, &SongListModel::filterApplied);
        model.setFilterText(text);
        if (!QTest::qWaitFor([&applied] { return applied.count() > 0; }, 20000))
            return QStringLiteral("(no result shown)");
        return idsOf(model);
    };
    // One song on each side of the threshold: B's source is searched in slices, S's is far below
    // 64 KB.
    QCOMPARE(searchFor(QStringLiteral("farewell")), QStringLiteral("BS"));
    // The replaced ten bytes lie five on each side of the megabyte mark, so neither slice holds
    // the word alone.
    QCOMPARE(searchFor(QStringLiteral("STRADDLING")), QStringLiteral("B"));
    // "bo" is in the artist and the other word in the large source, so the findings from both have
    // to be put together for one song.
    QCOMPARE(searchFor(QStringLiteral("straddling bo")), QStringLiteral("B"));
    // "nowhere" is in no song, and finding the other word must not be enough.
    QCOMPARE(searchFor(QStringLiteral("farewell nowhere")), QString());
    QCOMPARE(searchFor(QStringLiteral("hello")), QStringLiteral("O"));

    // Read again after a source changed in the library: the kept key is checked and made anew.
    await(library.songService.updateSong("id-O", "Other", "Oz", "[G] farewell", 1));
    model.setFilterText(QString());
    model.setSongs(await(library.songService.getSongRows()));
    QCOMPARE(searchFor(QStringLiteral("farewell")), QStringLiteral("BSO"));
    // O's key made from the old source would still find it here.
    QCOMPARE(searchFor(QStringLiteral("hello")), QString());
}

// Gives the tests an event loop, which the waits for search results need, but no window system.
QTEST_GUILESS_MAIN(TestSongListModel)

#include "tst_song_list_model.moc"
