/*
 * Passes playlist reads and writes on to two DAOs and works out the positions for deletions and
 * reorders. Song lists are reduced to their ids before they are stored. Main writes report back
 * through a future or a task, while the follow-up writes of a deletion go through issue(), which
 * only logs a failure. That relies on requests running in the order they were issued.
 */
#include "services/playlist_service.h"

#include "services/issue.h"

PlaylistService::PlaylistService(PlaylistDao &playlists, RelateSongToPlaylistDao &relations)
    : m_playlists(playlists)
    , m_relations(relations)
{
}

QCoro::Task<QList<Playlist>> PlaylistService::getPlayList()
{
    co_return co_await m_playlists.getPlaylists();
}

QCoro::Task<Playlist> PlaylistService::getPlaylistById(QString playlistId)
{
    co_return co_await m_playlists.getPlaylistById(playlistId);
}

namespace {

QStringList songIdsOf(const QList<Song> &songs)
{
    QStringList songIds;
    songIds.reserve(songs.size());
    for (const Song &song : songs)
        songIds << song.songId;
    return songIds;
}

} // namespace

// The arguments are taken by value because the coroutine may still need them after the caller's
// own variables are gone.
QCoro::Task<> PlaylistService::createPlaylist(QString playlistId, QString name, QList<Song> songs)
{
    QFuture<void> stored = m_playlists.createWithEntries(playlistId, name, songIdsOf(songs));
    co_await stored;
}

QFuture<void> PlaylistService::updaetPlaylist(const QString &playlistId, const QString &name, qint64 itemSort,
                                              const QList<Song> &songs)
{
    return m_playlists.updateWithEntries(Playlist{playlistId, name, itemSort}, songIdsOf(songs));
}

QCoro::Task<> PlaylistService::delete_(QString playlistId)
{
    // The playlist itself first: when it cannot be deleted, its entries stay and the caller
    // learns why.
    co_await m_playlists.delete_(playlistId);
    issue(m_relations.deletebyPlaylistId(playlistId));
    const QList<Playlist> remaining = co_await m_playlists.getPlaylistsAsc();
    QList<QPair<QString, qint64>> positions;
    // The list was requested after the deletion, so the deleted playlist is not in it; three that
    // remain get 1, 2 and 3 in the order read.
    for (qsizetype i = 0; i < remaining.size(); ++i)
        positions.append({remaining.at(i).playlistId, i + 1});
    if (!positions.isEmpty())
        issue(m_playlists.updateSorts(positions));
}

QFuture<int> PlaylistService::reorderPlaylists(const QList<Playlist> &playlists)
{
    const qsizetype n = playlists.size();
    if (n == 0)
        return QtFuture::makeReadyFuture(0);
    QList<QPair<QString, qint64>> positions;
    // Counts down from the top: three playlists get 3, 2 and 1.
    for (qsizetype i = 0; i < n; ++i)
        positions.append({playlists.at(i).playlistId, n - i});
    QFuture<int> stored = m_playlists.updateSorts(positions);
    // Copies of a QFuture share one result, so the logging here and the caller both follow the
    // same request.
    issue(stored);
    return stored;
}

QFuture<int> PlaylistService::reorderPlaylistSongOrder(const QString &playlistId, const QList<Song> &songs)
{
    const qsizetype n = songs.size();
    // An empty list sends no request and reports 0 changes at once.
    if (n == 0)
        return QtFuture::makeReadyFuture(0);
    QList<QPair<QString, qint64>> positions;
    for (qsizetype i = 0; i < n; ++i)
        positions.append({songs.at(i).songId, n - i});
    QFuture<int> stored = m_relations.updateSorts(playlistId, positions);
    issue(stored);
    return stored;
}

PlaylistService &playlistService()
{
    static PlaylistService service(playlistDao(), relateSongToPlaylistDao());
    return service;
}
