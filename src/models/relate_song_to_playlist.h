#pragma once

#include "db/database_types.h"

#include <QMetaType>

// A playlist entry: one song in one playlist, at a position, with its own key shift in semitones.
struct RelateSongToPlaylist {
    Q_GADGET
    Q_PROPERTY(QString songId MEMBER songId)
    Q_PROPERTY(QString playlistId MEMBER playlistId)
    Q_PROPERTY(qint64 songKey MEMBER songKey)
    Q_PROPERTY(qint64 itemSort MEMBER itemSort)

public:
    QString songId;
    QString playlistId;
    qint64 songKey = 0;
    qint64 itemSort = 0;

    DatabaseMap toDatabaseJson() const;
    static RelateSongToPlaylist fromDatabaseJson(const DatabaseRow &row);

    friend bool operator==(const RelateSongToPlaylist &, const RelateSongToPlaylist &) = default;
};

Q_DECLARE_METATYPE(RelateSongToPlaylist)
