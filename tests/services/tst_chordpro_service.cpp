/*
 * Runs the ChordPro import and export on real files in temporary folders, then compares the stored
 * songs, the files on disk and the Japanese messages with exact expected values. A test fills a
 * library or a list of songs, awaits the service call, and looks at the result object before it
 * checks what was really kept. Every test makes its own temporary folder, so none depends on files
 * from another. The disk-full cases hold a file size limit in an inner block around the save, with
 * the result declared outside it.
 */
#include "exchange_files.h"
#include "file_size_limit.h"
#include "library_fixture.h"

#include "services/chordpro_service.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTest>

namespace {

// The bytes go out unconverted, so a test can write text that is not valid UTF-8. An existing file
// is replaced, and the file is closed on return. A failed QVERIFY in here leaves this helper only;
// the calling test records the failure but runs on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives an empty array both for an empty file and for one that cannot be opened, so it suits files
// whose expected content is not empty.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots as tests, in the order they are declared; a helper placed among
// them would be run as a test too.
class TestChordProService : public QObject
{
    Q_OBJECT

private slots:
    void importsEachFileOrSaysWhyNot();
    void theMusicMakesTheRoundTrip();
    void exportsTheLibraryToAFolderWithoutOverwriting();
    void saysWhenAFolderCannotBeWritten();
    void fullDiskWritesWhatFitsAndSaysWhatDidNot();
    void namesLongInBytesAreCutToWhatTheFileSystemTakes();
    void importStoppedByAFailedStoreCountsWhatWasKept();
    void namesFromFilesHoldNoLineBreak();
    void savesOneFileOfSeveralSongs();
};

void TestChordProService::importsEachFileOrSaysWhyNot()
{
    LibraryFixture library;
    await(library.songService.createSong("old", "Old", "", "[C]"));
    ChordProService service(library.songService);
    QTemporaryDir files;
    // {ns} splits the file into two songs. The second has no title and takes the file's base name,
    // "two". The second {key: A} comes after its song already has G, so it is reported as left
    // out.
    writeBytes(files.filePath("two.cho"), "{title: First}\n{artist: A}\n{key: G}\n[C]la\n{key: A}\n{ns}\n[G]untitled\n");
    writeBytes(files.filePath("latin1.pro"), "{title: Caf\xe9}\n[C]x\n{title: never}\n");
    writeBytes(files.filePath("empty.crd"), "\n\n");
    QObject owner;

    // Paths and shown names pair up by position, so both lists need the same length. The fifth
    // name is a web address, and that is what its message shows.
    const ChordProImportResult result = await(service.importFiles(
        {files.filePath("two.cho"), files.filePath("latin1.pro"), files.filePath("missing.cho"), files.filePath("empty.crd"), ""},
        {"", "", "", "", "https://example.com/x.cho"}, &owner));

    QCOMPARE(result.files.size(), 5);
    QCOMPARE(result.files[0].songNames, (QStringList{"First", "two"}));
    QVERIFY(result.files[1].error.contains("UTF-8"));
    QVERIFY(result.files[1].songNames.isEmpty());
    QVERIFY(!result.files[2].error.isEmpty());
    QVERIFY(!result.files[3].error.isEmpty());
    QVERIFY(!result.files[4].error.isEmpty());
    QCOMPARE(result.songCount(), 2);
    // Five files give seven lines: one for each file, one more for the directive left out of
    // two.cho, and the total. Four of the five count as not read.
    QCOMPARE(result.lines(), (QStringList{
                                 "「two.cho」：2 曲を読み込みました",
                                 "　取り込めなかったもの：{key: A}",
                                 "「latin1.pro」：1行目に UTF-8 ではない文字があります。UTF-8 で保存し直してください。何も読み込んでいません。",
                                 "「missing.cho」：" + result.files[2].error,
                                 "「empty.crd」：曲が見つからなかったため、何も読み込んでいません。",
                                 "「https://example.com/x.cho」：このコンピューターのファイルではないため、読み込めませんでした。",
                                 "読込完了：2 曲（読み込めなかったファイル 4 件）",
                             }));

    // New songs on top, in the order of the file: the last one read is the first of the list.
    const QList<Song> songs = await(library.songService.getSongs());
    QCOMPARE(songs.size(), 3);
    QCOMPARE(songs[0].songName, "two");
    // The library keeps chords on a line above the lyrics, so "[G]untitled" in the file is stored
    // as two lines.
    QCOMPARE(songs[0].source, "[G]\nuntitled");
    QCOMPARE(songs[1].songName, "First");
    QCOMPARE(songs[1].artistName, "A");
    QCOMPARE(songs[1].musicKey, "G"); // the key change after it is listed
    QCOMPARE(songs[2].songName, "Old");
}

// A song's music goes out with it and comes back with the import.
void TestChordProService::theMusicMakesTheRoundTrip()
{
    LibraryFixture library;
    Song song{"m", "Music", "Band", "[C|G]\nla", 0};
    song.musicKey = "F#m";
    song.capo = 4;
    song.tempo = 132;
    song.timeSignature = "12/8";
    song.lengthSeconds = 3 * 60 + 59;
    await(library.songService.createSong(song));
    ChordProService service(library.songService);
    QTemporaryDir folder;
    QCOMPARE(await(service.exportLibrary(folder.path())).written, 1);
    QObject owner;

    const ChordProImportResult result =
        await(service.importFiles({folder.filePath("Music - Band.chordpro")}, {""}, &owner));
    QCOMPARE(result.files.value(0).dropped, QList<ChordPro::Dropped>());
    // The original song is still in the library. The import goes on top of it, so first() must be
    // the new copy; the differing id proves the song is not being compared with itself.
    const Song back = await(library.songService.getSongs()).first();
    QVERIFY(back.songId != song.songId);
    QCOMPARE(back.songName, song.songName);
    QCOMPARE(back.source, song.source);
    // 239 is the 3:59 set above, in seconds.
    QCOMPARE((QVariantList{back.musicKey, back.capo, back.tempo, back.timeSignature, back.lengthSeconds}),
             (QVariantList{"F#m", 4, 132, "12/8", 239}));
}

void TestChordProService::exportsTheLibraryToAFolderWithoutOverwriting()
{
    LibraryFixture library;
    await(library.songService.createSong("1", "Same", "X", "[C|G]\n歌詞"));
    await(library.songService.createSong("2", "same", "x", "{comment:two}"));
    // The slashes become underscores and the dots stay, so the title cannot lead into another
    // folder. With no artist there is no " - " part in the file name.
    await(library.songService.createSong("3", "a/../b", "", ""));
    ChordProService service(library.songService);
    QTemporaryDir folder;
    writeBytes(folder.filePath("Same - X.chordpro"), "mine");

    const ChordProExportResult result = await(service.exportLibrary(folder.path()));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.written, 3);
    // Names are compared without regard to case. Song 2 is written before song 1: "same - x" meets
    // the file already there and gets (2), then "Same - X" finds both taken and gets (3).
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
             (QStringList{"Same - X (3).chordpro", "Same - X.chordpro", "a_.._b.chordpro", "same - x (2).chordpro"}));
    QCOMPARE(readBytes(folder.filePath("Same - X.chordpro")), "mine");
    // The notice says that two went under new names.
    QCOMPARE(result.renamed, 2);
    // Only the two numbered names count as renamed; the slashes replaced in the third name do not.
    QCOMPARE(result.notice("F"), QStringLiteral("「F」に 3 曲を保存しました（同じ名前のファイルがあったため、2 曲は「 (2)」などを"
                                                "付けた名前で保存しました）"));

    // What was written reads back as the same songs.
    const ChordProFileContents back = ChordProService::readFile(folder.filePath("Same - X (3).chordpro"));
    QCOMPARE(back.read.songs, (QList<ChordPro::Song>{{"Same", "X", "[C|G]\n歌詞"}}));
}

