#pragma once

// Library files in the states that other programs, crashes and careless copies leave behind, for
// the tests of what the application does with them.
#include "db/database_provider.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

// A closed, sound library of `songs` songs at `path`, written as the application writes it
// (before libraries had an identity of their own; see giveIdentity). The songs' identifiers are
// `idPrefix` and a number.
inline void writeLibrary(const QString &path, int songs, const std::string &idPrefix = "song-")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("PRAGMA journal_mode=WAL");
    SQLite::Transaction transaction(db);
    for (const QString &statement : DatabaseProvider::createTableStatements())
        db.exec(statement.toStdString());
    db.exec("PRAGMA user_version = 1");
    SQLite::Statement insert(db, "INSERT INTO songs VALUES (?, ?, ?, ?, ?)");
    const std::string source = std::string(400, 'C');
    for (int i = 1; i <= songs; ++i) {
        insert.bind(1, idPrefix + std::to_string(i));
        insert.bind(2, "Song " + std::to_string(i));
        insert.bind(3, "Artist " + std::to_string(i));
        insert.bind(4, source);
        insert.bind(5, i);
        insert.exec();
        insert.reset();
    }
    transaction.commit();
}

// A closed library of `songs` songs at `path` as the build before the music left it: the
// specified tables with the index on the songs' order, and our table at step 1 (its identity),
// written into the file itself.
inline void writeStepOneLibrary(const QString &path, int songs, const std::string &identity = "step-one-identity")
{
    writeLibrary(path, songs);
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Transaction transaction(db);
    db.exec("CREATE INDEX IF NOT EXISTS songs_itemSort ON songs(itemSort)");
    db.exec("CREATE TABLE IF NOT EXISTS velmora_library(name TEXT PRIMARY KEY, value TEXT NOT NULL)");
    SQLite::Statement insert(db, "INSERT INTO velmora_library VALUES ('identity', ?)");
    insert.bind(1, identity);
    insert.exec();
    db.exec("INSERT INTO velmora_library VALUES ('schema', '1')");
    transaction.commit();
    db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

// Puts beside the library at `path` the write-ahead log of another database: a few changed pages
// of a larger file, as a copy of the folder from another computer might leave it. SQLite replays
// such a log into the library as if it were its own.
inline void plantForeignWal(const QString &path)
{
    const QString foreign = path + ".other";
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(foreign + suffix);
    {
        SQLite::Database db(foreign.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE notes(id INTEGER PRIMARY KEY, a TEXT, b BLOB, c REAL)");
        SQLite::Transaction transaction(db);
        SQLite::Statement insert(db, "INSERT INTO notes(a, b, c) VALUES (?, randomblob(150), ?)");
        for (int i = 0; i < 3000; ++i) {
            insert.bind(1, std::string(40, char('a' + i % 26)));
            insert.bind(2, i * 0.5);
            insert.exec();
            insert.reset();
        }
        transaction.commit();
    }
    SQLite::Database db(foreign.toStdString(), SQLite::OPEN_READWRITE);
    sqlite3_db_config(db.getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    db.exec("PRAGMA journal_mode=WAL");
    db.exec("PRAGMA wal_autocheckpoint=0");
    // Changes to the first rows: their pages, and only they, go to the log.
    db.exec("UPDATE notes SET a = 'changed', b = randomblob(150) WHERE id <= 60");
    QFile::remove(path + "-wal");
    QFile::remove(path + "-shm");
    QFile::copy(foreign + "-wal", path + "-wal");
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens the library at `path` once the way the application does, and closes it: a library written
// by writeLibrary then has its identity.
inline void giveIdentity(const QString &path)
{
    DatabaseProvider provider(QFileInfo(path).absolutePath());
    provider.database().waitForFinished();
    provider.close();
}

// Damages the library at `path` so that SQLite's checks fail while its header and its songs still
// read: the root page of the playlist entries' table is overwritten.
inline void damageLibrary(const QString &path)
{
    int page = 0;
    int pageSize = 0;
    {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
        page = db.execAndGet("SELECT rootpage FROM sqlite_master WHERE name = 'relate_song_to_playlist'").getInt();
        pageSize = db.execAndGet("PRAGMA page_size").getInt();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(qint64(page - 1) * pageSize)
        || file.write(QByteArray(16, '\xff')) != 16)
        qFatal("cannot damage %s", qPrintable(path));
}

// Puts beside the library at `path`, in place of its own log, the write-ahead log of the database
// `source` after `write`: when `whole`, `source` is made anew and everything `write` puts in it
// lies in the log (the whole database); otherwise `source` is an existing database and the log
// holds only the pages that `write` changes in it.
inline void plantLogOf(const QString &path, const QString &source, bool whole,
                       const std::function<void(SQLite::Database &)> &write)
{
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(source + suffix);
    if (whole)
        QFile::remove(source);
    QDir().mkpath(QFileInfo(source).absolutePath());
    {
        SQLite::Database db(source.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        sqlite3_db_config(db.getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        db.exec("PRAGMA journal_mode=WAL");
        db.exec("PRAGMA wal_autocheckpoint=0");
        write(db);
    }
    QFile::remove(path + "-wal");
    QFile::remove(path + "-shm");
    if (!QFile::copy(source + "-wal", path + "-wal"))
        qFatal("cannot plant the log of %s", qPrintable(source));
}

// Commits `songs` more songs to the library at `path` and leaves them in its log, never written
// into the file: what a crash of the application leaves.
inline void leaveCrashLog(const QString &path, int songs)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
    sqlite3_db_config(db.getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    db.exec("PRAGMA wal_autocheckpoint=0");
    SQLite::Statement insert(db, "INSERT INTO songs VALUES (?, 'Logged', NULL, NULL, ?)");
    for (int i = 1; i <= songs; ++i) {
        insert.bind(1, "logged-" + std::to_string(i));
        insert.bind(2, 1000 + i);
        insert.exec();
        insert.reset();
    }
}

// Copies the library at `path` and its log, as they lie on the disk now, into `folder`: what a
// kill of the process at this moment leaves behind (the next open rebuilds the shared memory).
inline void copyAsAKillLeavesIt(const QString &path, const QString &folder)
{
    QDir().mkpath(folder);
    for (const QString &suffix : {QString(), QStringLiteral("-wal")}) {
        const QString target = QDir(folder).filePath(QFileInfo(path).fileName() + suffix);
        QFile::remove(target);
        if (QFileInfo::exists(path + suffix) && !QFile::copy(path + suffix, target))
            qFatal("cannot copy %s", qPrintable(path + suffix));
    }
}

// Holds a read transaction on the library at `path` while it lives, as another program reading it
// does: no checkpoint can then take the log into the file. Closed, it is an ordinary connection
// that writes the log into the file when it is the last one.
struct HeldReader {
    explicit HeldReader(const QString &path)
        : db(path.toStdString(), SQLite::OPEN_READWRITE)
    {
        db.exec("BEGIN");
        db.execAndGet("SELECT count(*) FROM sqlite_master");
    }
    ~HeldReader() { release(); }
    void release()
    {
        if (sqlite3_get_autocommit(db.getHandle()) == 0)
            db.exec("COMMIT");
    }
    SQLite::Database db;
};
