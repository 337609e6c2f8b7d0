#pragma once

#include "models/song.h"
#include "views/song_list_model.h"

#include <QCoroTask>
#include <QFuture>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

// The song list: reads the library 200 ms after the screen is made, and writes the whole order
// back after every drop. A library that cannot be opened, or only read, or a read that fails is
// said on the screen (`problem`); nothing that writes is offered then (`writable`). Uncovered
// again after the library changed, the screen reads its rows again.
class HomeState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SongListModel *songs READ songs CONSTANT)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)
    Q_PROPERTY(bool writable READ writable NOTIFY writableChanged)

public:
    static constexpr std::chrono::milliseconds loadDelay{200};

    explicit HomeState(QObject *parent = nullptr);

    SongListModel *songs() { return &m_songs; }
    bool loaded() const { return m_loaded; }
    bool refreshing() const { return m_refreshing; }
    QString problem() const { return m_problem; }
    bool writable() const { return m_writable; }

    // A dropped row: both indices counted before the row is taken out, dropIndex being the gap.
    Q_INVOKABLE void moveSong(int oldIndex, int dropIndex);
    // The pull-down gesture: reads the library again and merges it into the rows shown.
    Q_INVOKABLE void refresh();
    // The screen is on top again: reads the rows again when the library changed meanwhile.
    Q_INVOKABLE void uncovered();

signals:
    void loadedChanged();
    void refreshingChanged();
    void problemChanged();
    void writableChanged();
    // A transient message for the user (a new order that could not be stored).
    void noticeRequested(const QString &text);

private:
    QCoro::Task<> loadData();
    QCoro::Task<> reload(bool indicator);
    QCoro::Task<> readAgainIfChanged();
    QCoro::Task<> storeOrder(QFuture<int> stored);
    // Reads the library's state and its songs; no value when the songs could not be read.
    QCoro::Task<std::optional<QList<Song>>> readLibrary();
    void applySongs(const QList<Song> &songs);

    SongListModel m_songs;
    bool m_loaded = false;
    bool m_refreshing = false;
    bool m_writable = true;
    QString m_problem;
    int m_moves = 0;
    // The library's change count just before the rows shown were read; -1 before any read.
    qint64 m_readAt = -1;
    QCoro::Task<> m_loadData;
};
