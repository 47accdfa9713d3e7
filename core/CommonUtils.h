// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include "core_export.h"

#include <QString>

class QDialog;

class CORE_EXPORT CommonUtils
{
public:
    // Folder below which plugins keep their data ("<it>/plugins/<Name>/").
    // CORE_PLUGIN_LIBRARY_PATH overrides the host executable's folder; it is
    // read on every call. Never ends in a separator.
    static QString GetPluginLibraryPath();

    // Centres `dialog` over its parent's window, or over the screen when it
    // has none, and keeps it inside the screen's available area.
    static void MoveCentre(QDialog* dialog);
};
