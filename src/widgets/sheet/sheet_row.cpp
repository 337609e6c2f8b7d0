/*
 * Translates a laid-out row's kind and bars into the forms QML and scripts read.
 */
#include "widgets/sheet/sheet_row.h"

#include <QStringList>

SheetRowKind::Kind SheetRow::kind() const
{
    using Kind = ChordSourceUtil::Row::Kind;
    // Without a default, compilers can warn about an unhandled new kind; an unlisted value counts
    // as Text.
    switch (m_row.kind) {
    case Kind::Comment:
        return SheetRowKind::Comment;
    case Kind::Bars:
        return SheetRowKind::Bars;
    case Kind::Text:
        break;
    }
    return SheetRowKind::Text;
}

QVariantList SheetRow::barLists() const
{
    QVariantList bars;
    bars.reserve(m_row.bars.size());
    for (const ChordSourceUtil::Bar &bar : m_row.bars)
        bars.append(QStringList(bar.begin(), bar.end()));
    return bars;
}
