// Feeds arbitrary text to the ChordPro reader. It must never crash or hang, and what we write of
// whatever it read must read back to the very same file: export(import(x)) is stable.
#include "util/chordpro.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte picks a key shift, so transposed exports are covered too.
    if (size == 0)
        return 0;
    const int keyShift = int(data[0] % 15) - 7;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder(QByteArrayView(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));

    const ChordPro::ReadResult first = ChordPro::read(text);
    const QList<int> keys(first.songs.size(), keyShift);
    const QString written = ChordPro::write(first.songs, keys);
    const ChordPro::ReadResult second = ChordPro::read(written);
    if (second.songs.size() != first.songs.size() || !second.dropped.isEmpty())
        std::abort();
    if (ChordPro::write(second.songs, {}) != written)
        std::abort();
    return 0;
}
