// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// The ZIP carries no Config.xml: only an installer knows where the tool is.
// Unpacked and started, the demo host names the NetTriage beside it there,
// as the installer would, so that Diagnose works wherever the ZIP went.
namespace ToolConfig {

enum class Outcome
{
    Kept, // a Config.xml of someone else's, or one that still names a tool
    Written,
    NoTool, // no NetTriage beside the demo host: nothing to name
    Failed,
};

// Writes the plugin's Config.xml in `appDir`'s plugin data folder when there
// is none, or when the one there is this host's own and names a tool that
// is gone (the folder was moved). `error` says why writing failed.
Outcome writeIfMissing(const QString& appDir, QString* error);

// The comment that marks a Config.xml the demo host wrote.
QString marker();

} // namespace ToolConfig
