// The chord sheet as list models: the pages of a ChordSheet and the rows of one page, each row
// laid out when asked for; a new key shift changes the rows in place, a new source lists anew. The
// sheet's key: chords moved and spelt for the key shown, capo shapes, and the line that says so.
#include "widgets/sheet/chord_sheet.h"
#include "widgets/sheet/sheet_row_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

class TstSheetModels : public QObject
{
    Q_OBJECT

private slots:
    void pagesAndRows()
    {
        ChordSheet sheet;
        QAbstractItemModelTester sheetTester(&sheet, QAbstractItemModelTester::FailureReportingMode::QtTest);
        SheetRowModel rows;
        QAbstractItemModelTester rowsTester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        rows.setSheet(&sheet);
        rows.setPageIndex(1);
        QCOMPARE(rows.rowCount(), 0);

        QSignalSpy pagesReset(&sheet, &QAbstractItemModel::modelReset);
        QSignalSpy rowsReset(&rows, &QAbstractItemModel::modelReset);
        QSignalSpy rowsChanged(&rows, &QAbstractItemModel::dataChanged);
        sheet.setSource(QStringLiteral("[C]\n[nextpage]\n{comment:Intro}\n[C|G][Am]\nPlay softly"));
        QCOMPARE(pagesReset.size(), 1);
        QCOMPARE(rowsReset.size(), 1);
        QCOMPARE(sheet.rowCount(), 2);
        QCOMPARE(sheet.data(sheet.index(1), ChordSheet::RowCountRole).toInt(), 3);
        QCOMPARE(rows.rowCount(), 3);

        const auto rowAt = [&rows](int row) {
            return rows.data(rows.index(row), SheetRowModel::RowRole).value<SheetRow>();
        };
        QCOMPARE(rows.data(rows.index(0), SheetRowModel::KindRole).value<SheetRowKind::Kind>(), SheetRowKind::Comment);
        QCOMPARE(rows.data(rows.index(0), SheetRowModel::TextRole).toString(), QStringLiteral("Intro"));
        QCOMPARE(rowAt(1).kind(), SheetRowKind::Bars);
        QCOMPARE(rowAt(1).bars().size(), 2);
        QCOMPARE(rowAt(1).bars()[0][1], QStringLiteral("G"));
        QCOMPARE(rows.data(rows.index(2), SheetRowModel::KindRole).value<SheetRowKind::Kind>(), SheetRowKind::Text);
        QCOMPARE(rowAt(2).text(), QStringLiteral("Play softly"));

        // A new key shift: the same rows, laid out again, no reset.
        sheet.setKeyShift(2);
        QCOMPARE(rowsReset.size(), 1);
        QCOMPARE(rowsChanged.size(), 1);
        QCOMPARE(rowsChanged[0][0].toModelIndex().row(), 0);
        QCOMPARE(rowsChanged[0][1].toModelIndex().row(), 2);
        QCOMPARE(rowAt(1).bars()[0][1], QStringLiteral("A"));
        QCOMPARE(rowAt(1).bars()[1][0], QStringLiteral("Bm"));

        // A new source lists pages and rows anew.
        sheet.setSource(QStringLiteral("only one page"));
        QCOMPARE(pagesReset.size(), 2);
        QCOMPARE(rowsReset.size(), 2);
        QCOMPARE(sheet.rowCount(), 1);
        QCOMPARE(rows.rowCount(), 0);
        rows.setPageIndex(0);
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rowAt(0).text(), QStringLiteral("only one page"));
    }

    // The rows' list outlives its sheet for a moment when a screen closes: it then reads nothing.
    void keyedSheet_data()
    {
        QTest::addColumn<QString>("musicKey");
        QTest::addColumn<int>("keyShift");
        QTest::addColumn<int>("capo");
        QTest::addColumn<QString>("spelling");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("chords");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("compactHeading");
        // A song whose key is not known shows as it always has: as written, moved with sharps; a
        // moved one says by how much.
        QTest::newRow("no key, as written") << "" << 0 << 0 << "auto" << "[Bb|C#][F#m7/A#]"
                                            << "Bb C# F#m7/A#" << "" << "";
        QTest::newRow("no key, moved with sharps") << "" << 1 << 0 << "auto" << "[A|D][Bb]" << "A# D# B" << "キー +1" << "キー +1";
        QTest::newRow("no key, seven up") << "" << 7 << 0 << "auto" << "[C|Eb]" << "G A#" << "キー +7" << "キー +7";
        // Known keys: the accidentals of the key shown.
        QTest::newRow("Bb up 2 is C, flats where due") << "Bb" << 2 << 0 << "auto" << "[Bb|Eb|Gb|Db/F]"
                                                       << "C F Ab Eb/G" << "キー B♭ → C" << "B♭ → C";
        QTest::newRow("Eb written in sharps") << "Eb" << 0 << 0 << "auto" << "[D#|G#|A#m7]" << "Eb Ab Bbm7"
                                              << "キー E♭" << "E♭";
        QTest::newRow("A up 1 is Bb") << "A" << 1 << 0 << "auto" << "[A|D|E7|C#m/G#]" << "Bb Eb F7 Dm/A"
                                      << "キー A → B♭" << "A → B♭";
        QTest::newRow("E up 2 keeps sharps") << "E" << 2 << 0 << "auto" << "[E|A|B|Ab]" << "F# B C# A#"
                                             << "キー E → F♯" << "E → F♯";
        QTest::newRow("minor key") << "F#m" << 4 << 0 << "auto" << "[F#m|C#7]" << "Bbm F7" << "キー F♯m → B♭m"
                                   << "F♯m → B♭m";
        // The capo: the shapes to play.
        QTest::newRow("capo shapes") << "A" << 0 << 2 << "auto" << "[A|D|E7]" << "G C D7" << "キー A・カポ 2（G の形）"
                                     << "A・カポ 2";
        QTest::newRow("capo, no key") << "" << 0 << 3 << "auto" << "[C|G]" << "A E" << "カポ 3" << "カポ 3";
        // The preference forces one kind on every sheet.
        QTest::newRow("sharp forced") << "Eb" << 0 << 0 << "sharp" << "[Eb|Ab]" << "D# G#" << "キー D♯" << "D♯";
        QTest::newRow("flat forced, no key") << "" << 1 << 0 << "flat" << "[C|F]" << "Db Gb" << "キー +1" << "キー +1";
    }

    void keyedSheet()
    {
        QFETCH(QString, musicKey);
        QFETCH(int, keyShift);
        QFETCH(int, capo);
        QFETCH(QString, spelling);
        QFETCH(QString, line);
        QFETCH(QString, chords);
        QFETCH(QString, heading);
        QFETCH(QString, compactHeading);

        ChordSheet sheet;
        sheet.setSource(line);
        // The key is taken up by rows already listed: a row asked for again shows it.
        sheet.setMusicKey(musicKey);
        sheet.setKeyShift(keyShift);
        sheet.setCapo(capo);
        sheet.setSpelling(spelling);
        QStringList shown;
        const SheetRow row = sheet.row(0, 0);
        for (const ChordSourceUtil::Bar &bar : row.bars()) {
            for (const QString &slot : bar) {
                if (!slot.isEmpty())
                    shown << slot;
            }
        }
        QCOMPARE(shown.join(u' '), chords);
        QCOMPARE(sheet.heading(), heading);
        QCOMPARE(sheet.compactHeading(), compactHeading);
    }

    // What heads the sheet: tempo and time signature beside the key, each only when known; the rows
    // are laid out again when the key or the spelling moves their chords.
    void headingAndRowChanges()
    {
        ChordSheet sheet;
        sheet.setSource(QStringLiteral("[G|D]"));
        SheetRowModel rows;
        rows.setSheet(&sheet);
        QSignalSpy rowsChanged(&rows, &QAbstractItemModel::dataChanged);
        QSignalSpy headingChanged(&sheet, &ChordSheet::headingChanged);

        sheet.setTempo(120);
        QCOMPARE(sheet.heading(), QStringLiteral("テンポ 120"));
        sheet.setTimeSignature(QStringLiteral("6/8"));
        sheet.setMusicKey(QStringLiteral("G"));
        sheet.setKeyShift(2);
        QCOMPARE(sheet.heading(), QStringLiteral("キー G → A・テンポ 120・6/8"));
        QCOMPARE(sheet.compactHeading(), QStringLiteral("G → A・テンポ 120・6/8"));
        QVERIFY(headingChanged.size() >= 4);
        // The tempo and time did not touch the rows; the key and the shift did.
        QCOMPARE(rowsChanged.size(), 2);

        // A new spelling lays the rows out again; the same one again does not.
        sheet.setSpelling(QStringLiteral("flat"));
        QCOMPARE(rowsChanged.size(), 3);
        sheet.setSpelling(QStringLiteral("flat"));
        QCOMPARE(rowsChanged.size(), 3);
        sheet.setKeyShift(1);
        QCOMPARE(rows.data(rows.index(0), SheetRowModel::RowRole).value<SheetRow>().bars()[0][1], QStringLiteral("Eb"));
        sheet.setSpelling(QStringLiteral("sharp"));
        QCOMPARE(rows.data(rows.index(0), SheetRowModel::RowRole).value<SheetRow>().bars()[0][1], QStringLiteral("D#"));
        QCOMPARE(sheet.heading(), QStringLiteral("キー G → G♯・テンポ 120・6/8"));
    }

    void sheetGoneFirst()
    {
        auto *sheet = new ChordSheet;
        sheet->setSource(QStringLiteral("[C]\nla"));
        SheetRowModel rows;
        rows.setSheet(sheet);
        QCOMPARE(rows.rowCount(), 2);
        delete sheet;
        QVERIFY(!rows.data(rows.index(1), SheetRowModel::RowRole).value<SheetRow>().isValid());
    }
};

QTEST_GUILESS_MAIN(TstSheetModels)
#include "tst_sheet_models.moc"
