// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// The error-handling service without its dialog: the singleton, the recorded
// error, Config.xml and starting the diagnostic tool.

#include "AppFolder.h"
#include "ErrorHandleUIService.h"
#include "IUIPlugin.h"
#include "QtCompat.h"
#include "Rows.h"
#include "SavedEnvironment.h"
#include "TraceCapture.h"
#include "TriageConfig.h"
#include "UnreadableFile.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <climits>
#include <memory>
#include <optional>
#include <string>

#ifdef Q_OS_WIN
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN // keeps out the COM headers and their `interface` macro
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <cstdlib>
#include <windows.h>
#endif

namespace {

// Names the folder the service looks under: getNetTriagePathNonAsciiFolder() sets it to a folder
// and expects Config.xml to be read from plugins/ErrorHandleUIPlugin beneath it.
const char kEnvName[] = "CORE_PLUGIN_LIBRARY_PATH";
const char kRecordEnv[] = "RECORD_ARGS_FILE";
// init() writes this text to secret.txt, and withSecret() gives test documents the path of that
// file. A result holding it would show that the parser had followed an external entity.
const QString kSecretText = QStringLiteral("/opt/from-an-external-entity");
const QString kRun = QStringLiteral("runNetTriage");
const QString kGet = QStringLiteral("getNetTriagePath");
const QString kCheck = QStringLiteral("checkValid");
// What runNetTriage() traces in place of its exit line when it finds no usable tool. A start that
// was tried and refused by the system ends with the ordinary exit line instead, so the trace tells
// the two failures apart.
const QString kNoTool = QStringLiteral("file doesn't exist, exit");
// A tool path that has to be escaped in XML.
const QString kConfigTool = QStringLiteral("/opt/net triage/run & <check>");

// Expected as the last line of getNetTriagePath() when Config.xml is not there: the trace is the
// enter line, then this one, with no exit line.
QString missingMessage(const QString& path)
{
    return QStringLiteral("File %1 does not exist").arg(path);
}

// Compared character by character with the product's trace, so the blank before the comma belongs
// to the text.
QString openErrorMessage(const QString& path)
{
    return QStringLiteral("Error open file: \"%1\" ,exit").arg(path);
}

} // namespace

class tst_Service : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void singletonSameInstance();
    void singletonDestroy();
    void singletonFreshRecord();
    void metacast_data();
    void metacast();
    void metaObjectShape();

    void checkValid_data();
    void checkValid();

    void getNetTriagePath_data();
    void getNetTriagePath();
    void getNetTriagePathNonAsciiFolder_data();
    void getNetTriagePathNonAsciiFolder();
    void readNetTriagePath_data();
    void readNetTriagePath();
    void readNetTriagePathNull();
    void fuzzSeeds_data();
    void fuzzSeeds();

    void runNetTriage_data();
    void runNetTriage();
    void runNetTriageCachesPath();
    void runNetTriageRefuses_data();
    void runNetTriageRefuses();
    void runNetTriageToolPaths_data();
    void runNetTriageToolPaths();
    void runNetTriageNotExecutable_data();
    void runNetTriageNotExecutable();
    void runNetTriageLongPath_data();
    void runNetTriageLongPath();
    void slotDiagnose_data();
    void slotDiagnose();

private:
    QString configPath() const { return m_app->configFile(); }
    bool writeConfig(const QByteArray& content) const
    {
        return m_app->write(QStringLiteral("Config.xml"), content);
    }
    QString installTool(const QString& relativePath) const
    {
        return m_app->copyRecorder(relativePath);
    }
    QString recordFile(const QString& name);
    static QStringList recorded(const QString& file);
    // The documents cannot know the temporary folder in advance, so the path of this test's
    // secret.txt is filled in just before one is used.
    QByteArray withSecret(const QByteArray& content) const
    {
        return Rows::withSecret(content, m_app->path() + QStringLiteral("/secret.txt"));
    }

    // Made anew by init() for each data row and dropped by cleanup(), so a tool, Config.xml or
    // record file of one row is never seen by the next.
    std::unique_ptr<AppFolder> m_app;
    SavedEnvironment m_env {kEnvName, kRecordEnv};
    // runNetTriageRefuses() makes the temporary folder the current one; cleanup() returns here
    // before that folder is removed.
    QString m_savedCwd;
};

