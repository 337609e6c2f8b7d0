/*
 * Checks how ChordSourceUtil transposes chords, lays a bracketed chord sheet out as pages of rows,
 * indexes its lines and sizes its slots. Table tests come in pairs: a _data slot fills rows and
 * the slot of the same name runs once for each. Layouts are compared through the describe()
 * overloads, which flatten rows, pages and page lists into strings, so expected results are
 * strings too. Other tests use a regular expression engine as a reference, random text from fixed
 * seeds, so that a failure repeats, and lines of ten megabytes.
 */
#include "util/chord_source_util.h"

#include <QRandomGenerator>
#include <QTest>

#include <regex>
#include <string>

using Row = ChordSourceUtil::Row;
using Pages = QList<QStringList>;

namespace {

// One readable line per row: "text:…", "comment:…", "bars:[s1;s2;s3;s4][…]".
QString describe(const Row &row)
{
    switch (row.kind) {
    case Row::Kind::Comment:
        return QStringLiteral("comment:") + row.text;
    case Row::Kind::Text:
        return QStringLiteral("text:") + row.text;
    // Empty slots are printed as well, so [C|G] becomes "bars:[C;G;;]" and a chord in the wrong
    // slot shows as a misplaced semicolon.
    case Row::Kind::Bars: {
        QString out = QStringLiteral("bars:");
        for (const ChordSourceUtil::Bar &bar : row.bars)
            out += u'[' + QStringList(bar.begin(), bar.end()).join(u';') + u']';
        return out;
    }
    }
    // Reached only when kind is none of the three enumerators. The empty result then equals no
    // expected row, because those start with a kind prefix.
    return {};
}

QStringList describe(const ChordSourceUtil::Page &page)
{
    QStringList rows;
    for (const Row &row : page)
        rows << describe(row);
    return rows;
}

// Appending a QStringList to a list of lists adds it as one element, so the page boundaries stay
// visible in the comparison.
Pages describe(const QList<ChordSourceUtil::Page> &pages)
{
    Pages out;
    for (const ChordSourceUtil::Page &page : pages)
        out << describe(page);
    return out;
}

// UTF-16 code unit for code unit, so lone surrogates and positions survive unchanged.
std::wstring toWide(QStringView text)
{
    std::wstring out;
    out.reserve(text.size());
    for (QChar c : text)
        out.push_back(wchar_t(c.unicode()));
    return out;
}

// The inverse of toWide(): each wchar_t holds a single UTF-16 unit there, so narrowing it loses
// nothing. A string with real 32-bit code points would lose their upper bits here.
QString fromWide(const std::wstring &text)
{
    QString out;
    for (wchar_t c : text)
        out.append(QChar(char16_t(c)));
    return out;
}

} // namespace

// Qt Test finds tests through the private slots and runs them in the order declared, calling
// x_data before x. A new test needs its declaration here, and a data slot must match the test's
// name exactly.
class TestChordSourceUtil : public QObject
{
    Q_OBJECT

private slots:
    void convertKey_data();
    void convertKey();
    void convertKeyWalksTheTwelveNames();
    void moveSource_data();
    void moveSource();
    void layoutSheet_data();
    void layoutSheet();
    void cellCount_data();
    void cellCount();
    void scannerEqualsEcmaScriptPatterns();
    void randomSourcesKeepTheirLines();
    void hugeSourcesStayLinear();
    void indexSheetStopsAtTheLineLimit();
    void slotPixelSize_data();
    void slotPixelSize();
};

