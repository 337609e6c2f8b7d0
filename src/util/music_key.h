#pragma once

#include "util/chord_source_util.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// The key shift of a set-list entry: whole semitones from −7 to +7.
namespace KeyShift {
inline constexpr int minimum = -7;
inline constexpr int maximum = 7;

// A stored value held within minimum … maximum.
int clamp(qint64 keyShift);
// As written for people: "+2", "−3" (a minus sign), "0".
QString text(qint64 keyShift);
} // namespace KeyShift

// How long a song or a set plays, as written for people: "3:05", "48:30", and "1:02:05" from an
// hour on; empty for 0 or less (not known).
namespace SongLength {
QString text(int seconds);
} // namespace SongLength

// How this computer wants chords spelt (the setting "sheet/spelling"): Auto spells each sheet in
// the accidentals of the key it is shown in, Sharp and Flat force one kind on every sheet.
enum class ChordSpelling { Auto, Sharp, Flat };

namespace ChordSpellingSetting {
// "auto", "sharp", "flat"; anything else reads as Auto.
ChordSpelling fromText(QStringView text);
QString toText(ChordSpelling spelling);
} // namespace ChordSpellingSetting

// A musical key as a chart names it: a tonic spelt as a letter with an optional sharp or flat, in
// major or minor ("A", "Bb", "F#m", "C#m"). The empty key stands for "not known".
class MusicKey
{
public:
    MusicKey() = default;

    // Reads a key as a chart or a person writes it: a letter A–G, then "#", "♯", "b" or "♭", then
    // "m" for minor; blanks around it are ignored. Anything else is the empty key.
    static MusicKey parse(QStringView text);
    // The 24 keys in the spelling the fewest accidentals give, majors then minors, each from C up:
    // what a key picker lists.
    static QList<MusicKey> all();

    bool isValid() const { return m_letter >= 0; }
    // 0 (C) … 11 (B); -1 for the empty key.
    int pitch() const;
    bool isMinor() const { return m_minor; }
    // Sharps (> 0) or flats (< 0) in the key signature of this spelling; "Gb" is −6, "F#" +6.
    int signature() const;

    // The key moved by `semitones`, spelt with the fewest accidentals (a shift of Bb by +2 is C, of
    // A by +1 Bb; F#/Gb is F#, D#m/Ebm is Ebm). Moved by 0 (or 12) it keeps its own spelling where
    // both spellings are as short ("Gb" stays "Gb"), and takes the shorter one otherwise.
    MusicKey shifted(int semitones) const;
    // The same key spelt with sharps (or flats) where its name has the other accidental.
    MusicKey spelt(ChordSourceUtil::Accidentals accidentals) const;
    // The accidentals the key's chords are spelt with: the key signature's (C and Am: AsWritten).
    ChordSourceUtil::Accidentals accidentals() const;

    // "Bb", "F#m": as a chart writes it. Empty for the empty key.
    QString chartName() const;
    // "B♭", "F♯m": as the screens and paper show it. Empty for the empty key.
    QString displayName() const;

    friend bool operator==(const MusicKey &, const MusicKey &) = default;

private:
    MusicKey(int letter, int accidental, bool minor)
        : m_letter(letter)
        , m_accidental(accidental)
        , m_minor(minor)
    {
    }
    static MusicKey fewestAccidentals(int pitch, bool minor);

    int m_letter = -1;     // 0 C, 1 D, 2 E, 3 F, 4 G, 5 A, 6 B
    int m_accidental = 0;  // −1 flat, 0 natural, +1 sharp
    bool m_minor = false;
};

// What a sheet shows of its key, worked out once from the song's key, the key shift, the capo and
// the spelling preference: the sounding key (the song's key moved by the shift), the shapes played
// with the capo (the sounding key moved down by the capo) and how the chords are moved and spelt.
// With a capo the chords on the sheet are the shapes to play.
class SheetKey
{
public:
    SheetKey() = default;
    SheetKey(QStringView musicKey, int keyShift, int capo, ChordSpelling spelling);

    // The song's key, the key it sounds in and the key of the shapes, each spelt as the sheet names
    // it (the fewest accidentals, or the ones the preference forces); empty when the song's key is
    // not known.
    MusicKey original() const { return m_original; }
    MusicKey sounding() const { return m_sounding; }
    MusicKey shapes() const { return m_shapes; }
    int keyShift() const { return m_keyShift; }
    int capo() const { return m_capo; }

    // The semitones every chord of the chart moves by: the key shift less the capo, −6 … +5.
    int chordShift() const { return m_chordShift; }
    ChordSourceUtil::Accidentals accidentals() const { return m_accidentals; }
    // One chord of the chart as the sheet shows it.
    QString chord(QStringView chord) const;

    // 「キー G → A・カポ 2（G の形）」: the song's key and, when moved, the key it sounds in; the
    // capo and the shapes' key. 「キー A」 without capo; without the song's key, the shift
    // (「キー +5・カポ 2」, 「カポ 2」 when not moved); empty with neither.
    QString text() const;
    // Short, for a line about another song: 「A・カポ 2」; 「キー +2」 (the key shift) when the
    // song's key is not known.
    QString shortText() const;

private:
    MusicKey m_original;
    MusicKey m_sounding;
    MusicKey m_shapes;
    int m_keyShift = 0;
    int m_capo = 0;
    int m_chordShift = 0;
    ChordSourceUtil::Accidentals m_accidentals = ChordSourceUtil::Accidentals::AsWritten;
};
