#include "exchange_files.h"
#include "library_fixture.h"

#include "util/csv.h"
#include "views/import_export/import_export_state.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Waits until `spy` has seen `count` signals. A file that is read before the import looks for
// it finishes the import within importFrom itself, before a QSignalSpy::wait could start.
void waitForCount(QSignalSpy &spy, qsizetype count)
{
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), count, 30000);
}

// Imports `location` and waits until the result text is set.
void importAndWait(ImportExportState &state, const QVariant &location, const QVariant &folder = {})
{
    QSignalSpy finished(&state, &ImportExportState::importFinished);
    state.importFrom(location, folder);
    waitForCount(finished, 1);
}

} // namespace

// Stands for the screen (Screen.qml) that holds a state: it tells whether it was taken off the
// page stack as the screen does.
class ClosedScreen : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE bool leftStack() const { return closed; }
    bool closed = false;
};

class TestImportExportState : public QObject
{
    Q_OBJECT

private slots:
    // What each record gave is the service's; the screen shows it as a text and line by line.
    void showsTheResultOfTheTwoLineExample()
    {
        LibraryFixture library;
        const QString alphaId = QStringLiteral("11111111-2222-4333-8444-555555555555");
        await(library.songService.createSong(alphaId, "Old name", "Old artist", "[C]"));
        await(library.songService.createSong("other", "Other", "Otto", "[G]"));
        LibraryImport imports(library.songService);
        ImportExportState state(library.songService, imports);

        const QString path = writeFile(library.directory, "two.csv",
                                       header + "\r\n" + alphaId.toUtf8() + ",Alpha,Ann,[Am]\r\n,Beta,Bob,[Em]");
        importAndWait(state, QUrl::fromLocalFile(path));

        QCOMPARE(state.resultText(),
                 QStringLiteral("2行目　更新　Alpha - Ann\n3行目　新規　Beta - Bob\n読込完了：新規 1 件・更新 1 件"));
        QCOMPARE(state.resultLines()->rowCount(), 3);
        QCOMPARE(state.resultLines()->index(1, 0).data().toString(), QStringLiteral("3行目　新規　Beta - Bob"));
        QCOMPARE(state.progressText(), QString());
        QVERIFY(!state.importing());
        QCOMPARE(namesOf(await(library.songService.getSongs())), (QStringList{"Beta", "Other", "Alpha"}));
    }

    void exportWritesTheLibraryAsTheSongListOrdersIt()
    {
        LibraryFixture library;
        const QList<QStringList> texts = addAwkwardSongs(library);

        LibraryImport imports(library.songService);
        ImportExportState state(library.songService, imports);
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
        QCOMPARE(bytes, Csv::write(await(library.songService.getSongsAsCsv())).toUtf8());
    }

    // An export holds every change made before it: after a CSV import, and after a change that no
    // CSV import made (a ChordPro import, an edit in another screen), with nothing for the screen
    // to call.
    void exportHoldsWhatChangedSinceTheRowsWereRead()
    {
        LibraryFixture library;
        await(library.songService.createSong("old", "Old", "Olga", "[C]"));
        LibraryImport imports(library.songService);
        ImportExportState state(library.songService, imports);
        QTRY_VERIFY(state.loaded());
        QSignalSpy exported(&state, &ImportExportState::exportFinished);
        const auto exportAndRead = [&](const QString &name) {
            const qsizetype before = exported.count();
            state.exportTo(library.directory.filePath(name));
            waitForCount(exported, before + 1);
            QFile file(library.directory.filePath(name));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };

        importAndWait(state, writeFile(library.directory, "new.csv", header + "\r\nnew,New,Nina,[D]"));
        QCOMPARE(exportAndRead("backup.csv"), header + "\r\nnew,New,Nina,[D]\r\nold,Old,Olga,[C]");

        await(library.songService.createSong("top", "Top", "Tom", "[E]"));
        QCOMPARE(exportAndRead("second.csv"), header + "\r\ntop,Top,Tom,[E]\r\nnew,New,Nina,[D]\r\nold,Old,Olga,[C]");
        await(library.songService.updateSong("old", "Older", "Olga", "[C]", 1));
        QCOMPARE(exportAndRead("third.csv"), header + "\r\ntop,Top,Tom,[E]\r\nnew,New,Nina,[D]\r\nold,Older,Olga,[C]");
        QCOMPARE(exportAndRead("fourth.csv"), Csv::write(await(library.songService.getSongsAsCsv())).toUtf8());
    }

