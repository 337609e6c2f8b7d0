/*
 * Normalizes a song's or an entry's music and checks it, working on a copy that is returned only
 * when all checks pass. The first value found out of range ends the work with an exception, so a
 * song with a bad key and a bad capo reports the key.
 */
#include "services/music_fields.h"

#include "util/music_key.h"
#include "util/text_rules.h"


namespace MusicFields {

Song checked(Song song)
{
    if (!song.musicKey.trimmed().isEmpty()) {
        const MusicKey key = MusicKey::parse(song.musicKey);
        if (!key.isValid())
            throw MusicFieldError(MusicField::Key, "the song's key is no key: " + song.musicKey.toStdString());
        song.musicKey = key.chartName();
    } else {
        // A key of nothing but blanks counts as no key and is emptied, not refused.
        song.musicKey.clear();
    }
    if (!capoInRange(song.capo))
        throw MusicFieldError(MusicField::Capo, "the song's capo is out of range: " + std::to_string(song.capo));
    if (!tempoInRange(song.tempo))
        throw MusicFieldError(MusicField::Tempo, "the song's tempo is out of range: " + std::to_string(song.tempo));
    if (!lengthInRange(song.lengthSeconds))
        throw MusicFieldError(MusicField::Length, "the song's length is out of range: " + std::to_string(song.lengthSeconds));
    // Cleaned before the test, so that the tested text is exactly the stored one.
    song.timeSignature = TextRules::oneLine(song.timeSignature).trimmed();
    if (!timeSignatureInRange(song.timeSignature))
        throw MusicFieldError(MusicField::TimeSignature, "the song's time signature is none");
    return song;
}

RelateSongToPlaylist checked(RelateSongToPlaylist entry)
{
    entry.note = TextRules::oneLine(entry.note);
    if (TextRules::characterCount(entry.note) > noteMaximum)
        throw MusicFieldError(MusicField::Note, "the entry's note is longer than 100 characters");
    if (!entryCapoInRange(entry.capo))
        throw MusicFieldError(MusicField::Capo, "the entry's capo is out of range: " + std::to_string(entry.capo));
    return entry;
}

} // namespace MusicFields
