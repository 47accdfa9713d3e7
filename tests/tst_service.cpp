// The error-handling service without its dialog: the singleton, the recorded
// error, Config.xml and starting the diagnostic tool.

#include "ErrorHandleUIService.h"
#include "IUIPlugin.h"
#include "QtCompat.h"
#include "SavedEnvironment.h"
#include "TraceCapture.h"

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

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

const char kEnvName[] = "CORE_PLUGIN_LIBRARY_PATH";
const char kRecordEnv[] = "RECORD_ARGS_FILE";
const char kSecretMark[] = "@SECRET@";
const QString kSecretText = QStringLiteral("/opt/from-an-external-entity");
const QString kRun = QStringLiteral("runNetTriage");
const QString kGet = QStringLiteral("getNetTriagePath");
const QString kCheck = QStringLiteral("checkValid");
const QString kNoTool = QStringLiteral("file doesn't exist, exit");

QByteArray configNaming(const QString& tool)
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n"
                             "    <NetTriagePath>")
        + tool.toHtmlEscaped().toUtf8() + QByteArrayLiteral("</NetTriagePath>\n</Config>\n");
}

// UTF-16 with its byte order mark, as Notepad saves it.
QByteArray utf16(const QString& text, QSysInfo::Endian order)
{
    QByteArray bytes;
    for (const QChar unit : QChar(0xFEFF) + text) {
        const char high = char(unit.unicode() >> 8);
        const char low = char(unit.unicode() & 0xFF);
        bytes.append(order == QSysInfo::BigEndian ? high : low);
        bytes.append(order == QSysInfo::BigEndian ? low : high);
    }
    return bytes;
}

QString missingMessage(const QString& path)
{
    return QStringLiteral("File %1 does not exist").arg(path);
}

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

    void runNetTriage_data();
    void runNetTriage();
    void runNetTriageCachesPath();
    void runNetTriageRefuses_data();
    void runNetTriageRefuses();
    void runNetTriageNotExecutable();
    void slotDiagnose_data();
    void slotDiagnose();

private:
    static void addConfigRows(bool contentOnly);
    QString configPath() const;
    bool writeConfig(const QByteArray& content) const;
    QString installTool(const QString& relativePath) const;
    QString recordFile(const QString& name);
    static QStringList recorded(const QString& file);
    QByteArray withSecret(QByteArray content) const;

    std::unique_ptr<QTemporaryDir> m_tmp;
    SavedEnvironment m_env {kEnvName, kRecordEnv};
    QString m_savedCwd;
};

void tst_Service::initTestCase()
{
    m_savedCwd = QDir::currentPath();
    QVERIFY(QFileInfo(QStringLiteral(EH_RECORDARGS_PATH)).isExecutable());
}

void tst_Service::init()
{
    ErrorHandleUIService::destroyInstance();
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    QVERIFY(QDir().mkpath(QFileInfo(configPath()).absolutePath()));
    qputenv(kEnvName, QFile::encodeName(m_tmp->path()));
    // Where an external entity in a test document points.
    QFile secret(m_tmp->filePath(QStringLiteral("secret.txt")));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write(kSecretText.toUtf8());
}

void tst_Service::cleanup()
{
    ErrorHandleUIService::destroyInstance();
    QDir::setCurrent(m_savedCwd);
    m_env.restore();
    m_tmp.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a test left a window behind");
}

QString tst_Service::configPath() const
{
    return m_tmp->path() + QStringLiteral("/plugins/ErrorHandleUIPlugin/Config.xml");
}

bool tst_Service::writeConfig(const QByteArray& content) const
{
    QFile file(configPath());
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(content) == content.size();
}

// A copy of the recording tool, ready to start (".exe" added on Windows).
QString tst_Service::installTool(const QString& relativePath) const
{
    const QString path = m_tmp->filePath(relativePath + QStringLiteral(EH_EXE_SUFFIX));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(EH_RECORDARGS_PATH), path))
        return QString();
    QFile::setPermissions(path,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
            | QFileDevice::ExeOther);
    return path;
}

