/*
 * Runs the CSV import and export of the song library end to end, with real files, and checks the
 * text shown, the bytes written and the songs stored. A test writes a CSV file into the fixture's
 * directory, hands it to an ImportExportState, waits for the finished signal and then reads the
 * library back through songService. The state passes its imports to a LibraryImport, which is made
 * first and outlives it, so a running import and an unseen result can go from one screen to the
 * next. Songs come back with the highest itemSort first, so a newly created song heads the list.
 */
#include "library_fixture.h"

#include "util/csv.h"
#include "views/import_export/import_export_state.h"
#include "services/library_file.h"

#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <memory>

namespace {

// Has no line end, so each test picks CR LF or LF itself. An export of an empty library must equal
// these bytes exactly.
const QByteArray header = "ID,SONG NAME,ARTIST NAME,SCORE";

// Replaces a file of that name if there is one, and returns the full path, ready for importFrom.
QString writeFile(const QTemporaryDir &directory, const QString &name, const QByteArray &bytes)
{
    const QString path = directory.filePath(name);
    QFile file(path);
    // A short write counts as a failure too. Ends the whole run, because QVERIFY returns without a
    // value and so does not fit a function that returns a path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test file %s", qPrintable(path));
    // The QFile closes as it leaves scope, which flushes its buffer: the bytes are in the file
    // before the caller uses the path.
    return path;
}

// Waits until `spy` has seen `count` signals. A file that is read before the import looks for
// it finishes the import within importFrom itself, before a QSignalSpy::wait could start.
void waitForCount(QSignalSpy &spy, qsizetype count)
{
    // Compares for equality, so a signal too many fails as well, after the full 30 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), count, 30000);
}

// Imports `location` and waits until the result text is set.
void importAndWait(ImportExportState &state, const QVariant &location, const QVariant &folder = {})
{
    // Connected before the import starts, since the signal may come within importFrom. A new spy
    // for each call also keeps the signals of earlier imports out of the count.
    QSignalSpy finished(&state, &ImportExportState::importFinished);
    state.importFrom(location, folder);
    waitForCount(finished, 1);
}

// Keeps the order of the list, so comparing the names checks the sorting as well.
QStringList namesOf(const QList<Song> &songs)
{
    QStringList names;
    for (const Song &song : songs)
        names << song.songName;
    return names;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot named before that ending. Tests that need a library make their own fixture, so no songs
// carry over from one to the next.
class TestImportExportState : public QObject
{
    Q_OBJECT

private slots:
    void importsTheTwoLineExample()
    {
        LibraryFixture library;
        const QString alphaId = QStringLiteral("11111111-2222-4333-8444-555555555555");
        // Created first, so it holds itemSort 1 and "other" holds 2. The new song from the file
        // must then get 3.
        await(library.songService.createSong(alphaId, "Old name", "Old artist", "[C]"));
        await(library.songService.createSong("other", "Other", "Otto", "[G]"));
        // Declared before the state that is given it: locals are destroyed in reverse order, so
        // the screen goes first.
        LibraryImport imports(library.songService);
        ImportExportState state(library.songService, imports);

        // The first record carries a known ID and must update that song. The second starts with a
        // comma, an empty ID, and must create one. The last record has no line end, which must not
        // lose it.
        const QString path = writeFile(library.directory, "two.csv",
                                       header + "\r\n" + alphaId.toUtf8() + ",Alpha,Ann,[Am]\r\n,Beta,Bob,[Em]");
        // Passes a URL here, while other tests pass a plain path: importFrom takes a QVariant and
        // has to handle both.
        importAndWait(state, QUrl::fromLocalFile(path));

        QCOMPARE(state.resultText(),
                 QStringLiteral("2行目　更新　Alpha - Ann\n3行目　新規　Beta - Bob\n読込完了：新規 1 件・更新 1 件"));
        // Two records and the closing summary make three rows, so row 1 is the second record.
        QCOMPARE(state.resultLines()->rowCount(), 3);
        QCOMPARE(state.resultLines()->index(1, 0).data().toString(), QStringLiteral("3行目　新規　Beta - Bob"));
        QCOMPARE(state.progressText(), QString());
        QVERIFY(!state.importing());

        const QList<Song> songs = await(library.songService.getSongs());
        QCOMPARE(namesOf(songs), (QStringList{"Beta", "Other", "Alpha"}));
        QCOMPARE(songs.at(0).itemSort, 3);
        QCOMPARE(songs.at(0).source, QStringLiteral("[Em]"));
        // A song without an ID gets a random UUID. Text that is no UUID would parse to a null one,
        // whose version is not Random, so this also catches an empty or malformed ID.
        QVERIFY(QUuid::fromString(songs.at(0).songId).version() == QUuid::Random);
        // Compares the whole song: the update replaced name, artist and score but kept the ID and
        // the place, itemSort 1.
        QCOMPARE(songs.at(2), (Song{alphaId, "Alpha", "Ann", "[Am]", 1}));
    }

    void exportThenReimportUpdatesEverySongInPlace()
    {
        LibraryFixture library;
        // Values that are easily damaged on the way through CSV: commas, doubled quotes, outer
        // spaces, an ideographic space, an empty score, and CR LF, LF and a lone CR inside a cell.
        const QList<QStringList> texts{
            {"id-3", "1973", " spaced ", "[C|G]\n{comment: intro}\n[Am]"},
            {"id-2", "He said \"hi\", twice", "A,B", "line\r\nwith CR LF\rand CR"},
            {"id-1", "夜空のギター", "アーティスト　名", ""},
        };
        // Goes from last to first because the newest song is listed first: id-1 gets itemSort 1
        // and id-3 gets 3, so the library lists the songs in the order of `texts`.
        for (qsizetype i = texts.size() - 1; i >= 0; --i)
            await(library.songService.createSong(texts[i][0], texts[i][1], texts[i][2], texts[i][3]));
        const QList<Song> before = await(library.songService.getSongs());

        LibraryImport imports(library.songService);
        ImportExportState state(library.songService, imports);
        QTRY_VERIFY(state.loaded());
        const QString path = library.directory.filePath("library.csv");
        // Puts a file in the way, to show that an export replaces what is there.
        writeFile(library.directory, "library.csv", "to be replaced");
        QSignalSpy exported(&state, &ImportExportState::exportFinished);
        state.exportTo(path);
        waitForCount(exported, 1);
        QCOMPARE(exported.at(0).at(0).toBool(), true);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Outer spaces alone bring no quotes, as " spaced " shows, while the line breaks in the
        // score do.
        QVERIFY(bytes.startsWith(header + "\r\nid-3,1973, spaced ,\"[C|G]\n"));
        // The last record ends in the comma before its empty score, with no line end after it.
        QVERIFY(bytes.endsWith("\r\nid-1,夜空のギター,アーティスト　名,"));

        importAndWait(state, path);
        QCOMPARE(state.resultText(), QStringLiteral("2行目　更新　1973 -  spaced \n"
                                                    "3行目　更新　He said \"hi\", twice - A,B\n"
                                                    "4行目　更新　夜空のギター - アーティスト　名\n"
                                                    "読込完了：新規 0 件・更新 3 件"));
        // Equal in every compared field, so neither the line breaks inside the scores nor the
        // order of the songs changed on the round trip.
        QCOMPARE(await(library.songService.getSongs()), before);
    }

    void exportAfterAnImportHoldsTheImportedSongs()
    {
        LibraryFixture library;
        await(library.songService.createSong("old", "Old", "Olga", "[C]"));
        LibraryImport imports(library.songService);
        ImportExportState state(library.songService, imports);
        // Lets the state read its rows while only "old" exists. The export below must not write
        // those outdated rows.
        QTRY_VERIFY(state.loaded());
        importAndWait(state, writeFile(library.directory, "new.csv", header + "\r\nnew,New,Nina,[D]"));

        const QString path = library.directory.filePath("backup.csv");
        QSignalSpy exported(&state, &ImportExportState::exportFinished);
        state.exportTo(path);
        waitForCount(exported, 1);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The imported song comes first, as the newest.
        QCOMPARE(file.readAll(), header + "\r\nnew,New,Nina,[D]\r\nold,Old,Olga,[C]");
    }

    // An ID need not be a UUID. An unknown one is stored as it stands and counts as new, so the
    // same ID in a later file finds that song and updates it.
    void foreignIdentifierIsCreatedThenUpdated()
    {
        LibraryFixture library;
        LibraryImport imports(library.songService);
        ImportExportState state(library.songService, imports);
        importAndWait(state, writeFile(library.directory, "a.csv", header + "\r\nmy own id,First,Fay,[D]"));
        QCOMPARE(state.resultText(), QStringLiteral("2行目　新規　First - Fay\n読込完了：新規 1 件・更新 0 件"));
        importAndWait(state, writeFile(library.directory, "b.csv", header + "\r\nmy own id,Second,Sam,[E]"));
        QCOMPARE(state.resultText(), QStringLiteral("2行目　更新　Second - Sam\n読込完了：新規 0 件・更新 1 件"));
        QCOMPARE(await(library.songService.getSongs()), (QList<Song>{{"my own id", "Second", "Sam", "[E]", 1}}));
    }

    void importsTheFileAsRead_data()
    {
        // The names given here must match those in the QFETCH calls of importsTheFileAsRead, which
        // look the columns up by name.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("resultText");
        QTest::addColumn<QStringList>("libraryNames");

        const QString fourColumns = QStringLiteral("ID,曲名,アーティスト名,楽譜の４列になってません。");
        // Rows that import both songs expect the names B, A: B is created last and so is listed
        // first.
        const QString twoNew = QStringLiteral("2行目　新規　A - Ann\n3行目　新規　B - Bob\n読込完了：新規 2 件・更新 0 件");
        const QString nothing = QStringLiteral("読込完了：新規 0 件・更新 0 件");
        // The score of b has a line break inside quotes, which must not end the record.
        QTest::newRow("LF line ends") << header + "\na,A,Ann,[C]\nb,B,Bob,\"[G]\n[D]\"\n" << twoNew
                                      << QStringList{"B", "A"};
        // Blank records at the very end are what editors and scripts leave: not a fault of the file.
        QTest::newRow("ends in an empty line, CR LF CR LF") << header + "\r\na,A,Ann,[C]\r\nb,B,Bob,[G]\r\n\r\n"
                                                            << twoNew << QStringList{"B", "A"};
        QTest::newRow("ends in an empty line, LF LF") << header + "\na,A,Ann,[C]\nb,B,Bob,[G]\n\n" << twoNew
                                                      << QStringList{"B", "A"};
        QTest::newRow("ends in several blank lines with spaces")
            << header + "\r\na,A,Ann,[C]\r\nb,B,Bob,[G]\r\n  \r\n\n\t\r\n \r\n" << twoNew << QStringList{"B", "A"};
        // The blank record has one cell instead of four. Since another record follows, it is a
        // fault and not a blank end: a stays imported and b is not reached.
        QTest::newRow("empty line between records still stops the import")
            << header + "\r\na,A,Ann,[C]\r\n\r\nb,B,Bob,[G]\r\n\r\n"
            << QStringLiteral("2行目　新規　A - Ann\n") + fourColumns + QStringLiteral("\n読込中止：新規 1 件・更新 0 件を読み込みました")
            << QStringList{"A"};
        // Two commas make three empty cells, so the record is not blank and is not dropped at the
        // end. It stops the import for having too few cells.
        QTest::newRow("a trailing line of commas is a record") << header + "\r\na,A,Ann,[C]\r\n,,\r\n"
            << QStringLiteral("2行目　新規　A - Ann\n") + fourColumns + QStringLiteral("\n読込中止：新規 1 件・更新 0 件を読み込みました")
            << QStringList{"A"};
        QTest::newRow("three cells") << header + "\r\na,A,Ann"
                                     << fourColumns + QStringLiteral("\n読込中止：新規 0 件・更新 0 件を読み込みました")
                                     << QStringList{};
        // The first record is skipped whatever it holds, so song a is lost and b is reported as
        // record 2.
        QTest::newRow("no header: the first song is skipped") << QByteArray("a,A,Ann,[C]\r\nb,B,Bob,[G]")
                                                              << QStringLiteral("2行目　新規　B - Bob\n読込完了：新規 1 件・更新 0 件")
                                                              << QStringList{"B"};
        QTest::newRow("header only") << header + "\r\n" << nothing << QStringList{};
        QTest::newRow("header and blank lines") << header + "\r\n\r\n\r\n" << nothing << QStringList{};
        QTest::newRow("empty file") << QByteArray() << nothing << QStringList{};
        // The open quote takes in the rest of the file, record c included. The message names
        // record 3, where the quote was opened, and a stays imported.
        QTest::newRow("unclosed quote stops at its record")
            << header + "\r\na,A,Ann,[C]\r\nb,B,Bob,\"[G]\r\nc,C,Cid,[D]\r\n\r\n"
            << QStringLiteral("2行目　新規　A - Ann\n3行目：引用符（\"）が閉じられていないため、読込を中止しました。\n"
                              "読込中止：新規 1 件・更新 0 件を読み込みました")
            << QStringList{"A"};
    }

    void importsTheFileAsRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, resultText);
        QFETCH(QStringList, libraryNames);
        LibraryFixture library;
        LibraryImport imports(library.songService);
        ImportExportState state(library.songService, imports);
        importAndWait(state, writeFile(library.directory, "in.csv", bytes));
        QCOMPARE(state.resultText(), resultText);
        QCOMPARE(namesOf(await(library.songService.getSongs())), libraryNames);
    }

