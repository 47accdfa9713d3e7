// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "ParentConsole.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <cstdio>
#include <windows.h>
#endif

// Tests both standard handles, attaches to the parent's console if either is unusable, then
// reopens just the missing C streams on it.
void attachParentConsole()
{
#ifdef Q_OS_WIN
    // Both are read before AttachConsole(), so the choice rests on the handles the process started
    // with.
    const bool outMissing = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_UNKNOWN;
    const bool errMissing = GetFileType(GetStdHandle(STD_ERROR_HANDLE)) == FILE_TYPE_UNKNOWN;
    if (!(outMissing || errMissing) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    FILE* stream = nullptr;
    if (outMissing)
        freopen_s(&stream, "CONOUT$", "w", stdout);
    if (errMissing)
        freopen_s(&stream, "CONOUT$", "w", stderr);
#endif
}
