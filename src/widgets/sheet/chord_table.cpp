/*
 * Draws one row of chord bars as a strip of bordered cells. A new row, colour or font size is
 * stored, announced and followed by update(), which leads Qt Quick to paint() through
 * updatePaintNode(); while the item is hidden that step is skipped, and itemChange() asks for it
 * again on showing. paint() first settles the size the bars share, then fills the cells, and draws
 * the border lines last. The cell edges come from the same formula in paint(), rowPixelSize() and
 * cellSlotPixelSize(), so a change to one must be made in all three.
 */
#include "widgets/sheet/chord_table.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// QFont takes no pixel size below 1, so a font size of 0.3 gives 1; 16.4 gives 16.
int pixelSize(qreal fontSize)
{
    return qMax(1, qRound(fontSize));
}

} // namespace

ChordTable::ChordTable(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    updateFont();
}

QSGNode *ChordTable::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data)
{
    // The old node still holds what was painted before (null on the first pass), so changes made
    // while hidden appear only through the update() in itemChange().
    if (!isVisible())
        return oldNode;
    return QQuickPaintedItem::updatePaintNode(oldNode, data);
}

void ChordTable::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue)
        update();
}

void ChordTable::setRow(const SheetRow &row)
{
    m_row = row;
    // Sent for an equal row too. cellCount shares this signal, so bindings to it follow the new
    // number of bars.
    emit barsChanged();
    update();
}

void ChordTable::setBars(const QVariantList &bars)
{
    ChordSourceUtil::Row row{ChordSourceUtil::Row::Kind::Bars, {}, {}};
    row.bars.reserve(bars.size());
    for (const QVariant &barData : bars) {
        const QStringList texts = barData.toStringList();
        ChordSourceUtil::Bar bar;
        // Texts past the fourth are dropped; with fewer, the remaining slots stay empty.
        for (qsizetype slot = 0; slot < qMin<qsizetype>(texts.size(), 4); ++slot)
            bar[slot] = texts[slot];
        row.bars.append(bar);
    }
    setRow(SheetRow(std::move(row), false));
}

// The reference picks the member to change, so the three colour setters share one comparison, and
// an equal value causes neither a signal nor a repaint.
void ChordTable::setColor(QColor &color, const QColor &value)
{
    if (color == value)
        return;
    color = value;
    emit colorsChanged();
    update();
}

void ChordTable::setBorderColor(const QColor &color)
{
    setColor(m_borderColor, color);
}

void ChordTable::setTextColor(const QColor &color)
{
    setColor(m_textColor, color);
}

void ChordTable::setFillerColor(const QColor &color)
{
    setColor(m_fillerColor, color);
}

void ChordTable::setFontSize(qreal fontSize)
{
    if (qFuzzyCompare(m_fontSize, fontSize))
        return;
    m_fontSize = fontSize;
    updateFont();
    emit fontSizeChanged();
    update();
}

void ChordTable::updateFont()
{
    m_font = QFont(QStringLiteral("chords"));
    // The carried font file is the bold cut; asking for another weight could pick a look-alike
    // installed on the system instead.
    m_font.setWeight(QFont::Bold);
    m_font.setPixelSize(pixelSize(m_fontSize));
    // Rounded up so that the content area holds a full line: a line height of 18.4 counts as 19
    // and gives an implicit height of 2 * (1 + 5) + 19 = 31.
    const qreal lineHeight = std::ceil(QFontMetricsF(m_font).height());
    setImplicitHeight(2 * (border + padding) + lineHeight);
}

void ChordTable::paint(QPainter *painter)
{
    const int w = qFloor(width());
    const int h = qFloor(height());
    const int cells = cellCount();
    if (w < 2 || h < 2)
        return;

    // Border columns snapped to whole pixels: the cells' widths differ by one pixel at most.
    const auto edge = [&](int i) { return qRound(qreal(i) * (w - border) / cells); };

    const QList<ChordSourceUtil::Bar> &bars = m_row.bars();
    const int shared = rowPixelSize(w);
    painter->setFont(m_font);
    painter->setPen(m_textColor);
    for (int i = 0; i < cells; ++i) {
        // The line at edge(i) is the left border of cell i. With w = 100 and 8 cells the edges
        // start 0, 12, 25, so cell 0 covers columns 1 to 11 and cell 1 columns 13 to 24.
        const int left = edge(i) + border;
        const QRect inside(left, border, edge(i + 1) - left, h - 2 * border);
        if (inside.width() <= 0)
            continue;
        if (i < bars.size())
            chordCell(painter, inside, bars[i], shared);
        else
            chordBlankCell(painter, inside);
    }

    // One more line than cells: the last, at w - border, closes the row on the right.
    for (int i = 0; i <= cells; ++i)
        painter->fillRect(edge(i), 0, border, h, m_borderColor);
    painter->fillRect(0, 0, w, border, m_borderColor);
    painter->fillRect(0, h - border, w, border, m_borderColor);
}

