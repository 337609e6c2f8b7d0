#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <limits>
#include <optional>

// The chord sheet engine: a source text is cut into pages of rows (comment, bar and text rows),
// and every chord of a bar is transposed by the sheet's key shift. Stateless; every operation
// depends on its arguments alone. The view side turns the rows into items.
class ChordSourceUtil
{
public:
    // Four chord slots, already transposed. Slot 4 of a bar written with more than four
    // "|"-separated pieces holds pieces 4 … k joined with "|", so nothing written is hidden.
    using Bar = std::array<QString, 4>;

    struct Row
    {
        enum class Kind { Comment, Bars, Text };
        Kind kind = Kind::Text;
        QString text;     // comment and text rows
        QList<Bar> bars;  // bar rows: at least one bar

        friend bool operator==(const Row &, const Row &) = default;
    };

    using Page = QList<Row>;

    // A bar row always shows at least this many cells; the ones without a bar are shaded fillers.
    static constexpr qsizetype minimumCells = 8;
    static qsizetype cellCount(qsizetype barCount) { return barCount > minimumCells ? barCount : minimumCells; }

    // Moves a chord's root (and a bass note after the last "/") by keyShift semitones, spelt with
    // sharps. A text whose first character is no upper-case note letter comes back unchanged, and
    // so does every text when keyShift is 0.
    static QString convertKey(const QString &chord, int keyShift);
    static QString convertKey(QStringView chord, int keyShift);

    // How a sheet spells the accidentals of its chords' roots and bass notes once they are moved.
    // AsWritten leaves what convertKey gives (the chart's own spelling at key shift 0, sharps
    // otherwise); Sharps and Flats respell every "b" note as its "#" name and the other way round.
    enum class Accidentals { AsWritten, Sharps, Flats };

    // The root and the bass note after the last "/" spelt with the given accidentals ("A#m7/D#"
    // in flats: "Bbm7/Eb"); everything else as written. Natural notes stay as they are, and so does
    // a text whose first character is no upper-case note letter.
    static QString spellChord(QStringView chord, Accidentals accidentals);
    // convertKey, then spellChord.
    static QString moveChord(QStringView chord, int keyShift, Accidentals accidentals);

    // The source with the chords of every bar row moved by keyShift and spelt with `accidentals`,
    // everything else (comment and text rows, the text between a row's bars, page markers) as
    // written: what a chart typed in one key holds when it is kept in another.
    static QString moveSource(QStringView source, int keyShift, Accidentals accidentals = Accidentals::AsWritten);

    // Cuts the source into pages at every "[nextpage]" followed by a line feed and lays out each
    // line as one row. Always at least one page.
    static QList<Page> layoutSheet(QStringView source, int keyShift,
                                   Accidentals accidentals = Accidentals::AsWritten);

    // The row of one line (a line never holds a line feed).
    static Row layoutLine(QStringView line, int keyShift, Accidentals accidentals = Accidentals::AsWritten);

    // The two line patterns, with the meaning of the ECMAScript expressions "{comment:(.*)}" and
    // "\[(.*?)\]": "." matches anything but CR, LF, U+2028 and U+2029. Both run in linear time.
    // The comment's captured text, if the line holds a comment.
    static std::optional<QStringView> matchComment(QStringView line);
    // The captured texts of all bar matches, left to right, without overlap.
    static QList<QStringView> matchBars(QStringView line);

    // The bar made of one bar text: cut at "|", each piece transposed.
    static Bar makeBar(QStringView barText, int keyShift, Accidentals accidentals = Accidentals::AsWritten);

    // Where each page's lines lie in the source, found without laying a line out: a viewer lays
    // out a row only when it comes into view, so a huge source costs one number per line here.
    // Page p holds the lines pageFirstLine[p] … pageFirstLine[p + 1] - 1; its text ends at
    // pageEnds[p], just before its marker.
    struct SheetIndex
    {
        QList<qsizetype> lineStarts;
        QList<qsizetype> pageFirstLine;
        QList<qsizetype> pageEnds;
        // The length of the longest line.
        qsizetype longestLine = 0;
        // False when indexing stopped at the line limit: the pages hold the lines before it.
        bool complete = true;

        qsizetype pageCount() const { return pageFirstLine.size(); }
        qsizetype lineCount(qsizetype page) const;
        // The text of one line of one page: what layoutLine takes. Both indexes must be in range.
        QStringView line(QStringView source, qsizetype page, qsizetype row) const;
    };

    // The same pages and lines as layoutSheet, as positions in the source; at most maxLines lines.
    static SheetIndex indexSheet(QStringView source, qsizetype maxLines = std::numeric_limits<qsizetype>::max());

    // The sizes, relative to the sheet's font size, that the chord slots of a cell shrink to when
    // they do not fit at full size. Every cell takes the largest step at which its slots fit, so
    // cells of similar content show the same size.
    static constexpr std::array<qreal, 4> slotSizeSteps = {1.0, 0.85, 0.70, 0.55};

    // The pixel size of a cell's slots: the largest step of fullPixelSize at which
    // requiredWidth(pixel size) fits within available, else (below the last step) the largest
    // size that fits, never below 1.
    static int slotPixelSize(int fullPixelSize, qreal available, const std::function<qreal(int)> &requiredWidth);
};