void tst_Service::initTestCase()
{
    m_savedCwd = QDir::currentPath();
    // Without a recorder that can run, the tests that start a tool would each wait out their
    // timeout and blame the service. This stops the suite at once with the real cause.
    QVERIFY(QFileInfo(QStringLiteral(EH_RECORDARGS_PATH)).isExecutable());
}

// Starts each row without a service object. The service keeps the last code and the tool path it
// has read, so one left over could make a test pass or fail on the state of another.
void tst_Service::init()
{
    ErrorHandleUIService::destroyInstance();
    m_app = std::make_unique<AppFolder>();
    QVERIFY(m_app->isValid());
    m_app->activate();
    // Where an external entity in a test document points.
    QFile secret(m_app->path() + QStringLiteral("/secret.txt"));
    // The file is closed when this function returns and the QFile is destroyed, so the text is on
    // disk before the test body runs.
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write(kSecretText.toUtf8());
}

// The order matters: the service goes while its folder and environment still stand, the current
// folder is left before it is deleted, which Windows would refuse otherwise, and only then are the
// variables and the folder given up.
void tst_Service::cleanup()
{
    ErrorHandleUIService::destroyInstance();
    QDir::setCurrent(m_savedCwd);
    m_env.restore();
    m_app.reset();
    // Objects handed to deleteLater() wait for an event loop, which is not running here.
    // Delivering their deletion now keeps the check below from counting a window that was already
    // on its way out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a test left a window behind");
}

// The file the next started tool writes its arguments to.
QString tst_Service::recordFile(const QString& name)
{
    // A file left from an earlier start is removed, so that its mere existence later shows that
    // the new tool ran. Call this after the previous tool has written and before the next
    // runNetTriage().
    const QString path = m_app->path() + QLatin1Char('/') + name;
    QFile::remove(path);
    qputenv(kRecordEnv, QFile::encodeName(path));
    return path;
}

