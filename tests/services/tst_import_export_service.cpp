/*
 * Takes song libraries through CSV files in both directions and checks the bytes, the stored songs
 * and the Japanese text shown to the user. The import tests write a small file into the fixture's
 * folder, run it through Importer and compare the result's lines, the outcome of its records and
 * the songs then in the library. The export tests compare the file read back with what Csv::write
 * makes of the same rows. The tests for a full disk, a failing sync and the wording of save errors
 * need no library and call the file writer or the message function directly. Their size limit and
 * FailingSync hold only for the block they stand in, so the same export can be tried again
 * afterwards.
 */
#include "exchange_files.h"
#include "file_size_limit.h"
#include "library_fixture.h"

#include "services/failure_message.h"
#include "services/file_saver.h"
#include "services/import_export_service.h"
#include "util/csv.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QPointer>
#include <QUuid>

#include <cerrno>

namespace {

// What happened to each record looked at, in a word each: "header new updated four-cells".
QString outcomesOf(const ImportResult &result)
{
    QStringList words;
    for (const ImportedRecord &record : result.records) {
        // Neither switch has a default: an outcome or reason added to ImportedRecord needs a case
        // here, or its records would add no word and vanish from the compared string.
        switch (record.outcome) {
        case ImportedRecord::Outcome::Created:
            words << QStringLiteral("new");
            break;
        case ImportedRecord::Outcome::Updated:
            words << QStringLiteral("updated");
            break;
        case ImportedRecord::Outcome::Skipped:
            switch (record.reason) {
            case ImportedRecord::Reason::Header:
                words << QStringLiteral("header");
                break;
            case ImportedRecord::Reason::NotFourCells:
                words << QStringLiteral("four-cells");
                break;
            case ImportedRecord::Reason::UnclosedQuote:
                words << QStringLiteral("unclosed-quote");
                break;
            case ImportedRecord::Reason::NotStored:
                words << QStringLiteral("not-stored");
                break;
            case ImportedRecord::Reason::None:
                words << QStringLiteral("skipped-without-reason");
                break;
            }
        }
    }
    return words.join(u' ');
}

// The import of one test: its service and the object it runs for.
struct Importer {
    explicit Importer(LibraryFixture &library)
        : service(library.songService)
    {
    }

    ImportResult import(const QString &path, const QString &shownName = {})
    {
        // await returns only when the import has ended, so service and owner outlive the work even
        // in a temporary, as in Importer(library).import(path).
        return await(service.importFile(path, shownName, &owner));
    }

    ImportExportService service;
    QObject owner;
};

// While it lives, every file saved fails when it is synced to the disk, with `errorText` as the
// system's answer.
class FailingSync
{
public:
    // replaceSync installs the new function and hands back the one it replaces, which m_saved
    // keeps for the destructor. Text and count are set after the swap, which is early enough
    // because no save runs before the constructor returns.
    explicit FailingSync(const QString &errorText)
        : m_saved(FileSaver::replaceSync(&answer))
    {
        // Text and count are shared by all objects of the class, so a second one made inside the
        // first would overwrite both.
        s_errorText = errorText;
        calls = 0;
    }
    ~FailingSync() { FileSaver::replaceSync(m_saved); }
    FailingSync(const FailingSync &) = delete;
    FailingSync &operator=(const FailingSync &) = delete;

    // The syncs asked for since it was made.
    static inline int calls = 0;

private:
    // A static function has no object to read from, which is why the text and the count are static
    // too. The device is ignored: the answer is the same whatever was written.
    static QString answer(QFileDevice &)
    {
        ++calls;
        return s_errorText;
    }

    static inline QString s_errorText;
    FileSaver::SyncToDisk m_saved;
};

} // namespace

