// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// Runs the demo host as a child process, the way a user or a script does,
// against the plugin as it was built.

#include "AppFolder.h"
#include "QtCompat.h"
#include "QuietTrace.h"
#include "Rows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLibraryInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Test cases put together a command line and an environment, hand them to runHost(), and compare
// the exit code and the tidied output lines with what the data row expects. runHost() blocks until
// the child ends, so a case sees a finished run, except for the detached tool, whose record file
// is waited for separately. Cases that need their own plugin data build a temporary application
// folder and name it in the child's environment only. The expected exit codes are 0 for success, 1
// for an action or fit that failed, 2 for a bad command line, and 3 or 4 for an unusable plugin.
constexpr int kRunTimeoutMs = 30000;

struct HostRun
{
    // The defaults describe a failed run, so a result that was never filled in cannot pass for a
    // good one.
    bool finished = false;
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QStringList out;
    // Without the lines the platform writes about itself.
    QStringList err;
    // Everything, as the person at the terminal sees it.
    QStringList errAll;
    // Why it did not run or finish, if it did not.
    QString error;
};

// Splits at line feeds and drops empty lines, among them the empty piece after the last line feed:
// "a\r\n\r\nb\n" gives "a" and "b". Tests therefore cannot see blank lines in the output.
QStringList lines(const QByteArray& bytes, bool dropNoise)
{
    QStringList result;
    const QStringList all = QString::fromLocal8Bit(bytes).split(QLatin1Char('\n'));
    for (QString line : all) {
        // The carriage return goes first, so that a line holding nothing else counts as empty and
        // the noise check sees the bare text.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || (dropNoise && isPlatformNoise(line)))
            continue;
        result << line;
    }
    return result;
}

// The build tree is the application folder unless a test says otherwise; the
// plugin's debug trace stays out of the way.
QProcessEnvironment hostEnvironment()
{
    // The rest of the caller's environment is kept, since the child needs its search paths and
    // platform settings to start.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A folder inherited from the test runner would otherwise decide which plugin data the host
    // reads. Tests that want their own folder insert the variable again.
    env.remove(QStringLiteral("CORE_PLUGIN_LIBRARY_PATH"));
    // Debug lines on standard error would break the cases that expect exactly one line there, or
    // none. terminalOutput() takes this rule out again because it tests the trace itself.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false"));
    return env;
}

// The default environment is built anew for each call that omits it. QProcess collects both output
// channels while it waits, so a talkative child does not stall on a full pipe, and the output can
// be read after the end.
HostRun runHost(const QStringList& arguments, const QProcessEnvironment& env = hostEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(DEMOHOST_PATH), arguments);
    HostRun run;
    // False means a timeout as well as a program that could not be started; run.error tells the
    // two apart.
    run.finished = process.waitForFinished(kRunTimeoutMs);
    if (!run.finished) {
        // Read before kill(), because the forced end counts as a crash and could replace the
        // reason with its own.
        run.error = process.errorString();
        process.kill();
        // Waits for the killed child to be gone, so that its last output is collected and the
        // QProcess is not destroyed while it still runs.
        process.waitForFinished();
    }
    // The code and the status mean something only for a process that ran to its end, which is why
    // the tests check run.finished before either.
    run.exitCode = process.exitCode();
    run.exitStatus = process.exitStatus();
    run.out = lines(process.readAllStandardOutput(), false);
    // Reading empties the channel, so the bytes are kept once and split twice, with and without
    // the platform's noise.
    const QByteArray err = process.readAllStandardError();
    run.err = lines(err, true);
    run.errAll = lines(err, false);
    return run;
}

QString describe(const HostRun& run)
{
    // The parts for a crash and for an error vanish when they do not apply: a clean run with code
    // 3 starts with just "exit 3". The two outputs go into one arg() call, so a "%5" printed by
    // the host is not taken for a placeholder.
    return QStringLiteral("exit %1%2%3\nstdout: %4\nstderr: %5")
        .arg(run.exitCode)
        .arg(run.exitStatus == QProcess::CrashExit ? QStringLiteral(" (crashed)") : QString())
        .arg(run.error.isEmpty() ? QString() : QStringLiteral(" (") + run.error + QLatin1Char(')'))
        .arg(run.out.join(QStringLiteral(" | ")), run.err.join(QStringLiteral(" | ")));
}

