#include "models/relate_song_to_playlist.h"

#include "models/row_reader.h"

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
    entry.note = optionalText(row, QStringLiteral("note"));
    entry.capo = static_cast<int>(optionalInteger(row, QStringLiteral("capo"), -1));
    return entry;
}
