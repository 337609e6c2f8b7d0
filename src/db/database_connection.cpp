/*
 * Turns the stores' requests into bound SQLite statements and, once marking is started, records
 * how the write-ahead log relates to the file beneath it. insert, update, remove and query only
 * build SQL text, which runs through execute or rawQuery; both take their statement from prepare.
 * beginWriting notes a change count that commit compares before it adds the marks. The COMMIT may
 * then trigger the log hook, whose checkpoint result decides which base the next markWrite stores.
 */
#include "db/database_connection.h"

#include <SQLiteCpp/Column.h>
#include <sqlite3.h>

#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace {

void bindValue(SQLite::Statement &statement, int index, const QVariant &value)
{
    // Without this branch an invalid variant would reach the default case and be stored as empty
    // text instead of NULL.
    if (value.isNull()) {
        statement.bind(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        statement.bind(index, static_cast<int64_t>(value.toLongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        statement.bind(index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLite must take a copy here, as this bind does, because `bytes` is gone before the
        // statement runs.
        statement.bind(index, bytes.constData(), static_cast<int>(bytes.size()));
        break;
    }
    default:
        statement.bind(index, value.toString().toStdString());
        break;
    }
}

// Goes by the type stored in this row, not the column's declared type. NULL gives an invalid
// variant, which bindValue turns back into NULL.
QVariant columnValue(const SQLite::Column &column)
{
    switch (column.getType()) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(column.getInt64()));
    case SQLITE_FLOAT:
        return QVariant(column.getDouble());
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(column.getText(), column.getBytes()));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(column.getBlob()), column.getBytes()));
    default:
        return QVariant();
    }
}

// Leaves a kept statement ready for its next use, however the current use ends.
struct ResetOnExit {
    SQLite::Statement &statement;
    ~ResetOnExit()
    {
        // An exception leaving a destructor would end the program.
        try {
            statement.reset();
        } catch (...) {
            // reset() repeats the error of the failed step, which the caller already has.
        }
    }
};

} // namespace

namespace {

std::string openName(const QString &path, DatabaseConnection::Mode mode)
{
    if (mode != DatabaseConnection::Mode::Immutable)
        return path.toStdString();
    return (QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + QByteArrayLiteral("?immutable=1"))
        .toStdString();
}

int openFlags(DatabaseConnection::Mode mode)
{
    switch (mode) {
    case DatabaseConnection::Mode::ReadWrite:
        return SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE;
    case DatabaseConnection::Mode::ReadOnly:
        return SQLite::OPEN_READONLY;
    case DatabaseConnection::Mode::Immutable:
        break;
    }
    return SQLite::OPEN_READONLY | SQLite::OPEN_URI;
}

// How many frames the log may hold before a commit takes them into the file (SQLite's own
// default for its automatic checkpoint, which this replaces so that the marks know of it).
constexpr int checkpointFrames = 1000;

// SQLite calls this after a commit to the log: 999 frames are left alone, 1000 start a checkpoint.
// PASSIVE waits for no reader, so `done` may stay below `log`.
int afterCommit(void *self, sqlite3 *db, const char *schema, int frames)
{
    if (frames < checkpointFrames)
        return SQLITE_OK;
    int log = 0;
    int done = 0;
    if (sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, &log, &done) == SQLITE_OK)
        static_cast<DatabaseConnection *>(self)->checkpointed(log, done);
    // The result would be reported by the statement that committed, although its data is already
    // stored. A failed checkpoint is therefore ignored, and the next commit over the limit tries
    // again.
    return SQLITE_OK;
}

} // namespace

DatabaseConnection::DatabaseConnection(const QString &path, Mode mode)
    : m_db(openName(path, mode), openFlags(mode))
{
    setCheckpointOnClose(false);
}