class TestImportExportService : public QObject
{
    Q_OBJECT

private slots:
    void importsTheTwoLineExample()
    {
        LibraryFixture library;
        const QString alphaId = QStringLiteral("11111111-2222-4333-8444-555555555555");
        // Alpha gets position 1 and Other position 2, so the new Beta takes 3 and the list,
        // highest first, reads Beta, Other, Alpha.
        await(library.songService.createSong(alphaId, "Old name", "Old artist", "[C]"));
        await(library.songService.createSong("other", "Other", "Otto", "[G]"));

        const QString path = writeFile(library.directory, "two.csv",
                                       header + "\r\n" + alphaId.toUtf8() + ",Alpha,Ann,[Am]\r\n,Beta,Bob,[Em]");
        const ImportResult result = Importer(library).import(path);

        QCOMPARE(result.lines().join(u'\n'),
                 QStringLiteral("2行目　更新　Alpha - Ann\n3行目　新規　Beta - Bob\n読込完了：新規 1 件・更新 1 件"));
        QCOMPARE(outcomesOf(result), QStringLiteral("header updated new"));
        // record counts from 0 with the header as 0, while the text counts from 1 for the reader:
        // record 2 is told as 3行目.
        QCOMPARE(result.records.at(2).record, 2);
        QCOMPARE(result.records.at(2).line, QStringLiteral("3行目　新規　Beta - Bob"));
        // The header has an entry in records but no text, so lines() shows just the two songs and
        // the total.
        QCOMPARE(result.records.at(0).line, QString());
        QCOMPARE(result.created(), 1);
        QCOMPARE(result.updated(), 1);
        QVERIFY(!result.stopped());

        const QList<Song> songs = await(library.songService.getSongs());
        QCOMPARE(namesOf(songs), (QStringList{"Beta", "Other", "Alpha"}));
        QCOMPARE(songs.at(0).itemSort, 3);
        QCOMPARE(songs.at(0).source, QStringLiteral("[Em]"));
        QVERIFY(QUuid::fromString(songs.at(0).songId).version() == QUuid::Random);
        QCOMPARE(songs.at(2), (Song{alphaId, "Alpha", "Ann", "[Am]", 1}));
    }

    void exportThenReimportUpdatesEverySongInPlace()
    {
        LibraryFixture library;
        const QList<QStringList> texts = addAwkwardSongs(library);
        const QList<Song> before = await(library.songService.getSongs());

        Importer importer(library);
        const QString path = writeFile(library.directory, "library.csv", "to be replaced");
        QCOMPARE(await(importer.service.exportLibrary(path)), QString());

        const QByteArray bytes = readBack(path);
        // Comparing whole bytes pins the encoding and the line ends too, which a comparison of
        // parsed records would miss.
        QCOMPARE(bytes, Csv::write(await(library.songService.getSongsAsCsv())).toUtf8());
        // The spaces of " spaced " need no quotes and stay as they are, while the music text is
        // quoted for its line break. Songs are written from the top position down, so id-3 comes
        // first and id-1 last.
        QVERIFY(bytes.startsWith(header + "\r\nid-3,1973, spaced ,\"[C|G]\n"));
        QVERIFY(bytes.endsWith("\r\nid-1,夜空のギター,アーティスト　名,"));

        const ImportResult result = importer.import(path);
        QCOMPARE(result.lines().join(u'\n'), QStringLiteral("2行目　更新　1973 -  spaced \n"
                                                            "3行目　更新　He said \"hi\", twice - A,B\n"
                                                            "4行目　更新　夜空のギター - アーティスト　名\n"
                                                            "読込完了：新規 0 件・更新 3 件"));
        QCOMPARE(await(library.songService.getSongs()), before);
    }

    void exportOfAnEmptyLibraryIsTheHeaderAlone()
    {
        LibraryFixture library;
        Importer importer(library);
        const QString path = library.directory.filePath("empty.csv");
        QCOMPARE(await(importer.service.exportLibrary(path)), QString());
        QCOMPARE(readBack(path), header);
    }