    void exportAndImportUnderTypedNamesAndSayWhereTheyFailed()
    {
        LibraryFixture library;
        LibraryImport imports(library.songService);
        ImportExportState state(library.songService, imports);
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

        importAndWait(state, QUrl(QStringLiteral("file:mine2.csv")), folder);
        QCOMPARE(state.resultText(), QStringLiteral("読込完了：新規 0 件・更新 0 件"));

        // Every message names the real file.
        const QString missing = library.directory.filePath("no such folder/out.csv");
        state.exportTo(QUrl(QStringLiteral("no such folder/out.csv")), folder);
        waitForCount(exported, 2);
        QCOMPARE(exported.at(1).at(0).toBool(), false);
        QVERIFY2(exported.at(1).at(1).toString().startsWith(QStringLiteral("「%1」に保存できませんでした（").arg(missing)),
                 qPrintable(exported.at(1).at(1).toString()));
        importAndWait(state, QUrl(QStringLiteral("no such folder/out.csv")), folder);
        QVERIFY2(state.resultText().startsWith(QStringLiteral("ファイル「%1」を読み込めませんでした").arg(missing)),
                 qPrintable(state.resultText()));

        state.exportTo(QUrl(QStringLiteral("https://example.com/out.csv")), folder);
        waitForCount(exported, 3);
        QCOMPARE(exported.at(2).at(1).toString(),
                 QStringLiteral("「https://example.com/out.csv」はこのコンピューターのファイルではないため、保存できませんでした。"));
    }

    void importsQueuedWhileOneRunsGetTheirOwnPlaces()
    {
        LibraryFixture library;
        LibraryImport imports(library.songService);
        ImportExportState state(library.songService, imports);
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

    void importOutlivesItsScreenAndAnnouncesItsEnd()
    {
        LibraryFixture library;
        QList<QStringList> records{{"h"}};
        for (int i = 0; i < 400; ++i)
            records.append({QString(), QStringLiteral("song %1").arg(i), "A", "[C]"});
        const QString path = writeFile(library.directory, "many.csv", Csv::write(records).toUtf8());
        LibraryImport imports(library.songService);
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
        QCOMPARE(announced.at(0).at(0).toString(), QStringLiteral("読込完了：新規 400 件・更新 0 件"));
        QVERIFY(later->resultText().startsWith(QStringLiteral("2行目　新規　song 0 - A\n")));
        QVERIFY(later->resultText().endsWith(QStringLiteral("401行目　新規　song 399 - A\n読込完了：新規 400 件・更新 0 件")));
        QCOMPARE(await(library.songService.getSongs()).size(), 400);
        later.reset();
        // That result was seen: the next screen starts empty.
        QCOMPARE(ImportExportState(library.songService, imports).resultText(), QString());

        // An import that ends with no screen shown leaves its result for the next screen. (Started
        // with no screen at all: a one-record import may end within the call that starts it, while
        // the screen that started it is still there to show its result.)
        imports.importFrom(writeFile(library.directory, "again.csv", header + "\r\n,Late,Lu,[C]"), QStringLiteral("again.csv"));
        waitForCount(announced, 2);
        QVERIFY(!imports.importing());
        QCOMPARE(ImportExportState(library.songService, imports).resultText(),
                 QStringLiteral("2行目　新規　Late - Lu\n読込完了：新規 1 件・更新 0 件"));
        QCOMPARE(ImportExportState(library.songService, imports).resultText(), QString());

        // Closed during its load pause: the load never starts. A screen made just after it, whose
        // pause ends later, tells when the closed one's would have ended.
        const int readsBefore = ScreenState::firstReadsBegun();
        auto early = std::make_unique<ImportExportState>(library.songService, imports);
        early.reset();
        ImportExportState after(library.songService, imports);
        QTRY_VERIFY_WITH_TIMEOUT(after.loaded(), 30000);
        QCOMPARE(ScreenState::firstReadsBegun(), readsBefore + 1);
    }

    // The screen that showed an import is replaced while the import runs, and the import ends
    // while that screen is on its way out (off the page stack, not yet deleted): the result is
    // not taken by it, but by the screen opened next.
    void aScreenOnItsWayOutLeavesTheResultToTheNext()
    {
        LibraryFixture library;
        LibraryImport imports(library.songService);
        ClosedScreen leaving;
        auto state = new ImportExportState(library.songService, imports, &leaving);
        QSignalSpy announced(&imports, &LibraryImport::importFinished);
        QSignalSpy shownThere(state, &ImportExportState::importFinished);
        leaving.closed = true;
        imports.importFrom(writeFile(library.directory, "late.csv", header + "\r\n,Late,Lu,[C]"), QStringLiteral("late.csv"));
        waitForCount(announced, 1);
        QCOMPARE(shownThere.count(), 0);
        QCOMPARE(state->resultText(), QString());

        const ImportExportState next(library.songService, imports);
        QCOMPARE(next.resultText(), QStringLiteral("2行目　新規　Late - Lu\n読込完了：新規 1 件・更新 0 件"));
    }
};

QTEST_GUILESS_MAIN(TestImportExportState)

#include "tst_import_export_state.moc"