void TestChordSourceUtil::convertKey_data()
{
    QTest::addColumn<QString>("chord");
    QTest::addColumn<int>("keyShift");
    QTest::addColumn<QString>("expected");

    // UTF-16 literals let the table hold lone surrogates, which UTF-8 cannot express.
    // QString::fromUtf16() reads up to the terminating null, so a null inside a chord would cut it
    // short.
    const struct { const char16_t *chord; int shift; const char16_t *expected; } cases[] = {
        // Worked examples.
        {u"C", 2, u"D"}, {u"Am", 2, u"Bm"}, {u"G7", 5, u"C7"}, {u"B", 1, u"C"}, {u"Dm7", -3, u"Bm7"},
        {u"F", -7, u"A#"}, {u"F#m", 1, u"Gm"}, {u"C#7", -2, u"B7"}, {u"Bb", 2, u"C"}, {u"Eb", 1, u"E"},
        {u"Ebm7", -1, u"Dm7"}, {u"Cb", 1, u"C"}, {u"Bb", 0, u"Bb"}, {u"am", 3, u"am"},
        {u"N.C.", 3, u"N.C."}, {u" G", 2, u" G"}, {u"", 4, u""},
        // Flats come out as sharps or naturals; a two-character root leaves an empty rest.
        {u"Db", 1, u"D"}, {u"Gb", 2, u"G#"}, {u"Ab", -1, u"G"}, {u"C#", 1, u"D"}, {u"Bb", 1, u"B"},
        {u"Cmaj7", 1, u"C#maj7"}, {u"A7sus4", 3, u"C7sus4"}, {u"Cb", -1, u"A#"},
        // Key shift 0 keeps everything as written.
        {u"Ebm7/Db", 0, u"Ebm7/Db"}, {u"E#", 0, u"E#"},
        // The bass note of a slash chord moves with the root.
        {u"C/E", 2, u"D/F#"}, {u"C/G", 2, u"D/A"}, {u"Am/G", -2, u"Gm/F"}, {u"G/B", 1, u"G#/C"},
        {u"C6/9", 2, u"D6/9"}, {u"D/F#", 2, u"E/G#"}, {u"C/Bb", 2, u"D/C"}, {u"F#m7/C#", 1, u"Gm7/D"},
        {u"Bb/Ab", 3, u"C#/B"}, {u"C/Ebadd9", 1, u"C#/Eadd9"}, {u"C/G/B", 1, u"C#/G/C"},
        {u"C/", 2, u"D/"}, {u"C/e", 2, u"D/e"}, {u"C/ E", 2, u"D/ E"},
        // A root that is not read leaves the bass alone too.
        {u"am/G", 3, u"am/G"}, {u"N.C./G", 3, u"N.C./G"}, {u"/G", 3, u"/G"},
        // The accidental is looked for in the second character only.
        {u"Csus#4", 2, u"Dsus#4"}, {u"Cadd9b5", 1, u"C#add9b5"}, {u"Cm#5", 1, u"C#m#5"},
        // E# and B# are read as F and C.
        {u"E#", 1, u"F#"}, {u"B#", 1, u"C#"}, {u"E#m", -1, u"Em"}, {u"Fb", 1, u"F"},
        // Shifts beyond an octave wrap like any other.
        {u"C", 12, u"C"}, {u"C", 14, u"D"}, {u"C", -13, u"B"},
        // Other characters are carried over untouched, even odd ones.
        {u"C\u2028", 1, u"C#\u2028"}, {u"C\xD800", 1, u"C#\xD800"}, {u"[C", 2, u"[C"},
    };
    for (const auto &c : cases) {
        const QString chord = QString::fromUtf16(c.chord);
        // The row name joins the chord and the signed shift, as in "C +2", because the same chord
        // appears with several shifts.
        QTest::addRow("%s %+d", qPrintable(chord), c.shift) << chord << c.shift << QString::fromUtf16(c.expected);
    }
}

void TestChordSourceUtil::convertKey()
{
    QFETCH(QString, chord);
    QFETCH(int, keyShift);
    QFETCH(QString, expected);
    // The chord goes in once as a QString and once as a view of it; both forms must give the same
    // text.
    QCOMPARE(ChordSourceUtil::convertKey(chord, keyShift), expected);
    QCOMPARE(ChordSourceUtil::convertKey(QStringView(chord), keyShift), expected);
}

// Fifteen shifts cover the twelve names and wrap on the way: -7 and 5 both give F, -6 and 6 both
// F#, -5 and 7 both G. Shift 0 lands on the eighth entry, C.
void TestChordSourceUtil::convertKeyWalksTheTwelveNames()
{
    const QStringList expected = {u"F"_qs, u"F#"_qs, u"G"_qs, u"G#"_qs, u"A"_qs, u"A#"_qs, u"B"_qs, u"C"_qs,
                                  u"C#"_qs, u"D"_qs, u"D#"_qs, u"E"_qs, u"F"_qs, u"F#"_qs, u"G"_qs};
    QStringList actual;
    for (int shift = -7; shift <= 7; ++shift)
        actual << ChordSourceUtil::convertKey(u"C"_qs, shift);
    QCOMPARE(actual, expected);
}

