#pragma once

// Exchange files written and read back by the import and export tests.
#include "library_fixture.h"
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

// Songs whose texts a CSV file must quote or keep exactly (a name that looks like a number,
// spaces at the ends, quotes and commas, every kind of line end, full-width text, an empty
// source), created from the last to the first. Returns their
// {songId, songName, artistName, source} in that order.
inline QList<QStringList> addAwkwardSongs(LibraryFixture &library)
{
    const QList<QStringList> texts{
        {"id-3", "1973", " spaced ", "[C|G]\n{comment: intro}\n[Am]"},
        {"id-2", "He said \"hi\", twice", "A,B", "line\r\nwith CR LF\rand CR"},
        {"id-1", "夜空のギター", "アーティスト　名", ""},
    };
    for (qsizetype i = texts.size() - 1; i >= 0; --i)
        await(library.songService.createSong(texts[i][0], texts[i][1], texts[i][2], texts[i][3]));
    return texts;
}