    void exportWritesALargeLibraryPieceByPieceAndMendsForeignBytes()
    {
        // In the file, a song with a three-digit number repeats 18 bytes 150 times, its quotes
        // being doubled. That is 2700 bytes, and 800 such songs pass the 2,000,000 checked below.
        LibraryFixture library;
        // About 2 MB: the file is written in several pieces.
        for (int i = 0; i < 800; ++i)
            await(library.songService.createSong(QStringLiteral("id-%1").arg(i), QStringLiteral("曲, %1").arg(i), "Ann",
                                                  QStringLiteral("[C|G]\n\"歌\" %1\n").arg(i).repeated(150)));
        // Another program stored bytes that are no UTF-8: the file holds the text the song list shows.
        await(library.provider->run([](DatabaseConnection &connection) {
            return connection.sqlite().exec("UPDATE songs SET source = CAST(x'5b435d80ff' AS TEXT) WHERE songId = 'id-5'");
        }));

        Importer importer(library);
        const QString path = library.directory.filePath("large.csv");
        QCOMPARE(await(importer.service.exportLibrary(path)), QString());
        const QByteArray bytes = readBack(path);
        QVERIFY(bytes.size() > 2'000'000);
        // Both sides replace the bad bytes, so this equality alone would not show that it
        // happened. The next check therefore looks for the replacement character U+FFFD itself,
        // which is EF BF BD in UTF-8.
        QCOMPARE(bytes, Csv::write(await(library.songService.getSongsAsCsv())).toUtf8());
        QVERIFY(bytes.contains(",[C]\xEF\xBF\xBD"));
        // 800 songs and the header: the line breaks inside quoted cells do not start new records.
        QCOMPARE(ImportExportService::readFile(path).records.size(), 801);

        // A file that cannot be written says why, and nothing is left behind.
        const QString nowhere = library.directory.filePath("missing/large.csv");
        QVERIFY2(await(importer.service.exportLibrary(nowhere)).startsWith(QStringLiteral("「%1」に保存できませんでした").arg(nowhere)),
                 qPrintable(nowhere));
        QVERIFY(!QFileInfo::exists(library.directory.filePath("missing")));
    }

    // An identifier need not be a UUID: "my own id" is stored as given, so the second file finds
    // the same song and updates it at position 1 instead of adding another.
    void foreignIdentifierIsCreatedThenUpdated()
    {
        LibraryFixture library;
        Importer importer(library);
        QCOMPARE(importer.import(writeFile(library.directory, "a.csv", header + "\r\nmy own id,First,Fay,[D]"))
                     .lines()
                     .join(u'\n'),
                 QStringLiteral("2行目　新規　First - Fay\n読込完了：新規 1 件・更新 0 件"));
        QCOMPARE(importer.import(writeFile(library.directory, "b.csv", header + "\r\nmy own id,Second,Sam,[E]"))
                     .lines()
                     .join(u'\n'),
                 QStringLiteral("2行目　更新　Second - Sam\n読込完了：新規 0 件・更新 1 件"));
        QCOMPARE(await(library.songService.getSongs()), (QList<Song>{{"my own id", "Second", "Sam", "[E]", 1}}));
    }

    // Each row gives the file's bytes, the lines shown, the words of outcomesOf and the names in
    // the library from the top down. A later song stands higher, so A followed by B is listed as
    // B, A.
    void importsTheFileAsRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("resultText");
        QTest::addColumn<QString>("outcomes");
        QTest::addColumn<QStringList>("libraryNames");

