#include "ErrorHandleTrace.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QTime>

#include <cstdio>

namespace {

constexpr const char kFile[] = "..\\..\\src\\ErrorHandleUIPlugin\\ErrorHandleUIService.cpp";

// "hh:mm:ss:zzz", formatted by hand: QTime::toString goes through the
// calendar and locale machinery, which cost more than the rest of a line.
QByteArray now()
{
    const QTime time = QTime::currentTime();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d:%03d", time.hour(), time.minute(),
        time.second(), time.msec());
    return QByteArray(text);
}

// QMessageLogger() rather than qDebug(): the lines carry no source location
// in any build type. Formatting is skipped when debug output is filtered out.
bool enabled()
{
    return QLoggingCategory::defaultCategory()->isDebugEnabled();
}

} // namespace

namespace ErrorHandleTrace {

void enter(const char* function)
{
    if (enabled())
        QMessageLogger().debug("%s: %s: %s: enter", now().constData(), kFile, function);
}

void exit(const char* function)
{
    if (enabled())
        QMessageLogger().debug("%s: %s: %s: exit", now().constData(), kFile, function);
}

void enterShort(const char* function)
{
    if (enabled())
        QMessageLogger().debug("%s: %s: enter", kFile, function);
}

void exitWith(const char* function, const char* what)
{
    if (enabled())
        QMessageLogger().debug("%s: %s: %s: %s", now().constData(), kFile, function, what);
}

void nullInput(const char* function)
{
    if (enabled())
        QMessageLogger().debug("%s: %s : %s, NULL Input Parameter", __TIME__, kFile, function);
}

} // namespace ErrorHandleTrace