QStringList readLines(const QString& path)
{
    // A file that cannot be opened reads as an empty list, which fails a comparison with an
    // expected argument instead of stopping the test.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return lines(file.readAll(), false);
}

} // namespace

// Qt Test runs the private slots in the order declared, initTestCase() first. A slot ending in
// _data fills the table for the slot of the same name, whose QFETCH names and types must match the
// columns.
class tst_DemoHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void help();

    void badCommandLine_data();
    void badCommandLine();

    void brokenPlugin_data();
    void brokenPlugin();

    void diagnoseStartsTool_data();
    void diagnoseStartsTool();
    void diagnoseWithoutTool();
    void toolConfigAtStart_data();
    void toolConfigAtStart();

    void cancelClosesDialog_data();
    void cancelClosesDialog();

    void screenshot_data();
    void screenshot();

    void checkFit_data();
    void checkFit();

    void terminalOutput_data();
    void terminalOutput();
};

void tst_DemoHost::initTestCase()
{
    // A failure here makes Qt Test skip all the other cases, so an unbuilt binary shows up once,
    // by its path, and not as a failure in each case.
    QVERIFY2(QFileInfo(QStringLiteral(DEMOHOST_PATH)).isExecutable(), DEMOHOST_PATH);
    QVERIFY2(QFileInfo::exists(QStringLiteral(PLUGIN_PATH)), PLUGIN_PATH);
    QVERIFY2(QFileInfo::exists(QStringLiteral(RECORDARGS_PATH)), RECORDARGS_PATH);
}

void tst_DemoHost::help()
{
    const HostRun run = runHost({QStringLiteral("--help")});
    QVERIFY2(run.finished, qPrintable(describe(run)));
    QCOMPARE(run.exitCode, 0);
    // Joined, so that an option is found on whichever line the help text puts it.
    const QString text = run.out.join(QLatin1Char('\n'));
    for (const char* option : {"--language", "--screenshot", "--press", "--plugin"})
        QVERIFY2(text.contains(QLatin1String(option)), option);
}

void tst_DemoHost::badCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("letters") << QStringList {QStringLiteral("abc")};
    QTest::newRow("trailing letters") << QStringList {QStringLiteral("12x")};
    QTest::newRow("beyond 32 bits") << QStringList {QStringLiteral("99999999999")};
    // The largest 32-bit int is 2147483647, so this is the first value above the range; the next
    // row is the first one below it.
    QTest::newRow("just beyond int max") << QStringList {QStringLiteral("2147483648")};
    QTest::newRow("just below int min") << QStringList {QStringLiteral("-2147483649")};
    QTest::newRow("blank around") << QStringList {QStringLiteral(" 12")};
    // One argument that is empty, not an empty list: with no argument at all the host reports 691
    // and succeeds.
    QTest::newRow("empty") << QStringList {QString()};
    QTest::newRow("zero: nothing to report") << QStringList {QStringLiteral("0")};
    QTest::newRow("minus zero") << QStringList {QStringLiteral("-0")};
    // A code and a text are accepted together, as other cases show, so the third positional is the
    // one too many.
    QTest::newRow("three positionals") << QStringList {
        QStringLiteral("691"), QStringLiteral("IDS_ERROR_691"), QStringLiteral("extra")};
    QTest::newRow("unknown button")
        << QStringList {QStringLiteral("--press"), QStringLiteral("sideways")};
    QTest::newRow("unknown option") << QStringList {QStringLiteral("--bogus")};
}