void TestChordSourceUtil::layoutSheet_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("keyShift");
    QTest::addColumn<Pages>("expected");

    // A braced list cannot stand to the right of <<, so this helper takes the expected pages as a
    // typed parameter.
    auto row = [](const char *name, const QString &source, int shift, const Pages &pages) {
        QTest::newRow(name) << source << shift << pages;
    };
    // More bars than the eight cells of cellCount()'s minimum: the layout must still keep them in
    // a single row.
    auto nineBars = QStringLiteral("[C][D][E][F][G][A][B][C][D]");
    auto nineBarsRow = QStringLiteral("bars:[C;;;][D;;;][E;;;][F;;;][G;;;][A;;;][B;;;][C;;;][D;;;]");

    // Line kinds.
    row("comment", u"{comment:Intro}"_qs, 0, {{u"comment:Intro"_qs}});
    // The match is greedy: it runs to the last brace of the line, so the text captured is "a} [C]
    // {b" and the bar inside it is not laid out.
    row("comment runs to the last brace", u"{comment:a} [C] {b}"_qs, 0, {{u"comment:a} [C] {b"_qs}});
    row("text around a comment is dropped", u"x {comment:Coda} y"_qs, 0, {{u"comment:Coda"_qs}});
    row("empty comment", u"{comment:}"_qs, 0, {{u"comment:"_qs}});
    row("comment opener without a brace", u"{comment:x [C]"_qs, 0, {{u"bars:[C;;;]"_qs}});
    row("comment wins over bars", u"[C] {comment:x}"_qs, 0, {{u"comment:x"_qs}});
    row("comment is case-sensitive", u"{Comment:x}"_qs, 0, {{u"text:{Comment:x}"_qs}});
    row("two bars", u"[C|G|Am|F][F|||G]"_qs, 0, {{u"bars:[C;G;Am;F][F;;;G]"_qs}});
    row("text outside bars is dropped", u"Verse [C] [G] x2"_qs, 0, {{u"bars:[C;;;][G;;;]"_qs}});
    row("nine bars", nineBars, 0, {{nineBarsRow}});
    row("empty bar", u"[]"_qs, 0, {{u"bars:[;;;]"_qs}});
    row("text", u"Play softly"_qs, 0, {{u"text:Play softly"_qs}});
    row("transposed bar", u"[C|G|Am|F]"_qs, 2, {{u"bars:[D;A;Bm;G]"_qs}});
    // The pieces are "C " and " G". The first moves to "D "; the second starts with a blank, so no
    // root is read and G stays.
    row("pieces are not trimmed", u"[C | G]"_qs, 2, {{u"bars:[D ; G;;]"_qs}});
    row("gaps between pieces", u"[C||G|][|C]"_qs, 0, {{u"bars:[C;;G;][;C;;]"_qs}});
    // The bar runs from the first "[" to the first "]", which makes its piece "[C". That has no
    // readable root, so the shift leaves it alone, and the second "]" is dropped.
    row("nested bracket", u"[[C]]"_qs, 2, {{u"bars:[[C;;;]"_qs}});
    // The fourth slot holds "F|G|A" in one string, yet each piece in it moves separately: up 2 it
    // becomes "G|A|B".
    row("more than four pieces share slot 4", u"[C|D|E|F|G|A]"_qs, 2, {{u"bars:[D;E;F#;G|A|B]"_qs}});
    row("five pieces, empty tail", u"[C|D|E|F|]"_qs, 0, {{u"bars:[C;D;E;F|]"_qs}});
    row("unbalanced brackets", u"[[[[ ]]] [C"_qs, 0, {{u"bars:[[[[ ;;;]"_qs}});
    row("only openers", u"[[[["_qs, 0, {{u"text:[[[["_qs}});
    row("reversed brackets", u"]C["_qs, 0, {{u"text:]C["_qs}});

    // Pages and lines.
    row("empty source", QString(), 0, {{u"text:"_qs}});
    // The marker is "[nextpage]" together with its line feed. The line feed before it belongs to
    // the first page and leaves an empty last row there.
    row("marker on its own line", u"A\n[nextpage]\nB"_qs, 0, {{u"text:A"_qs, u"text:"_qs}, {u"text:B"_qs}});
    row("marker after text", u"A[nextpage]\nB"_qs, 0, {{u"text:A"_qs}, {u"text:B"_qs}});
    row("marker at the end", u"A\n[nextpage]\n"_qs, 0, {{u"text:A"_qs, u"text:"_qs}, {u"text:"_qs}});
    // Without a line feed after it, "[nextpage]" is an ordinary bar whose first slot holds that
    // word.
    row("marker without line feed", u"A\n[nextpage]"_qs, 0, {{u"text:A"_qs, u"bars:[nextpage;;;]"_qs}});
    row("two markers in a row", u"[nextpage]\n[nextpage]\n"_qs, 0, {{u"text:"_qs}, {u"text:"_qs}, {u"text:"_qs}});
    row("trailing line feed", u"A\n"_qs, 0, {{u"text:A"_qs, u"text:"_qs}});

    // A carriage return is an ordinary character, and "." does not match it (nor U+2028, U+2029).
    row("CR LF line ends", u"Intro\r\n[C|G] x\r\n{comment:Solo}\r\n[nextpage]\r\nB"_qs, 0,
        {{u"text:Intro\r"_qs, u"bars:[C;G;;]"_qs, u"comment:Solo"_qs, u"bars:[nextpage;;;]"_qs, u"text:B"_qs}});
    row("CR inside a comment", u"{comment:a\r}"_qs, 0, {{u"text:{comment:a\r}"_qs}});
    // The greedy match stops at the carriage return, so the brace after it cannot become the
    // closing one.
    row("CR after the comment's brace", u"{comment:a}\r}"_qs, 0, {{u"comment:a"_qs}});
    // The first opener finds no brace before the carriage return; the search then goes on to the
    // second opener instead of giving up on the line.
    row("CR before a second comment", u"{comment:a\r{comment:b}"_qs, 0, {{u"comment:b"_qs}});
    row("U+2029 inside a comment", u"{comment:a\u2029}"_qs, 0, {{u"text:{comment:a\u2029}"_qs}});
    row("CR inside a bar", u"[C\r]"_qs, 0, {{u"text:[C\r]"_qs}});
    row("CR breaks the first bar only", u"[C\r][G]"_qs, 0, {{u"bars:[G;;;]"_qs}});
    row("U+2028 inside a bar", u"[C\u2028][D]"_qs, 0, {{u"bars:[D;;;]"_qs}});
    row("lone surrogates", u"\xD800[C\xDC00]"_qs, 1, {{u"bars:[C#\xDC00;;;]"_qs}});
}

