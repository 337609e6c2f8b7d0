#include "library_fixture.h"

#include "services/chordpro_service.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTest>

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestChordProService : public QObject
{
    Q_OBJECT

private slots:
    void importsEachFileOrSaysWhyNot();
    void exportsTheLibraryToAFolderWithoutOverwriting();
    void saysWhenAFolderCannotBeWritten();
    void savesOneFileOfSeveralSongs();
};

void TestChordProService::importsEachFileOrSaysWhyNot()
{
    LibraryFixture library;
    await(library.songService.createSong("old", "Old", "", "[C]"));
    ChordProService service(library.songService);
    QTemporaryDir files;
    writeBytes(files.filePath("two.cho"), "{title: First}\n{artist: A}\n{key: G}\n[C]la\n{ns}\n[G]untitled\n");
    writeBytes(files.filePath("latin1.pro"), "{title: Caf\xe9}\n[C]x\n{title: never}\n");
    writeBytes(files.filePath("empty.crd"), "\n\n");
    QObject owner;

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
    QCOMPARE(result.lines(), (QStringList{
                                 "「two.cho」：2 曲を読み込みました",
                                 "　取り込めなかったもの：{key}",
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
    QCOMPARE(songs[0].source, "[G]\nuntitled");
    QCOMPARE(songs[1].songName, "First");
    QCOMPARE(songs[1].artistName, "A");
    QCOMPARE(songs[2].songName, "Old");
}

void TestChordProService::exportsTheLibraryToAFolderWithoutOverwriting()
{
    LibraryFixture library;
    await(library.songService.createSong("1", "Same", "X", "[C|G]\n歌詞"));
    await(library.songService.createSong("2", "same", "x", "{comment:two}"));
    await(library.songService.createSong("3", "a/../b", "", ""));
    ChordProService service(library.songService);
    QTemporaryDir folder;
    writeBytes(folder.filePath("Same - X.chordpro"), "mine");

    const ChordProExportResult result = await(service.exportLibrary(folder.path()));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.written, 3);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
             (QStringList{"Same - X (3).chordpro", "Same - X.chordpro", "a_.._b.chordpro", "same - x (2).chordpro"}));
    QCOMPARE(readBytes(folder.filePath("Same - X.chordpro")), "mine");

    // What was written reads back as the same songs.
    const ChordProFileContents back = ChordProService::readFile(folder.filePath("Same - X (3).chordpro"));
    QCOMPARE(back.read.songs, (QList<ChordPro::Song>{{"Same", "X", "[C|G]\n歌詞"}}));
}

void TestChordProService::saysWhenAFolderCannotBeWritten()
{
    QTemporaryDir folder;
    const ChordProExportResult missing =
        await(ChordProService::saveToFolder(folder.filePath("gone"), {{"A", "", ""}}, {}));
    QCOMPARE(missing.written, 0);
    QVERIFY(missing.error.contains("gone"));

    // A folder that may not be written: the file it stopped at is named.
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const ChordProExportResult readOnly = await(ChordProService::saveToFolder(folder.path(), {{"A", "", ""}}, {}));
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (readOnly.ok())
        QSKIP("running as a user who may write anywhere");
    QCOMPARE(readOnly.written, 0);
    QVERIFY(readOnly.error.contains("A.chordpro"));
}

void TestChordProService::savesOneFileOfSeveralSongs()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("set.chordpro");
    const QString error = await(ChordProService::saveSongs(path, {{"A", "", "[C]"}, {"B", "", "[C]"}}, {0, 2}));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const ChordProFileContents back = ChordProService::readFile(path);
    QCOMPARE(back.read.songs, (QList<ChordPro::Song>{{"A", "", "[C]"}, {"B", "", "[D]"}}));
}

QTEST_GUILESS_MAIN(TestChordProService)
#include "tst_chordpro_service.moc"