// Gives one entry for each argument, as the recorder writes one to a line. "691\n" loses its last
// newline and becomes {"691"}; left in, it would split into {"691", ""} and match no expected
// list.
QStringList tst_Service::recorded(const QString& file)
{
    QFile in(file);
    // A text no tool is started with, so a failed comparison shows that the file could not be read
    // rather than that the arguments were wrong.
    if (!in.open(QIODevice::ReadOnly))
        return {QStringLiteral("<unreadable>")};
    QString text = QString::fromUtf8(in.readAll());
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

// --- The singleton ----------------------------------------------------------

void tst_Service::singletonSameInstance()
{
    ErrorHandleUIService* first = ErrorHandleUIService::getInstance();
    QVERIFY(first);
    QCOMPARE(ErrorHandleUIService::getInstance(), first);
    // With no parent, no other QObject deletes the service along with its children; its end comes
    // from destroyInstance().
    QCOMPARE(first->parent(), nullptr);
    // One service object in the process.
    QCOMPARE(first->findChildren<ErrorHandleUIService*>().size(), 0);
}

void tst_Service::singletonDestroy()
{
    ErrorHandleUIService::destroyInstance(); // none yet: harmless
    QPointer<ErrorHandleUIService> first = ErrorHandleUIService::getInstance();
    QVERIFY(first);
    // The spy outlives the object it watches, so its count can still be read after the deletion. A
    // count of 1 straight after the call also shows that the service is deleted at once, not
    // through deleteLater().
    QSignalSpy destroyed(first.data(), &QObject::destroyed);
    ErrorHandleUIService::destroyInstance();
    QCOMPARE(destroyed.count(), 1);
    QVERIFY(first.isNull());
    ErrorHandleUIService::destroyInstance();
    ErrorHandleUIService::destroyInstance();
    QCOMPARE(destroyed.count(), 1);

    // The new object is not compared with the address of the old one: the allocator may hand out
    // the same memory again, so equal addresses would prove nothing.
    QPointer<ErrorHandleUIService> second = ErrorHandleUIService::getInstance();
    QVERIFY(second);
    QCOMPARE(ErrorHandleUIService::getInstance(), second.data());
}

void tst_Service::singletonFreshRecord()
{
    // Two copies of the recorder at different paths, so that a path kept from the first service
    // can be told from one read afresh.
    const QString toolA = installTool(QStringLiteral("a/record args"));
    const QString toolB = installTool(QStringLiteral("b/record args"));
    QVERIFY(!toolA.isEmpty() && !toolB.isEmpty());
    QVERIFY(writeConfig(Rows::configNaming(toolA)));

    ErrorHandleUIService* service = ErrorHandleUIService::getInstance();
    QVERIFY(service->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    QString record = recordFile(QStringLiteral("first.txt"));
    QVERIFY(service->runNetTriage());
    // runNetTriage() returns without waiting for the tool to finish, so its record file is polled
    // for, here for up to five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 5000);
    QCOMPARE(recorded(record), QStringList {QStringLiteral("691")});

    // A new service knows neither the code nor the tool the old one used.
    ErrorHandleUIService::destroyInstance();
    QVERIFY(writeConfig(Rows::configNaming(toolB)));
    // With the first tool gone, a path that survived destroyInstance() would lead to a refusal.
    // The trace below adds the second proof: the lines of getNetTriagePath() appear, so Config.xml
    // was read again.
    QFile::remove(toolA);
    service = ErrorHandleUIService::getInstance();
    QVERIFY(service);
    record = recordFile(QStringLiteral("second.txt"));
    TraceCapture trace;
    QVERIFY(service->runNetTriage());
    QCOMPARE(trace.normalized(),
        QStringList({traceEnter(kRun), traceEnter(kGet), traceExit(kGet), traceExit(kRun)}));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 5000);
    // checkValid() was not called on the new service, so the tool gets the initial code 0 and not
    // the 691 recorded before.
    QCOMPARE(recorded(record), QStringList {QStringLiteral("0")});
}

void tst_Service::metacast_data()
{
    QTest::addColumn<QByteArray>("name");
    // Which address the cast must give: "object" for the QObject part, "interface" for the
    // IErrorHandleUIService part, "none" for a null pointer.
    QTest::addColumn<QString>("view");

    QTest::newRow("own class") << QByteArray("ErrorHandleUIService") << "object";
    QTest::newRow("QObject") << QByteArray("QObject") << "object";
    QTest::newRow("interface class") << QByteArray("IErrorHandleUIService") << "interface";
    QTest::newRow("interface id") << QByteArray(IErrorHandleUIService_iid) << "interface";
    QTest::newRow("another interface") << QByteArray("IUIPlugin") << "none";
    QTest::newRow("another interface id") << QByteArray(IUIPlugin_iid) << "none";
    QTest::newRow("null") << QByteArray() << "none";
}

void tst_Service::metacast()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, view);

    ErrorHandleUIService* service = ErrorHandleUIService::getInstance();
    QVERIFY(service);
    // constData() of a null QByteArray points to an empty string, not to null, so the null row
    // needs its own branch to pass a real null pointer.
    void* got = service->qt_metacast(name.isNull() ? nullptr : name.constData());
    void* object = static_cast<QObject*>(service);
    void* interface = static_cast<IErrorHandleUIService*>(service);
    // The service has two bases, each at its own address. Were they equal, the rows could not tell
    // a cast to the interface from one to the object.
    QVERIFY(object != interface);

    if (view == QLatin1String("object"))
        QCOMPARE(got, object);
    else if (view == QLatin1String("interface"))
        QCOMPARE(got, interface);
    else
        QCOMPARE(got, nullptr);

    // How the host reaches it.
    QObject* asObject = service;
    // For an interface, qobject_cast asks qt_metacast() for the interface's id, so this works only
    // while the class declares the interface to the meta-object system.
    QCOMPARE(static_cast<void*>(qobject_cast<IErrorHandleUIService*>(asObject)), interface);
}

void tst_Service::metaObjectShape()
{
    const QMetaObject* meta = ErrorHandleUIService::getInstance()->metaObject();
    QCOMPARE(meta->className(), "ErrorHandleUIService");
    QCOMPARE(meta->superClass(), &QObject::staticMetaObject);

    QStringList names;
    // Starting at methodOffset() leaves out what QObject brings along. The loop accepts public
    // slots alone, so a signal or an invokable method added to the service fails here.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        QCOMPARE(method.methodType(), QMetaMethod::Slot);
        QCOMPARE(method.access(), QMetaMethod::Public);
        names << QString::fromLatin1(method.methodSignature());
    }
    // The meta-object lists slots in the order of their declaration, so reordering them in the
    // header fails this comparison. The return type checked next is that of the first,
    // slotDiagnose().
    QCOMPARE(names,
        QStringList({QStringLiteral("slotDiagnose()"), QStringLiteral("slotDlgCloseEvent()"),
            QStringLiteral("slotCloseDialog()")}));
    QCOMPARE(meta->method(meta->methodOffset()).returnType(), int(QMetaType::Bool));
}

// --- checkValid ---------------------------------------------------------------

