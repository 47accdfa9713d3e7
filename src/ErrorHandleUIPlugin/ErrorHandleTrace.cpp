#include "ErrorHandleTrace.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QTime>

namespace {

constexpr const char kFile[] = "..\\..\\src\\ErrorHandleUIPlugin\\ErrorHandleUIService.cpp";

QByteArray now()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz")).toLocal8Bit();
}

// Formatting is skipped when debug output is filtered out.
bool enabled()
{
    return QLoggingCategory::defaultCategory()->isDebugEnabled();
}

} // namespace

namespace ErrorHandleTrace {

void enter(const char* function)
{
    if (enabled())
        logger().debug("%s: %s: %s: enter", now().constData(), kFile, function);
}

void exit(const char* function)
{
    if (enabled())
        logger().debug("%s: %s: %s: exit", now().constData(), kFile, function);
}

void enterShort(const char* function)
{
    if (enabled())
        logger().debug("%s: %s: enter", kFile, function);
}

void exitWith(const char* function, const char* what)
{
    if (enabled())
        logger().debug("%s: %s: %s: %s", now().constData(), kFile, function, what);
}

void nullInput(const char* function)
{
    if (enabled())
        logger().debug("%s: %s : %s, NULL Input Parameter", __TIME__, kFile, function);
}

} // namespace ErrorHandleTrace
