// The chord sheet as list models: the pages of a ChordSheet and the rows of one page, each row
// laid out when asked for; a new key shift changes the rows in place, a new source lists anew.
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
