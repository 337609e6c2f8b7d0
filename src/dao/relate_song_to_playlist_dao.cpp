#include "dao/relate_song_to_playlist_dao.h"

#include "dao/playlist_dao.h"
#include "dao/song_dao.h"
#include "util/music_ranges.h"

#include <QHash>
#include <QSet>

namespace {

const QString relationTable = QStringLiteral("relate_song_to_playlist");
const QString musicTable = QString::fromLatin1(LibrarySchema::entryMusicTable);
const QString byPair = QStringLiteral("playlistId = ? and songId = ?");
// A playlist's entries with their notes and capos (an entry without a row of ours has none).
const QString entrySelect = QStringLiteral(
    "SELECT entry.*, music.note, music.capo FROM relate_song_to_playlist AS entry"
    " LEFT JOIN velmora_entry_music AS music ON music.playlistId = entry.playlistId AND music.songId = entry.songId"
    " WHERE entry.playlistId = ?");

// The entry's note and capo: written when either is set, removed otherwise (a row of an entry
// that another program removed goes too, so a song added again starts fresh).
void writeMusic(DatabaseConnection &c, const RelateSongToPlaylist &entry)
{
    if (entry.note.isEmpty() && entry.capo < 0) {
        c.remove(musicTable, byPair, {entry.playlistId, entry.songId});
        return;
    }
    c.execute(QStringLiteral("INSERT OR REPLACE INTO velmora_entry_music (playlistId, songId, note, capo)"
                             " VALUES (?, ?, ?, ?)"),
              {entry.playlistId, entry.songId, entry.note, entry.capo});
}

// One entry of a burst: the entry and its row of ours stand or fall together.
void insertEntry(DatabaseConnection &c, const RelateSongToPlaylist &entry)
{
    c.execute(QStringLiteral("SAVEPOINT entry"));
    try {
        c.insert(relationTable, entry.toDatabaseJson());
        writeMusic(c, entry);
    } catch (...) {
        if (c.inTransaction()) {
            c.execute(QStringLiteral("ROLLBACK TO entry"));
            c.execute(QStringLiteral("RELEASE entry"));
        }
        throw;
    }
    c.execute(QStringLiteral("RELEASE entry"));
}

// The entries next to a position whose song is still there: the nearest lower position (played
// next) and the nearest higher one (played before).
const QString entryBelow = QStringLiteral(
    "SELECT relate_song_to_playlist.* FROM relate_song_to_playlist"
    " JOIN songs ON relate_song_to_playlist.songId = songs.songId"
    " WHERE relate_song_to_playlist.playlistId = ? AND relate_song_to_playlist.itemSort < ?"
    " ORDER BY relate_song_to_playlist.itemSort DESC LIMIT 1");
const QString entryAbove = QStringLiteral(
    "SELECT relate_song_to_playlist.* FROM relate_song_to_playlist"
    " JOIN songs ON relate_song_to_playlist.songId = songs.songId"
    " WHERE relate_song_to_playlist.playlistId = ? AND relate_song_to_playlist.itemSort > ?"
    " ORDER BY relate_song_to_playlist.itemSort ASC LIMIT 1");
// How many entries with a song the playlist has, and how many of them are played before a position.
const QString placeCount = QStringLiteral(
    "SELECT count(*) AS total, coalesce(sum(relate_song_to_playlist.itemSort > ?), 0) AS before"
    " FROM relate_song_to_playlist JOIN songs ON relate_song_to_playlist.songId = songs.songId"
    " WHERE relate_song_to_playlist.playlistId = ?");
// What the entries played after a position last: their songs' known lengths added up, and how
// many of them have none. A length out of range (bound as the two parameters: 1 and the maximum)
// is not known, as the reading rule reads it (MusicRanges::readLength).
const QString laterLengths = QStringLiteral(
    "SELECT coalesce(sum(CASE WHEN music.lengthSeconds BETWEEN ?1 AND ?2 THEN music.lengthSeconds END), 0) AS seconds,"
    " coalesce(sum(music.lengthSeconds IS NULL OR music.lengthSeconds NOT BETWEEN ?1 AND ?2), 0) AS unknown"
    " FROM relate_song_to_playlist JOIN songs ON relate_song_to_playlist.songId = songs.songId"
    " LEFT JOIN velmora_song_music AS music ON music.songId = songs.songId"
    " WHERE relate_song_to_playlist.playlistId = ?3 AND relate_song_to_playlist.itemSort < ?4");

// The entry a neighbour query finds, with its song; the empty entry when there is none.
PlaylistEntry neighbour(DatabaseConnection &c, const QString &statement, const QString &playlistId, qint64 position)
{
    const QList<DatabaseRow> rows = c.rawQuery(statement, {playlistId, position});
    if (rows.isEmpty())
        return {};
    const RelateSongToPlaylist found = RelateSongToPlaylist::fromDatabaseJson(rows.first());
    return {RelateSongToPlaylistDao::readRelation(c, playlistId, found.songId), SongDao::readSong(c, found.songId)};
}

} // namespace

