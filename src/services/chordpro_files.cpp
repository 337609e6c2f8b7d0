#include "services/chordpro_files.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace ChordProFiles {

const QStringList &extensions()
{
    static const QStringList list{QStringLiteral("cho"), QStringLiteral("chordpro"), QStringLiteral("chopro"),
                                  QStringLiteral("crd"), QStringLiteral("pro")};
    return list;
}

bool hasChordProName(const QString &fileName)
{
    return extensions().contains(QFileInfo(fileName).suffix().toLower());
}

QList<Found> inFolder(const QString &folder)
{
    const QDir root(folder);
    QList<Found> found;
    // No QDir::Hidden: hidden files are left out, and so are hidden folders below.
    QDirIterator it(folder, QDir::Files | QDir::Readable | QDir::NoDotAndDotDot | QDir::AllDirs,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!info.isFile() || !hasChordProName(info.fileName()))
            continue;
        found.append({info.filePath(), root.relativeFilePath(info.filePath())});
    }
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(found.begin(), found.end(), [&collator](const Found &a, const Found &b) {
        return collator.compare(a.shownName, b.shownName) < 0;
    });
    return found;
}

QList<Found> expand(const QStringList &paths)
{
    QList<Found> found;
    QSet<QString> seen;
    const auto add = [&found, &seen](const Found &file) {
        const QString key = QFileInfo(file.path).absoluteFilePath();
        if (!seen.contains(key)) {
            seen.insert(key);
            found.append(file);
        }
    };
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (info.isDir()) {
            const QString folderName = QDir(path).dirName();
            for (const Found &file : inFolder(path))
                add({file.path, folderName + u'/' + file.shownName});
        } else {
            add({path, info.fileName()});
        }
    }
    return found;
}

} // namespace ChordProFiles
