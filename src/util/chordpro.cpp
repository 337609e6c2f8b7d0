#include "util/chordpro.h"

#include "util/chord_source_util.h"
#include "util/file_location.h"
#include "util/music_key.h"
#include "util/music_ranges.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr QChar zeroWidthSpace = u'\u200B';
constexpr QChar byteOrderMark = u'\uFEFF';
constexpr QStringView pageMarker = u"[nextpage]";

struct Directive
{
    QString name;  // lower case
    QString argument;
};

// A line that is one directive: "{name}", "{name: argument}", "{name:argument}" or
// "{name argument}", blanks around it allowed. The argument runs to the last "}", so a "}"
// inside it is kept. One space after the colon belongs to the syntax; anything further is the
// argument's own.
std::optional<Directive> parseDirective(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    if (trimmed.size() < 2 || trimmed.front() != u'{' || trimmed.back() != u'}')
        return std::nullopt;
    const QStringView inner = trimmed.sliced(1, trimmed.size() - 2);
    qsizetype end = 0;
    while (end < inner.size() && inner[end] != u':' && !inner[end].isSpace())
        ++end;
    if (end == 0)
        return std::nullopt;
    Directive directive{inner.first(end).toString().toLower(), {}};
    if (end < inner.size() && inner[end] == u':') {
        QStringView argument = inner.sliced(end + 1);
        if (argument.startsWith(u' '))
            argument = argument.sliced(1);
        directive.argument = argument.toString();
    } else {
        directive.argument = inner.sliced(end).trimmed().toString();
    }
    return directive;
}

bool isBlank(QStringView text)
{
    return text.trimmed().isEmpty();
}

// Titles, artists and comments are one line each; a line break of any kind becomes a space.
QString oneLine(QStringView text)
{
    QString line = text.toString();
    for (QChar &c : line)
        if (c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029')
            c = u' ';
    return line;
}

QString withoutSpaces(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace())
            out += c;
    return out;
}

// Directive arguments as ChordSheetJS and ChordPro read them: "\\", "\{" and "\}" stand for
// the character after the backslash (a lone "}" would end the directive, a lone backslash makes
// ChordSheetJS refuse the file).
QString escapedArgument(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u'{' || c == u'}')
            out += u'\\';
        out += c;
    }
    return out;
}

QString unescapedArgument(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()
            && (text[i + 1] == u'\\' || text[i + 1] == u'{' || text[i + 1] == u'}'))
            ++i;
        out += text[i];
    }
    return out;
}

constexpr QChar wordJoiner = u'\u2060';
constexpr QChar bracketStandIn = u'\uFF3B';  // FULLWIDTH LEFT SQUARE BRACKET

// A comment's argument after its marks: "[" as WORD JOINER + "［" (an old reader breaks on a
// "[" that is not closed, even in a comment), a WORD JOINER of the text doubled.
QString encodedBrackets(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'[') {
            out += wordJoiner;
            out += bracketStandIn;
        } else {
            if (c == wordJoiner)
                out += wordJoiner;
            out += c;
        }
    }
    return out;
}