void tst_DemoHost::badCommandLine()
{
    QFETCH(QStringList, arguments);

    const HostRun run = runHost(arguments);
    QVERIFY2(run.finished, qPrintable(describe(run)));
    // Checked before the code, since a crashed process has no meaningful exit code.
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 2);
    // One line and no more: a usage text or a second message after the error would fail here.
    QVERIFY2(run.err.size() == 1, qPrintable(describe(run)));
    QVERIFY(run.err.constFirst().startsWith(QLatin1String("ErrorHandleDemoHost: ")));
    QVERIFY2(run.out.isEmpty(), qPrintable(describe(run)));
}

void tst_DemoHost::brokenPlugin_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("expectedExit");

    // Code 3 stands for a file that does not load as a plugin, whatever the reason. Code 4 needs a
    // real plugin that turns out to be of another kind, as in the last row.
    QTest::newRow("no such file") << QStringLiteral("missing") << 3;
    QTest::newRow("no such base name") << QStringLiteral("missing base name") << 3;
    QTest::newRow("not a library") << QStringLiteral("text") << 3;
    QTest::newRow("library without plugin data") << QStringLiteral("core") << 3;
    QTest::newRow("plugin of another kind") << QStringLiteral("foreign") << 4;
}

void tst_DemoHost::brokenPlugin()
{
    QFETCH(QString, kind);
    QFETCH(int, expectedExit);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    // The platform's file name (lib….so, ….dll), as the build made it.
    const QString fileName = QFileInfo(QStringLiteral(PLUGIN_PATH)).fileName();
    QString path;
    if (kind == QLatin1String("missing")) {
        path = QStringLiteral("/nonexistent/plugins/ErrorHandleUIPlugin/") + fileName;
    } else if (kind == QLatin1String("missing base name")) {
        // Neither prefix nor suffix, so no file name is complete here; the message still has to
        // show the path as it was given.
        path = QStringLiteral("/nonexistent/plugins/ErrorHandleUIPlugin/ErrorHandleUIPlugin");
    } else if (kind == QLatin1String("text")) {
        // The proper library name around the wrong content, so that the name alone gives no ground
        // to refuse it. The file is closed at the end of this block, which puts the text on disk
        // before the host starts.
        path = temp.filePath(fileName);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("This is not a shared library.\n");
    } else if (kind == QLatin1String("core")) {
        path = QStringLiteral(CORE_LIBRARY_PATH);
    } else {
        const QDir formats(
            QtCompat::libraryPath(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats"));
        // QDir sorts by name by default, so the same plugin is picked on each run with the same Qt
        // installation.
        const QStringList found = formats.entryList(QDir::Files);
        if (found.isEmpty())
            QFAIL("No Qt image-format plugin to load in place of ours (Debian package "
                  "libqt5gui5, which scripts/setup.sh brings with qtbase5-dev).");
        path = formats.filePath(found.constFirst());
    }

    // 691 is a valid code, which leaves the plugin as the only thing that can go wrong.
    const HostRun run = runHost({QStringLiteral("--plugin"), path, QStringLiteral("691")});
    QVERIFY2(run.finished, qPrintable(describe(run)));
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, expectedExit);
    QVERIFY2(run.err.size() == 1, qPrintable(describe(run)));
    QVERIFY2(
        run.err.constFirst().contains(QDir::toNativeSeparators(path)), qPrintable(describe(run)));
}

void tst_DemoHost::diagnoseStartsTool_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expectedArgument");

    // No code on the command line: the host falls back to 691, and that is what the tool must
    // receive.
    QTest::newRow("default code") << QStringList {} << QStringLiteral("691");
    QTest::newRow("catalog code") << QStringList {QStringLiteral("651")} << QStringLiteral("651");
    for (const Rows::ErrorCode& row : Rows::errorCodes()) {
        QTest::newRow(row.name) << QStringList {QString::fromLatin1(row.decimal)}
                                << QString::fromLatin1(row.decimal);
    }
    // Only the number reaches the tool; the text is for the dialog.
    QTest::newRow("negative code with text") << QStringList {QStringLiteral("-12"),
        QStringLiteral("The line dropped.")} << QStringLiteral("-12");
    // The tool gets the number written afresh, not the argument as typed, so the sign is gone.
    QTest::newRow("plus sign") << QStringList {QStringLiteral("+800")} << QStringLiteral("800");
    QTest::newRow("german") << QStringList {QStringLiteral("--language"), QStringLiteral("de"),
        QStringLiteral("678")}
                            << QStringLiteral("678");
    QTest::newRow("arabic, options last") << QStringList {QStringLiteral("797"),
        QStringLiteral("--language=ar")} << QStringLiteral("797");
}

