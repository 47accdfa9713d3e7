// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// The first error dialog of a process, the one a user actually waits for,
// against the first QMessageBox and the first KMessageDialog with the same
// content and the same icon file, over two host windows.
//
//   bench_cold [--runs N]
//       starts itself N rounds of fresh processes, rotating who goes first,
//       over both hosts, and prints medians, ratios and peak resident sizes
//   bench_cold --child ours     plugin loaded untimed; ShowWindow to first Paint
//   bench_cold --child lazy     QPluginLoader::instance() to first Paint
//   bench_cold --child box      QMessageBox, texts from the catalog, to first Paint
//   bench_cold --child lit      QMessageBox, texts as literals, to first Paint
//   bench_cold_kmd --child kmd  KMessageDialog, texts as literals, to first Paint
//       (a build of this file linked to KF5, so only these children load it)
//   bench_cold --child loaded   the plugin loaded untimed, nothing shown
//   bench_cold --child empty    the host window only (the resident-size base)
//   add --host bare to a child: a host window with nothing in it; the
//       default (painted) has painted a label and a button before the clock
//   add --callgrind to a child: valgrind --tool=callgrind --collect-atstart=no
//       then collects exactly what the child times
//   add --smaps FILE to a child: copies /proc/self/smaps to FILE when the
//       child is done (compare two with scripts/smaps-diff.sh)
//
// The ratios are taken against the faster of the two cheapest peers (lit
// and kmd) of each host. Figures go to stdout as "name=value" lines.

#include "BenchSupport.h"
#include "ErrorHandleUIDefines.h"
#include "IErrorHandleUIService.h"
#include "IUIPlugin.h"
#include "Peers.h"

#include <QApplication>
#include <QChildEvent>
#include <QElapsedTimer>
#include <QEventLoop>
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
#include <iterator>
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