void ChordTable::chordCell(QPainter *painter, const QRect &inside, const ChordSourceUtil::Bar &bar, int rowPixelSize) const
{
    const QRectF content = QRectF(inside).adjusted(padding, padding, -padding, -padding);
    if (content.width() <= 0 || content.height() <= 0)
        return;

    // Slot 1 at the left edge, slot 4 at the right, the free width shared by the three gaps, so a
    // slot keeps its place whether or not the others are filled. Slots too wide for a narrow cell
    // get a smaller font in a few fixed steps (cells of similar content then match), keeping every
    // gap visible, rather than running into each other or into the next cell.
    if (std::all_of(bar.begin(), bar.end(), [](const QString &slot) { return slot.isEmpty(); }))
        return;
    QFont font = m_font;
    // The shared size is a ceiling; a bar that needs a smaller one gets its own.
    font.setPixelSize(std::min(rowPixelSize, slotPixelSize(bar, content.width())));
    const QFontMetricsF metrics(font);
    std::array<qreal, 4> widths{};
    qreal total = 0;
    for (int slot = 0; slot < 4; ++slot)
        total += widths[slot] = metrics.horizontalAdvance(bar[slot]);
    // With 100 pixels of width and texts of 40 in all, each gap is 20. Texts wider than the cell
    // get a gap of 0, not a negative one, and the clip cuts off what runs past the cell.
    const qreal gap = qMax<qreal>(0, content.width() - total) / 3;
    // Centres the line's full height: with the centre at 20, ascent 15 and descent 5, the baseline
    // is 25 and the line spans 10 to 30.
    const qreal baseline = content.center().y() + (metrics.ascent() - metrics.descent()) / 2;

    painter->save();
    painter->setClipRect(inside);
    painter->setFont(font);
    qreal x = content.left();
    for (int slot = 0; slot < 4; ++slot) {
        if (!bar[slot].isEmpty())
            painter->drawText(QPointF(x, baseline), bar[slot]);
        x += widths[slot] + gap;
    }
    painter->restore();
}

int ChordTable::slotPixelSize(const ChordSourceUtil::Bar &bar, qreal contentWidth) const
{
    int filled = 0;
    for (int slot = 0; slot < 4; ++slot)
        filled += bar[slot].isEmpty() ? 0 : 1;
    QFont font = m_font;
    const auto slotsWidth = [&](int pixelSize) {
        font.setPixelSize(pixelSize);
        const QFontMetricsF metrics(font);
        qreal total = 0;
        for (int slot = 0; slot < 4; ++slot)
            total += metrics.horizontalAdvance(bar[slot]);
        // Three gaps of a quarter of the pixel size, 12 pixels at size 16, are reserved even for
        // two filled slots, because chordCell() splits the free width in three regardless. A lone
        // slot needs none.
        const qreal narrowestGaps = filled > 1 ? 3 * 0.25 * pixelSize : 0;
        return total + narrowestGaps;
    };
    return ChordSourceUtil::slotPixelSize(m_font.pixelSize(), contentWidth, slotsWidth);
}

int ChordTable::rowPixelSize(int w) const
{
    const int cells = cellCount();
    const QList<ChordSourceUtil::Bar> &bars = m_row.bars();
    const int lastStep = std::max(1, int(std::floor(m_font.pixelSize() * ChordSourceUtil::slotSizeSteps.back())));
    int shared = m_font.pixelSize();
    for (int i = 0; i < bars.size(); ++i) {
        const int left = qRound(qreal(i) * (w - border) / cells) + border;
        const qreal contentWidth = qRound(qreal(i + 1) * (w - border) / cells) - left - 2 * padding;
        // Empty bars draw nothing, so they do not shrink the others. With a last step of 8, bars
        // needing 16, 12 and 5 give a shared 8, and chordCell() then draws the third at 5.
        if (std::any_of(bars.at(i).begin(), bars.at(i).end(), [](const QString &slot) { return !slot.isEmpty(); }))
            shared = std::min(shared, std::max(lastStep, slotPixelSize(bars.at(i), contentWidth)));
    }
    return shared;
}

int ChordTable::cellSlotPixelSize(int cell) const
{
    const int w = qFloor(width());
    const int cells = cellCount();
    const QList<ChordSourceUtil::Bar> &bars = m_row.bars();
    if (cell < 0 || cell >= bars.size() || w < 2)
        return 0;
    const auto edge = [&](int i) { return qRound(qreal(i) * (w - border) / cells); };
    const qreal contentWidth = edge(cell + 1) - (edge(cell) + border) - 2 * padding;
    // Has to stay the minimum that chordCell() takes, over the same content width, to report the
    // size really drawn.
    return std::min(rowPixelSize(w), slotPixelSize(bars[cell], contentWidth));
}

void ChordTable::chordBlankCell(QPainter *painter, const QRect &inside) const
{
    painter->fillRect(inside, m_fillerColor);
}
