#include "db/library_schema.h"

#include <QUuid>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <string>
#include <vector>

namespace {

struct Step {
    int number;
    // The tables the step adds, as "name(columns …)".
    std::vector<const char *> tables;
    // What else it writes, in the same transaction; may be null.
    void (*more)(SQLite::Database &db);
};

// OR IGNORE leaves an identity already in the table as it is, since `name` is the primary key; the
// new UUID goes in only when there is none.
void giveIdentity(SQLite::Database &db)
{
    SQLite::Statement identity(db, std::string("INSERT OR IGNORE INTO ") + LibrarySchema::ownTable
                                       + " VALUES ('identity', ?)");
    identity.bind(1, QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
    identity.exec();
}

// Never change a step that has been released: a file that went through it keeps what it wrote.
// A new field is a new step at the end.
const std::vector<Step> &steps()
{
    // The order counts: bringUp records each number in the table that step 1 creates, and the last
    // number written is the one that stays.
    static const std::vector<Step> all = {
        {1, {"velmora_library(name TEXT PRIMARY KEY, value TEXT NOT NULL)"}, giveIdentity},
        {2,
         {"velmora_song_music(songId TEXT PRIMARY KEY, musicKey TEXT NOT NULL DEFAULT '',"
          " capo INTEGER NOT NULL DEFAULT 0, tempo INTEGER NOT NULL DEFAULT 0,"
          " timeSignature TEXT NOT NULL DEFAULT '', lengthSeconds INTEGER NOT NULL DEFAULT 0)",
          "velmora_entry_music(playlistId TEXT NOT NULL, songId TEXT NOT NULL,"
          " note TEXT NOT NULL DEFAULT '', capo INTEGER NOT NULL DEFAULT -1,"
          " PRIMARY KEY (playlistId, songId))"},
         nullptr},
    };
    return all;
}

bool hasTable(SQLite::Database &db, const char *schema, const std::string &table)
{
    SQLite::Statement query(db, std::string("SELECT 1 FROM ") + schema + " WHERE type = 'table' AND name = ?");
    query.bind(1, table);
    return query.executeStep();
}

// Cuts the definition before its first bracket: "velmora_song_music(songId …" gives
// "velmora_song_music".
std::string tableName(const char *definition)
{
    const std::string text(definition);
    return text.substr(0, text.find('('));
}

} // namespace

namespace LibrarySchema {

int step(SQLite::Database &db)
{
    if (!hasTable(db, "main.sqlite_master", ownTable))
        return 0;
    SQLite::Statement query(db, std::string("SELECT value FROM main.") + ownTable + " WHERE name = 'schema'");
    return query.executeStep() ? query.getColumn(0).getInt() : 0;
}

void bringUp(SQLite::Database &db, const StepHook &beforeCommit)
{
    const int from = step(db);
    for (const Step &s : steps()) {
        if (s.number <= from)
            continue;
        SQLite::Transaction transaction(db);
        for (const char *table : s.tables)
            db.exec(std::string("CREATE TABLE IF NOT EXISTS main.") + table);
        if (s.more)
            s.more(db);
        // OR REPLACE because the row is already there after step 1: going through step 2 turns its
        // value from 1 into 2.
        db.exec(std::string("INSERT OR REPLACE INTO main.") + ownTable + " VALUES ('schema', '"
                + std::to_string(s.number) + "')");
        if (beforeCommit)
            beforeCommit(s.number);
        transaction.commit();
    }
}

// Below step 2 the music tables need not exist, and a DELETE on a missing table would throw.
int removeOrphans(SQLite::Database &db)
{
    // A file without the specified tables (it is not read as a library anyway) has nothing to match.
    if (step(db) < 2 || !hasTable(db, "main.sqlite_master", "songs")
        || !hasTable(db, "main.sqlite_master", "relate_song_to_playlist"))
        return 0;
    int removed = db.exec(std::string("DELETE FROM main.") + songMusicTable
                          + " WHERE songId NOT IN (SELECT songId FROM main.songs)");
    removed += db.exec(std::string("DELETE FROM main.") + entryMusicTable
                       + " WHERE (playlistId, songId) NOT IN (SELECT playlistId, songId FROM main.relate_song_to_playlist)");
    return removed;
}

void standIn(SQLite::Database &db)
{
    const int from = step(db);
    for (const Step &s : steps()) {
        if (s.number <= from)
            continue;
        for (const char *table : s.tables)
            if (!hasTable(db, "main.sqlite_master", tableName(table)))
                db.exec(std::string("CREATE TEMP TABLE IF NOT EXISTS ") + table);
    }
}

} // namespace LibrarySchema
