/*
 * Turns what a file dialog or a caller hands over into a local path, and turns free text into a
 * file name. For paths, pathOf first reduces a URL or a text to a bare path, localPath then makes
 * it absolute inside the folder, and shownName falls back to the original text when no path comes
 * out. For names, safeFileName runs safeFileStem, which replaces and strips characters, and then
 * fittedFileName, which cuts to length.
 */
#include "util/file_location.h"

#include <QFile>
#include <QTextBoundaryFinder>

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

namespace {

// The path a location names as it stands, possibly relative; empty when it names no local file.
QString pathOf(const QVariant &location)
{
    if (location.metaType() == QMetaType::fromType<QUrl>()) {
        const QUrl url = location.toUrl();
        if (url.isLocalFile())
            return url.toLocalFile();
        const QString scheme = url.scheme();
        if (scheme.isEmpty()) {
            // A relative URL: a name typed into a dialog, where "#" and "?" are part of the name.
            QString path = url.path(QUrl::FullyDecoded);
            if (url.hasQuery())
                path += u'?' + url.query(QUrl::FullyDecoded);
            if (url.hasFragment())
                path += u'#' + url.fragment(QUrl::FullyDecoded);
            return path;
        }
        if (scheme.size() == 1)
            return url.toString(); // "C:/…": a drive letter read as a scheme
        return {};
    }
    const QString text = location.toString();
    // The text goes round once more as a QUrl, so it takes the branch above and the recursion ends
    // there.
    if (text.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        return pathOf(QVariant(QUrl(text)));
    // "qrc:/…", "https://…": a URL of something else. A drive letter ("C:/") is a path.
    static const QRegularExpression otherUrl(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:/"));
    // The pattern asks for at least two characters before the colon and a slash after it, so
    // "C:/a.csv" and "ab:c.csv" both stay paths.
    if (otherUrl.match(text).hasMatch())
        return {};
    // A plain path: '%' and '#' are characters of the name here, not URL syntax.
    return text;
}

} // namespace

namespace FileLocation {

QString localPath(const QVariant &location, const QVariant &folder)
{
    const QString path = pathOf(location);
    if (path.isEmpty())
        return {};
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    const QString base = pathOf(folder);
    const QDir directory(base.isEmpty() ? QDir::currentPath() : QDir(base).absolutePath());
    return QDir::cleanPath(directory.absoluteFilePath(path));
}

QString shownName(const QVariant &location, const QVariant &folder)
{
    const QString path = localPath(location, folder);
    if (!path.isEmpty())
        return QDir::toNativeSeparators(path);
    if (location.metaType() == QMetaType::fromType<QUrl>())
        return location.toUrl().toString();
    return location.toString();
}

QString fittedFileName(const QString &stem, const QString &ending, qsizetype maxStemLength)
{
    // Bytes left for the stem; negative when the ending alone is over the limit, and then no stem
    // passes and the result is empty.
    const qsizetype budget = maxNameBytes - QFile::encodeName(ending).size();
    if (stem.size() <= maxStemLength && QFile::encodeName(stem).size() <= budget)
        return stem + ending;
    // Grapheme by grapheme: the encoded length of a name is the sum of its characters'.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, stem);
    qsizetype cut = 0;
    qsizetype bytes = 0;
    // `cut` moves on only after a whole grapheme has passed both limits, so it rests on the last
    // boundary that fits. With a budget of 4 bytes and three letters of 3 bytes each, the second
    // brings the sum to 6 and `cut` stays at 1.
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
        bytes += QFile::encodeName(stem.mid(cut, next - cut)).size();
        if (next > maxStemLength || bytes > budget)
            break;
        cut = next;
    }
    QString fitted = stem.left(cut);
    // Only a cut stem reaches this; one that fits was returned above with its ending dots kept.
    while (!fitted.isEmpty() && (fitted.back() == u'.' || fitted.back().isSpace()))
        fitted.chop(1);
    return fitted.isEmpty() ? QString() : fitted + ending;
}

namespace {

bool isRefusedInFileName(QChar c)
{
    return c.unicode() < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'/' || c == u'\\'
        || c == u'|' || c == u'?' || c == u'*' || c == u'\u007F' || c == u'\u2028' || c == u'\u2029';
}

} // namespace

QString safeFileStem(const QString &stem, const QString &fallback)
{
    QString safe = stem;
    for (QChar &c : safe)
        if (isRefusedInFileName(c))
            c = u'_';
    // Runs after the replacement, so a control character such as a tab at either end is already
    // "_" and stays.
    while (!safe.isEmpty() && (safe.back() == u'.' || safe.back().isSpace()))
        safe.chop(1);
    while (!safe.isEmpty() && (safe.front() == u'.' || safe.front().isSpace()))
        safe.remove(0, 1);
    if (safe.isEmpty())
        return fallback;
    static const QStringList reserved = {
        QStringLiteral("CON"),  QStringLiteral("PRN"),  QStringLiteral("AUX"),  QStringLiteral("NUL"),
        QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4"),
        QStringLiteral("COM5"), QStringLiteral("COM6"), QStringLiteral("COM7"), QStringLiteral("COM8"),
        QStringLiteral("COM9"), QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"),
        QStringLiteral("LPT4"), QStringLiteral("LPT5"), QStringLiteral("LPT6"), QStringLiteral("LPT7"),
        QStringLiteral("LPT8"), QStringLiteral("LPT9"),
    };
    // Only the part before the first dot counts: "con.backup" gives "con", matches without regard
    // to case and becomes "_con.backup".
    if (reserved.contains(safe.section(u'.', 0, 0).trimmed(), Qt::CaseInsensitive))
        safe.prepend(u'_');
    return safe;
}

QString safeFileName(const QString &stem, const QString &ending, const QString &fallback)
{
    const QString name = fittedFileName(safeFileStem(stem, fallback), ending, maxProposedStemLength);
    return name.isEmpty() ? fallback + ending : name;
}

} // namespace FileLocation
