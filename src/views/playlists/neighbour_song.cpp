/*
 * Reads what a neighbouring song shows from its entry, announcing only real changes.
 */
#include "views/playlists/neighbour_song.h"

int NeighbourSong::keyShift() const
{
    return m_entry.played(ChordSpelling::Auto).keyShift();
}

void NeighbourSong::setEntry(const PlaylistEntry &entry)
{
    if (m_entry == entry)
        return;
    m_entry = entry;
    emit changed();
}
