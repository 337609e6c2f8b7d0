#pragma once

#include <SQLiteCpp/Database.h>

#include <functional>

// The numbered steps of the tables we keep beside the specified ones. The specified tables
// (`songs`, `playlists`, `relate_song_to_playlist`) and `PRAGMA user_version` 1 are never changed,
// so any reader of the specified file still reads ours; what we add lives in tables of our own and
// moves on by steps. The number of the last step a file went through is the row "schema" of
// `velmora_library`.
//
// Each step runs once, in its own transaction together with its number, so a file is always at
// one step or the next, never between. Before a library that already holds data goes through a
// step, DatabaseProvider::initDatabase keeps a copy of it in `backups/`. A file at a later step
// than this build knows is opened for reading only.
//
// Step 1: `velmora_library` itself, with the library's identity (see LibraryLog).
// Step 2: the music of a song (key, capo, tempo, time signature, length; by songId) and of a
//         set-list entry (note, capo; by playlistId and songId).
namespace LibrarySchema {

inline constexpr auto ownTable = "velmora_library";
inline constexpr auto songMusicTable = "velmora_song_music";
inline constexpr auto entryMusicTable = "velmora_entry_music";
inline constexpr int latestStep = 2;

// The step `db` is at: 0 when it has no table of ours (a new file, or one the specified
// application wrote); a number above latestStep for a file of a later version.
int step(SQLite::Database &db);

// Called inside each step's transaction, after its statements and before its commit; a throw
// undoes the step (for tests that make a step fail).
using StepHook = std::function<void(int step)>;

// Runs every step after the one `db` is at, each in its own transaction. A failing step is undone
// whole and its error thrown; the steps before it stay.
void bringUp(SQLite::Database &db, const StepHook &beforeCommit = {});

// Removes the rows of our tables whose song (velmora_song_music) or set-list entry
// (velmora_entry_music) is no longer in the specified tables: another program deleted it. Left, such
// a row would be taken for the music of a later song or entry with the same ids. Gives the number
// of rows removed; the caller holds the transaction.
int removeOrphans(SQLite::Database &db);

// For a library opened for reading only at an older step: empty stand-ins, in the connection's
// temporary schema, for the tables of the steps it has not gone through, so that every read
// finds the tables it joins (and nothing of ours). The file is not touched.
void standIn(SQLite::Database &db);

} // namespace LibrarySchema
