#pragma once

#include "models/song.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// The song viewer: reads the song of `songId` 100 ms after the screen is made. The screen lays
// the sheet out once, when `loaded` turns true; nothing is read again during the screen's life.
class ViewSongState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Set from the route argument, before the load starts.
    Q_PROPERTY(QString songId READ songId WRITE setSongId NOTIFY songIdChanged)
    // "name - artist"; " - " until the song has been read.
    Q_PROPERTY(QString title READ title NOTIFY songChanged)
    Q_PROPERTY(QString source READ source NOTIFY songChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY songChanged)

public:
    static constexpr std::chrono::milliseconds loadDelay{100};

    using QObject::QObject;

    QString songId() const { return m_songId; }
    void setSongId(const QString &songId);
    QString title() const { return m_song.songName + QStringLiteral(" - ") + m_song.artistName; }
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
