/*
 * Measures and cuts texts by grapheme, and carries an edit made on a simplified copy of a text
 * back to the text itself. For one-line fields, the inserted part is found by comparing the text
 * before and after, flattened to spaces and cut to the limit. For longer texts, shownText makes
 * the copy to edit, and mergeEditedText splits the raw text into lines, pairs them with the edited
 * ones and takes unchanged pieces from the raw side. That pairing needs shownText, rawLines and
 * showsAs to agree on what ends a line and which characters look alike.
 */
#include "util/text_rules.h"

#include <QHash>
#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace TextRules {

int characterCount(const QString &text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

QString leftCharacters(const QString &text, int count)
{
    if (count <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        // The text ran out before `count` characters, so all of it fits.
        if (next < 0)
            return text;
        end = int(next);
    }
    return text.left(end);
}

namespace {

bool isOneLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\t' || c == u'\v' || c == u'\f' || c == QChar(0x85)
        || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

QString asOneLine(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue; // CR LF: one space, given for the LF
        line += isOneLineBreak(c) ? QChar(u' ') : c;
    }
    return line;
}

} // namespace

QString oneLine(const QString &text)
{
    return asOneLine(text);
}

FieldEdit oneLineEdit(const QString &before, const QString &after, int limit)
{
    // The inserted part is what lies between the longest common start and end.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before.at(prefix) == after.at(prefix))
        ++prefix;
    // Two emoji can share their first UTF-16 unit: replacing 🎸 by 🎹 changes only the second.
    // Stepping back puts the whole pair in the inserted part instead of splitting it.
    if (prefix > 0 && after.at(prefix - 1).isHighSurrogate())
        --prefix;
    qsizetype suffix = 0;
    // The suffix may not reach into the prefix: "aa" turned into "aaa" has prefix 2 and so suffix
    // 0, which leaves one "a" as inserted.
    while (suffix < shorter - prefix && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    if (suffix > 0 && after.at(after.size() - suffix).isLowSurrogate())
        --suffix;

    const QString head = after.left(prefix);
    const QString tail = after.right(suffix);
    QString inserted = asOneLine(after.mid(prefix, after.size() - prefix - suffix));
    if (limit >= 0) {
        // With limit 5, "abcd" edited to "abXYZcd" has head "ab" and tail "cd", so there is room
        // for 1: the result is "abXcd" with the cursor at 3.
        const int allowed = std::max(limit, characterCount(before));
        const int room = allowed - characterCount(head + tail);
        // Counted on the joined text, because an inserted combining accent can merge with the end
        // of the head and add no character.
        if (characterCount(head + inserted + tail) > allowed)
            inserted = leftCharacters(inserted, std::max(room, 0));
    }
    return FieldEdit{head + inserted + tail, int(prefix + inserted.size())};
}

QString shownText(const QString &raw)
{
    QString shown;
    shown.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c == u'\r') {
            if (i + 1 < raw.size() && raw.at(i + 1) == u'\n')
                ++i;
            shown += u'\n';
        } else if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            shown += u'\n';
        } else if (c == QChar::Nbsp) {
            shown += u' ';
        } else {
            shown += c;
        }
    }
    return shown;
}

namespace {

// Both views point into the raw text, which has to outlive the line and stay unmodified.
struct RawLine {
    QStringView text;
    QStringView end; // empty for the last line
};

// Splits at the same line ends that shownText turns into LF, so line k here is line k of the shown
// text. The rest after the last line end is added even when empty: "a" with a line end gives "a"
// and "", just as splitting the shown text at LF does.
QList<RawLine> rawLines(const QString &raw)
{
    QList<RawLine> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        qsizetype endLength = 0;
        if (c == u'\r')
            endLength = (i + 1 < raw.size() && raw.at(i + 1) == u'\n') ? 2 : 1;
        else if (c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            endLength = 1;
        if (endLength == 0)
            continue;
        lines.append(RawLine{QStringView(raw).mid(start, i - start), QStringView(raw).mid(i, endLength)});
        // Steps over the LF of a CR LF, which would otherwise count as a second, empty line.
        i += endLength - 1;
        start = i + 1;
    }
    lines.append(RawLine{QStringView(raw).mid(start), {}});
    return lines;
}

// Whether the component shows `raw` (one line, no line ends) as `shown`.
bool showsAs(QStringView raw, QStringView shown)
{
    // shownText swaps characters inside a line one for one, so lines of different length can't
    // match.
    if (raw.size() != shown.size())
        return false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar r = raw.at(i);
        // One way only: a raw no-break space matches a shown space, but a raw space doesn't match
        // a no-break space the user put in.
        if (r != shown.at(i) && !(r == QChar::Nbsp && shown.at(i) == u' '))
            return false;
    }
    return true;
}

// A changed line: the characters before and after the change keep their form in `raw`.
QString mergeLine(QStringView raw, QStringView edited)
{
    const qsizetype shorter = std::min(raw.size(), edited.size());
    qsizetype prefix = 0;
    while (prefix < shorter && showsAs(raw.mid(prefix, 1), edited.mid(prefix, 1)))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix
           && showsAs(raw.mid(raw.size() - 1 - suffix, 1), edited.mid(edited.size() - 1 - suffix, 1)))
        ++suffix;
    return raw.left(prefix).toString() + edited.mid(prefix, edited.size() - prefix - suffix).toString()
        + raw.right(suffix).toString();
}