void tst_DemoHost::diagnoseStartsTool()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expectedArgument);

    // The recorder in a folder whose name has blanks.
    const AppFolder app(AppFolder::Contents::CopyOfBuild);
    // No --plugin is passed in this case, so the library has to lie in the folder that the
    // environment names.
    QVERIFY(app.isValid() && app.copyPlugin());
    const QString tool = app.copyRecorder(QStringLiteral("Diagnostic Tools/recordargs"));
    QVERIFY(!tool.isEmpty());
    // Replaces the Config.xml copied from the build. It must come after copyRecorder(), which
    // returns the final path with the platform's executable suffix.
    QVERIFY(app.writeConfig(QDir::toNativeSeparators(tool)));
    const QString record = app.path() + QStringLiteral("/arguments.txt");

    QProcessEnvironment env = hostEnvironment();
    env.insert(QStringLiteral("CORE_PLUGIN_LIBRARY_PATH"), app.path());
    // The tool inherits this through the host. Both variables are set for the child only, unlike
    // with AppFolder::activate(), so the test process keeps its own environment.
    env.insert(QStringLiteral("RECORD_ARGS_FILE"), record);

    const HostRun run = runHost(
        QStringList {QStringLiteral("--press"), QStringLiteral("diagnose")} + arguments, env);
    QVERIFY2(run.finished, qPrintable(describe(run)));
    QVERIFY2(
        run.exitStatus == QProcess::NormalExit && run.exitCode == 0, qPrintable(describe(run)));
    QVERIFY2(run.err.isEmpty(), qPrintable(describe(run)));

    // The tool runs detached and may finish after the host.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 10000);
    // The whole list is compared, so a second argument or a stray line fails as well as a wrong
    // code.
    QCOMPARE(readLines(record), QStringList {expectedArgument});
}

void tst_DemoHost::diagnoseWithoutTool()
{
    const AppFolder app(AppFolder::Contents::CopyOfBuild);
    QVERIFY(app.isValid() && app.copyPlugin());
    // The file is valid but names a program that is never created, so what fails is starting the
    // tool and not reading the configuration.
    QVERIFY(app.writeConfig(
        QDir::toNativeSeparators(app.path() + QStringLiteral("/No Tool/NetTriage"))));

    QProcessEnvironment env = hostEnvironment();
    env.insert(QStringLiteral("CORE_PLUGIN_LIBRARY_PATH"), app.path());

    const HostRun run = runHost({QStringLiteral("--press"), QStringLiteral("diagnose")}, env);
    QVERIFY2(run.finished, qPrintable(describe(run)));
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.size() == 1, qPrintable(describe(run)));
    QVERIFY2(run.err.constFirst().contains(QLatin1String("Diagnose")), qPrintable(describe(run)));
}

void tst_DemoHost::toolConfigAtStart_data()
{
    QTest::addColumn<QString>("config"); // "none", or what Config.xml holds
    QTest::addColumn<bool>("toolBeside");
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("rewritten");

    // The comment filled in for %1 is the only difference between the two rows that use this text.
    // It alone decides whether the host may replace the file.
    const QString gone = QStringLiteral("<?xml version=\"1.0\"?>\n<!--%1-->\n<Config>"
                                        "<NetTriagePath>/nonexistent/NetTriage</NetTriagePath>"
                                        "</Config>\n");
    // An unpacked ZIP: no Config.xml, NetTriage at the top of the folder.
    QTest::newRow("none, the tool beside") << QStringLiteral("none") << true << true << true;
    // With no tool to name, the host must not leave a Config.xml behind either.
    QTest::newRow("none, no tool beside") << QStringLiteral("none") << false << false << false;
    // The unpacked folder moved after its first start.
    QTest::newRow("its own, naming a tool that is gone")
        << gone.arg(QStringLiteral(" Written by ErrorHandleDemoHost for the NetTriage beside it. "))
        << true << true << true;
    // What an installer or a person wrote stays, even when it names nothing.
    QTest::newRow("someone else's, naming a tool that is gone")
        << gone.arg(QStringLiteral(" Written by the installer. ")) << true << false << false;
}

