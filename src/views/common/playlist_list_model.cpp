/*
 * Presents the playlists to a view as a flat list. The rows change only through setPlaylists and
 * movePlaylist, which leave the work and its change signals to KeyedListModel; altering
 * m_playlists past them would leave the views out of step.
 */
#include "views/common/playlist_list_model.h"

PlaylistListModel::PlaylistListModel(QObject *parent)
    : KeyedListModel(parent)
{
}

int PlaylistListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_playlists.size());
}

QVariant PlaylistListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Playlist &playlist = m_playlists.at(index.row());
    switch (role) {
    case PlaylistIdRole:
        return playlist.playlistId;
    case Qt::DisplayRole:
    case NameRole:
        return playlist.name;
    default:
        return {};
    }
}

QHash<int, QByteArray> PlaylistListModel::roleNames() const
{
    return {{PlaylistIdRole, "playlistId"}, {NameRole, "name"}};
}

void PlaylistListModel::setPlaylists(const QList<Playlist> &playlists)
{
    // Both roles are named because data gives the name for both; a view bound to the one left out
    // would keep the old text.
    mergeRows(
        m_playlists, playlists, [](const Playlist &playlist) { return playlist.playlistId; },
        [](const Playlist &shown, const Playlist &read) {
            return shown.name != read.name ? QList<int>{NameRole, Qt::DisplayRole} : QList<int>{};
        });
}

bool PlaylistListModel::movePlaylist(int oldIndex, int dropIndex)
{
    return moveRowToGap(m_playlists, oldIndex, dropIndex);
}