QString decodedBrackets(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == wordJoiner && i + 1 < text.size() && (text[i + 1] == bracketStandIn || text[i + 1] == wordJoiner)) {
            out += text[i + 1] == bracketStandIn ? QChar(u'[') : wordJoiner;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A text row that other readers would not show as written goes into a comment directive, marked
// by the count of ZERO WIDTH SPACEs that lead its argument: odd for a text row, even for a
// comment row; half of them (rounded down) belong to the text itself. A comment without a
// leading ZERO WIDTH SPACE, every comment of other tools, is written and read as it is.
QString markedArgument(QStringView text, bool textRow)
{
    qsizetype leading = 0;
    while (leading < text.size() && text[leading] == zeroWidthSpace)
        ++leading;
    return QString(2 * leading + (textRow ? 1 : 0), zeroWidthSpace)
         + escapedArgument(encodedBrackets(text.sliced(leading)));
}

struct MarkedText
{
    QString text;
    bool textRow = false;
};

MarkedText unmarkedArgument(QStringView argument)
{
    qsizetype leading = 0;
    while (leading < argument.size() && argument[leading] == zeroWidthSpace)
        ++leading;
    return {QString(leading / 2, zeroWidthSpace) + decodedBrackets(unescapedArgument(argument.sliced(leading))),
            leading % 2 == 1};
}

// Whether common ChordPro readers show a lyrics line as the text it is: ChordSheetJS reads "#"
// anywhere as the start of a comment, "[" as a chord, "{" and "%{" as a directive or an
// expression, and refuses a file in which they are not closed; ChordPro reads a line starting
// with "#" as a comment.
bool readAsWrittenByOthers(QStringView text)
{
    for (const QChar c : text)
        if (c == u'#' || c == u'[' || c == u'{')
            return false;
    return true;
}

// ---- writing ----

// One piece as a grid cell holds it: no blanks (they separate cells), "." when empty. A text that
// the grid would read as an empty cell or, first in a measure, as a repeat is written empty too.
QString cellPart(QStringView piece)
{
    QString cell = withoutSpaces(piece);
    if (cell == u"." || cell == u"/")
        cell.clear();
    return cell;
}

QString cell(QStringView slot, bool first)
{
    // Slot 4 may hold further pieces joined with "|": they share the cell, joined with "~".
    if (slot.contains(u'|')) {
        QStringList parts;
        for (const QStringView part : slot.split(u'|'))
            parts.append(cellPart(part));
        return parts.join(u'~');
    }
    QString text = cellPart(slot);
    if (text.isEmpty() || (first && (text == u"%" || text == u"%%")))
        return QStringLiteral(".");
    return text;
}

void writeGridRow(QString &out, const ChordSourceUtil::Row &row)
{
    out += u'|';
    for (const ChordSourceUtil::Bar &bar : row.bars) {
        for (qsizetype slot = 0; slot < 4; ++slot) {
            out += u' ';
            out += cell(bar[slot], slot == 0);
        }
        out += u" |";
    }
    out += u'\n';
}

void writeSong(QString &out, const ChordPro::Song &song, int keyShift)
{
    out += QStringLiteral("{title: ") + escapedArgument(oneLine(song.name)) + QStringLiteral("}\n");
    if (!song.artist.isEmpty())
        out += QStringLiteral("{artist: ") + escapedArgument(oneLine(song.artist)) + QStringLiteral("}\n");
    // The shapes the sheet shows, and their key: the sounding ones (moved by the key shift) a
    // capo lower, spelt alike.
    const SheetKey shapes(song.key, keyShift, song.capo, ChordSpelling::Auto);
    if (shapes.shapes().isValid())
        out += QStringLiteral("{key: ") + shapes.shapes().chartName() + QStringLiteral("}\n");
    if (shapes.capo() > 0)
        out += QStringLiteral("{capo: %1}\n").arg(shapes.capo());
    if (song.tempo > 0)
        out += QStringLiteral("{tempo: %1}\n").arg(song.tempo);
    if (!song.time.isEmpty())
        out += QStringLiteral("{time: ") + escapedArgument(oneLine(song.time)) + QStringLiteral("}\n");
    if (song.duration > 0)
        out += QStringLiteral("{duration: ") + MusicRanges::lengthText(song.duration) + QStringLiteral("}\n");

    if (!song.note.trimmed().isEmpty())
        out += QStringLiteral("{comment: ") + markedArgument(oneLine(song.note), false) + QStringLiteral("}\n");

    const QList<ChordSourceUtil::Page> pages =
        ChordSourceUtil::layoutSheet(song.source, shapes.chordShift(), shapes.accidentals());

    // A reader skips blank lines at the start and the end of a song, so blank text rows there are
    // escaped; so is the run up to the first row that is not blank or the first page break, and
    // the run after the last such row.
    const auto blankText = [](const ChordSourceUtil::Row &row) {
        return row.kind == ChordSourceUtil::Row::Kind::Text && isBlank(row.text);
    };
    const qsizetype lastPage = pages.size() - 1;
    qsizetype leadEnd = 0;  // rows of page 0 before it are in the leading blank run
    while (leadEnd < pages[0].size() && blankText(pages[0][leadEnd]))
        ++leadEnd;
    qsizetype trailStart = pages[lastPage].size();  // rows of the last page from here on
    while (trailStart > 0 && blankText(pages[lastPage][trailStart - 1]))
        --trailStart;

    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (p > 0)
            out += u"{new_page}\n";
        const ChordSourceUtil::Page &rows = pages[p];
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const ChordSourceUtil::Row &row = rows[r];
            switch (row.kind) {
            case ChordSourceUtil::Row::Kind::Comment:
                out += QStringLiteral("{comment: ") + markedArgument(row.text, false) + QStringLiteral("}\n");
                break;
            case ChordSourceUtil::Row::Kind::Text: {
                if (!readAsWrittenByOthers(row.text)) {
                    out += QStringLiteral("{comment: ") + markedArgument(row.text, true) + QStringLiteral("}\n");
                    break;
                }
                const bool edge = (p == 0 && r < leadEnd) || (p == lastPage && r >= trailStart);
                if ((edge && isBlank(row.text)) || row.text.startsWith(zeroWidthSpace))
                    out += zeroWidthSpace;
                out += row.text;
                out += u'\n';
                break;
            }
            case ChordSourceUtil::Row::Kind::Bars: {
                qsizetype end = r;
                qsizetype widest = 0;
                while (end < rows.size() && rows[end].kind == ChordSourceUtil::Row::Kind::Bars) {
                    widest = std::max(widest, rows[end].bars.size());
                    ++end;
                }
                out += QStringLiteral("{start_of_grid: %1x4}\n").arg(widest);
                for (; r < end; ++r)
                    writeGridRow(out, rows[r]);
                out += u"{end_of_grid}\n";
                --r;
                break;
            }
            }
        }
    }
}

