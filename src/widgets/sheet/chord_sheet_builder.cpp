/*
 * Lays out a whole song in one call and returns it as nested lists and maps that QML can read,
 * keeping nothing between calls. Layout and transposing are left to ChordSourceUtil.
 */
#include "widgets/sheet/chord_sheet_builder.h"

#include "util/chord_source_util.h"
#include "widgets/sheet/sheet_row.h"

#include <QVariantMap>

QVariantList ChordSheetBuilder::generateChordList(const QString &source, qreal pageHeight, int keyShift,
                                                  qreal fontSize)
{
    QVariantList pages;
    for (const ChordSourceUtil::Page &page : ChordSourceUtil::layoutSheet(source, keyShift)) {
        QVariantList rows;
        rows.reserve(page.size());
        for (const ChordSourceUtil::Row &row : page)
            rows.append(QVariant::fromValue(SheetRow(row, false)));
        // The layout depends on the source and key shift alone; the height and font size are
        // passed through unchanged on each page.
        pages.append(QVariantMap{{QStringLiteral("pageHeight"), pageHeight},
                                 {QStringLiteral("fontSize"), fontSize},
                                 {QStringLiteral("rows"), rows}});
    }
    return pages;
}

QString ChordSheetBuilder::convertKey(const QString &chord, int keyShift)
{
    return ChordSourceUtil::convertKey(chord, keyShift);
}
