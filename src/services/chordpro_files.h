#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Which files a ChordPro import takes when it is handed a folder or a mixed set of dropped
// locations. Plain file work on the calling thread (callers run it on the thread pool).
namespace ChordProFiles {

// A file to import: where it is, and how the import's result names it (its path inside the folder
// it was found in, or its name).
struct Found {
    QString path;
    QString shownName;
};

// The extensions other chord tools give ChordPro files, lower case, without the dot.
const QStringList &extensions();
// Whether the file name ends in one of them (any case).
bool hasChordProName(const QString &fileName);
// The ChordPro files in `folder` and its subfolders, ordered by their path inside it, case
// ignored and numbers by value ("a9" before "a10"). Hidden files and folders are left out, and
// links to folders are not followed, so that a link back up the tree cannot make the list endless.
QList<Found> inFolder(const QString &folder);
// The local paths as the user dropped or chose them: a folder stands for its ChordPro files
// (inFolder), a file for itself whatever its name (the user chose it), each once, in the order
// given.
QList<Found> expand(const QStringList &paths);

} // namespace ChordProFiles
