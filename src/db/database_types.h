#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// A result row as the stores see it: column name → value (NULL is an invalid QVariant).
using DatabaseRow = QVariantMap;

// Column → value pairs for an insert or an update, in the order the statement names them.
using DatabaseMap = QList<QPair<QString, QVariant>>;
