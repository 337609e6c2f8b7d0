#include "dao/relate_song_to_playlist_dao.h"

#include <QHash>

namespace {

const QString relationTable = QStringLiteral("relate_song_to_playlist");
const QString byPair = QStringLiteral("playlistId = ? and songId = ?");

} // namespace

RelateSongToPlaylistDao::RelateSongToPlaylistDao(DatabaseProvider &provider)
    : m_provider(provider)
{
}

QFuture<qint64> RelateSongToPlaylistDao::createRelation(const RelateSongToPlaylist &relation)
{
    return m_provider.run([relation](DatabaseConnection &c) {
        return c.insert(relationTable, relation.toDatabaseJson());
    });
}

QFuture<RelateSongToPlaylist> RelateSongToPlaylistDao::getRelation(const QString &playlistId, const QString &songId)
{
    return m_provider.run([playlistId, songId](DatabaseConnection &c) {
        const QList<DatabaseRow> rows = c.query(relationTable, byPair, {playlistId, songId});
        if (rows.isEmpty())
            throw RelationNotFoundError("the playlist holds no entry for this song");
        return RelateSongToPlaylist::fromDatabaseJson(rows.first());
    });
}

QFuture<int> RelateSongToPlaylistDao::updateSongKey(const QString &playlistId, const QString &songId, qint64 songKey)
{
    return m_provider.run([playlistId, songId, songKey](DatabaseConnection &c) {
        return c.update(relationTable, {{QStringLiteral("songKey"), songKey}}, byPair, {playlistId, songId});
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
        c.insert(relationTable, relation.toDatabaseJson());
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
    return m_provider.run([playlistId](DatabaseConnection &c) {
        return c.remove(relationTable, QStringLiteral("playlistId = ?"), {playlistId});
    });
}

QFuture<int> RelateSongToPlaylistDao::deletebySongId(const QString &songId)
{
    return m_provider.run([songId](DatabaseConnection &c) {
        return c.remove(relationTable, QStringLiteral("songId = ?"), {songId});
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
}

RelateSongToPlaylistDao &relateSongToPlaylistDao()
{
    static RelateSongToPlaylistDao dao(dbProvider());
    return dao;
}
