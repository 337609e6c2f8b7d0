/*
 * Finds ChordPro files by their extension and turns a mixed list of files and folders into one
 * flat list for the caller. A folder is walked with its subfolders, filtered by name and sorted in
 * natural order; expand then joins these results with the files named directly, in the order the
 * paths were given. Nothing is opened or parsed here, so a match says only that the name fits.
 */
#include "services/chordpro_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace ChordProFiles {

// Entries must be lower case and without a dot, since hasChordProName looks up a lower-cased
// suffix.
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

namespace {

// "a9" before "a10": runs of digits compare by value, the rest case-insensitively.
int compareNaturally(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a[endA].isDigit())
                ++endA;
            while (endB < b.size() && b[endB].isDigit())
                ++endB;
            const QStringView numberA = QStringView(a).sliced(i, endA - i);
            const QStringView numberB = QStringView(b).sliced(j, endB - j);
            // Without leading zeros, a longer run is the larger number.
            const auto trimmed = [](QStringView number) {
                // Stops at one digit, so "000" becomes "0" and not an empty run.
                while (number.size() > 1 && number.front() == u'0')
                    number = number.sliced(1);
                return number;
            };
            const QStringView valueA = trimmed(numberA);
            const QStringView valueB = trimmed(numberB);
            // "9" against "10" is settled here by length 1 < 2. Comparing lengths instead of
            // converting means a long run cannot overflow.
            if (valueA.size() != valueB.size())
                return valueA.size() < valueB.size() ? -1 : 1;
            if (const int order = valueA.compare(valueB); order != 0)
                return order;
            // Equal values may differ in length ("007" and "7"), so each index skips its own run.
            i = endA;
            j = endB;
            continue;
        }
        if (const int order = QStringView(a).sliced(i, 1).compare(QStringView(b).sliced(j, 1), Qt::CaseInsensitive);
            order != 0)
            return order;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Breaks ties such as "a01" and "a1" or "A" and "a", so only identical names compare equal and
    // the sort order is fixed.
    return a.compare(b);
}

} // namespace

QList<Found> inFolder(const QString &folder)
{
    const QDir root(folder);
    QList<Found> found;
    // Hidden entries are not listed (no QDir::Hidden); the files of a hidden folder are left out
    // below, since the iterator goes into it all the same.
    QDirIterator it(folder, QDir::Files | QDir::Readable | QDir::NoDotAndDotDot | QDir::AllDirs,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // The iterator also yields directories, so a folder named "x.cho" is dropped here.
        if (!info.isFile() || !hasChordProName(info.fileName()))
            continue;
        const QString shownName = root.relativeFilePath(info.filePath());
        const QStringList parts = shownName.split(u'/');
        // Tested on the relative path, so a dot folder above the chosen one does not exclude its
        // files.
        if (std::any_of(parts.begin(), parts.end(), [](const QString &part) { return part.startsWith(u'.'); }))
            continue;
        found.append({info.filePath(), shownName});
    }
    std::sort(found.begin(), found.end(),
              [](const Found &a, const Found &b) { return compareNaturally(a.shownName, b.shownName) < 0; });
    return found;
}

QList<Found> expand(const QStringList &paths)
{
    QList<Found> found;
    QSet<QString> seen;
    const auto add = [&found, &seen](const Found &file) {
        // Symbolic links are not resolved: a link and its target count as two files. For a
        // repeated path the first entry stays, with its shown name.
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
            // Taken without a check of extension or existence.
            add({path, info.fileName()});
        }
    }
    return found;
}

} // namespace ChordProFiles