// ---- reading ----

struct Element
{
    enum class Kind { Line, PageBreak };
    Kind kind = Kind::Line;
    QString text;
    bool escaped = false;  // written with our escape: never skipped as blank
};

using Measure = QStringList;  // its pieces, trailing empty ones dropped

QString sanitizedPiece(QStringView part)
{
    // "]" would end our bar early.
    QString piece = part.toString();
    piece.remove(u']');
    if (piece == u"." || piece == u"/")
        piece.clear();
    return piece;
}

// The pieces of one measure's cells; "%" and "%%" first in a measure repeat the measure(s) before.
QList<Measure> readMeasure(const QStringList &cells, const QList<Measure> &before)
{
    if (!cells.isEmpty() && (cells[0] == u"%" || cells[0] == u"%%")) {
        const qsizetype count = std::min<qsizetype>(cells[0].size(), before.size());
        if (count == 0)
            return {Measure{}};
        return before.sliced(before.size() - count);
    }
    Measure pieces;
    for (const QString &text : cells)
        for (const QStringView part : QStringView(text).split(u'~'))
            pieces.append(sanitizedPiece(part));
    while (!pieces.isEmpty() && pieces.back().isEmpty())
        pieces.removeLast();
    return {pieces};
}

// A grid measure of more than four cells (beats: "| C . . . Am . |" in 6/8): the chord of cell k
// of n goes into slot k·4/n. A chord whose slot is taken goes into the next free one, those past
// the fourth slot join it; `merged` is then set.
QList<Measure> readGridMeasure(const QStringList &cells, const QList<Measure> &before, bool &merged)
{
    merged = false;
    if (cells.size() <= 4 || cells[0] == u"%" || cells[0] == u"%%")
        return readMeasure(cells, before);
    Measure pieces(4);
    qsizetype last = -1;
    for (qsizetype k = 0; k < cells.size(); ++k) {
        for (const QStringView part : QStringView(cells[k]).split(u'~')) {
            QString piece = sanitizedPiece(part);
            if (piece.isEmpty())
                continue;
            qsizetype slot = k * 4 / cells.size();
            if (slot <= last) {
                slot = last + 1;
                merged = true;
            }
            if (slot < 4)
                pieces[slot] = std::move(piece);
            else
                pieces.append(std::move(piece));
            last = slot;
        }
    }
    while (!pieces.isEmpty() && pieces.back().isEmpty())
        pieces.removeLast();
    return {pieces};
}

// Our bar row for these measures: one "[…]" per measure.
QString barLine(const QList<Measure> &measures)
{
    const auto build = [&measures](bool withBraces) {
        QString line;
        for (const Measure &measure : measures) {
            line += u'[';
            for (qsizetype i = 0; i < measure.size(); ++i) {
                if (i > 0)
                    line += u'|';
                if (withBraces) {
                    line += measure[i];
                } else {
                    QString piece = measure[i];
                    piece.remove(u'{');
                    piece.remove(u'}');
                    line += piece;
                }
            }
            line += u']';
        }
        return line;
    };
    QString line = build(true);
    // Chords that happen to spell "{comment:…}" would turn the row into a comment.
    if (ChordSourceUtil::matchComment(line))
        line = build(false);
    // A row ending in "[nextpage]" would, followed by the next line's line feed, break the page.
    if (line.endsWith(pageMarker))
        line += u' ';
    return line;
}

