#pragma once

#include "db/database_types.h"

#include <QMetaType>
#include <QStringList>

// One song of the library. The empty record (all texts empty, itemSort 0) stands for "no song".
struct Song {
    Q_GADGET
    Q_PROPERTY(QString songId MEMBER songId)
    Q_PROPERTY(QString songName MEMBER songName)
    Q_PROPERTY(QString artistName MEMBER artistName)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(qint64 itemSort MEMBER itemSort)

public:
    QString songId;
    QString songName;
    QString artistName;
    QString source;
    qint64 itemSort = 0;

    bool isEmpty() const { return songId.isEmpty(); }

    DatabaseMap toDatabaseJson() const;
    static Song fromDatabaseJson(const DatabaseRow &row);
    // The song's row of the CSV export: songId, songName, artistName, source.
    QStringList toCsvString() const;

    friend bool operator==(const Song &, const Song &) = default;
};

Q_DECLARE_METATYPE(Song)