// The demo host started in a folder without a Config.xml names the NetTriage
// beside it, so an unpacked ZIP diagnoses at once; a file it did not write
// is never touched.
void tst_DemoHost::toolConfigAtStart()
{
    QFETCH(QString, config);
    QFETCH(bool, toolBeside);
    QFETCH(bool, started);
    QFETCH(bool, rewritten);

    // The ampersand in the folder name has to be escaped in XML, so a path pasted in unescaped
    // would be caught below.
    const AppFolder app(AppFolder::Contents::CopyOfBuild, QStringLiteral("Link & Harbor"));
    QVERIFY(app.isValid() && app.copyPlugin());
    // The copy of the build brings its own Config.xml; without this the "none" rows would test
    // that file instead.
    QVERIFY(app.remove(QStringLiteral("Config.xml")));
    if (config != QLatin1String("none"))
        QVERIFY(app.write(QStringLiteral("Config.xml"), config.toUtf8()));
    const QString tool = toolBeside ? app.copyRecorder(QStringLiteral("NetTriage")) : QString();
    QVERIFY(!toolBeside || !tool.isEmpty());
    const QString record = app.path() + QStringLiteral("/arguments.txt");

    QProcessEnvironment env = hostEnvironment();
    env.insert(QStringLiteral("CORE_PLUGIN_LIBRARY_PATH"), app.path());
    env.insert(QStringLiteral("RECORD_ARGS_FILE"), record);
    const HostRun run = runHost({QStringLiteral("--press"), QStringLiteral("diagnose")}, env);
    QVERIFY2(run.finished, qPrintable(describe(run)));
    QVERIFY2(run.exitStatus == QProcess::NormalExit && run.exitCode == (started ? 0 : 1),
        qPrintable(describe(run)));

    const QByteArray written = AppFolder::readAll(app.configFile());
    if (rewritten) {
        // The expected text is built by hand, independently of any XML writer: ".../Link &
        // Harbor/NetTriage" must appear as ".../Link &amp; Harbor/NetTriage". Searching for the
        // element leaves the rest of the file's layout open.
        QVERIFY2(written.contains("<NetTriagePath>"
                     + QDir::toNativeSeparators(tool)
                           .replace(QLatin1Char('&'), QLatin1String("&amp;"))
                           .toUtf8()
                     + "</NetTriagePath>"),
            written.constData());
    } else if (config == QLatin1String("none")) {
        // Existence is tested, not content, because readAll() returns the same empty bytes for a
        // missing file and an empty one.
        QVERIFY2(!QFileInfo::exists(app.configFile()), written.constData());
    } else {
        QCOMPARE(written, config.toUtf8());
    }
    if (started) {
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 10000);
        QCOMPARE(readLines(record), QStringList {QStringLiteral("691")});
    } else {
        QVERIFY2(!QFileInfo::exists(record), qPrintable(readLines(record).join(QLatin1Char(' '))));
    }
}

void tst_DemoHost::cancelClosesDialog_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("default") << QStringList {};
    QTest::newRow("negative code") << QStringList {QStringLiteral("-12")};
    QTest::newRow("arabic") << QStringList {
        QStringLiteral("--language"), QStringLiteral("ar"), QStringLiteral("619")};
}