bool isBarLineToken(QStringView token)
{
    if (!token.contains(u'|'))
        return false;
    for (const QChar c : token)
        if (c != u'|' && c != u':' && c != u'.' && !(c >= u'0' && c <= u'9'))
            return false;
    return true;
}

struct GridRow
{
    QList<QStringList> measures;  // the cells of each measure between two bar lines
    bool margin = false;          // text stood before the first or after the last bar line
};

// A grid row, or nothing when it holds no bar line.
std::optional<GridRow> parseGridRow(QStringView line)
{
    // Tokens are cells and bar lines; a bar line glued to a chord ("|C") is taken apart.
    struct Token
    {
        bool bar;
        QString text;
    };
    QList<Token> tokens;
    for (const QStringView word : line.split(u' ', Qt::SkipEmptyParts)) {
        // Other blanks (tabs, …) separate cells as well.
        QString current;
        const auto flush = [&] {
            if (!current.isEmpty())
                tokens.append(Token{false, current});
            current.clear();
        };
        for (const QChar c : word) {
            if (c.isSpace())
                flush();
            else
                current += c;
        }
        flush();
    }
    QList<Token> split;
    for (const Token &token : std::as_const(tokens)) {
        if (!token.text.contains(u'|')) {
            split.append(token);
        } else if (isBarLineToken(token.text)) {
            split.append(Token{true, {}});
        } else {
            // "C|G", "|C", "C:|": chords around bar lines.
            const QString &text = token.text;
            qsizetype i = 0;
            while (i < text.size()) {
                qsizetype j = i;
                while (j < text.size() && text[j] != u'|')
                    ++j;
                QString chord = text.sliced(i, j - i);
                while (chord.endsWith(u':'))
                    chord.chop(1);
                if (!chord.isEmpty())
                    split.append(Token{false, chord});
                if (j == text.size())
                    break;
                split.append(Token{true, {}});
                // The rest of a bar line: more "|", repeat colons, an ending's number, an end dot.
                while (j < text.size() && (text[j] == u'|' || text[j] == u':'))
                    ++j;
                if (j < text.size() && text[j] == u'.')
                    ++j;
                while (j < text.size() && text[j] >= u'0' && text[j] <= u'9')
                    ++j;
                i = j;
            }
        }
    }

    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < split.size(); ++i) {
        if (split[i].bar) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return std::nullopt;

    GridRow row;
    row.margin = first > 0 || last < split.size() - 1;
    QStringList cells;
    for (qsizetype i = first + 1; i <= last; ++i) {
        if (split[i].bar) {
            // Two bar lines with nothing between ("| |", "||") are one.
            if (!cells.isEmpty())
                row.measures.append(cells);
            cells.clear();
        } else {
            cells.append(split[i].text);
        }
    }
    return row;
}

class Reader
{
public:
    ChordPro::ReadResult result;

    void readLine(QStringView line)
    {
        while (line.endsWith(u'\r'))
            line.chop(1);
        if (const std::optional<Directive> directive = parseDirective(line)) {
            readDirective(*directive);
            return;
        }
        if (m_inGrid) {
            if (isBlank(line))
                return;
            if (const std::optional<GridRow> row = parseGridRow(line)) {
                if (row->margin)
                    drop(ChordPro::Dropped::Kind::GridMargin, {});
                QList<Measure> measures;
                for (const QStringList &cells : row->measures) {
                    bool merged = false;
                    for (const Measure &measure : readGridMeasure(cells, m_gridMeasures, merged)) {
                        measures.append(measure);
                        m_gridMeasures.append(measure);
                    }
                    if (merged)
                        drop(ChordPro::Dropped::Kind::Measure, cells.join(u' '));
                }
                if (!measures.isEmpty())
                    addLine(barLine(measures));
                return;
            }
        }
        readPlainLine(line);
    }

