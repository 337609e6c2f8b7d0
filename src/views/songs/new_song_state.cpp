/*
 * Builds a song from the form's fields under a fresh identifier and hands it to the base class to
 * store.
 */
#include "views/songs/new_song_state.h"

#include "services/song_service.h"
#include "util/uuid_util.h"
#include "views/songs/song_music_form.h"

void NewSongState::save(const QVariantMap &fields)
{
    Song song;
    song.songId = UuidUtil::createUuid();
    // A field missing from the map gives an empty text, not an error.
    song.songName = fields.value(QStringLiteral("songName")).toString();
    song.artistName = fields.value(QStringLiteral("artistName")).toString();
    song.source = fields.value(QStringLiteral("source")).toString();
    song = SongMusicForm::withMusic(song, fields);
    store("Storing the new song", [song] { return songService().createSong(song); });
}