RelateSongToPlaylistDao::RelateSongToPlaylistDao(DatabaseProvider &provider)
    : m_provider(provider)
{
}

QFuture<qint64> RelateSongToPlaylistDao::createRelation(const RelateSongToPlaylist &relation)
{
    return m_provider.runAtomic([relation](DatabaseConnection &c) {
        const qint64 row = c.insert(relationTable, relation.toDatabaseJson());
        writeMusic(c, relation);
        return row;
    });
}

QFuture<RelateSongToPlaylist> RelateSongToPlaylistDao::getRelation(const QString &playlistId, const QString &songId)
{
    return m_provider.run([playlistId, songId](DatabaseConnection &c) {
        RelateSongToPlaylist relation = readRelation(c, playlistId, songId);
        if (relation.playlistId.isEmpty())
            throw RelationNotFoundError("the playlist holds no entry for this song");
        return relation;
    });
}

RelateSongToPlaylist RelateSongToPlaylistDao::readRelation(DatabaseConnection &c, const QString &playlistId,
                                                           const QString &songId)
{
    const QList<DatabaseRow> rows = c.rawQuery(entrySelect + QStringLiteral(" AND entry.songId = ?"), {playlistId, songId});
    return rows.isEmpty() ? RelateSongToPlaylist{} : RelateSongToPlaylist::fromDatabaseJson(rows.first());
}

QFuture<PlaylistPlace> RelateSongToPlaylistDao::getPlace(const QString &playlistId, const QString &songId)
{
    return m_provider.run([playlistId, songId](DatabaseConnection &c) {
        PlaylistPlace place;
        place.current = {readRelation(c, playlistId, songId), SongDao::readSong(c, songId)};
        if (place.current.entry.playlistId.isEmpty() || place.current.isEmpty())
            throw RelationNotFoundError("the playlist holds no entry for this song");
        const qint64 position = place.current.entry.itemSort;
        place.playlist = PlaylistDao::readPlaylist(c, playlistId);
        place.previous = neighbour(c, entryAbove, playlistId, position);
        place.next = neighbour(c, entryBelow, playlistId, position);
        const QList<DatabaseRow> counted = c.rawQuery(placeCount, {position, playlistId});
        place.count = counted.first().value(QStringLiteral("total")).toInt();
        place.place = counted.first().value(QStringLiteral("before")).toInt() + 1;
        const QList<DatabaseRow> later = c.rawQuery(laterLengths, {1, MusicRanges::lengthMaximum, playlistId, position});
        place.laterSeconds = later.first().value(QStringLiteral("seconds")).toInt();
        place.laterLengthUnknown = later.first().value(QStringLiteral("unknown")).toInt() > 0;
        return place;
    });
}

QFuture<QList<PlaylistEntry>> RelateSongToPlaylistDao::getEntries(const QString &playlistId)
{
    return m_provider.run([playlistId](DatabaseConnection &c) {
        // The songs as the playlist lists them, each with its own entry; an entry whose song is
        // gone (left by another tool) is passed over, as the viewer passes it over.
        const QList<Song> songs = SongDao::readPresentPlaylistSongs(c, playlistId);
        QHash<QString, RelateSongToPlaylist> relations;
        for (const DatabaseRow &row : c.rawQuery(entrySelect, {playlistId})) {
            const RelateSongToPlaylist relation = RelateSongToPlaylist::fromDatabaseJson(row);
            relations.insert(relation.songId, relation);
        }
        QList<PlaylistEntry> entries;
        entries.reserve(songs.size());
        for (const Song &song : songs)
            entries.append({relations.value(song.songId), song});
        return entries;
    });
}

QFuture<int> RelateSongToPlaylistDao::updateSongKey(const QString &playlistId, const QString &songId, qint64 songKey)
{
    return m_provider.run([playlistId, songId, songKey](DatabaseConnection &c) {
        return c.update(relationTable, {{QStringLiteral("songKey"), songKey}}, byPair, {playlistId, songId});
    });
}

QFuture<int> RelateSongToPlaylistDao::updateEntry(const RelateSongToPlaylist &entry)
{
    return m_provider.runAtomic([entry](DatabaseConnection &c) {
        const int changed = c.update(relationTable, {{QStringLiteral("songKey"), entry.songKey}}, byPair,
                                     {entry.playlistId, entry.songId});
        // No row of ours for an entry that is not there.
        if (changed > 0)
            writeMusic(c, entry);
        return changed;
    });
}

QFuture<int> RelateSongToPlaylistDao::updateSort(const QString &playlistId, const QString &songId, qint64 itemSort)
{
    return m_provider.run([playlistId, songId, itemSort](DatabaseConnection &c) {
        return c.update(relationTable, {{QStringLiteral("itemSort"), itemSort}}, byPair, {playlistId, songId});
    });
}