    void finishSong()
    {
        // Blank lines around a song are layout of the file, not rows of the sheet.
        qsizetype begin = 0;
        qsizetype end = m_elements.size();
        const auto skippable = [](const Element &e) {
            return e.kind == Element::Kind::Line && !e.escaped && isBlank(e.text);
        };
        while (begin < end && skippable(m_elements[begin]))
            ++begin;
        while (end > begin && skippable(m_elements[end - 1]))
            --end;
        if (begin < end || m_hasTitle || m_hasArtist) {
            QString source;
            bool pageStart = true;
            for (qsizetype i = begin; i < end; ++i) {
                const Element &e = m_elements[i];
                if (e.kind == Element::Kind::PageBreak) {
                    source += pageMarker;
                    source += u'\n';
                    pageStart = true;
                } else {
                    if (!pageStart)
                        source += u'\n';
                    source += e.text;
                    pageStart = false;
                }
            }
            ChordPro::Song song{m_name, m_artist, source};
            song.key = m_key;
            // The file's key and chords are the shapes: the song holds them as they sound.
            if (m_capo > 0) {
                const SheetKey sounding(m_key, m_capo, 0, ChordSpelling::Auto);
                song.key = sounding.sounding().chartName();
                song.source = ChordSourceUtil::moveSource(song.source, sounding.chordShift(), sounding.accidentals());
            }
            song.capo = m_capo;
            song.tempo = m_tempo;
            song.time = m_time;
            song.duration = m_duration;
            result.songs.append(song);
        } else {
            // The music of a stretch that is no song has nowhere to go: it is listed.
            for (const auto &[name, value] : std::as_const(m_music))
                drop(ChordPro::Dropped::Kind::Directive, name, value);
        }
        m_elements.clear();
        m_name.clear();
        m_artist.clear();
        m_key.clear();
        m_time.clear();
        m_capo = m_tempo = m_duration = 0;
        m_music.clear();
        m_hasTitle = m_hasArtist = m_artistFromSubtitle = m_inGrid = false;
        m_gridMeasures.clear();
    }

private:
    void addLine(QString text, bool escaped = false)
    {
        m_elements.append({Element::Kind::Line, std::move(text), escaped});
    }

    void drop(ChordPro::Dropped::Kind kind, const QString &name, const QString &value = {})
    {
        // A file may hold thousands of different unknown directives: found by hash, not by search.
        const QString key = kind == ChordPro::Dropped::Kind::GridMargin ? QString()
                          : kind == ChordPro::Dropped::Kind::Chord    ? u'[' + name
                          : kind == ChordPro::Dropped::Kind::Measure  ? u'|' + name
                                                                      : u'{' + name + u'\0' + value;
        const auto known = m_droppedIndex.constFind(key);
        if (known != m_droppedIndex.cend()) {
            ++result.dropped[*known].count;
            return;
        }
        m_droppedIndex.insert(key, result.dropped.size());
        result.dropped.append({kind, name, 1, value});
    }

    void readDirective(const Directive &d)
    {
        const QString &n = d.name;
        if (n == u"title" || n == u"t") {
            if (m_hasTitle)
                return drop(ChordPro::Dropped::Kind::Directive, n);
            m_name = oneLine(unescapedArgument(d.argument));
            m_hasTitle = true;
        } else if (n == u"artist" || n == u"subtitle" || n == u"st") {
            // {artist} is the artist; a subtitle stands in for it only while there is none.
            const bool subtitle = n != u"artist";
            if (m_hasArtist && (subtitle || !m_artistFromSubtitle))
                return drop(ChordPro::Dropped::Kind::Directive, n);
            m_artist = oneLine(unescapedArgument(d.argument));
            m_hasArtist = true;
            m_artistFromSubtitle = subtitle;
        } else if (n == u"comment" || n == u"c" || n == u"comment_italic" || n == u"ci" || n == u"comment_box"
                   || n == u"cb") {
            // A text row keeps what its line held (a carriage return or line separator inside it).
            // One that holds chords or a comment, which we never write so, is read as a line.
            const MarkedText marked = unmarkedArgument(d.argument);
            if (marked.textRow && (!ChordSourceUtil::matchBars(marked.text).isEmpty()
                                   || ChordSourceUtil::matchComment(marked.text)))
                readPlainLine(marked.text);
            else if (marked.textRow)
                addLine(marked.text, true);
            else
                addLine(QStringLiteral("{comment:") + oneLine(marked.text) + u'}');
        } else if (isMusic(n)) {
            readMusicDirective(n, oneLine(unescapedArgument(d.argument)).trimmed());
        } else if (n == u"meta") {
            // "{meta: key G}": a name, a blank, the value.
            const QString argument = oneLine(unescapedArgument(d.argument)).trimmed();
            qsizetype end = 0;
            while (end < argument.size() && !argument[end].isSpace())
                ++end;
            const QString name = argument.first(end).toLower();
            const QString value = argument.sliced(end).trimmed();
            if (isMusic(name))
                readMusicDirective(name, value);
            else if (name == u"title" || name == u"artist" || name == u"subtitle")
                readDirective({name, escapedArgument(value)});
            else
                drop(ChordPro::Dropped::Kind::Directive, n, argument);
        } else if (n == u"new_page" || n == u"np") {
            m_elements.append({Element::Kind::PageBreak, {}, false});
        } else if (n == u"new_song" || n == u"ns") {
            finishSong();
        } else if (n == u"start_of_grid" || n == u"sog") {
            m_inGrid = true;
        } else if (n == u"end_of_grid" || n == u"eog") {
            m_inGrid = false;
            m_gridMeasures.clear();
        } else {
            drop(ChordPro::Dropped::Kind::Directive, n);
        }
    }

