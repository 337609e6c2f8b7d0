#pragma once

#include "views/song_screen_state.h"

// The edit-song screen: writes the edited texts back in the song's place, or deletes the song.
class EditSongState : public SongScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString songName READ songName NOTIFY songChanged)
    Q_PROPERTY(QString artistName READ artistName NOTIFY songChanged)
    Q_PROPERTY(bool deleting READ deleting NOTIFY deletingChanged)

public:
    using SongScreenState::SongScreenState;

    QString songName() const { return song().songName; }
    QString artistName() const { return song().artistName; }
    bool deleting() const { return m_deleting; }

    // Writes the texts under this song's identifier, keeping the position it had when read.
    Q_INVOKABLE void save(const QString &songName, const QString &artistName, const QString &source);
    // Deletes the song (and its playlist entries) and emits deleted() once that is done, also
    // when it failed (the failure goes to the log). A second call while one runs is ignored.
    Q_INVOKABLE void delete_();

signals:
    void deletingChanged();
    void deleted();

private:
    QCoro::Task<> deleteSong();

    bool m_deleting = false;
};
