// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal> // QMessageLogger

// Debug trace lines of the error-handling service, in the formats its log
// readers expect. The lines go through Qt's debug channel without a source
// location; the file field is the service's source path as the product's
// build records it.
namespace ErrorHandleTrace {

// A logger for the plugin's debug messages: the default category, no source
// location, whatever the build type (a plain qDebug() carries the file and
// line in debug builds, and a default-constructed QMessageLogger has no
// category at all, which a host's handler may route by or pass to strcmp).
inline QMessageLogger logger()
{
    return QMessageLogger(nullptr, 0, nullptr, "default");
}

// "<time>: <file>: <function>: enter" / "...: exit"
void enter(const char* function);
void exit(const char* function);
// "<file>: <function>: enter"
void enterShort(const char* function);
// "<time>: <file>: <function>: <what>", standing in for the exit line.
void exitWith(const char* function, const char* what);
// "<build time>: <file> : <function>, NULL Input Parameter"
void nullInput(const char* function);

} // namespace ErrorHandleTrace
