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
    return RelateSongToPlaylist{requireText(row, QStringLiteral("songId")),
                                requireText(row, QStringLiteral("playlistId")),
                                requireInteger(row, QStringLiteral("songKey")),
                                requireInteger(row, QStringLiteral("itemSort"))};
}
