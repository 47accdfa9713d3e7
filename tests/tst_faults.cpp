// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// What a host, its user or its installation can do to the plugin that must
// not take the host down: the service released under its dialog, the main
// window destroyed under it, calls in bursts, odd tools and broken Config.xml
// files. The plugin is loaded with QPluginLoader and reached through the host
// interfaces; every case ends with the host alive and nothing started that
// Config.xml did not name.
#include "AppFolder.h"
#include "ErrorDialogs.h"
#include "NothingStarted.h"
#include "PluginFixture.h"
#include "Rows.h"
#include "SavedEnvironment.h"
#include "TraceCapture.h"
#include "UnreadableFile.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <climits>
#include <optional>
#include <utility>

namespace {

const char kDiagnoseButton[] = "ErrorHandle_buttonDiagnose";
const char kCancelButton[] = "ErrorHandle_buttonCancel";

// A copy of the recorder below `app` whose path is `length` characters long,
// in folders of 200; empty if it could not be made.
QString recorderAtLength(const AppFolder& app, int length)
{
    const QString suffix = QStringLiteral(EH_EXE_SUFFIX);
    const int room = length - int(app.path().size()) - 1 - int(suffix.size());
    QString relative;
    // No name longer than NAME_MAX.
    while (room - relative.size() > 255)
        relative += QString(200, QLatin1Char('d')) + QLatin1Char('/');
    relative += QString(room - int(relative.size()), QLatin1Char('t'));
    const QString target = app.path() + QLatin1Char('/') + relative + suffix;
    // Written here: QFile::copy() puts a temporary file beside the target,
    // whose path could be longer than the system takes.
    const QByteArray program = AppFolder::readAll(QStringLiteral(EH_RECORDARGS_PATH));
    QFile file(target);
    if (program.isEmpty() || !QDir().mkpath(QFileInfo(target).path())
        || !file.open(QIODevice::WriteOnly) || file.write(program) != program.size())
        return QString();
    file.close();
    const bool ok = file.setPermissions(
        file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    return ok ? target : QString();
}

} // namespace

class tst_Faults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void releaseUnderShownDialog_data();
    void releaseUnderShownDialog();
    void releaseUnderHiddenDialog_data();
    void releaseUnderHiddenDialog();
    void mainWindowDestroyedUnderDialog_data();
    void mainWindowDestroyedUnderDialog();
    void showWindowBurst_data();
    void showWindowBurst();
    void oddTools_data();
    void oddTools();
    void toolPaths_data();
    void toolPaths();
    void textAroundToolPath_data();
    void textAroundToolPath();
    void brokenConfig_data();
    void brokenConfig();
    void longToolPath_data();
    void longToolPath();
    void extremeErrorCodes_data();
    void extremeErrorCodes();

private:
    IErrorHandleUIService* service() const { return m_fixture.service(); }
    IUIPlugin* plugin() const { return m_fixture.plugin(); }
    QTimer* closeTimer() const
    {
        QObject* object = m_fixture.serviceObject();
        return object ? object->findChild<QTimer*>() : nullptr;
    }
    // `mainWindow` shown, error 691 reported and its dialog shown over it;
    // null if not.
    QDialog* show691(QWidget& mainWindow) const
    {
        mainWindow.show();
        if (!service()->checkValid(691, QStringLiteral("IDS_ERROR_691"))
            || !plugin()->ShowWindow(&mainWindow, QRect()))
            return nullptr;
        return visibleErrorDialogs(&mainWindow).value(0);
    }

    PluginFixture m_fixture;
    std::optional<AppFolder> m_app;
    SavedEnvironment m_env {"CORE_PLUGIN_LIBRARY_PATH", "RECORD_ARGS_FILE", "PATH"};
    QString m_savedCurrentDir;
};

