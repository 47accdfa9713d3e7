#pragma once

#include <QFile>
#include <QString>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// Makes `path` a regular file that exists but cannot be opened for reading,
// even by root, as CI runs: there file permissions bind nobody, so on Linux
// the path becomes a link to a write-only kernel setting, which refuses
// readers whoever they are. False when this system offers no such file.
inline bool makeUnreadableFile(const QString& path)
{
    QFile::remove(path);
#ifdef Q_OS_UNIX
    if (::geteuid() == 0) {
#ifdef Q_OS_LINUX
        const QString writeOnly = QStringLiteral("/proc/sys/vm/compact_memory");
        QFile probe(writeOnly);
        return QFile::exists(writeOnly) && !probe.open(QIODevice::ReadOnly)
            && QFile::link(writeOnly, path);
#else
        return false;
#endif
    }
#endif
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("<Config/>") < 0)
        return false;
    file.close();
    return QFile::setPermissions(path, QFileDevice::Permissions())
        && !file.open(QIODevice::ReadOnly);
}
