#include "models/playlist_entry.h"

int PlaylistEntry::capo() const
{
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
