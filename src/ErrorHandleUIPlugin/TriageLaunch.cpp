// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "TriageLaunch.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace {

// The file `path` names. Windows drops blanks and dots at the end of a
// path's last part when it opens or starts a file, so "C:\Tools\NetTriage.exe "
// is C:\Tools\NetTriage.exe. Qt's file check does not always follow (under
// Wine it misses the file behind a trailing blank that the start then runs):
// the check and the start both take the name with them dropped. A last part
// of nothing else ("..") is left to what it names, a folder. Tabs and line
// ends stay. Elsewhere a path names exactly what it says.
QString namedFile(const QString& path)
{
#ifdef Q_OS_WIN
    const auto isDropped = [&path](int at) {
        return path.at(at) == QLatin1Char(' ') || path.at(at) == QLatin1Char('.');
    };
    const auto isSeparator = [&path](int at) {
        return path.at(at) == QLatin1Char('/') || path.at(at) == QLatin1Char('\\');
    };
    int end = path.size();
    while (end > 0 && isDropped(end - 1))
        --end;
    int partStart = end;
    while (partStart > 0 && !isSeparator(partStart - 1))
        --partStart;
    return end > partStart ? path.left(end) : path;
#else
    return path;
#endif
}

} // namespace

namespace TriageLaunch {

bool isStartable(const QString& path)
{
    const QString file = namedFile(path);
    const QFileInfo tool(file);
    return !file.isEmpty() && tool.isAbsolute() && tool.isFile();
}

bool start(const QString& path, int code)
{
    const QStringList arguments {QString::number(code)};
#ifdef Q_OS_WIN
    // Qt puts the program into the command line as given: the quotes keep a
    // path with blanks whole.
    const QString program = QLatin1Char('"') + namedFile(path) + QLatin1Char('"');
#else
    // Started without a shell: the program is the file name itself.
    const QString program = path;
#endif
    return QProcess::startDetached(program, arguments);
}

} // namespace TriageLaunch
