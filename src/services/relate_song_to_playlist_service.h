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
    // Runs whether or not the caller waits; a caller that must tell the user about a failure
    // awaits the future (it gives the number of entries changed).
    QFuture<int> updateSongKey(const QString &playlistId, const QString &songId, qint64 songKey);

private:
    RelateSongToPlaylistDao &m_relations;
};

RelateSongToPlaylistService &relateSongToPlaylistService();