void tst_Service::checkValid_data()
{
    // recordFirst puts code 7 into the service before the call under test, and toolGets is the
    // argument the tool must receive afterwards. Together they show whether a refused code leaves
    // the earlier one alone: 7, then 0, still gives "7".
    QTest::addColumn<bool>("recordFirst");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("toolGets");

    // An accepted code leaves only the enter line and a refused one leaves enter and exit. In
    // these rows 0 is the code that is refused; negative codes and an empty message are accepted.
    const QStringList enterOnly {traceEnter(kCheck)};
    const QStringList enterExit {traceEnter(kCheck), traceExit(kCheck)};
    for (const Rows::ErrorCode& row : Rows::errorCodes()) {
        QTest::addRow("%s with a key", row.name)
            << false << row.code << QStringLiteral("IDS_ERROR_%1").arg(row.code) << true
            << enterOnly << QString::fromLatin1(row.decimal);
    }
    QTest::newRow("-12 with no message") << false << -12 << "" << true << enterOnly << "-12";
    QTest::newRow("-1 with a text")
        << false << -1 << "Keine Verbindung" << true << enterOnly << "-1";
    QTest::newRow("0 on a fresh service")
        << false << 0 << "IDS_ERROR_691" << false << enterExit << "0";
    QTest::newRow("0 after 7 keeps 7") << true << 0 << "other" << false << enterExit << "7";
    QTest::newRow("-12 after 7 replaces it") << true << -12 << "" << true << enterOnly << "-12";
}

void tst_Service::checkValid()
{
    QFETCH(bool, recordFirst);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(bool, expected);
    QFETCH(QStringList, lines);
    QFETCH(QString, toolGets);

    ErrorHandleUIService* service = ErrorHandleUIService::getInstance();
    QVERIFY(service);
    if (recordFirst)
        QVERIFY(service->checkValid(7, QStringLiteral("IDS_ERROR_7")));
    {
        // The capture lives in a block of its own, so it covers this one call and neither the
        // preparing checkValid(7) nor the later run of the tool.
        TraceCapture trace;
        QCOMPARE(service->checkValid(code, message), expected);
        QCOMPARE(trace.normalized(), lines);
    }

    // The recorded code is what the tool is started with.
    const QString tool = installTool(QStringLiteral("tool/record args"));
    QVERIFY(writeConfig(Rows::configNaming(tool)));
    const QString record = recordFile(QStringLiteral("record.txt"));
    QVERIFY(service->runNetTriage());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 5000);
    QCOMPARE(recorded(record), QStringList {toolGets});
}

// --- Config.xml -----------------------------------------------------------------

void tst_Service::getNetTriagePath_data()
{
    Rows::addConfigRows(kConfigTool, Rows::ConfigKinds::WithFiles);
}

void tst_Service::getNetTriagePath()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);

    const QString path = configPath();
    // Each kind of row adds exactly one line after the enter line: the exit line when the document
    // was opened, even if it yields no path, or the message that explains why it was not.
    QStringList lines {traceEnter(kGet)};
    // Declared out here because the file has to stay unreadable until getNetTriagePath() has been
    // called; inside the branch it would be destroyed at the closing brace.
    std::optional<UnreadableFile> unreadable;
    if (kind == QLatin1String("file")) {
        QVERIFY(writeConfig(withSecret(content)));
        lines << traceExit(kGet);
    } else if (kind == QLatin1String("missing")) {
        lines << missingMessage(path);
    } else if (kind == QLatin1String("folder")) {
        // Only a regular file is opened: anything else counts as missing.
        QVERIFY(QDir().mkpath(path));
        lines << missingMessage(path);
    } else if (kind == QLatin1String("unreadable")) {
        unreadable.emplace(path, withSecret(content));
        QVERIFY2(unreadable->isValid(), "no way here to make a file unreadable");
        lines << openErrorMessage(path);
    }

    ErrorHandleUIService* service = ErrorHandleUIService::getInstance();
    QVERIFY(service);
    TraceCapture trace;
    QElapsedTimer timer;
    timer.start();
    const QString result = service->getNetTriagePath();
    // A document that keeps the parser busy for ten seconds fails the row even when the path it
    // gives in the end is right.
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(result, expected);
    QCOMPARE(trace.normalized(), lines);
    QVERIFY(!result.contains(kSecretText));
}

