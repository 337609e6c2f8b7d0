#pragma once

#include <QString>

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

inline bool capoInRange(int capo) { return capo >= 0 && capo <= capoMaximum; }
// 0 (not known) or 20–300.
inline bool tempoInRange(int tempo) { return tempo == 0 || (tempo >= tempoMinimum && tempo <= tempoMaximum); }
inline bool lengthInRange(int seconds) { return seconds >= 0 && seconds <= lengthMaximum; }

// A length as m:ss ("4:05"); empty for 0 (not known).
QString lengthText(int seconds);
// A length typed as m:ss (full-width digits and colon too, as an input method types them): its
// seconds, 0 for an empty text, nothing for a text that is no length or lies outside 0–99:59.
std::optional<int> parseLength(const QString &text);
// A tempo typed in beats per minute: 0 for an empty text, nothing for a text that is no whole
// number of 20–300.
std::optional<int> parseTempo(const QString &text);

} // namespace MusicRanges
