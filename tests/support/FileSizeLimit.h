#pragma once

#include <csignal>

#include <sys/resource.h>

namespace k4test {

// Limits the size of files this process writes, as a nearly full medium
// would, for the lifetime of the object; writes past it fail instead of
// raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_savedHandler = signal(SIGXFSZ, SIG_IGN);
        m_active = getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        if (m_active) {
            rlimit limit = m_saved;
            limit.rlim_cur = bytes;
            m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
    }
    ~FileSizeLimit()
    {
        if (m_active)
            setrlimit(RLIMIT_FSIZE, &m_saved);
        signal(SIGXFSZ, m_savedHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Active() const { return m_active; }

private:
    rlimit m_saved {};
    bool m_active = false;
    void (*m_savedHandler)(int) = nullptr;
};

} // namespace k4test
