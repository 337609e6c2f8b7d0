#include "models/song.h"

#include "models/row_reader.h"
#include "util/music_ranges.h"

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
    // The music is joined in from our own table; a song without a row there has none. Each value
    // is read whole (64 bits) and by the one reading rule, so that a row another tool wrote out of
    // range reads as not known on every screen and in every file alike.
    unsigned outOfRange = 0;
    song.musicKey = MusicRanges::readKey(optionalText(row, QStringLiteral("musicKey")), &outOfRange);
    song.capo = MusicRanges::readCapo(optionalInteger(row, QStringLiteral("capo"), 0), &outOfRange);
    song.tempo = MusicRanges::readTempo(optionalInteger(row, QStringLiteral("tempo"), 0), &outOfRange);
    song.timeSignature = MusicRanges::readTimeSignature(optionalText(row, QStringLiteral("timeSignature")), &outOfRange);
    song.lengthSeconds = MusicRanges::readLength(optionalInteger(row, QStringLiteral("lengthSeconds"), 0), &outOfRange);
    song.outOfRange = static_cast<int>(outOfRange);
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
