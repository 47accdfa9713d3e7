#include "TriageLaunch.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace TriageLaunch {

bool isStartable(const QString& path)
{
#ifdef Q_OS_WIN
    // Windows drops blanks and dots at the end of a name when it opens a
    // file, so "tool.exe " would start tool.exe; no file name there ends so.
    // Elsewhere such a name names another file, or none.
    if (!path.isEmpty() && (path.back().isSpace() || path.back() == QLatin1Char('.')))
        return false;
#endif
    const QFileInfo tool(path);
    return !path.isEmpty() && tool.isAbsolute() && tool.isFile();
}

bool start(const QString& path, int code)
{
    const QStringList arguments {QString::number(code)};
#ifdef Q_OS_WIN
    // Qt puts the program into the command line as given: the quotes keep a
    // path with blanks whole.
    const QString program = QLatin1Char('"') + path + QLatin1Char('"');
#else
    // Started without a shell: the program is the file name itself.
    const QString program = path;
#endif
    return QProcess::startDetached(program, arguments);
}

} // namespace TriageLaunch
