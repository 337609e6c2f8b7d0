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
    Song song{requireText(row, QStringLiteral("songId")), requireText(row, QStringLiteral("songName")),
              requireText(row, QStringLiteral("artistName")), requireText(row, QStringLiteral("source")),
              requireInteger(row, QStringLiteral("itemSort"))};
    // The music is joined in from our own table; a song without a row there has none.
    song.musicKey = optionalText(row, QStringLiteral("musicKey"));
    song.capo = static_cast<int>(optionalInteger(row, QStringLiteral("capo"), 0));
    song.tempo = static_cast<int>(optionalInteger(row, QStringLiteral("tempo"), 0));
    song.timeSignature = optionalText(row, QStringLiteral("timeSignature"));
    song.lengthSeconds = static_cast<int>(optionalInteger(row, QStringLiteral("lengthSeconds"), 0));
    return song;
}

bool Song::hasMusic() const
{
    return !musicKey.isEmpty() || capo != 0 || tempo != 0 || !timeSignature.isEmpty() || lengthSeconds != 0;
}

QStringList Song::toCsvString() const
{
    return {songId, songName, artistName, source};
}
