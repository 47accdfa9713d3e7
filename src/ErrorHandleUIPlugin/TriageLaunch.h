// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// Starts the diagnostic tool as a process of its own, with the error code as
// its one argument, and only from a path that names it whatever the host's
// working folder is.
namespace TriageLaunch {

// An absolute path to a file, taken as written (blanks around it are part of
// it): a relative one would depend on the host's working folder, and a
// folder or a missing file starts nothing. On Windows the file is the one
// Windows opens for it, which has no blanks or dots at the end of its name.
bool isStartable(const QString& path);

// Starts the tool at `path` detached, with `code` in decimal; whether it
// started.
bool start(const QString& path, int code);

} // namespace TriageLaunch
