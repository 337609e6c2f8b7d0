#pragma once

#include "views/playlists/playlist_form_state.h"

#include <QCoroTask>

// The new-playlist screen: a fresh identifier made with the screen, the song dialog's rows read
// anew at every opening, and the playlist stored on saving.
class NewSNewPlaylistState : public PlaylistFormState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString playlistId READ playlistId CONSTANT)

public:
    explicit NewSNewPlaylistState(QObject *parent = nullptr);

    QString playlistId() const { return m_playlistId; }

    // Reads the library for the song dialog; the rows shown meanwhile are those of the last read.
    Q_INVOKABLE void loadSongChoices();
    // Stores the playlist with the chosen songs in their order and emits saved() once it is
    // stored. When the store fails, saved() is not emitted and failureText says why, so that the
    // screen stays with the name and the songs. A second call while one runs is ignored.
    Q_INVOKABLE void save(const QString &name);

private:
    QCoro::Task<> readSongChoices();

    QString m_playlistId;
};
