#include "models/row_reader.h"

QString requireText(const DatabaseRow &row, const QString &column)
{
    // Other tools write NULL into the columns the schema leaves nullable, and SQLite keeps a
    // number written into a TEXT column as a number: both are read as the text they stand for,
    // so that one such row does not make the whole library unreadable.
    const QVariant value = row.value(column);
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::UnknownType: // NULL
        return QString();
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 15);
    default:
        throw RowReadError("column " + column.toStdString() + " does not hold a text");
    }
}

qint64 requireInteger(const DatabaseRow &row, const QString &column)
{
    const QVariant value = row.value(column);
    if (value.typeId() != QMetaType::LongLong)
        throw RowReadError("column " + column.toStdString() + " does not hold an integer");
    return value.toLongLong();
}

QString optionalText(const DatabaseRow &row, const QString &column, const QString &fallback)
{
    const QVariant value = row.value(column);
    return value.typeId() == QMetaType::QString ? value.toString() : fallback;
}

qint64 optionalInteger(const DatabaseRow &row, const QString &column, qint64 fallback)
{
    const QVariant value = row.value(column);
    return value.typeId() == QMetaType::LongLong ? value.toLongLong() : fallback;
}
