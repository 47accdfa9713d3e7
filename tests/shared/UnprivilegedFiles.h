#pragma once

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sys/fsuid.h>
#endif

// While it lives, this thread's file permission checks are made as an
// ordinary user (Linux's file-system uid and gid), so a test run as root, as CI is,
// still finds an unreadable file unreadable. Without root it changes nothing:
// the checks are an ordinary user's already. Elsewhere it does nothing;
// isEffective() tells whether permissions now bind.
class UnprivilegedFiles
{
public:
    UnprivilegedFiles()
    {
#ifdef Q_OS_LINUX
        // The group too: root's group would otherwise match the files'.
        m_previousGroup = static_cast<int>(::setfsgid(kNobody));
        m_previous = static_cast<int>(::setfsuid(kNobody));
#endif
    }
    ~UnprivilegedFiles()
    {
#ifdef Q_OS_LINUX
        ::setfsuid(static_cast<uid_t>(m_previous));
        ::setfsgid(static_cast<gid_t>(m_previousGroup));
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
    int m_previousGroup = 0;
};