void tst_DemoHost::cancelClosesDialog()
{
    QFETCH(QStringList, arguments);

    const HostRun run
        = runHost(QStringList {QStringLiteral("--press"), QStringLiteral("cancel")} + arguments);
    QVERIFY2(run.finished, qPrintable(describe(run)));
    QVERIFY2(
        run.exitStatus == QProcess::NormalExit && run.exitCode == 0, qPrintable(describe(run)));
    QVERIFY2(run.err.isEmpty(), qPrintable(describe(run)));
    // The host's own line is in English whatever the dialog's language, so this holds for the
    // Arabic row too.
    QVERIFY2(run.out.join(QLatin1Char('\n')).contains(QLatin1String("Cancel")),
        qPrintable(describe(run)));
}

void tst_DemoHost::screenshot_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("english") << QStringList {};
    QTest::newRow("german") << QStringList {
        QStringLiteral("--language"), QStringLiteral("de"), QStringLiteral("718")};
    QTest::newRow("arabic") << QStringList {
        QStringLiteral("--language"), QStringLiteral("ar"), QStringLiteral("769")};
    QTest::newRow("then cancel") << QStringList {
        QStringLiteral("--press"), QStringLiteral("cancel")};
}

void tst_DemoHost::screenshot()
{
    QFETCH(QStringList, arguments);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    // The blank in the name checks that the path goes through the command line and the report in
    // one piece.
    const QString file = temp.filePath(QStringLiteral("error dialog.png"));

    const HostRun run = runHost(QStringList {QStringLiteral("--screenshot"), file} + arguments);
    QVERIFY2(run.finished, qPrintable(describe(run)));
    QVERIFY2(
        run.exitStatus == QProcess::NormalExit && run.exitCode == 0, qPrintable(describe(run)));
    // Compares whole lines, so the path must be printed exactly as it was passed.
    QVERIFY2(run.out.contains(QStringLiteral("Screenshot written to ") + file),
        qPrintable(describe(run)));

    QImageReader reader(file);
    // Asked before read(), because format() gives an empty value once the image has been read.
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    // At least the host's window, which is 640 x 420.
    QVERIFY2(image.width() >= 640 && image.height() >= 420,
        qPrintable(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height())));

    // Something was drawn: a blank grab has a handful of colours at most.
    QSet<QRgb> colours;
    // Every third pixel in both directions is enough: at 640 x 420 that is 214 x 140, or 29960
    // samples instead of 268800.
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    }
    QVERIFY2(colours.size() > 16, qPrintable(QString::number(colours.size())));
}

void tst_DemoHost::checkFit_data()
{
    QTest::addColumn<QString>("dpi");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("whole");
    // The demo host turns Qt's scaling on: a ratio of 1 with fonts at 120
    // DPI at 125 %, 2 with fonts at 96 at 150 % and 108 at 225 %.
    for (const char* dpi : {"96", "120", "144", "216"}) {
        // The DPI is part of the row's name, which keeps the names distinct. Qt Test stores the
        // plain C string as a QString, which is what the column holds.
        QTest::addRow("%s DPI, english 691", dpi) << dpi << QStringList {} << true;
        QTest::addRow("%s DPI, german 718", dpi) << dpi
                                                 << QStringList {QStringLiteral("--language"),
                                                        QStringLiteral("de"), QStringLiteral("718")}
                                                 << true;
        QTest::addRow("%s DPI, german 691", dpi)
            << dpi << QStringList {QStringLiteral("--language"), QStringLiteral("de")} << true;
    }
    // Twenty copies of a 23-character sentence make 460 characters, meant not to fit, so the check
    // is shown to report a cut as well as a fit.
    QTest::newRow("120 DPI, a host text too long to show")
        << "120"
        << QStringList {QStringLiteral("691"),
               QStringLiteral("The connection failed. ").repeated(20)}
        << false;
}

