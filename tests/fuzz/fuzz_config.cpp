// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// libFuzzer target: arbitrary bytes as the plugin's Config.xml.
//
// Every input goes through TriageConfig::readNetTriagePath() on a
// QBuffer. Every Nth input (the first one always, so that a reproducer run
// takes both paths) is also written to a Config.xml in a temporary application
// folder and read the way the plugin reads it, through getNetTriagePath() on
// the service singleton; both must give the same path.
//
// EH_FUZZ_FILE_EVERY=<N> sets N (default 8; 1 = every input).
#include "ErrorHandleUIService.h"
#include "TriageConfig.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QCoreApplication* g_app = nullptr;
QTemporaryDir* g_appDir = nullptr;
QString g_configPath;
int g_fileEvery = 8;
unsigned long g_count = 0;

void quiet(QtMsgType, const QMessageLogContext&, const QString&) { }

QString readThroughBuffer(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        std::abort();
    return TriageConfig::readNetTriagePath(&buffer);
}

QString readThroughFile(const QByteArray& bytes)
{
    QFile file(g_configPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();
    return ErrorHandleUIService::getInstance()->getNetTriagePath();
}

void fail(const char* what, const QString& a, const QString& b)
{
    std::fprintf(stderr, "fuzz_config: %s\n  first:  \"%s\"\n  second: \"%s\"\n", what,
        qUtf8Printable(a), qUtf8Printable(b));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qInstallMessageHandler(quiet);
    g_app = new QCoreApplication(*argc, *argv);

    const QByteArray every = qgetenv("EH_FUZZ_FILE_EVERY");
    if (!every.isEmpty() && every.toInt() > 0)
        g_fileEvery = every.toInt();

    g_appDir = new QTemporaryDir;
    std::atexit([] {
        delete g_appDir;
        g_appDir = nullptr;
    });
    if (!g_appDir->isValid())
        std::abort();
    const QString dataDir = g_appDir->path() + QStringLiteral("/plugins/ErrorHandleUIPlugin");
    if (!QDir().mkpath(dataDir))
        std::abort();
    g_configPath = dataDir + QStringLiteral("/Config.xml");
    qputenv("CORE_PLUGIN_LIBRARY_PATH", QFile::encodeName(g_appDir->path()));

    // Made once, as in the host: the singleton lives as long as the process.
    if (!ErrorHandleUIService::getInstance())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));

    const QString fromBuffer = readThroughBuffer(bytes);
    // The reader keeps no state between documents.
    const QString again = readThroughBuffer(bytes);
    if (again != fromBuffer)
        fail("two reads of the same bytes differ", fromBuffer, again);

    if (g_count++ % unsigned(g_fileEvery) == 0) {
        // The file holds exactly these bytes: reading it must not change them
        // (line ends are the XML reader's business, in whatever encoding).
        const QString fromFile = readThroughFile(bytes);
        if (fromFile != fromBuffer)
            fail("Config.xml on disk and the same bytes in memory give different paths", fromBuffer,
                fromFile);
    }
    return 0;
}
