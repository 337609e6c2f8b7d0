#pragma once

#include "dao/relate_song_to_playlist_dao.h"

#include <QCoroFuture>
#include <QCoroTask>

// Reads one playlist entry and writes its key shift; nothing else of an entry changes here.
class RelateSongToPlaylistService
{
public:
    explicit RelateSongToPlaylistService(RelateSongToPlaylistDao &relations);

    // Fails with RelationNotFoundError when the playlist holds no entry for the song.
    QCoro::Task<RelateSongToPlaylist> getRelation(QString playlistId, QString songId);
    void updateSongKey(const QString &playlistId, const QString &songId, qint64 songKey);

private:
    RelateSongToPlaylistDao &m_relations;
};

RelateSongToPlaylistService &relateSongToPlaylistService();
