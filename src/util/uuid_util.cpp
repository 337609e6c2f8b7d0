/*
 * Takes a fresh UUID from Qt and leaves out the braces.
 */
#include "util/uuid_util.h"

#include <QUuid>

QString UuidUtil::createUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
