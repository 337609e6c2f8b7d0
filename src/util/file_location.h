#pragma once

#include <QString>
#include <QVariant>

// Where a location handed back by a file dialog points on this computer. Dialogs hand back file
// URLs ("file:///home/…/a.csv"), but also relative ones ("mine2.csv", "file:mine2.csv") when the
// user types a name, and callers pass plain paths; all of them must reach the same file.
namespace FileLocation {

// The absolute, clean local path that `location` (a QUrl, or a text: a "file:" URL or a plain
// path, never percent-decoded) names. A relative name is taken inside `folder` (itself a URL or a
// path; the working folder when empty). Empty when `location` names no local file (a web
// address, or nothing at all).
QString localPath(const QVariant &location, const QVariant &folder = {});

// `location` as the user would recognise it in a message: the local path when there is one,
// otherwise the text of the URL.
QString shownName(const QVariant &location, const QVariant &folder = {});

// The longest file name, in bytes of the name as the file system stores it, that the common file
// systems take (ext4, Btrfs, XFS, APFS; NTFS counts 255 UTF-16 units, never fewer than these).
constexpr qsizetype maxNameBytes = 255;

// `stem` + `ending` as a file name that the file system takes: the stem cut, never inside a
// character as the user sees it (a grapheme), so that the whole name holds at most maxNameBytes
// once encoded (QFile::encodeName) and the stem at most `maxStemLength` UTF-16 units. Blanks and
// dots left at the end of a cut stem go too. Empty when not even one character fits.
QString fittedFileName(const QString &stem, const QString &ending, qsizetype maxStemLength);

// The longest stem a proposed file name keeps (before the file system's own limit).
constexpr qsizetype maxProposedStemLength = 120;

// `stem` made safe to stand as a file name on every desktop: the characters that Windows or the
// desktop's file systems refuse (\ / : * ? " < > |, controls, line and paragraph separators)
// become "_", dots and blanks at either end go (Windows drops trailing ones; leading ones hide a
// file or make ".."), and a device name that Windows reserves (CON, COM1, … also before an
// extension) gets a leading "_". `fallback` when nothing is left.
QString safeFileStem(const QString &stem, const QString &fallback);

// safeFileStem(stem) + `ending`, fitted (fittedFileName) to maxProposedStemLength; `fallback` +
// `ending` when nothing fits. The name a save dialog proposes or an export writes.
QString safeFileName(const QString &stem, const QString &ending, const QString &fallback);

} // namespace FileLocation
