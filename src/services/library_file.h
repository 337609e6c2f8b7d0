#pragma once

#include <QFileDevice>
#include <QList>
#include <QString>
#include <QStringList>

// Reading and writing the library's CSV exchange file on disk, with the messages the import and
// export screen shows when that fails. Pure functions of their arguments: safe on any thread.
// Messages name the file by its full path.

struct LibraryFileContents {
    QList<QStringList> records;
    // Index of the record whose quote is never closed, or -1.
    qsizetype unclosedQuoteRecord = -1;
    // Why the file could not be used (it could not be read, or it is not UTF-8); empty when fine.
    QString error;
};

LibraryFileContents readLibraryFile(const QString &path);

// Writes the rows as UTF-8 without a byte-order mark, replacing the file in one step so that a
// failed write leaves no half-written file behind. Returns the failure text, or an empty text.
QString writeLibraryFile(const QString &path, const QList<QStringList> &rows);

// What the screen says when writing `path` failed. A full disk does not always say so: a write
// may fall short without any error text ("Unknown error"), so a short write, or less free space
// than the file needs (`bytesFree`, -1 when unknown), is taken for a full disk too.
QString saveFailureMessage(const QString &path, QFileDevice::FileError error, const QString &errorText,
                           bool shortWrite, qint64 bytesFree, qint64 bytesNeeded);