void TestChordProService::saysWhenAFolderCannotBeWritten()
{
    QTemporaryDir folder;
    // The folder is not created when it is missing; the error names it and nothing is written.
    const ChordProExportResult missing =
        await(ChordProService::saveToFolder(folder.filePath("gone"), {{"A", "", ""}}, {}));
    QCOMPARE(missing.written, 0);
    QVERIFY(missing.error.contains("gone"));
    writeBytes(folder.filePath("plain"), "a file, not a folder");
    // A path that runs through a plain file cannot become a folder whatever rights the user has,
    // so this case also holds for root.
    const ChordProExportResult throughAFile =
        await(ChordProService::saveToFolder(folder.filePath("plain/sub"), {{"A", "", ""}}, {}));
    QCOMPARE(throughAFile.written, 0);
    QVERIFY(!throughAFile.ok());

    // A folder where no file can be written (nothing may grow, root or not): every file it did
    // not write is named, and nothing is left behind.
    const QString into = folder.filePath("into");
    QVERIFY(QDir().mkpath(into));
    ChordProExportResult refused;
    {
        const FileSizeLimit full(0);
        QVERIFY(full.set());
        refused = await(ChordProService::saveToFolder(into, {{"A", "", "[C]"}, {"B", "", "[G]"}}, {}));
    }
    QCOMPARE(refused.written, 0);
    // The first failure does not end the run: the second song is still tried and gets its own
    // entry.
    QCOMPARE(refused.failures.size(), 2);
    QVERIFY2(refused.failures[0].contains("A.chordpro"), qPrintable(refused.failures[0]));
    QVERIFY2(refused.failures[1].contains("B.chordpro"), qPrintable(refused.failures[1]));
    // Hidden files are listed as well, so a leftover temporary file with a leading dot would show
    // up here.
    QCOMPARE(QDir(into).entryList(QDir::Files | QDir::Hidden), QStringList());
    // With nothing written, the notice gives the number of failures and quotes the first one,
    // without the folder's name.
    QCOMPARE(refused.notice("F"), "2 曲を保存できませんでした：" + refused.failures[0]);
}

