#pragma once

#include "dao/relate_song_to_playlist_dao.h"
#include "dao/song_dao.h"

#include <QCoroFuture>
#include <QCoroTask>

// The screens' only way to read and change the song library. It owns the sort positions of songs:
// a new song goes to the top (largest itemSort + 1), and after a deletion or a reorder the songs
// carry n … 1 from the top. Operations that return void have issued their writes and return at
// once; the shared connection runs them before any later request.
class SongService
{
public:
    SongService(SongDao &songs, RelateSongToPlaylistDao &relations);

    QCoro::Task<QList<Song>> getSongs();
    // What the song lists show, without the sources (see SongDao::getSongRows): a song taken from
    // such a list is read whole (getSongById) before anything but its songId is used.
    QCoro::Task<QList<Song>> getSongRows();
    QCoro::Task<Song> getSongById(QString songId);
    QCoro::Task<QList<Song>> getSongsByPlaylistId(QString playlistId);
    QCoro::Task<Song> getSongByPlaylistOrder(QString playlistId, qint64 order);
    // The playlist's song played after the entry at `order` (the next lower position, however far)
    // and the one played before it (the next higher); the empty song when there is none.
    QCoro::Task<Song> getNextSongInPlaylist(QString playlistId, qint64 order);
    QCoro::Task<Song> getPreviousSongInPlaylist(QString playlistId, qint64 order);
    // Adds the song at the top (largest itemSort + 1, taken in the same request as the insert, so
    // that songs added at once, or while an import runs, each get their own place).
    // The positional form stores the four texts, with no music.
    QCoro::Task<qint64> createSong(QString songId, QString songName, QString artistName, QString source);
    // The song's texts and its music (checked by MusicFields; a value out of range fails with
    // MusicFieldError and nothing is stored), in one request. `song.itemSort` is not used.
    QCoro::Task<qint64> createSong(Song song);
    // Completes once the song is written (with the number of rows changed: 0 when there is no such
    // song), or fails with the store's error.
    // The positional form rewrites the texts and the position and leaves the music as it is.
    QFuture<int> updateSong(const QString &songId, const QString &songName, const QString &artistName,
                            const QString &source, qint64 itemSort);
    // Rewrites the texts, the position and the music in one request (checked as for createSong).
    QFuture<int> updateSong(const Song &song);
    // Removes the song and its playlist entries, then renumbers the songs 1 … m and the entries of
    // every playlist that held it n … 1, so that no playlist is left with a gap.
    QCoro::Task<> delete_(QString songId);
    // `songs` is the whole library in its new display order, top first. The new order is stored
    // whole or not at all; the future tells which (a failure is also logged when nobody waits).
    QFuture<int> reorderSongs(const QList<Song> &songs);
    QCoro::Task<QList<QStringList>> getSongsAsCsv();
    // The songs' four texts of getSongsAsCsv (without the header), as UTF-8 row by row on the
    // database thread, for an export that writes them as they are read (see SongDao::readSongTexts).
    QFuture<void> readSongsAsCsv(std::function<void(std::span<const QByteArrayView>)> take);
    // 0 when an existing song was updated (it keeps its place and its music), 1 when the song was
    // created.
    QCoro::Task<int> updateSongFromCsv(QString songId, QString songName, QString artistName, QString source);
    // updateSongFromCsv for many songs in one request, each on its own (see
    // SongDao::updateOrCreateEach): the import hands its records over in pieces this way.
    QFuture<SongImportBatch> updateSongsFromCsv(QList<Song> songs, std::shared_ptr<std::atomic_bool> stop);

    // The list's search over the sources, read in pieces (see SongDao::readSearchTexts and
    // SongDao::scanSource).
    QFuture<QList<SongSearchTexts>> readSearchTexts(QStringList songIds, qint64 largeBytes, qint64 pieceBytes);
    QFuture<bool> scanSource(QString songId, qint64 sliceBytes, std::function<bool(QByteArrayView)> take);

    static QStringList csvHeader();

    // Whether the library may be written; fails with the reason when it cannot be opened.
    QFuture<LibraryAccess> libraryAccess();
    // The library file, for messages.
    QString libraryPath() const;
    // Rows changed so far: a list screen compares two counts to learn whether to read again.
    QFuture<qint64> changeCount();

private:
    SongDao &m_songs;
    RelateSongToPlaylistDao &m_relations;
};

SongService &songService();