void TestChordSourceUtil::layoutSheet()
{
    QFETCH(QString, source);
    QFETCH(int, keyShift);
    QFETCH(Pages, expected);
    QCOMPARE(describe(ChordSourceUtil::layoutSheet(source, keyShift)), expected);
}

// A row has at least eight cells: one bar is padded to 8, eight fill it exactly, and nine give 9.
void TestChordSourceUtil::cellCount_data()
{
    QTest::addColumn<int>("bars");
    QTest::addColumn<int>("cells");
    QTest::newRow("one bar") << 1 << 8;
    QTest::newRow("seven bars") << 7 << 8;
    QTest::newRow("eight bars") << 8 << 8;
    QTest::newRow("nine bars") << 9 << 9;
}

void TestChordSourceUtil::cellCount()
{
    QFETCH(int, bars);
    QFETCH(int, cells);
    QCOMPARE(int(ChordSourceUtil::cellCount(bars)), cells);
}

// The hand-written scanner must find exactly what the ECMAScript expressions find. libstdc++'s
// regex refuses a bare "{", so the comment braces are escaped: the same pattern in ECMAScript.
void TestChordSourceUtil::scannerEqualsEcmaScriptPatterns()
{
    // ".*" is greedy, so a comment ends at the last brace; the ".*?" below is lazy, so a bar ends
    // at the first "]". The scanner has to keep this difference.
    const std::wregex commentPattern(L"\\{comment:(.*)\\}", std::regex::ECMAScript);
    const std::wregex barPattern(L"\\[(.*?)\\]", std::regex::ECMAScript);
    // Tokens rather than single characters, so that full comment openers turn up often. "{comment"
    // without its colon is a near miss, and the line feed, carriage return, U+2028 and U+2029 are
    // characters "." does not match.
    const QStringList alphabet = {u"{comment:"_qs, u"{"_qs, u"}"_qs, u"["_qs, u"]"_qs, u"|"_qs, u"C"_qs,
                                  u"x"_qs, u" "_qs, u"\r"_qs, u"\u2028"_qs, u"\u2029"_qs, u"\xD800"_qs,
                                  u"\n"_qs, u"{comment"_qs};
    QRandomGenerator random(20240611);
    for (int i = 0; i < 20000; ++i) {
        QString line;
        // Between 0 and 15 tokens, as the bound is exclusive; 0 tests the empty line.
        const int tokens = random.bounded(16);
        for (int t = 0; t < tokens; ++t)
            line += alphabet[random.bounded(int(alphabet.size()))];
        const std::wstring wide = toWide(line);

        std::wsmatch match;
        std::optional<QString> expectedComment;
        if (std::regex_search(wide, match, commentPattern))
            expectedComment = fromWide(match[1].str());
        const std::optional<QStringView> comment = ChordSourceUtil::matchComment(line);
        // QCOMPARE leaves the test on a mismatch, so once this passes, expectedComment holds a
        // value whenever comment does.
        QCOMPARE(comment.has_value(), expectedComment.has_value());
        if (comment)
            QCOMPARE(comment->toString(), *expectedComment);

        QStringList expectedBars;
        // The iterator walks the matches from left to right without overlap and refers into wide,
        // which therefore has to outlive the loop.
        for (auto it = std::wsregex_iterator(wide.begin(), wide.end(), barPattern); it != std::wsregex_iterator(); ++it)
            expectedBars << fromWide((*it)[1].str());
        QStringList bars;
        for (QStringView bar : ChordSourceUtil::matchBars(line))
            bars << bar.toString();
        QCOMPARE(bars, expectedBars);
    }
}

