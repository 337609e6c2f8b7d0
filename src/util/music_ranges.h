#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The ranges of a song's and a set-list entry's music, as the library holds them, and the typed
// forms of the tempo and the length. Pure: the song form, the store's checks (MusicFields) and
// the ChordPro codec read them here.
namespace MusicRanges {

inline constexpr int capoMaximum = 11;
inline constexpr int tempoMinimum = 20;
inline constexpr int tempoMaximum = 300;
// 99:59, as m:ss shows it.
inline constexpr int lengthMaximum = 99 * 60 + 59;
inline constexpr int timeSignatureMaximum = 10;
inline constexpr int noteMaximum = 100;

// Each takes the value as wide as the library stores it (64 bits), so that no value out of range
// can pass for one in range by being cut to an int on the way.
inline bool capoInRange(qint64 capo) { return capo >= 0 && capo <= capoMaximum; }
// −1 (the song's own) or 0–11.
inline bool entryCapoInRange(qint64 capo) { return capo == -1 || capoInRange(capo); }
// 0 (not known) or 20–300.
inline bool tempoInRange(qint64 tempo) { return tempo == 0 || (tempo >= tempoMinimum && tempo <= tempoMaximum); }
inline bool lengthInRange(qint64 seconds) { return seconds >= 0 && seconds <= lengthMaximum; }
// A time signature as a chart writes it: beats over a note value ("4/4", "6/8", "7/8", "3+2+2/8"),
// in ASCII digits, each count of beats 1–99 and the note value 1, 2, 4, 8, 16, 32 or 64; at most
// 10 characters. The empty text (not known) is in range too.
bool timeSignatureInRange(QStringView text);

// The music fields a song or an entry holds, as flags: which of them a stored record held out of
// its range (and were read as not known), or which one a check refused.
enum class MusicField : unsigned {
    Key = 1,
    Capo = 2,
    Tempo = 4,
    TimeSignature = 8,
    Length = 16,
    Note = 32,
};
// The fields' names as the forms label them, joined: 「カポ・長さ」; empty for none.
QString fieldNames(unsigned fields);
// 「入力された値が範囲外です（カポ・長さ）。」: the one text that tells a value out of range, with
// the fields it concerns (without them when `fields` is 0).
QString outOfRangeText(unsigned fields);
// What an editor says of a record whose stored values were read by the rule below:
// 「入力された値が範囲外です（カポ・長さ）。表示している値で保存されます。」; empty for none.
QString readAsShownText(unsigned fields);

// The reading rule for every stored music value, wherever it comes from (the library, a screen's
// properties, a file): a value in range is read as it is, a value out of range as "not known" —
// no capo (0), no tempo (0), no length (0), no time signature, no key, the song's own capo for an
// entry — never clamped to the nearest value and never wrapped. `outOfRange`, when given,
// collects the field of a value so read. A note is read on one line and, past 100 characters, cut.
int readCapo(qint64 capo, unsigned *outOfRange = nullptr);
int readEntryCapo(qint64 capo, unsigned *outOfRange = nullptr);
int readTempo(qint64 tempo, unsigned *outOfRange = nullptr);
int readLength(qint64 seconds, unsigned *outOfRange = nullptr);
QString readTimeSignature(const QString &text, unsigned *outOfRange = nullptr);
// The key as a chart writes it ("B♭" → "Bb").
QString readKey(const QString &text, unsigned *outOfRange = nullptr);
QString readNote(const QString &text, unsigned *outOfRange = nullptr);

// A length as m:ss ("4:05"); empty for 0 (not known).
QString lengthText(int seconds);
// A length typed as m:ss (full-width digits and colon too, as an input method types them): its
// seconds, 0 for an empty text, nothing for a text that is no length or lies outside 0–99:59.
std::optional<int> parseLength(const QString &text);
// A tempo typed in beats per minute: 0 for an empty text, nothing for a text that is no whole
// number of 20–300.
std::optional<int> parseTempo(const QString &text);

} // namespace MusicRanges
