#pragma once

// Exchange files written and read back by the import and export tests.
#include "models/song.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

// The header line every exported file starts with.
inline const QByteArray header = "ID,SONG NAME,ARTIST NAME,SCORE";

inline QString writeFile(const QTemporaryDir &directory, const QString &name, const QByteArray &bytes)
{
    const QString path = directory.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test file %s", qPrintable(path));
    return path;
}

inline QByteArray readBack(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s back", qPrintable(path));
    return file.readAll();
}

inline QStringList namesOf(const QList<Song> &songs)
{
    QStringList names;
    for (const Song &song : songs)
        names << song.songName;
    return names;
}
