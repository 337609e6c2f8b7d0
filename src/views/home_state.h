#pragma once

#include "views/song_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// The song list: reads the library once, 200 ms after the screen is made, and writes the whole
// order back after every drop.
class HomeState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SongListModel *songs READ songs CONSTANT)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    static constexpr std::chrono::milliseconds loadDelay{200};

    explicit HomeState(QObject *parent = nullptr);

    SongListModel *songs() { return &m_songs; }
    bool loaded() const { return m_loaded; }
    bool refreshing() const { return m_refreshing; }

    // A dropped row: both indices counted before the row is taken out, dropIndex being the gap.
    Q_INVOKABLE void moveSong(int oldIndex, int dropIndex);
    // The pull-down gesture: reads the library again and merges it into the rows shown.
    Q_INVOKABLE void refresh();

signals:
    void loadedChanged();
    void refreshingChanged();

private:
    QCoro::Task<> loadData();
    QCoro::Task<> reload();

    SongListModel m_songs;
    bool m_loaded = false;
    bool m_refreshing = false;
    int m_moves = 0;
    QCoro::Task<> m_loadData;
};
