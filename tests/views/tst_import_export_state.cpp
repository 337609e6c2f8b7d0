#include "library_fixture.h"

#include "util/csv.h"
#include "views/import_export_state.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

const QByteArray header = "ID,SONG NAME,ARTIST NAME,SCORE";

QString writeFile(const QTemporaryDir &directory, const QString &name, const QByteArray &bytes)
{
    const QString path = directory.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test file %s", qPrintable(path));
    return path;
}

// Waits until `spy` has seen `count` signals. A file that is read before the import looks for
// it finishes the import within importFrom itself, before a QSignalSpy::wait could start.
void waitForCount(QSignalSpy &spy, qsizetype count)
{
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), count, 30000);
}

// Imports `path` and waits until the result text is set.
void importAndWait(ImportExportState &state, const QVariant &location)
{
    QSignalSpy finished(&state, &ImportExportState::importFinished);
    state.importFrom(location);
    waitForCount(finished, 1);
}

QStringList namesOf(const QList<Song> &songs)
{
    QStringList names;
    for (const Song &song : songs)
        names << song.songName;
    return names;
}

} // namespace

class TestImportExportState : public QObject
{
    Q_OBJECT

private slots:
    void importsTheTwoLineExample()
    {
        LibraryFixture library;
        const QString alphaId = QStringLiteral("11111111-2222-4333-8444-555555555555");
        await(library.songService.createSong(alphaId, "Old name", "Old artist", "[C]"));
        await(library.songService.createSong("other", "Other", "Otto", "[G]"));
        ImportExportState state(library.songService);

        const QString path = writeFile(library.directory, "two.csv",
                                       header + "\r\n" + alphaId.toUtf8() + ",Alpha,Ann,[Am]\r\n,Beta,Bob,[Em]");
        importAndWait(state, QUrl::fromLocalFile(path));

        QCOMPARE(state.resultText(), QStringLiteral("2行目　更新　Alpha - Ann\n3行目　新規　Beta - Bob\n"));
        QCOMPARE(state.resultLines()->rowCount(), 2);
        QCOMPARE(state.resultLines()->index(1, 0).data().toString(), QStringLiteral("3行目　新規　Beta - Bob"));
        QCOMPARE(state.progressText(), QString());
        QVERIFY(!state.importing());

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
        const QList<QStringList> texts{
            {"id-3", "1973", " spaced ", "[C|G]\n{comment: intro}\n[Am]"},
            {"id-2", "He said \"hi\", twice", "A,B", "line\r\nwith CR LF\rand CR"},
            {"id-1", "夜空のギター", "アーティスト　名", ""},
        };
        for (qsizetype i = texts.size() - 1; i >= 0; --i)
            await(library.songService.createSong(texts[i][0], texts[i][1], texts[i][2], texts[i][3]));
        const QList<Song> before = await(library.songService.getSongs());

        ImportExportState state(library.songService);
        QTRY_VERIFY(state.loaded());
        const QString path = library.directory.filePath("library.csv");
        writeFile(library.directory, "library.csv", "to be replaced");
        QSignalSpy exported(&state, &ImportExportState::exportFinished);
        state.exportTo(path);
        waitForCount(exported, 1);
        QCOMPARE(exported.at(0).at(0).toBool(), true);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith(header + "\r\nid-3,1973, spaced ,\"[C|G]\n"));
        QVERIFY(bytes.endsWith("\r\nid-1,夜空のギター,アーティスト　名,"));

