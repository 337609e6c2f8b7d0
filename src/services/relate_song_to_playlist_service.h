#pragma once

#include "dao/relate_song_to_playlist_dao.h"

#include <QCoroFuture>
#include <QCoroTask>

// Reads playlist entries (one, a song's place with its neighbours, or all of a playlist's) and
// writes what the entry's dialog edits; nothing else of an entry changes here.
class RelateSongToPlaylistService
{
public:
    explicit RelateSongToPlaylistService(RelateSongToPlaylistDao &relations);

    // Fails with RelationNotFoundError when the playlist holds no entry for the song.
    QCoro::Task<RelateSongToPlaylist> getRelation(QString playlistId, QString songId);
    // Runs whether or not the caller waits; a caller that must tell the user about a failure
    // awaits the future (it gives the number of entries changed).
    QFuture<int> updateSongKey(const QString &playlistId, const QString &songId, qint64 songKey);
    // Key shift, note and capo of the entry that `entry` addresses (playlistId, songId), in one
    // request; the key shift is held within −7 … +7 and the note kept on one line. A note over 100
    // characters or a capo out of range fails with MusicFieldError and nothing is stored. The
    // future gives the number of entries changed (0 when the playlist no longer holds the song).
    QFuture<int> updateEntry(const RelateSongToPlaylist &entry);
    // A song's place in the playlist with its song, its neighbours and its place in the set, in one
    // request. Fails with RelationNotFoundError when the playlist holds no entry for the song or
    // its song is gone.
    QCoro::Task<PlaylistPlace> getPlace(QString playlistId, QString songId);
    // The playlist's entries with their songs, in playing order (descending position); an entry
    // whose song is gone is passed over.
    QCoro::Task<QList<PlaylistEntry>> getEntries(QString playlistId);

private:
    RelateSongToPlaylistDao &m_relations;
};

RelateSongToPlaylistService &relateSongToPlaylistService();
