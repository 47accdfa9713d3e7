// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

// What the tests need that the two Qt majors spell differently.

#include <QByteArray>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QString>
#include <QtGlobal>

#if QT_VERSION_MAJOR < 6
#include <QTextCodec>
#endif

namespace QtCompat {

#if QT_VERSION_MAJOR >= 6
using LibraryPath = QLibraryInfo::LibraryPath;
inline QString libraryPath(LibraryPath which)
{
    return QLibraryInfo::path(which);
}
#else
using LibraryPath = QLibraryInfo::LibraryLocation;
inline QString libraryPath(LibraryPath which)
{
    return QLibraryInfo::location(which);
}
#endif

// The key of the first combination of `sequence`, without its modifiers.
inline Qt::Key firstKey(const QKeySequence& sequence)
{
#if QT_VERSION_MAJOR >= 6
    return sequence[0].key();
#else
    return Qt::Key(sequence[0] & ~Qt::KeyboardModifierMask);
#endif
}

// While it lives, the local 8-bit encoding is `name` (as on a Windows
// machine with that ANSI code page). Qt 6 takes the system's encoding and
// has no switch: there only the system's own, UTF-8 here, can be had.
class LocaleEncoding
{
public:
    explicit LocaleEncoding(const QByteArray& name)
    {
#if QT_VERSION_MAJOR < 6
        if (QTextCodec* codec = QTextCodec::codecForName(name)) {
            QTextCodec::setCodecForLocale(codec);
            m_active = true;
        }
#else
        m_active = name == QByteArrayLiteral("UTF-8") && QString::fromLocal8Bit("\xc3\xbc") == u"ü";
#endif
    }
    ~LocaleEncoding()
    {
#if QT_VERSION_MAJOR < 6
        QTextCodec::setCodecForLocale(nullptr);
#endif
    }
    LocaleEncoding(const LocaleEncoding&) = delete;
    LocaleEncoding& operator=(const LocaleEncoding&) = delete;

    bool isActive() const
    {
        return m_active;
    }

private:
    bool m_active = false;
};

} // namespace QtCompat
