/*
 * Reads a playlist's song with its entry and neighbours, and holds a picked key shift apart from
 * the stored one. Completion of the component starts the load, which gathers all results in locals
 * and publishes them together. saveKey sends the picked shift to the service; restoreKey returns
 * to the shift of the entry read.
 */
#include "views/view_playlist_song_state.h"

#include "services/playlist_service.h"
#include "services/relate_song_to_playlist_service.h"
#include "services/song_service.h"
#include "views/screen_failure.h"

#include <QCoroTimer>
#include <QPointer>

#include <algorithm>

void ViewPlaylistSongState::setSongId(const QString &songId)
{
    if (m_songId == songId)
        return;
    m_songId = songId;
    emit songIdChanged();
}

void ViewPlaylistSongState::setPlaylistId(const QString &playlistId)
{
    if (m_playlistId == playlistId)
        return;
    m_playlistId = playlistId;
    emit playlistIdChanged();
}

QString ViewPlaylistSongState::title() const
{
    return m_song.songName + QStringLiteral(" - ") + m_song.artistName + QStringLiteral(" - ") + m_playlist.name;
}

void ViewPlaylistSongState::setKeyShift(int keyShift)
{
    keyShift = std::clamp(keyShift, minKey, maxKey);
    if (m_keyShift == keyShift)
        return;
    m_keyShift = keyShift;
    emit keyShiftChanged();
}

void ViewPlaylistSongState::componentComplete()
{
    m_loadData = loadData();
}

QCoro::Task<> ViewPlaylistSongState::loadData()
{
    // The screen can be closed during a wait, so this guard is checked before members are used
    // again.
    QPointer<ViewPlaylistSongState> self = this;
    co_await QCoro::sleepFor(loadDelay);
    if (!self)
        co_return;
    // Copied after the delay, so that every read below uses the same pair even if a property
    // changes meanwhile.
    const QString songId = m_songId;
    const QString playlistId = m_playlistId;
    Song song;
    Playlist playlist;
    RelateSongToPlaylist entry;
    Song above;
    Song below;
    try {
        song = co_await songService().getSongById(songId);
        playlist = co_await playlistService().getPlaylistById(playlistId);
        entry = co_await relateSongToPlaylistService().getRelation(playlistId, songId);
        // An entry at position 4 asks for 5 as the song above and 3 as the one below.
        const qint64 abovePosition = entry.itemSort + 1;
        above = co_await songService().getSongByPlaylistOrder(playlistId, abovePosition);
        const qint64 belowPosition = entry.itemSort - 1;
        below = co_await songService().getSongByPlaylistOrder(playlistId, belowPosition);
    } catch (...) {
        // Also the song that is no longer in the playlist: the screen keeps its loading look.
        logScreenFailure("Reading the playlist's song", std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    m_song = song;
    m_playlist = playlist;
    m_entry = entry;
    m_songAbove = above;
    m_songBelow = below;
    m_loaded = true;
    // Clamped as a 64-bit value first, since narrowing a huge stored number to int could turn it
    // into an unrelated shift.
    setKeyShift(int(std::clamp<qint64>(entry.songKey, minKey, maxKey)));
    emit loadedChanged();
}

QVariantMap ViewPlaylistSongState::viewerArgument(const Song &song) const
{
    // An empty song means no neighbour, and the empty map passes that on.
    if (song.isEmpty())
        return {};
    return {{QStringLiteral("songId"), song.songId}, {QStringLiteral("playlistId"), m_playlist.playlistId}};
}

void ViewPlaylistSongState::saveKey()
{
    relateSongToPlaylistService().updateSongKey(m_playlistId, m_songId, m_keyShift);
}

void ViewPlaylistSongState::restoreKey()
{
    setKeyShift(int(m_entry.songKey));
}
