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

// What a list shows when a dragged row's new order could not be stored (the stored order is shown
// again); the raw failure goes to the log where the request was issued.
inline QString reorderFailureText(std::exception_ptr failure)
{
    return QStringLiteral("並べ替えを保存できませんでした：%1元の順番に戻しました。").arg(failureMessage(failure));
}
