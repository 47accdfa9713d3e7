// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include "ErrorHandleTrace.h"

#include <QCoreApplication>
#include <QThread>

// Widgets, timers and windows belong to the GUI thread, the thread of the
// application object. A host's worker thread that calls an operation using
// them is refused: the operation returns at once, with false where it has a
// result. It is not handed over to the GUI thread: waiting for that deadlocks
// a GUI thread that waits for the worker, and not waiting would report a
// result nobody knows yet.
namespace GuiThread {

// True also while there is no application object: no widget can exist then.
inline bool isCurrent()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || app->thread() == QThread::currentThread();
}

// The exit lines of a refused operation, with and without a result.
constexpr const char kRefused[] = "called outside the GUI thread, exit(false)";
constexpr const char kRefusedVoid[] = "called outside the GUI thread, exit";

// What an operation returns, for its exit line.
enum class Returns
{
    Result,
    Nothing,
};

// The line a refused operation writes first, as its call in the GUI thread
// would: none, "enter", or the short enter line without a time.
enum class Enter
{
    None,
    Line,
    Short,
};

// Outside the GUI thread: writes the refusal's trace lines for `function`
// and returns true, and the caller returns at once. In it: false, nothing
// written.
inline bool refuse(const char* function, Returns returns, Enter enter = Enter::None)
{
    if (isCurrent())
        return false;
    if (enter == Enter::Line)
        ErrorHandleTrace::enter(function);
    else if (enter == Enter::Short)
        ErrorHandleTrace::enterShort(function);
    ErrorHandleTrace::exitWith(function, returns == Returns::Result ? kRefused : kRefusedVoid);
    return true;
}

} // namespace GuiThread