void tst_Faults::initTestCase()
{
    QVERIFY2(m_fixture.instance(), qPrintable(m_fixture.loader().errorString()));
    QVERIFY(plugin());
    // The traces are tested elsewhere; here they would only slow the bursts.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    m_savedCurrentDir = QDir::currentPath();
}

void tst_Faults::init()
{
    // A fresh service for every case: it keeps the tool path once read.
    plugin()->Release();
    QVERIFY(service());
    // Config.xml names the recorder unless a case writes its own folder.
    m_app.emplace();
    QVERIFY(m_app->activateWithRecorder());
}

void tst_Faults::cleanup()
{
    plugin()->Release();
    settleEvents();
    m_env.restore();
    QDir::setCurrent(m_savedCurrentDir);
    m_app.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// The host releases the service while its dialog is up; the dialog belongs to
// the host's window and stays. Its buttons must still be safe to press: the
// connections to the deleted service are gone, so Diagnose does nothing and
// Cancel or closing the window closes it.
void tst_Faults::releaseUnderShownDialog_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<bool>("staysOpen");

    QTest::newRow("Diagnose") << QString::fromLatin1(kDiagnoseButton) << true;
    QTest::newRow("Cancel") << QString::fromLatin1(kCancelButton) << false;
    QTest::newRow("window closed") << QString() << false;
}

void tst_Faults::releaseUnderShownDialog()
{
    QFETCH(QString, press);
    QFETCH(bool, staysOpen);

    const AppFolder& app = *m_app;

    QWidget mainWindow;
    QPointer<QDialog> dialog = show691(mainWindow);
    QVERIFY(dialog);

    plugin()->Release();
    settleEvents();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());

    if (press.isEmpty()) {
        dialog->close();
    } else {
        auto* button = dialog->findChild<QPushButton*>(press);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    settleEvents();
    // No service is left to say whether anything started.
    QVERIFY2(staysUnwritten(app.recordFile()), "an orphaned dialog started the tool");
    QCOMPARE(!dialog.isNull() && dialog->isVisible(), staysOpen);

    // The host can still use the plugin, and the orphan does not get in the way.
    QVERIFY(service());
    QVERIFY(service()->checkValid(692, QStringLiteral("IDS_ERROR_692")));
    QVERIFY(plugin()->ShowWindow(&mainWindow, QRect()));
    QDialog* fresh = newestDialog(&mainWindow);
    QVERIFY(fresh);
    QVERIFY(fresh->isVisible());
    auto* diagnose = fresh->findChild<QPushButton*>(QString::fromLatin1(kDiagnoseButton));
    QVERIFY(diagnose);
    if (dialog) {
        QVERIFY(fresh != dialog);
        // The user may still dismiss the orphan.
        auto* cancel = dialog->findChild<QPushButton*>(QString::fromLatin1(kCancelButton));
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        settleEvents();
        QVERIFY(dialog.isNull());
    }
    QTest::mouseClick(diagnose, Qt::LeftButton);
    QTRY_VERIFY(app.recorded());
    QCOMPARE(app.recordedArgs(), QByteArray("692\n"));
}

// A dialog that is hidden (Diagnose started the tool, or the host called
// Hide()) when the service is released can never be shown or closed again:
// nobody holds it any more. It must not stay under the main window.
void tst_Faults::releaseUnderHiddenDialog_data()
{
    QTest::addColumn<bool>("byDiagnose");

    QTest::newRow("hidden by Diagnose") << true;
    QTest::newRow("hidden by Hide()") << false;
}

void tst_Faults::releaseUnderHiddenDialog()
{
    QFETCH(bool, byDiagnose);

    const AppFolder& app = *m_app;

    QWidget mainWindow;
    QPointer<QDialog> dialog = show691(mainWindow);
    QVERIFY(dialog);

    if (byDiagnose) {
        auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(kDiagnoseButton));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(app.recorded());
        QCOMPARE(app.recordedArgs(), QByteArray("691\n"));
    } else {
        plugin()->Hide();
    }
    settleEvents();
    QVERIFY(dialog);
    QVERIFY(dialog->isHidden());

    plugin()->Release();
    settleEvents();
    QVERIFY2(dialog.isNull(), "a hidden dialog outlived the service under the main window");
    QCOMPARE(errorDialogs(&mainWindow).size(), 0);
}

