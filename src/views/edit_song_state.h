#pragma once

#include "models/song.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// The edit-song screen: reads the song of `songId` 100 ms after the screen is made, then writes
// the edited texts back in its place, or deletes it.
class EditSongState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Set from the route argument, before the load starts.
    Q_PROPERTY(QString songId READ songId WRITE setSongId NOTIFY songIdChanged)
    // The song as read: empty texts until then, and when there is no such song.
    Q_PROPERTY(QString songName READ songName NOTIFY songChanged)
    Q_PROPERTY(QString artistName READ artistName NOTIFY songChanged)
    Q_PROPERTY(QString source READ source NOTIFY songChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY songChanged)
    Q_PROPERTY(bool deleting READ deleting NOTIFY deletingChanged)

public:
    static constexpr std::chrono::milliseconds loadDelay{100};

    using QObject::QObject;

    QString songId() const { return m_songId; }
    void setSongId(const QString &songId);
    Song song() const { return m_song; }
    QString songName() const { return m_song.songName; }
    QString artistName() const { return m_song.artistName; }
    QString source() const { return m_song.source; }
    bool loaded() const { return m_loaded; }
    bool deleting() const { return m_deleting; }

    // Writes the texts under this song's identifier, keeping the position it had when read.
    Q_INVOKABLE void save(const QString &songName, const QString &artistName, const QString &source);
    // Deletes the song (and its playlist entries) and emits deleted() once that is done, also
    // when it failed (the failure goes to the log). A second call while one runs is ignored.
    Q_INVOKABLE void delete_();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void songIdChanged();
    void songChanged();
    void deletingChanged();
    void deleted();

private:
    QCoro::Task<> loadData();
    QCoro::Task<> deleteSong();

    QString m_songId;
    Song m_song;
    bool m_loaded = false;
    bool m_deleting = false;
    QCoro::Task<> m_loadData;
};
