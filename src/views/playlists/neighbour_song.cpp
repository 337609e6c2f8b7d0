#include "views/playlists/neighbour_song.h"

int NeighbourSong::keyShift() const
{
    return int(KeyShift::clamp(m_entry.entry.songKey));
}

void NeighbourSong::setEntry(const PlaylistEntry &entry)
{
    if (m_entry == entry)
        return;
    m_entry = entry;
    emit changed();
}
