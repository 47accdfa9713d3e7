// The first error dialog of a process, the one a user actually waits for,
// against the first QMessageBox with the same content and the same icon file.
//
//   bench_cold [--runs N]
//       starts itself N rounds of fresh processes, alternating ours and the
//       box, and prints medians, ratios and peak resident sizes
//   bench_cold --child ours     plugin loaded untimed; ShowWindow to first Paint
//   bench_cold --child lazy     QPluginLoader::instance() to first Paint
//   bench_cold --child box      QMessageBox construction to first Paint
//   bench_cold --child loaded   the plugin loaded untimed, nothing shown
//   bench_cold --child empty    the host window only (the resident-size base)
//   add --callgrind to a child: valgrind --tool=callgrind --collect-atstart=no
//       then collects exactly what the child times
//   add --smaps FILE to a child: copies /proc/self/smaps to FILE when the
//       child is done (compare two with scripts/smaps-diff.sh)
//
// Figures go to stdout as "name=value" lines.

#include "BenchSupport.h"
#include "ErrorHandleUIDefines.h"
#include "IErrorHandleUIService.h"
#include "IUIPlugin.h"

#include <QApplication>
#include <QChildEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QPluginLoader>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace BenchKit;

// A host without a log console: trace lines are formatted and dropped.
void discardMessage(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type >= QtCriticalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

QString dataFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/ErrorHandleUIPlugin/");
}

// Where the child leaves a copy of its memory map; empty for none.
QString g_smapsFile;

// What the child holds when it is done, mapping by mapping.
void saveMemoryMap()
{
    if (g_smapsFile.isEmpty())
        return;
    QFile in(QStringLiteral("/proc/self/smaps"));
    QFile out(g_smapsFile);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)
        || out.write(in.readAll()) < 0)
        std::fprintf(
            stderr, "bench_cold: cannot save the memory map to %s\n", qPrintable(g_smapsFile));
}

// The base name: QPluginLoader adds the platform's prefix and suffix.
QString pluginPath()
{
    return dataFolder() + QStringLiteral("ErrorHandleUIPlugin");
}

// Callgrind collects between start() and the first Paint only.
bool g_callgrind = false;
void collect(bool on)
{
    static bool collecting = false;
    if (!g_callgrind || on == collecting)
        return;
    collecting = on;
#if EH_HAVE_CALLGRIND
    CALLGRIND_TOGGLE_COLLECT;
#endif
}

// A QMessageBox-based plugin: its catalog is installed on first use, and the
// box gets the same texts and the same icon file, scaled to 48 (smooth).
QMessageBox* buildBox(QWidget* host)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(), QLatin1String(kContext), QStringLiteral("_"),
            dataFolder() + QStringLiteral("translations"))
        && !translator->load(QLatin1String(kContext) + QStringLiteral("_en"),
            dataFolder() + QStringLiteral("translations"))) {
        std::fprintf(stderr, "bench_cold: no catalog for the box\n");
    }
    QCoreApplication::installTranslator(translator);
    auto tr = [](const char* key) { return QCoreApplication::translate(kContext, key); };

    auto* box = new QMessageBox(host);
    box->setIconPixmap(QPixmap(dataFolder() + QStringLiteral("warning.png"))
                           .scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    box->setWindowTitle(tr("IDS_TITLE_NAME"));
    box->setText(tr(kErrorKey));
    box->setInformativeText(tr("IDS_ERROR_CODE") + QLatin1Char(' ') + QString::number(kErrorCode));
    QPushButton* diagnose = box->addButton(tr("IDS_BUTTON_DIAGNOSE"), QMessageBox::AcceptRole);
    box->addButton(tr("IDS_BUTTON_CANCEL"), QMessageBox::RejectRole);
    box->setDefaultButton(diagnose);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

// The service of a loaded plugin, initialised as a host does it.
IErrorHandleUIService* serviceOf(QPluginLoader* loader, IUIPlugin** ui)
{
    *ui = qobject_cast<IUIPlugin*>(loader->instance());
    void* out = nullptr;
    if (!*ui || !(*ui)->Init() || !(*ui)->QueryInterface(SERVICE_ID_ERROR_HANDLE_UI, &out))
        return nullptr;
    return qobject_cast<IErrorHandleUIService*>(static_cast<QObject*>(out));
}

int runChild(int argc, char* argv[], const std::string& mode)
{
    qInstallMessageHandler(discardMessage);
    QApplication app(argc, argv);

    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->addWidget(new QLabel(QStringLiteral("Office line"), &host));
    layout->addWidget(new QPushButton(QStringLiteral("Connect"), &host));
    host.setWindowTitle(QStringLiteral("Connections"));
    host.resize(800, 600);
    host.show();
    if (!QTest::qWaitForWindowExposed(&host)) {
        std::fprintf(stderr, "bench_cold: the host window was never exposed\n");
        return 1;
    }
    if (mode == "empty") {
        saveMemoryMap();
        return 0;
    }

    QElapsedTimer clock;
    auto* probe = new FirstPaintProbe(&host);
    probe->arm(&clock, [] { collect(false); });
    QPluginLoader loader(pluginPath());
    IUIPlugin* ui = nullptr;
    IErrorHandleUIService* service = nullptr;
    if ((mode == "ours" || mode == "loaded") && !(service = serviceOf(&loader, &ui))) {
        std::fprintf(stderr, "bench_cold: cannot load %s\n", qPrintable(loader.errorString()));
        return 1;
    }
    if (mode == "loaded") {
        saveMemoryMap();
        return 0;
    }

    collect(true);
    clock.start();
    if (mode == "box") {
        buildBox(&host)->show();
    } else {
        if (mode == "lazy" && !(service = serviceOf(&loader, &ui))) {
            collect(false);
            std::fprintf(stderr, "bench_cold: cannot load %s\n", qPrintable(loader.errorString()));
            return 1;
        }
        service->checkValid(kErrorCode, QLatin1String(kErrorKey));
        ui->ShowWindow(&host, host.geometry());
    }
    while (probe->paintNs() < 0) {
        QCoreApplication::processEvents();
        if (clock.nsecsElapsed() > kPaintTimeoutNs) {
            collect(false);
            std::fprintf(stderr, "bench_cold: the %s dialog was never painted\n", mode.c_str());
            return 1;
        }
    }
    std::printf("show_ns=%lld\n", static_cast<long long>(probe->paintNs()));
    if (QWidget* dialog = probe->dialog())
        dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    saveMemoryMap();
    return 0;
}

template <typename T> double median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? double(values[n / 2]) : (double(values[n / 2 - 1]) + double(values[n / 2])) / 2;
}

