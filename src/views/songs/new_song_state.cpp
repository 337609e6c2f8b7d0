#include "views/songs/new_song_state.h"

#include "services/song_service.h"
#include "util/uuid_util.h"

void NewSongState::save(const QString &songName, const QString &artistName, const QString &source)
{
    store("Storing the new song", [songName, artistName, source] {
        return songService().createSong(UuidUtil::createUuid(), songName, artistName, source);
    });
}