void tst_Service::getNetTriagePathNonAsciiFolder_data()
{
    // The local 8-bit encoding Qt is switched to, none for the system's; how
    // the host sets the variable.
    QTest::addColumn<QByteArray>("localeCodec");
    QTest::addColumn<QString>("setBy");

#ifdef Q_OS_WIN
    // Windows keeps the environment in UTF-16: a host sets it so, and only
    // the C runtime's narrow copy goes through the ANSI code page, which no
    // codec Qt is given changes.
    QTest::newRow("SetEnvironmentVariableW") << QByteArray() << "SetEnvironmentVariableW";
    QTest::newRow("_wputenv") << QByteArray() << "_wputenv";
    QTest::newRow("UTF-8 locale, SetEnvironmentVariableW")
        << QByteArray("UTF-8") << "SetEnvironmentVariableW";
    QTest::newRow("ANSI code page, qputenv") << QByteArray() << "qputenv";
#else
    QTest::newRow("UTF-8 locale") << QByteArray("UTF-8") << "qputenv";
    // Windows hands out the ANSI code page as the local 8-bit encoding.
    QTest::newRow("Windows-1252 locale") << QByteArray("Windows-1252") << "qputenv";
#endif
}

void tst_Service::getNetTriagePathNonAsciiFolder()
{
    QFETCH(QByteArray, localeCodec);
    QFETCH(QString, setBy);

    // The local 8-bit encoding names files and the environment on Unix, so
    // everything is made under it and removed before it is reset.
    std::optional<QtCompat::LocaleEncoding> encoding;
    if (!localeCodec.isEmpty()) {
        encoding.emplace(localeCodec);
        if (!encoding->isActive())
            QSKIP("this Qt takes the system's local 8-bit encoding and has no other to switch "
                  "to");
    }
    const QString folder = m_app->path() + QStringLiteral("/Jürgen Müller");
    // Declared after the encoding, so it is destroyed before it: locals go in reverse order. The
    // folder is thus removed while the encoding that can name it is still in force, also when a
    // check returns early.
    struct Restore
    {
        QString folder;
        ~Restore() { QDir(folder).removeRecursively(); }
    } restore {folder};
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/plugins/ErrorHandleUIPlugin")));
    if (setBy == QLatin1String("qputenv")) {
        const QByteArray bytes = QFile::encodeName(folder);
        // An encoding that lacks the letter replaces it, so the name does not survive the way to
        // bytes and back. The row is skipped then, as the variable could not carry the folder's
        // name.
        if (QFile::decodeName(bytes) != folder)
            QSKIP("the local 8-bit encoding has no ü");
        qputenv(kEnvName, bytes);
        QCOMPARE(qEnvironmentVariable(kEnvName), folder);
    }
#ifdef Q_OS_WIN
    // With backslashes, as a Windows host writes it. SetEnvironmentVariableW
    // changes the process's environment but not the C runtime's copy of it,
    // as _wputenv does in a host built with another runtime.
    const std::wstring native = QDir::toNativeSeparators(folder).toStdWString();
    if (setBy == QLatin1String("SetEnvironmentVariableW"))
        QVERIFY(SetEnvironmentVariableW(L"CORE_PLUGIN_LIBRARY_PATH", native.c_str()));
    else if (setBy == QLatin1String("_wputenv"))
        QCOMPARE(_wputenv((L"CORE_PLUGIN_LIBRARY_PATH=" + native).c_str()), 0);
#endif

    // The messages name the file as it is, whatever the local encoding.
    const QString path = folder + QStringLiteral("/plugins/ErrorHandleUIPlugin/Config.xml");
    // The same service is asked three times, with the file missing, a folder in its place and then
    // a real file. It has to answer anew each time: getNetTriagePath() itself keeps nothing, only
    // runNetTriage() does.
    ErrorHandleUIService* service = ErrorHandleUIService::getInstance();
    {
        TraceCapture trace;
        QCOMPARE(service->getNetTriagePath(), QString());
        QCOMPARE(trace.normalized(), QStringList({traceEnter(kGet), missingMessage(path)}));
    }
    // A folder in its place is not opened: it counts as missing.
    QVERIFY(QDir().mkpath(path));
    {
        TraceCapture trace;
        QCOMPARE(service->getNetTriagePath(), QString());
        QCOMPARE(trace.normalized(), QStringList({traceEnter(kGet), missingMessage(path)}));
    }
    QVERIFY(QDir().rmdir(path));
    QFile config(path);
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(Rows::configNaming(QStringLiteral("/opt/tool")));
    // Closing writes out what QFile has buffered; without it the service could read an empty or
    // partial document.
    config.close();
    {
        TraceCapture trace;
        QCOMPARE(service->getNetTriagePath(), QStringLiteral("/opt/tool"));
        QCOMPARE(trace.normalized(), QStringList({traceEnter(kGet), traceExit(kGet)}));
    }
}

