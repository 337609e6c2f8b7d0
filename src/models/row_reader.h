#pragma once

#include "db/database_types.h"

#include <stdexcept>

// Raised when a stored row lacks a value a record cannot do without (an integer column that is
// NULL or holds a text, a text column that holds binary data): such a row makes the whole read
// fail rather than give a made-up record.
class RowReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The text of a text column: NULL reads as the empty text, a number as its decimal text.
QString requireText(const DatabaseRow &row, const QString &column);
qint64 requireInteger(const DatabaseRow &row, const QString &column);
// A column of our own tables, joined in: NULL (no row of ours) or a value of another kind reads
// as `fallback`.
QString optionalText(const DatabaseRow &row, const QString &column, const QString &fallback = {});
qint64 optionalInteger(const DatabaseRow &row, const QString &column, qint64 fallback);