// The file the next started tool writes its arguments to.
QString tst_Service::recordFile(const QString& name)
{
    const QString path = m_tmp->filePath(name);
    QFile::remove(path);
    qputenv(kRecordEnv, QFile::encodeName(path));
    return path;
}

QStringList tst_Service::recorded(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {QStringLiteral("<unreadable>")};
    QString text = QString::fromUtf8(in.readAll());
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

QByteArray tst_Service::withSecret(QByteArray content) const
{
    const QByteArray url
        = QUrl::fromLocalFile(m_tmp->filePath(QStringLiteral("secret.txt"))).toEncoded();
    return content.replace(kSecretMark, url);
}

// --- The singleton ----------------------------------------------------------

void tst_Service::singletonSameInstance()
{
    ErrorHandleUIService* first = ErrorHandleUIService::getInstance();
    QVERIFY(first);
    QCOMPARE(ErrorHandleUIService::getInstance(), first);
    QCOMPARE(first->parent(), nullptr);
    // One service object in the process.
    QCOMPARE(first->findChildren<ErrorHandleUIService*>().size(), 0);
}

void tst_Service::singletonDestroy()
{
    ErrorHandleUIService::destroyInstance(); // none yet: harmless
    QPointer<ErrorHandleUIService> first = ErrorHandleUIService::getInstance();
    QVERIFY(first);
    QSignalSpy destroyed(first.data(), &QObject::destroyed);
    ErrorHandleUIService::destroyInstance();
    QCOMPARE(destroyed.count(), 1);
    QVERIFY(first.isNull());
    ErrorHandleUIService::destroyInstance();
    ErrorHandleUIService::destroyInstance();
    QCOMPARE(destroyed.count(), 1);

    QPointer<ErrorHandleUIService> second = ErrorHandleUIService::getInstance();
    QVERIFY(second);
    QCOMPARE(ErrorHandleUIService::getInstance(), second.data());
}

void tst_Service::singletonFreshRecord()
{
    const QString toolA = installTool(QStringLiteral("a/record args"));
    const QString toolB = installTool(QStringLiteral("b/record args"));
    QVERIFY(!toolA.isEmpty() && !toolB.isEmpty());
    QVERIFY(writeConfig(configNaming(toolA)));

    ErrorHandleUIService* service = ErrorHandleUIService::getInstance();
    QVERIFY(service->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    QString record = recordFile(QStringLiteral("first.txt"));
    QVERIFY(service->runNetTriage());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 5000);
    QCOMPARE(recorded(record), QStringList {QStringLiteral("691")});

    // A new service knows neither the code nor the tool the old one used.
    ErrorHandleUIService::destroyInstance();
    QVERIFY(writeConfig(configNaming(toolB)));
    QFile::remove(toolA);
    service = ErrorHandleUIService::getInstance();
    QVERIFY(service);
    record = recordFile(QStringLiteral("second.txt"));
    TraceCapture trace;
    QVERIFY(service->runNetTriage());
    QCOMPARE(trace.normalized(),
        QStringList({traceEnter(kRun), traceEnter(kGet), traceExit(kGet), traceExit(kRun)}));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 5000);
    QCOMPARE(recorded(record), QStringList {QStringLiteral("0")});
}

void tst_Service::metacast_data()
{
    QTest::addColumn<QByteArray>("name");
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
    void* got = service->qt_metacast(name.isNull() ? nullptr : name.constData());
    void* object = static_cast<QObject*>(service);
    void* interface = static_cast<IErrorHandleUIService*>(service);
    QVERIFY(object != interface);

    if (view == QLatin1String("object"))
        QCOMPARE(got, object);
    else if (view == QLatin1String("interface"))
        QCOMPARE(got, interface);
    else
        QCOMPARE(got, nullptr);

    // How the host reaches it.
    QObject* asObject = service;
    QCOMPARE(static_cast<void*>(qobject_cast<IErrorHandleUIService*>(asObject)), interface);
}

