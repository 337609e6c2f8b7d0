#include "db/database_connection.h"

#include <SQLiteCpp/Column.h>
#include <sqlite3.h>

#include <QStringList>

namespace {

void bindValue(SQLite::Statement &statement, int index, const QVariant &value)
{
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
        statement.bind(index, bytes.constData(), static_cast<int>(bytes.size()));
        break;
    }
    default:
        statement.bind(index, value.toString().toStdString());
        break;
    }
}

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
        try {
            statement.reset();
        } catch (...) {
            // reset() repeats the error of the failed step, which the caller already has.
        }
    }
};

} // namespace

DatabaseConnection::DatabaseConnection(const QString &path, Mode mode)
    : m_db(path.toStdString(),
           mode == Mode::ReadOnly ? SQLite::OPEN_READONLY : SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE)
{
    setCheckpointOnClose(false);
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
    if (found == m_statements.end())
        found = m_statements.emplace(key, std::make_unique<SQLite::Statement>(m_db, key)).first;
    SQLite::Statement &statement = *found->second;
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
    args << whereArgs;
    return execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                       .arg(table, assignments.join(QStringLiteral(", ")), where),
                   args);
}

int DatabaseConnection::remove(const QString &table, const QString &where, const QVariantList &whereArgs)
{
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
        return;
    }
    try {
        execute(QStringLiteral("BEGIN IMMEDIATE"));
    } catch (const SQLite::Exception &error) {
        if ((error.getErrorCode() & 0xff) != SQLITE_READONLY)
            throw;
        execute(QStringLiteral("BEGIN"));
    }
}

bool DatabaseConnection::inTransaction() const
{
    return sqlite3_get_autocommit(m_db.getHandle()) == 0;
}
