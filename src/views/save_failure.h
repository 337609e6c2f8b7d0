#pragma once

#include "services/failure_message.h"

#include <QtGlobal>

#include <exception>

// What an editor shows when its save failed: that nothing was saved, and why, in Japanese; the
// raw failure goes to the log.
inline QString saveFailureText(const char *what, std::exception_ptr failure)
{
    qWarning("%s failed: %s", what, qPrintable(failureLogText(failure)));
    return QStringLiteral("保存できませんでした。") + failureMessage(failure);
}