void tst_Service::metaObjectShape()
{
    const QMetaObject* meta = ErrorHandleUIService::getInstance()->metaObject();
    QCOMPARE(meta->className(), "ErrorHandleUIService");
    QCOMPARE(meta->superClass(), &QObject::staticMetaObject);

    QStringList names;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        QCOMPARE(method.methodType(), QMetaMethod::Slot);
        QCOMPARE(method.access(), QMetaMethod::Public);
        names << QString::fromLatin1(method.methodSignature());
    }
    QCOMPARE(names,
        QStringList({QStringLiteral("slotDiagnose()"), QStringLiteral("slotDlgCloseEvent()"),
            QStringLiteral("slotCloseDialog()")}));
    QCOMPARE(meta->method(meta->methodOffset()).returnType(), int(QMetaType::Bool));
}

// --- checkValid ---------------------------------------------------------------

void tst_Service::checkValid_data()
{
    QTest::addColumn<bool>("recordFirst");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("toolGets");

    const QStringList enterOnly {traceEnter(kCheck)};
    const QStringList enterExit {traceEnter(kCheck), traceExit(kCheck)};
    QTest::newRow("691 with a key")
        << false << 691 << "IDS_ERROR_691" << true << enterOnly << "691";
    QTest::newRow("-12 with no message") << false << -12 << "" << true << enterOnly << "-12";
    QTest::newRow("-1 with a text")
        << false << -1 << "Keine Verbindung" << true << enterOnly << "-1";
    QTest::newRow("INT_MIN") << false << INT_MIN << "x" << true << enterOnly
                             << QString::number(INT_MIN);
    QTest::newRow("INT_MAX") << false << INT_MAX << "x" << true << enterOnly
                             << QString::number(INT_MAX);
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
        TraceCapture trace;
        QCOMPARE(service->checkValid(code, message), expected);
        QCOMPARE(trace.normalized(), lines);
    }

    // The recorded code is what the tool is started with.
    const QString tool = installTool(QStringLiteral("tool/record args"));
    QVERIFY(writeConfig(configNaming(tool)));
    const QString record = recordFile(QStringLiteral("record.txt"));
    QVERIFY(service->runNetTriage());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 5000);
    QCOMPARE(recorded(record), QStringList {toolGets});
}

// --- Config.xml -----------------------------------------------------------------