// The longest common subsequence of the two runs of lines, as pairs of indices; only for runs
// small enough for a table, otherwise nothing is paired.
QList<QPair<qsizetype, qsizetype>> commonLines(const QList<RawLine> &raw, qsizetype rawBegin, qsizetype rawEnd,
                                                const QList<QStringView> &edited, qsizetype editedBegin,
                                                qsizetype editedEnd)
{
    const qsizetype n = rawEnd - rawBegin;
    const qsizetype m = editedEnd - editedBegin;
    QList<QPair<qsizetype, qsizetype>> pairs;
    // The table needs a cell for each pair of lines, so its size is capped. Without pairs, the
    // caller merges these lines by position.
    if (n == 0 || m == 0 || n * m > 4'000'000)
        return pairs;
    std::vector<quint32> table(size_t((n + 1) * (m + 1)), 0);
    auto at = [&](qsizetype i, qsizetype j) -> quint32 & { return table[size_t(i * (m + 1) + j)]; };
    // at(i, j) is the length of the longest common run of matches from raw line i and edited line
    // j onwards. Filling from the end lets each cell read finished neighbours; the extra row and
    // column of zeros stand for "nothing left".
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            at(i, j) = showsAs(raw.at(rawBegin + i).text, edited.at(editedBegin + j))
                ? at(i + 1, j + 1) + 1
                : std::max(at(i + 1, j), at(i, j + 1));
    qsizetype i = 0, j = 0;
    while (i < n && j < m) {
        if (showsAs(raw.at(rawBegin + i).text, edited.at(editedBegin + j))) {
            pairs.append({rawBegin + i, editedBegin + j});
            ++i;
            ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
    return pairs;
}

} // namespace

QString mergeEditedText(const QString &raw, const QString &edited)
{
    const QList<RawLine> lines = rawLines(raw);
    const QList<QStringView> editedLines = QStringView(edited).split(u'\n');

    // The line end used most, for the line ends the user typed.
    QHash<QStringView, int> endUse;
    for (const RawLine &line : lines)
        if (!line.end.isEmpty())
            ++endUse[line.end];
    QString usualEnd = QStringLiteral("\n");
    int usualUse = 0;
    // The hash has no fixed order, so a tie is settled for LF when LF is among the most used.
    for (auto it = endUse.cbegin(); it != endUse.cend(); ++it)
        if (it.value() > usualUse || (it.value() == usualUse && it.key() == u"\n")) {
            usualUse = it.value();
            usualEnd = it.key().toString();
        }

    // Unchanged lines at the start and at the end, then the common lines of the part between.
    const qsizetype n = lines.size();
    const qsizetype m = editedLines.size();
    qsizetype head = 0;
    // Trimming equal lines at both ends leaves only the edited stretch for the table, which keeps
    // it small in a long text.
    while (head < n && head < m && showsAs(lines.at(head).text, editedLines.at(head)))
        ++head;
    qsizetype tail = 0;
    while (tail < n - head && tail < m - head
           && showsAs(lines.at(n - 1 - tail).text, editedLines.at(m - 1 - tail)))
        ++tail;
    QList<QPair<qsizetype, qsizetype>> pairs;
    for (qsizetype k = 0; k < head; ++k)
        pairs.append({k, k});
    pairs += commonLines(lines, head, n - tail, editedLines, head, m - tail);
    for (qsizetype k = tail; k > 0; --k)
        pairs.append({n - k, m - k});
    // Belongs to no line: it makes the loop below handle the changed lines after the last common
    // one too.
    pairs.append({n, m}); // the end of both

    QString merged;
    merged.reserve(raw.size() + edited.size() / 8);
    // Adds one edited line, a negative rawIndex meaning it has no raw counterpart. The last edited
    // line gets no line end, whatever its raw line had.
    auto append = [&](qsizetype rawIndex, qsizetype editedIndex, bool same) {
        const bool last = editedIndex == m - 1;
        if (rawIndex < 0) {
            merged += editedLines.at(editedIndex);
            if (!last)
                merged += usualEnd;
            return;
        }
        const RawLine &line = lines.at(rawIndex);
        if (same)
            merged += line.text;
        else
            merged += mergeLine(line.text, editedLines.at(editedIndex));
        // The last raw line has no end of its own, but needs one once text follows: "a", CR LF,
        // "b" with a line "c" typed below gives "b" the usual CR LF.
        if (!last)
            merged += line.end.isEmpty() ? QStringView(usualEnd) : line.end;
    };
    qsizetype rawNext = 0;
    qsizetype editedNext = 0;
    for (const auto &[rawIndex, editedIndex] : pairs) {
        // Between two common lines: changed lines, paired in order with the raw lines they replace.
        for (qsizetype k = 0; editedNext + k < editedIndex; ++k) {
            // With 2 raw lines replaced by 3 edited ones, the third gets -1 and counts as new; raw
            // lines left over are dropped.
            const qsizetype replaced = rawNext + k < rawIndex ? rawNext + k : -1;
            append(replaced, editedNext + k, false);
        }
        if (editedIndex < m)
            append(rawIndex, editedIndex, true);
        rawNext = rawIndex + 1;
        editedNext = editedIndex + 1;
    }
    return merged;
}

} // namespace TextRules
