#pragma once

#include "views/playlist_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// The playlist list: reads the playlists once, 200 ms after the screen is made, and writes the
// whole order back after every drop.
class PlaylistAllState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlaylistListModel *playlists READ playlists CONSTANT)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    static constexpr std::chrono::milliseconds loadDelay{200};

    explicit PlaylistAllState(QObject *parent = nullptr);

    PlaylistListModel *playlists() { return &m_playlists; }
    bool loaded() const { return m_loaded; }
    bool refreshing() const { return m_refreshing; }

    // A dropped row: both indices counted before the row is taken out, dropIndex being the gap.
    Q_INVOKABLE void movePlaylist(int oldIndex, int dropIndex);
    // The pull-down gesture only waits for the first load; the playlists are not read again.
    Q_INVOKABLE void refresh();

signals:
    void loadedChanged();
    void refreshingChanged();

private:
    QCoro::Task<> loadData();
    void finishRefresh();

    PlaylistListModel m_playlists;
    bool m_loaded = false;
    // Also set when the load failed: the pull-down has nothing left to wait for then.
    bool m_loadEnded = false;
    bool m_refreshing = false;
    QCoro::Task<> m_loadData;
};
