#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Reading and writing the library's CSV exchange file on disk, with the messages the import and
// export screen shows when that fails. Pure functions of their arguments: safe on any thread.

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
