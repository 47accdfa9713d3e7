// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QtGlobal>

// Lines the offscreen platform plugin and QStandardPaths write about
// themselves: never the code under test's doing.
inline bool isPlatformNoise(const QString& line)
{
    return line.contains(QLatin1String("propagateSizeHints"))
        || line.contains(QLatin1String("This plugin does not support"))
        || line.startsWith(QLatin1String("QStandardPaths:"));
}

// While it lives, debug lines (the plugin's trace) and platform noise are
// dropped; warnings and worse still reach the previous handler, the test
// log. A TraceCapture made meanwhile still sees every trace line.
class QuietTrace
{
public:
    QuietTrace() { s_previous = qInstallMessageHandler(&QuietTrace::handler); }
    ~QuietTrace()
    {
        qInstallMessageHandler(s_previous);
        s_previous = nullptr;
    }
    QuietTrace(const QuietTrace&) = delete;
    QuietTrace& operator=(const QuietTrace&) = delete;

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type != QtDebugMsg && !isPlatformNoise(message) && s_previous)
            s_previous(type, context, message);
    }

    static inline QtMessageHandler s_previous = nullptr;
};
