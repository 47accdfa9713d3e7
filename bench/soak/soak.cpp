// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// Soak program: loads the plugin like the host and, for many cycles, reports
// an error, shows the dialog over a main window and makes it go away again:
// the window closed, Cancel clicked or Diagnose clicked, in turn. Every 1000
// cycles the host releases the plugin's service and asks for a fresh one.
//
// Prints the resident set size and the number of live objects under the main
// window after a warm-up, every 1000 cycles and at the end. With --check it
// exits 1 when the object count at the end differs from the one after the
// warm-up; memory is only printed.
//
// The plugin reads its data from a temporary application folder whose
// Config.xml names a harmless tool (/bin/true; on Windows this program itself,
// which exits at once when started with a lone error code).
#include "ErrorHandleUIDefines.h"
#include "IErrorHandleUIService.h"
#include "IUIPlugin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QWidget>
#include <QXmlStreamWriter>

#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace {

constexpr int kWarmUp = 50;
constexpr int kReleaseEvery = 1000;
constexpr int kActions = 3;

enum Action
{
    CloseWindow = 0,
    ClickCancel = 1,
    ClickDiagnose = 2
};

// Resident set size in KiB; -1 where it cannot be had.
long residentKiB()
{
#ifdef Q_OS_LINUX
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    if (fields.size() < 2)
        return -1;
    return fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
#else
    return -1;
#endif
}

void processEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

bool copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

// An application folder with the plugin's data, whose Config.xml names `tool`.
bool makeAppFolder(const QString& appDir, const QString& pluginFile, const QString& tool)
{
    const QString dataDir = appDir + QStringLiteral("/plugins/ErrorHandleUIPlugin");
    if (!QDir().mkpath(dataDir))
        return false;
    // Icon and catalogs as built next to the plugin; Config.xml is ours.
    const QString builtData = QFileInfo(pluginFile).absolutePath();
    if (QFileInfo::exists(builtData + QStringLiteral("/warning.png"))
        && !QFile::copy(
            builtData + QStringLiteral("/warning.png"), dataDir + QStringLiteral("/warning.png")))
        return false;
    if (QFileInfo(builtData + QStringLiteral("/translations")).isDir()
        && !copyTree(
            builtData + QStringLiteral("/translations"), dataDir + QStringLiteral("/translations")))
        return false;

    QFile config(dataDir + QStringLiteral("/Config.xml"));
    if (!config.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&config);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Config"));
    xml.writeTextElement(QStringLiteral("NetTriagePath"), QDir::toNativeSeparators(tool));
    xml.writeEndElement();
    xml.writeEndDocument();
    return !xml.hasError();
}

