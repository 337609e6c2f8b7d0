// Searching a text piece by piece, as a very large chord sheet is searched while it is read, must
// find what searching it whole finds. The input is a text and a query taken from it; the text is
// cut into slices of sizes the input chooses, each ended where pieceEnd says, the way the store
// reads a large sheet. Where a slice held no ASCII character near its end (pieceEnd then cuts
// after the last whole character, and a compatibility composition across that cut can differ), only
// the absence of a crash is checked: a sheet always has line ends within far less than that.
#include "util/text_search.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const QByteArray text = QString::fromUtf8(reinterpret_cast<const char *>(data) + 4, qsizetype(size) - 4).toUtf8();
    const QString decoded = QString::fromUtf8(text);
    // The query: a stretch of the text itself, so that words are often found (and sometimes not,
    // when the stretch runs over a cut of the whole text's own words).
    const qsizetype from = decoded.isEmpty() ? 0 : data[0] % decoded.size();
    const QString query = decoded.mid(from, 1 + data[1] % 12) + (data[3] & 1 ? QStringLiteral(" z") : QString());
    const QStringList words = TextSearch::queryWords(query);
    const bool whole = TextSearch::matches(TextSearch::normalizedUtf8(text), words);

    TextSearch::PieceSearch pieces(words);
    const qsizetype sliceSize = 1 + data[2] % 64;
    bool safeCuts = true;
    QByteArray buffer;
    qsizetype offset = 0;
    while (offset < text.size()) {
        const qsizetype bytes = std::min(sliceSize, text.size() - offset);
        buffer += text.mid(offset, bytes);
        offset += bytes;
        qsizetype end = offset == text.size() ? buffer.size() : TextSearch::pieceEnd(buffer);
        // Nothing that may end a piece yet (a few bytes of one character): read on.
        if (end == 0)
            continue;
        if (end < 0 || end > buffer.size())
            std::abort();
        if (end < buffer.size() && static_cast<unsigned char>(buffer.at(end)) >= 0x80)
            safeCuts = false;
        pieces.feed(QByteArrayView(buffer.constData(), end));
        buffer.remove(0, end);
    }
    if (safeCuts && pieces.foundAll() != whole)
        std::abort();
    return 0;
}
