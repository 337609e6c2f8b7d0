#include "util/chord_source_util.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace {

// Results are always spelt from this table: sharps only, no flat names.
constexpr std::array<QStringView, 12> noteNames = {
    u"C", u"C#", u"D", u"D#", u"E", u"F", u"F#", u"G", u"G#", u"A", u"A#", u"B",
};
// The names a sheet in flats respells sharps with.
constexpr std::array<QStringView, 12> flatNoteNames = {
    u"C", u"Db", u"D", u"Eb", u"E", u"F", u"Gb", u"G", u"Ab", u"A", u"Bb", u"B",
};

constexpr QStringView pageMarker = u"[nextpage]\n";
constexpr QStringView commentOpener = u"{comment:";

// What ECMAScript's "." refuses to match.
bool isLineTerminator(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == u'\u2028' || u == u'\u2029';
}

int letterIndex(QChar c)
{
    switch (c.unicode()) {
    case u'C': return 0;
    case u'D': return 2;
    case u'E': return 4;
    case u'F': return 5;
    case u'G': return 7;
    case u'A': return 9;
    case u'B': return 11;
    default: return -1;
    }
}

struct NoteName
{
    int index;          // -1 ("Cb") … 12 ("B#"); wrapped when shifted
    qsizetype length;   // 1, or 2 with an accidental
};

// A note name at the start of text: an upper-case letter and, in the second character only, an
// optional "#" or "b". "E#", "B#", "Cb" and "Fb" are read as the notes they sound.
std::optional<NoteName> readNoteName(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    const int letter = letterIndex(text.front());
    if (letter < 0)
        return std::nullopt;
    if (text.size() >= 2) {
        if (text[1] == u'#')
            return NoteName{letter + 1, 2};
        if (text[1] == u'b')
            return NoteName{letter - 1, 2};
    }
    return NoteName{letter, 1};
}

QStringView shiftedName(int index, int keyShift)
{
    // keyShift % 12 keeps any int shift from overflowing; the result is always in 0 … 11.
    return noteNames[((index + keyShift % 12) % 12 + 12) % 12];
}

// A note name whose accidental goes the other way than `accidentals` asks: the name to write
// instead, else nothing.
std::optional<QStringView> respelt(QStringView text, ChordSourceUtil::Accidentals accidentals)
{
    using Accidentals = ChordSourceUtil::Accidentals;
    const std::optional<NoteName> note = readNoteName(text);
    if (!note || note->length < 2)
        return std::nullopt;
    const bool sharp = text[1] == u'#';
    const int pitch = (note->index + 12) % 12;
    if (accidentals == Accidentals::Flats && sharp)
        return flatNoteNames[pitch];
    if (accidentals == Accidentals::Sharps && !sharp)
        return noteNames[pitch];
    return std::nullopt;
}

// The moved and respelt chords of one sheet, each worked out once: a sheet uses a handful of
// chords thousands of times, and a shared copy costs no allocation.
class TransposedChords
{
public:
    TransposedChords(int keyShift, ChordSourceUtil::Accidentals accidentals)
        : m_keyShift(keyShift)
        , m_accidentals(accidentals)
    {
    }

    // The views are into the source, which outlives the layout.
    QString operator()(QStringView chord)
    {
        if (chord.size() > maxRemembered)
            return ChordSourceUtil::moveChord(chord, m_keyShift, m_accidentals);
        const std::u16string_view key(chord.utf16(), size_t(chord.size()));
        if (const auto known = m_known.find(key); known != m_known.end())
            return known->second;
        QString moved = ChordSourceUtil::moveChord(chord, m_keyShift, m_accidentals);
        m_known.emplace(key, moved);
        return moved;
    }

private:
    static constexpr qsizetype maxRemembered = 32;
    int m_keyShift;
    ChordSourceUtil::Accidentals m_accidentals;
    std::unordered_map<std::u16string_view, QString> m_known;
};

