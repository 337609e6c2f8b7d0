#include "print/sheet_renderer.h"

#include "print/paper_font.h"

#include "services/file_saver.h"
#include "util/chord_source_util.h"
#include "util/music_key.h"
#include "util/song_heading.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPromise>
#include <QTextLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Row = ChordSourceUtil::Row;
using Bar = ChordSourceUtil::Bar;

constexpr qreal marginMm = 15;
// The paper is the viewer scaled: its measures below are the viewer's, in its pixels at its
// default font size of 16 (1-pixel cell borders, 5 pixels inside a cell or a text frame, comment
// rows at 0.8 × the font with 5 pixels above and below).
constexpr qreal viewerFontSize = 16;
constexpr qreal cellBorder = 1;
constexpr qreal cellPadding = 5;
constexpr qreal textFrame = 1;
constexpr qreal textInset = 5;
constexpr qreal commentScale = 0.8;
constexpr qreal commentPadding = 5;
// The chord that sets the font size: eight cells of it fit the width of the paper.
const QString widestChord = QStringLiteral("F#m7b5");
// The viewer's shade over a filler cell (12 % black), opaque for printers.
const QColor fillerColor(0xE0, 0xE0, 0xE0);
const QColor ruleColor(0xBD, 0xBD, 0xBD);
// Longer lines are wrapped anywhere: looking for word boundaries in a line as long as a book takes
// time that grows with the square of its unbroken runs.
constexpr qsizetype wordWrapLimit = 4000;

