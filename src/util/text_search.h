#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The instant search of the song lists: a song matches a query when its name, artist or chord
// sheet source holds every word of the query. Texts are compared in one normal form, so that a
// query finds a song whatever the letter case, the width (full-width "ＡＢＣ" is "ABC",
// half-width "ｻｸﾗ" is "サクラ") or the kana ("さくら" is "サクラ").
//
// A list normalises each song once (searchKey), so that a keystroke costs only substring checks.
// Keys are UTF-8: a search then scans half the bytes of a mostly Latin chord sheet, with the
// standard library's byte search; a UTF-8 word can only match at a character boundary.
namespace TextSearch {

// `text` in the compared form: compatibility-composed (NFKC: width, ligatures, circled digits),
// case folded, katakana written as hiragana.
QString normalized(QStringView text);

// The words of a query in the compared form, split at any white space (the ideographic space
// included); empty when the query holds nothing else.
QStringList queryWords(QStringView query);

// What a song is searched by: its three texts in the compared form, as UTF-8, joined by line
// ends, so that no word of a query (which holds no white space) can match across two of them.
QByteArray searchKey(QStringView name, QStringView artist, QStringView source);

// Whether `key` (a searchKey) holds every one of `words` (queryWords); true when there are none.
bool matches(QByteArrayView key, const QStringList &words);

// Whether every row that matches `words` also matches `previous`, so that a search for `words`
// need only look at the rows that `previous` found (the user typed on).
bool narrows(const QStringList &words, const QStringList &previous);

// The indices of the keys that hold every word, in order. With `candidates` (ascending indices),
// only those keys are looked at. A key that is null (not made yet) is never matched.
QList<int> matchingRows(const QList<QByteArray> &keys, const QStringList &words,
                        const QList<int> *candidates = nullptr);

// `utf8` in the compared form, as UTF-8: ASCII is only lower-cased, byte by byte, which is what
// `normalized` does to it, at a fraction of its cost; anything else goes through `normalized`.
QByteArray normalizedUtf8(QByteArrayView utf8);

// Where a piece of a UTF-8 text read in slices may end, so that the pieces put in the compared
// form one by one give the same text as the whole would: before the last ASCII character of
// `data` (no character composes with one before it), else after its last whole character. 0
// when `data` holds neither (the caller then hands it on whole).
qsizetype pieceEnd(QByteArrayView data);

// A text too large to be kept in the compared form, searched as it is read: fed its pieces in
// order (UTF-8, each ending where pieceEnd says, the last one anywhere), it puts each one in the
// compared form and looks for the words in it, keeping the end of the piece before so that a
// word that straddles two pieces is found too.
class PieceSearch
{
public:
    // `words` as queryWords gives them.
    explicit PieceSearch(const QStringList &words);
    // True once every word was found (nothing more needs reading).
    bool feed(QByteArrayView piece);
    bool foundAll() const { return m_missing.isEmpty(); }

private:
    QList<QByteArray> m_missing;
    QByteArray m_tail;
};

} // namespace TextSearch
