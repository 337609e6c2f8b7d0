#pragma once

#include "models/song.h"
#include "views/common/keyed_list_model.h"

// The songs of a list screen, one row per song, keyed by songId.
class SongListModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role { SongIdRole = Qt::UserRole + 1, SongNameRole, ArtistNameRole };

    explicit SongListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Updates the rows in place; see KeyedListModel.
    void setSongs(const QList<Song> &songs);
    QList<Song> songs() const { return m_songs; }
    Song songAt(int row) const { return m_songs.value(row); }
    // The row of the song, or -1.
    Q_INVOKABLE int indexOf(const QString &songId) const;

    // The drop of a drag: `dropIndex` is the gap (0 … n) counted before the row is taken out.
    // False when the indices are out of range (nothing moves then).
    Q_INVOKABLE bool moveSong(int oldIndex, int dropIndex);

private:
    QList<Song> m_songs;
};