        const QString fourColumns = QStringLiteral("ID,曲名,アーティスト名,楽譜の４列になってません。");
        const QString twoNew = QStringLiteral("2行目　新規　A - Ann\n3行目　新規　B - Bob\n読込完了：新規 2 件・更新 0 件");
        const QString nothing = QStringLiteral("読込完了：新規 0 件・更新 0 件");
        // B's quoted cell spans two lines of the file, yet the count is of records: a song after
        // it would be 4行目.
        QTest::newRow("LF line ends") << header + "\na,A,Ann,[C]\nb,B,Bob,\"[G]\n[D]\"\n" << twoNew
                                      << "header new new" << QStringList{"B", "A"};
        // Blank records at the very end are what editors and scripts leave: not a fault of the file.
        QTest::newRow("ends in an empty line, CR LF CR LF") << header + "\r\na,A,Ann,[C]\r\nb,B,Bob,[G]\r\n\r\n"
                                                            << twoNew << "header new new" << QStringList{"B", "A"};
        QTest::newRow("ends in an empty line, LF LF") << header + "\na,A,Ann,[C]\nb,B,Bob,[G]\n\n" << twoNew
                                                      << "header new new" << QStringList{"B", "A"};
        QTest::newRow("ends in several blank lines with spaces")
            << header + "\r\na,A,Ann,[C]\r\nb,B,Bob,[G]\r\n  \r\n\n\t\r\n \r\n" << twoNew << "header new new"
            << QStringList{"B", "A"};
        // A blank record with a song behind it is not a trailing one, so it fails the check for
        // four cells: A stays stored and B is not reached.
        QTest::newRow("empty line between records still stops the import")
            << header + "\r\na,A,Ann,[C]\r\n\r\nb,B,Bob,[G]\r\n\r\n"
            << QStringLiteral("2行目　新規　A - Ann\n") + fourColumns + QStringLiteral("\n読込中止：新規 1 件・更新 0 件を読み込みました")
            << "header new four-cells" << QStringList{"A"};
        // Two commas make three empty cells, so the record is not blank and fails the count of
        // four.
        QTest::newRow("a trailing line of commas is a record") << header + "\r\na,A,Ann,[C]\r\n,,\r\n"
            << QStringLiteral("2行目　新規　A - Ann\n") + fourColumns + QStringLiteral("\n読込中止：新規 1 件・更新 0 件を読み込みました")
            << "header new four-cells" << QStringList{"A"};
        QTest::newRow("three cells") << header + "\r\na,A,Ann"
                                     << fourColumns + QStringLiteral("\n読込中止：新規 0 件・更新 0 件を読み込みました")
                                     << "header four-cells" << QStringList{};
        // The first record is skipped for its place and not for its content, so song a is lost
        // without a header.
        QTest::newRow("no header: the first song is skipped") << QByteArray("a,A,Ann,[C]\r\nb,B,Bob,[G]")
                                                              << QStringLiteral("2行目　新規　B - Bob\n読込完了：新規 1 件・更新 0 件")
                                                              << "header new" << QStringList{"B"};
        // CR LF becomes one space, not two, giving "A B"; the tab and the LF in the artist become
        // one space each.
        QTest::newRow("line breaks in one-line fields become spaces")
            << header + "\r\na,\"A\r\nB\",\"Ann\tLee\nJr\",\"[C]\r\n[G]\"\r\n"
            << QStringLiteral("2行目　新規　A B - Ann Lee Jr\n読込完了：新規 1 件・更新 0 件") << "header new"
            << QStringList{"A B"};
        QTest::newRow("header only") << header + "\r\n" << nothing << "header" << QStringList{};
        QTest::newRow("header and blank lines") << header + "\r\n\r\n\r\n" << nothing << "header" << QStringList{};
        QTest::newRow("empty file") << QByteArray() << nothing << "" << QStringList{};
        // The open quote swallows all that follows, so c never becomes a record of its own and the
        // fault is told once, as 3行目.
        QTest::newRow("unclosed quote stops at its record")
            << header + "\r\na,A,Ann,[C]\r\nb,B,Bob,\"[G]\r\nc,C,Cid,[D]\r\n\r\n"
            << QStringLiteral("2行目　新規　A - Ann\n3行目：引用符（\"）が閉じられていないため、読込を中止しました。\n"
                              "読込中止：新規 1 件・更新 0 件を読み込みました")
            << "header new unclosed-quote" << QStringList{"A"};
        // The quote is checked before the first record is skipped as a header, so the outcome is
        // unclosed-quote and the import stops.
        QTest::newRow("unclosed quote in the header") << QByteArray("\"ID,SONG NAME\r\na,A,Ann,[C]")
            << QStringLiteral("1行目：引用符（\"）が閉じられていないため、読込を中止しました。\n"
                              "読込中止：新規 0 件・更新 0 件を読み込みました")
            << "unclosed-quote" << QStringList{};
    }

    void importsTheFileAsRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, resultText);
        QFETCH(QString, outcomes);
        QFETCH(QStringList, libraryNames);
        LibraryFixture library;
        const ImportResult result = Importer(library).import(writeFile(library.directory, "in.csv", bytes));
        QCOMPARE(result.lines().join(u'\n'), resultText);
        QCOMPARE(outcomesOf(result), outcomes);
        QCOMPARE(namesOf(await(library.songService.getSongs())), libraryNames);
    }

    // kind chooses the path: 0 writes the bytes to a file, 1 names a file that does not exist, and
    // 2 passes an empty path, so that only the shown name is left for the message.
    void unusableFileImportsNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");

        QTest::newRow("invalid UTF-8 on line 3") << 0 << header + "\r\na,A,Ann,[C]\r\nb,Caf\xE9,Bob,[G]"
                                                 << QStringLiteral("ファイルの3行目に UTF-8 ではない文字があります。何も読み込んでいません。");
        QTest::newRow("missing file") << 1 << QByteArray() << QStringLiteral("を読み込めませんでした");
        QTest::newRow("not a file of this computer")
            << 2 << QByteArray()
            << QStringLiteral("「https://example.com/in.csv」はこのコンピューターのファイルではないため、読み込めませんでした。何も読み込んでいません。");
    }

    void unusableFileImportsNothing()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        LibraryFixture library;
        Importer importer(library);
        importer.import(writeFile(library.directory, "earlier.csv", header + "\r\nx,X,Xu,[C]"));

        const QString path = kind == 0 ? writeFile(library.directory, "bad.csv", bytes)
            : kind == 1                ? library.directory.filePath("gone.csv")
                                       : QString();
        const ImportResult result = importer.import(path, QStringLiteral("https://example.com/in.csv"));
        QVERIFY2(result.fileError.contains(message), qPrintable(result.fileError));
        QVERIFY(result.records.isEmpty());
        QCOMPARE(result.lines(),
                 (QStringList{result.fileError, QStringLiteral("読込中止：新規 0 件・更新 0 件を読み込みました")}));
        QCOMPARE(namesOf(await(library.songService.getSongs())), QStringList{"X"});
    }

    void failedStoreOperationStopsAndSaysWhyInJapanese()
    {
        LibraryFixture library;
        await(library.songService.createSong("first", "First", "Fay", "[C]"));
        // The library may not grow any more: the next song that needs a new page meets a full disk.
        await(library.provider->run([](DatabaseConnection &connection) {
            // max_page_count holds for one connection and is not kept in the database file, so it
            // has to be set on the provider's own connection; set from another one, it would not
            // reach the import.
            const int pages = connection.sqlite().execAndGet("PRAGMA page_count").getInt();
            connection.sqlite().exec("PRAGMA max_page_count = " + std::to_string(pages));
            return pages;
        }));
        // 200000 bytes are more than SQLite's largest page of 65536, so this row needs new pages
        // whatever the page size, while the short Kept still finds room in the existing ones.
        const QByteArray big(200000, 'x');
        // Small records behind it would fit: they are already queued for the database when it
        // fails, and stay unstored all the same.
        QByteArray after;
        for (int i = 0; i < 40; ++i)
            after += "\r\n,Never " + QByteArray::number(i) + ",Ned,[D]";
        const ImportResult result = Importer(library).import(
            writeFile(library.directory, "in.csv", header + "\r\n,Kept,Kim,[C]\r\n,Big,Bo," + big + after));
        // The cause in Japanese; SQLite's own English text goes to the log only.
        QCOMPARE(result.lines().join(u'\n'),
                 QStringLiteral("2行目　新規　Kept - Kim\n"
                                "3行目を保存できなかったため、読込を中止しました。ディスクの空き容量が足りません。"
                                "それより前の行は読み込まれています。\n"
                                "読込中止：新規 1 件・更新 0 件を読み込みました"));
        // The failed record is the last one listed: the 40 behind it get no entry, not even as
        // skipped.
        QCOMPARE(outcomesOf(result), QStringLiteral("header new not-stored"));
        QCOMPARE(namesOf(await(library.songService.getSongs())), (QStringList{"Kept", "First"}));
    }

    void progressCountsTheRecordsAndTheImportStopsWithItsOwner()
    {
        LibraryFixture library;
        // One cell is enough here, since the first record is skipped without its cells being
        // counted.
        QList<QStringList> records{{"h"}};
        for (int i = 0; i < 10; ++i)
            records.append({QString(), QStringLiteral("song %1").arg(i), "A", "[C]"});
        const QString path = writeFile(library.directory, "ten.csv", Csv::write(records).toUtf8() + "\r\n\r\n");
        ImportExportService service(library.songService);

        QList<qsizetype> done;
        QObject owner;
        const ImportResult result = await(service.importFile(path, {}, &owner, [&](ImportProgress progress) {
            // The first report comes before the number of records is known and says so with a
            // total of -1. From the second on it is 10, which leaves out the header and the blank
            // records at the end.
            QCOMPARE(progress.total, done.isEmpty() ? -1 : 10);
            done << progress.done;
        }));
        // 0 comes twice, first with the total of -1 and then with 10, followed by one report for
        // each song.
        QCOMPARE(done, (QList<qsizetype>{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        QCOMPARE(result.created(), 10);

        // Its owner gone while the import runs, the import reports nothing more and stores no
        // record beyond the few already handed to the database: of a file of 1000 records, the
        // first pieces at most. (Whether the database's thread got to those pieces before the owner
        // went depends on which thread is quicker.)
        records = {{"h"}};
        for (int i = 0; i < 1000; ++i)
            records.append({QString(), QStringLiteral("long %1").arg(i), "A", "[C]"});
        const QString longPath = writeFile(library.directory, "thousand.csv", Csv::write(records).toUtf8());
        QPointer<QObject> shortLived = new QObject;
        done.clear();
        await(service.importFile(longPath, {}, shortLived, [&](ImportProgress progress) {
            done << progress.done;
            // The owner goes while its import is in the middle of a report, so the import has to
            // notice this when the callback returns, and await must still come back.
            if (progress.done == 3)
                delete shortLived.data();
        }));
        QVERIFY(!shortLived);
        QCOMPARE(done, (QList<qsizetype>{0, 0, 1, 2, 3}));
        // Every request issued so far has run once this read comes back.
        const qsizetype stored = await(library.songService.getSongs()).size() - 10;
        // The 10 songs of the first file are subtracted. At least 3 are stored because 3 were
        // reported as done; the upper bound leaves room for pieces already queued but stays far
        // below 1000.
        QVERIFY2(stored >= 3 && stored <= 100, qPrintable(QString::number(stored)));
    }

    void fullDiskLeavesTheFileThatWasThere_data()
    {
        QTest::addColumn<int>("songs");
        QTest::addColumn<int>("limit");
        // A small file is held whole in QSaveFile's buffer until the commit writes it out.
        QTest::newRow("small export, nothing written") << 5 << 0;
        QTest::newRow("small export, cut short") << 5 << 100;
        // A song takes about 77 bytes here, so 400 come to some 30,000 and the limit of 20,000 is
        // met part of the way.
        QTest::newRow("large export, cut short") << 400 << 20000;
    }

    void fullDiskLeavesTheFileThatWasThere()
    {
        QFETCH(int, songs);
        QFETCH(int, limit);
        QTemporaryDir folder;
        const QByteArray mine = header + "\r\nmine,Mine,Me,[C]";
        const QString path = writeFile(folder, "mine.csv", mine);
        QList<QStringList> rows{SongService::csvHeader()};
        for (int i = 0; i < songs; ++i)
            rows << QStringList{QStringLiteral("id-%1").arg(i), QStringLiteral("曲 %1").arg(i), "Ann",
                                QStringLiteral("[C|G|Am|F]\n歌詞の行 %1").arg(i).repeated(2)};

        QString error;
        {
            const FileSizeLimit full{rlim_t(limit)};
            // Without the limit the export would simply succeed, so a limit that could not be set
            // has to show here.
            QVERIFY(full.set());
            error = ImportExportService::writeFile(path, rows);
        }
        QVERIFY2(error.startsWith(QStringLiteral("「%1」に保存できませんでした").arg(path)), qPrintable(error));
        // QSaveFile writes to a temporary file and puts it in the target's place only on commit,
        // so a failure leaves the old bytes and not a shortened file.
        QCOMPARE(readBack(path), mine);
        // Nothing half-written is left beside it either.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"mine.csv"});

        // With room again, the same export replaces the file.
        QCOMPARE(ImportExportService::writeFile(path, rows), QString());
        QCOMPARE(readBack(path), Csv::write(rows).toUtf8());
    }

    // A disk that takes every write and fails only when the file is synced to it (a network file
    // system, a quota): the export fails, says why, and the file that was there stays.
    void failedSyncLeavesTheFileThatWasThere_data()
    {
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<QString>("reason");
        // qt_error_string gives the running system's own text, so the rows depend on no fixed
        // wording. Each reason brings its punctuation, as a full disk adds a sentence and other
        // causes stand in brackets.
        QTest::newRow("full at the sync") << qt_error_string(ENOSPC) << QStringLiteral("。ディスクの空き容量が足りません。");
        QTest::newRow("input/output error") << qt_error_string(EIO) << QStringLiteral("（ディスクの読み書きに失敗しました）");
    }

    void failedSyncLeavesTheFileThatWasThere()
    {
        QFETCH(QString, errorText);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        const QByteArray mine = header + "\r\nmine,Mine,Me,[C]";
        const QString path = writeFile(folder, "mine.csv", mine);
        const QList<QStringList> rows{SongService::csvHeader(), {"id-1", "曲", "Ann", "[C|G]"}};

        QString error;
        {
            const FailingSync failing(errorText);
            error = ImportExportService::writeFile(path, rows);
            // Read while the object is alive: one export asks for exactly one sync.
            QCOMPARE(FailingSync::calls, 1);
        }
        QCOMPARE(error, QStringLiteral("「%1」に保存できませんでした%2").arg(path, reason));
        QCOMPARE(readBack(path), mine);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"mine.csv"});

        // The system's sync, which works here, lets the same export replace the file.
        QCOMPARE(ImportExportService::writeFile(path, rows), QString());
        QCOMPARE(readBack(path), Csv::write(rows).toUtf8());
    }

    void saveFailureSaysWhenTheDiskIsFull_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<bool>("shortWrite");
        // A bytesFree of -1 gives no figure and is not compared with the file's size: "no
        // permission" passes -1 for a file of 1000 bytes and is still not told as a full disk.
        QTest::addColumn<qint64>("bytesFree");
        QTest::addColumn<bool>("diskFull");
        // Said in Japanese; the system's English text goes to the log only.
        QTest::addColumn<QString>("reason");

        const int noError = QFileDevice::NoError;
        const int writeError = QFileDevice::WriteError;
        const int openError = QFileDevice::OpenError;
        QTest::newRow("short write without an error text") << noError << "Unknown error" << true << qint64(-1) << true
                                                           << "";
        QTest::newRow("resource error while writing") << int(QFileDevice::ResourceError) << "No space left on device"
                                                      << false << qint64(-1) << true << "";
        QTest::newRow("system's own text for ENOSPC") << writeError << qt_error_string(ENOSPC) << false << qint64(-1)
                                                      << true << "";
        // The error text is the same as in the row with room to spare, and the free space decides:
        // 10 bytes for a file of 1000 is a full disk, 1 << 30 bytes is a read or write fault.
        QTest::newRow("less free space than the file") << writeError << qt_error_string(EIO) << false << qint64(10)
                                                       << true << "";
        QTest::newRow("no permission") << openError << qt_error_string(EACCES) << false << qint64(-1) << false
                                       << "書き込む権限がありません";
        QTest::newRow("name too long") << openError << qt_error_string(ENAMETOOLONG) << false << qint64(-1) << false
                                       << "ファイル名が長すぎます";
        QTest::newRow("other write error with room to spare") << writeError << qt_error_string(EIO) << false
                                                              << qint64(1 << 30) << false
                                                              << "ディスクの読み書きに失敗しました";
        QTest::newRow("a text of no known error") << writeError << "Something odd" << false << qint64(1 << 30)
                                                  << false << "ファイルに書き込めませんでした";
    }

    void saveFailureSaysWhenTheDiskIsFull()
    {
        QFETCH(int, error);
        QFETCH(QString, errorText);
        QFETCH(bool, shortWrite);
        QFETCH(qint64, bytesFree);
        QFETCH(bool, diskFull);
        QFETCH(QString, reason);
        const QString message = fileSaveFailureMessage(QStringLiteral("/music/out.csv"), QFileDevice::FileError(error),
                                                       errorText, shortWrite, bytesFree, 1000);
        QCOMPARE(message, diskFull ? QStringLiteral("「/music/out.csv」に保存できませんでした。ディスクの空き容量が足りません。")
                                   : QStringLiteral("「/music/out.csv」に保存できませんでした（%1）").arg(reason));
    }

    void exportFileNameCarriesTheTime()
    {
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const QString name = ImportExportService::exportFileName();
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(name.startsWith(QStringLiteral("velmora_songs_")) && name.endsWith(QStringLiteral(".csv")));
        // The prefix has 14 characters and ".csv" has 4, so taking 18 off the size leaves the
        // digits between them. Anything but a number would give 0 and fall below the range.
        const qint64 stamp = name.mid(14, name.size() - 18).toLongLong();
        QVERIFY(stamp >= before && stamp <= after);
    }
};

// Runs the slots under a QCoreApplication, without a GUI. The .moc include that follows is needed
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestImportExportService)

#include "tst_import_export_service.moc"