// Arbitrary text, valid or not: one row per line, never a crash.
void TestChordSourceUtil::randomSourcesKeepTheirLines()
{
    QRandomGenerator random(7);
    for (int i = 0; i < 2000; ++i) {
        // Up to 399 characters. The content is uninitialized until the loop below assigns each
        // one, before anything reads it.
        QString source(random.bounded(400), Qt::Uninitialized);
        for (QChar &c : source) {
            // Mostly the characters that mean something to the sheet, some arbitrary code units.
            static const char16_t special[] = u"[]|{}\n\r#b/CEBcomment:nextpage";
            // One character in three is any UTF-16 unit, lone surrogates included. The "- 1" keeps
            // the literal's terminating null out of the choice.
            c = random.bounded(3) == 0 ? QChar(char16_t(random.bounded(0x10000)))
                                       : QChar(special[random.bounded(int(std::size(special) - 1))]);
        }
        // Random characters would hardly ever spell the whole marker, so a quarter of the sources
        // get one inserted, at any position from the start to the very end.
        if (random.bounded(4) == 0)
            source.insert(random.bounded(int(source.size()) + 1), u"[nextpage]\n"_qs);
        const int keyShift = random.bounded(-20, 21);

        const QList<ChordSourceUtil::Page> pages = ChordSourceUtil::layoutSheet(source, keyShift);
        QCOMPARE(pages.size(), source.count(u"[nextpage]\n"_qs) + 1);
        qsizetype rows = 0;
        for (const ChordSourceUtil::Page &page : pages) {
            QVERIFY(!page.isEmpty());
            rows += page.size();
            // A row has bars exactly when its kind is Bars, so code may test either.
            for (const Row &row : page)
                QCOMPARE(row.kind == Row::Kind::Bars, !row.bars.isEmpty());
        }
        // Splitting a page at its k line feeds gives k + 1 rows, and a marker uses up its own line
        // feed to start a page. "A\n[nextpage]\nB" has two line feeds and three rows: A, an empty
        // one and B.
        QCOMPARE(rows, source.count(u'\n') + 1);

        // The index finds the same pages and lines, each laying out to the same row.
        const ChordSourceUtil::SheetIndex index = ChordSourceUtil::indexSheet(source);
        QVERIFY(index.complete);
        QCOMPARE(index.pageCount(), pages.size());
        for (qsizetype page = 0; page < pages.size(); ++page) {
            QCOMPARE(index.lineCount(page), pages[page].size());
            for (qsizetype line = 0; line < pages[page].size(); ++line)
                QCOMPARE(ChordSourceUtil::layoutLine(index.line(source, page, line), keyShift), pages[page][line]);
        }
    }
}