QFuture<int> RelateSongToPlaylistDao::createRelations(const QList<RelateSongToPlaylist> &relations)
{
    return m_provider.runEach(relations, [](DatabaseConnection &c, const RelateSongToPlaylist &relation) {
        insertEntry(c, relation);
    });
}

QFuture<int> RelateSongToPlaylistDao::updateSorts(const QString &playlistId,
                                                  const QList<QPair<QString, qint64>> &positions)
{
    // All or nothing: a new order stored halfway would leave entries sharing a position.
    return m_provider.runAtomic([playlistId, positions](DatabaseConnection &c) {
        int changed = 0;
        for (const auto &[songId, itemSort] : positions)
            changed += c.update(relationTable, {{QStringLiteral("itemSort"), itemSort}}, byPair, {playlistId, songId});
        return changed;
    });
}

QFuture<int> RelateSongToPlaylistDao::deletebyPlaylistId(const QString &playlistId)
{
    // The entries' notes and capos go with them, in the same request.
    return m_provider.runAtomic([playlistId](DatabaseConnection &c) {
        const int removed = c.remove(relationTable, QStringLiteral("playlistId = ?"), {playlistId});
        c.remove(musicTable, QStringLiteral("playlistId = ?"), {playlistId});
        return removed;
    });
}

QFuture<int> RelateSongToPlaylistDao::deletebySongId(const QString &songId)
{
    return m_provider.runAtomic([songId](DatabaseConnection &c) {
        const int removed = c.remove(relationTable, QStringLiteral("songId = ?"), {songId});
        c.remove(musicTable, QStringLiteral("songId = ?"), {songId});
        return removed;
    });
}

QFuture<QStringList> RelateSongToPlaylistDao::getPlaylistIdsBySongId(const QString &songId)
{
    return m_provider.run([songId](DatabaseConnection &c) {
        QStringList ids;
        const auto rows = c.rawQuery(
            QStringLiteral("SELECT DISTINCT playlistId FROM relate_song_to_playlist WHERE songId = ?"), {songId});
        for (const DatabaseRow &row : rows)
            ids << row.value(QStringLiteral("playlistId")).toString();
        return ids;
    });
}

QFuture<int> RelateSongToPlaylistDao::renumberPlaylist(const QString &playlistId)
{
    return m_provider.run([playlistId](DatabaseConnection &c) {
        return c.execute(QStringLiteral(
                             "UPDATE relate_song_to_playlist AS entry SET itemSort = numbered.position"
                             " FROM (SELECT rowid AS id, row_number() OVER (ORDER BY itemSort ASC, rowid ASC)"
                             " AS position FROM relate_song_to_playlist WHERE playlistId = ?) AS numbered"
                             " WHERE entry.rowid = numbered.id"),
                         {playlistId});
    });
}

QFuture<void> RelateSongToPlaylistDao::replaceEntries(const QString &playlistId, const QStringList &songIds)
{
    return m_provider.runAtomic([playlistId, songIds](DatabaseConnection &c) { writeEntries(c, playlistId, songIds); });
}

void RelateSongToPlaylistDao::writeEntries(DatabaseConnection &c, const QString &playlistId, const QStringList &songIds)
{
    QHash<QString, qint64> keptKeys;
    const auto rows = c.rawQuery(
        QStringLiteral("SELECT songId, songKey FROM relate_song_to_playlist WHERE playlistId = ?"), {playlistId});
    for (const DatabaseRow &row : rows)
        keptKeys.insert(row.value(QStringLiteral("songId")).toString(),
                        row.value(QStringLiteral("songKey")).toLongLong());
    c.remove(relationTable, QStringLiteral("playlistId = ?"), {playlistId});
    const qint64 n = songIds.size();
    for (qint64 i = 0; i < n; ++i) {
        const QString &songId = songIds.at(i);
        c.insert(relationTable,
                 RelateSongToPlaylist{songId, playlistId, keptKeys.value(songId, 0), n - i}.toDatabaseJson());
    }
    // A song that stays keeps its note and capo, as it keeps its key shift (our rows are keyed by
    // the pair, so they stay as they are); one that leaves forgets them, and one that comes in
    // starts with none.
    const QSet<QString> staying(songIds.cbegin(), songIds.cend());
    const auto noted = c.rawQuery(QStringLiteral("SELECT songId FROM velmora_entry_music WHERE playlistId = ?"),
                                  {playlistId});
    for (const DatabaseRow &row : noted) {
        const QString songId = row.value(QStringLiteral("songId")).toString();
        if (!staying.contains(songId) || !keptKeys.contains(songId))
            c.remove(musicTable, byPair, {playlistId, songId});
    }
}

RelateSongToPlaylistDao &relateSongToPlaylistDao()
{
    static RelateSongToPlaylistDao dao(dbProvider());
    return dao;
}
