/*
 * Works out keys, their spelling and what a sheet says of them, and formats lengths and key shifts
 * as text. A MusicKey is a letter index, an accidental and a minor flag; pitch and signature are
 * computed from the small tables at the top, and shifted and spelt choose among the names of one
 * pitch. SheetKey's constructor chains these: it parses the song's key, shifts it, respells it,
 * takes off the capo and settles the accidentals, and chord, text and shortText then only read the
 * stored result.
 */
#include "util/music_key.h"

#include "util/music_ranges.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

using Accidentals = ChordSourceUtil::Accidentals;

constexpr std::array<char16_t, 7> letters = {u'C', u'D', u'E', u'F', u'G', u'A', u'B'};
// Semitones above C, at the same index as `letters`; the signature tables below share that index
// too.
constexpr std::array<int, 7> letterPitches = {0, 2, 4, 5, 7, 9, 11};
// Key signatures of the natural letters: sharps (> 0) or flats (< 0) of the major and minor key.
constexpr std::array<int, 7> majorSignatures = {0, 2, 4, -1, 1, 3, 5};
constexpr std::array<int, 7> minorSignatures = {-3, -1, 1, -4, -2, 0, 2};

int wrap(int semitones)
{
    // C++ keeps the sign of the dividend, so -1 % 12 is -1; adding 12 and reducing again gives 11.
    return (semitones % 12 + 12) % 12;
}

int letterOf(QChar c)
{
    const auto found = std::find(letters.begin(), letters.end(), c.unicode());
    return found == letters.end() ? -1 : int(found - letters.begin());
}

} // namespace

int KeyShift::clamp(qint64 keyShift)
{
    // Held in range while still 64 bits wide, so the narrowing to int can't change the value.
    return int(std::clamp<qint64>(keyShift, minimum, maximum));
}

QString SongLength::text(int seconds)
{
    if (seconds <= 0)
        return {};
    const int hours = seconds / 3600;
    const int minutes = seconds / 60 % 60;
    const QString rest = QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (hours == 0)
        return QString::number(minutes) + u':' + rest;
    return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(rest);
}

QString KeyShift::text(qint64 keyShift)
{
    if (keyShift > 0)
        return QStringLiteral("+") + QString::number(keyShift);
    if (keyShift < 0)
        return QStringLiteral("\u2212") + QString::number(-keyShift);
    return QStringLiteral("0");
}

ChordSpelling ChordSpellingSetting::fromText(QStringView text)
{
    if (text == u"sharp")
        return ChordSpelling::Sharp;
    if (text == u"flat")
        return ChordSpelling::Flat;
    return ChordSpelling::Auto;
}

QString ChordSpellingSetting::toText(ChordSpelling spelling)
{
    switch (spelling) {
    case ChordSpelling::Sharp:
        return QStringLiteral("sharp");
    case ChordSpelling::Flat:
        return QStringLiteral("flat");
    case ChordSpelling::Auto:
        break;
    }
    return QStringLiteral("auto");
}

MusicKey MusicKey::parse(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return {};
    const int letter = letterOf(text.front());
    if (letter < 0)
        return {};
    qsizetype at = 1;
    int accidental = 0;
    if (at < text.size()) {
        const char16_t c = text[at].unicode();
        if (c == u'#' || c == u'\u266F')
            accidental = 1;
        else if (c == u'b' || c == u'\u266D')
            accidental = -1;
        if (accidental != 0)
            ++at;
    }
    bool minor = false;
    if (at < text.size() && text[at] == u'm') {
        minor = true;
        ++at;
    }
    // Anything left over refuses the whole text: in "Cmaj7" the "m" is taken as minor, but "aj7"
    // remains, so the key is empty.
    if (at != text.size())
        return {};
    return MusicKey(letter, accidental, minor);
}

QList<MusicKey> MusicKey::all()
{
    QList<MusicKey> keys;
    keys.reserve(24);
    for (const bool minor : {false, true}) {
        for (int pitch = 0; pitch < 12; ++pitch)
            keys.append(fewestAccidentals(pitch, minor));
    }
    return keys;
}

int MusicKey::pitch() const
{
    return isValid() ? wrap(letterPitches[m_letter] + m_accidental) : -1;
}

int MusicKey::signature() const
{
    if (!isValid())
        return 0;
    // An accidental on the tonic moves all seven notes, hence 7 per step: F# is -1 + 7 = 6 sharps,
    // Gb is 1 - 7 = -6, six flats.
    return (m_minor ? minorSignatures : majorSignatures)[m_letter] + 7 * m_accidental;
}

MusicKey MusicKey::fewestAccidentals(int pitch, bool minor)
{
    MusicKey best;
    for (int letter = 0; letter < 7; ++letter) {
        for (int accidental = -1; accidental <= 1; ++accidental) {
            // Needs `pitch` in 0 … 11, otherwise no name matches and the result is the empty key.
            // For pitch 1 in major, C# has 7 sharps and Db 2 - 7 = -5, so Db wins.
            if (wrap(letterPitches[letter] + accidental) != pitch)
                continue;
            const MusicKey candidate(letter, accidental, minor);
            const int length = std::abs(candidate.signature());
            const int bestLength = std::abs(best.signature());
            // Between two as short, a major key takes sharps (F#, not Gb) and a minor key flats
            // (Ebm, not D#m).
            const bool tieWon = length == bestLength && (minor ? candidate.signature() < 0 : candidate.signature() > 0);
            // The empty key has signature 0, which no candidate could beat, so the first match is
            // taken regardless of length.
            if (!best.isValid() || length < bestLength || tieWon)
                best = candidate;
        }
    }
    return best;
}

