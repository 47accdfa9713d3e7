// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN // keeps out the COM headers and their `interface` macro
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

// While it lives, `path` is a regular file that exists but cannot be opened
// for reading; isValid() says whether this system allowed that.
// - Windows: a handle of its own holds the file, holding `content`, open
//   and shares it with nobody, as an editor or a virus scanner may hold
//   Config.xml: every other open fails with a sharing violation.
// - Linux as root, as CI runs: file permissions bind nobody, so the path
//   becomes a link to a write-only kernel setting, which refuses readers
//   whoever they are (`content` is not written).
// - Elsewhere: `content` with no read permission.
class UnreadableFile
{
public:
    explicit UnreadableFile(const QString& path, const QByteArray& content = "<Config/>")
    {
        QFile::remove(path);
        if (make(path, content)) {
            QFile probe(path);
            m_ok = QFileInfo(path).isFile() && !probe.open(QIODevice::ReadOnly);
        }
    }
    ~UnreadableFile()
    {
#ifdef Q_OS_WIN
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
#endif
    }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

    bool isValid() const
    {
        return m_ok;
    }

private:
    bool make(const QString& path, const QByteArray& content)
    {
#ifdef Q_OS_WIN
        const QString native = QDir::toNativeSeparators(path);
        m_handle = CreateFileW(reinterpret_cast<const wchar_t*>(native.utf16()),
            GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
            nullptr);
        DWORD written = 0;
        return m_handle != INVALID_HANDLE_VALUE
            && WriteFile(m_handle, content.constData(), DWORD(content.size()), &written, nullptr)
            && written == DWORD(content.size());
#else
#ifdef Q_OS_UNIX
        if (::geteuid() == 0) {
#ifdef Q_OS_LINUX
            const QString writeOnly = QStringLiteral("/proc/sys/vm/compact_memory");
            return QFile::link(writeOnly, path);
#else
            return false;
#endif
        }
#endif
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return false;
        file.close();
        return QFile::setPermissions(path, QFileDevice::Permissions());
#endif
    }

#ifdef Q_OS_WIN
    HANDLE m_handle = INVALID_HANDLE_VALUE;
#endif
    bool m_ok = false;
};
