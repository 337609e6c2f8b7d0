// Lays out arbitrary sources with an arbitrary key shift, and checks what must always hold: one page per marker
// plus one, one row per line, bars only on bar rows. Short lines are also matched with
// std::regex (ECMAScript) and must give the scanner's results exactly.
#include "util/chord_source_util.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

std::wstring toWide(QStringView text)
{
    std::wstring out;
    for (QChar c : text)
        out.push_back(wchar_t(c.unicode()));
    return out;
}

void compareWithRegex(QStringView line)
{
    static const std::wregex commentPattern(L"\\{comment:(.*)\\}", std::regex::ECMAScript);
    static const std::wregex barPattern(L"\\[(.*?)\\]", std::regex::ECMAScript);
    const std::wstring wide = toWide(line);

    std::wsmatch match;
    const bool hasComment = std::regex_search(wide, match, commentPattern);
    const std::optional<QStringView> comment = ChordSourceUtil::matchComment(line);
    check(hasComment == comment.has_value());
    if (comment)
        check(toWide(*comment) == match[1].str());

    const QList<QStringView> bars = ChordSourceUtil::matchBars(line);
    qsizetype index = 0;
    for (auto it = std::wsregex_iterator(wide.begin(), wide.end(), barPattern); it != std::wsregex_iterator(); ++it) {
        check(index < bars.size());
        check(toWide(bars[index++]) == (*it)[1].str());
    }
    check(index == bars.size());
}

// Input bytes below 16 stand for the sheet's tokens, other bytes below 0x80 for themselves, and a
// byte from 0x80 on takes the next two bytes as one raw UTF-16 code unit (lone surrogates too).
QString decodeSource(const uint8_t *data, size_t size)
{
    static const char16_t *const tokens[16] = {
        u"{comment:", u"[", u"]", u"|", u"}", u"\n", u"\r", u"\u2028",
        u"\u2029", u"[nextpage]\n", u"C", u"#", u"b", u"/", u"Bb", u"E#",
    };
    QString source;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] < 16) {
            source += QStringView(tokens[data[i]]);
        } else if (data[i] < 0x80) {
            source += QChar(char16_t(data[i]));
        } else if (i + 2 < size) {
            source += QChar(char16_t(data[i + 1] | data[i + 2] << 8));
            i += 2;
        }
    }
    return source;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int keyShift = int(int8_t(data[0]));
    ++data;
    --size;

    const QString source = decodeSource(data, size);

    const QList<ChordSourceUtil::Page> pages = ChordSourceUtil::layoutSheet(source, keyShift);
    check(pages.size() == source.count(u"[nextpage]\n") + 1);
    qsizetype rows = 0;
    for (const ChordSourceUtil::Page &page : pages) {
        check(!page.isEmpty());
        rows += page.size();
        for (const ChordSourceUtil::Row &row : page)
            check((row.kind == ChordSourceUtil::Row::Kind::Bars) == !row.bars.isEmpty());
    }
    check(rows == source.count(u'\n') + 1);

    // The sheet transposes each distinct chord once and shares it: every row must equal the row
    // of its line laid out alone.
    qsizetype pageIndex = 0;
    for (QStringView pageText : QStringView(source).split(u"[nextpage]\n")) {
        const ChordSourceUtil::Page &page = pages[pageIndex++];
        qsizetype rowIndex = 0;
        for (QStringView line : pageText.split(u'\n'))
            check(page[rowIndex++] == ChordSourceUtil::layoutLine(line, keyShift));
    }

    // The viewers' index of the same source gives the same pages and lines.
    const ChordSourceUtil::SheetIndex index = ChordSourceUtil::indexSheet(source);
    check(index.complete && index.pageCount() == pages.size());
    for (qsizetype page = 0; page < pages.size(); ++page) {
        check(index.lineCount(page) == pages[page].size());
        for (qsizetype row = 0; row < pages[page].size(); ++row)
            check(ChordSourceUtil::layoutLine(index.line(source, page, row), keyShift) == pages[page][row]);
    }
    // Stopped early, it keeps a prefix of those lines.
    const qsizetype limit = rows / 2 + 1;
    const ChordSourceUtil::SheetIndex shortIndex = ChordSourceUtil::indexSheet(source, limit);
    qsizetype kept = 0;
    for (qsizetype page = 0; page < shortIndex.pageCount(); ++page) {
        for (qsizetype row = 0; row < shortIndex.lineCount(page); ++row, ++kept)
            check(shortIndex.line(source, page, row) == index.line(source, page, row));
    }
    check(kept == std::min(limit, rows) && shortIndex.complete == (limit >= rows));

    // libstdc++'s regex recurses per character: keep its lines short.
    for (QStringView line : QStringView(source).tokenize(u'\n')) {
        if (line.size() <= 256)
            compareWithRegex(line);
    }

    // Only the root and the bass note change, each by at most one character.
    const QString chord = source.left(8);
    const QString moved = ChordSourceUtil::convertKey(chord, keyShift);
    check(moved.size() >= chord.size() - 2 && moved.size() <= chord.size() + 2);
    check(ChordSourceUtil::convertKey(chord, 0) == chord);
    return 0;
}
