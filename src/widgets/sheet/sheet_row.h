#pragma once

#include "util/chord_source_util.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What a row of the chord sheet is, as QML compares it: row.kind === SheetRowKind.Bars.
namespace SheetRowKind {
Q_NAMESPACE
QML_ELEMENT

enum Kind { Comment, Bars, Text };
Q_ENUM_NS(Kind)
} // namespace SheetRowKind

// One laid-out row of the chord sheet: a comment, a row of bars or a line of text. A value that
// QML holds and hands on as it is: ChordTable draws the bars straight from it, and copying one
// shares its texts.
class SheetRow
{
    Q_GADGET
    QML_VALUE_TYPE(sheetRow)
    // False for a row that does not exist.
    Q_PROPERTY(bool valid READ isValid CONSTANT)
    Q_PROPERTY(SheetRowKind::Kind kind READ kind CONSTANT)
    // The text of a comment or text row.
    Q_PROPERTY(QString text READ text CONSTANT)
    // The bars as lists of four slot texts, for scripts: [[slot1, slot2, slot3, slot4], ...].
    Q_PROPERTY(QVariantList bars READ barLists CONSTANT)
    // True when the line is shown shortened.
    Q_PROPERTY(bool cut READ isCut CONSTANT)

public:
    SheetRow() = default;
    SheetRow(ChordSourceUtil::Row row, bool cut)
        : m_row(std::move(row))
        , m_valid(true)
        , m_cut(cut)
    {
    }

    bool isValid() const { return m_valid; }
    SheetRowKind::Kind kind() const;
    QString text() const { return m_row.text; }
    const QList<ChordSourceUtil::Bar> &bars() const { return m_row.bars; }
    QVariantList barLists() const;
    bool isCut() const { return m_cut; }

    friend bool operator==(const SheetRow &, const SheetRow &) = default;

private:
    ChordSourceUtil::Row m_row;
    bool m_valid = false;
    bool m_cut = false;
};
