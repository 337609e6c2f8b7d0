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
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    // Why the last save failed, as the screen shows it; empty after a save that worked.
    Q_PROPERTY(QString failureText READ failureText NOTIFY failureTextChanged)

public:
    explicit NewSNewPlaylistState(QObject *parent = nullptr);

    QString playlistId() const { return m_playlistId; }
    bool saving() const { return m_saving; }
    QString failureText() const { return m_failureText; }

    // Reads the library for the song dialog; the rows shown meanwhile are those of the last read.
    Q_INVOKABLE void loadSongChoices();
    // Stores the playlist with the chosen songs in their order and emits saved() once it is
    // stored. When the store fails, saved() is not emitted and failureText says why, so that the
    // screen stays with the name and the songs. A second call while one runs is ignored.
    Q_INVOKABLE void save(const QString &name);

signals:
    void savingChanged();
    void saved();
    void failureTextChanged();

private:
    QCoro::Task<> readSongChoices();
    QCoro::Task<> createPlaylist(QString name, QList<Song> songs);

    QString m_playlistId;
    bool m_saving = false;
    QString m_failureText;
};
