#pragma once

#include <QString>

// Rules for the texts typed into the editors' fields, kept apart from the screens so that they can
// be tested without a window.
namespace TextRules {

// The number of characters as the user sees them (grapheme clusters): "🎸" is one, "e" followed by
// a combining accent is one, CR LF is one.
int characterCount(const QString &text);
// The first `count` characters of `text`, never cutting one in half.
QString leftCharacters(const QString &text, int count);

// `text` as a one-line field holds it, whatever it came from (a file name, an imported file): line
// breaks (CR LF counts as one) and tabs become spaces.
QString oneLine(const QString &text);

struct FieldEdit {
    QString text;
    // Where the cursor belongs: just after what was inserted.
    int cursor = 0;
};

// What a one-line field keeps of an edit that turned `before` into `after`. In the inserted text,
// line breaks (CR LF counts as one) and tabs become spaces. With a `limit` (>= 0) the insertion is
// cut, at a character boundary, so that the field holds at most `limit` characters, or, when it was
// already longer than that (a text read from the library), no more than it held before. What the
// user did not touch is left as it was.
FieldEdit oneLineEdit(const QString &before, const QString &after, int limit);

// What a plain text editing component shows for `raw` and gives back untouched: every line end
// (CR LF, CR, LF, U+2028, U+2029) as LF and the no-break space as a space.
QString shownText(const QString &raw);

// The text to store when the user edited `raw`, which the editing component showed as
// shownText(raw), into `edited`. Lines the user did not change are taken from `raw` as they were,
// with their own line ends; in a changed line, the characters before and after the changed part
// keep their original form (a no-break space stays one). A line end the user typed takes the line
// end used most in `raw` (LF when it has none). edited == shownText(raw) gives `raw` back exactly.
QString mergeEditedText(const QString &raw, const QString &edited);

} // namespace TextRules