void tst_Service::readNetTriagePath_data()
{
    Rows::addConfigRows(kConfigTool, Rows::ConfigKinds::DocumentsOnly);
}

void tst_Service::readNetTriagePath()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);

    QByteArray bytes = withSecret(content);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    TraceCapture trace;
    QCOMPARE(TriageConfig::readNetTriagePath(&buffer), expected);
    // Reading from a device is silent. The trace lines of the other tests come from
    // getNetTriagePath() around it, not from the parsing.
    QCOMPARE(trace.normalized(), QStringList());
}

void tst_Service::readNetTriagePathNull()
{
    TraceCapture trace;
    QCOMPARE(TriageConfig::readNetTriagePath(nullptr), QString());
    QCOMPARE(trace.normalized(), QStringList());
}

// The fuzzer's seed documents are cases here too: the same bytes give the
// same path from memory, twice, and from Config.xml on disk.
void tst_Service::fuzzSeeds_data()
{
    QTest::addColumn<QString>("seed");

    const QDir corpus(QStringLiteral(EH_SOURCE_DIR "/tests/fuzz/corpus"));
    // The rows follow the folder, so a new seed file becomes a case without a change here. The
    // names are sorted to keep the order of rows the same on every file system.
    const QStringList seeds = corpus.entryList(QDir::Files, QDir::Name);
    QVERIFY(!seeds.isEmpty());
    for (const QString& seed : seeds)
        QTest::newRow(qPrintable(seed)) << corpus.filePath(seed);
}

void tst_Service::fuzzSeeds()
{
    QFETCH(QString, seed);

    QByteArray bytes = AppFolder::readAll(seed);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const QString fromMemory = TriageConfig::readNetTriagePath(&buffer);
    // Closing and opening again puts the read position back to the start. Without it the second
    // reading would begin where the first one stopped.
    buffer.close();
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(TriageConfig::readNetTriagePath(&buffer), fromMemory);

    QVERIFY(writeConfig(bytes));
    TraceCapture trace;
    QCOMPARE(ErrorHandleUIService::getInstance()->getNetTriagePath(), fromMemory);
    QCOMPARE(trace.normalized(), QStringList({traceEnter(kGet), traceExit(kGet)}));
}

// --- runNetTriage ---------------------------------------------------------------

void tst_Service::runNetTriage_data()
{
    Rows::addErrorCodeRows();
}

void tst_Service::runNetTriage()
{
    QFETCH(int, code);
    QFETCH(QString, decimal);

    // Blanks in both the folder and the file name: a path handed over as one command line would be
    // split at them and the tool not found.
    const QString tool = installTool(QStringLiteral("tool dir with blanks/record args"));
    QVERIFY(!tool.isEmpty());
    QVERIFY(writeConfig(Rows::configNaming(tool)));
    const QString record = recordFile(QStringLiteral("record.txt"));

    ErrorHandleUIService* service = ErrorHandleUIService::getInstance();
    QVERIFY(service->checkValid(code, QStringLiteral("IDS_ERROR_691")));
    TraceCapture trace;
    QVERIFY(service->runNetTriage());
    QCOMPARE(trace.normalized(),
        QStringList({traceEnter(kRun), traceEnter(kGet), traceExit(kGet), traceExit(kRun)}));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 5000);
    QCOMPARE(recorded(record), QStringList {decimal});
}

void tst_Service::runNetTriageCachesPath()
{
    const QString tool = installTool(QStringLiteral("tool dir with blanks/record args"));
    QVERIFY(writeConfig(Rows::configNaming(tool)));
    ErrorHandleUIService* service = ErrorHandleUIService::getInstance();
    QVERIFY(service->checkValid(633, QString()));

    QString record = recordFile(QStringLiteral("first.txt"));
    QVERIFY(service->runNetTriage());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 5000);

    // The path is read once: Config.xml is not needed again.
    QVERIFY(QFile::remove(configPath()));
    record = recordFile(QStringLiteral("second.txt"));
    {
        TraceCapture trace;
        QVERIFY(service->runNetTriage());
        QCOMPARE(trace.normalized(), QStringList({traceEnter(kRun), traceExit(kRun)}));
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 5000);
    QCOMPARE(recorded(record), QStringList {QStringLiteral("633")});

    // The tool itself must still be there.
    QVERIFY(QFile::remove(tool));
    {
        // The product's word, result and trace: nothing was started.
        TraceCapture trace;
        QVERIFY(!service->runNetTriage());
        QCOMPARE(trace.normalized(), QStringList({traceEnter(kRun), traceLine(kRun, kNoTool)}));
    }
}

