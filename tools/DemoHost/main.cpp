// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// Stand-in for the dial-up manager that drives the error-handling plugin;
// see --help.

#include "DemoHost.h"
#include "HostOptions.h"
#include "ParentConsole.h"
#include "ToolConfig.h"

#include "Change.h"
#include "CommonUtils.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>
#include <cstring>

namespace {

bool s_showTrace = false;
QtMessageHandler s_qtHandler = nullptr;

// The terminal is for the person who started the demo: only the host's own
// lines reach it, unless --trace asks for the plugin's trace lines (the
// default category's debug output) and Qt's warnings, as a host log has them.
// Critical and fatal messages always get through.
void hostLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        s_qtHandler(type, context, message);
        return;
    }
    if (!s_showTrace)
        return;
    const bool traceLine
        = type == QtDebugMsg && context.category && std::strcmp(context.category, "default") == 0;
    const QByteArray line = (traceLine ? message : QStringLiteral("Qt: ") + message).toLocal8Bit();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
}

// Lets the demo run on machines without a display, such as build servers.
void useOffscreenWhenHeadless()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}

// QGuiApplication takes "--plugin X" as one of its own generic plugins. The
// host's option is read off argv before Qt sees it and handed back to the
// host's parser first, so that on Windows, where Qt reads the command line
// anew, a copy of it there wins.
QStringList takePluginOption(int& argc, char** argv)
{
    QStringList taken;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--") {
            while (i < argc)
                argv[kept++] = argv[i++];
            break;
        }
        if (argument == "--plugin") {
            // Without a value it is left to the host's parser to complain.
            taken << QStringLiteral("--plugin");
            if (i + 1 < argc)
                taken << QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        if (argument.startsWith("--plugin=")) {
            taken << QString::fromLocal8Bit(argument);
            continue;
        }
        argv[kept++] = argv[i];
    }
    argv[kept] = nullptr;
    argc = kept;
    return taken;
}

QStringList hostArguments(const QStringList& pluginOption)
{
    QStringList arguments = QApplication::arguments();
    for (int i = 0; i < pluginOption.size(); ++i)
        arguments.insert(1 + i, pluginOption.at(i));
    return arguments;
}

void applyLanguage(const QString& language)
{
    if (language.isEmpty())
        return;
    Change::setLanguage(language);
    // The host decides its direction; the plugin's dialog follows it.
    if (QLocale(language).textDirection() == Qt::RightToLeft)
        QApplication::setLayoutDirection(Qt::RightToLeft);
}

} // namespace

int main(int argc, char* argv[])
{
    attachParentConsole();
    useOffscreenWhenHeadless();
    s_qtHandler = qInstallMessageHandler(hostLog);
    // As a host must: Qt 5 scales nothing by itself, and the plugin's dialog
    // has a fixed size in device-independent pixels (set before the
    // application object exists). Qt 6 always scales.
#if QT_VERSION_MAJOR < 6
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
#endif
    const QStringList pluginOption = takePluginOption(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ErrorHandleDemoHost"));
    QApplication::setApplicationVersion(QStringLiteral(DEMOHOST_VERSION));

    HostOptions options;
    const ParseOutcome parsed = parseHostOptions(hostArguments(pluginOption), &options);
    switch (parsed.status) {
    case ParseOutcome::Status::Help:
    case ParseOutcome::Status::Version:
        printText(stdout, parsed.text);
        return 0;
    case ParseOutcome::Status::BadUsage:
        printText(stderr, QApplication::applicationName() + QStringLiteral(": ") + parsed.text);
        return DemoHost::BadUsage;
    case ParseOutcome::Status::Run:
        break;
    }
    s_showTrace = options.trace;
    applyLanguage(options.language);

    // Before the plugin reads it, on the first Diagnose.
    QString error;
    if (ToolConfig::writeIfMissing(CommonUtils::GetPluginLibraryPath(), &error)
        == ToolConfig::Outcome::Failed)
        printText(stderr, QApplication::applicationName() + QStringLiteral(": ") + error);
    error.clear();

    DemoHost host(options);
    if (const int status = host.loadPlugin(&error)) {
        printText(stderr, QApplication::applicationName() + QStringLiteral(": ") + error);
        return status;
    }
    host.start();
    return QApplication::exec();
}
