#pragma once

#include <exception>
#include <stdexcept>

// Raised instead of touching a database file that this version of the program cannot read safely.
class DatabaseVersionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Raised when the library's open-time check finds the file damaged (for example pages of another
// database replayed from a stray write-ahead log). Such a library is opened for reading only.
class DamagedLibraryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Raised when a copy the library needs (the pair kept before a log is checked) cannot be written
// because the disk is full, or the file grows past the size the process may write.
class DiskFullError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Raised when the place of the library file cannot hold it: a folder stands where the file should
// be, or its folder cannot be created.
class LibraryLocationError : public std::runtime_error
{
public:
    enum class Kind { FolderInTheWay, FolderNotCreatable };

    LibraryLocationError(Kind kind, const std::string &what)
        : std::runtime_error(what)
        , m_kind(kind)
    {
    }
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// Raised by every write to a library that is open for reading only; `cause` is why it is (a
// damaged file, a write-protected file).
class LibraryReadOnlyError : public std::runtime_error
{
public:
    LibraryReadOnlyError(std::exception_ptr cause, const std::string &what)
        : std::runtime_error(what)
        , m_cause(std::move(cause))
    {
    }
    std::exception_ptr cause() const { return m_cause; }

private:
    std::exception_ptr m_cause;
};