void tst_Service::runNetTriageRefuses_data()
{
    // "@TMP@" stands for the test's temporary folder; a null tool means no
    // Config.xml at all.
    QTest::addColumn<QString>("tool");

    // Null and empty differ here: QString() is null and leaves Config.xml unwritten, while "" is
    // not null and writes one that names an empty path.
    QTest::newRow("no Config.xml") << QString();
    QTest::newRow("empty path") << "";
    QTest::newRow("relative name") << "recordargs";
    QTest::newRow("dot-relative name") << "./x";
    QTest::newRow("relative with a folder") << "tool dir with blanks/record args";
    QTest::newRow("a folder") << "@TMP@/tool dir with blanks";
    QTest::newRow("a missing file") << "@TMP@/tool dir with blanks/no such tool";
    QTest::newRow("blanks only") << "   ";
}

void tst_Service::runNetTriageRefuses()
{
    QFETCH(QString, tool);

    // Relative names would find these from the current folder.
    QVERIFY(!installTool(QStringLiteral("tool dir with blanks/record args")).isEmpty());
    QVERIFY(!installTool(QStringLiteral("recordargs")).isEmpty());
    QVERIFY(!installTool(QStringLiteral("x")).isEmpty());
    QVERIFY(!installTool(QStringLiteral("   ")).isEmpty());
    // With the current folder set here, "recordargs", "./x" and the name of three blanks would
    // each find a working recorder. A refusal therefore comes from the path not being absolute,
    // not from a missing file.
    QVERIFY(QDir::setCurrent(m_app->path()));

    QStringList lines {traceEnter(kRun), traceEnter(kGet)};
    if (tool.isNull()) {
        lines << missingMessage(configPath());
    } else {
        tool.replace(QStringLiteral("@TMP@"), m_app->path());
        QVERIFY(writeConfig(Rows::configNaming(tool)));
        // The document was read without trouble, so getNetTriagePath() ends normally; it is
        // runNetTriage() that turns the path down with the line added below.
        lines << traceExit(kGet);
    }
    lines << traceLine(kRun, kNoTool);

    ErrorHandleUIService* service = ErrorHandleUIService::getInstance();
    QVERIFY(service->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    // The product's word, result and trace: nothing was started.
    TraceCapture trace;
    QVERIFY(!service->runNetTriage());
    QCOMPARE(trace.normalized(), lines);
}

void tst_Service::runNetTriageToolPaths_data()
{
    Rows::addToolPathRows();
}

void tst_Service::runNetTriageToolPaths()
{
    QFETCH(QString, relativePath);
    QFETCH(bool, native);

    const QString tool = installTool(relativePath);
    QVERIFY(!tool.isEmpty());
    // On Windows the native form has backslashes; elsewhere the call changes nothing and the two
    // forms are the same path.
    QVERIFY(writeConfig(Rows::configNaming(native ? QDir::toNativeSeparators(tool) : tool)));
    const QString record = recordFile(QStringLiteral("record.txt"));

    ErrorHandleUIService* service = ErrorHandleUIService::getInstance();
    // A code with a leading minus looks like an option, yet must reach the tool unchanged as its
    // one argument, "-12".
    QVERIFY(service->checkValid(-12, QString()));
    TraceCapture trace;
    QVERIFY(service->runNetTriage());
    QCOMPARE(trace.normalized(),
        QStringList({traceEnter(kRun), traceEnter(kGet), traceExit(kGet), traceExit(kRun)}));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 5000);
    QCOMPARE(recorded(record), QStringList {QStringLiteral("-12")});
}

// A file that is there but does not start: runNetTriage() says so.
void tst_Service::runNetTriageNotExecutable_data()
{
    QTest::addColumn<QString>("kind");

    for (const Rows::NotAProgram& row : Rows::notAPrograms())
        QTest::newRow(row.name) << QString::fromLatin1(row.kind);
}

