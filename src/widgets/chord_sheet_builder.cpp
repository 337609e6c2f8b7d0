/*
 * Turns a song's source into nested variants that QML can read: a list of pages, each a map
 * holding its list of rows. ChordSourceUtil does the layout and the key shift, and the code here
 * only repacks its result. Page height and font size are copied into each page as given and take
 * no part in the layout, so changing them moves no row to another page.
 */
#include "widgets/chord_sheet_builder.h"

#include "util/chord_source_util.h"

#include <QVariantMap>

namespace {

QVariant rowData(const ChordSourceUtil::Row &row)
{
    using Kind = ChordSourceUtil::Row::Kind;
    switch (row.kind) {
    case Kind::Comment:
        return QVariantMap{{QStringLiteral("kind"), QStringLiteral("comment")}, {QStringLiteral("text"), row.text}};
    case Kind::Text:
        return QVariantMap{{QStringLiteral("kind"), QStringLiteral("text")}, {QStringLiteral("text"), row.text}};
    case Kind::Bars: {
        QVariantList bars;
        bars.reserve(row.bars.size());
        for (const ChordSourceUtil::Bar &bar : row.bars)
            bars.append(QStringList(bar.begin(), bar.end()));
        return QVariantMap{{QStringLiteral("kind"), QStringLiteral("bars")}, {QStringLiteral("bars"), bars}};
    }
    }
    // Reached only by a kind that none of the cases handles; the row then becomes an invalid
    // variant.
    return {};
}

} // namespace

QVariantList ChordSheetBuilder::generateChordList(const QString &source, qreal pageHeight, int keyShift,
                                                  qreal fontSize)
{
    QVariantList pages;
    for (const ChordSourceUtil::Page &page : ChordSourceUtil::layoutSheet(source, keyShift)) {
        QVariantList rows;
        rows.reserve(page.size());
        for (const ChordSourceUtil::Row &row : page)
            rows.append(rowData(row));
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