void TestChordProService::fullDiskWritesWhatFitsAndSaysWhatDidNot()
{
    // Files of a few bytes fit under the limit, the big one does not; each is held whole in the
    // writer's buffer until it is committed.
    QTemporaryDir folder;
    // One line is 3 + 9 + 1 = 13 bytes of UTF-8, so 600 of them make 7800 bytes, well over the
    // 4096 allowed below.
    const QString big = QStringLiteral("[C]ラララ\n").repeated(600);
    ChordProExportResult result;
    {
        const FileSizeLimit full(4096);
        QVERIFY(full.set());
        // The big song stands between two small ones, so finding B on disk shows that the export
        // goes on after a failure.
        result = await(ChordProService::saveToFolder(folder.path(), {{"A", "", "[C]"}, {"Big", "", big}, {"B", "", "[G]"}}, {}));
    }
    QCOMPARE(result.written, 2);
    QCOMPARE(result.failures.size(), 1);
    QVERIFY2(result.failures[0].startsWith(QStringLiteral("「%1」に保存できませんでした")
                                               .arg(QDir::toNativeSeparators(folder.filePath("Big.chordpro")))),
             qPrintable(result.failures[0]));
    QVERIFY(!result.ok());
    QCOMPARE(result.notice("F"), "「F」に 2 曲を保存しました。1 曲は保存できませんでした：" + result.failures[0]);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"A.chordpro", "B.chordpro"}));
    QCOMPARE(ChordProService::readFile(folder.filePath("B.chordpro")).read.songs, (QList<ChordPro::Song>{{"B", "", "[G]"}}));

    // One song over a file that is there: that file stays as it was.
    const QString mine = folder.filePath("A.chordpro");
    const QByteArray before = readBytes(mine);
    QString error;
    {
        // Opening the old file for writing and filling it directly would lose its content when the
        // limit is hit. The new text may take its place only once it is completely written.
        const FileSizeLimit full(16);
        QVERIFY(full.set());
        error = await(ChordProService::saveSong(mine, {"A", "", big}));
    }
    QVERIFY2(error.startsWith(QStringLiteral("「%1」に保存できませんでした").arg(QDir::toNativeSeparators(mine))),
             qPrintable(error));
    QCOMPARE(readBytes(mine), before);
}

void TestChordProService::namesLongInBytesAreCutToWhatTheFileSystemTakes()
{
    // 45 + 3 + 40 characters, 261 bytes of UTF-8 before the extension: too long for the file
    // system as a whole name.
    const QString title = QStringLiteral("夜").repeated(45);
    const QString artist = QStringLiteral("空").repeated(40);
    QTemporaryDir folder;
    // The two long songs share title and artist, so the second needs a number as well as a cut.
    // Their chords differ to tell which file holds which song.
    const ChordProExportResult result = await(ChordProService::saveToFolder(
        folder.path(), {{"A", "", "[C]"}, {title, artist, "[D]"}, {title, artist, "[E]"}, {"B", "", "[G]"}}, {}));
    QVERIFY2(result.ok(), qPrintable(result.notice("F")));
    QCOMPARE(result.written, 4);
    const QStringList names = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(names.size(), 4);
    // 45 × 3 + 3 + 36 × 3 = 246 bytes, and 9 for the extension make exactly 255.
    const QString first = title + " - " + QStringLiteral("空").repeated(36) + ".chordpro";
    // " (2)" takes 4 more bytes, so the artist loses two more characters: 135 + 3 + 102 + 4 + 9 =
    // 253. A 35th character would make 256. The number and the extension are never what gets cut.
    const QString second = title + " - " + QStringLiteral("空").repeated(34) + " (2).chordpro";
    QVERIFY2(names.contains(first), qPrintable(names.join('\n')));
    QVERIFY2(names.contains(second), qPrintable(names.join('\n')));
    QVERIFY(QFile::encodeName(first).size() <= 255 && QFile::encodeName(second).size() <= 255);
    // The cut touches the file name alone; title and artist inside the file stay whole.
    QCOMPARE(ChordProService::readFile(folder.filePath(second)).read.songs,
             (QList<ChordPro::Song>{{title, artist, "[E]"}}));
}

