#pragma once

#include <QtGlobal>

#include <exception>

// A screen shows no message when a store request fails; the failure goes to the log instead.
inline void logScreenFailure(const char *what, std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        qWarning("%s failed: %s", what, error.what());
    } catch (...) {
        qWarning("%s failed", what);
    }
}
