#include "views/playlists/view_playlist_song_state.h"

#include "util/music_ranges.h"

#include "services/relate_song_to_playlist_service.h"
#include "util/song_heading.h"
#include "views/common/stage_settings.h"

#include <algorithm>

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
    const Song &song = m_place.current.song;
    if (!loaded())
        return {};
    // "name - artist - playlist", without a dangling " - " for a song without artist.
    return SongHeading::title(song.songName, song.artistName) + QStringLiteral(" - ") + m_place.playlist.name;
}

int ViewPlaylistSongState::capo() const
{
    RelateSongToPlaylist picked = m_place.current.entry;
    picked.capo = m_entryCapo;
    return PlayedSong(m_place.current.song, picked, ChordSpelling::Auto).capo();
}

QString ViewPlaylistSongState::outOfRangeText() const
{
    return MusicRanges::readAsShownText(static_cast<unsigned>(m_place.current.entry.outOfRange));
}

QString ViewPlaylistSongState::upNext() const
{
    if (!loaded())
        return {};
    const PlaylistEntry &next = m_place.next;
    if (next.isEmpty())
        return QStringLiteral("最後の曲");
    return QStringLiteral("次：%1（%2）").arg(next.song.songName, next.played(StageSettings::currentSpelling()).shortText());
}

void ViewPlaylistSongState::setKeyShift(int keyShift)
{
    keyShift = KeyShift::clamp(keyShift);
    if (m_keyShift == keyShift)
        return;
    m_keyShift = keyShift;
    emit keyShiftChanged();
}

void ViewPlaylistSongState::setEntryCapo(int capo)
{
    // −1: the song's own capo; a value out of range is read as that too (MusicRanges).
    capo = MusicRanges::readEntryCapo(capo);
    if (m_entryCapo == capo)
        return;
    m_entryCapo = capo;
    emit entryCapoChanged();
    emit capoChanged();
}

void ViewPlaylistSongState::setEntryNote(const QString &note)
{
    if (m_entryNote == note)
        return;
    m_entryNote = note;
    emit entryNoteChanged();
}

QCoro::Task<> ViewPlaylistSongState::load()
{
    const Settled<PlaylistPlace> read = co_await settle(relateSongToPlaylistService().getPlace(m_playlistId, m_songId));
    if (read.gone)
        co_return;
    if (read.failure) {
        // Also the song that is no longer in the playlist: the screen keeps its loading look and
        // says why.
        m_loadFailure = reportFailure("Reading the playlist's song", FailedRequest::ReadPlaylistSong, read.failure);
        emit loadFailureChanged();
        co_return;
    }
    m_place = read.value;
    restoreKey();
    // The song's own capo counts where the entry has none.
    emit capoChanged();
    setLoaded(true);
    showNeighbours();
}

void ViewPlaylistSongState::showNeighbours()
{
    m_nextSheetSong->setEntry(m_place.next);
    m_previousSheetSong->setEntry(m_place.previous);
}

QVariantMap ViewPlaylistSongState::viewerArgument(const Song &song) const
{
    if (song.isEmpty())
        return {};
    return {{QStringLiteral("songId"), song.songId}, {QStringLiteral("playlistId"), m_place.playlist.playlistId}};
}

void ViewPlaylistSongState::saveKey()
{
    if (saving())
        return;
    setFailureText({});
    RelateSongToPlaylist entry = m_place.current.entry;
    entry.playlistId = m_playlistId;
    entry.songId = m_songId;
    entry.songKey = m_keyShift;
    entry.capo = m_entryCapo;
    entry.note = m_entryNote;
    store("Saving the key shift", [entry] { return relateSongToPlaylistService().updateEntry(entry); },
          FailedRequest::SaveKey);
}

void ViewPlaylistSongState::turnToNeighbour(bool next)
{
    if (!loaded() || m_checkingNeighbour || (next ? m_place.next : m_place.previous).isEmpty())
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
    const QString expected = (next ? m_place.next : m_place.previous).song.songId;
    const QString missing = next ? QStringLiteral("次の曲が見つかりません。") : QStringLiteral("前の曲が見つかりません。");
    // One read of this song's place: the neighbour is either still next to it or the order read
    // now is the one to go on with.
    const Settled<PlaylistPlace> read = co_await settle(relateSongToPlaylistService().getPlace(m_playlistId, m_songId));
    if (read.gone)
        co_return;
    setCheckingNeighbour(false);
    if (read.failure) {
        logFailure("Reading the playlist's order again", read.failure);
        emit neighbourMissing(missing);
        co_return;
    }
    const PlaylistEntry &found = next ? read.value.next : read.value.previous;
    if (found.song.songId == expected) {
        emit neighbourConfirmed(viewerArgument(found.song));
        co_return;
    }
    // Deleted or moved elsewhere (another window, an import): the place and both neighbours as
    // read now; what the dialog is editing stays as it is.
    m_place.current.entry.itemSort = read.value.current.entry.itemSort;
    m_place.previous = read.value.previous;
    m_place.next = read.value.next;
    m_place.place = read.value.place;
    m_place.count = read.value.count;
    // The neighbours' arguments are told with the other properties read at load.
    emit loadedChanged();
    showNeighbours();
    emit neighbourMissing(missing + QStringLiteral("曲順を読み直しました。"));
}

void ViewPlaylistSongState::restoreKey()
{
    const RelateSongToPlaylist &stored = m_place.current.entry;
    setKeyShift(KeyShift::clamp(stored.songKey));
    setEntryCapo(stored.capo);
    setEntryNote(stored.note);
    setFailureText({});
}