QDialog* shownDialog(QWidget& mainWindow)
{
    const QList<QDialog*> dialogs = mainWindow.findChildren<QDialog*>();
    for (QDialog* dialog : dialogs) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

struct Sample
{
    int cycle = 0;
    long rssKiB = -1;
    int objects = 0;
    int widgets = 0;
};

Sample sample(int cycle, QWidget& mainWindow)
{
    Sample s;
    s.cycle = cycle;
    s.rssKiB = residentKiB();
    s.objects = mainWindow.findChildren<QObject*>().size();
    s.widgets = QApplication::allWidgets().size();
    return s;
}

void print(const char* label, const Sample& s)
{
    std::printf("soak: %-7s cycle=%-6d rss_kib=%-7ld objects_under_main_window=%-4d "
                "all_widgets=%d\n",
        label, s.cycle, s.rssKiB, s.objects, s.widgets);
    std::fflush(stdout);
}

class Host
{
public:
    explicit Host(QPluginLoader& loader)
        : m_loader(loader)
    { }

    bool load()
    {
        m_pPlugin = qobject_cast<IUIPlugin*>(m_loader.instance());
        return m_pPlugin && query();
    }

    bool query()
    {
        void* out = nullptr;
        if (!m_pPlugin->QueryInterface(SERVICE_ID_ERROR_HANDLE_UI, &out) || !out)
            return false;
        m_pService = qobject_cast<IErrorHandleUIService*>(static_cast<QObject*>(out));
        return m_pService != nullptr;
    }

    void release()
    {
        m_pPlugin->Release();
        m_pService = nullptr;
    }

    IUIPlugin* plugin() const { return m_pPlugin; }
    IErrorHandleUIService* service() const { return m_pService; }

private:
    QPluginLoader& m_loader;
    IUIPlugin* m_pPlugin = nullptr;
    IErrorHandleUIService* m_pService = nullptr;
};

// One cycle; false when the plugin did not do what the host asked of it.
bool runCycle(Host& host, QWidget& mainWindow, int cycle, QString* error)
{
    const int code = 600 + cycle % 200 + 1;
    if (!host.service()->checkValid(code, QStringLiteral("IDS_ERROR_%1").arg(code))) {
        *error = QStringLiteral("checkValid(%1) refused the code").arg(code);
        return false;
    }
    if (!host.plugin()->ShowWindow(&mainWindow, mainWindow.geometry())) {
        *error = QStringLiteral("ShowWindow returned false");
        return false;
    }
    QDialog* dialog = shownDialog(mainWindow);
    if (!dialog) {
        *error = QStringLiteral("no dialog shown");
        return false;
    }

    switch (Action(cycle % kActions)) {
    case CloseWindow:
        dialog->close();
        break;
    case ClickCancel:
    case ClickDiagnose: {
        const QString name = cycle % kActions == ClickCancel
            ? QStringLiteral("ErrorHandle_buttonCancel")
            : QStringLiteral("ErrorHandle_buttonDiagnose");
        auto* button = dialog->findChild<QAbstractButton*>(name);
        if (!button) {
            *error = QStringLiteral("no button %1").arg(name);
            return false;
        }
        button->click();
        break;
    }
    }
    processEvents();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
#ifdef Q_OS_WIN
    // Started by the plugin as the diagnostic tool: nothing to do.
    if (argc == 2 && std::strtol(argv[1], nullptr, 10) != 0)
        return 0;
#endif

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("soak"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Drives the error-handling plugin for many cycles and prints memory and object "
        "figures."));
    parser.addHelpOption();
    const QCommandLineOption cyclesOption(QStringLiteral("cycles"),
        QStringLiteral("Number of cycles (default 10000)."), QStringLiteral("N"),
        QStringLiteral("10000"));
    const QCommandLineOption checkOption(QStringLiteral("check"),
        QStringLiteral("Exit 1 when the objects under the main window at the end differ from "
                       "their count after the warm-up."));
    const QCommandLineOption pluginOption(QStringLiteral("plugin"),
        QStringLiteral("Plugin library to load."), QStringLiteral("PATH"),
        QStringLiteral(EH_PLUGIN_PATH));
    const QCommandLineOption toolOption(QStringLiteral("tool"),
        QStringLiteral("Diagnostic tool for Config.xml to name."), QStringLiteral("PATH"));
    parser.addOptions({cyclesOption, checkOption, pluginOption, toolOption});
    parser.process(app);

    bool ok = false;
    const int cycles = parser.value(cyclesOption).toInt(&ok);
    if (!ok || cycles < 1) {
        std::fprintf(stderr, "soak: --cycles wants a positive number\n");
        return 2;
    }

    QString tool = parser.value(toolOption);
    if (tool.isEmpty()) {
#ifdef Q_OS_WIN
        tool = QCoreApplication::applicationFilePath();
#else
        tool = QStringLiteral("/bin/true");
#endif
    }

    QTemporaryDir appDir;
    const QString pluginFile = parser.value(pluginOption);
    if (!appDir.isValid() || !makeAppFolder(appDir.path(), pluginFile, tool)) {
        std::fprintf(stderr, "soak: cannot prepare the application folder\n");
        return 2;
    }
    qputenv("CORE_PLUGIN_LIBRARY_PATH", QFile::encodeName(appDir.path()));
    // The service traces every call; thousands of cycles would only measure that.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg
            && !text.contains(QLatin1String("propagateSizeHints")))
            std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    });

    QPluginLoader loader(pluginFile);
    Host host(loader);
    if (!host.load()) {
        std::fprintf(stderr, "soak: cannot load %s: %s\n", qUtf8Printable(pluginFile),
            qUtf8Printable(loader.errorString()));
        return 3;
    }

    QWidget mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("soak"));
    mainWindow.resize(800, 600);
    mainWindow.show();
    processEvents();

    // The start is taken after a warm-up cycle that does what the last cycle
    // does, so that both counts are taken in the same state.
    int warmUp = qMin(kWarmUp, cycles);
    while (warmUp > 1 && warmUp % kActions != cycles % kActions)
        --warmUp;

    std::printf("soak: plugin=%s tool=%s cycles=%d warm_up=%d\n", qUtf8Printable(pluginFile),
        qUtf8Printable(tool), cycles, warmUp);
    print("before", sample(0, mainWindow));

    QElapsedTimer clock;
    clock.start();
    Sample start;
    Sample last;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        QString error;
        if (!runCycle(host, mainWindow, cycle, &error)) {
            std::fprintf(stderr, "soak: cycle %d: %s\n", cycle, qUtf8Printable(error));
            return 1;
        }
        const int done = cycle + 1;
        if (done % kReleaseEvery == 0) {
            host.release();
            processEvents();
            if (!host.query()) {
                std::fprintf(stderr, "soak: cycle %d: no fresh service after Release\n", cycle);
                return 1;
            }
        }
        if (done == warmUp) {
            start = sample(done, mainWindow);
            print("start", start);
        }
        if (done % kReleaseEvery == 0 && done != cycles)
            print("cycle", sample(done, mainWindow));
        if (done == cycles) {
            last = sample(done, mainWindow);
            print("end", last);
        }
    }
    const qint64 ms = clock.elapsed();

    std::printf("soak: %d cycles in %lld ms (%.2f ms per cycle)\n", cycles,
        static_cast<long long>(ms), double(ms) / cycles);
    std::printf("soak: objects under main window: start %d, end %d (%+d); rss: start %ld KiB, "
                "end %ld KiB (%+ld)\n",
        start.objects, last.objects, last.objects - start.objects, start.rssKiB, last.rssKiB,
        last.rssKiB - start.rssKiB);

    host.release();
    processEvents();

    if (parser.isSet(checkOption) && last.objects != start.objects) {
        std::fprintf(stderr,
            "soak: FAILED: %d objects under the main window at the end, %d after "
            "the warm-up\n",
            last.objects, start.objects);
        return 1;
    }
    return 0;
}
