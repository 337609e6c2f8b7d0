#include "models/song.h"

#include "models/row_reader.h"

DatabaseMap Song::toDatabaseJson() const
{
    // "itemsort" in lower case: SQLite matches column names without regard to case.
    return {{QStringLiteral("songId"), songId},
            {QStringLiteral("songName"), songName},
            {QStringLiteral("artistName"), artistName},
            {QStringLiteral("source"), source},
            {QStringLiteral("itemsort"), itemSort}};
}

Song Song::fromDatabaseJson(const DatabaseRow &row)
{
    return Song{requireText(row, QStringLiteral("songId")), requireText(row, QStringLiteral("songName")),
                requireText(row, QStringLiteral("artistName")), requireText(row, QStringLiteral("source")),
                requireInteger(row, QStringLiteral("itemSort"))};
}

QStringList Song::toCsvString() const
{
    return {songId, songName, artistName, source};
}