// The host destroys its main window, and with it the dialog, while the close
// timer runs. The next tick, whether it comes from the timer or is invoked
// directly, must find nothing to do and stop the timer.
void tst_Faults::mainWindowDestroyedUnderDialog_data()
{
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("waitForTimer");

    QTest::newRow("shown, timer ticks") << false << true;
    QTest::newRow("shown, tick invoked") << false << false;
    QTest::newRow("hidden, timer ticks") << true << true;
    QTest::newRow("hidden, tick invoked") << true << false;
}

void tst_Faults::mainWindowDestroyedUnderDialog()
{
    QFETCH(bool, hidden);
    QFETCH(bool, waitForTimer);

    QTimer* timer = closeTimer();
    QVERIFY(timer);

    QPointer<QWidget> mainWindow = new QWidget;
    QPointer<QDialog> dialog = show691(*mainWindow);
    QVERIFY(dialog);
    if (hidden) {
        plugin()->Hide();
        QVERIFY(dialog->isHidden());
    }
    QVERIFY(timer->isActive());

    mainWindow->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(mainWindow.isNull());
    QVERIFY(dialog.isNull());

    if (waitForTimer) {
        QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 2000);
    } else {
        QVERIFY(QMetaObject::invokeMethod(m_fixture.serviceObject(), "slotCloseDialog"));
        QVERIFY(!timer->isActive());
    }
    QVERIFY(QMetaObject::invokeMethod(m_fixture.serviceObject(), "slotCloseDialog"));
    QVERIFY(!timer->isActive());
    QTest::qWait(600);

    // The service goes on working over a new window.
    QWidget another;
    another.show();
    QVERIFY(plugin()->ShowWindow(&another, QRect()));
    QVERIFY(visibleErrorDialogs(&another).value(0));
}

// ShowWindow called in a burst without events in between, then once more
// with events: one dialog is left, shown; every earlier one is deleted.
void tst_Faults::showWindowBurst_data()
{
    QTest::addColumn<int>("burst");

    QTest::newRow("2") << 2;
    QTest::newRow("1000") << 1000;
}

void tst_Faults::showWindowBurst()
{
    QFETCH(int, burst);

    QWidget mainWindow;
    mainWindow.show();
    QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));

    QList<QPointer<QDialog>> made;
    made.reserve(burst + 1);
    for (int i = 0; i < burst; ++i) {
        QVERIFY(plugin()->ShowWindow(&mainWindow, QRect()));
        made << newestDialog(&mainWindow);
    }
    QCOMPARE(made.size(), burst);
    QVERIFY(made.last()->isVisible());

    settleEvents();
    QVERIFY(plugin()->ShowWindow(&mainWindow, QRect()));
    made << newestDialog(&mainWindow);
    settleEvents();

    const QList<ExtendDialog*> left = errorDialogs(&mainWindow);
    QCOMPARE(left.size(), 1);
    QVERIFY(left.first() == made.last().data());
    QVERIFY(left.first()->isVisible());
    int alive = 0;
    for (const QPointer<QDialog>& dialog : std::as_const(made))
        alive += dialog.isNull() ? 0 : 1;
    QCOMPARE(alive, 1);
}

// Config.xml names something that is not an absolute path to a program:
// nothing is started.
void tst_Faults::oddTools_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("a folder") << QStringLiteral("folder");
    for (const Rows::NotAProgram& row : Rows::notAPrograms())
        QTest::newRow(row.name) << QString::fromLatin1(row.kind);
    QTest::newRow("relative path") << QStringLiteral("relative");
    QTest::newRow("bare file name") << QStringLiteral("bare");
    QTest::newRow("missing file") << QStringLiteral("missing");
    QTest::newRow("empty element") << QStringLiteral("empty element");
}

