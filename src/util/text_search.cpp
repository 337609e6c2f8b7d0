#include "util/text_search.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace TextSearch {

namespace {

// Katakana that has a hiragana twin lies 0x60 above it: ァ (U+30A1) … ヶ (U+30F6), and the
// iteration marks ヽ ヾ (U+30FD, U+30FE). The long vowel mark ー is shared by both scripts.
char16_t hiraganaOf(char16_t c)
{
    if ((c >= 0x30A1 && c <= 0x30F6) || c == 0x30FD || c == 0x30FE)
        return char16_t(c - 0x60);
    return c;
}

// Characters that have no case: ASCII is folded by hand, and CJK symbols, kana and ideographs
// (U+3000 … U+9FFF), Hangul syllables and the compatibility ideographs stay as they are. Only a
// text holding anything else needs Qt's full case folding, which is many times slower.
bool foldsByHand(char16_t c)
{
    return c < 0x80 || (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF);
}

std::vector<std::string_view> viewsOf(const QList<QByteArray> &words)
{
    std::vector<std::string_view> views;
    views.reserve(size_t(words.size()));
    for (const QByteArray &word : words)
        views.emplace_back(word.constData(), size_t(word.size()));
    return views;
}

QList<QByteArray> utf8Words(const QStringList &words)
{
    QList<QByteArray> utf8;
    utf8.reserve(words.size());
    for (const QString &word : words)
        utf8.append(word.toUtf8());
    return utf8;
}

bool holdsAll(QByteArrayView key, const std::vector<std::string_view> &words)
{
    const std::string_view text(key.data(), size_t(key.size()));
    return std::all_of(words.begin(), words.end(),
                       [text](std::string_view word) { return text.find(word) != std::string_view::npos; });
}

} // namespace

QString normalized(QStringView text)
{
    // NFKC first: it turns half-width katakana into full-width and full-width Latin into ASCII,
    // which the case folding and the kana step then see in their usual form.
    QString result = text.toString().normalized(QString::NormalizationForm_KC);
    if (!std::all_of(result.cbegin(), result.cend(), [](QChar c) { return foldsByHand(c.unicode()); }))
        result = result.toCaseFolded();
    for (QChar &c : result) {
        const char16_t u = c.unicode();
        c = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 0x20) : hiraganaOf(u));
    }
    return result;
}

QStringList queryWords(QStringView query)
{
    const QString folded = normalized(query);
    QStringList words;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= folded.size(); ++i) {
        const bool space = i == folded.size() || folded.at(i).isSpace();
        if (space && start >= 0) {
            words.append(folded.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return words;
}

QByteArray searchKey(QStringView name, QStringView artist, QStringView source)
{
    QString key;
    key.reserve(name.size() + artist.size() + source.size() + 2);
    key += normalized(name);
    key += QLatin1Char('\n');
    key += normalized(artist);
    key += QLatin1Char('\n');
    key += normalized(source);
    return key.toUtf8();
}

bool matches(QByteArrayView key, const QStringList &words)
{
    const QList<QByteArray> utf8 = utf8Words(words);
    return holdsAll(key, viewsOf(utf8));
}

bool narrows(const QStringList &words, const QStringList &previous)
{
    // A row holding every new word holds each previous word when that word lies inside a new one.
    return std::all_of(previous.begin(), previous.end(), [&words](const QString &old) {
        return std::any_of(words.begin(), words.end(), [&old](const QString &word) { return word.contains(old); });
    });
}

QList<int> matchingRows(const QList<QByteArray> &keys, const QStringList &words, const QList<int> *candidates)
{
    const QList<QByteArray> utf8 = utf8Words(words);
    const std::vector<std::string_view> views = viewsOf(utf8);
    const auto found = [&](qsizetype row) { return !keys.at(row).isNull() && holdsAll(keys.at(row), views); };

    QList<int> rows;
    if (candidates) {
        for (const int row : *candidates) {
            if (row >= 0 && row < keys.size() && found(row))
                rows.append(row);
        }
    } else {
        for (qsizetype row = 0; row < keys.size(); ++row) {
            if (found(row))
                rows.append(int(row));
        }
    }
    return rows;
}

QByteArray normalizedUtf8(QByteArrayView utf8)
{
    const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    if (!std::all_of(utf8.begin(), utf8.end(), ascii))
        return normalized(QString::fromUtf8(utf8)).toUtf8();
    QByteArray folded(utf8.size(), Qt::Uninitialized);
    std::transform(utf8.begin(), utf8.end(), folded.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 0x20) : c; });
    return folded;
}

qsizetype pieceEnd(QByteArrayView data)
{
    // Looked for near the end only: what is left over is read again with the next piece.
    constexpr qsizetype lookBack = 64 * 1024;
    const qsizetype stop = std::max<qsizetype>(1, data.size() - lookBack);
    for (qsizetype i = data.size() - 1; i >= stop; --i) {
        if (static_cast<unsigned char>(data.at(i)) < 0x80)
            return i;
    }
    // No ASCII near the end (a long run of lyrics): the end of the last whole character.
    for (qsizetype i = data.size() - 1; i >= stop; --i) {
        if ((static_cast<unsigned char>(data.at(i)) & 0xC0) != 0x80)
            return i;
    }
    return 0;
}

PieceSearch::PieceSearch(const QStringList &words)
    : m_missing(utf8Words(words))
{
}

bool PieceSearch::feed(QByteArrayView piece)
{
    if (foundAll())
        return true;
    QByteArray text = m_tail + normalizedUtf8(piece);
    const std::string_view view(text.constData(), size_t(text.size()));
    m_missing.removeIf([view](const QByteArray &word) { return view.find(std::string_view(word.constData(), size_t(word.size()))) != std::string_view::npos; });
    // A word not found yet may begin within the last bytes of this piece: as many as the longest
    // such word has, less one, are searched again with the next.
    qsizetype longest = 0;
    for (const QByteArray &word : std::as_const(m_missing))
        longest = std::max(longest, word.size());
    m_tail = text.right(std::max<qsizetype>(0, longest - 1));
    return foundAll();
}

} // namespace TextSearch
