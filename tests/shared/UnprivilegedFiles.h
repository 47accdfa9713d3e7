#pragma once

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sys/fsuid.h>
#endif

// While it lives, this thread's file permission checks are made as an
// ordinary user (Linux's file-system uid), so a test run as root, as CI is,
// still finds an unreadable file unreadable. Without root it changes nothing:
// the checks are an ordinary user's already. Elsewhere it does nothing;
// isEffective() tells whether permissions now bind.
class UnprivilegedFiles
{
public:
    UnprivilegedFiles()
    {
#ifdef Q_OS_LINUX
        m_previous = static_cast<int>(::setfsuid(kNobody));
#endif
    }
    ~UnprivilegedFiles()
    {
#ifdef Q_OS_LINUX
        ::setfsuid(static_cast<uid_t>(m_previous));
#endif
    }
    UnprivilegedFiles(const UnprivilegedFiles&) = delete;
    UnprivilegedFiles& operator=(const UnprivilegedFiles&) = delete;

    static bool isEffective()
    {
#ifdef Q_OS_LINUX
        return true;
#else
        return false;
#endif
    }

private:
    static constexpr int kNobody = 65534;
    int m_previous = 0;
};