        importAndWait(state, path);
        QCOMPARE(state.resultText(), QStringLiteral("2行目　更新　1973 -  spaced \n"
                                                    "3行目　更新　He said \"hi\", twice - A,B\n"
                                                    "4行目　更新　夜空のギター - アーティスト　名\n"));
        QCOMPARE(await(library.songService.getSongs()), before);
    }

    void exportAfterAnImportHoldsTheImportedSongs()
    {
        LibraryFixture library;
        await(library.songService.createSong("old", "Old", "Olga", "[C]"));
        ImportExportState state(library.songService);
        QTRY_VERIFY(state.loaded());
        importAndWait(state, writeFile(library.directory, "new.csv", header + "\r\nnew,New,Nina,[D]"));

        const QString path = library.directory.filePath("backup.csv");
        QSignalSpy exported(&state, &ImportExportState::exportFinished);
        state.exportTo(path);
        waitForCount(exported, 1);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), header + "\r\nnew,New,Nina,[D]\r\nold,Old,Olga,[C]");
    }

    void foreignIdentifierIsCreatedThenUpdated()
    {
        LibraryFixture library;
        ImportExportState state(library.songService);
        importAndWait(state, writeFile(library.directory, "a.csv", header + "\r\nmy own id,First,Fay,[D]"));
        QCOMPARE(state.resultText(), QStringLiteral("2行目　新規　First - Fay\n"));
        importAndWait(state, writeFile(library.directory, "b.csv", header + "\r\nmy own id,Second,Sam,[E]"));
        QCOMPARE(state.resultText(), QStringLiteral("2行目　更新　Second - Sam\n"));
        QCOMPARE(await(library.songService.getSongs()), (QList<Song>{{"my own id", "Second", "Sam", "[E]", 1}}));
    }

    void importsTheFileAsRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("resultText");
        QTest::addColumn<QStringList>("libraryNames");

        const QString fourColumns = QStringLiteral("ID,曲名,アーティスト名,楽譜の４列になってません。");
        QTest::newRow("LF line ends") << header + "\na,A,Ann,[C]\nb,B,Bob,\"[G]\n[D]\"\n"
                                      << QStringLiteral("2行目　新規　A - Ann\n3行目　新規　B - Bob\n")
                                      << QStringList{"B", "A"};
        QTest::newRow("empty line stops with the four-columns message")
            << header + "\r\na,A,Ann,[C]\r\n\r\nb,B,Bob,[G]" << QStringLiteral("2行目　新規　A - Ann\n") + fourColumns
            << QStringList{"A"};
        QTest::newRow("three cells") << header + "\r\na,A,Ann" << fourColumns << QStringList{};
        QTest::newRow("no header: the first song is skipped") << QByteArray("a,A,Ann,[C]\r\nb,B,Bob,[G]")
                                                              << QStringLiteral("2行目　新規　B - Bob\n")
                                                              << QStringList{"B"};
        QTest::newRow("header only") << header + "\r\n" << QString() << QStringList{};
        QTest::newRow("empty file") << QByteArray() << QString() << QStringList{};
        QTest::newRow("unclosed quote stops at its record")
            << header + "\r\na,A,Ann,[C]\r\nb,B,Bob,\"[G]\r\nc,C,Cid,[D]"
            << QStringLiteral("2行目　新規　A - Ann\n3行目：引用符（\"）が閉じられていないため、読込を中止しました。")
            << QStringList{"A"};
    }

    void importsTheFileAsRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, resultText);
        QFETCH(QStringList, libraryNames);
        LibraryFixture library;
        ImportExportState state(library.songService);
        importAndWait(state, writeFile(library.directory, "in.csv", bytes));
        QCOMPARE(state.resultText(), resultText);
        QCOMPARE(namesOf(await(library.songService.getSongs())), libraryNames);
    }

    void unusableFileImportsNothing_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");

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
        ImportExportState state(library.songService);
        importAndWait(state, writeFile(library.directory, "earlier.csv", header + "\r\nx,X,Xu,[C]"));

        const QString path = exists ? writeFile(library.directory, "bad.csv", bytes)
                                    : library.directory.filePath("gone.csv");
        importAndWait(state, path);
        QVERIFY2(state.resultText().contains(message), qPrintable(state.resultText()));
        QCOMPARE(namesOf(await(library.songService.getSongs())), QStringList{"X"});
    }

    void failedStoreOperationStopsAndSaysWhere()
    {
        LibraryFixture library;
        await(library.provider->run([](DatabaseConnection &connection) {
            return connection.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON songs "
                                                     "WHEN NEW.songName = 'Refused' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        }));
        ImportExportState state(library.songService);
        importAndWait(state, writeFile(library.directory, "in.csv",
                                       header + "\r\n,Kept,Kim,[C]\r\nr,Refused,Rob,[G]\r\n,Never,Ned,[D]"));
        QVERIFY2(state.resultText().startsWith(
                     QStringLiteral("2行目　新規　Kept - Kim\n3行目を保存できなかったため、読込を中止しました（")),
                 qPrintable(state.resultText()));
        QVERIFY(state.resultText().contains(QStringLiteral("refused")));
        QCOMPARE(namesOf(await(library.songService.getSongs())), QStringList{"Kept"});
    }

    void unwritableExportPathIsReported()
    {
        LibraryFixture library;
        ImportExportState state(library.songService);
        QSignalSpy exported(&state, &ImportExportState::exportFinished);
        // Asked for before the rows were read: the export waits for them instead of writing nothing.
        state.exportTo(library.directory.filePath("no such folder/out.csv"));
        waitForCount(exported, 1);
        QCOMPARE(exported.at(0).at(0).toBool(), false);
        QVERIFY(exported.at(0).at(1).toString().startsWith(QStringLiteral("「")));
        QVERIFY(exported.at(0).at(1).toString().contains(QStringLiteral("に保存できませんでした")));

        state.exportTo(library.directory.filePath("early.csv"));
        waitForCount(exported, 2);
        QCOMPARE(exported.at(1).at(0).toBool(), true);
        QFile file(library.directory.filePath("early.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), header);
    }

    void importsQueuedWhileOneRunsGetTheirOwnPlaces()
    {
        LibraryFixture library;
        ImportExportState state(library.songService);
        QList<QStringList> first{{"h"}}, second{{"h"}};
        for (int i = 0; i < 60; ++i) {
            first.append({QString(), QStringLiteral("first %1").arg(i), "F", "[C]"});
            second.append({QStringLiteral("second-%1").arg(i), QStringLiteral("second %1").arg(i), "S", "[G]"});
        }
        QStringList progress;
        connect(&state, &ImportExportState::progressTextChanged, this, [&] { progress << state.progressText(); });
        QSignalSpy finished(&state, &ImportExportState::importFinished);
        state.importFrom(writeFile(library.directory, "first.csv", Csv::write(first).toUtf8()));
        state.importFrom(writeFile(library.directory, "second.csv", Csv::write(second).toUtf8()));
        QVERIFY(state.importing());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 30000);
        QVERIFY(!state.importing());
        QVERIFY(state.resultText().startsWith(QStringLiteral("2行目　新規　second 0 - S\n")));
        QVERIFY(progress.contains(QStringLiteral("0 / 60")));

        QList<qint64> sorts;
        for (const Song &song : await(library.songService.getSongs()))
            sorts << song.itemSort;
        QCOMPARE(sorts.size(), 120);
        for (qsizetype i = 0; i < sorts.size(); ++i)
            QCOMPARE(sorts.at(i), 120 - i);
    }

    void closingTheScreenStopsTheImportSafely()
    {
        LibraryFixture library;
        QList<QStringList> records{{"h"}};
        for (int i = 0; i < 400; ++i)
            records.append({QString(), QStringLiteral("song %1").arg(i), "A", "[C]"});
        const QString path = writeFile(library.directory, "many.csv", Csv::write(records).toUtf8());

        auto state = std::make_unique<ImportExportState>(library.songService);
        QSignalSpy progress(state.get(), &ImportExportState::progressTextChanged);
        state->importFrom(path);
        QTRY_VERIFY(state->progressText().startsWith(QStringLiteral("0 / ")));
        state.reset();

        // Whatever was in flight finishes; the import goes no further and touches nothing.
        QTest::qWait(300);
        const qsizetype imported = await(library.songService.getSongs()).size();
        QVERIFY(imported < 400);
        QTest::qWait(100);
        QCOMPARE(await(library.songService.getSongs()).size(), imported);

        // Closed during its load pause: the load never starts.
        auto early = std::make_unique<ImportExportState>(library.songService);
        early.reset();
        QTest::qWait(ImportExportState::loadDelayMs + 100);
    }

    void exportFileNameCarriesTheTime()
    {
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const QString name = ImportExportState::exportFileName();
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(name.startsWith(QStringLiteral("velmora_songs_")) && name.endsWith(QStringLiteral(".csv")));
        const qint64 stamp = name.mid(14, name.size() - 18).toLongLong();
        QVERIFY(stamp >= before && stamp <= after);
    }
};

QTEST_GUILESS_MAIN(TestImportExportState)

#include "tst_import_export_state.moc"