void TestChordProService::importStoppedByAFailedStoreCountsWhatWasKept()
{
    LibraryFixture library;
    await(library.songService.createSong("old", "Old", "", "[C]"));
    // The library may not grow any more: the big song needs new pages and meets a full disk.
    await(library.provider->run([](DatabaseConnection &connection) {
        // Capping the database at its present page count leaves just the free room in existing
        // pages, enough for the short songs. SQLite keeps this cap per connection, not in the
        // file, so it has to be set on the connection the service writes through.
        const int pages = connection.sqlite().execAndGet("PRAGMA page_count").getInt();
        connection.sqlite().exec("PRAGMA max_page_count = " + std::to_string(pages));
        return pages;
    }));
    QTemporaryDir files;
    writeBytes(files.filePath("first.cho"), "{title: One}\n[C]a\n");
    // The song that fails is the middle one of three: the one before it must stay, the one after
    // it must not be tried.
    writeBytes(files.filePath("set.cho"), "{title: Two}\n[C]b\n{new_song}\n{title: Big}\n"
                                              + QByteArray(200000, 'x') + "\n{new_song}\n{title: Never}\n[G]c\n");
    writeBytes(files.filePath("later.cho"), "{title: Later}\n[C]d\n");
    ChordProService service(library.songService);
    QObject owner;

    const ChordProImportResult result = await(service.importFiles(
        {files.filePath("first.cho"), files.filePath("set.cho"), files.filePath("later.cho")}, {"", "", ""}, &owner));

    const QList<Song> stored = await(library.songService.getSongs());
    QCOMPARE(namesOf(stored), (QStringList{"Two", "One", "Old"}));
    QVERIFY(result.stopped);
    // What it says it kept is what the library holds: the songs before the one that failed.
    QCOMPARE(result.songCount(), stored.size() - 1);
    // set.cho counts as a file that could not be read although one of its songs was kept.
    // later.cho was never reached, so it is not counted and has no entry in files.
    QCOMPARE(result.summary(), "読込中止：2 曲を読み込みました（読み込めなかったファイル 1 件）");
    QCOMPARE(result.files.size(), 2);
    QCOMPARE(result.files[1].songNames, QStringList{"Two"});
    QVERIFY2(result.files[1].error.endsWith("それより前の 1 曲は読み込まれています。"), qPrintable(result.files[1].error));
    // The database's reason stands in brackets, and a full stop at its end must be dropped before
    // the closing bracket.
    QVERIFY2(result.files[1].error.startsWith("「Big」を保存できなかったため、読込を中止しました（")
                 && !result.files[1].error.contains("。）"),
             qPrintable(result.files[1].error));
}

void TestChordProService::namesFromFilesHoldNoLineBreak()
{
    LibraryFixture library;
    ChordProService service(library.songService);
    QTemporaryDir files;
    // Without a title the file name becomes the song's name. Each run of breaks or tabs turns into
    // one space, so "\r\n" gives one space and not two.
    const QString broken = files.filePath("two\nlines\r\nand\ttab.cho");
    writeBytes(broken, "[C]no title\n");
    QObject owner;

    const ChordProImportResult result = await(service.importFiles({broken}, {""}, &owner));
    QCOMPARE(result.songCount(), 1);
    const QList<Song> stored = await(library.songService.getSongs());
    QCOMPARE(namesOf(stored), QStringList{"two lines and tab"});
}

void TestChordProService::savesOneFileOfSeveralSongs()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("set.chordpro");
    // The last list gives a shift in semitones for each song, by position: 0 leaves A's [C] alone,
    // 2 turns B's [C] into [D].
    const QString error = await(ChordProService::saveSongs(path, {{"A", "", "[C]"}, {"B", "", "[C]"}}, {0, 2}));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const ChordProFileContents back = ChordProService::readFile(path);
    QCOMPARE(back.read.songs, (QList<ChordPro::Song>{{"A", "", "[C]"}, {"B", "", "[D]"}}));
}

// Starts the tests without a GUI application. The moc file has to be included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestChordProService)
#include "tst_chordpro_service.moc"