void TestChordSourceUtil::indexSheetStopsAtTheLineLimit()
{
    const QString source = u"a\nbb\n[nextpage]\nccc\nd\n[nextpage]\ne"_qs;
    // The source has seven lines over three pages. A limit of 6 ends just before "e", so the third
    // page is not begun; a limit of 4 cuts the second page after "ccc".
    const struct { qsizetype maxLines; QList<QStringList> pages; bool complete; } cases[] = {
        {100, {{u"a"_qs, u"bb"_qs, u""_qs}, {u"ccc"_qs, u"d"_qs, u""_qs}, {u"e"_qs}}, true},
        {6, {{u"a"_qs, u"bb"_qs, u""_qs}, {u"ccc"_qs, u"d"_qs, u""_qs}}, false},
        {4, {{u"a"_qs, u"bb"_qs, u""_qs}, {u"ccc"_qs}}, false},
        {1, {{u"a"_qs}}, false},
    };
    for (const auto &expected : cases) {
        const ChordSourceUtil::SheetIndex index = ChordSourceUtil::indexSheet(source, expected.maxLines);
        QList<QStringList> pages;
        for (qsizetype page = 0; page < index.pageCount(); ++page) {
            QStringList lines;
            for (qsizetype line = 0; line < index.lineCount(page); ++line)
                lines << index.line(source, page, line).toString();
            pages << lines;
        }
        QCOMPARE(pages, expected.pages);
        QCOMPARE(index.complete, expected.complete);
    }
    QCOMPARE(ChordSourceUtil::indexSheet(u"x"_qs.repeated(70) + u"\ny"_qs).longestLine, 70);
}

// A fake measure: the slots take `width` pixels per pixel of font size (so 2.0 at 20 px is 40).
void TestChordSourceUtil::slotPixelSize_data()
{
    QTest::addColumn<int>("full");
    QTest::addColumn<qreal>("perPixel");
    QTest::addColumn<qreal>("available");
    QTest::addColumn<int>("expected");
    // Steps of 30 px: 30, 25 (85 %), 21 (70 %), 16 (55 %).
    QTest::newRow("fits at full size") << 30 << 2.0 << 60.0 << 30;
    QTest::newRow("just too wide: the next step") << 30 << 2.0 << 59.0 << 25;
    // 27 px would fit 55, needing 54.5, but the sizes go in steps while a step fits, so the result
    // is 25.
    QTest::newRow("a step, not the exact fit") << 30 << 2.0 << 55.0 << 25;
    QTest::newRow("third step") << 30 << 2.0 << 49.0 << 21;
    QTest::newRow("last step") << 30 << 2.0 << 32.0 << 16;
    // The last step, 16 px, needs 32 and does not fit in 31; 15 px needs 30.5 and does.
    QTest::newRow("below the last step: exactly what fits") << 30 << 2.0 << 31.0 << 15;
    QTest::newRow("far below") << 30 << 10.0 << 45.0 << 4;
    QTest::newRow("never below 1") << 30 << 10.0 << 3.0 << 1;
    // At 0 pixels per pixel of font size the even size 30 needs no width, so even a width of 0
    // keeps the full size.
    QTest::newRow("nothing to show") << 30 << 0.0 << 0.0 << 30;
}

void TestChordSourceUtil::slotPixelSize()
{
    QFETCH(int, full);
    QFETCH(qreal, perPixel);
    QFETCH(qreal, available);
    QFETCH(int, expected);
    // A little more than proportional, as hinted text is: the first estimate must be checked.
    const auto requiredWidth = [perPixel](int pixelSize) { return perPixel * pixelSize + (pixelSize % 2 ? 0.5 : 0); };
    const int size = ChordSourceUtil::slotPixelSize(full, available, requiredWidth);
    QCOMPARE(size, expected);
    // A size of 1 is the floor and may overflow; any larger result has to fit by the same measure.
    QVERIFY(size == 1 || requiredWidth(size) <= available);
}