// Text is laid out glyph for character where the script allows it: Qt's PDF writer names each
// glyph by a character the font maps to it, and the shaper's substitutes (ligatures, the digits
// it swaps in beside Latin letters) have none, so their text would be lost to search and copy.
// Scripts that need shaping are still shaped.
QFont plainlyShaped(QFont font)
{
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QFont uiFont(int pixelSize, bool bold = false)
{
    QFont font = plainlyShaped(QFont(PaperFont::textFamily()));
    font.setPixelSize(std::max(1, pixelSize));
    if (bold)
        font.setWeight(QFont::Bold);
    return font;
}

QFont chordFont(int pixelSize)
{
    QFont font = plainlyShaped(QFont(QStringLiteral("chords")));
    // The carried font file is the bold cut; asking for another weight could pick a look-alike.
    font.setWeight(QFont::Bold);
    font.setPixelSize(std::max(1, pixelSize));
    return font;
}

// One thing placed on a paper page.
struct Item
{
    enum class Kind { Bars, Lines, Label, Rule };
    Kind kind = Kind::Label;
    QRectF rect;
    // Bars: the row, owned by the laid-out song that outlives the drawing.
    const Row *row = nullptr;
    // Lines: lines first … first + count - 1 of a laid-out paragraph, in a frame or not.
    std::shared_ptr<QTextLayout> layout;
    int firstLine = 0;
    int lineCount = 0;
    bool framed = false;
    // Lines: the space above the first line (a comment row's).
    qreal above = 0;
    // Label: one line of text.
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    // Label: wrapped onto further lines at word boundaries (else one line).
    bool wrap = false;

    static Item bars(const QRectF &rect, const Row *row)
    {
        Item item;
        item.kind = Kind::Bars;
        item.rect = rect;
        item.row = row;
        return item;
    }
    static Item lines(const QRectF &rect, std::shared_ptr<QTextLayout> layout, int first, int count, bool framed,
                      qreal above)
    {
        Item item;
        item.kind = Kind::Lines;
        item.rect = rect;
        item.layout = std::move(layout);
        item.firstLine = first;
        item.lineCount = count;
        item.framed = framed;
        item.above = above;
        return item;
    }
    static Item label(const QRectF &rect, const QString &text, const QFont &font, Qt::Alignment alignment)
    {
        Item item;
        item.kind = Kind::Label;
        item.rect = rect;
        item.text = text;
        item.font = font;
        item.alignment = alignment;
        return item;
    }
    static Item rule(const QRectF &rect)
    {
        Item item;
        item.kind = Kind::Rule;
        item.rect = rect;
        return item;
    }
};

struct Paper
{
    QList<Item> items;
    // The footer's text before its page numbers.
    QString footerName;
};

// Lays the sheets out on pages of the device's size, then draws them. All sizes are in device
// units.
class PaperFlow
{
public:
    PaperFlow(QPagedPaintDevice &device, const PrintedSheets &sheets, const SheetRenderer::Progress &progress)
        : m_device(device)
        , m_sheets(sheets)
        , m_progress(progress)
    {
        const qreal width = device.width();
        m_fontSize = fittingFontSize(width);
        m_unit = m_fontSize / viewerFontSize;
        m_chordFont = chordFont(m_fontSize);
        m_textFont = uiFont(m_fontSize);
        m_commentFont = uiFont(qRound(commentScale * m_fontSize));
        m_titleFont = uiFont(qRound(1.25 * m_fontSize), true);
        m_headingFont = uiFont(qRound(1.5 * m_fontSize), true);
        m_footerFont = uiFont(qRound(0.7 * m_fontSize));
        m_chordLineHeight = std::ceil(QFontMetricsF(m_chordFont, &device).height());
        const qreal footerBand = QFontMetricsF(m_footerFont, &device).height() + 0.6 * m_fontSize;
        m_area = QRectF(0, 0, width, std::max<qreal>(device.height() - footerBand, m_fontSize * 4));
        m_footerTop = m_area.bottom() + 0.6 * m_fontSize;
    }

    bool run()
    {
        const int songs = int(m_sheets.songs.size());
        const int steps = 2 * songs;
        if (m_sheets.setList)
            layOutRunningOrder();
        m_laidOut.reserve(songs);
        for (int i = 0; i < songs; ++i) {
            layOutSong(m_sheets.songs[i]);
            report(i + 1, steps);
        }
        if (m_pages.isEmpty())
            newPage({});

        QPainter painter;
        if (!painter.begin(&m_device))
            return false;
        int songsDrawn = 0;
        for (qsizetype p = 0; p < m_pages.size(); ++p) {
            if (p > 0 && !m_device.newPage())
                return false;
            draw(painter, m_pages[p], p);
            while (songsDrawn < songs && m_songEnds[songsDrawn] <= p + 1)
                report(songs + ++songsDrawn, steps);
        }
        return painter.end();
    }

private:
    void report(int done, int total) const
    {
        if (m_progress)
            m_progress(done, total);
    }

    // The largest pixel size at which eight cells of the widest common chord fit across the page.
    int fittingFontSize(qreal width) const
    {
        const qreal cell = width / qreal(ChordSourceUtil::minimumCells);
        const auto fits = [&](int size) {
            const qreal advance = QFontMetricsF(chordFont(size), &m_device).horizontalAdvance(widestChord);
            return advance + 2 * (cellBorder + cellPadding) * size / viewerFontSize <= cell;
        };
        const int probe = 1000;
        const qreal perPixel = QFontMetricsF(chordFont(probe), &m_device).horizontalAdvance(widestChord) / probe;
        int size = std::max(1, int(cell / (perPixel + 2 * (cellBorder + cellPadding) / viewerFontSize)));
        while (size > 1 && !fits(size))
            --size;
        while (fits(size + 1))
            ++size;
        return size;
    }

    void newPage(const QString &footerName)
    {
        m_pages.append(Paper{{}, footerName});
        m_y = m_area.top();
        // A song's later pages are headed by its name and key line, so a loose page says what to play.
        if (!m_runningHeader.isEmpty()) {
            const QFontMetricsF metrics(m_footerFont, &m_device);
            place(Item::label(QRectF(0, m_y, m_area.width(), metrics.height() * 1.6),
                              metrics.elidedText(m_runningHeader, Qt::ElideRight, m_area.width()), m_footerFont,
                              Qt::AlignLeft));
        }
    }

    // A page holding its running header alone holds nothing yet.
    bool pageEmpty() const
    {
        return m_pages.isEmpty() || m_pages.last().items.size() <= (m_runningHeader.isEmpty() ? 0 : 1);
    }

    // Room for `height` on the current page, starting a new one when it does not fit and the
    // current one holds something.
    void makeRoom(qreal height)
    {
        if (m_y + height > m_area.bottom() && !pageEmpty())
            newPage(m_pages.last().footerName);
    }

    void place(Item item)
    {
        m_pages.last().items.append(std::move(item));
        m_y = m_pages.last().items.last().rect.bottom();
    }

    QString footerName() const { return m_sheets.setList ? m_sheets.playlistName : QString(); }

    void layOutRunningOrder()
    {
        newPage(footerName());
        const QFontMetricsF heading(m_headingFont, &m_device);
        place(Item::label(QRectF(0, m_y, m_area.width(), heading.height() * 1.5), m_sheets.playlistName, m_headingFont,
                          Qt::AlignLeft));

        const QFont bold = uiFont(m_fontSize, true);
        const qreal lineHeight = QFontMetricsF(m_textFont, &m_device).height();
        const qreal rowHeight = lineHeight * 1.5;
        const qreal noteHeight = QFontMetricsF(m_commentFont, &m_device).height() * 1.3;
        const qreal w = m_area.width();
        const qreal gap = 0.5 * m_fontSize;

        // The rows' texts: number, name, artist, key, capo, tempo, length.
        QList<QStringList> rows;
        rows.reserve(m_sheets.songs.size());
        QList<PlayedSong> played;
        for (qsizetype i = 0; i < m_sheets.songs.size(); ++i) {
            const PlayedSong &song = played.emplace_back(m_sheets.songs[i].played());
            rows.append({QString::number(i + 1), song.song().songName, song.song().artistName, song.keyText(),
                         song.capoText(), song.tempoText(), song.lengthText()});
        }
        const QStringList header{QStringLiteral("No."), QStringLiteral("曲名"), QStringLiteral("アーティスト名"),
                                 QStringLiteral("キー"), QStringLiteral("カポ"), QStringLiteral("テンポ"),
                                 QStringLiteral("長さ")};

        // Columns: number, key, capo, tempo and length as wide as their widest text, so that each
        // prints whole (the key as played above all); name and artist share the rest and wrap onto
        // further lines rather than being cut. An entry's note goes on a line of its own under the
        // name, so that no cue is cut short.
        const QFontMetricsF textMetrics(m_textFont, &m_device);
        const QFontMetricsF boldMetrics(bold, &m_device);
        std::array<qreal, 7> widths{};
        for (const int column : {0, 3, 4, 5, 6}) {
            qreal widest = boldMetrics.horizontalAdvance(header[column]);
            for (const QStringList &texts : std::as_const(rows))
                widest = std::max(widest, textMetrics.horizontalAdvance(texts[column]));
            widths[column] = std::ceil(widest) + gap;
        }
        const qreal fixed = widths[0] + widths[3] + widths[4] + widths[5] + widths[6] + gap;
        widths[1] = widths[2] = std::max<qreal>(0.15 * w, (w - fixed) / 2);
        constexpr int wrapped = Qt::TextWordWrap;
        const auto textHeight = [&](const QString &text, const QFont &font, qreal width) {
            return QFontMetricsF(font, &m_device)
                .boundingRect(QRectF(0, 0, std::max<qreal>(1, width - gap), 1e9), wrapped, text)
                .height();
        };
        const auto cell = [&](qreal y, qreal height, qreal x, qreal width, const QString &text, const QFont &font,
                              Qt::Alignment alignment, bool wrap) {
            QString shown = text;
            if (!wrap)
                shown = QFontMetricsF(font, &m_device).elidedText(text, Qt::ElideRight, std::max<qreal>(0, width - gap));
            Item item = Item::label(QRectF(x, y, width - gap, height), shown, font, alignment);
            item.wrap = wrap;
            m_pages.last().items.append(item);
        };
        const auto row = [&](const QStringList &texts, const QString &note, const QFont &font) {
            const qreal namesHeight = std::max(textHeight(texts[1], font, widths[1]), textHeight(texts[2], font, widths[2]));
            const qreal height = std::max(rowHeight, namesHeight + 0.5 * lineHeight);
            makeRoom(height + (note.isEmpty() ? 0 : noteHeight));
            const qreal y = m_y;
            qreal x = widths[0] + gap;
            cell(y, height, 0, widths[0], texts[0], font, Qt::AlignRight, false);
            cell(y, height, x, widths[1], texts[1], font, Qt::AlignLeft, true);
            cell(y, height, x += widths[1], widths[2], texts[2], font, Qt::AlignLeft, true);
            // The key, capo, tempo and length columns are as wide as their texts: nothing elided.
            cell(y, height, x += widths[2], widths[3], texts[3], font, Qt::AlignRight, true);
            cell(y, height, x += widths[3], widths[4], texts[4], font, Qt::AlignRight, true);
            cell(y, height, x += widths[4], widths[5], texts[5], font, Qt::AlignRight, true);
            cell(y, height, w - widths[6], widths[6], texts[6], font, Qt::AlignRight, true);
            qreal bottom = y + height;
            if (!note.isEmpty()) {
                cell(bottom, noteHeight, widths[0] + gap, w - widths[0] - gap, note, m_commentFont, Qt::AlignLeft, false);
                bottom += noteHeight;
            }
            place(Item::rule(QRectF(0, bottom, w, 0)));
        };
        row(header, {}, bold);
        for (qsizetype i = 0; i < rows.size(); ++i)
            row(rows[i], played[i].note(), m_textFont);
        // The set's length: what the known lengths add up to, saying how many songs it leaves out.
        if (const QString text = PlayedSong::totalLengthText(played); !text.isEmpty()) {
            makeRoom(rowHeight);
            place(Item::label(QRectF(0, m_y, w, rowHeight), text, bold, Qt::AlignRight));
        }
    }

    void layOutSong(const PrintedSong &printed)
    {
        const PlayedSong played = printed.played();
        const Song &song = played.song();
        const SheetKey &key = played.key();
        m_laidOut.append(ChordSourceUtil::layoutSheet(song.source, key.chordShift(), key.accidentals()));
        const QList<ChordSourceUtil::Page> &pages = m_laidOut.last();
        const QString title = SongHeading::title(song.songName, song.artistName);
        const QString heading = played.heading();
        m_runningHeader.clear();
        for (qsizetype p = 0; p < pages.size(); ++p) {
            newPage(footerName());
            if (p == 0) {
                layOutParagraph(title, m_titleFont, false, 0, 0.5 * m_fontSize);
                if (!heading.isEmpty())
                    layOutParagraph(heading, m_commentFont, false, 0, 0.3 * m_fontSize);
                if (!played.note().isEmpty())
                    layOutParagraph(played.note(), m_commentFont, false, 0, 0.3 * m_fontSize);
                if (!heading.isEmpty())
                    m_runningHeader = title + QStringLiteral("・") + heading;
            }
            for (const Row &row : pages[p]) {
                switch (row.kind) {
                case Row::Kind::Bars: {
                    const qreal height = 2 * (cellBorder + cellPadding) * m_unit + m_chordLineHeight;
                    makeRoom(height);
                    place(Item::bars(QRectF(0, m_y, m_area.width(), height), &row));
                    break;
                }
                case Row::Kind::Comment:
                    layOutParagraph(row.text, m_commentFont, false, commentPadding * m_unit, commentPadding * m_unit);
                    break;
                case Row::Kind::Text:
                    layOutParagraph(row.text, m_textFont, true, 0, 0);
                    break;
                }
            }
        }
        m_runningHeader.clear();
        m_songEnds.append(int(m_pages.size()));
    }

    // A wrapped paragraph: kept whole on one page when it fits on one, otherwise cut between lines.
    void layOutParagraph(const QString &text, const QFont &font, bool framed, qreal above, qreal below)
    {
        const qreal inset = framed ? (textFrame + textInset) * m_unit : 0;
        const qreal width = m_area.width() - 2 * inset;
        auto layout = std::make_shared<QTextLayout>(text, font, &m_device);
        QTextOption option;
        option.setWrapMode(text.size() > wordWrapLimit ? QTextOption::WrapAnywhere
                                                       : QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        qreal y = 0;
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout->endLayout();
        const int lines = layout->lineCount();
        if (lines == 0)
            return;

        const qreal extra = above + below + 2 * inset;
        makeRoom(y + extra);
        int first = 0;
        while (first < lines) {
            // As many lines as fit, at least one.
            const qreal top = layout->lineAt(first).y();
            int count = 1;
            while (first + count < lines
                   && m_y + extra + (layout->lineAt(first + count).rect().bottom() - top) <= m_area.bottom())
                ++count;
            const QTextLine last = layout->lineAt(first + count - 1);
            const qreal height = last.rect().bottom() - top + extra;
            place(Item::lines(QRectF(0, m_y, m_area.width(), height), layout, first, count, framed, above));
            first += count;
            if (first < lines)
                newPage(m_pages.last().footerName);
        }
    }

    void draw(QPainter &painter, const Paper &paper, qsizetype index) const
    {
        for (const Item &item : paper.items) {
            switch (item.kind) {
            case Item::Kind::Bars:
                drawBars(painter, item.rect, *item.row);
                break;
            case Item::Kind::Lines:
                drawLines(painter, item);
                break;
            case Item::Kind::Label:
                painter.setFont(item.font);
                painter.setPen(Qt::black);
                painter.drawText(item.rect,
                                 int(item.alignment | Qt::AlignVCenter) | (item.wrap ? Qt::TextWordWrap : Qt::TextSingleLine),
                                 item.text);
                break;
            case Item::Kind::Rule:
                painter.fillRect(QRectF(item.rect.left(), item.rect.top() - 0.5 * m_unit, item.rect.width(), m_unit),
                                 ruleColor);
                break;
            }
        }
        // Page numbers: of the whole set list, or of the song when it takes more than one page.
        if (m_sheets.setList || m_pages.size() > 1) {
            const QString numbers = QStringLiteral("%1 / %2").arg(index + 1).arg(m_pages.size());
            const QString footer =
                paper.footerName.isEmpty() ? numbers : paper.footerName + QStringLiteral(" — ") + numbers;
            painter.setFont(m_footerFont);
            painter.setPen(Qt::black);
            const QRectF band(0, m_footerTop, m_area.width(), QFontMetricsF(m_footerFont, &m_device).height());
            painter.drawText(band, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, footer);
        }
    }

    void drawLines(QPainter &painter, const Item &item) const
    {
        const qreal inset = item.framed ? (textFrame + textInset) * m_unit : 0;
        const qreal above = item.above;
        const qreal top = item.layout->lineAt(item.firstLine).y();
        painter.setPen(Qt::black);
        const QPointF origin(item.rect.left() + inset, item.rect.top() + inset + above - top);
        for (int i = item.firstLine; i < item.firstLine + item.lineCount; ++i)
            item.layout->lineAt(i).draw(&painter, origin);
        if (item.framed) {
            const qreal b = textFrame * m_unit;
            const QRectF r = item.rect;
            painter.fillRect(QRectF(r.left(), r.top(), r.width(), b), Qt::black);
            painter.fillRect(QRectF(r.left(), r.bottom() - b, r.width(), b), Qt::black);
            painter.fillRect(QRectF(r.left(), r.top(), b, r.height()), Qt::black);
            painter.fillRect(QRectF(r.right() - b, r.top(), b, r.height()), Qt::black);
        }
    }

    // A bar row as the viewer's ChordTable draws it: max(8, bars) equal cells between borders;
    // slot 1 at a cell's left edge, slot 4 at its right, the free width shared by the gaps; slots
    // too wide for their cell in a smaller size, in the viewer's steps; cells without a bar shaded.
    void drawBars(QPainter &painter, const QRectF &rect, const Row &row) const
    {
        const qsizetype cells = ChordSourceUtil::cellCount(row.bars.size());
        const qreal b = cellBorder * m_unit;
        const qreal pad = cellPadding * m_unit;
        const auto edge = [&](qsizetype i) { return rect.left() + qreal(i) * (rect.width() - b) / qreal(cells); };
        for (qsizetype i = 0; i < cells; ++i) {
            const QRectF inside(edge(i) + b, rect.top() + b, edge(i + 1) - edge(i) - b, rect.height() - 2 * b);
            if (inside.width() <= 0)
                continue;
            if (i < row.bars.size())
                drawCell(painter, inside.adjusted(pad, pad, -pad, -pad), inside, row.bars[i]);
            else
                painter.fillRect(inside, fillerColor);
        }
        for (qsizetype i = 0; i <= cells; ++i)
            painter.fillRect(QRectF(edge(i), rect.top(), b, rect.height()), Qt::black);
        painter.fillRect(QRectF(rect.left(), rect.top(), rect.width(), b), Qt::black);
        painter.fillRect(QRectF(rect.left(), rect.bottom() - b, rect.width(), b), Qt::black);
    }

    void drawCell(QPainter &painter, const QRectF &content, const QRectF &inside, const Bar &bar) const
    {
        if (content.width() <= 0 || std::all_of(bar.begin(), bar.end(), [](const QString &s) { return s.isEmpty(); }))
            return;
        const int filled = int(std::count_if(bar.begin(), bar.end(), [](const QString &s) { return !s.isEmpty(); }));
        QFont font = m_chordFont;
        const auto slotsWidth = [&](int pixelSize) {
            font.setPixelSize(pixelSize);
            const QFontMetricsF metrics(font, &m_device);
            qreal total = 0;
            for (const QString &slot : bar)
                total += metrics.horizontalAdvance(slot);
            return total + (filled > 1 ? 3 * 0.25 * pixelSize : 0);
        };
        font.setPixelSize(ChordSourceUtil::slotPixelSize(m_chordFont.pixelSize(), content.width(), slotsWidth));
        const QFontMetricsF metrics(font, &m_device);
        std::array<qreal, 4> widths{};
        qreal total = 0;
        for (int slot = 0; slot < 4; ++slot)
            total += widths[slot] = metrics.horizontalAdvance(bar[slot]);
        const qreal gap = std::max<qreal>(0, content.width() - total) / 3;
        const qreal baseline = content.center().y() + (metrics.ascent() - metrics.descent()) / 2;
        painter.save();
        painter.setClipRect(inside);
        painter.setFont(font);
        painter.setPen(Qt::black);
        qreal x = content.left();
        for (int slot = 0; slot < 4; ++slot) {
            if (!bar[slot].isEmpty())
                painter.drawText(QPointF(x, baseline), bar[slot]);
            x += widths[slot] + gap;
        }
        painter.restore();
    }

    QPagedPaintDevice &m_device;
    const PrintedSheets &m_sheets;
    const SheetRenderer::Progress &m_progress;
    int m_fontSize = 16;
    qreal m_unit = 1;
    QFont m_chordFont, m_textFont, m_commentFont, m_titleFont, m_headingFont, m_footerFont;
    qreal m_chordLineHeight = 0;
    QRectF m_area;
    qreal m_footerTop = 0;
    qreal m_y = 0;
    // What heads each further page of the song being laid out; empty for none.
    QString m_runningHeader;
    QList<Paper> m_pages;
    QList<QList<ChordSourceUtil::Page>> m_laidOut;
    // The number of pages laid out when each song ended.
    QList<int> m_songEnds;
};

} // namespace

namespace SheetRenderer {

QPageLayout pageLayout(PaperSize paper)
{
    // The system's locale, not the application's default (which is fixed for number formats).
    const bool usLetter = paper == PaperSize::Letter
        || (paper == PaperSize::Auto && QLocale::system().measurementSystem() == QLocale::ImperialUSSystem);
    return QPageLayout(QPageSize(usLetter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
}

QPageLayout defaultPageLayout()
{
    return pageLayout(PaperSize::Auto);
}

bool render(QPagedPaintDevice &device, const PrintedSheets &sheets, const Progress &progress)
{
    return PaperFlow(device, sheets, progress).run();
}

QString writePdf(const QString &path, const PrintedSheets &sheets, const Progress &progress)
{
    FileSaver file(path);
    if (!file.open())
        return file.failureMessage();
    bool drawn = false;
    {
        // The PDF engine does not look at what its writes return: the device does, and the file is
        // put in place only when every byte of the finished document reached it.
        QPdfWriter writer(&file);
        writer.setPageLayout(pageLayout(sheets.paper));
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Velmora"));
        writer.setTitle(sheets.setList ? sheets.playlistName
                                       : (sheets.songs.isEmpty() ? QString()
                                                                 : SongHeading::title(sheets.songs.first().song.songName,
                                                                                      sheets.songs.first().song.artistName)));
        drawn = render(writer, sheets, progress);
    }
    if (!drawn && !file.failed())
        return file.abandon(QStringLiteral("PDF を作れませんでした"));
    if (!file.commit())
        return file.failureMessage();
    return {};
}

QFuture<QString> writePdfInBackground(const QString &path, PrintedSheets sheets)
{
    return QtConcurrent::run([path, sheets = std::move(sheets)](QPromise<QString> &promise) {
        promise.setProgressRange(0, int(2 * sheets.songs.size()));
        promise.addResult(writePdf(path, sheets, [&promise](int done, int) { promise.setProgressValue(done); }));
    });
}

QFuture<QString> printInBackground(std::shared_ptr<QPrinter> printer, PrintedSheets sheets)
{
    return QtConcurrent::run([printer = std::move(printer), sheets = std::move(sheets)](QPromise<QString> &promise) {
        promise.setProgressRange(0, int(2 * sheets.songs.size()));
        const bool printed = render(*printer, sheets, [&promise](int done, int) { promise.setProgressValue(done); });
        promise.addResult(printed ? QString()
                                  : QStringLiteral("印刷できませんでした。プリンターの状態を確かめてください。"));
    });
}

} // namespace SheetRenderer
