#pragma once

#include <sys/resource.h>

#include <csignal>

// While it lives, no file of this process grows beyond `bytes`: a write past that point falls
// short, and the next one fails (EFBIG), as on a disk that fills up under the writer. It holds
// for every file the process writes, so nothing else may be written meanwhile.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The kernel's answer to a write past the limit is a signal that ends the process; ignored,
        // the write returns its error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // False when the limit could not be set (a hard limit below it).
    bool set() const { return m_set; }

private:
    rlimit m_saved{};
    bool m_set = false;
};
