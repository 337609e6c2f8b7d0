#pragma once

#include "views/songs/song_screen_state.h"

#include <QVariantMap>

// The edit-song screen: writes the edited texts back in the song's place, or deletes the song.
class EditSongState : public SongScreenState
{
    Q_OBJECT
    QML_ELEMENT
    // The texts, the key, capo, tempo and time signature as read come from SongScreenState; the
    // form shows the length too.
    Q_PROPERTY(int lengthSeconds READ lengthSeconds NOTIFY songChanged)
    Q_PROPERTY(bool deleting READ deleting NOTIFY deletingChanged)
    // Whether the source is small enough to be edited in a text field without freezing the
    // window; a larger one is kept as it is and `sourceNotice` says so.
    Q_PROPERTY(bool sourceEditable READ sourceEditable NOTIFY songChanged)
    Q_PROPERTY(QString sourceNotice READ sourceNotice NOTIFY songChanged)

public:
    // A text field lays out its whole text at once; beyond this many UTF-16 units that takes
    // longer than a user should wait.
    static constexpr qsizetype editableSourceLength = 100'000;

    using SongScreenState::SongScreenState;

    int lengthSeconds() const { return song().lengthSeconds; }
    bool deleting() const { return m_deleting; }
    bool sourceEditable() const { return song().source.size() <= editableSourceLength; }
    QString sourceNotice() const;

    // Writes the song under its identifier, keeping the position it had when read. `edits` holds
    // the fields the user changed ("songName", "artistName", "source" and the music, see
    // SongMusicForm::withMusic); a field missing from it is stored exactly as it was read. An edited source keeps the characters the user did not touch
    // (TextRules::mergeEditedText). Emits saved() once stored; when the store fails, failureText
    // says why and nothing else happens. A save while one runs is ignored.
    Q_INVOKABLE void save(const QVariantMap &edits);
    // Deletes the song (and its playlist entries) and emits deleted() once the song is gone; when
    // it cannot be deleted, failureText says why, deleteFailed() is emitted and nothing else
    // happens. A second call while one runs is ignored.
    Q_INVOKABLE void delete_();

signals:
    void deletingChanged();
    void deleted();
    void deleteFailed();

private:
    QCoro::Task<> deleteSong();

    bool m_deleting = false;
};
