#pragma once

#include "models/relate_song_to_playlist.h"
#include "models/song.h"

#include <optional>
#include <stdexcept>

// Raised when a song's or an entry's music holds a value out of its range; nothing is stored then.
class MusicFieldError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// The ranges of a song's and a set-list entry's music, held below the screens so that no caller
// (an editor, an import) stores a value the others cannot show.
namespace MusicFields {

inline constexpr int capoMaximum = 11;
inline constexpr int tempoMinimum = 20;
inline constexpr int tempoMaximum = 300;
// 99:59, as m:ss shows it.
inline constexpr int lengthMaximum = 99 * 60 + 59;
inline constexpr int timeSignatureMaximum = 10;
inline constexpr int noteMaximum = 100;

// The song as it is stored: the key in the spelling charts use ("B♭" → "Bb"), the time signature
// on one line without blanks around it. Throws MusicFieldError for a key that is no key, a capo
// outside 0–11, a tempo that is neither 0 nor 20–300, a length outside 0–99:59 or a time signature
// longer than 10 characters.
Song checked(Song song);
// The entry as it is stored: the note on one line. Throws MusicFieldError for a note longer than
// 100 characters or a capo that is neither -1 (the song's own) nor 0–11.
RelateSongToPlaylist checked(RelateSongToPlaylist entry);

// A length as m:ss ("4:05"); empty for 0 (not known).
QString lengthText(int seconds);
// A length typed as m:ss (or whole minutes and seconds in full-width digits): its seconds, 0 for
// an empty text, nothing for a text that is no length or lies outside 0–99:59.
std::optional<int> parseLength(const QString &text);
// A tempo typed in beats per minute: 0 for an empty text, nothing for a text that is no whole
// number of 20–300.
std::optional<int> parseTempo(const QString &text);

} // namespace MusicFields
