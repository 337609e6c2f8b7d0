#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <QVariantList>

#include <memory>

// A result row as the stores see it: column name → value (NULL is an invalid QVariant). The column
// names are shared by every row of one result, so a row costs one list of values instead of a map:
// reading a library of thousands of songs is dominated by building rows.
class DatabaseRow
{
public:
    DatabaseRow() = default;
    DatabaseRow(std::shared_ptr<const QStringList> columns, QVariantList values)
        : m_columns(std::move(columns))
        , m_values(std::move(values))
    {
    }

    // The value of `column`; an invalid QVariant when the row has no such column.
    QVariant value(const QString &column) const
    {
        const qsizetype index = m_columns ? m_columns->indexOf(column) : -1;
        return index < 0 ? QVariant() : m_values.value(index);
    }
    const QVariantList &values() const { return m_values; }

private:
    std::shared_ptr<const QStringList> m_columns;
    QVariantList m_values;
};

// Column → value pairs for an insert or an update, in the order the statement names them.
using DatabaseMap = QList<QPair<QString, QVariant>>;
