#pragma once

#include "db/database_types.h"

#include <QMetaType>

// A named, ordered selection of songs; its songs are the playlist entries. The empty record
// (empty texts, itemSort 0) stands for "no playlist".
struct Playlist {
    Q_GADGET
    Q_PROPERTY(QString playlistId MEMBER playlistId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(qint64 itemSort MEMBER itemSort)

public:
    QString playlistId;
    QString name;
    qint64 itemSort = 0;

    bool isEmpty() const { return playlistId.isEmpty(); }

    DatabaseMap toDatabaseJson() const;
    static Playlist fromDatabaseJson(const DatabaseRow &row);

    friend bool operator==(const Playlist &, const Playlist &) = default;
};

Q_DECLARE_METATYPE(Playlist)