void tst_Service::runNetTriageNotExecutable()
{
    QFETCH(QString, kind);

    const QString tool
        = m_app->writeNotAProgram(kind, QStringLiteral("tool dir with blanks/record args"));
    QVERIFY(!tool.isEmpty());
    QVERIFY(writeConfig(Rows::configNaming(tool)));

    ErrorHandleUIService* service = ErrorHandleUIService::getInstance();
    QVERIFY(service->checkValid(691, QString()));
    // The product's word: the start was tried, and the system refused it.
    TraceCapture trace;
    QVERIFY(!service->runNetTriage());
    // The result is false as for a missing tool, but the last line is the ordinary exit line and
    // not kNoTool, since the file passed the check and failed only at the start.
    QCOMPARE(trace.normalized(),
        QStringList({traceEnter(kRun), traceEnter(kGet), traceExit(kGet), traceExit(kRun)}));
}

// A text longer than any path the system opens names no tool: nothing is
// started, with the lines of a tool that is not there, and nothing is kept,
// so a corrected Config.xml counts at the next call. A text of the longest
// length is a path like any other: kept once read.
void tst_Service::runNetTriageLongPath_data()
{
    Rows::addLongPathRows();
}

void tst_Service::runNetTriageLongPath()
{
    QFETCH(int, length);
    QFETCH(bool, kept);

    QVERIFY(writeConfig(Rows::configHolding(Rows::pathOfLength(length))));
    const QString record = recordFile(QStringLiteral("record.txt"));
    ErrorHandleUIService* service = ErrorHandleUIService::getInstance();
    QVERIFY(service->checkValid(691, QString()));
    {
        TraceCapture trace;
        // Both lengths are refused alike here, as no file has such a name. What was kept shows
        // only at the second call.
        QVERIFY(!service->runNetTriage());
        QCOMPARE(trace.normalized(),
            QStringList(
                {traceEnter(kRun), traceEnter(kGet), traceExit(kGet), traceLine(kRun, kNoTool)}));
    }

    QVERIFY(writeConfig(Rows::configNaming(installTool(QStringLiteral("tool/record args")))));
    TraceCapture trace;
    // If the long path was kept, the corrected Config.xml is not read and the call is refused
    // again; if not, the new tool is found and started. Hence the result is the opposite of
    // `kept`.
    QCOMPARE(service->runNetTriage(), !kept);
    if (kept) {
        // The product's word, result and trace: nothing was started.
        QCOMPARE(trace.normalized(), QStringList({traceEnter(kRun), traceLine(kRun, kNoTool)}));
    } else {
        QCOMPARE(trace.normalized(),
            QStringList({traceEnter(kRun), traceEnter(kGet), traceExit(kGet), traceExit(kRun)}));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 5000);
        QCOMPARE(recorded(record), QStringList {QStringLiteral("691")});
    }
}

void tst_Service::slotDiagnose_data()
{
    QTest::addColumn<bool>("withTool");
    QTest::addColumn<bool>("throughMetaObject");

    QTest::newRow("tool there, direct call") << true << false;
    QTest::newRow("tool there, through the meta-object") << true << true;
    QTest::newRow("no tool, direct call") << false << false;
    QTest::newRow("no tool, through the meta-object") << false << true;
}

void tst_Service::slotDiagnose()
{
    QFETCH(bool, withTool);
    QFETCH(bool, throughMetaObject);

    if (withTool)
        QVERIFY(writeConfig(Rows::configNaming(installTool(QStringLiteral("tool/record args")))));
    const QString record = recordFile(QStringLiteral("record.txt"));
    ErrorHandleUIService* service = ErrorHandleUIService::getInstance();
    QVERIFY(service->checkValid(-12, QString()));

    // Starts as the opposite of what is expected, so a call through the meta-object that succeeds
    // but never fills in the return value fails the comparison.
    bool started = !withTool;
    // A direct connection runs the slot before invokeMethod() returns, which a return value needs.
    // QVERIFY checks only that the slot was found and called; the slot's own answer arrives in
    // `started`.
    if (throughMetaObject)
        QVERIFY(QMetaObject::invokeMethod(
            service, "slotDiagnose", Qt::DirectConnection, Q_RETURN_ARG(bool, started)));
    else
        started = service->slotDiagnose();
    QCOMPARE(started, withTool);
    if (withTool) {
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 5000);
        QCOMPARE(recorded(record), QStringList {QStringLiteral("-12")});
    }
    // Without a tool, `started` is the product's word that nothing was.
}

QTEST_MAIN(tst_Service)
#include "tst_service.moc"