    // `message` is only a part of the expected text, because the text for a missing file also
    // holds a path that differs on each run.
    void unusableFileImportsNothing_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");

        // The byte E9 starts a three-byte sequence in UTF-8, but a comma follows it. The record
        // before it is valid and still must not be imported: the encoding is checked before the
        // first song is stored.
        QTest::newRow("invalid UTF-8 on line 3") << true << header + "\r\na,A,Ann,[C]\r\nb,Caf\xE9,Bob,[G]"
                                                 << QStringLiteral("ファイルの3行目に UTF-8 ではない文字があります。何も読み込んでいません。");
        QTest::newRow("missing file") << false << QByteArray() << QStringLiteral("を読み込めませんでした");
    }

    void unusableFileImportsNothing()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        LibraryFixture library;
        LibraryImport imports(library.songService);
        ImportExportState state(library.songService, imports);
        // Leaves a song and a result text behind, so the test can tell that the failed import
        // replaced the text and left the library alone.
        importAndWait(state, writeFile(library.directory, "earlier.csv", header + "\r\nx,X,Xu,[C]"));

        const QString path = exists ? writeFile(library.directory, "bad.csv", bytes)
                                    : library.directory.filePath("gone.csv");
        importAndWait(state, path);
        QVERIFY2(state.resultText().contains(message), qPrintable(state.resultText()));
        QCOMPARE(namesOf(await(library.songService.getSongs())), QStringList{"X"});
    }

    void failedStoreOperationStopsAndSaysWhyInJapanese()
    {
        LibraryFixture library;
        await(library.songService.createSong("first", "First", "Fay", "[C]"));
        // The library may not grow any more: the next song that needs a new page meets a full disk.
        await(library.provider->run([](DatabaseConnection &connection) {
            // Setting the limit to the present page count stops growth but leaves the free room
            // within existing pages usable. SQLite keeps this limit per connection, not in the
            // file, so the test counts on the import writing through this same connection.
            const int pages = connection.sqlite().execAndGet("PRAGMA page_count").getInt();
            connection.sqlite().exec("PRAGMA max_page_count = " + std::to_string(pages));
            return pages;
        }));
        LibraryImport imports(library.songService);
        ImportExportState state(library.songService, imports);
        // Larger than three pages of SQLite's greatest page size, 65536 bytes, so it cannot fit
        // into the room left, while the small song before it can.
        const QByteArray big(200000, 'x');
        importAndWait(state, writeFile(library.directory, "in.csv",
                                       header + "\r\n,Kept,Kim,[C]\r\n,Big,Bo," + big + "\r\n,Never,Ned,[D]"));
        // The cause in Japanese; SQLite's own English text goes to the log only.
        QCOMPARE(state.resultText(),
                 QStringLiteral("2行目　新規　Kept - Kim\n"
                                "3行目を保存できなかったため、読込を中止しました。ディスクの空き容量が足りません。"
                                "それより前の行は読み込まれています。\n"
                                "読込中止：新規 1 件・更新 0 件を読み込みました"));
        // The song stored before the failure stays, and the one after it is not tried.
        QCOMPARE(namesOf(await(library.songService.getSongs())), (QStringList{"Kept", "First"}));
    }

    void exportAndImportUnderTypedNamesAndSayWhereTheyFailed()
    {
        LibraryFixture library;
        LibraryImport imports(library.songService);
        ImportExportState state(library.songService, imports);
        // Given as second argument to both exportTo and importFrom, as the base for names that are
        // not absolute.
        const QUrl folder = QUrl::fromLocalFile(library.directory.path());
        QSignalSpy exported(&state, &ImportExportState::exportFinished);
        // Asked for before the rows were read: the export waits for them instead of writing nothing.
        // A name typed into the save dialog comes back as a relative URL, meant inside its folder.
        state.exportTo(QUrl(QStringLiteral("mine2.csv")), folder);
        waitForCount(exported, 1);
        QCOMPARE(exported.at(0).at(0).toBool(), true);
        QFile file(library.directory.filePath("mine2.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), header);

        // A scheme without an absolute path must also be looked up inside the folder. The file
        // holds just the header, so the import succeeds with nothing to count.
        importAndWait(state, QUrl(QStringLiteral("file:mine2.csv")), folder);
        QCOMPARE(state.resultText(), QStringLiteral("読込完了：新規 0 件・更新 0 件"));

        // Every message names the real file.
        const QString missing = library.directory.filePath("no such folder/out.csv");
        state.exportTo(QUrl(QStringLiteral("no such folder/out.csv")), folder);
        waitForCount(exported, 2);
        // The first argument of exportFinished tells whether the export worked, the second is the
        // message. The signal comes after a failure too, so one spy counts all three exports of
        // this test.
        QCOMPARE(exported.at(1).at(0).toBool(), false);
        // Checks the start only, because the cause in the brackets is the system's own text.
        QVERIFY2(exported.at(1).at(1).toString().startsWith(QStringLiteral("「%1」に保存できませんでした（").arg(missing)),
                 qPrintable(exported.at(1).at(1).toString()));
        importAndWait(state, QUrl(QStringLiteral("no such folder/out.csv")), folder);
        QVERIFY2(state.resultText().startsWith(QStringLiteral("ファイル「%1」を読み込めませんでした").arg(missing)),
                 qPrintable(state.resultText()));

        // An address that is not a local file is refused, and the message shows it as given
        // instead of a path inside the folder.
        state.exportTo(QUrl(QStringLiteral("https://example.com/out.csv")), folder);
        waitForCount(exported, 3);
        QCOMPARE(exported.at(2).at(1).toString(),
                 QStringLiteral("「https://example.com/out.csv」はこのコンピューターのファイルではないため、保存できませんでした。"));
    }

    // Each row gives the signs a failed save can leave and whether they mean a full disk. A free
    // space of -1 must not count as too little: the row "no permission" has it, and -1 is below
    // the file size of 1000, yet its answer is false.
    void saveFailureSaysWhenTheDiskIsFull_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<bool>("shortWrite");
        QTest::addColumn<qint64>("bytesFree");
        QTest::addColumn<bool>("diskFull");

        const int noError = QFileDevice::NoError;
        const int writeError = QFileDevice::WriteError;
        QTest::newRow("short write without an error text") << noError << "Unknown error" << true << qint64(-1) << true;
        QTest::newRow("resource error while writing") << int(QFileDevice::ResourceError) << "No space left on device"
                                                      << false << qint64(-1) << true;
        // WriteError alone does not tell the cause, so the text decides. It is built with
        // qt_error_string because the wording depends on the system.
        QTest::newRow("system's own text for ENOSPC") << writeError << qt_error_string(ENOSPC) << false << qint64(-1)
                                                      << true;
        // 10 bytes free for a file of 1000 means a full disk, though the error text says something
        // else. The last row has 1 << 30 bytes free and keeps its own text.
        QTest::newRow("less free space than the file") << writeError << "Input/output error" << false << qint64(10)
                                                       << true;
        QTest::newRow("no permission") << int(QFileDevice::OpenError) << "Permission denied" << false << qint64(-1)
                                       << false;
        QTest::newRow("other write error with room to spare") << writeError << "Input/output error" << false
                                                              << qint64(1 << 30) << false;
    }

    void saveFailureSaysWhenTheDiskIsFull()
    {
        QFETCH(int, error);
        QFETCH(QString, errorText);
        QFETCH(bool, shortWrite);
        QFETCH(qint64, bytesFree);
        QFETCH(bool, diskFull);
        // Works on plain values, so no disk has to be filled. The last argument, 1000, is the size
        // of the file to be saved.
        const QString message = saveFailureMessage(QStringLiteral("/music/out.csv"), QFileDevice::FileError(error),
                                                   errorText, shortWrite, bytesFree, 1000);
        QCOMPARE(message, diskFull ? QStringLiteral("「/music/out.csv」に保存できませんでした。ディスクの空き容量が足りません。")
                                   : QStringLiteral("「/music/out.csv」に保存できませんでした（%1）").arg(errorText));
    }

    void importsQueuedWhileOneRunsGetTheirOwnPlaces()
    {
        LibraryFixture library;
        LibraryImport imports(library.songService);
        ImportExportState state(library.songService, imports);
        // One cell is enough for the header, since the first record is skipped unread.
        QList<QStringList> first{{"h"}}, second{{"h"}};
        for (int i = 0; i < 60; ++i) {
            first.append({QString(), QStringLiteral("first %1").arg(i), "F", "[C]"});
            // The first file leaves its IDs empty and the second brings its own, so both ways of
            // creating a song are checked for their places.
            second.append({QStringLiteral("second-%1").arg(i), QStringLiteral("second %1").arg(i), "S", "[G]"});
        }
        QStringList progress;
        connect(&state, &ImportExportState::progressTextChanged, this, [&] { progress << state.progressText(); });
        // One spy for both imports: importAndWait would let the first one end before the second is
        // asked for, and nothing would be queued.
        QSignalSpy finished(&state, &ImportExportState::importFinished);
        state.importFrom(writeFile(library.directory, "first.csv", Csv::write(first).toUtf8()));
        state.importFrom(writeFile(library.directory, "second.csv", Csv::write(second).toUtf8()));
        QVERIFY(state.importing());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 30000);
        QVERIFY(!state.importing());
        // The second import's result replaced the first one's, with its records numbered from 2
        // again.
        QVERIFY(state.resultText().startsWith(QStringLiteral("2行目　新規　second 0 - S\n")));
        // The progress text is set before the first record is done, and its total counts the
        // records without the header.
        QVERIFY(progress.contains(QStringLiteral("0 / 60")));

        QList<qint64> sorts;
        for (const Song &song : await(library.songService.getSongs()))
            sorts << song.itemSort;
        QCOMPARE(sorts.size(), 120);
        // Runs from 120 down to 1 with no gap and no duplicate. A queued import that took its
        // places before the first one had ended would repeat some.
        for (qsizetype i = 0; i < sorts.size(); ++i)
            QCOMPARE(sorts.at(i), 120 - i);
    }

    void importOutlivesItsScreenAndAnnouncesItsEnd()
    {
        LibraryFixture library;
        QList<QStringList> records{{"h"}};
        // Enough records that the import is still running when the first screen is gone and the
        // next one opens.
        for (int i = 0; i < 400; ++i)
            records.append({QString(), QStringLiteral("song %1").arg(i), "A", "[C]"});
        const QString path = writeFile(library.directory, "many.csv", Csv::write(records).toUtf8());
        LibraryImport imports(library.songService);
        // Listens to the LibraryImport itself, because a spy on a screen hears nothing more once
        // that screen is deleted.
        QSignalSpy announced(&imports, &LibraryImport::importFinished);

        // The screen that started the import is closed at once.
        auto screen = std::make_unique<ImportExportState>(library.songService, imports);
        screen->importFrom(path);
        screen.reset();
        QVERIFY(imports.importing());

        // A screen opened meanwhile shows the running import, then its result.
        auto later = std::make_unique<ImportExportState>(library.songService, imports);
        QVERIFY(later->importing());
        QVERIFY(!later->progressText().isEmpty());
        QSignalSpy shown(later.get(), &ImportExportState::importFinished);
        waitForCount(shown, 1);
        QCOMPARE(announced.count(), 1);
        // The announcement carries the summary alone, while the screen's text below also holds a
        // line for each record.
        QCOMPARE(announced.at(0).at(0).toString(), QStringLiteral("読込完了：新規 400 件・更新 0 件"));
        QVERIFY(later->resultText().startsWith(QStringLiteral("2行目　新規　song 0 - A\n")));
        // The header is record 1, so the 400th song, numbered 399, is record 401.
        QVERIFY(later->resultText().endsWith(QStringLiteral("401行目　新規　song 399 - A\n読込完了：新規 400 件・更新 0 件")));
        QCOMPARE(await(library.songService.getSongs()).size(), 400);
        later.reset();
        // That result was seen: the next screen starts empty.
        QCOMPARE(ImportExportState(library.songService, imports).resultText(), QString());

        // An import that ends with no screen shown leaves its result for the next screen.
        screen = std::make_unique<ImportExportState>(library.songService, imports);
        screen->importFrom(writeFile(library.directory, "again.csv", header + "\r\n,Late,Lu,[C]"));
        screen.reset();
        // The spy already holds the signal of the large import, so the second one is awaited here.
        waitForCount(announced, 2);
        QVERIFY(!imports.importing());
        // The first of these two temporary screens takes the waiting result, and the second finds
        // none: a result is handed over once.
        QCOMPARE(ImportExportState(library.songService, imports).resultText(),
                 QStringLiteral("2行目　新規　Late - Lu\n読込完了：新規 1 件・更新 0 件"));
        QCOMPARE(ImportExportState(library.songService, imports).resultText(), QString());

        // Closed during its load pause: the load never starts.
        auto early = std::make_unique<ImportExportState>(library.songService, imports);
        early.reset();
        // Waits past the load pause, so a load still pending for the deleted screen would come up
        // while this test is running.
        QTest::qWait(ImportExportState::loadDelayMs + 100);
    }

    void exportFileNameCarriesTheTime()
    {
        // The times taken before and after bracket the call, so the check needs no tolerance for a
        // slow machine.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const QString name = ImportExportState::exportFileName();
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(name.startsWith(QStringLiteral("velmora_songs_")) && name.endsWith(QStringLiteral(".csv")));
        // The prefix has 14 characters and ".csv" has 4, together 18: a name of 31 characters
        // leaves the 13 digits of the time in milliseconds. Anything but digits gives 0, which
        // fails the check below.
        const qint64 stamp = name.mid(14, name.size() - 18).toLongLong();
        QVERIFY(stamp >= before && stamp <= after);
    }
};

// Starts a QCoreApplication, which gives the event loop that signals and timers need, without a
// display.
QTEST_GUILESS_MAIN(TestImportExportState)

#include "tst_import_export_state.moc"
