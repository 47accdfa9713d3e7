// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// Times the diagnostic tool's lookup in Config.xml: the file the build writes,
// and one of 1 MiB with the element at its very end.
//
// Through getNetTriagePath() itself: runNetTriage() keeps the first answer,
// so only the first of its calls would read the file.
//
// On Linux also the memory of one runNetTriage() over a Config.xml whose
// NetTriagePath holds "/" and 50 million characters, in fresh children:
// peak and retained heap, peak and retained resident size, and the time.
//
//   bench_lookup [--iterations N] [--large-iterations N]
//   bench_lookup --count-large N       N lookups of the large file only
//   bench_lookup --huge-path-only      only the 50 MB NetTriagePath figures
//   bench_lookup --huge-child APPDIR WARMDIR   the child that measures those
//
// Figures go to stdout as "name=value" lines.

#include "ErrorHandleUIService.h"
#include "TriageConfig.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#if defined(Q_OS_LINUX) && defined(__GLIBC__)
#include "BenchSupport.h"

#include <atomic>
#include <cerrno>
#include <malloc.h>
#define EH_HUGE_PATH_FIGURES 1
#else
#define EH_HUGE_PATH_FIGURES 0
#endif

// A sanitizer brings its own malloc: then the heap is not counted.
#if EH_HUGE_PATH_FIGURES && !defined(__SANITIZE_ADDRESS__)
#if defined(__has_feature)
#if !__has_feature(address_sanitizer)
#define EH_COUNT_HEAP 1
#endif
#else
#define EH_COUNT_HEAP 1
#endif
#endif
#ifndef EH_COUNT_HEAP
#define EH_COUNT_HEAP 0
#endif

#if EH_HUGE_PATH_FIGURES
// The heap in use and its peak, from the malloc below: glibc has no peak of
// its own, and its figures leave out blocks that were mapped and unmapped.
namespace HeapCount {

constexpr bool kCounted = EH_COUNT_HEAP;
std::atomic<bool> g_on {false};
std::atomic<qint64> g_inUse {0};
std::atomic<qint64> g_peak {0};

inline void added(void* block)
{
    if (!block || !g_on.load(std::memory_order_relaxed))
        return;
    const qint64 size = qint64(malloc_usable_size(block));
    const qint64 now = g_inUse.fetch_add(size, std::memory_order_relaxed) + size;
    qint64 peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) { }
}

inline void removed(void* block)
{
    if (block && g_on.load(std::memory_order_relaxed))
        g_inUse.fetch_sub(qint64(malloc_usable_size(block)), std::memory_order_relaxed);
}

// Counts from now on (blocks freed later that were made before count
// against it) and returns the count so far.
inline qint64 start()
{
    g_peak.store(g_inUse.load());
    g_on.store(true);
    return g_inUse.load();
}
inline qint64 inUse()
{
    return g_inUse.load();
}
inline qint64 peak()
{
    return g_peak.load();
}

} // namespace HeapCount
#endif

#if EH_COUNT_HEAP
// glibc's malloc replaced by itself, counted: every library of the process
// allocates through these.
extern "C" {
void* __libc_malloc(size_t size) noexcept;
void __libc_free(void* block) noexcept;
void* __libc_calloc(size_t count, size_t size) noexcept;
void* __libc_realloc(void* block, size_t size) noexcept;
void* __libc_memalign(size_t alignment, size_t size) noexcept;
void* __libc_valloc(size_t size) noexcept;
void* __libc_pvalloc(size_t size) noexcept;

void* malloc(size_t size) noexcept
{
    void* block = __libc_malloc(size);
    HeapCount::added(block);
    return block;
}

void free(void* block) noexcept
{
    HeapCount::removed(block);
    __libc_free(block);
}

void* calloc(size_t count, size_t size) noexcept
{
    void* block = __libc_calloc(count, size);
    HeapCount::added(block);
    return block;
}

void* realloc(void* block, size_t size) noexcept
{
    const qint64 old = block ? qint64(malloc_usable_size(block)) : 0;
    void* moved = __libc_realloc(block, size);
    // On failure the old block stays as it was.
    if (!moved && size != 0)
        return moved;
    if (old && HeapCount::g_on.load(std::memory_order_relaxed))
        HeapCount::g_inUse.fetch_sub(old, std::memory_order_relaxed);
    HeapCount::added(moved);
    return moved;
}

void* memalign(size_t alignment, size_t size) noexcept
{
    void* block = __libc_memalign(alignment, size);
    HeapCount::added(block);
    return block;
}

void* aligned_alloc(size_t alignment, size_t size) noexcept
{
    return memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) noexcept
{
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* block = memalign(alignment, size);
    if (!block)
        return ENOMEM;
    *out = block;
    return 0;
}

void* valloc(size_t size) noexcept
{
    void* block = __libc_valloc(size);
    HeapCount::added(block);
    return block;
}

void* pvalloc(size_t size) noexcept
{
    void* block = __libc_pvalloc(size);
    HeapCount::added(block);
    return block;
}
} // extern "C"
#endif

