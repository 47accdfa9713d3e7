// What a host, its user or its installation can do to the plugin that must
// not take the host down: the service released under its dialog, the main
// window destroyed under it, calls in bursts, odd tools and broken Config.xml
// files. The plugin is loaded with QPluginLoader and reached through the host
// interfaces; every case ends with the host alive and nothing started that
// Config.xml did not name.
#include "AppFolder.h"
#include "ErrorDialogs.h"
#include "PluginFixture.h"
#include "Rows.h"
#include "SavedEnvironment.h"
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

namespace {

const char kDiagnoseButton[] = "ErrorHandle_buttonDiagnose";
const char kCancelButton[] = "ErrorHandle_buttonCancel";

// Long enough for a started recorder to have written its file.
constexpr int kNothingStartedMs = 500;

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
    void brokenConfig_data();
    void brokenConfig();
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
    // Waits long enough for a wrongly started tool to show itself.
    static void settle() { QTest::qWait(kNothingStartedMs); }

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
    settle();

    QCOMPARE(!dialog.isNull() && dialog->isVisible(), staysOpen);
    QVERIFY2(!app.recorded(), "an orphaned dialog started the tool");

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
    for (const QPointer<QDialog>& dialog : qAsConst(made))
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
    QVERIFY(!service()->runNetTriage());
    settle();
    QVERIFY2(!app.recorded(), "a tool was started");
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
    const bool started = expected == QLatin1String(EH_RECORDARGS_PATH);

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
        settle();
        QVERIFY2(!app.recorded(), "a tool was started");
        QVERIFY(!result);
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