MusicKey MusicKey::shifted(int semitones) const
{
    if (!isValid())
        return {};
    const MusicKey shortest = fewestAccidentals(wrap(pitch() + semitones), m_minor);
    // Gb moved by 0 has 6 against F#'s 6 and is kept; C# has 7 against Db's 5 and becomes Db.
    if (wrap(semitones) == 0 && std::abs(signature()) == std::abs(shortest.signature()))
        return *this;
    return shortest;
}

MusicKey MusicKey::spelt(Accidentals accidentals) const
{
    if (!isValid() || accidentals == Accidentals::AsWritten)
        return *this;
    const int wanted = accidentals == Accidentals::Sharps ? 1 : -1;
    if (m_accidental == 0 || m_accidental == wanted)
        return *this;
    const int target = pitch();
    // A natural letter comes first, so Cb asked for in sharps becomes B. Otherwise a neighbouring
    // letter is tried: Bb has pitch 10, and A (9) plus one sharp gives A#.
    for (int letter = 0; letter < 7; ++letter) {
        if (letterPitches[letter] == target)
            return MusicKey(letter, 0, m_minor);
    }
    for (int letter = 0; letter < 7; ++letter) {
        if (wrap(letterPitches[letter] + wanted) == target)
            return MusicKey(letter, wanted, m_minor);
    }
    return *this;
}

Accidentals MusicKey::accidentals() const
{
    const int keySignature = signature();
    if (keySignature > 0)
        return Accidentals::Sharps;
    if (keySignature < 0)
        return Accidentals::Flats;
    return Accidentals::AsWritten;
}

namespace {

// A key's name: its letter, `sharp` or `flat` for its accidental, "m" for minor.
QString keyName(int letter, int accidental, bool minor, QChar sharp, QChar flat)
{
    QString name{QChar(letters[letter])};
    if (accidental != 0)
        name += accidental > 0 ? sharp : flat;
    if (minor)
        name += u'm';
    return name;
}

} // namespace

QString MusicKey::chartName() const
{
    return isValid() ? keyName(m_letter, m_accidental, m_minor, u'#', u'b') : QString();
}

QString MusicKey::displayName() const
{
    return isValid() ? keyName(m_letter, m_accidental, m_minor, u'\u266F', u'\u266D') : QString();
}

SheetKey::SheetKey(QStringView musicKey, int keyShift, int capo, ChordSpelling spelling)
    : m_keyShift(keyShift)
    , m_capo(MusicRanges::readCapo(capo))
{
    // Uses the capo as read, not as given, since readCapo turns one out of range into 0. The
    // wrapped 0 … 11 is then folded to the shorter way round: a shift of 7 without capo becomes
    // -5, and 6 becomes -6.
    const int chordShift = wrap(keyShift - m_capo);
    m_chordShift = chordShift > 5 ? chordShift - 12 : chordShift;

    const Accidentals forced = spelling == ChordSpelling::Sharp ? Accidentals::Sharps
        : spelling == ChordSpelling::Flat                       ? Accidentals::Flats
                                                                : Accidentals::AsWritten;
    const MusicKey written = MusicKey::parse(musicKey);
    if (!written.isValid()) {
        m_accidentals = forced;
        return;
    }
    m_original = written.shifted(0).spelt(forced);
    m_sounding = written.shifted(keyShift).spelt(forced);
    // For a song in G with shift 2 and capo 2 the sheet sounds in A, the shapes are G again and
    // the chord shift is 0.
    m_shapes = m_capo > 0 ? m_sounding.shifted(-m_capo).spelt(forced) : m_sounding;
    m_accidentals = forced;
    // C and Am have no accidentals of their own: the chords keep those of the key they come from.
    for (const MusicKey &key : {m_shapes, m_sounding, m_original}) {
        if (m_accidentals == Accidentals::AsWritten)
            m_accidentals = key.accidentals();
    }
}

QString SheetKey::chord(QStringView chord) const
{
    return ChordSourceUtil::moveChord(chord, m_chordShift, m_accidentals);
}

QString SheetKey::text() const
{
    QStringList parts;
    if (m_original.isValid()) {
        QString key = QStringLiteral("キー ");
        // Compared modulo 12, as a move by a whole octave would name one key twice.
        if (wrap(m_keyShift) != 0)
            key += m_original.displayName() + QStringLiteral(" → ");
        parts << key + m_sounding.displayName();
    } else if (m_keyShift != 0) {
        // Without a key of its own a sheet still says how far it is moved.
        parts << QStringLiteral("キー ") + KeyShift::text(m_keyShift);
    }
    if (m_capo > 0) {
        QString capo = QStringLiteral("カポ ") + QString::number(m_capo);
        if (m_shapes.isValid())
            capo += QStringLiteral("（%1 の形）").arg(m_shapes.displayName());
        parts << capo;
    }
    return parts.join(u'・');
}

QString SheetKey::shortText() const
{
    QString text = m_sounding.isValid() ? m_sounding.displayName() : QStringLiteral("キー ") + KeyShift::text(m_keyShift);
    if (m_capo > 0)
        text += QStringLiteral("・カポ ") + QString::number(m_capo);
    return text;
}