void tst_Faults::oddTools()
{
    QFETCH(QString, kind);

    AppFolder app;
    QVERIFY(app.isValid());
    app.activate();

    // Back before the folder goes: Windows cannot remove a current folder.
    const auto restoreCurrent = qScopeGuard([this] { QDir::setCurrent(m_savedCurrentDir); });
    QString tool;
    if (kind == QLatin1String("folder")) {
        tool = app.path() + QStringLiteral("/tools");
        QVERIFY(QDir().mkpath(tool));
    } else if (kind == QLatin1String("relative") || kind == QLatin1String("bare")) {
        // A recorder that a relative name would find in the working folder
        // or along PATH: starting it would show.
        const QString copy = app.copyRecorder(QStringLiteral("tools/recordargs"));
        QVERIFY(!copy.isEmpty());
        QVERIFY(QDir::setCurrent(app.path()));
        qputenv("PATH",
            QFile::encodeName(app.path() + QStringLiteral("/tools"))
                + QFile::encodeName(QString(QDir::listSeparator())) + qgetenv("PATH"));
        tool = kind == QLatin1String("bare") ? QStringLiteral("recordargs")
                                             : QStringLiteral("tools/recordargs");
    } else if (kind == QLatin1String("missing")) {
        tool = app.path() + QStringLiteral("/tools/absent");
    } else if (kind == QLatin1String("empty element")) {
        tool = QString();
    } else {
        tool = app.writeNotAProgram(kind, QStringLiteral("tools/recordargs"));
        QVERIFY2(!tool.isEmpty(), qPrintable(kind));
    }
    QVERIFY(app.writeConfig(QDir::toNativeSeparators(tool)));

    QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    // The product's word: nothing was started.
    QVERIFY(!service()->runNetTriage());
}

// The file name may hold any character the file system allows, and
// Config.xml may have it with either separator: the tool is started.
void tst_Faults::toolPaths_data()
{
    Rows::addToolPathRows();
}

void tst_Faults::toolPaths()
{
    QFETCH(QString, relativePath);
    QFETCH(bool, native);

    AppFolder app;
    QVERIFY(app.isValid());
    app.activate();
    const QString tool = app.copyRecorder(relativePath);
    QVERIFY2(!tool.isEmpty(), qPrintable(relativePath));
    QVERIFY(QFileInfo(tool).isExecutable());
    QVERIFY(app.writeConfig(native ? QDir::toNativeSeparators(tool) : tool));

    QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    QVERIFY(service()->runNetTriage());
    QTRY_VERIFY(app.recorded());
    QCOMPARE(app.recordedArgs(), QByteArray("691\n"));
}

// Config.xml holds the tool's path with something before or after it, as an
// editor leaves it. Windows drops blanks and dots at the end of a name, so a
// path ending in them starts the tool there, as Windows itself would; on
// other systems the text is the name, and starts only a file named so. A
// blank or line end before the path, or tabs and line ends after it (a
// pretty-printer's), start nothing anywhere.
void tst_Faults::textAroundToolPath_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("native"); // written with the system's separators
    QTest::addColumn<bool>("fileNamedSo"); // a file named as written, not the tool's name
    QTest::addColumn<bool>("started");

#ifdef Q_OS_WIN
    const bool windows = true;
#else
    const bool windows = false;