// What the host's own check of the dialog's widgets reports: every word of
// a catalog message on screen, and a cut one told as cut.
void tst_DemoHost::checkFit()
{
    QFETCH(QString, dpi);
    QFETCH(QStringList, arguments);
    QFETCH(bool, whole);

    QProcessEnvironment env = hostEnvironment();
    env.insert(QStringLiteral("QT_FONT_DPI"), dpi);
    const HostRun run = runHost(QStringList {QStringLiteral("--check-fit")} + arguments, env);
    QVERIFY2(run.finished, qPrintable(describe(run)));
    // A cut message makes the exit code 1, so a script can tell without reading the report.
    QVERIFY2(run.exitStatus == QProcess::NormalExit && run.exitCode == (whole ? 0 : 1),
        qPrintable(describe(run)));
    // The report goes to standard output when the message fits and to standard error when it is
    // cut; looking in the right one also checks that choice.
    const QString report = (whole ? run.out : run.err).join(QLatin1Char('\n'));
    QVERIFY2(report.contains(whole ? QStringLiteral("Fit: message whole (needs ")
                                   : QStringLiteral("Fit: message CUT (needs ")),
        qPrintable(describe(run)));
    // Required in both outcomes: a message that is too long may lose its own words but must not
    // squeeze the code line or the buttons.
    QVERIFY2(report.contains(QStringLiteral("code line whole, buttons whole")),
        qPrintable(describe(run)));
}

void tst_DemoHost::terminalOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("loggingRules"); // empty: not set
    QTest::addColumn<bool>("traceShown");

    const QStringList cancel {QStringLiteral("--press"), QStringLiteral("cancel")};
    const QStringList traced = cancel + QStringList {QStringLiteral("--trace")};
    QTest::newRow("host lines only") << cancel << QString() << false;
    // Switching debug output on by rule is not enough; without --trace standard error still has to
    // stay empty.
    QTest::newRow("host lines only, debug output on")
        << cancel << QStringLiteral("*.debug=true") << false;
    QTest::newRow("--trace") << traced << QString() << true;
    // The trace goes through Qt's default category, so a rule against that category silences it
    // even when --trace asks for it.
    QTest::newRow("--trace, default category off")
        << traced << QStringLiteral("default.debug=false") << false;
}

// The terminal is the user's: the host's own lines on standard output, the
// plugin's trace on standard error only when asked for.
void tst_DemoHost::terminalOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, loggingRules);
    QFETCH(bool, traceShown);

    QProcessEnvironment env = hostEnvironment();
    // Takes out both the muting rule from hostEnvironment() and one set by the caller, so that the
    // row alone decides.
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    if (!loggingRules.isEmpty())
        env.insert(QStringLiteral("QT_LOGGING_RULES"), loggingRules);
    const HostRun run = runHost(arguments, env);
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(describe(run)));

    const QStringList expectedOut {
        QStringLiteral("Reported error 691 (IDS_ERROR_691); the error dialog is up."),
        QStringLiteral("Pressed Cancel: the error dialog was closed.")};
    // The exact list, in order: an extra line on standard output fails too.
    QCOMPARE(run.out, expectedOut);
    // Taken from the unfiltered lines, so the noise filter cannot hide a trace line.
    const QStringList trace = run.errAll.filter(QStringLiteral("ErrorHandleUIService.cpp"));
    if (traceShown) {
        QVERIFY2(
            trace.contains(QStringLiteral(
                "..\\..\\src\\ErrorHandleUIPlugin\\ErrorHandleUIService.cpp: ShowWindow: enter")),
            qPrintable(describe(run)));
    } else if (arguments.contains(QStringLiteral("--trace"))) {
        // With --trace given, only the plugin's lines are ruled out, and other remarks may appear.
        // The branch below, without --trace, allows nothing at all.
        QVERIFY2(trace.isEmpty(), qPrintable(describe(run)));
    } else {
        // Not even Qt's own remarks about the platform.
        QVERIFY2(run.errAll.isEmpty(), qPrintable(run.errAll.join(QLatin1Char('\n'))));
    }
}

// The windows belong to the child process, so this one needs only a QCoreApplication; QImage reads
// the screenshot without a GUI application.
QTEST_GUILESS_MAIN(tst_DemoHost)

#include "tst_demohost.moc"