void tst_Service::addConfigRows(bool contentOnly)
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");

    const QByteArray head("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    const auto file = [](const char* name, const QByteArray& content, const QString& expected) {
        QTest::newRow(name) << QStringLiteral("file") << content << expected;
    };

    if (!contentOnly) {
        QTest::newRow("missing file") << "missing" << QByteArray() << QString();
        QTest::newRow("folder named Config.xml") << "folder" << QByteArray() << QString();
        QTest::newRow("unreadable file")
            << "unreadable" << configNaming(QStringLiteral("/opt/tool")) << QString();
    }

    QFile shipped(QStringLiteral(EH_SOURCE_DIR "/data/Config.xml"));
    if (shipped.open(QIODevice::ReadOnly))
        file("config shipped for Windows", shipped.readAll(),
            QStringLiteral("C:\\Program Files (x86)\\Quillfen\\LinkHarbor\\NetTriage.exe"));

    file("three levels deep",
        head
            + "<Config><Tools><Diagnosis><NetTriagePath>/opt/net triage/run</NetTriagePath>"
              "</Diagnosis></Tools></Config>",
        QStringLiteral("/opt/net triage/run"));
    file("name differs in case", head + "<Config><nettriagepath>/opt/tool</nettriagepath></Config>",
        QString());
    file("two elements: the first",
        head
            + "<Config><NetTriagePath>/opt/first</NetTriagePath>"
              "<NetTriagePath>/opt/second</NetTriagePath></Config>",
        QStringLiteral("/opt/first"));
    file("first one is empty",
        head + "<Config><NetTriagePath/><NetTriagePath>/opt/second</NetTriagePath></Config>",
        QString());
    file("broken before the element",
        head + "<Config><Broken attr=></Broken><NetTriagePath>/opt/tool</NetTriagePath></Config>",
        QString());
    file("mismatched tag before the element",
        head + "<Config><a></b><NetTriagePath>/opt/tool</NetTriagePath></Config>", QString());
    file("broken after the element",
        head + "<Config><NetTriagePath>/opt/tool</NetTriagePath><oops <</Config>",
        QStringLiteral("/opt/tool"));
    file("text kept as written", head + "<Config><NetTriagePath>  /x  </NetTriagePath></Config>",
        QStringLiteral("  /x  "));
    // A broken element gives no path rather than the part before the fault.
    file("child element inside",
        head + "<Config><NetTriagePath>/opt/<b>bold</b>tool</NetTriagePath></Config>", QString());
    file("undefined entity inside",
        head + "<Config><NetTriagePath>/opt/diag&x;.exe</NetTriagePath></Config>", QString());
    file("mismatched end tag", head + "<Config><NetTriagePath>/opt/tool</NetTriagePat></Config>",
        QString());
    file("comment inside",
        head + "<Config><NetTriagePath>/opt/<!-- note -->tool</NetTriagePath></Config>",
        QStringLiteral("/opt/tool"));
    file("entity and character references",
        head
            + "<Config><NetTriagePath>C:\\Tools &amp; More\\&#x4E0D;&#233;.exe</NetTriagePath>"
              "</Config>",
        QStringLiteral("C:\\Tools & More\\") + QChar(0x4E0D) + QChar(0xE9)
            + QStringLiteral(".exe"));
    file("CDATA", head + "<Config><NetTriagePath><![CDATA[/opt/a<b>&c]]></NetTriagePath></Config>",
        QStringLiteral("/opt/a<b>&c"));
    file("namespaced element",
        head + "<Config><a:NetTriagePath xmlns:a=\"urn:x\">/opt/ns</a:NetTriagePath></Config>",
        QStringLiteral("/opt/ns"));
    file("default namespace",
        head + "<Config xmlns=\"urn:x\"><NetTriagePath>/opt/ns</NetTriagePath></Config>",
        QStringLiteral("/opt/ns"));
    file("root element itself", head + "<NetTriagePath>/opt/root</NetTriagePath>",
        QStringLiteral("/opt/root"));
    file("no XML declaration", "<Config><NetTriagePath>/opt/tool</NetTriagePath></Config>",
        QStringLiteral("/opt/tool"));
    file("empty file", QByteArray(), QString());
    file("only the declaration", head, QString());
    file("not XML",
        QByteArray("\x7f"
                   "ELF\x02\x01\x01\0\0\0\xff\xfe<<>>&&",
            18),
        QString());
    file("plain text", "/opt/tool\n", QString());
    file("truncated in the start tag", head + "<Config><NetTriageP", QString());
    // Never a path cut short.
    file("truncated inside the text", head + "<Config><NetTriagePath>/opt/to", QString());
    file("truncated before the element", head + "<Config>\n    ", QString());
    file("CRLF line ends",
        head + "<Config>\r\n    <NetTriagePath>/opt/tool</NetTriagePath>\r\n</Config>\r\n",
        QStringLiteral("/opt/tool"));
    file("UTF-8 with byte order mark",
        "\xef\xbb\xbf" + head + "<Config><NetTriagePath>/opt/Jürgen</NetTriagePath></Config>",
        QStringLiteral("/opt/Jürgen"));
    file("ISO-8859-1 declared",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Config><NetTriagePath>/opt/J\xfcrgen"
        "</NetTriagePath></Config>",
        QStringLiteral("/opt/Jürgen"));

    // What Windows editors write as "Unicode".
    const QString wide = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Config>\n"
        "    <NetTriagePath>C:\\Diagnose\\NetTriage.exe</NetTriagePath>\n</Config>\n");
    const QString wideExpected = QStringLiteral("C:\\Diagnose\\NetTriage.exe");
    file("UTF-16LE with byte order mark", utf16(wide, QSysInfo::LittleEndian), wideExpected);
    file("UTF-16BE with byte order mark", utf16(wide, QSysInfo::BigEndian), wideExpected);
    QString wideCrLf = wide;
    wideCrLf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    file("UTF-16LE with byte order mark and CRLF", utf16(wideCrLf, QSysInfo::LittleEndian),
        wideExpected);
    // U+4E0D and U+010D have 0x0D as one of their bytes.
    const QString odd = QStringLiteral("C:\\") + QChar(0x4E0D) + QStringLiteral("\\")
        + QChar(0x010D) + QStringLiteral("tecka.exe");
    QString wideOdd = wide;
    wideOdd.replace(wideExpected, odd);
    file("UTF-16LE path with a 0x0D byte", utf16(wideOdd, QSysInfo::LittleEndian), odd);

    // Hostile or odd documents: no crash, no hang.
    QByteArray deep = head;
    const int levels = 100000;
    for (int i = 0; i < levels; ++i)
        deep += "<a>";
    deep += "<NetTriagePath>/opt/deep</NetTriagePath>";
    for (int i = 0; i < levels; ++i)
        deep += "</a>";
    file("100000 levels deep", deep, QStringLiteral("/opt/deep"));
    QByteArray deepOpen = head;
    for (int i = 0; i < levels; ++i)
        deepOpen += "<a>";
    file("100000 levels never closed", deepOpen, QString());

    QByteArray huge = head + "<Config>\n";
    const QByteArray pad("<Padding note=\"fill\">0123456789abcdef</Padding>\n");
    huge.reserve(21 * 1024 * 1024);
    while (huge.size() < 20 * 1024 * 1024)
        huge += pad;
    huge += "<NetTriagePath>/opt/after-padding</NetTriagePath></Config>\n";
    file("20 MB of padding first", huge, QStringLiteral("/opt/after-padding"));

    file("DOCTYPE alone",
        head + "<!DOCTYPE Config>\n<Config><NetTriagePath>/opt/tool</NetTriagePath></Config>",
        QString());
    file("internal entity",
        head
            + "<!DOCTYPE Config [<!ENTITY tool \"/opt/evil\">]>\n"
              "<Config><NetTriagePath>&tool;</NetTriagePath></Config>",
        QString());
    file("internal entity not used",
        head
            + "<!DOCTYPE Config [<!ENTITY tool \"/opt/evil\">]>\n"
              "<Config><NetTriagePath>/opt/tool</NetTriagePath></Config>",
        QString());
    QByteArray laughs = head + "<!DOCTYPE Config [\n<!ENTITY l0 \"ha\">\n";
    for (int i = 1; i <= 30; ++i)
        laughs += QByteArray("<!ENTITY l") + QByteArray::number(i) + " \"" + QByteArray("&l")
            + QByteArray::number(i - 1) + ";" + QByteArray("&l") + QByteArray::number(i - 1)
            + ";\">\n";
    laughs += "]>\n<Config><NetTriagePath>&l30;</NetTriagePath></Config>\n";
    file("billion laughs", laughs, QString());
    file("external entity to a file that exists",
        head + "<!DOCTYPE Config [<!ENTITY ext SYSTEM \"" + kSecretMark
            + "\">]>\n<Config><NetTriagePath>&ext;</NetTriagePath></Config>",
        QString());
    file("external DTD",
        head + "<!DOCTYPE Config SYSTEM \"" + kSecretMark
            + "\">\n<Config><NetTriagePath>/opt/tool</NetTriagePath></Config>",
        QString());
    file("undeclared entity", head + "<Config><NetTriagePath>&tool;</NetTriagePath></Config>",
        QString());
}

