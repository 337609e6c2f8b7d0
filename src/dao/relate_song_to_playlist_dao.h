#pragma once

#include "db/database_provider.h"
#include "models/playlist_entry.h"
#include "models/relate_song_to_playlist.h"

#include <stdexcept>

// Raised by getRelation when the playlist holds no entry for the song.
class RelationNotFoundError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The store of the playlist entries (table relate_song_to_playlist). An entry is addressed by the
// pair (playlistId, songId). Every operation is one request on the shared connection.
class RelateSongToPlaylistDao
{
public:
    explicit RelateSongToPlaylistDao(DatabaseProvider &provider);

    // The entry with its note and capo, in one request.
    QFuture<qint64> createRelation(const RelateSongToPlaylist &relation);
    // The entry with its note and capo. Fails with RelationNotFoundError when no entry matches.
    QFuture<RelateSongToPlaylist> getRelation(const QString &playlistId, const QString &songId);
    QFuture<int> updateSongKey(const QString &playlistId, const QString &songId, qint64 songKey);
    // Writes what the entry's dialog edits (key shift, note, capo) of the entry that `entry`
    // addresses, in one request.
    QFuture<int> updateEntry(const RelateSongToPlaylist &entry);
    // The song's place in the playlist with its neighbours, in one request; fails with
    // RelationNotFoundError when the playlist holds no entry for the song or its song is gone.
    QFuture<PlaylistPlace> getPlace(const QString &playlistId, const QString &songId);
    // The playlist's entries with their songs, by descending position, in one request; an entry
    // whose song is gone is passed over.
    QFuture<QList<PlaylistEntry>> getEntries(const QString &playlistId);
    QFuture<int> updateSort(const QString &playlistId, const QString &songId, qint64 itemSort);
    // One createRelation per entry, issued together; the result counts the failures.
    QFuture<int> createRelations(const QList<RelateSongToPlaylist> &relations);
    // One updateSort per (songId, itemSort) pair of the playlist, as one request that takes effect
    // whole or not at all; the result is the number of rows changed.
    QFuture<int> updateSorts(const QString &playlistId, const QList<QPair<QString, qint64>> &positions);
    // Each removes the entries with their notes and capos, in one request.
    QFuture<int> deletebyPlaylistId(const QString &playlistId);
    QFuture<int> deletebySongId(const QString &songId);

    // The playlists that hold the song.
    QFuture<QStringList> getPlaylistIdsBySongId(const QString &songId);
    // Renumbers the playlist's entries n … 1 in their present order, closing gaps.
    QFuture<int> renumberPlaylist(const QString &playlistId);
    // Makes `songIds` the playlist's entries, at positions n … 1 in list order, all at once.
    // An entry for a song that was already in the playlist keeps its key shift, note and capo; new
    // ones start with none.
    QFuture<void> replaceEntries(const QString &playlistId, const QStringList &songIds);
    // The work of replaceEntries on a connection, for a request that writes more with it.
    static void writeEntries(DatabaseConnection &c, const QString &playlistId, const QStringList &songIds);

    // The entry of the pair on a connection; an entry with no playlistId when there is none.
    static RelateSongToPlaylist readRelation(DatabaseConnection &c, const QString &playlistId, const QString &songId);

private:
    DatabaseProvider &m_provider;
};

RelateSongToPlaylistDao &relateSongToPlaylistDao();
