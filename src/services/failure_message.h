#pragma once

#include <QString>

#include <exception>

// What went wrong with a request, as one short Japanese sentence for the screen: disk full, no
// permission, the file in use, a file from a later version, a damaged file. The raw text of the
// failure (SQLite's English message) belongs in the log only, never on the screen.
enum class FailureCause {
    DiskFull,
    NoPermission,
    InUse,
    LaterVersion,
    Damaged,
    FolderInTheWay,
    UnreadableRow,
    Other,
};

FailureCause failureCause(std::exception_ptr failure);
QString failureMessage(std::exception_ptr failure);
// The raw text of the failure, for the log.
QString failureLogText(std::exception_ptr failure);

// What the list screens show when the library file at `path` cannot be opened at all, or is open
// for reading only (`failure` being why), naming the file and saying that it was left unchanged.
QString libraryOpenMessage(const QString &path, std::exception_ptr failure);
QString libraryReadOnlyMessage(const QString &path, std::exception_ptr cause);
