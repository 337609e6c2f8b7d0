#pragma once

#include "models/playlist_entry.h"
#include "views/playlists/neighbour_song.h"
#include "views/common/screen_state.h"

#include <QCoroTask>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// One song of a playlist: 100 ms after the screen is made it reads, in one request, the song's
// place in the playlist: the song, the playlist, the entry (key shift, note, capo, position) and
// the entries listed next to it (the nearest higher and lower positions, so that a gap in the
// positions ends nothing). The screen lays the sheet out in the entry's key when `loaded` turns
// true. The entry's dialog edits key shift, capo and note here and saves them together.
class ViewPlaylistSongState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    // Set from the route argument, before the load starts.
    Q_PROPERTY(QString songId READ songId WRITE setSongId NOTIFY songIdChanged)
    Q_PROPERTY(QString playlistId READ playlistId WRITE setPlaylistId NOTIFY playlistIdChanged)
    // "song - artist - playlist"; the separators alone until loaded.
    Q_PROPERTY(QString title READ title NOTIFY loadedChanged)
    Q_PROPERTY(QString source READ source NOTIFY loadedChanged)
    // What a printed page is headed with.
    Q_PROPERTY(QString songName READ songName NOTIFY loadedChanged)
    Q_PROPERTY(QString artistName READ artistName NOTIFY loadedChanged)
    // The song's music as the sheet shows it; the capo is the entry's where it has one, else the
    // song's.
    Q_PROPERTY(QString musicKey READ musicKey NOTIFY loadedChanged)
    Q_PROPERTY(int capo READ capo NOTIFY capoChanged)
    Q_PROPERTY(int tempo READ tempo NOTIFY loadedChanged)
    Q_PROPERTY(QString timeSignature READ timeSignature NOTIFY loadedChanged)
    Q_PROPERTY(QString loadedPlaylistId READ loadedPlaylistId NOTIFY loadedChanged)
    // How long the song plays, in seconds (0: not known), for the stage.
    Q_PROPERTY(int lengthSeconds READ lengthSeconds NOTIFY loadedChanged)
    // The lengths of the songs after this one in the running order, added up, and whether this
    // song's or any of theirs is not known (the set's clock says "at least" then).
    Q_PROPERTY(int laterSeconds READ laterSeconds NOTIFY loadedChanged)
    Q_PROPERTY(bool lengthUnknown READ lengthUnknown NOTIFY loadedChanged)
    // The stored key shift of the entry.
    Q_PROPERTY(int songKey READ songKey NOTIFY loadedChanged)
    // The key shift picked in the entry's dialog, held within minKey … maxKey; the stored one at load.
    Q_PROPERTY(int keyShift READ keyShift WRITE setKeyShift NOTIFY keyShiftChanged)
    Q_PROPERTY(int minKey READ minKey CONSTANT)
    Q_PROPERTY(int maxKey READ maxKey CONSTANT)
    // The capo picked for this entry in the dialog: −1 for the song's own, else 0 … 11; the stored
    // one at load.
    Q_PROPERTY(int entryCapo READ entryCapo WRITE setEntryCapo NOTIFY entryCapoChanged)
    // The song's own capo (0: none), which an entry without its own plays.
    Q_PROPERTY(int songCapo READ songCapo NOTIFY loadedChanged)
    // The entry's one-line note as picked in the dialog; the stored one at load.
    Q_PROPERTY(QString entryNote READ entryNote WRITE setEntryNote NOTIFY entryNoteChanged)
    // The stored note, shown on the song's first page.
    Q_PROPERTY(QString storedNote READ storedNote NOTIFY loadedChanged)
    // Which of the entry's stored values lay out of range and are read as the song's own or cut
    // (「入力された値が範囲外です（カポ）。…」), for the entry's dialog; empty when none.
    Q_PROPERTY(QString outOfRangeText READ outOfRangeText NOTIFY loadedChanged)
    // Where the song stands in the set: place 1 … placeCount, in playing order; 0 until loaded.
    Q_PROPERTY(int place READ place NOTIFY loadedChanged)
    Q_PROPERTY(int placeCount READ placeCount NOTIFY loadedChanged)
    // The route arguments of the neighbouring songs' viewers; empty maps when there is none.
    Q_PROPERTY(QVariantMap nextSong READ nextSong NOTIFY loadedChanged)
    Q_PROPERTY(QVariantMap previousSong READ previousSong NOTIFY loadedChanged)
    // The neighbouring songs as their viewers show them, for the sheets laid out ahead (half turns
    // across the song's ends); each says changed() when read anew.
    Q_PROPERTY(NeighbourSong *nextSheetSong READ nextSheetSong CONSTANT)
    Q_PROPERTY(NeighbourSong *previousSheetSong READ previousSheetSong CONSTANT)
    // What comes after this song: 「次：name（A・カポ 2）」 (the key it is played in and its capo;
    // 「キー +2」 when its key is not known), or "最後の曲" on the playlist's last entry; empty
    // until loaded.
    Q_PROPERTY(QString upNext READ upNext NOTIFY loadedChanged)
    // The song before this one ("前：name"), and the note of the next song's entry: what the
    // bumper's card shows. Empty where there is none.
    Q_PROPERTY(QString previousName READ previousName NOTIFY loadedChanged)
    Q_PROPERTY(QString nextNote READ nextNote NOTIFY loadedChanged)
    // Whether a turn past the song's end is checking that the neighbour is still there.
    Q_PROPERTY(bool checkingNeighbour READ checkingNeighbour NOTIFY checkingNeighbourChanged)
    // Why the song could not be shown (no longer in the playlist, the library unreadable), as a
    // sentence for the screen; empty otherwise.
    Q_PROPERTY(QString loadFailure READ loadFailure NOTIFY loadFailureChanged)
    // Why the last save of the entry failed, as a sentence for the screen; empty after a success and while
    // a save runs (`saving`).
    Q_PROPERTY(QString saveError READ failureText NOTIFY failureTextChanged)

