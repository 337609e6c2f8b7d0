#include "models/relate_song_to_playlist.h"

#include "models/row_reader.h"
#include "util/music_ranges.h"

DatabaseMap RelateSongToPlaylist::toDatabaseJson() const
{
    return {{QStringLiteral("songId"), songId},
            {QStringLiteral("playlistId"), playlistId},
            {QStringLiteral("songKey"), songKey},
            {QStringLiteral("itemSort"), itemSort}};
}

RelateSongToPlaylist RelateSongToPlaylist::fromDatabaseJson(const DatabaseRow &row)
{
    RelateSongToPlaylist entry{requireText(row, QStringLiteral("songId")),
                               requireText(row, QStringLiteral("playlistId")),
                               requireInteger(row, QStringLiteral("songKey")),
                               requireInteger(row, QStringLiteral("itemSort"))};
    // Joined in from our own table; an entry without a row there has neither.
    // Read whole and by the one reading rule (see MusicRanges); the note on one line.
    unsigned outOfRange = 0;
    entry.note = MusicRanges::readNote(optionalText(row, QStringLiteral("note")), &outOfRange);
    entry.capo = MusicRanges::readEntryCapo(optionalInteger(row, QStringLiteral("capo"), -1), &outOfRange);
    entry.outOfRange = static_cast<int>(outOfRange);
    return entry;
}
