#pragma once

#include "models/playlist.h"
#include "views/playlists/playlist_form_state.h"

#include <QCoroTask>

#include <chrono>

// The playlist edit screen: 200 ms after the screen is made it reads the playlist, the library
// (the song dialog's rows) and the playlist's songs; saving rewrites the playlist in its place.
class EditPlaylistState : public PlaylistFormState
{
    Q_OBJECT
    QML_ELEMENT
    // Set from the route argument, before the load starts.
    Q_PROPERTY(QString playlistId READ playlistId WRITE setPlaylistId NOTIFY playlistIdChanged)
    // The loaded playlist's name: empty until read, and when there is no such playlist.
    Q_PROPERTY(QString name READ name NOTIFY playlistChanged)
    Q_PROPERTY(QString loadedPlaylistId READ loadedPlaylistId NOTIFY playlistChanged)
    // Whether a stored playlist was read, so that there is something to write back.
    Q_PROPERTY(bool canSave READ canSave NOTIFY playlistChanged)

public:
    static constexpr std::chrono::milliseconds loadDelay{200};

    explicit EditPlaylistState(QObject *parent = nullptr)
        : PlaylistFormState(loadDelay, parent)
    {
    }

    QString playlistId() const { return m_playlistId; }
    void setPlaylistId(const QString &playlistId);
    QString name() const { return m_playlist.name; }
    QString loadedPlaylistId() const { return m_playlist.playlistId; }
    bool canSave() const { return loaded() && !m_playlist.isEmpty(); }

    // Writes the name and the chosen songs together, keeping the playlist's place in the list and
    // the key shifts of the songs that stay. A name the user did not edit (`nameEdited` false) is
    // written as it was read. Emits saved() once stored; when the store fails, failureText says
    // why and nothing else happens. A save while one runs is ignored.
    Q_INVOKABLE void save(const QString &name, bool nameEdited);
    // Deletes the playlist and its entries (not its songs) and emits deleted() once the playlist
    // is gone; when it cannot be deleted, failureText says why, deleteFailed() is emitted and
    // nothing else happens.
    Q_INVOKABLE void delete_();

signals:
    void playlistIdChanged();
    // Also when the playlist has been read: `loaded` is true by then.
    void playlistChanged();
    void deleted();
    void deleteFailed();

private:
    QCoro::Task<> load() override;
    QCoro::Task<> deletePlaylist(QString playlistId);

    QString m_playlistId;
    Playlist m_playlist;
};
