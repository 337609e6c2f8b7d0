#include "util/utf8_validation.h"

#include <cstring>

namespace Utf8 {

qsizetype firstInvalidByte(QByteArrayView bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype at = 0;
    while (at < size) {
        // Runs of ASCII, eight bytes at a time: most of a chord sheet is.
        while (at + 8 <= size) {
            quint64 word;
            std::memcpy(&word, data + at, sizeof word);
            if (word & 0x8080808080808080ULL)
                break;
            at += 8;
        }
        if (at >= size)
            break;
        const unsigned char lead = data[at];
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // The well-formed sequences, as the Unicode standard tabulates them: the range allowed
        // for the second byte depends on the lead byte; later bytes are 0x80 … 0xBF.
        qsizetype length = 0;
        unsigned char secondLow = 0x80;
        unsigned char secondHigh = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                secondLow = 0xA0;
            else if (lead == 0xED)
                secondHigh = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                secondLow = 0x90;
            else if (lead == 0xF4)
                secondHigh = 0x8F;
        } else {
            return at;
        }
        if (at + length > size)
            return at;
        if (data[at + 1] < secondLow || data[at + 1] > secondHigh)
            return at;
        for (qsizetype i = 2; i < length; ++i)
            if (data[at + i] < 0x80 || data[at + i] > 0xBF)
                return at;
        at += length;
    }
    return -1;
}

} // namespace Utf8
