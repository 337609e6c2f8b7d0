#include "services/music_fields.h"

#include "util/music_key.h"
#include "util/text_rules.h"


namespace MusicFields {

Song checked(Song song)
{
    if (!song.musicKey.trimmed().isEmpty()) {
        const MusicKey key = MusicKey::parse(song.musicKey);
        if (!key.isValid())
            throw MusicFieldError("the song's key is no key: " + song.musicKey.toStdString());
        song.musicKey = key.chartName();
    } else {
        song.musicKey.clear();
    }
    if (song.capo < 0 || song.capo > capoMaximum)
        throw MusicFieldError("the song's capo is out of range: " + std::to_string(song.capo));
    if (song.tempo != 0 && (song.tempo < tempoMinimum || song.tempo > tempoMaximum))
        throw MusicFieldError("the song's tempo is out of range: " + std::to_string(song.tempo));
    if (song.lengthSeconds < 0 || song.lengthSeconds > lengthMaximum)
        throw MusicFieldError("the song's length is out of range: " + std::to_string(song.lengthSeconds));
    song.timeSignature = TextRules::oneLine(song.timeSignature).trimmed();
    if (TextRules::characterCount(song.timeSignature) > timeSignatureMaximum)
        throw MusicFieldError("the song's time signature is too long");
    return song;
}

RelateSongToPlaylist checked(RelateSongToPlaylist entry)
{
    entry.note = TextRules::oneLine(entry.note);
    if (TextRules::characterCount(entry.note) > noteMaximum)
        throw MusicFieldError("the entry's note is longer than 100 characters");
    if (entry.capo < -1 || entry.capo > capoMaximum)
        throw MusicFieldError("the entry's capo is out of range: " + std::to_string(entry.capo));
    return entry;
}

} // namespace MusicFields
