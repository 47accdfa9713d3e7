// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "ErrorHandleTrace.h"

#include <QByteArray>
#include <QDateTime>
#include <QLoggingCategory>
#include <QTime>

#include <cstdio>

namespace {

constexpr const char kFile[] = "..\\..\\src\\ErrorHandleUIPlugin\\ErrorHandleUIService.cpp";

// The local time of day as "hh:mm:ss:zzz". Asking for the local time reads
// the time-zone state of the system, a file check on every call; the offset
// from UTC is taken again only when a quarter of an hour begins (UTC), the
// finest step at which offsets change. Formatted by hand: QTime::toString
// goes through the calendar and locale machinery.
// On Windows QTime::currentTime() is GetLocalTime(), cheap and in the
// system's zone, while Qt's local-time conversion goes through the C
// runtime, which follows a TZ variable instead: the two would disagree.
QByteArray now()
{
#ifdef Q_OS_WIN
    const qint64 ms = QTime::currentTime().msecsSinceStartOfDay();
#else
    constexpr qint64 kQuarterMs = 15 * 60 * 1000;
    constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
    // Per thread: a host's worker writes trace lines too.
    static thread_local qint64 s_quarter = -1;
    static thread_local qint64 s_offsetMs = 0;
    const qint64 utcMs = QDateTime::currentMSecsSinceEpoch();
    if (utcMs / kQuarterMs != s_quarter) {
        s_quarter = utcMs / kQuarterMs;
        s_offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(utcMs).offsetFromUtc()) * 1000;
    }
    const qint64 ms = ((utcMs + s_offsetMs) % kDayMs + kDayMs) % kDayMs;
#endif
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d:%03d", int(ms / 3600000), int(ms / 60000 % 60),
        int(ms / 1000 % 60), int(ms % 1000));
    return QByteArray(text);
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
