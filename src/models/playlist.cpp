/*
 * Turns a playlist into a database map and back; reading throws RowReadError when itemSort is not
 * an integer, while a NULL text reads as empty.
 */
#include "models/playlist.h"

#include "models/row_reader.h"

DatabaseMap Playlist::toDatabaseJson() const
{
    return {{QStringLiteral("playlistId"), playlistId},
            {QStringLiteral("name"), name},
            {QStringLiteral("itemSort"), itemSort}};
}

Playlist Playlist::fromDatabaseJson(const DatabaseRow &row)
{
    return Playlist{requireText(row, QStringLiteral("playlistId")), requireText(row, QStringLiteral("name")),
                    requireInteger(row, QStringLiteral("itemSort"))};
}