void tst_Service::getNetTriagePath_data()
{
    addConfigRows(false);
}

void tst_Service::getNetTriagePath()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);

    const QString path = configPath();
    QStringList lines {traceEnter(kGet)};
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
#ifdef Q_OS_UNIX
        if (::geteuid() == 0)
            QSKIP("file permissions do not stop root");
#else
        // Permissions there are ACLs; Qt can only make the file read-only.
        QSKIP("no portable way to make a file unreadable");
#endif
        QVERIFY(writeConfig(content));
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        lines << openErrorMessage(path);
    }

    ErrorHandleUIService* service = ErrorHandleUIService::getInstance();
    QVERIFY(service);
    TraceCapture trace;
    QElapsedTimer timer;
    timer.start();
    const QString result = service->getNetTriagePath();
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(result, expected);
    QCOMPARE(trace.normalized(), lines);
    QVERIFY(!result.contains(kSecretText));
}

void tst_Service::getNetTriagePathNonAsciiFolder_data()
{
    QTest::addColumn<QByteArray>("localeCodec");

    QTest::newRow("UTF-8 locale") << QByteArray("UTF-8");
    // Windows hands out the ANSI code page as the local 8-bit encoding.
    QTest::newRow("Windows-1252 locale") << QByteArray("Windows-1252");
}

