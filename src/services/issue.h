#pragma once

#include "services/failure_message.h"
#include "util/log_categories.h"

#include <QFuture>
#include <QtGlobal>

#include <exception>

// Issues a store request without waiting for it. The shared connection runs requests in the order
// they were issued, so a later read still sees this write. A failure that nobody waits for is
// written to the log instead of vanishing.
template<typename T>
void issue(QFuture<T> request)
{
    request.then([](QFuture<T> finished) {
        try {
            finished.waitForFinished();
        } catch (...) {
            qCWarning(servicesLog, "Unhandled database failure: %s", qUtf8Printable(failureLogText(std::current_exception())));
        }
    });
}