#endif
    const auto row = [](const char* name, const char* before, const char* after, bool native,
                         bool fileNamedSo, bool started) {
        QTest::newRow(name) << QString::fromLatin1(before) << QString::fromLatin1(after) << native
                            << fileNamedSo << started;
    };
    row("a blank after it", "", " ", false, false, windows);
    row("a blank after it, native separators", "", " ", true, false, windows);
    row("a dot after it", "", ".", false, false, windows);
    row("blanks and dots after it", "", " . .  ", true, false, windows);
    row("a tab after it", "", "\t", false, false, false);
    row("a line end after it", "", "\n", false, false, false);
    row("a blank before it", " ", "", false, false, false);
    row("a line end before it", "\n", "", false, false, false);
    row("pretty-printed", "\n        ", "\n    ", true, false, false);
#ifndef Q_OS_WIN
    // Windows cannot name a file so.
    row("a blank after it, a file named so", "", " ", false, true, true);
    row("a dot after it, a file named so", "", ".", false, true, true);
#endif
}

void tst_Faults::textAroundToolPath()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, native);
    QFETCH(bool, fileNamedSo);
    QFETCH(bool, started);

    const AppFolder& app = *m_app;
    const QString tool = app.copyRecorder(QStringLiteral("tools/record args"));
    QVERIFY(!tool.isEmpty());
    const QString written = before + (native ? QDir::toNativeSeparators(tool) : tool) + after;
    if (fileNamedSo) {
        // Only the file named as written is there.
        QVERIFY(QFile::rename(tool, tool + after));
        QVERIFY(!QFileInfo::exists(tool));
    }
    QVERIFY(app.writeConfig(written));

    QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    // The product's word: whether it started the tool.
    QCOMPARE(service()->runNetTriage(), started);
    if (started) {
        QTRY_VERIFY(app.recorded());
        QCOMPARE(app.recordedArgs(), QByteArray("691\n"));
    }
}

// Every Config.xml case the reader has, seen by the host: the tool is
// started exactly where the document names it whole. A document that breaks
// off or goes wrong inside the element must not yield the part read so far,
// nor one pieced together from entities.
void tst_Faults::brokenConfig_data()
{
    Rows::addConfigRows(QStringLiteral(EH_RECORDARGS_PATH), Rows::ConfigKinds::WithFiles);
}

void tst_Faults::brokenConfig()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QString named = expected;
#ifdef Q_OS_WIN
    // What Windows opens for it: blanks and dots at the end do not count.
    while (named.endsWith(QLatin1Char(' ')) || named.endsWith(QLatin1Char('.')))
        named.chop(1);
#endif
    const bool started = named == QLatin1String(EH_RECORDARGS_PATH);

    AppFolder app;
    app.activate();
    std::optional<UnreadableFile> unreadable;
    const QString secret = app.dataFile(QStringLiteral("secret.txt"));
    QVERIFY(app.write(QStringLiteral("secret.txt"), QByteArrayLiteral("/opt/from-an-entity")));

    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(app.configFile()));
    } else if (kind == QLatin1String("file")) {
        QVERIFY(app.write(QStringLiteral("Config.xml"), Rows::withSecret(content, secret)));
    } else if (kind == QLatin1String("unreadable")) {
        unreadable.emplace(app.configFile(), Rows::withSecret(content, secret));
        QVERIFY2(unreadable->isValid(), "no way here to make a file unreadable");
    }

    QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    const bool result = service()->runNetTriage();
    if (started) {
        QVERIFY(result);
        QTRY_VERIFY(app.recorded());
        QCOMPARE(app.recordedArgs(), QByteArray("691\n"));
    } else {
        // The product's word: nothing was started.
        QVERIFY(!result);
    }
}

// Config.xml names the tool by a path of the longest length the system
// opens, or longer. One of that length is started when the tool is there,
// and kept when it is not, as any path read. A longer one names no tool,
// though a shorter spelling of it may name one: nothing is started, the
// dialog stays, and nothing is kept, so Config.xml put right counts at the
// next Diagnose.
void tst_Faults::longToolPath_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("toolThere");
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("kept");

    const int longest = Rows::kLongestPath;
