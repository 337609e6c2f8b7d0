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

} // namespace FileLocation
