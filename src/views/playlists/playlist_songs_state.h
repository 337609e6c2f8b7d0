#pragma once

#include "models/playlist.h"
#include "models/playlist_entry.h"
#include "views/common/screen_state.h"
#include "views/common/song_list_model.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// The songs of one playlist, each with its entry: the key it is played in by name, the capo, the
// song's length and the entry's note; and the set's total length. While the screen is shown it
// reads the playlist and its songs again and again (a 200 ms pause, the two reads, the rows merged
// in place), so that changes written elsewhere show within one cycle. While another screen covers
// it (`covered`: a whole set played in the viewer) the cycle rests, so that nothing queries the
// library while nothing happens, and it reads at once when the screen is uncovered. A cycle whose
// reads match what is shown changes nothing; a failed read ends the cycle until the pull-down
// refresh starts it again.
class PlaylistSongsState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    // Set from the route argument, before the first load starts.
    Q_PROPERTY(QString playlistId READ playlistId WRITE setPlaylistId NOTIFY playlistIdChanged)
    // The loaded playlist's name: empty until read, and when there is no such playlist.
    Q_PROPERTY(QString name READ name NOTIFY playlistChanged)
    Q_PROPERTY(QString loadedPlaylistId READ loadedPlaylistId NOTIFY playlistChanged)
    Q_PROPERTY(SongListModel *songs READ songs CONSTANT)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    // True while the user drags a row: reads that complete meanwhile leave the rows alone.
    Q_PROPERTY(bool holding READ holding WRITE setHolding NOTIFY holdingChanged)
    // How long the set plays: the songs' lengths added up (「1:02:05」, 「48:30」), with 「＋」 and the
    // number of songs whose length is not known; empty when no length is known.
    Q_PROPERTY(QString totalLength READ totalLength NOTIFY totalLengthChanged)
    // Loads completed so far.
    Q_PROPERTY(int loadCount READ loadCount NOTIFY loadCountChanged)
    // Another screen lies over this one: the cycle rests.
    Q_PROPERTY(bool covered READ covered WRITE setCovered NOTIFY coveredChanged)

public:
    static constexpr std::chrono::milliseconds loadDelay{200};

    explicit PlaylistSongsState(QObject *parent = nullptr)
        : ScreenState(loadDelay, parent)
    {
    }

    QString playlistId() const { return m_playlistId; }
    void setPlaylistId(const QString &playlistId);
    QString name() const { return m_playlist.name; }
    QString loadedPlaylistId() const { return m_playlist.playlistId; }
    SongListModel *songs() { return &m_songs; }
    bool refreshing() const { return m_refreshing; }
    bool holding() const { return m_holding; }
    void setHolding(bool holding);
    int loadCount() const { return m_loadCount; }
    bool covered() const { return m_covered; }
    void setCovered(bool covered);
    QString totalLength() const { return m_totalLength; }

    // A dropped row: both indices counted before the row is taken out, dropIndex being the gap.
    // The new order is stored at once.
    Q_INVOKABLE void moveSong(int oldIndex, int dropIndex);
    // The pull-down gesture: one more load, and the cycle again if a failure had ended it.
    Q_INVOKABLE void refresh();
    // Load cycles running in the process, of all such screens (one per screen that exists).
    static int runningCycles() { return s_runningCycles; }

signals:
    void playlistIdChanged();
    void playlistChanged();
    void refreshingChanged();
    void holdingChanged();
    void loadCountChanged();
    void totalLengthChanged();
    void coveredChanged();

private:
    enum class ReadEnd { Read, Failed, Gone };

    // The first cycle starts after the screen's pause.
    QCoro::Task<> load() override { return runCycle(false); }
    // The reads and a pause, again and again, until a read fails or the screen goes; with
    // `pauseFirst`, a pause comes first.
    QCoro::Task<> runCycle(bool pauseFirst);
    QCoro::Task<> runRefresh();
    // The two reads and the rows merged.
    QCoro::Task<ReadEnd> readSongs();

    static int s_runningCycles;

    QString m_playlistId;
    Playlist m_playlist;
    SongListModel m_songs;
    bool m_refreshing = false;
    bool m_holding = false;
    bool m_cycleRunning = false;
    bool m_covered = false;
    // The cycle rests for a cover, to run again when the screen is uncovered.
    bool m_resting = false;
    int m_loadCount = 0;
    QString m_totalLength;
    // Drops so far; a read issued before a drop knows nothing of it.
    int m_moves = 0;
};