    static bool isMusic(QStringView n)
    {
        return n == u"key" || n == u"capo" || n == u"tempo" || n == u"time" || n == u"duration";
    }

    // The first of each in a song, when our songs can hold it; a later one (a key change, a
    // second tempo) or a value out of range is listed with its value.
    void readMusicDirective(const QString &n, const QString &value)
    {
        const bool again = std::any_of(m_music.cbegin(), m_music.cend(), [&n](const auto &had) { return had.first == n; });
        if (again || !readMusic(n, value))
            return drop(ChordPro::Dropped::Kind::Directive, n, value);
        m_music.append({n, value});
    }

    // Takes the music directive `n`'s value; false when our songs cannot hold it.
    bool readMusic(const QString &n, const QString &value)
    {
        bool number = false;
        if (n == u"key") {
            const MusicKey key = keyOf(value);
            if (!key.isValid())
                return false;
            m_key = key.chartName();
        } else if (n == u"capo") {
            const int capo = value.toInt(&number);
            if (!number || !MusicRanges::capoInRange(capo))
                return false;
            m_capo = capo;
        } else if (n == u"tempo") {
            // "120", "120 BPM", "120.5" (rounded).
            QStringView digits = QStringView(value);
            if (digits.endsWith(u"bpm", Qt::CaseInsensitive))
                digits = digits.chopped(3).trimmed();
            const double tempo = digits.toDouble(&number);
            if (!number || !std::isfinite(tempo) || tempo < 0 || tempo >= MusicRanges::tempoMaximum + 1)
                return false;
            const int rounded = int(std::lround(tempo));
            if (rounded == 0 || !MusicRanges::tempoInRange(rounded))
                return false;
            m_tempo = rounded;
        } else if (n == u"time") {
            if (value.isEmpty() || !MusicRanges::timeSignatureInRange(value))
                return false;
            m_time = value;
        } else {
            const std::optional<int> seconds = lengthOf(value);
            if (!seconds || *seconds <= 0 || !MusicRanges::lengthInRange(*seconds))
                return false;
            m_duration = *seconds;
        }
        return true;
    }

    // A key as other tools write it: "Am", "A minor", "Amin", "A min", "C major", "Cmaj".
    static MusicKey keyOf(const QString &value)
    {
        QString text = value.simplified();
        for (const QStringView major : {u" major", u"major", u" maj", u"maj"}) {
            if (text.endsWith(major, Qt::CaseInsensitive) && text.size() > major.size()) {
                text.chop(major.size());
                return MusicKey::parse(text);
            }
        }
        for (const QStringView minor : {u" minor", u"minor", u" min", u"min"}) {
            if (text.endsWith(minor, Qt::CaseInsensitive) && text.size() > minor.size()) {
                text.chop(minor.size());
                const MusicKey tonic = MusicKey::parse(text);
                return tonic.isValid() && !tonic.isMinor() ? MusicKey::parse(text + u'm') : MusicKey();
            }
        }
        return MusicKey::parse(text);
    }

