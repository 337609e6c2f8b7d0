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
    try {
        return m_relations.updateEntry(MusicFields::checked(entry));
    } catch (const MusicFieldError &) {
        return QtFuture::makeExceptionalFuture<int>(std::current_exception());
    }
}

RelateSongToPlaylistService &relateSongToPlaylistService()
{
    static RelateSongToPlaylistService service(relateSongToPlaylistDao());
    return service;
}
