// Times the diagnostic tool's lookup in Config.xml: the file the build writes,
// and one of 1 MiB with the element at its very end.
//
// Through getNetTriagePath() itself: runNetTriage() keeps the first answer,
// so only the first of its calls would read the file.
//
//   bench_lookup [--iterations N] [--large-iterations N]
//   bench_lookup --count-large N       N lookups of the large file only
//
// Figures go to stdout as "name=value" lines.

#include "ErrorHandleUIService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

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

} // namespace

int main(int argc, char* argv[])
{
    qInstallMessageHandler(discardMessage);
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
    parser.addOptions({iterations, largeIterations, countLarge});
    parser.process(app);

    // The file the build writes next to the plugin, read once by other means.
    const QString appDir = QCoreApplication::applicationDirPath();
    QFile typical(appDir + QStringLiteral("/plugins/ErrorHandleUIPlugin/Config.xml"));
    if (!typical.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_lookup: no %s\n", qPrintable(typical.fileName()));
        return 1;
    }
    const QString typicalExpected = ErrorHandleUIService::readNetTriagePath(&typical);
    const qint64 typicalSize = typical.size();
    typical.close();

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
    return 0;
}