template<typename Convert>
ChordSourceUtil::Bar makeBar(QStringView barText, Convert &&convert)
{
    ChordSourceUtil::Bar bar;
    qsizetype piece = 0;
    qsizetype start = 0;
    for (;;) {
        const qsizetype separator = barText.indexOf(u'|', start);
        const QStringView text = separator < 0 ? barText.sliced(start) : barText.sliced(start, separator - start);
        if (piece < 3) {
            bar[piece] = convert(text);
        } else {
            if (piece > 3)
                bar[3] += u'|';
            bar[3] += convert(text);
        }
        ++piece;
        if (separator < 0)
            return bar;
        start = separator + 1;
    }
}

template<typename Convert>
ChordSourceUtil::Row layoutLine(QStringView line, Convert &&convert)
{
    using Row = ChordSourceUtil::Row;
    if (const std::optional<QStringView> comment = ChordSourceUtil::matchComment(line))
        return Row{Row::Kind::Comment, comment->toString(), {}};

    const QList<QStringView> barTexts = ChordSourceUtil::matchBars(line);
    if (barTexts.isEmpty())
        return Row{Row::Kind::Text, line.toString(), {}};

    Row row{Row::Kind::Bars, {}, {}};
    row.bars.reserve(barTexts.size());
    for (const QStringView barText : barTexts)
        row.bars.append(makeBar(barText, convert));
    return row;
}

ChordSourceUtil::Page layoutPage(QStringView pageText, TransposedChords &convert)
{
    ChordSourceUtil::Page rows;
    rows.reserve(pageText.count(u'\n') + 1);
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = pageText.indexOf(u'\n', start);
        const QStringView line = end < 0 ? pageText.sliced(start) : pageText.sliced(start, end - start);
        rows.append(layoutLine(line, convert));
        if (end < 0)
            return rows;
        start = end + 1;
    }
}

} // namespace

QString ChordSourceUtil::convertKey(const QString &chord, int keyShift)
{
    if (chord.isEmpty() || keyShift == 0)
        return chord;
    return convertKey(QStringView(chord), keyShift);
}

QString ChordSourceUtil::convertKey(QStringView chord, int keyShift)
{
    const std::optional<NoteName> root = keyShift == 0 ? std::nullopt : readNoteName(chord);
    if (!root)
        return chord.toString();

    const QStringView rootName = shiftedName(root->index, keyShift);
    QStringView rest = chord.sliced(root->length);
    QStringView bassName;
    QStringView afterBass;

    // The bass note of a slash chord moves with the root; "C6/9" has none and is copied.
    const qsizetype slash = rest.lastIndexOf(u'/');
    if (slash >= 0) {
        const QStringView afterSlash = rest.sliced(slash + 1);
        if (const std::optional<NoteName> bass = readNoteName(afterSlash)) {
            bassName = shiftedName(bass->index, keyShift);
            afterBass = afterSlash.sliced(bass->length);
            rest = rest.first(slash + 1);
        }
    }

    // One allocation: a sheet transposes thousands of chords at once.
    QString result(rootName.size() + rest.size() + bassName.size() + afterBass.size(), Qt::Uninitialized);
    QChar *out = result.data();
    for (const QStringView part : {rootName, rest, bassName, afterBass}) {
        std::copy(part.begin(), part.end(), out);
        out += part.size();
    }
    return result;
}

QString ChordSourceUtil::spellChord(QStringView chord, Accidentals accidentals)
{
    if (accidentals == Accidentals::AsWritten)
        return chord.toString();
    const std::optional<QStringView> root = respelt(chord, accidentals);
    QStringView rest = root ? chord.sliced(2) : chord;
    // A bass note only after a chord that starts with a note: "N.C./Bb" is no chord.
    std::optional<QStringView> bass;
    qsizetype slash = -1;
    if (readNoteName(chord)) {
        slash = rest.lastIndexOf(u'/');
        if (slash >= 0)
            bass = respelt(rest.sliced(slash + 1), accidentals);
    }
    if (!root && !bass)
        return chord.toString();
    QString result;
    result.reserve(chord.size());
    if (root)
        result += *root;
    if (bass) {
        result += rest.first(slash + 1);
        result += *bass;
        result += rest.sliced(slash + 3);
    } else {
        result += rest;
    }
    return result;
}

