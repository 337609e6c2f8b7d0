#include "views/common/song_list_model.h"

SongListModel::SongListModel(QObject *parent)
    : KeyedListModel(parent)
{
}

int SongListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_songs.size());
}

QVariant SongListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Song &song = m_songs.at(index.row());
    switch (role) {
    case SongIdRole:
        return song.songId;
    case Qt::DisplayRole:
    case SongNameRole:
        return song.songName;
    case ArtistNameRole:
        return song.artistName;
    default:
        return {};
    }
}

QHash<int, QByteArray> SongListModel::roleNames() const
{
    return {{SongIdRole, "songId"}, {SongNameRole, "songName"}, {ArtistNameRole, "artistName"}};
}

void SongListModel::setSongs(const QList<Song> &songs)
{
    mergeRows(
        m_songs, songs, [](const Song &song) { return song.songId; },
        [](const Song &shown, const Song &read) {
            QList<int> roles;
            if (shown.songName != read.songName)
                roles << SongNameRole << Qt::DisplayRole;
            if (shown.artistName != read.artistName)
                roles << ArtistNameRole;
            return roles;
        });
}

int SongListModel::indexOf(const QString &songId) const
{
    for (qsizetype i = 0; i < m_songs.size(); ++i) {
        if (m_songs.at(i).songId == songId)
            return int(i);
    }
    return -1;
}

bool SongListModel::moveSong(int oldIndex, int dropIndex)
{
    return moveRowToGap(m_songs, oldIndex, dropIndex);
}