QPixmap decodeIcon()
{
    return QPixmap(dataFolder() + QStringLiteral("warning.png"))
        .scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Counts Paint events of the widgets it watches.
class PaintCounter : public QObject
{
public:
    int painted() const { return int(m_seen.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint
            && std::find(m_seen.begin(), m_seen.end(), watched) == m_seen.end())
            m_seen.push_back(watched);
        return false;
    }

private:
    std::vector<QObject*> m_seen;
};

// The service of a loaded plugin, initialised as a host does it.
IErrorHandleUIService* serviceOf(QPluginLoader* loader, IUIPlugin** ui)
{
    *ui = qobject_cast<IUIPlugin*>(loader->instance());
    void* out = nullptr;
    if (!*ui || !(*ui)->Init() || !(*ui)->QueryInterface(SERVICE_ID_ERROR_HANDLE_UI, &out))
        return nullptr;
    return qobject_cast<IErrorHandleUIService*>(static_cast<QObject*>(out));
}

int runChild(int argc, char* argv[], const std::string& mode, bool bare)
{
    qInstallMessageHandler(discardMessage);
    QApplication app(argc, argv);

    // The host has painted itself (and, unless bare, its label and button)
    // before the clock starts: none of that is in a figure.
    QWidget host;
    PaintCounter counter;
    std::vector<QWidget*> watched {&host};
    if (!bare) {
        auto* layout = new QVBoxLayout(&host);
        watched.push_back(new QLabel(QStringLiteral("Office line"), &host));
        watched.push_back(new QPushButton(QStringLiteral("Connect"), &host));
        layout->addWidget(watched[1]);
        layout->addWidget(watched[2]);
    }
    for (QWidget* widget : watched)
        widget->installEventFilter(&counter);
    host.setWindowTitle(QStringLiteral("Connections"));
    host.resize(800, 600);
    host.show();
    QElapsedTimer wait;
    wait.start();
    while (counter.painted() < int(watched.size()) && wait.nsecsElapsed() < kPaintTimeoutNs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!QTest::qWaitForWindowExposed(&host) || counter.painted() < int(watched.size())) {
        std::fprintf(stderr, "bench_cold: the host window was never painted\n");
        return 1;
    }
    for (QWidget* widget : watched)
        widget->removeEventFilter(&counter);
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
    } else if (mode == "lit") {
        buildLiteralBox(&host, decodeIcon(), kErrorCode)->show();
#if EH_HAVE_KMESSAGEDIALOG
    } else if (mode == "kmd") {
        buildMessageDialog(&host, decodeIcon(), kErrorCode)->show();
#endif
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

enum Mode
{
    Ours,
    Box,
    Lit,
    Kmd,
    Lazy,
    Loaded,
    Empty,
    KmdEmpty, // the empty host in the KMessageDialog program: kmd's base
    Modes
};
const char* const kModeNames[Modes]
    = {"ours", "box", "lit", "kmd", "lazy", "loaded", "empty", "kmd_empty"};
const char* const kChildModes[] = {"ours", "box", "lit", "kmd", "lazy", "loaded", "empty"};

#ifdef Q_OS_UNIX
struct Run
{
    qint64 showNs = -1;
    long maxRssKib = 0;
};

bool startChild(const char* program, Mode mode, bool bare, Run* run)
{
    std::vector<const char*> arguments {"--child", mode == KmdEmpty ? "empty" : kModeNames[mode]};
    if (bare)
        arguments.insert(arguments.end(), {"--host", "bare"});
    const ChildRun child = spawnAndWait(program, arguments);
    run->maxRssKib = child.usage.ru_maxrss; // KiB on Linux
    run->showNs = figureOf(child.output, "show_ns", -1);
    return child.ok;
}

// What one host's rounds gave, per mode.
struct HostRuns
{
    std::vector<qint64> show[Modes];
    std::vector<long> rss[Modes];
};

void report(const char* host, const HostRuns& runs)
{
    double ms[Modes] = {};
    for (int m : {Ours, Box, Lit, Kmd, Lazy}) {
        if (!runs.show[m].empty())
            ms[m] = median(runs.show[m]) / 1e6;
    }
    const Mode peer = !runs.show[Kmd].empty() && ms[Kmd] < ms[Lit] ? Kmd : Lit;
    std::vector<double> pairRatios;
    for (size_t i = 0; i < runs.show[Ours].size(); ++i)
        pairRatios.push_back(double(runs.show[Ours][i]) / double(runs.show[peer][i]));
    const std::string p = std::string("cold.") + host + '.';
    auto figure = [&p](const std::string& name, double value) {
        std::printf("%s%s=%.4f\n", p.c_str(), name.c_str(), value);
    };
    for (int m : {Ours, Box, Lit, Kmd, Lazy}) {
        if (!runs.show[m].empty())
            figure(std::string(kModeNames[m]) + ".median_ms", ms[m]);
    }
    std::printf("%speer=%s\n", p.c_str(), kModeNames[peer]);
    figure("peer.median_ms", ms[peer]);
    figure("ratio", ms[Ours] / ms[peer]);
    figure("pair_ratio.median", median(pairRatios));
    figure("lazy.ratio", ms[Lazy] / ms[peer]);
    figure("box_ratio", ms[Ours] / ms[Box]);
    for (int m = 0; m < Modes; ++m) {
        if (!runs.rss[m].empty())
            std::printf("%s%s.rss_kib=%.0f\n", p.c_str(), kModeNames[m], median(runs.rss[m]));
    }
    const double empty = median(runs.rss[Empty]);
    figure("rss_diff_mib", (median(runs.rss[Ours]) - empty) / 1024.0);
    // The show alone, the plugin already loaded.
    figure("show_rss_diff_mib", (median(runs.rss[Ours]) - median(runs.rss[Loaded])) / 1024.0);
    for (int m : {Box, Lit}) {
        figure(
            std::string(kModeNames[m]) + ".rss_diff_mib", (median(runs.rss[m]) - empty) / 1024.0);
    }
    if (!runs.rss[Kmd].empty()) {
        figure("kmd.rss_diff_mib", (median(runs.rss[Kmd]) - median(runs.rss[KmdEmpty])) / 1024.0);
    }
}

// The program that shows KMessageDialog: only its children load KF5, so
// the others start as they would in a host without it. Empty for none.
std::string messageDialogProgram(const char* self)
{
#if defined(EH_KMD_CHILD)
    std::string program(self);
    program.erase(program.find_last_of('/') + 1);
    program += EH_KMD_CHILD;
    return access(program.c_str(), X_OK) == 0 ? program : std::string();
#else
    return kHaveMessageDialog ? std::string(self) : std::string();
#endif
}

int drive(const char* self, int runs)
{
    const std::string kmdProgram = messageDialogProgram(self);
    if (kmdProgram.empty())
        std::printf("cold.kmd=missing (built without KF5WidgetsAddons, or on Qt 6)\n");
    // The showing subjects take turns going first; the lazy host, the host
    // that only loads the plugin and the empty ones follow. The two hosts
    // alternate too.
    std::vector<Mode> shows {Ours, Box, Lit};
    if (!kmdProgram.empty())
        shows.push_back(Kmd);
    HostRuns hosts[2];
    // Two untimed rounds first: the files are then in the page cache for all.
    for (int i = -2; i < runs; ++i) {
        for (int h : {i & 1, 1 - (i & 1)}) {
            const bool bare = h == 1;
            std::vector<Mode> order(shows);
            std::rotate(order.begin(), order.begin() + (i + 2) % order.size(), order.end());
            order.insert(order.end(), {Lazy, Loaded, Empty});
            if (!kmdProgram.empty())
                order.push_back(KmdEmpty);
            Run round[Modes];
            for (Mode m : order) {
                const bool painting = m != Loaded && m != Empty && m != KmdEmpty;
                const char* program = m == Kmd || m == KmdEmpty ? kmdProgram.c_str() : self;
                if (!startChild(program, m, bare, &round[m]) || (painting && round[m].showNs < 0)) {
                    std::fprintf(stderr, "bench_cold: the %s run (%s host) failed\n", kModeNames[m],
                        bare ? "bare" : "painted");
                    return 1;
                }
            }
            if (i < 0)
                continue;
            for (Mode m : order) {
                if (m != Loaded && m != Empty && m != KmdEmpty)
                    hosts[h].show[m].push_back(round[m].showNs);
                hosts[h].rss[m].push_back(round[m].maxRssKib);
            }
        }
    }
    report("painted", hosts[0]);
    report("bare", hosts[1]);
    std::printf("cold.kmd.available=%d\n", kmdProgram.empty() ? 0 : 1);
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
        const bool known = std::find_if(std::begin(kChildModes), std::end(kChildModes),
                               [&mode](const char* name) { return mode == name; })
            != std::end(kChildModes);
        if (!known) {
            std::fprintf(stderr,
                "unknown child \"%s\": ours, lazy, box, lit, kmd, loaded or empty\n", argv[2]);
            return 2;
        }
        if (mode == "kmd" && !kHaveMessageDialog) {
#if defined(EH_KMD_CHILD)
            std::fprintf(stderr, "bench_cold: kmd children are %s's\n", EH_KMD_CHILD);
#else
            std::fprintf(stderr, "bench_cold: built without KF5WidgetsAddons: no kmd\n");
#endif
            return 2;
        }
        bool bare = false;
        for (int i = 3; i < argc; ++i) {
            if (std::strcmp(argv[i], "--callgrind") == 0) {
                g_callgrind = true;
            } else if (std::strcmp(argv[i], "--smaps") == 0 && i + 1 < argc) {
                g_smapsFile = QString::fromLocal8Bit(argv[++i]);
            } else if (std::strcmp(argv[i], "--host") == 0 && i + 1 < argc
                && (std::strcmp(argv[i + 1], "bare") == 0
                    || std::strcmp(argv[i + 1], "painted") == 0)) {
                bare = std::strcmp(argv[++i], "bare") == 0;
            } else {
                std::fprintf(stderr, "bench_cold: unknown child option \"%s\"\n", argv[i]);
                return 2;
            }
        }
        if (g_callgrind && !EH_HAVE_CALLGRIND) {
            std::fprintf(stderr, "bench_cold: built without valgrind/callgrind.h\n");
            return 2;
        }
        return runChild(argc, argv, mode, bare);
    }

    int runs = 30;
    if (argc == 3 && std::strcmp(argv[1], "--runs") == 0) {
        runs = std::atoi(argv[2]);
    } else if (argc != 1) {
        std::fprintf(stderr,
            "usage: bench_cold [--runs N | --child ours|lazy|box|lit|kmd|loaded|empty "
            "[--host painted|bare] [--callgrind] [--smaps FILE]]\n");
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
