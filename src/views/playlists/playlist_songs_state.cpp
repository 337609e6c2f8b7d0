/*
 * Polls one playlist: runCycle() alternates readSongs() and pause() until a read fails, the screen
 * goes or a cover puts it to rest. setCovered() and runRefresh() start it again, and
 * m_cycleRunning keeps them from starting a second cycle beside a running one. A drop changes the
 * rows first and is stored afterwards, while m_moves and m_holding keep an older read from undoing
 * what the user sees.
 */
#include "views/playlists/playlist_songs_state.h"

#include "services/playlist_service.h"
#include "services/relate_song_to_playlist_service.h"
#include "views/common/stage_settings.h"

#include <QScopeGuard>

namespace {

struct PlaylistSongs {
    Playlist playlist;
    QList<PlaylistEntry> entries;
};

// The identifier is taken by value because the coroutine uses it again after its first await, when
// a reference might no longer be valid.
QCoro::Task<PlaylistSongs> readPlaylistSongs(QString playlistId)
{
    PlaylistSongs read;
    read.playlist = co_await playlistService().getPlaylistById(playlistId);
    read.entries = co_await relateSongToPlaylistService().getEntries(playlistId);
    co_return read;
}

} // namespace

int PlaylistSongsState::s_runningCycles = 0;

void PlaylistSongsState::setPlaylistId(const QString &playlistId)
{
    if (m_playlistId == playlistId)
        return;
    m_playlistId = playlistId;
    emit playlistIdChanged();
}

void PlaylistSongsState::setHolding(bool holding)
{
    if (m_holding == holding)
        return;
    m_holding = holding;
    emit holdingChanged();
}

QCoro::Task<> PlaylistSongsState::runCycle(bool pauseFirst)
{
    m_cycleRunning = true;
    ++s_runningCycles;
    // Lowers the count on every way out, the early returns included. It captures no `this`,
    // because the screen may be gone by then.
    const auto ended = qScopeGuard([] { --s_runningCycles; });
    if (pauseFirst) {
        const bool here = co_await pause();
        if (!here)
            co_return;
    }
    while (true) {
        // Tested before each read, so a cover that comes during a pause or a read takes effect on
        // the next turn.
        if (m_covered) {
            m_resting = true;
            break;
        }
        const ReadEnd end = co_await readSongs();
        if (end == ReadEnd::Gone)
            co_return;
        if (end == ReadEnd::Failed)
            break;
        const bool here = co_await pause();
        if (!here)
            co_return;
    }
    m_cycleRunning = false;
}

// A cover lifted before the loop has noticed it finds m_resting still false, and the running cycle
// simply goes on. After a failed read m_resting is false too, so uncovering does not restart the
// cycle.
void PlaylistSongsState::setCovered(bool covered)
{
    if (m_covered == covered)
        return;
    m_covered = covered;
    emit coveredChanged();
    // Uncovered: the reads at once, and the cycle on from there.
    if (!covered && m_resting && !m_cycleRunning) {
        m_resting = false;
        runCycle(false);
    }
}

QCoro::Task<PlaylistSongsState::ReadEnd> PlaylistSongsState::readSongs()
{
    // Taken before the await: if it is 3 here and 4 afterwards, a drop came in between and the
    // rows read are not shown.
    const int movesBefore = m_moves;
    const Settled<PlaylistSongs> read = co_await settle(readPlaylistSongs(m_playlistId));
    if (read.gone)
        co_return ReadEnd::Gone;
    if (read.failure) {
        logFailure("Reading the playlist's songs", read.failure);
        co_return ReadEnd::Failed;
    }
    if (m_playlist != read.value.playlist) {
        m_playlist = read.value.playlist;
        emit playlistChanged();
    }
    QList<PlayedSong> played;
    for (const PlaylistEntry &entry : read.value.entries)
        played << entry.played(StageSettings::currentSpelling());
    // The rows shown are newer than a read issued before a drop, and a row being dragged stays
    // where the user holds it; the next cycle brings the stored order.
    if (movesBefore == m_moves && !m_holding) {
        QList<Song> songs;
        QHash<QString, SongListModel::RowDetail> details;
        for (const PlayedSong &entry : std::as_const(played)) {
            songs << entry.song();
            details.insert(entry.song().songId, {entry.detailText(), entry.note()});
        }
        m_songs.setSongs(songs);
        m_songs.setDetails(details);
    }
    // The total does not depend on the order, so it is updated even when the rows were left alone.
    const QString total = PlayedSong::totalLengthText(played);
    if (m_totalLength != total) {
        m_totalLength = total;
        emit totalLengthChanged();
    }
    setLoaded(true);
    ++m_loadCount;
    emit loadCountChanged();
    co_return ReadEnd::Read;
}

void PlaylistSongsState::moveSong(int oldIndex, int dropIndex)
{
    if (!m_songs.moveSong(oldIndex, dropIndex))
        return;
    ++m_moves;
    // When nothing of the new order was stored, the next reload cycle shows the order that is.
    orderRefused(playlistService().reorderPlaylistSongOrder(m_playlistId, m_songs.songs()));
}

void PlaylistSongsState::refresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    emit refreshingChanged();
    runRefresh();
}

QCoro::Task<> PlaylistSongsState::runRefresh()
{
    const bool here = co_await pause();
    if (!here)
        co_return;
    const ReadEnd end = co_await readSongs();
    if (end == ReadEnd::Gone)
        co_return;
    m_refreshing = false;
    emit refreshingChanged();
    // Pauses first, because the rows have only just been read.
    if (end == ReadEnd::Read && !m_cycleRunning)
        runCycle(true);
}
