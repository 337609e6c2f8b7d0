#pragma once

#include "util/chord_source_util.h"

#include <QFont>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A bar row of the chord sheet (chordTable), drawn by one item: a hundred Text items per row would
// make a page slow to build. One row of max(8, bars) equal cells with 1-pixel black borders; cell i
// holds bar i (chordCell), the cells after the last bar are shaded fillers (chordBlankCell).
class ChordTable : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // Each bar a list of four slot texts, already transposed.
    Q_PROPERTY(QVariantList bars READ bars WRITE setBars NOTIFY barsChanged)
    Q_PROPERTY(qreal fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(int cellCount READ cellCount NOTIFY barsChanged)

public:
    static constexpr int border = 1;
    static constexpr int padding = 5;
    static constexpr int fillerAlpha = 31;

    explicit ChordTable(QQuickItem *parent = nullptr);

    QVariantList bars() const { return m_barsData; }
    void setBars(const QVariantList &bars);
    qreal fontSize() const { return m_fontSize; }
    void setFontSize(qreal fontSize);
    int cellCount() const { return int(ChordSourceUtil::cellCount(m_bars.size())); }

    void paint(QPainter *painter) override;

    // The pixel size the slots of bar cell `cell` are drawn at (0 for a filler cell).
    Q_INVOKABLE int cellSlotPixelSize(int cell) const;

signals:
    void barsChanged();
    void fontSizeChanged();

private:
    // The pieces of the row, each given the inside of its cell (within the borders).
    void chordCell(QPainter *painter, const QRect &inside, const ChordSourceUtil::Bar &bar) const;
    int slotPixelSize(const ChordSourceUtil::Bar &bar, qreal contentWidth) const;
    static void chordBlankCell(QPainter *painter, const QRect &inside);

    void updateFont();

    QVariantList m_barsData;
    QList<ChordSourceUtil::Bar> m_bars;
    qreal m_fontSize = 16;
    QFont m_font;
};
