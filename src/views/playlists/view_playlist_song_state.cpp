#include "views/playlists/view_playlist_song_state.h"

#include "services/playlist_service.h"
#include "services/relate_song_to_playlist_service.h"
#include "services/song_service.h"
#include "services/failure_message.h"
#include "views/common/screen_failure.h"

#include <QCoroFuture>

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
    QPointer<ViewPlaylistSongState> self = this;
    co_await QCoro::sleepFor(loadDelay);
    if (!self)
        co_return;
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
        const qint64 abovePosition = entry.itemSort + 1;
        above = co_await songService().getSongByPlaylistOrder(playlistId, abovePosition);
        const qint64 belowPosition = entry.itemSort - 1;
        below = co_await songService().getSongByPlaylistOrder(playlistId, belowPosition);
    } catch (...) {
        // Also the song that is no longer in the playlist: the screen keeps its loading look and
        // says why.
        const std::exception_ptr failure = std::current_exception();
        logScreenFailure("Reading the playlist's song", failure);
        if (!self)
            co_return;
        m_loadFailure = failureCause(failure) == FailureCause::Other
            ? QStringLiteral("この曲を表示できません。セットリストから外されたか、削除された可能性があります。")
            : QStringLiteral("この曲を表示できません：") + failureMessage(failure);
        emit loadFailureChanged();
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
    setKeyShift(int(std::clamp<qint64>(entry.songKey, minKey, maxKey)));
    emit loadedChanged();
}

QVariantMap ViewPlaylistSongState::viewerArgument(const Song &song) const
{
    if (song.isEmpty())
        return {};
    return {{QStringLiteral("songId"), song.songId}, {QStringLiteral("playlistId"), m_playlist.playlistId}};
}

void ViewPlaylistSongState::saveKey()
{
    if (m_saving)
        return;
    m_saving = true;
    m_saveError.clear();
    emit savingChanged();
    writeKey();
}

QCoro::Task<> ViewPlaylistSongState::writeKey()
{
    QPointer<ViewPlaylistSongState> self = this;
    const QString playlistId = m_playlistId;
    const QString songId = m_songId;
    const int keyShift = m_keyShift;
    QString error;
    try {
        co_await relateSongToPlaylistService().updateSongKey(playlistId, songId, keyShift);
    } catch (...) {
        logScreenFailure("Saving the key shift", std::current_exception());
        error = QStringLiteral("キーを保存できませんでした：") + failureMessage(std::current_exception());
    }
    if (!self)
        co_return;
    m_saving = false;
    m_saveError = error;
    emit savingChanged();
    if (error.isEmpty())
        emit keySaved();
}

void ViewPlaylistSongState::turnToNeighbour(bool next)
{
    if (!m_loaded || m_checkingNeighbour || (next ? m_songBelow : m_songAbove).isEmpty())
        return;
    m_checkingNeighbour = true;
    checkNeighbour(next);
}

QCoro::Task<> ViewPlaylistSongState::checkNeighbour(bool next)
{
    QPointer<ViewPlaylistSongState> self = this;
    const QString playlistId = m_playlistId;
    const QString songId = m_songId;
    const QString expected = (next ? m_songBelow : m_songAbove).songId;
    const QString missing = next ? QStringLiteral("次の曲が見つかりません。") : QStringLiteral("前の曲が見つかりません。");
    RelateSongToPlaylist entry = m_entry;
    Song above;
    Song below;
    QString message;
    try {
        // The common case costs one read: the neighbour is still at its place.
        const Song found = co_await songService().getSongByPlaylistOrder(playlistId, entry.itemSort + (next ? -1 : 1));
        if (!self)
            co_return;
        if (found.songId == expected) {
            m_checkingNeighbour = false;
            emit neighbourConfirmed(viewerArgument(found));
            co_return;
        }
        // Deleted or moved elsewhere (another window, an import): this song's place and both
        // neighbours are read again.
        entry = co_await relateSongToPlaylistService().getRelation(playlistId, songId);
        above = co_await songService().getSongByPlaylistOrder(playlistId, entry.itemSort + 1);
        below = co_await songService().getSongByPlaylistOrder(playlistId, entry.itemSort - 1);
        message = missing + QStringLiteral("曲順を読み直しました。");
    } catch (...) {
        logScreenFailure("Reading the playlist's order again", std::current_exception());
        if (!self)
            co_return;
        m_checkingNeighbour = false;
        emit neighbourMissing(missing);
        co_return;
    }
    if (!self)
        co_return;
    m_checkingNeighbour = false;
    m_entry.itemSort = entry.itemSort;
    m_songAbove = above;
    m_songBelow = below;
    emit loadedChanged();
    emit neighbourMissing(message);
}

void ViewPlaylistSongState::restoreKey()
{
    setKeyShift(int(m_entry.songKey));
    if (!m_saveError.isEmpty()) {
        m_saveError.clear();
        emit savingChanged();
    }
}
