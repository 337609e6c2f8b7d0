// Reads arbitrary keys and chords and checks what must always hold: a key reads back from its
// chart name, a shown key is spelt with at most six accidentals, and a chord on a sheet sounds
// where convertKey puts it, only its root and bass note spelt anew.
#include "util/music_key.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QString decode(const uint8_t *data, size_t size)
{
    // Bytes below 16 stand for what keys and chords are made of (a lone surrogate too), others
    // for themselves.
    static const char16_t tokens[16] = {
        u'C', u'D', u'E', u'F', u'G', u'A', u'B', u'#', u'b', u'm', u'/', u'\u266D', u'\u266F', u' ', u'7', char16_t(0xD800),
    };
    QString text;
    for (size_t i = 0; i < size; ++i)
        text += QChar(data[i] < 16 ? tokens[data[i]] : char16_t(data[i]));
    return text;
}

int rootPitch(QStringView chord)
{
    if (chord.isEmpty())
        return -1;
    const qsizetype length = chord.size() > 1 && (chord[1] == u'#' || chord[1] == u'b') ? 2 : 1;
    return MusicKey::parse(chord.first(length)).pitch();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const int keyShift = int(int8_t(data[0]));
    const int capo = int(int8_t(data[1]));
    const auto spelling = ChordSpelling(data[2] % 3);
    const size_t split = 4 + data[3] % 8;
    if (size < split)
        return 0;
    const QString keyText = decode(data + 4, split - 4);
    const QString chord = decode(data + split, size - split);

    const MusicKey key = MusicKey::parse(keyText);
    if (key.isValid()) {
        check(MusicKey::parse(key.chartName()) == key);
        check(MusicKey::parse(key.displayName()) == key);
        const MusicKey shown = key.shifted(keyShift);
        check(shown.isValid() && shown.isMinor() == key.isMinor());
        check(std::abs(shown.signature()) <= 6);
        check(shown.pitch() == ((key.pitch() + keyShift) % 12 + 12) % 12);
    }

    const SheetKey sheet(keyText, keyShift, capo, spelling);
    check(sheet.capo() >= 0 && sheet.capo() <= 11);
    check(sheet.chordShift() >= -6 && sheet.chordShift() <= 5);
    check(sheet.sounding().isValid() == key.isValid() && sheet.shapes().isValid() == key.isValid());
    check(sheet.text().isEmpty() == (!key.isValid() && sheet.capo() == 0 && sheet.keyShift() == 0));
    check(!sheet.shortText().isEmpty());

    const QString shown = sheet.chord(chord);
    const QString moved = ChordSourceUtil::convertKey(chord, sheet.chordShift());
    // Two accidentals in a row read two ways ("Cbb": C♭ then "b", or C then "bb"; "B##"), so such
    // a chord has no single root to compare.
    const bool doubled = chord.contains(QStringLiteral("bb")) || chord.contains(QStringLiteral("##"))
        || chord.contains(QStringLiteral("#b")) || chord.contains(QStringLiteral("b#"));
    if (!doubled)
        check(rootPitch(shown) == rootPitch(moved));
    check(shown.size() >= moved.size() - 2 && shown.size() <= moved.size() + 2);
    if (sheet.accidentals() == ChordSourceUtil::Accidentals::AsWritten)
        check(shown == moved);
    return 0;
}
