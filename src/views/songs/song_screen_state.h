#pragma once

#include "models/song.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// What the song viewer and the edit-song screen share: the song of `songId`, read once, 100 ms
// after the screen is made. A screen closed before the read completes is left untouched.
class SongScreenState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)
    // Set from the route argument, before the load starts.
    Q_PROPERTY(QString songId READ songId WRITE setSongId NOTIFY songIdChanged)
    Q_PROPERTY(QString source READ source NOTIFY songChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY songChanged)

public:
    static constexpr std::chrono::milliseconds loadDelay{100};

    using QObject::QObject;

    QString songId() const { return m_songId; }
    void setSongId(const QString &songId);
    // The song as read: empty texts until then, and when there is no such song.
    Song song() const { return m_song; }
    QString source() const { return m_song.source; }
    bool loaded() const { return m_loaded; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void songIdChanged();
    void songChanged();

private:
    QCoro::Task<> loadData();

    QString m_songId;
    Song m_song;
    bool m_loaded = false;
    QCoro::Task<> m_loadData;
};