void tst_Service::getNetTriagePathNonAsciiFolder()
{
    QFETCH(QByteArray, localeCodec);

    // The local 8-bit encoding names files and the environment here, so
    // everything is made under it and removed before it is reset.
    const QtCompat::LocaleEncoding encoding(localeCodec);
    if (!encoding.isActive())
        QSKIP("this Qt takes the system's local 8-bit encoding and has no other to switch to");
    const QString folder = m_tmp->filePath(QStringLiteral("Jürgen Müller"));
    struct Restore
    {
        QString folder;
        ~Restore() { QDir(folder).removeRecursively(); }
    } restore {folder};
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/plugins/ErrorHandleUIPlugin")));
    qputenv(kEnvName, QFile::encodeName(folder));
    QCOMPARE(qEnvironmentVariable(kEnvName), folder);

    // The messages name the file as it is, whatever the local encoding.
    const QString path = folder + QStringLiteral("/plugins/ErrorHandleUIPlugin/Config.xml");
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
    config.write(configNaming(QStringLiteral("/opt/tool")));
    config.close();
    {
        TraceCapture trace;
        QCOMPARE(service->getNetTriagePath(), QStringLiteral("/opt/tool"));
        QCOMPARE(trace.normalized(), QStringList({traceEnter(kGet), traceExit(kGet)}));
    }
}

void tst_Service::readNetTriagePath_data()
{
    addConfigRows(true);
}

void tst_Service::readNetTriagePath()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);

    QByteArray bytes = withSecret(content);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    TraceCapture trace;
    QCOMPARE(ErrorHandleUIService::readNetTriagePath(&buffer), expected);
    QCOMPARE(trace.normalized(), QStringList());
}

void tst_Service::readNetTriagePathNull()
{
    TraceCapture trace;
    QCOMPARE(ErrorHandleUIService::readNetTriagePath(nullptr), QString());
    QCOMPARE(trace.normalized(), QStringList());
}

// --- runNetTriage ---------------------------------------------------------------

void tst_Service::runNetTriage_data()
{
    QTest::addColumn<int>("code");

    QTest::newRow("691") << 691;
    QTest::newRow("-12") << -12;
    QTest::newRow("-1") << -1;
    QTest::newRow("INT_MIN") << INT_MIN;
    QTest::newRow("INT_MAX") << INT_MAX;
}

