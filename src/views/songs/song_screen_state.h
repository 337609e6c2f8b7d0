#pragma once

#include "models/song.h"
#include "util/music_ranges.h"
#include "views/common/screen_state.h"

#include <QtQml/qqmlregistration.h>

#include <chrono>

// What the song viewer and the edit-song screen share: the song of `songId`, read once, 100 ms
// after the screen is made.
class SongScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A song screen's state is made by its screen.")
    // Set from the route argument, before the load starts.
    Q_PROPERTY(QString songId READ songId WRITE setSongId NOTIFY songIdChanged)
    Q_PROPERTY(QString source READ source NOTIFY songChanged)
    // What a printed page is headed with.
    Q_PROPERTY(QString songName READ songName NOTIFY songChanged)
    Q_PROPERTY(QString artistName READ artistName NOTIFY songChanged)
    // The song's music, as the sheet and its paper show it (see Song).
    Q_PROPERTY(QString musicKey READ musicKey NOTIFY songChanged)
    Q_PROPERTY(int capo READ capo NOTIFY songChanged)
    Q_PROPERTY(int tempo READ tempo NOTIFY songChanged)
    Q_PROPERTY(QString timeSignature READ timeSignature NOTIFY songChanged)
    // How long the song plays, in seconds (0: not known): the stage's scrolling and the form.
    Q_PROPERTY(int lengthSeconds READ lengthSeconds NOTIFY songChanged)
    // Which stored values lay out of range and are read as not known, for the editor:
    // 「入力された値が範囲外です（カポ・長さ）。表示している値で保存されます。」; empty when none.
    Q_PROPERTY(QString outOfRangeText READ outOfRangeText NOTIFY songChanged)

public:
    static constexpr std::chrono::milliseconds loadDelay{100};

    explicit SongScreenState(QObject *parent = nullptr)
        : ScreenState(loadDelay, parent)
    {
    }

    QString songId() const { return m_songId; }
    void setSongId(const QString &songId);
    // The song as read: empty texts until then, and when there is no such song.
    Song song() const { return m_song; }
    QString source() const { return m_song.source; }
    QString songName() const { return m_song.songName; }
    QString artistName() const { return m_song.artistName; }
    QString musicKey() const { return m_song.musicKey; }
    int capo() const { return m_song.capo; }
    int tempo() const { return m_song.tempo; }
    QString timeSignature() const { return m_song.timeSignature; }
    int lengthSeconds() const { return m_song.lengthSeconds; }
    QString outOfRangeText() const { return MusicRanges::readAsShownText(static_cast<unsigned>(m_song.outOfRange)); }

signals:
    void songIdChanged();
    // Also when the song has been read: `loaded` is true by then.
    void songChanged();

private:
    QCoro::Task<> load() override;

    QString m_songId;
    Song m_song;
};
