#pragma once

#include <QString>

class UuidUtil
{
public:
    // A random version-4 UUID in its 36-character lower-case text form.
    static QString createUuid();
};