namespace {

constexpr qint64 kLargeSize = 1024 * 1024;
const char kLargeToolPath[] = "/opt/linkharbor/bin/NetTriage";

void discardMessage(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type >= QtCriticalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// A configuration grown large with connection profiles ahead of the element.
bool writeLargeConfig(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!-- Configuration of the error-handling plugin. -->\n"
                      "<Config>\n";
    const QByteArray tail
        = QByteArray("    <NetTriagePath>") + kLargeToolPath + "</NetTriagePath>\n</Config>\n";
    for (int i = 1; text.size() + tail.size() < kLargeSize; ++i) {
        const QByteArray n = QByteArray::number(i).rightJustified(5, '0');
        text += "    <Profile id=\"" + n + "\" name=\"Connection " + n
            + "\">\n"
              "        <Phone>+49 30 55"
            + n
            + "</Phone>\n"
              "        <Device>Modem (COM3)</Device>\n"
              "        <Retries>3</Retries>\n"
              "    </Profile>\n";
    }
    text += tail;
    return file.write(text) == text.size();
}

struct Figures
{
    double medianMs = 0;
    double minMs = 0;
};

// `iterations` lookups with the plugin data under `appDir` (after a tenth as
// many untimed); false when one does not give `expected`.
bool timeLookups(
    const QString& appDir, const QString& expected, int iterations, int warmup, Figures* figures)
{
    qputenv("CORE_PLUGIN_LIBRARY_PATH", QDir::toNativeSeparators(appDir).toLocal8Bit());
    ErrorHandleUIService* service = ErrorHandleUIService::getInstance();
    std::vector<qint64> ns;
    ns.reserve(size_t(iterations));
    QElapsedTimer clock;
    for (int i = -warmup; i < iterations; ++i) {
        clock.start();
        const QString path = service->getNetTriagePath();
        const qint64 elapsed = clock.nsecsElapsed();
        if (path != expected) {
            std::fprintf(stderr, "bench_lookup: got \"%s\", expected \"%s\"\n", qPrintable(path),
                qPrintable(expected));
            return false;
        }
        if (i >= 0)
            ns.push_back(elapsed);
    }
    if (ns.empty())
        return true;
    std::sort(ns.begin(), ns.end());
    const size_t n = ns.size();
    const double mid = n % 2 ? double(ns[n / 2]) : (double(ns[n / 2 - 1]) + double(ns[n / 2])) / 2;
    figures->medianMs = mid / 1e6;
    figures->minMs = double(ns.front()) / 1e6;
    return true;
}

#if EH_HUGE_PATH_FIGURES
constexpr qint64 kHugePathChars = 50 * 1000 * 1000;

// Config.xml with one NetTriagePath of "/" and kHugePathChars more.
bool writeHugePathConfig(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n"
                            "    <NetTriagePath>/";
    const QByteArray tail = "</NetTriagePath>\n</Config>\n";
    const QByteArray piece(1024 * 1024, 'a');
    bool ok = file.write(head) == head.size();
    for (qint64 left = kHugePathChars; ok && left > 0; left -= piece.size())
        ok = file.write(piece.constData(), qMin<qint64>(left, piece.size())) > 0;
    return ok && file.write(tail) == tail.size();
}

// A "Name:  123 kB" figure of /proc/self/status, in KiB; -1 if there is none.
qint64 statusKib(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QByteArray tag = QByteArray(name) + ':';
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith(tag))
            return line.mid(tag.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// One runNetTriage() with the plugin data under `appDir`, after a lookup of
// the file under `warmDir` has set up what any first one would.
int hugePathChild(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    ErrorHandleUIService* service = ErrorHandleUIService::getInstance();
    qputenv("CORE_PLUGIN_LIBRARY_PATH", argv[3]);
    if (!service || service->getNetTriagePath().isEmpty())
        return 1;
    qputenv("CORE_PLUGIN_LIBRARY_PATH", argv[2]);

    const qint64 heapBefore = HeapCount::start();
    const struct mallinfo2 before = mallinfo2();
    const qint64 rssBefore = statusKib("VmRSS");
    // Resets the peak resident size to the present one.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    const bool peakReset = clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
    clearRefs.close();
    QElapsedTimer clock;
    clock.start();
    const bool started = service->runNetTriage();
    const qint64 ns = clock.nsecsElapsed();
    const qint64 rssPeak = statusKib("VmHWM");
    const qint64 rssAfter = statusKib("VmRSS");
    const struct mallinfo2 after = mallinfo2();
    const qint64 heapPeak = HeapCount::peak();
    const qint64 heapAfter = HeapCount::inUse();

    std::printf("started=%d\n", started ? 1 : 0);
    std::printf("ns=%lld\n", static_cast<long long>(ns));
    if (HeapCount::kCounted) {
        std::printf("heap_peak_kib=%lld\n", static_cast<long long>((heapPeak - heapBefore) / 1024));
        std::printf(
            "heap_retained_kib=%lld\n", static_cast<long long>((heapAfter - heapBefore) / 1024));
    }
    // What malloc itself says is in use, against the count.
    std::printf("mallinfo_retained_kib=%lld\n",
        static_cast<long long>(
            (qint64(after.uordblks + after.hblkhd) - qint64(before.uordblks + before.hblkhd))
            / 1024));
    if (peakReset)
        std::printf("rss_peak_kib=%lld\n", static_cast<long long>(rssPeak - rssBefore));
    std::printf("rss_retained_kib=%lld\n", static_cast<long long>(rssAfter - rssBefore));
    ErrorHandleUIService::destroyInstance();
    return 0;
}

// The figures of hugePathChild(), in a fresh process.
bool printHugePathFigures(const QString& warmDir)
{
    QTemporaryDir huge;
    const QString folder = huge.path() + QStringLiteral("/plugins/ErrorHandleUIPlugin");
    const QString file = folder + QStringLiteral("/Config.xml");
    if (!huge.isValid() || !QDir().mkpath(folder) || !writeHugePathConfig(file)) {
        std::fprintf(stderr, "bench_lookup: cannot write %s\n", qPrintable(file));
        return false;
    }
    const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
    const QByteArray appDir = QFile::encodeName(huge.path());
    const QByteArray warm = QFile::encodeName(warmDir);
    const BenchKit::ChildRun child = BenchKit::spawnAndWait(
        self.constData(), {"--huge-child", appDir.constData(), warm.constData()});
    if (!child.ok) {
        std::fprintf(stderr, "bench_lookup: the --huge-child run failed\n");
        return false;
    }
    const auto print = [&child](const char* name, const char* key) {
        const qint64 value = BenchKit::figureOf(child.output, key, -1);
        if (value != -1)
            std::printf("lookup.huge_path.%s=%lld\n", name, static_cast<long long>(value));
    };
    std::printf("lookup.huge_path.bytes=%lld\n", static_cast<long long>(QFile(file).size()));
    print("started", "started");
    std::printf(
        "lookup.huge_path.ms=%.1f\n", double(BenchKit::figureOf(child.output, "ns", -1)) / 1e6);
    print("heap_peak_kib", "heap_peak_kib");
    print("heap_retained_kib", "heap_retained_kib");
    print("mallinfo_retained_kib", "mallinfo_retained_kib");
    print("rss_peak_kib", "rss_peak_kib");
    print("rss_retained_kib", "rss_retained_kib");
    return true;
}
#endif

} // namespace

int main(int argc, char* argv[])
{
    qInstallMessageHandler(discardMessage);
#if EH_HUGE_PATH_FIGURES
    if (argc == 4 && std::strcmp(argv[1], "--huge-child") == 0)
        return hugePathChild(argc, argv);
#endif
    QCoreApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the Config.xml lookup."));
    parser.addHelpOption();
    const QCommandLineOption iterations(QStringLiteral("iterations"),
        QStringLiteral("Lookups in the typical file."), QStringLiteral("n"),
        QStringLiteral("2000"));
    const QCommandLineOption largeIterations(QStringLiteral("large-iterations"),
        QStringLiteral("Lookups in the 1 MiB file."), QStringLiteral("n"), QStringLiteral("50"));
    const QCommandLineOption countLarge(QStringLiteral("count-large"),
        QStringLiteral("Only N lookups in the 1 MiB file, untimed: for callgrind with "
                       "--toggle-collect='ErrorHandleUIService::getNetTriagePath()'."),
        QStringLiteral("n"));
    const QCommandLineOption hugePathOnly(QStringLiteral("huge-path-only"),
        QStringLiteral("Only the memory figures of a 50 MB NetTriagePath (Linux)."));
    parser.addOptions({iterations, largeIterations, countLarge, hugePathOnly});
    parser.process(app);

    // The file the build writes next to the plugin, read once by other means.
    const QString appDir = QCoreApplication::applicationDirPath();
    QFile typical(appDir + QStringLiteral("/plugins/ErrorHandleUIPlugin/Config.xml"));
    if (!typical.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_lookup: no %s\n", qPrintable(typical.fileName()));
        return 1;
    }
    const QString typicalExpected = TriageConfig::readNetTriagePath(&typical);
    const qint64 typicalSize = typical.size();
    typical.close();

    if (parser.isSet(hugePathOnly)) {
#if EH_HUGE_PATH_FIGURES
        return printHugePathFigures(appDir) ? 0 : 1;
#else
        std::fprintf(stderr, "bench_lookup: the memory figures are measured on Linux only\n");
        return 2;
#endif
    }

    QTemporaryDir large;
    const QString largeFolder = large.path() + QStringLiteral("/plugins/ErrorHandleUIPlugin");
    const QString largeFile = largeFolder + QStringLiteral("/Config.xml");
    if (!large.isValid() || !QDir().mkpath(largeFolder) || !writeLargeConfig(largeFile)) {
        std::fprintf(stderr, "bench_lookup: cannot write %s\n", qPrintable(largeFile));
        return 1;
    }

    if (parser.isSet(countLarge)) {
        const int n = qMax(1, parser.value(countLarge).toInt());
        Figures unused;
        if (!timeLookups(large.path(), QLatin1String(kLargeToolPath), n, 0, &unused))
            return 1;
        std::printf("count=%d\n", n);
        ErrorHandleUIService::destroyInstance();
        return 0;
    }

    const int typicalRuns = qMax(1, parser.value(iterations).toInt());
    const int largeRuns = qMax(1, parser.value(largeIterations).toInt());
    Figures typicalFigures;
    Figures largeFigures;
    if (typicalExpected.isEmpty()
        || !timeLookups(
            appDir, typicalExpected, typicalRuns, qMax(1, typicalRuns / 10), &typicalFigures)
        || !timeLookups(large.path(), QLatin1String(kLargeToolPath), largeRuns,
            qMax(1, largeRuns / 10), &largeFigures))
        return 1;

    std::printf("lookup.typical.bytes=%lld\n", static_cast<long long>(typicalSize));
    std::printf("lookup.typical.median_ms=%.4f\n", typicalFigures.medianMs);
    std::printf("lookup.large.bytes=%lld\n", static_cast<long long>(QFile(largeFile).size()));
    std::printf("lookup.large.median_ms=%.4f\n", largeFigures.medianMs);
    std::printf("lookup.large.min_ms=%.4f\n", largeFigures.minMs);
    ErrorHandleUIService::destroyInstance();
#if EH_HUGE_PATH_FIGURES
    if (!printHugePathFigures(appDir))
        return 1;
#endif
    return 0;
}
