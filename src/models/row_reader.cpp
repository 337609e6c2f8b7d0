#include "models/row_reader.h"

QString requireText(const DatabaseRow &row, const QString &column)
{
    const QVariant value = row.value(column);
    if (value.typeId() != QMetaType::QString)
        throw RowReadError("column " + column.toStdString() + " does not hold a text");
    return value.toString();
}

qint64 requireInteger(const DatabaseRow &row, const QString &column)
{
    const QVariant value = row.value(column);
    if (value.typeId() != QMetaType::LongLong)
        throw RowReadError("column " + column.toStdString() + " does not hold an integer");
    return value.toLongLong();
}
