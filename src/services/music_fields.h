#pragma once

#include "models/relate_song_to_playlist.h"
#include "models/song.h"
#include "util/music_ranges.h"

#include <stdexcept>

// Raised when a song's or an entry's music holds a value out of its range; nothing is stored then.
// It names the field (MusicRanges::MusicField), so that the user is told which one.
class MusicFieldError : public std::invalid_argument
{
public:
    MusicFieldError(MusicRanges::MusicField field, const std::string &what)
        : std::invalid_argument(what)
        , m_field(field)
    {
    }
    MusicRanges::MusicField field() const { return m_field; }

private:
    MusicRanges::MusicField m_field;
};

// The checks of a song's and a set-list entry's music (ranges in MusicRanges), held below the
// screens so that no caller (an editor, an import) stores a value the others cannot show.
namespace MusicFields {

using namespace MusicRanges;

// The song as it is stored: the key in the spelling charts use ("B♭" → "Bb"), the time signature
// on one line without blanks around it. Throws MusicFieldError for a key that is no key, a capo
// outside 0–11, a tempo that is neither 0 nor 20–300, a length outside 0–99:59 or a time signature
// that is none (see MusicRanges::timeSignatureInRange): what the reading rule would read as not
// known is never stored.
Song checked(Song song);
// The entry as it is stored: the note on one line. Throws MusicFieldError for a note longer than
// 100 characters or a capo that is neither -1 (the song's own) nor 0–11.
RelateSongToPlaylist checked(RelateSongToPlaylist entry);

} // namespace MusicFields