namespace {

// Whether a note of `moved` (its root, or its bass after the last "/") is a letter followed by a
// "b". convertKey writes every note it moves with a sharp or with nothing, so such a "b" is the
// chord's own text ("Cbb" from "Cbbb" moved up), which spellChord would take for a flat.
bool letterBeforeB(QStringView moved)
{
    const auto before = [](QStringView note) {
        return note.size() >= 2 && note[1] == u'b' && readNoteName(note).has_value();
    };
    const qsizetype slash = moved.lastIndexOf(u'/');
    return before(moved) || (slash >= 0 && before(moved.sliced(slash + 1)));
}

} // namespace

QString ChordSourceUtil::moveChord(QStringView chord, int keyShift, Accidentals accidentals)
{
    QString moved = convertKey(chord, keyShift);
    if (accidentals == Accidentals::AsWritten || (keyShift != 0 && letterBeforeB(moved)))
        return moved;
    return spellChord(moved, accidentals);
}

QList<ChordSourceUtil::Page> ChordSourceUtil::layoutSheet(QStringView source, int keyShift, Accidentals accidentals)
{
    QList<Page> pages;
    TransposedChords convert(keyShift, accidentals);
    qsizetype start = 0;
    for (;;) {
        const qsizetype marker = source.indexOf(pageMarker, start);
        const QStringView pageText = marker < 0 ? source.sliced(start) : source.sliced(start, marker - start);
        pages.append(layoutPage(pageText, convert));
        if (marker < 0)
            return pages;
        start = marker + pageMarker.size();
    }
}

QString ChordSourceUtil::moveSource(QStringView source, int keyShift, Accidentals accidentals)
{
    TransposedChords convert(keyShift, accidentals);
    QString out;
    out.reserve(source.size() + source.size() / 8);
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = source.indexOf(u'\n', start);
        const QStringView line = end < 0 ? source.sliced(start) : source.sliced(start, end - start);
        // A line that holds a comment is a comment row, whatever brackets it holds.
        if (matchComment(line)) {
            out += line;
        } else {
            qsizetype from = 0;
            for (const QStringView bar : matchBars(line)) {
                const qsizetype open = bar.data() - line.data();
                out += line.sliced(from, open - from);
                qsizetype pieceStart = 0;
                for (;;) {
                    const qsizetype separator = bar.indexOf(u'|', pieceStart);
                    const QStringView piece =
                        separator < 0 ? bar.sliced(pieceStart) : bar.sliced(pieceStart, separator - pieceStart);
                    out += convert(piece);
                    if (separator < 0)
                        break;
                    out += u'|';
                    pieceStart = separator + 1;
                }
                from = open + bar.size();
            }
            out += line.sliced(from);
        }
        if (end < 0)
            return out;
        out += u'\n';
        start = end + 1;
    }
}

ChordSourceUtil::Row ChordSourceUtil::layoutLine(QStringView line, int keyShift, Accidentals accidentals)
{
    return ::layoutLine(line,
                        [keyShift, accidentals](QStringView chord) { return moveChord(chord, keyShift, accidentals); });
}

std::optional<QStringView> ChordSourceUtil::matchComment(QStringView line)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = line.indexOf(commentOpener, from);
        if (start < 0)
            return std::nullopt;
        // The greedy group runs to the last "}" before the next line terminator.
        const qsizetype textStart = start + commentOpener.size();
        qsizetype end = textStart;
        qsizetype lastBrace = -1;
        for (; end < line.size() && !isLineTerminator(line[end]); ++end) {
            if (line[end] == u'}')
                lastBrace = end;
        }
        if (lastBrace >= 0)
            return line.sliced(textStart, lastBrace - textStart);
        // No opener before this terminator can find a "}" either: resume after it.
        from = end;
    }
}

