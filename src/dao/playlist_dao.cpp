/*
 * Each method packs its arguments into a lambda and hands it to the provider, which runs it on a
 * connection and delivers the result through a future. The lambdas capture by value, since the
 * caller's arguments may be gone by the time they run. Single statements go through run; work made
 * of several writes goes through runAtomic.
 */
#include "dao/playlist_dao.h"

#include "dao/relate_song_to_playlist_dao.h"

namespace {

const QString playlistsTable = QStringLiteral("playlists");
const QString byPlaylistId = QStringLiteral("playlistId = ?");

QList<Playlist> toPlaylists(const QList<DatabaseRow> &rows)
{
    QList<Playlist> playlists;
    playlists.reserve(rows.size());
    for (const DatabaseRow &row : rows)
        playlists.append(Playlist::fromDatabaseJson(row));
    return playlists;
}

} // namespace

PlaylistDao::PlaylistDao(DatabaseProvider &provider)
    : m_provider(provider)
{
}

QFuture<QList<Playlist>> PlaylistDao::getPlaylists()
{
    return m_provider.run([](DatabaseConnection &c) {
        return toPlaylists(c.query(playlistsTable, {}, {}, QStringLiteral("itemSort DESC")));
    });
}

QFuture<QList<Playlist>> PlaylistDao::getPlaylistsAsc()
{
    return m_provider.run([](DatabaseConnection &c) {
        return toPlaylists(c.query(playlistsTable, {}, {}, QStringLiteral("itemSort ASC")));
    });
}

QFuture<Playlist> PlaylistDao::getPlaylistById(const QString &playlistId)
{
    return m_provider.run([playlistId](DatabaseConnection &c) { return readPlaylist(c, playlistId); });
}

// Works on the caller's connection instead of returning a future, so that
// RelateSongToPlaylistDao::getPlace can read the playlist within its own request.
Playlist PlaylistDao::readPlaylist(DatabaseConnection &c, const QString &playlistId)
{
    const QList<DatabaseRow> rows = c.query(playlistsTable, byPlaylistId, {playlistId});
    return rows.isEmpty() ? Playlist{} : Playlist::fromDatabaseJson(rows.first());
}

QFuture<qint64> PlaylistDao::createPlaylist(const Playlist &playlist)
{
    return m_provider.run([playlist](DatabaseConnection &c) {
        return c.insert(playlistsTable, playlist.toDatabaseJson());
    });
}

QFuture<int> PlaylistDao::update(const Playlist &playlist)
{
    return m_provider.run([playlist](DatabaseConnection &c) {
        return c.update(playlistsTable, playlist.toDatabaseJson(), byPlaylistId, {playlist.playlistId});
    });
}

QFuture<int> PlaylistDao::updateSort(const QString &playlistId, qint64 itemSort)
{
    return m_provider.run([playlistId, itemSort](DatabaseConnection &c) {
        // Names one column only, so a reorder leaves the rest of the row as it is.
        return c.update(playlistsTable, {{QStringLiteral("itemSort"), itemSort}}, byPlaylistId, {playlistId});
    });
}

QFuture<int> PlaylistDao::updateSorts(const QList<QPair<QString, qint64>> &positions)
{
    // All or nothing: a new order stored halfway would leave playlists sharing a position.
    return m_provider.runAtomic([positions](DatabaseConnection &c) {
        int changed = 0;
        // An identifier that matches no row adds 0 and does not stop the rest.
        for (const auto &[playlistId, itemSort] : positions)
            changed += c.update(playlistsTable, {{QStringLiteral("itemSort"), itemSort}}, byPlaylistId, {playlistId});
        return changed;
    });
}

QFuture<int> PlaylistDao::delete_(const QString &playlistId)
{
    return m_provider.run([playlistId](DatabaseConnection &c) {
        // This statement names only the playlists table; entries, notes and capos are removed by
        // RelateSongToPlaylistDao::deletebyPlaylistId.
        return c.remove(playlistsTable, byPlaylistId, {playlistId});
    });
}

QFuture<qint64> PlaylistDao::getMaxSort()
{
    return m_provider.run([](DatabaseConnection &c) { return DatabaseProvider::getMaxSort(c, playlistsTable); });
}

QFuture<void> PlaylistDao::createWithEntries(const QString &playlistId, const QString &name, const QStringList &songIds)
{
    return m_provider.runAtomic([playlistId, name, songIds](DatabaseConnection &c) {
        // Read in the same request as the insert, so no other request on the connection takes the
        // position in between. With a largest itemSort of 7 the new playlist gets 8 and comes
        // first in getPlaylists.
        const qint64 itemSort = DatabaseProvider::getMaxSort(c, playlistsTable) + 1;
        c.insert(playlistsTable, Playlist{playlistId, name, itemSort}.toDatabaseJson());
        RelateSongToPlaylistDao::writeEntries(c, playlistId, songIds);
    });
}

QFuture<void> PlaylistDao::updateWithEntries(const Playlist &playlist, const QStringList &songIds)
{
    return m_provider.runAtomic([playlist, songIds](DatabaseConnection &c) {
        c.update(playlistsTable, playlist.toDatabaseJson(), byPlaylistId, {playlist.playlistId});
        // The old entries must still be stored at this point: writeEntries reads their key shifts
        // before replacing them, and removing them earlier would reset every shift to 0.
        RelateSongToPlaylistDao::writeEntries(c, playlist.playlistId, songIds);
    });
}

PlaylistDao &playlistDao()
{
    // Built on the first call; it keeps a reference to the provider, which therefore has to
    // outlive it.
    static PlaylistDao dao(dbProvider());
    return dao;
}