public:
    static constexpr std::chrono::milliseconds loadDelay{100};

    explicit ViewPlaylistSongState(QObject *parent = nullptr);

    QString songId() const { return m_songId; }
    void setSongId(const QString &songId);
    QString playlistId() const { return m_playlistId; }
    void setPlaylistId(const QString &playlistId);
    QString title() const;
    QString source() const { return m_place.current.song.source; }
    QString songName() const { return m_place.current.song.songName; }
    QString artistName() const { return m_place.current.song.artistName; }
    QString musicKey() const { return m_place.current.song.musicKey; }
    // The capo played here: the entry's own as the dialog shows it, else the song's.
    int capo() const;
    int tempo() const { return m_place.current.song.tempo; }
    QString timeSignature() const { return m_place.current.song.timeSignature; }
    int lengthSeconds() const { return m_place.current.song.lengthSeconds; }
    int laterSeconds() const { return m_place.laterSeconds; }
    bool lengthUnknown() const { return m_place.current.song.lengthSeconds <= 0 || m_place.laterLengthUnknown; }
    QString loadedPlaylistId() const { return m_place.playlist.playlistId; }
    int songKey() const { return int(m_place.current.entry.songKey); }
    int keyShift() const { return m_keyShift; }
    void setKeyShift(int keyShift);
    int minKey() const { return KeyShift::minimum; }
    int maxKey() const { return KeyShift::maximum; }
    int entryCapo() const { return m_entryCapo; }
    void setEntryCapo(int capo);
    int songCapo() const { return m_place.current.song.capo; }
    QString entryNote() const { return m_entryNote; }
    void setEntryNote(const QString &note);
    QString storedNote() const { return m_place.current.entry.note; }
    QString outOfRangeText() const;
    int place() const { return m_place.place; }
    int placeCount() const { return m_place.count; }
    QVariantMap nextSong() const { return viewerArgument(m_place.next.song); }
    QVariantMap previousSong() const { return viewerArgument(m_place.previous.song); }
    NeighbourSong *nextSheetSong() const { return m_nextSheetSong; }
    NeighbourSong *previousSheetSong() const { return m_previousSheetSong; }
    QString upNext() const;
    QString previousName() const { return m_place.previous.song.songName; }
    QString nextNote() const { return m_place.next.entry.note; }

    QString loadFailure() const { return m_loadFailure; }
    bool checkingNeighbour() const { return m_checkingNeighbour; }

    // Writes the picked key shift, capo and note to the entry and emits keySaved() once they are
    // stored, or sets saveError when they could not be written (nothing else changes then).
    Q_INVOKABLE void saveKey();
    // The turn past the last (next = true) or before the first page: the neighbour read at load is
    // read again first. neighbourConfirmed(argument) when it is still there; otherwise the
    // neighbours are read anew, the screen stays, and neighbourMissing(message) tells why.
    Q_INVOKABLE void turnToNeighbour(bool next);
    // The entry dialog's cancel: back to the stored key shift, capo and note.
    Q_INVOKABLE void restoreKey();

signals:
    void songIdChanged();
    void playlistIdChanged();
    void keyShiftChanged();
    void entryCapoChanged();
    void capoChanged();
    void entryNoteChanged();
    void loadFailureChanged();
    void checkingNeighbourChanged();
    void keySaved();
    void neighbourConfirmed(const QVariantMap &argument);
    void neighbourMissing(const QString &message);

private:
    QCoro::Task<> load() override;
    QCoro::Task<> checkNeighbour(bool next);
    QVariantMap viewerArgument(const Song &song) const;
    void setCheckingNeighbour(bool checking);
    // The neighbours of m_place handed to the sheet songs.
    void showNeighbours();

    QString m_songId;
    QString m_playlistId;
    PlaylistPlace m_place;
    int m_keyShift = 0;
    int m_entryCapo = -1;
    QString m_entryNote;
    QString m_loadFailure;
    bool m_checkingNeighbour = false;
    NeighbourSong *m_nextSheetSong = new NeighbourSong(this);
    NeighbourSong *m_previousSheetSong = new NeighbourSong(this);
};
