#pragma once

#include <QByteArrayView>

namespace Utf8 {

// Offset of the first byte that does not belong to well-formed UTF-8 (an overlong form, a
// surrogate, a code point above U+10FFFF, a stray or missing continuation byte), or -1 when the
// whole text is well-formed. Qt's decoder would only replace such bytes; an import must refuse
// them and say where they are.
qsizetype firstInvalidByte(QByteArrayView bytes);

} // namespace Utf8