QList<QStringView> ChordSourceUtil::matchBars(QStringView line)
{
    QList<QStringView> bars;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = line.indexOf(u'[', from);
        if (open < 0)
            return bars;
        qsizetype close = open + 1;
        while (close < line.size() && line[close] != u']' && !isLineTerminator(line[close]))
            ++close;
        if (close < line.size() && line[close] == u']') {
            bars.append(line.sliced(open + 1, close - open - 1));
            from = close + 1;
        } else {
            // Every "[" up to here would run into the same terminator (or the end) unclosed.
            from = close;
        }
    }
}

ChordSourceUtil::Bar ChordSourceUtil::makeBar(QStringView barText, int keyShift, Accidentals accidentals)
{
    return ::makeBar(barText,
                     [keyShift, accidentals](QStringView chord) { return moveChord(chord, keyShift, accidentals); });
}

qsizetype ChordSourceUtil::SheetIndex::lineCount(qsizetype page) const
{
    const qsizetype end = page + 1 < pageFirstLine.size() ? pageFirstLine[page + 1] : lineStarts.size();
    return end - pageFirstLine[page];
}

QStringView ChordSourceUtil::SheetIndex::line(QStringView source, qsizetype page, qsizetype row) const
{
    const qsizetype index = pageFirstLine[page] + row;
    const qsizetype start = lineStarts[index];
    // A line ends at the line feed before the next line of its page, or where its page ends.
    const qsizetype end = row + 1 < lineCount(page) ? lineStarts[index + 1] - 1 : pageEnds[page];
    return source.sliced(start, end - start);
}

ChordSourceUtil::SheetIndex ChordSourceUtil::indexSheet(QStringView source, qsizetype maxLines)
{
    SheetIndex index;
    qsizetype start = 0;
    for (;;) {
        const qsizetype marker = source.indexOf(pageMarker, start);
        const qsizetype pageEnd = marker < 0 ? source.size() : marker;
        index.pageFirstLine.append(index.lineStarts.size());
        index.pageEnds.append(pageEnd);
        qsizetype lineStart = start;
        for (;;) {
            if (index.lineStarts.size() >= maxLines) {
                // The page ends with the last line that was kept.
                index.complete = false;
                index.pageEnds.last() = index.lineStarts.size() > index.pageFirstLine.last()
                    ? lineStart - 1 : lineStart;
                if (index.lineStarts.size() == index.pageFirstLine.last()) {
                    index.pageFirstLine.removeLast();
                    index.pageEnds.removeLast();
                }
                return index;
            }
            index.lineStarts.append(lineStart);
            const qsizetype lineEnd = source.first(pageEnd).indexOf(u'\n', lineStart);
            index.longestLine = std::max(index.longestLine, (lineEnd < 0 ? pageEnd : lineEnd) - lineStart);
            if (lineEnd < 0)
                break;
            lineStart = lineEnd + 1;
        }
        if (marker < 0)
            return index;
        start = marker + pageMarker.size();
    }
}

int ChordSourceUtil::slotPixelSize(int fullPixelSize, qreal available, const std::function<qreal(int)> &requiredWidth)
{
    int smallest = std::max(1, fullPixelSize);
    for (const qreal step : slotSizeSteps) {
        smallest = std::max(1, int(std::floor(fullPixelSize * step)));
        if (requiredWidth(smallest) <= available)
            return smallest;
    }
    // Too wide even at the last step: exactly what fits. Text does not grow quite in proportion to
    // its size, so the estimate is checked and lowered until it fits.
    const qreal required = requiredWidth(smallest);
    int size = required > 0 ? std::max(1, int(std::floor(smallest * available / required))) : smallest;
    size = std::min(size, smallest);
    while (size > 1 && requiredWidth(size) > available)
        --size;
    return size;
}