    // A length as seconds ("245", "21.2005"), m:ss or h:mm:ss, a fraction of the last part
    // rounded; nothing for anything else.
    static std::optional<int> lengthOf(const QString &value)
    {
        const QStringList parts = value.split(u':');
        if (parts.size() > 3)
            return std::nullopt;
        double seconds = 0;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QString part = parts[i].trimmed();
            bool number = false;
            const bool last = i == parts.size() - 1;
            const double amount = last ? part.toDouble(&number) : double(part.toUInt(&number));
            // A part after the first holds less than 60; only the seconds may have a fraction.
            if (!number || part.isEmpty() || !std::isfinite(amount) || amount < 0 || (i > 0 && amount >= 60)
                || part.startsWith(u'+'))
                return std::nullopt;
            seconds = seconds * 60 + amount;
        }
        if (seconds > double(std::numeric_limits<int>::max()))
            return std::nullopt;
        return int(std::lround(seconds));
    }

    void readPlainLine(QStringView line)
    {
        const QList<QStringView> chords = ChordSourceUtil::matchBars(line);
        if (chords.isEmpty()) {
            if (line.startsWith(zeroWidthSpace) && !ChordSourceUtil::matchComment(line))
                addLine(line.sliced(1).toString(), true);
            else
                addLine(line.toString());
            return;
        }
        // Lyrics with inline chords: the chords, one bar each, then the lyrics on their own line.
        QList<Measure> measures;
        QString lyrics;
        qsizetype from = 0;
        for (const QStringView chord : chords) {
            const qsizetype open = chord.data() - line.data() - 1;
            lyrics += line.sliced(from, open - from);
            from = open + chord.size() + 2;
            QStringList cells;
            for (const QStringView cellText : chord.split(u'|')) {
                cells.append(withoutSpaces(cellText));
                // A slash or a dot is no chord: the bar keeps an empty slot, and the list says so.
                for (const QStringView part : QStringView(cells.back()).split(u'~'))
                    if (part == u"/" || part == u".")
                        drop(ChordPro::Dropped::Kind::Chord, part.toString());
            }
            for (const Measure &measure : readMeasure(cells, measures))
                measures.append(measure);
        }
        lyrics += line.sliced(from);
        addLine(barLine(measures));
        while (!lyrics.isEmpty() && lyrics.back().isSpace())
            lyrics.chop(1);
        if (!isBlank(lyrics))
            addLine(lyrics);
    }

    QList<Element> m_elements;
    QString m_name;
    QString m_artist;
    QString m_key;
    int m_capo = 0;
    int m_tempo = 0;
    QString m_time;
    int m_duration = 0;
    QList<std::pair<QString, QString>> m_music;  // the music directives the song has had, with their values
    bool m_hasTitle = false;
    bool m_hasArtist = false;
    bool m_artistFromSubtitle = false;
    bool m_inGrid = false;
    QList<Measure> m_gridMeasures;  // of the current grid section, for "%" and "%%"
    QHash<QString, qsizetype> m_droppedIndex;
};

// "name - artist", or the name alone; made safe by FileLocation::safeFileName.
QString fileStem(const QString &name, const QString &artist)
{
    return artist.trimmed().isEmpty() ? name : name + QStringLiteral(" - ") + artist;
}

// The stem of a song with no name that a file name can use.
QString untitled()
{
    return QStringLiteral("無題");
}

} // namespace

namespace ChordPro {

QString write(const Song &song, int keyShift)
{
    QString out;
    writeSong(out, song, keyShift);
    return out;
}

QString write(const QList<Song> &songs, const QList<int> &keyShifts)
{
    QString out;
    for (qsizetype i = 0; i < songs.size(); ++i) {
        if (i > 0)
            out += u"{new_song}\n";
        writeSong(out, songs[i], i < keyShifts.size() ? keyShifts[i] : 0);
    }
    return out;
}

ReadResult read(QStringView text)
{
    if (text.startsWith(byteOrderMark))
        text = text.sliced(1);
    Reader reader;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(u'\n', start);
        reader.readLine(end < 0 ? text.sliced(start) : text.sliced(start, end - start));
        if (end < 0)
            break;
        start = end + 1;
    }
    reader.finishSong();
    return reader.result;
}

QString fileName(const QString &name, const QString &artist)
{
    return FileLocation::safeFileName(fileStem(name, artist), QStringLiteral(".chordpro"), untitled());
}

QString uniqueFileName(const QString &name, const QString &artist, QSet<QString> &taken)
{
    const QString stem = fileStem(name, artist);
    QString candidate = FileLocation::safeFileName(stem, QStringLiteral(".chordpro"), untitled());
    for (int n = 2; taken.contains(candidate.toCaseFolded()); ++n)
        candidate = FileLocation::safeFileName(stem, QStringLiteral(" (%1).chordpro").arg(n), untitled());
    taken.insert(candidate.toCaseFolded());
    return candidate;
}

} // namespace ChordPro
