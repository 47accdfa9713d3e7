// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringList>

// What the demo host was asked to do on its command line.
struct HostOptions
{
    enum class Press
    {
        None,
        Diagnose,
        Cancel
    };

    int code = 691;
    QString message;
    QString language;
    QString screenshotFile;
    Press press = Press::None;
    QString pluginPath;
    // The plugin's trace lines (and Qt's warnings) on standard error.
    bool trace = false;
    // Whether the dialog shows its texts and buttons whole, as a line.
    bool checkFit = false;

    // Nothing scripted: the host stays up until the user closes it.
    bool interactive() const
    {
        return screenshotFile.isEmpty() && press == Press::None && !checkFit;
    }
};

struct ParseOutcome
{
    enum class Status
    {
        Run,
        Help,
        Version,
        BadUsage
    };

    Status status = Status::Run;
    // Help or version text for Help and Version; one line for BadUsage.
    QString text;
};

// Reads `arguments` (program name first) into `options`. Needs a
// QCoreApplication for the help text.
ParseOutcome parseHostOptions(const QStringList& arguments, HostOptions* options);

// True for the codes that the plugin's catalogs have a message for.
bool isCatalogCode(int code);

// The message reported with `code` when none is given on the command line.
QString defaultMessageFor(int code);
