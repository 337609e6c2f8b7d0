#pragma once

#include <QByteArray>
#include <QString>

class QRawFont;

// The font in which text goes on paper.
//
// A PDF reader gives back a glyph's text through the font's map from glyphs to characters, which
// Qt's PDF writer fills with the lowest character the font maps to each glyph. Noto Sans CJK maps
// many glyphs from several characters: 長 also from the radicals ⻑ and ⾧, 金 from ⾦ and the
// compatibility ideograph 金, the ideographic space from the em space, ・ from the hyphenation
// point. Printed as it is, 長い歌 would be found as ⻑い歌 and never by a search for 長い歌.
// So paper gets a copy of Noto Sans CJK JP in which each glyph is reached from one character
// only: the ideograph, kana, punctuation or letter that text normally holds. The other characters
// are left to the fonts that carry them (Qt's fallback), and come back as themselves too. The copy
// is made the first time a sheet is put on paper and kept in the user's cache folder
// (QStandardPaths::CacheLocation, "paper-fonts/"), under a name that stands for the source font
// file and the builder's version; later runs register that file, which costs milliseconds and
// keeps the font in the file instead of the process's memory.
namespace PaperFont {

// The family of that copy ("Velmora Noto Sans JP"), or "Noto Sans JP" when it could not be made
// (the installed font is missing or unreadable). Safe from any thread; the copy is made once.
QString textFamily();

// The font file of the copy of `font`: its tables, with a character map in which no glyph is
// reached from two characters, and names of its own (family `family`, style `style`). Empty when
// `font` has no character map that can be read.
QByteArray withOneCharacterPerGlyph(const QRawFont &font, const QString &family, const QString &style);

} // namespace PaperFont