// Shapes that would crash a recursive regex engine or make a backtracking one quadratic. A
// quadratic scanner would take hours here, far past the test's timeout.
void TestChordSourceUtil::hugeSourcesStayLinear()
{
    const QString bar = u"[C|G|Am|F]"_qs;
    const QString barLine = bar.repeated(100000);
    const QList<ChordSourceUtil::Page> bars = ChordSourceUtil::layoutSheet(barLine, 3);
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars[0].size(), 1);
    QCOMPARE(bars[0][0].bars.size(), 100000);
    // Looking at the last of the 100,000 bars shows that both the scan and the shift of 3 reached
    // the end of the line.
    QCOMPARE(bars[0][0].bars.last(), (ChordSourceUtil::Bar{u"D#"_qs, u"A#"_qs, u"Cm"_qs, u"G#"_qs}));

    const qsizetype tenMegabytes = 10 * 1024 * 1024;
    // In the first three shapes no opener ever finds its close, so a scanner that searched the
    // rest of the line again from each one would be quadratic. In the last, a carriage return
    // blocks every opener at once.
    const struct { const char *name; QString unit; Row::Kind kind; } shapes[] = {
        {"openers", u"["_qs, Row::Kind::Text},
        {"comment openers", u"{comment:"_qs, Row::Kind::Text},
        {"openers before a late close", u"[{comment:"_qs, Row::Kind::Text},
        {"one bar of many pieces", u"|C"_qs, Row::Kind::Bars},
        {"separated openers", u"[\r"_qs, Row::Kind::Text},
    };
    for (const auto &shape : shapes) {
        QString line = shape.unit.repeated(tenMegabytes / shape.unit.size());
        if (shape.kind == Row::Kind::Bars)
            line = u'[' + line + u']';
        const QList<ChordSourceUtil::Page> pages = ChordSourceUtil::layoutSheet(line, 1);
        QCOMPARE(pages.size(), 1);
        QVERIFY2(pages[0].size() == 1 && pages[0][0].kind == shape.kind, shape.name);
    }

    // A comment opener with its brace at the far end of a 10 MB line.
    const QString lateBrace = u"{comment:"_qs + u"[x]"_qs.repeated(tenMegabytes / 3) + u'}';
    // The line also holds some 3.5 million bars, but a comment wins over bars once its closing
    // brace is found.
    QCOMPARE(ChordSourceUtil::layoutLine(lateBrace, 0).kind, Row::Kind::Comment);

    // A 10 MB sheet of many ordinary lines and pages.
    const QString sheet = u"{comment:Verse}\n[C|G][Am|F] x2\nla la la\n[nextpage]\n"_qs.repeated(200000);
    // Each of the 200,000 copies ends in a page marker, so one more page with a single empty row
    // follows the last.
    const QList<ChordSourceUtil::Page> pages = ChordSourceUtil::layoutSheet(sheet, -2);
    QCOMPARE(pages.size(), 200001);
    QCOMPARE(describe(pages.first()), QStringList({u"comment:Verse"_qs, u"bars:[A#;F;;][Gm;D#;;]"_qs, u"text:la la la"_qs, u"text:"_qs}));
}

// The chords of bar rows move; everything else of the source stays as typed.
void TestChordSourceUtil::moveSource_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("moved");

    QTest::newRow("bars, slash chords, empty pieces") << "[C|G/B||Am][F]" << 2 << "[D|A/C#||Bm][G]";
    QTest::newRow("text around and between bars kept") << "x [C] y [G] z" << 2 << "x [D] y [A] z";
    // "la [C" has no closing bracket, so it is a text row and its C stays, while the same C inside
    // a closed bar moves up 5 to F.
    QTest::newRow("comment rows and text rows stay") << "{comment: [C] intro}\nla [C\n[C]" << 5
                                                     << "{comment: [C] intro}\nla [C\n[F]";
    // "G7 " moves and keeps its trailing blank; "N.C." has no readable root and stays.
    QTest::newRow("page markers, CR, text after a chord") << "[C]\r\n[nextpage]\n[G7 |N.C.]" << 1
                                                        << "[C#]\r\n[nextpage]\n[G#7 |N.C.]";
}

void TestChordSourceUtil::moveSource()
{
    QFETCH(QString, source);
    QFETCH(int, shift);
    QFETCH(QString, moved);
    QCOMPARE(ChordSourceUtil::moveSource(source, shift), moved);
    // Spelt as asked.
    QCOMPARE(ChordSourceUtil::moveSource(QStringLiteral("[A#|Gb/Bb]"), 0, ChordSourceUtil::Accidentals::Flats),
             QStringLiteral("[Bb|Gb/Bb]"));
}

// No application object is created, as these tests need no event loop. The .moc file has to be
// included below because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestChordSourceUtil)

#include "tst_chord_source_util.moc"
