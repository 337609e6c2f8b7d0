#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The set's clock, one for the whole application, so that it runs on from song to song: the time
// since the set began and what the songs still to come last, 「経過 23:10・残り 18:40」. The set
// begins when a song of a playlist is opened from that playlist's songs screen and no set of that
// playlist runs (another playlist's set ends then), or again at a press on the clock (the song shown
// then counts down from its whole length). A clock started while looking through the set earlier
// does not run on into the show: when the set's first song is opened from its songs screen after
// a pause (no song of the set shown for `pauseMs`), the set begins again.
// What is left is the rest of the current song (its length less the time since it was shown, never
// below nothing) and the whole lengths of the songs after it in the running order; when one of
// those lengths is not known it counts nothing and the clock says 「以上」 (at least that much).
// Time is read from StageClock, so a test moves it by hand.
class SetClock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(QString playlistId READ playlistId NOTIFY changed)
    // 「経過 …・残り …」 while a set runs, else empty.
    Q_PROPERTY(QString text READ text NOTIFY changed)

public:
    explicit SetClock(QObject *parent = nullptr);

    bool running() const { return !m_playlistId.isEmpty(); }
    QString playlistId() const { return m_playlistId; }
    QString text() const;

    // How long no song of a set is shown before opening its first song begins it again.
    static constexpr qint64 pauseMs = 10 * 60 * 1000;

    // A song of `playlistId` opened from its songs screen (`first`: the first of its running
    // order): the set begins unless it runs already, or after a pause for its first song.
    Q_INVOKABLE void songChosen(const QString &playlistId, bool first = false);
    // The press on the clock: the set of `playlistId` begins now, and the song shown is counted
    // from now.
    Q_INVOKABLE void begin(const QString &playlistId);
    // A viewer shows `songId` of `playlistId`, which lasts `lengthSeconds`, with `laterSeconds` of
    // songs after it; `unknown` when one of those lengths is not known. The same song shown again
    // (its key changed) goes on counting from when it was first shown.
    Q_INVOKABLE void songShown(const QString &playlistId, const QString &songId, int lengthSeconds, int laterSeconds,
                               bool unknown);
    // Ends the set (nothing is shown until the next one begins).
    Q_INVOKABLE void end();

    // The clock's text for `elapsedMs` since the set began, `remainingSeconds` to come, and
    // whether that is at least it. Pure, for the tests.
    static QString clockText(qint64 elapsedMs, qint64 remainingSeconds, bool atLeast);
    // A duration as m:ss, or h:mm:ss from an hour on.
    static QString durationText(qint64 seconds);

signals:
    void changed();

private:
    QString m_playlistId;
    qint64 m_beganAt = 0;
    QString m_songId;
    qint64 m_songShownAt = 0;
    // When a viewer last showed a song of the set.
    qint64 m_lastSeenAt = 0;
    int m_songSeconds = 0;
    int m_laterSeconds = 0;
    bool m_unknown = false;
    bool m_songKnown = false;
    // At the moment the text next changes (a second of the set or of the song passing), so that
    // nothing is redrawn that did not change.
    QTimer m_tick;
    QString m_shownText;
    void tick();
    void scheduleTick();
};
