#pragma once

#include "db/database_types.h"

#include <stdexcept>

// Raised when a stored row lacks a value a record needs (a NULL, or a value of another type):
// such a row makes the whole read fail rather than give a half-empty record.
class RowReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

QString requireText(const DatabaseRow &row, const QString &column);
qint64 requireInteger(const DatabaseRow &row, const QString &column);
