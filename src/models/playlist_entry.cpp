/*
 * Words an entry's music for a set list: capo() feeds sheetKey(), keyText() words that key,
 * detailText() adds capo and length, and totalLengthText() sums the lengths of many entries.
 */
#include "models/playlist_entry.h"

int PlaylistEntry::capo() const
{
    // 0 is a choice too: an entry capo of 0 overrides a song capo of 3, and only a negative one
    // falls back.
    return entry.capo >= 0 ? entry.capo : song.capo;
}

SheetKey PlaylistEntry::sheetKey(ChordSpelling spelling) const
{
    return SheetKey(song.musicKey, KeyShift::clamp(entry.songKey), capo(), spelling);
}

QString PlaylistEntry::keyText(ChordSpelling spelling) const
{
    const SheetKey key = sheetKey(spelling);
    if (!key.original().isValid())
        return QStringLiteral("キー ") + KeyShift::text(key.keyShift());
    if (key.keyShift() == 0)
        return key.sounding().displayName();
    return key.original().displayName() + QStringLiteral(" → ") + key.sounding().displayName();
}

QString PlaylistEntry::detailText(ChordSpelling spelling) const
{
    QStringList parts{keyText(spelling)};
    if (capo() > 0)
        parts << QStringLiteral("カポ ") + QString::number(capo());
    if (song.lengthSeconds > 0)
        parts << SongLength::text(song.lengthSeconds);
    return parts.join(u'・');
}

QString PlaylistEntry::totalLengthText(const QList<PlaylistEntry> &entries)
{
    int seconds = 0;
    int unknown = 0;
    for (const PlaylistEntry &entry : entries) {
        // Lengths 180, 0 and 200 give 380 seconds and one unknown song.
        if (entry.song.lengthSeconds > 0)
            seconds += entry.song.lengthSeconds;
        else
            ++unknown;
    }
    // With no known length the text is empty, however many songs were counted as unknown.
    if (seconds == 0)
        return {};
    QString text = QStringLiteral("合計 ") + SongLength::text(seconds);
    if (unknown > 0)
        text += QStringLiteral("（長さ不明 %1 曲）").arg(unknown);
    return text;
}
