#include "views/playlists/view_playlist_song_state.h"

#include "services/playlist_service.h"
#include "services/relate_song_to_playlist_service.h"
#include "services/song_service.h"

#include <algorithm>

namespace {

// A song of a playlist with its entry and the songs listed just above and below it (the nearest
// positions: a removal may leave a gap in them).
struct PlaylistSong {
    Song song;
    Playlist playlist;
    RelateSongToPlaylist entry;
    Song above;
    Song below;
    // The key shift of the entry below, when there is one.
    qint64 belowKey = 0;
    // The lengths of the songs listed after this one, added up, and whether any of those or this
    // song's own is not known.
    int laterSeconds = 0;
    bool lengthUnknown = false;
};

// What the songs after `songId` in the playlist's running order last, for the set's clock.
void addLaterLengths(PlaylistSong &read, const QList<Song> &inOrder)
{
    read.lengthUnknown = read.song.lengthSeconds <= 0;
    const auto here = std::find_if(inOrder.begin(), inOrder.end(), [&](const Song &song) { return song.songId == read.song.songId; });
    for (auto later = here == inOrder.end() ? here : here + 1; later != inOrder.end(); ++later) {
        read.laterSeconds += std::max(0, later->lengthSeconds);
        read.lengthUnknown = read.lengthUnknown || later->lengthSeconds <= 0;
    }
}

// The key shift of `song`'s entry in the playlist; 0 when there is no song.
QCoro::Task<qint64> entryKey(QString playlistId, Song song)
{
    if (song.isEmpty())
        co_return 0;
    const RelateSongToPlaylist entry = co_await relateSongToPlaylistService().getRelation(playlistId, song.songId);
    co_return entry.songKey;
}

QCoro::Task<PlaylistSong> readPlaylistSong(QString songId, QString playlistId)
{
    PlaylistSong read;
    read.song = co_await songService().getSongById(songId);
    read.playlist = co_await playlistService().getPlaylistById(playlistId);
    read.entry = co_await relateSongToPlaylistService().getRelation(playlistId, songId);
    read.above = co_await songService().getPreviousSongInPlaylist(playlistId, read.entry.itemSort);
    read.below = co_await songService().getNextSongInPlaylist(playlistId, read.entry.itemSort);
    read.belowKey = co_await entryKey(playlistId, read.below);
    addLaterLengths(read, co_await songService().getSongsByPlaylistId(playlistId));
    co_return read;
}

// The song's entry and its neighbours, read again.
QCoro::Task<PlaylistSong> readNeighbours(QString songId, QString playlistId)
{
    PlaylistSong read;
    read.entry = co_await relateSongToPlaylistService().getRelation(playlistId, songId);
    read.above = co_await songService().getPreviousSongInPlaylist(playlistId, read.entry.itemSort);
    read.below = co_await songService().getNextSongInPlaylist(playlistId, read.entry.itemSort);
    read.belowKey = co_await entryKey(playlistId, read.below);
    co_return read;
}

} // namespace

ViewPlaylistSongState::ViewPlaylistSongState(QObject *parent)
    : ScreenState(loadDelay, parent)
{
    connect(this, &ScreenState::saved, this, &ViewPlaylistSongState::keySaved);
}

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

QString ViewPlaylistSongState::upNext() const
{
    if (!loaded())
        return {};
    if (m_songBelow.isEmpty())
        return QStringLiteral("最後の曲");
    return QStringLiteral("次：%1（キー %2）").arg(m_songBelow.songName, keyShiftText(m_belowKey));
}

QString ViewPlaylistSongState::keyShiftText(qint64 keyShift)
{
    if (keyShift > 0)
        return QStringLiteral("+") + QString::number(keyShift);
    if (keyShift < 0)
        return QStringLiteral("\u2212") + QString::number(-keyShift);
    return QStringLiteral("0");
}

void ViewPlaylistSongState::setKeyShift(int keyShift)
{
    keyShift = std::clamp(keyShift, minKey, maxKey);
    if (m_keyShift == keyShift)
        return;
    m_keyShift = keyShift;
    emit keyShiftChanged();
}

