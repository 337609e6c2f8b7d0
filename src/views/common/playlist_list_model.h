#pragma once

#include "models/playlist.h"
#include "views/common/keyed_list_model.h"

// The playlists of the playlist list, one row per playlist, keyed by playlistId.
class PlaylistListModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role { PlaylistIdRole = Qt::UserRole + 1, NameRole };

    explicit PlaylistListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Updates the rows in place; see KeyedListModel.
    void setPlaylists(const QList<Playlist> &playlists);
    QList<Playlist> playlists() const { return m_playlists; }

    // The drop of a drag: `dropIndex` is the gap (0 … n) counted before the row is taken out.
    // False when the indices are out of range (nothing moves then).
    Q_INVOKABLE bool movePlaylist(int oldIndex, int dropIndex);

private:
    QList<Playlist> m_playlists;
};