void DatabaseConnection::startMarking(std::string base)
{
    m_base = std::move(base);
    m_marking = true;
    m_fileHoldsView = false;
    m_generation = 0;
    // Preparing a SELECT on a missing table throws, so the table is looked up first; without it
    // the generation stays 0.
    if (!rawQuery(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'velmora_library'")).isEmpty()) {
        const QList<DatabaseRow> rows =
            rawQuery(QStringLiteral("SELECT value FROM velmora_library WHERE name = 'generation'"));
        m_generation = rows.isEmpty() ? 0 : rows.first().values().value(0).toLongLong();
    }
    // A connection has one such hook, so setting automatic checkpoints later would displace it. It
    // keeps a bare pointer to this object.
    sqlite3_wal_hook(m_db.getHandle(), &afterCommit, this);
}

void DatabaseConnection::markWrite(qint64 atLeast)
{
    if (!m_marking)
        return;
    // This must run before the generation is raised, while the row still shows the committed
    // value. With 7 committed and fully checkpointed, base becomes "7" and the write below makes
    // the generation 8; the next write without a checkpoint keeps base "7" and makes 9.
    if (m_fileHoldsView) {
        // The last checkpoint took every frame in: the file holds the generation committed last.
        const QList<DatabaseRow> rows =
            rawQuery(QStringLiteral("SELECT value FROM velmora_library WHERE name = 'generation'"));
        m_base = std::to_string(rows.isEmpty() ? 0 : rows.first().values().value(0).toLongLong());
        m_fileHoldsView = false;
    }
    // With `atLeast` 0 a missing row starts at 1 and a stored 7 becomes 8; with 20 it becomes 21.
    // The CAST makes max compare numbers, since SQLite ranks any text above any integer. rawQuery
    // is used because exec() refuses a statement that returns a row.
    const QList<DatabaseRow> raised = rawQuery(
        QStringLiteral("INSERT INTO velmora_library(name, value) VALUES ('generation', ?1 + 1)"
                       " ON CONFLICT(name) DO UPDATE SET value = max(CAST(value AS INTEGER), ?1) + 1 RETURNING value"),
        {atLeast});
    execute(QStringLiteral("INSERT OR REPLACE INTO velmora_library(name, value) VALUES ('base', ?)"),
            {QString::fromStdString(m_base)});
    if (!raised.isEmpty())
        m_generation = raised.first().values().value(0).toLongLong();
}

qint64 DatabaseConnection::rowChanges() const
{
    return sqlite3_total_changes64(m_db.getHandle());
}

void DatabaseConnection::checkpointed(int log, int done)
{
    // SQLite reports -1 for both counts when there is no log. 1000 of 1000 sets the flag; 940 of
    // 1000 leaves it as it was, and only markWrite or startMarking clears it.
    if (log >= 0 && log == done)
        m_fileHoldsView = true;
}

void DatabaseConnection::setCheckpointOnClose(bool enabled)
{
    sqlite3_db_config(m_db.getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, enabled ? 0 : 1, nullptr);
}

void DatabaseConnection::setBusyTimeout(int milliseconds)
{
    m_db.setBusyTimeout(milliseconds);
}

qint64 DatabaseConnection::totalChanges() const
{
    return sqlite3_total_changes64(m_db.getHandle()) + m_replacedRows;
}

SQLite::Statement &DatabaseConnection::prepare(const QString &sql, const QVariantList &args)
{
    const std::string key = sql.toStdString();
    auto found = m_statements.find(key);
    // The exact SQL text is the key. A statement that fails to prepare throws before anything is
    // added to the map.
    if (found == m_statements.end())
        found = m_statements.emplace(key, std::make_unique<SQLite::Statement>(m_db, key)).first;
    SQLite::Statement &statement = *found->second;
    // SQLite refuses new bindings on a statement still running, and reset() keeps the old ones.
    // Clearing them makes a parameter without an argument NULL rather than the previous call's
    // value.
    statement.reset();
    statement.clearBindings();
    for (int i = 0; i < args.size(); ++i)
        bindValue(statement, i + 1, args.at(i));
    return statement;
}

QList<DatabaseRow> DatabaseConnection::rawQuery(const QString &sql, const QVariantList &args)
{
    SQLite::Statement &statement = prepare(sql, args);
    ResetOnExit reset{statement};
    QList<DatabaseRow> rows;
    const int columns = statement.getColumnCount();
    auto names = std::make_shared<QStringList>();
    names->reserve(columns);
    for (int c = 0; c < columns; ++c)
        names->append(QString::fromUtf8(statement.getColumnName(c)));
    const std::shared_ptr<const QStringList> sharedNames = std::move(names);
    // All rows are copied out before the reset, so no result depends on the kept statement.
    while (statement.executeStep()) {
        QVariantList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            values.append(columnValue(statement.getColumn(c)));
        rows.append(DatabaseRow(sharedNames, std::move(values)));
    }
    return rows;
}

int DatabaseConnection::execute(const QString &sql, const QVariantList &args)
{
    SQLite::Statement &statement = prepare(sql, args);
    ResetOnExit reset{statement};
    // Extended error codes carry the primary code in their low byte, so the mask catches every
    // read-only variant: 1032 & 0xff is 8, SQLITE_READONLY.
    try {
        statement.exec();
    } catch (const SQLite::Exception &error) {
        // A library opened for reading only refuses writes; say why it is read-only rather than
        // SQLite's plain "readonly database".
        if (m_readOnlyCause && (error.getErrorCode() & 0xff) == SQLITE_READONLY)
            throw LibraryReadOnlyError(m_readOnlyCause, std::string("the library is open for reading only: ")
                                                            + error.what());
        throw;
    }
    // Meaningful after INSERT, UPDATE or DELETE; statements such as BEGIN leave the previous count
    // standing.
    return sqlite3_changes(m_db.getHandle());
}

qint64 DatabaseConnection::insert(const QString &table, const DatabaseMap &values)
{
    QStringList columns;
    QStringList placeholders;
    QVariantList args;
    for (const auto &[column, value] : values) {
        columns << column;
        placeholders << QStringLiteral("?");
        args << value;
    }
    execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))),
            args);
    return m_db.getLastInsertRowid();
}