QCoro::Task<> ViewPlaylistSongState::load()
{
    const Settled<PlaylistSong> read = co_await settle(readPlaylistSong(m_songId, m_playlistId));
    if (read.gone)
        co_return;
    if (read.failure) {
        // Also the song that is no longer in the playlist: the screen keeps its loading look and
        // says why.
        m_loadFailure = reportFailure("Reading the playlist's song", FailedRequest::ReadPlaylistSong, read.failure);
        emit loadFailureChanged();
        co_return;
    }
    m_song = read.value.song;
    m_playlist = read.value.playlist;
    m_entry = read.value.entry;
    m_songAbove = read.value.above;
    m_songBelow = read.value.below;
    m_belowKey = read.value.belowKey;
    m_laterSeconds = read.value.laterSeconds;
    m_lengthUnknown = read.value.lengthUnknown;
    setKeyShift(int(std::clamp<qint64>(m_entry.songKey, minKey, maxKey)));
    setLoaded(true);
}

QVariantMap ViewPlaylistSongState::viewerArgument(const Song &song) const
{
    if (song.isEmpty())
        return {};
    return {{QStringLiteral("songId"), song.songId}, {QStringLiteral("playlistId"), m_playlist.playlistId}};
}

void ViewPlaylistSongState::saveKey()
{
    if (saving())
        return;
    setFailureText({});
    store("Saving the key shift",
          [playlistId = m_playlistId, songId = m_songId, keyShift = m_keyShift] {
              return relateSongToPlaylistService().updateSongKey(playlistId, songId, keyShift);
          },
          FailedRequest::SaveKey);
}

void ViewPlaylistSongState::turnToNeighbour(bool next)
{
    if (!loaded() || m_checkingNeighbour || (next ? m_songBelow : m_songAbove).isEmpty())
        return;
    setCheckingNeighbour(true);
    checkNeighbour(next);
}

void ViewPlaylistSongState::setCheckingNeighbour(bool checking)
{
    if (m_checkingNeighbour == checking)
        return;
    m_checkingNeighbour = checking;
    emit checkingNeighbourChanged();
}

QCoro::Task<> ViewPlaylistSongState::checkNeighbour(bool next)
{
    const QString expected = (next ? m_songBelow : m_songAbove).songId;
    const QString missing = next ? QStringLiteral("次の曲が見つかりません。") : QStringLiteral("前の曲が見つかりません。");
    // The common case costs one read: the neighbour is still next to this song's place.
    QCoro::Task<Song> neighbour = next ? songService().getNextSongInPlaylist(m_playlistId, m_entry.itemSort)
                                       : songService().getPreviousSongInPlaylist(m_playlistId, m_entry.itemSort);
    const Settled<Song> found = co_await settle(std::move(neighbour));
    if (found.gone)
        co_return;
    if (!found.failure && found.value.songId == expected) {
        setCheckingNeighbour(false);
        emit neighbourConfirmed(viewerArgument(found.value));
        co_return;
    }
    // Deleted or moved elsewhere (another window, an import): this song's place and both
    // neighbours are read again.
    Settled<PlaylistSong> read;
    if (!found.failure) {
        read = co_await settle(readNeighbours(m_songId, m_playlistId));
        if (read.gone)
            co_return;
    }
    setCheckingNeighbour(false);
    const std::exception_ptr failure = found.failure ? found.failure : read.failure;
    if (failure) {
        logFailure("Reading the playlist's order again", failure);
        emit neighbourMissing(missing);
        co_return;
    }
    m_entry.itemSort = read.value.entry.itemSort;
    m_songAbove = read.value.above;
    m_songBelow = read.value.below;
    m_belowKey = read.value.belowKey;
    // The neighbours' arguments are told with the other properties read at load.
    emit loadedChanged();
    emit neighbourMissing(missing + QStringLiteral("曲順を読み直しました。"));
}

void ViewPlaylistSongState::restoreKey()
{
    setKeyShift(int(m_entry.songKey));
    setFailureText({});
}
