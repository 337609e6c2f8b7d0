#pragma once

#include "models/playlist.h"
#include "models/relate_song_to_playlist.h"
#include "models/song.h"
#include "views/common/screen_state.h"

#include <QCoroTask>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// One song of a playlist: 100 ms after the screen is made it reads the song, the playlist, the
// song's entry (its key shift and position) and the songs listed next to it, once: the entries with
// the nearest higher and lower positions, so that a gap in the positions ends nothing.
// The screen lays the sheet out in the entry's key when `loaded` turns true.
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
    Q_PROPERTY(QString loadedPlaylistId READ loadedPlaylistId NOTIFY loadedChanged)
    // The song's music for the stage: tempo (0: not known), time signature, length in seconds.
    Q_PROPERTY(int tempo READ tempo NOTIFY loadedChanged)
    Q_PROPERTY(QString timeSignature READ timeSignature NOTIFY loadedChanged)
    Q_PROPERTY(int lengthSeconds READ lengthSeconds NOTIFY loadedChanged)
    // The lengths of the songs after this one in the running order, added up, and whether this
    // song's or any of theirs is not known (the set's clock says "at least" then).
    Q_PROPERTY(int laterSeconds READ laterSeconds NOTIFY loadedChanged)
    Q_PROPERTY(bool lengthUnknown READ lengthUnknown NOTIFY loadedChanged)
    // The stored key shift of the entry.
    Q_PROPERTY(int songKey READ songKey NOTIFY loadedChanged)
    // The key shift picked in the key dialog, held within minKey … maxKey; the stored one at load.
    Q_PROPERTY(int keyShift READ keyShift WRITE setKeyShift NOTIFY keyShiftChanged)
    // The route arguments of the neighbouring songs' viewers; empty maps when there is none.
    Q_PROPERTY(QVariantMap nextSong READ nextSong NOTIFY loadedChanged)
    Q_PROPERTY(QVariantMap previousSong READ previousSong NOTIFY loadedChanged)
    // What comes after this song: "次：name（キー +2）", or "最後の曲" on the playlist's last entry;
    // empty until loaded.
    Q_PROPERTY(QString upNext READ upNext NOTIFY loadedChanged)
    // Whether a turn past the song's end is checking that the neighbour is still there.
    Q_PROPERTY(bool checkingNeighbour READ checkingNeighbour NOTIFY checkingNeighbourChanged)
    // Why the song could not be shown (no longer in the playlist, the library unreadable), as a
    // sentence for the screen; empty otherwise.
    Q_PROPERTY(QString loadFailure READ loadFailure NOTIFY loadFailureChanged)
    // Why the last key save failed, as a sentence for the screen; empty after a success and while
    // a save runs (`saving`).
    Q_PROPERTY(QString saveError READ failureText NOTIFY failureTextChanged)

public:
    static constexpr std::chrono::milliseconds loadDelay{100};
    static constexpr int minKey = -7;
    static constexpr int maxKey = 7;

    explicit ViewPlaylistSongState(QObject *parent = nullptr);

    QString songId() const { return m_songId; }
    void setSongId(const QString &songId);
    QString playlistId() const { return m_playlistId; }
    void setPlaylistId(const QString &playlistId);
    QString title() const;
    QString source() const { return m_song.source; }
    QString songName() const { return m_song.songName; }
    QString artistName() const { return m_song.artistName; }
    QString loadedPlaylistId() const { return m_playlist.playlistId; }
    int songKey() const { return int(m_entry.songKey); }
    int tempo() const { return m_song.tempo; }
    QString timeSignature() const { return m_song.timeSignature; }
    int lengthSeconds() const { return m_song.lengthSeconds; }
    int laterSeconds() const { return m_laterSeconds; }
    bool lengthUnknown() const { return m_lengthUnknown; }
    int keyShift() const { return m_keyShift; }
    void setKeyShift(int keyShift);
    QVariantMap nextSong() const { return viewerArgument(m_songBelow); }
    QVariantMap previousSong() const { return viewerArgument(m_songAbove); }
    QString upNext() const;
    // A key shift as written for people: "+2", "−3" (a minus sign), "0".
    static QString keyShiftText(qint64 keyShift);

    QString loadFailure() const { return m_loadFailure; }
    bool checkingNeighbour() const { return m_checkingNeighbour; }

    // Writes the picked key shift to the entry and emits keySaved() once it is stored, or sets
    // saveError when it could not be written (nothing else changes then).
    Q_INVOKABLE void saveKey();
    // The turn past the last (next = true) or before the first page: the neighbour read at load is
    // read again first. neighbourConfirmed(argument) when it is still there; otherwise the
    // neighbours are read anew, the screen stays, and neighbourMissing(message) tells why.
    Q_INVOKABLE void turnToNeighbour(bool next);
    // The key dialog's cancel: back to the stored key shift.
    Q_INVOKABLE void restoreKey();

signals:
    void songIdChanged();
    void playlistIdChanged();
    void keyShiftChanged();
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

    QString m_songId;
    QString m_playlistId;
    Song m_song;
    Song m_songAbove;
    Song m_songBelow;
    qint64 m_belowKey = 0;
    int m_laterSeconds = 0;
    bool m_lengthUnknown = false;
    Playlist m_playlist;
    RelateSongToPlaylist m_entry;
    int m_keyShift = 0;
    QString m_loadFailure;
    bool m_checkingNeighbour = false;
};
