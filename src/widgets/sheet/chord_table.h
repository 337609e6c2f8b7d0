#pragma once

#include "util/chord_source_util.h"
#include "widgets/sheet/sheet_row.h"

#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A bar row of the chord sheet (chordTable), drawn by one item: a hundred Text items per row would
// make a page slow to build. One row of max(8, bars) equal cells with 1-pixel borders; cell i holds
// bar i (chordCell), the cells after the last bar are shaded fillers (chordBlankCell). The chords
// of a row share one size: where one bar's slots need a smaller step of the size ladder to fit
// its cell, the row's other bars take that step too (a bar that fits at no step goes below it
// alone, so that one crowded bar does not make the whole row tiny). The colours
// are given by the sheet (Theme), so that another look of the sheet needs no change here.
class ChordTable : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // The row whose bars are drawn, as the sheet laid it out: taken as it is, nothing converted.
    Q_PROPERTY(SheetRow row READ row WRITE setRow NOTIFY barsChanged)
    // The same bars as lists of four slot texts, already transposed: for a row written by hand
    // and for scripts that read what is shown.
    Q_PROPERTY(QVariantList bars READ bars WRITE setBars NOTIFY barsChanged)
    Q_PROPERTY(qreal fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(int cellCount READ cellCount NOTIFY barsChanged)
    // The cells' borders, the chord slots, and the shade laid over a filler cell.
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor fillerColor READ fillerColor WRITE setFillerColor NOTIFY colorsChanged)

public:
    static constexpr int border = 1;
    static constexpr int padding = 5;

    explicit ChordTable(QQuickItem *parent = nullptr);

    SheetRow row() const { return m_row; }
    void setRow(const SheetRow &row);
    QVariantList bars() const { return m_row.barLists(); }
    void setBars(const QVariantList &bars);
    qreal fontSize() const { return m_fontSize; }
    void setFontSize(qreal fontSize);
    int cellCount() const { return int(ChordSourceUtil::cellCount(m_row.bars().size())); }
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    QColor fillerColor() const { return m_fillerColor; }
    void setFillerColor(const QColor &color);

    void paint(QPainter *painter) override;

    // The pixel size the slots of bar cell `cell` are drawn at (0 for a filler cell).
    Q_INVOKABLE int cellSlotPixelSize(int cell) const;

signals:
    void barsChanged();
    void fontSizeChanged();
    void colorsChanged();

private:
    // The pieces of the row, each given the inside of its cell (within the borders).
    void chordCell(QPainter *painter, const QRect &inside, const ChordSourceUtil::Bar &bar, int rowPixelSize) const;
    int slotPixelSize(const ChordSourceUtil::Bar &bar, qreal contentWidth) const;
    // The size the row's bars share, for a row `w` wide: the smallest any of its bars needs, but
    // not below the ladder's last step.
    int rowPixelSize(int w) const;
    void chordBlankCell(QPainter *painter, const QRect &inside) const;

protected:
    // A hidden row is not drawn: Qt Quick would still paint it into an image of its size, which
    // for the rows of the pages built ahead of the one shown adds up to hundreds of megabytes.
    // It is drawn once it is shown.
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:

    void updateFont();

    void setColor(QColor &color, const QColor &value);

    SheetRow m_row;
    qreal m_fontSize = 16;
    QFont m_font;
    QColor m_borderColor = Qt::black;
    QColor m_textColor = Qt::black;
    // Black at alpha 31: a light grey over a white page.
    QColor m_fillerColor = QColor(0, 0, 0, 31);
};
