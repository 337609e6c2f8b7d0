/*
 * Hands reads and writes of playlist entries to the DAO, and corrects or refuses an edited entry
 * on the way. In such an edit a key shift out of range is corrected silently, while a bad note or
 * capo comes back as a failed future.
 */
#include "services/relate_song_to_playlist_service.h"

#include "services/music_fields.h"

RelateSongToPlaylistService::RelateSongToPlaylistService(RelateSongToPlaylistDao &relations)
    : m_relations(relations)
{
}

QCoro::Task<RelateSongToPlaylist> RelateSongToPlaylistService::getRelation(QString playlistId, QString songId)
{
    co_return co_await m_relations.getRelation(playlistId, songId);
}

QFuture<int> RelateSongToPlaylistService::updateSongKey(const QString &playlistId, const QString &songId, qint64 songKey)
{
    return m_relations.updateSongKey(playlistId, songId, songKey);
}

QFuture<int> RelateSongToPlaylistService::updateEntry(const RelateSongToPlaylist &entry)
{
    RelateSongToPlaylist held = entry;
    held.songKey = KeyShift::clamp(entry.songKey);
    try {
        return m_relations.updateEntry(MusicFields::checked(held));
    } catch (const MusicFieldError &) {
        // This is no coroutine, so the exception would otherwise leave the call itself; packed
        // into the future, a refused value reaches the caller the same way as a failed write.
        return QtFuture::makeExceptionalFuture<int>(std::current_exception());
    }
}

QCoro::Task<PlaylistPlace> RelateSongToPlaylistService::getPlace(QString playlistId, QString songId)
{
    co_return co_await m_relations.getPlace(playlistId, songId);
}

QCoro::Task<QList<PlaylistEntry>> RelateSongToPlaylistService::getEntries(QString playlistId)
{
    co_return co_await m_relations.getEntries(playlistId);
}

RelateSongToPlaylistService &relateSongToPlaylistService()
{
    static RelateSongToPlaylistService service(relateSongToPlaylistDao());
    return service;
}
