// Feeds arbitrary text to the ChordPro reader. It must never crash or hang, what we write of
// whatever it read must read back without loss, and from the second export on the file is stable:
// export(import(e)) == e. (The first export may respell: a chord kept as written at its own pitch
// is spelt by the key's accidentals once the capo has moved it on the way in.)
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
    const QString again = ChordPro::write(second.songs, {});
    const ChordPro::ReadResult third = ChordPro::read(again);
    if (third.songs.size() != first.songs.size() || !third.dropped.isEmpty())
        std::abort();
    if (ChordPro::write(third.songs, {}) != again)
        std::abort();
    return 0;
}