#ifndef Q_OS_WIN
    // Under Wine a Windows path is a Unix one, no longer than PATH_MAX: no
    // tool can be put at one of Windows' longest length there.
    QTest::newRow("the longest path, the tool there") << longest << true << true << true;
    // "//" for "/": the same file, by one character more.
    QTest::newRow("one character longer, the tool there") << longest + 1 << true << false << false;
#endif
    QTest::newRow("the longest path, nothing there") << longest << false << false << true;
    QTest::newRow("one character longer") << longest + 1 << false << false << false;
    QTest::newRow("50 million characters") << 50 * 1000 * 1000 + 1 << false << false << false;
}

void tst_Faults::longToolPath()
{
    QFETCH(int, length);
    QFETCH(bool, toolThere);
    QFETCH(bool, started);
    QFETCH(bool, kept);

    const AppFolder& app = *m_app;
    QByteArray text;
    if (toolThere) {
        const QString tool = recorderAtLength(app, Rows::kLongestPath);
        QVERIFY2(!tool.isEmpty(), "no tool at a path of the longest length");
        text = tool.toUtf8();
        if (length > text.size())
            text.prepend('/');
    } else {
        text = Rows::pathOfLength(length);
    }
    QCOMPARE(text.size(), length);
    QVERIFY(app.write(QStringLiteral("Config.xml"), Rows::configHolding(text)));

    QWidget mainWindow;
    QPointer<QDialog> dialog = show691(mainWindow);
    QVERIFY(dialog);
    {
        // Only while the tool is looked for: the close timer traces too.
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=true"));
        const auto quiet = qScopeGuard(
            [] { QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false")); });
        const QString run = QStringLiteral("runNetTriage");
        const QString get = QStringLiteral("getNetTriagePath");
        QStringList lines {traceEnter(run), traceEnter(get), traceExit(get)};
        lines << (started ? traceExit(run)
                          : traceLine(run, QStringLiteral("file doesn't exist, exit")));
        TraceCapture trace;
        QCOMPARE(service()->runNetTriage(), started);
        QCOMPARE(trace.normalized(), lines);
    }
    if (started) {
        QTRY_VERIFY(app.recorded());
        QCOMPARE(app.recordedArgs(), QByteArray("691\n"));
        QVERIFY(dialog->isHidden());
        return;
    }

    // The user's Diagnose: the dialog stays, with nothing started. It makes
    // way only for a tool that started: that it stays is the product's word.
    auto* diagnose = dialog->findChild<QPushButton*>(QString::fromLatin1(kDiagnoseButton));
    QVERIFY(diagnose);
    QTest::mouseClick(diagnose, Qt::LeftButton);
    QVERIFY(dialog);
    QVERIFY2(dialog->isVisible(), "a tool was started");

    // Config.xml put right: read again unless a path was kept.
    QVERIFY(app.useRecorder());
    QTest::mouseClick(diagnose, Qt::LeftButton);
    if (kept) {
        QVERIFY2(dialog->isVisible(), "the kept path was read again");
    } else {
        QTRY_VERIFY(app.recorded());
        QCOMPARE(app.recordedArgs(), QByteArray("691\n"));
        QVERIFY(dialog->isHidden());
    }
}

// The error code reaches the tool as its one argument, in decimal, at the
// ends of its range too.
void tst_Faults::extremeErrorCodes_data()
{
    Rows::addErrorCodeRows();
}

void tst_Faults::extremeErrorCodes()
{
    QFETCH(int, code);
    QFETCH(QString, decimal);

    const AppFolder& app = *m_app;

    QVERIFY(service()->checkValid(code, QStringLiteral("IDS_ERROR_%1").arg(code)));
    QVERIFY(service()->runNetTriage());
    QTRY_VERIFY(app.recorded());
    QCOMPARE(app.recordedArgs(), decimal.toLatin1() + '\n');
}

QTEST_MAIN(tst_Faults)
#include "tst_faults.moc"
