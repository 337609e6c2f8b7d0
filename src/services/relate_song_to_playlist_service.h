#pragma once

#include "dao/relate_song_to_playlist_dao.h"

#include <QCoroFuture>
#include <QCoroTask>

// Reads one playlist entry and writes its key shift, note and capo; nothing else of an entry
// changes here.
class RelateSongToPlaylistService
{
public:
    explicit RelateSongToPlaylistService(RelateSongToPlaylistDao &relations);

    // Fails with RelationNotFoundError when the playlist holds no entry for the song.
    QCoro::Task<RelateSongToPlaylist> getRelation(QString playlistId, QString songId);
    // Runs whether or not the caller waits; a caller that must tell the user about a failure
    // awaits the future (it gives the number of entries changed).
    QFuture<int> updateSongKey(const QString &playlistId, const QString &songId, qint64 songKey);
    // Writes the entry's key shift, note and capo (addressed by its playlistId and songId) in one
    // request; the note is kept on one line. A note over 100 characters or a capo out of range
    // fails with MusicFieldError and nothing is stored. The future gives the number of entries
    // changed (0 when the playlist no longer holds the song).
    QFuture<int> updateEntry(const RelateSongToPlaylist &entry);

private:
    RelateSongToPlaylistDao &m_relations;
};

RelateSongToPlaylistService &relateSongToPlaylistService();