#ifdef Q_OS_UNIX
struct Run
{
    qint64 showNs = -1;
    long maxRssKib = 0;
};

bool startChild(const char* self, const char* mode, Run* run)
{
    const ChildRun child = spawnAndWait(self, {"--child", mode});
    run->maxRssKib = child.usage.ru_maxrss; // KiB on Linux
    run->showNs = figureOf(child.output, "show_ns", -1);
    return child.ok;
}

int drive(const char* self, int runs)
{
    // Ours and the box alternate who goes first; the lazy host, the host
    // that only loads the plugin and the empty one follow in each round.
    enum
    {
        Ours,
        Box,
        Lazy,
        Loaded,
        Empty,
        Modes
    };
    const char* names[Modes] = {"ours", "box", "lazy", "loaded", "empty"};
    std::vector<qint64> show[Modes];
    std::vector<long> rss[Modes];
    std::vector<double> pairRatios;
    // Two untimed rounds first: the files are then in the page cache for all.
    for (int i = -2; i < runs; ++i) {
        const int order[Modes]
            = {i % 2 == 0 ? Ours : Box, i % 2 == 0 ? Box : Ours, Lazy, Loaded, Empty};
        Run round[Modes];
        for (int m : order) {
            const bool shows = m != Loaded && m != Empty;
            if (!startChild(self, names[m], &round[m]) || (shows && round[m].showNs < 0)) {
                std::fprintf(stderr, "bench_cold: the %s run failed\n", names[m]);
                return 1;
            }
        }
        if (i < 0)
            continue;
        for (int m = 0; m < Modes; ++m) {
            show[m].push_back(round[m].showNs);
            rss[m].push_back(round[m].maxRssKib);
        }
        pairRatios.push_back(double(round[Ours].showNs) / double(round[Box].showNs));
    }
    const double oursMs = median(show[Ours]) / 1e6;
    const double boxMs = median(show[Box]) / 1e6;
    const double lazyMs = median(show[Lazy]) / 1e6;
    std::printf("cold.ours.median_ms=%.4f\n", oursMs);
    std::printf("cold.box.median_ms=%.4f\n", boxMs);
    std::printf("cold.ratio=%.4f\n", oursMs / boxMs);
    std::printf("cold.pair_ratio.median=%.4f\n", median(pairRatios));
    std::printf("cold.lazy.median_ms=%.4f\n", lazyMs);
    std::printf("cold.lazy.ratio=%.4f\n", lazyMs / boxMs);
    for (int m = 0; m < Modes; ++m)
        std::printf("cold.%s.rss_kib=%.0f\n", names[m], median(rss[m]));
    std::printf("cold.rss_diff_mib=%.4f\n", (median(rss[Ours]) - median(rss[Empty])) / 1024.0);
    // The show alone, the plugin already loaded.
    std::printf(
        "cold.show_rss_diff_mib=%.4f\n", (median(rss[Ours]) - median(rss[Loaded])) / 1024.0);
    std::printf("cold.box.rss_diff_mib=%.4f\n", (median(rss[Box]) - median(rss[Empty])) / 1024.0);
    std::printf("cold.runs=%d\n", runs);
    return 0;
}
#endif

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        const std::string mode = argv[2];
        if (mode != "ours" && mode != "lazy" && mode != "box" && mode != "loaded"
            && mode != "empty") {
            std::fprintf(
                stderr, "unknown child \"%s\": ours, lazy, box, loaded or empty\n", argv[2]);
            return 2;
        }
        for (int i = 3; i < argc; ++i) {
            if (std::strcmp(argv[i], "--callgrind") == 0) {
                g_callgrind = true;
            } else if (std::strcmp(argv[i], "--smaps") == 0 && i + 1 < argc) {
                g_smapsFile = QString::fromLocal8Bit(argv[++i]);
            } else {
                std::fprintf(stderr, "bench_cold: unknown child option \"%s\"\n", argv[i]);
                return 2;
            }
        }
        if (g_callgrind && !EH_HAVE_CALLGRIND) {
            std::fprintf(stderr, "bench_cold: built without valgrind/callgrind.h\n");
            return 2;
        }
        return runChild(argc, argv, mode);
    }

    int runs = 30;
    if (argc == 3 && std::strcmp(argv[1], "--runs") == 0) {
        runs = std::atoi(argv[2]);
    } else if (argc != 1) {
        std::fprintf(stderr,
            "usage: bench_cold [--runs N | --child ours|lazy|box|loaded|empty [--callgrind] "
            "[--smaps FILE]]\n");
        return 2;
    }
    if (runs < 1)
        return 2;
#ifdef Q_OS_UNIX
    // The children must find the plugin next to this very file.
    QCoreApplication app(argc, argv);
    const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
    return drive(self.constData(), runs);
#else
    std::fprintf(stderr, "bench_cold: run the --child modes with an external driver here\n");
    return 2;
#endif
}