int DatabaseConnection::update(const QString &table, const DatabaseMap &values, const QString &where,
                               const QVariantList &whereArgs)
{
    QStringList assignments;
    QVariantList args;
    for (const auto &[column, value] : values) {
        assignments << column + QStringLiteral(" = ?");
        args << value;
    }
    // Arguments follow the order of the question marks: SET a = ?, b = ? WHERE id = ? takes a, b,
    // then id. A numbered ?1 in `where` would therefore mean the first assigned value.
    args << whereArgs;
    return execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                       .arg(table, assignments.join(QStringLiteral(", ")), where),
                   args);
}

int DatabaseConnection::remove(const QString &table, const QString &where, const QVariantList &whereArgs)
{
    // An empty `where` is a syntax error here, so it cannot delete the whole table.
    return execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where), whereArgs);
}

QList<DatabaseRow> DatabaseConnection::query(const QString &table, const QString &where,
                                             const QVariantList &whereArgs, const QString &orderBy)
{
    QString sql = QStringLiteral("SELECT * FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    return rawQuery(sql, whereArgs);
}

int DatabaseConnection::userVersion()
{
    return m_db.execAndGet("PRAGMA user_version").getInt();
}

void DatabaseConnection::beginWriting()
{
    if (readOnly()) {
        execute(QStringLiteral("BEGIN"));
    } else {
        try {
            execute(QStringLiteral("BEGIN IMMEDIATE"));
        } catch (const SQLite::Exception &error) {
            // Only a refusal to write falls back to a plain BEGIN; a lock held past the busy
            // timeout is passed on.
            if ((error.getErrorCode() & 0xff) != SQLITE_READONLY)
                throw;
            execute(QStringLiteral("BEGIN"));
        }
    }
    m_changesAtBegin = rowChanges();
}

void DatabaseConnection::commit()
{
    // The marks go in before COMMIT so that they land together with the changes they describe. A
    // transaction that only read has an equal count and leaves the generation alone.
    if (m_marking && rowChanges() != m_changesAtBegin)
        markWrite();
    execute(QStringLiteral("COMMIT"));
}

bool DatabaseConnection::inTransaction() const
{
    // Autocommit also comes back on when SQLite itself rolls back after an error, so this shows
    // whether the transaction survived.
    return sqlite3_get_autocommit(m_db.getHandle()) == 0;
}