void tst_Service::runNetTriage()
{
    QFETCH(int, code);

    const QString tool = installTool(QStringLiteral("tool dir with blanks/record args"));
    QVERIFY(!tool.isEmpty());
    QVERIFY(writeConfig(configNaming(tool)));
    const QString record = recordFile(QStringLiteral("record.txt"));

    ErrorHandleUIService* service = ErrorHandleUIService::getInstance();
    QVERIFY(service->checkValid(code, QStringLiteral("IDS_ERROR_691")));
    TraceCapture trace;
    QVERIFY(service->runNetTriage());
    QCOMPARE(trace.normalized(),
        QStringList({traceEnter(kRun), traceEnter(kGet), traceExit(kGet), traceExit(kRun)}));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 5000);
    QCOMPARE(recorded(record), QStringList {QString::number(code)});
}

void tst_Service::runNetTriageCachesPath()
{
    const QString tool = installTool(QStringLiteral("tool dir with blanks/record args"));
    QVERIFY(writeConfig(configNaming(tool)));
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
    record = recordFile(QStringLiteral("third.txt"));
    {
        TraceCapture trace;
        QVERIFY(!service->runNetTriage());
        QCOMPARE(trace.normalized(), QStringList({traceEnter(kRun), traceLine(kRun, kNoTool)}));
    }
    QTest::qWait(300);
    QVERIFY(!QFile::exists(record));
}

void tst_Service::runNetTriageRefuses_data()
{
    // "@TMP@" stands for the test's temporary folder; a null tool means no
    // Config.xml at all.
    QTest::addColumn<QString>("tool");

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
    QVERIFY(QDir::setCurrent(m_tmp->path()));

    QStringList lines {traceEnter(kRun), traceEnter(kGet)};
    if (tool.isNull()) {
        lines << missingMessage(configPath());
    } else {
        tool.replace(QStringLiteral("@TMP@"), m_tmp->path());
        QVERIFY(writeConfig(configNaming(tool)));
        lines << traceExit(kGet);
    }
    lines << traceLine(kRun, kNoTool);

    const QString record = recordFile(QStringLiteral("record.txt"));
    ErrorHandleUIService* service = ErrorHandleUIService::getInstance();
    QVERIFY(service->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    TraceCapture trace;
    QVERIFY(!service->runNetTriage());
    QCOMPARE(trace.normalized(), lines);
    QTest::qWait(300);
    QVERIFY(!QFile::exists(record));
}

void tst_Service::runNetTriageNotExecutable()
{
    const QString tool = installTool(QStringLiteral("tool dir with blanks/record args"));
    QVERIFY(QFile::setPermissions(tool,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
            | QFileDevice::ReadOther));
    QVERIFY(writeConfig(configNaming(tool)));
    const QString record = recordFile(QStringLiteral("record.txt"));

    ErrorHandleUIService* service = ErrorHandleUIService::getInstance();
    QVERIFY(service->checkValid(691, QString()));
    TraceCapture trace;
    QVERIFY(!service->runNetTriage());
    QCOMPARE(trace.normalized(),
        QStringList({traceEnter(kRun), traceEnter(kGet), traceExit(kGet), traceExit(kRun)}));
    QTest::qWait(300);
    QVERIFY(!QFile::exists(record));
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
        QVERIFY(writeConfig(configNaming(installTool(QStringLiteral("tool/record args")))));
    const QString record = recordFile(QStringLiteral("record.txt"));
    ErrorHandleUIService* service = ErrorHandleUIService::getInstance();
    QVERIFY(service->checkValid(-12, QString()));

    bool started = !withTool;
    if (throughMetaObject)
        QVERIFY(QMetaObject::invokeMethod(
            service, "slotDiagnose", Qt::DirectConnection, Q_RETURN_ARG(bool, started)));
    else
        started = service->slotDiagnose();
    QCOMPARE(started, withTool);
    if (withTool) {
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 5000);
        QCOMPARE(recorded(record), QStringList {QStringLiteral("-12")});
    } else {
        QTest::qWait(300);
        QVERIFY(!QFile::exists(record));
    }
}

QTEST_MAIN(tst_Service)
#include "tst_service.moc"
