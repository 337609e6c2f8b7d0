/*
 * Builds the heading texts by gathering parts in order and joining them with ・. The two heading
 * forms differ only in how they put the key and capo; tempo and time signature go through one
 * shared helper, which drops empty parts so that no separator is left dangling.
 */
#include "util/song_heading.h"

#include <QStringList>

namespace {

QString joined(QStringList parts, int tempo, const QString &timeSignature)
{
    parts << SongHeading::tempoText(tempo) << timeSignature.trimmed();
    parts.removeAll(QString());
    return parts.join(u'・');
}

} // namespace

QString SongHeading::tempoText(int tempo)
{
    return tempo > 0 ? QStringLiteral("テンポ ") + QString::number(tempo) : QString();
}

QString SongHeading::text(const SheetKey &key, int tempo, const QString &timeSignature)
{
    return joined({key.text()}, tempo, timeSignature);
}

QString SongHeading::compactText(const SheetKey &key, int tempo, const QString &timeSignature)
{
    QStringList parts;
    // A valid original key wins over the shift: G sounding as A gives "G → A", and two equal keys
    // give one name.
    if (key.original().isValid()) {
        parts << (key.original() == key.sounding()
                      ? key.sounding().displayName()
                      : key.original().displayName() + QStringLiteral(" → ") + key.sounding().displayName());
    } else if (key.keyShift() != 0) {
        parts << QStringLiteral("キー ") + KeyShift::text(key.keyShift());
    }
    if (key.capo() > 0)
        parts << QStringLiteral("カポ ") + QString::number(key.capo());
    return joined(parts, tempo, timeSignature);
}

QString SongHeading::title(const QString &name, const QString &artist)
{
    return artist.trimmed().isEmpty() ? name : name + QStringLiteral(" - ") + artist;
}
