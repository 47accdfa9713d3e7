// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// What loading the plugin costs a host at start-up.
//
//   bench_load --load    a widgets host that loads the plugin and asks it for
//                        the service, then quits; prints the in-process time
//   bench_load --none    the same host loading nothing
//   bench_load [--runs N]
//       starts itself N times in each mode, interleaved, and prints the
//       medians of the whole-process time and of the peak resident size
//
// Figures go to stdout as "name=value" lines.

#include "BenchSupport.h"
#include "ErrorHandleUIDefines.h"
#include "IBasePlugin.h"
#include "IErrorHandleUIService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPluginLoader>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The base name: QPluginLoader adds the platform's prefix and suffix.
QString pluginPath()
{
    return QCoreApplication::applicationDirPath()
        + QStringLiteral("/plugins/ErrorHandleUIPlugin/ErrorHandleUIPlugin");
}

int runHost(int argc, char* argv[], bool load)
{
    QApplication app(argc, argv);
    if (!load)
        return 0;

    QElapsedTimer clock;
    clock.start();
    QPluginLoader loader(pluginPath());
    if (!loader.load()) {
        std::fprintf(stderr, "bench_load: %s\n", qPrintable(loader.errorString()));
        return 1;
    }
    auto* plugin = qobject_cast<IBasePlugin*>(loader.instance());
    void* out = nullptr;
    if (!plugin || !plugin->QueryInterface(SERVICE_ID_ERROR_HANDLE_UI, &out)
        || !qobject_cast<IErrorHandleUIService*>(static_cast<QObject*>(out))) {
        std::fprintf(stderr, "bench_load: the plugin hands out no service\n");
        return 1;
    }
    std::printf("inproc_ns=%lld\n", static_cast<long long>(clock.nsecsElapsed()));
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
    qint64 wallNs = 0;
    long maxRssKib = 0;
    qint64 cpuNs = 0;
    qint64 inprocNs = 0;
};

bool startChild(const char* self, const char* mode, Run* run)
{
    QElapsedTimer clock;
    clock.start();
    const BenchKit::ChildRun child = BenchKit::spawnAndWait(self, {mode});
    run->wallNs = clock.nsecsElapsed();
    run->maxRssKib = child.usage.ru_maxrss; // KiB on Linux
    auto ns
        = [](const timeval& t) { return qint64(t.tv_sec) * 1000000000 + qint64(t.tv_usec) * 1000; };
    run->cpuNs = ns(child.usage.ru_utime) + ns(child.usage.ru_stime);
    run->inprocNs = BenchKit::figureOf(child.output, "inproc_ns", 0);
    return child.ok;
}

int drive(const char* self, int runs)
{
    std::vector<qint64> wall[2];
    std::vector<long> rss[2];
    std::vector<qint64> cpu[2];
    std::vector<qint64> inproc;
    const char* modes[2] = {"--none", "--load"};
    // Two untimed rounds first: the files are then in the page cache for all.
    for (int i = -2; i < runs; ++i) {
        for (int j = 0; j < 2; ++j) {
            const int m = (i % 2 == 0) ? j : 1 - j;
            Run run;
            if (!startChild(self, modes[m], &run)) {
                std::fprintf(stderr, "bench_load: the %s run failed\n", modes[m]);
                return 1;
            }
            if (i < 0)
                continue;
            wall[m].push_back(run.wallNs);
            rss[m].push_back(run.maxRssKib);
            cpu[m].push_back(run.cpuNs);
            if (m == 1)
                inproc.push_back(run.inprocNs);
        }
    }
    const double noneMs = median(wall[0]) / 1e6;
    const double loadMs = median(wall[1]) / 1e6;
    const double noneKib = median(rss[0]);
    const double loadKib = median(rss[1]);
    std::printf("load.none.median_ms=%.4f\n", noneMs);
    std::printf("load.load.median_ms=%.4f\n", loadMs);
    std::printf("load.diff_ms=%.4f\n", loadMs - noneMs);
    // User + system time: less disturbed by scheduling than the wall clock.
    std::printf("load.cpu_diff_ms=%.4f\n", (median(cpu[1]) - median(cpu[0])) / 1e6);
    std::printf("load.inproc.median_ms=%.4f\n", median(inproc) / 1e6);
    std::printf("load.none.rss_kib=%.0f\n", noneKib);
    std::printf("load.load.rss_kib=%.0f\n", loadKib);
    std::printf("load.rss_diff_mib=%.4f\n", (loadKib - noneKib) / 1024.0);
    std::printf("load.runs=%d\n", runs);
    return 0;
}
#endif

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    if (argc == 2 && std::strcmp(argv[1], "--load") == 0)
        return runHost(argc, argv, true);
    if (argc == 2 && std::strcmp(argv[1], "--none") == 0)
        return runHost(argc, argv, false);

    int runs = 30;
    if (argc == 3 && std::strcmp(argv[1], "--runs") == 0) {
        runs = std::atoi(argv[2]);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: bench_load [--load | --none | --runs N]\n");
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
    std::fprintf(stderr, "bench_load: time --load against --none with an external timer here\n");
    return 2;
#endif
}
