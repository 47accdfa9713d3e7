// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// One press, one outcome. Mouse and key input that reaches Qt while the GUI
// thread is busy is delivered later, one event after the other, even to a
// dialog hidden, rejected or replaced in between. The suite queues such input
// through Qt's window-system path, as a platform plugin does, and lets it be
// delivered in one batch: whatever reaches a dialog, at most one of Diagnose
// and Cancel takes effect. It also holds the tool's start to what users see:
// a tool that keeps running does not hold up the dialog, and one that starts
// and then fails has started. The suite is a host: it loads the plugin with
// QPluginLoader and reaches it only through the host interfaces.
#include "AppFolder.h"
#include "ErrorDialogs.h"
#include "ExtendDialog.h"
#include "HostWindows.h"
#include "PluginFixture.h"
#include "SavedEnvironment.h"
#include "TraceCapture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

#include <qpa/qwindowsysteminterface.h>

#include <memory>
#include <utility>

namespace {

const char kDiagnoseButton[] = "ErrorHandle_buttonDiagnose";
const char kCancelButton[] = "ErrorHandle_buttonCancel";
const char kNotice[] = "ErrorHandle_labelNotice";
// A tool that started has written its line by then, even under Wine with
// builds beside it; a case that passes waits only as long as the tool takes.
constexpr int kToolRunsMs = 20000;

using Delivery = QWindowSystemInterface::AsynchronousDelivery;

// Input as a platform plugin hands it to Qt: queued, delivered only when the
// GUI thread next serves window-system events. Time stamps tell Qt what a
// double click is: clicks of one step come 20 ms apart, steps far apart.
class QueuedInput
{
public:
    explicit QueuedInput(QWidget* dialog)
        : m_pDialog(dialog)
    { }

    void click(const char* buttonName, int clicks = 1)
    {
        auto* button = m_pDialog->findChild<QPushButton*>(QLatin1String(buttonName));
        QVERIFY(button);
        const QPoint local = button->mapTo(m_pDialog, button->rect().center());
        const QPoint global = m_pDialog->mapToGlobal(local);
        QWindow* window = m_pDialog->windowHandle();
        QVERIFY(window);
        s_time += 10000;
        for (int i = 0; i < clicks; ++i) {
            QWindowSystemInterface::handleMouseEvent<Delivery>(window, s_time += 20, local, global,
                Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
            QWindowSystemInterface::handleMouseEvent<Delivery>(window, s_time += 20, local, global,
                Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
        }
    }

    // One press, `repeats` auto-repeated presses, one release.
    void key(Qt::Key key, const QString& text, int repeats = 0)
    {
        QWindow* window = m_pDialog->windowHandle();
        QVERIFY(window);
        s_time += 10000;
        for (int i = 0; i <= repeats; ++i) {
            QWindowSystemInterface::handleKeyEvent<Delivery>(
                window, s_time += 20, QEvent::KeyPress, key, Qt::NoModifier, text, i > 0);
        }
        QWindowSystemInterface::handleKeyEvent<Delivery>(
            window, s_time += 20, QEvent::KeyRelease, key, Qt::NoModifier, text);
    }

    // What the GUI thread does once it is free again: every queued event,
    // one after the other, then what they posted.
    static void deliver()
    {
        QWindowSystemInterface::flushWindowSystemEvents();
        settleEvents();
    }

private:
    QPointer<QWidget> m_pDialog;
    static inline ulong s_time = 0;
};

// A host that keeps a dialog open: it refuses the dialog's close.
class KeepOpen : public QObject
{
public:
    explicit KeepOpen(QWidget* dialog)
        : QObject(dialog)
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

int linesOf(const QString& path)
{
    return AppFolder::readAll(path).count('\n');
}

} // namespace

class tst_Presses : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void queuedInput_data();
    void queuedInput();
    void hostTriageWhileClosing_data();
    void hostTriageWhileClosing();
    void toolKeepsRunning_data();
    void toolKeepsRunning();
    void toolStartsAndFails_data();
    void toolStartsAndFails();
    void defaultWhileAnotherWindowIsActive();

private:
    IUIPlugin* plugin() const { return m_fixture.plugin(); }
    IErrorHandleUIService* service() const { return m_fixture.service(); }
    // A shown dialog for error 691 over a new host window, exposed: the
    // event loop has had it, as it has any dialog a user presses.
    ExtendDialog* show691();
    int startCount() const
    {
        return m_trace->normalized().count(traceEnter(QStringLiteral("runNetTriage")));
    }
    QString toolFile(const QString& name) const { return m_app->path() + QLatin1Char('/') + name; }

    PluginFixture m_fixture;
    HostWindows m_windows;
    QPointer<QMainWindow> m_window;
    std::unique_ptr<AppFolder> m_app;
    std::unique_ptr<TraceCapture> m_trace;
    SavedEnvironment m_env {"CORE_PLUGIN_LIBRARY_PATH", "RECORD_ARGS_FILE", "TRIAGE_TOOL_DIR",
        "TRIAGE_TOOL_HOLD", "TRIAGE_TOOL_EXIT"};
};

void tst_Presses::initTestCase()
{
    QVERIFY2(m_fixture.instance(), qPrintable(m_fixture.loader().errorString()));
    QVERIFY(plugin());
}

void tst_Presses::init()
{
    m_app.reset(new AppFolder(AppFolder::Contents::CopyOfBuild));
    QVERIFY(m_app->isValid());
    QVERIFY(m_app->writeConfig(QStringLiteral(EH_TRIAGETOOL_PATH)));
    m_app->activate();
    qputenv("TRIAGE_TOOL_DIR", QFile::encodeName(QDir::toNativeSeparators(m_app->path())));
    // A fresh service: it keeps the tool path once read.
    plugin()->Release();
    QVERIFY(service());
    m_trace.reset(new TraceCapture);
}

void tst_Presses::cleanup()
{
    // A tool held running is let go before its folder goes.
    QFile release(toolFile(QStringLiteral("release")));
    if (qEnvironmentVariableIsSet("TRIAGE_TOOL_HOLD") && release.open(QIODevice::WriteOnly)) {
        release.close();
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(toolFile(QStringLiteral("starts.txt")))
                || QFileInfo::exists(toolFile(QStringLiteral("done"))),
            kToolRunsMs);
    }
    plugin()->Release();
    m_windows.clear();
    settleEvents();
    m_trace.reset();
    m_env.restore();
    m_app.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

ExtendDialog* tst_Presses::show691()
{
    m_window = m_windows.create();
    if (!QTest::qWaitForWindowExposed(m_window)
        || !service()->checkValid(691, QStringLiteral("IDS_ERROR_691"))
        || !plugin()->ShowWindow(m_window, QRect()))
        return nullptr;
    ExtendDialog* dialog = newestDialog(m_window);
    if (!dialog || !QTest::qWaitForWindowExposed(dialog))
        return nullptr;
    settleEvents();
    return dialog;
}

// Steps, in order: input is queued, a host's call runs at once (the GUI
// thread is busy with it while the input waits). The batch is delivered
// after the last step.
void tst_Presses::queuedInput_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("starts");
    // What is left: "hidden" (the dialog made way for the tool and stays the
    // current one), "gone" (closed and deleted), "replaced" (a newer one is up).
    QTest::addColumn<QString>("left");

    const auto row = [](const char* name, const QStringList& steps, int starts, const char* left) {
        QTest::newRow(name) << steps << starts << QString::fromLatin1(left);
    };
    row("one click on Diagnose", {"Diagnose"}, 1, "hidden");
    row("a double click on Diagnose", {"Diagnose x2"}, 1, "hidden");
    row("two clicks on Diagnose", {"Diagnose", "Diagnose"}, 1, "hidden");
    row("Enter held: a press and five repeats", {"Enter x6"}, 1, "hidden");
    row("Esc, then Enter", {"Esc", "Enter"}, 0, "gone");
    row("Cancel, then Diagnose", {"Cancel", "Diagnose"}, 0, "gone");
    row("Cancel double clicked, then Enter", {"Cancel x2", "Enter"}, 0, "gone");
    row("Diagnose, then Cancel", {"Diagnose", "Cancel"}, 1, "hidden");
    row("Enter, then Esc", {"Enter", "Esc"}, 1, "hidden");
    row("Diagnose, while the host hides the dialog", {"Diagnose", "host Hide"}, 0, "hidden");
    row("Enter, while the host rejects the dialog", {"Enter", "host reject"}, 0, "gone");
    row("Diagnose, while the host shows the next error", {"Diagnose", "host ShowWindow"}, 0,
        "replaced");
    // The new dialog, window-modal, blocks input to the one kept open; the
    // host may still press its button.
    row("the host shows the next error, keeps this one open, and clicks its Diagnose",
        {"host keeps it open", "host ShowWindow", "Diagnose", "host click"}, 0, "kept");
    // A host that presses the button itself, late.
    row("Diagnose, then the host's click() on it", {"Diagnose", "deliver", "host click"}, 1,
        "hidden");
    row("the host's reject(), then its click() on Diagnose", {"host reject", "host click"}, 0,
        "gone");
    row("the host's Hide(), then its click() on Diagnose", {"host Hide", "host click"}, 0,
        "hidden");
}

void tst_Presses::queuedInput()
{
    QFETCH(QStringList, steps);
    QFETCH(int, starts);
    QFETCH(QString, left);

    const QPointer<ExtendDialog> dialog = show691();
    QVERIFY(dialog);
    m_trace->clear();
    QueuedInput input(dialog);
    for (const QString& step : std::as_const(steps)) {
        const int times = step.endsWith(QLatin1String(" x2")) ? 2
            : step.endsWith(QLatin1String(" x6"))             ? 6
                                                              : 1;
        if (step.startsWith(QLatin1String("Diagnose")))
            input.click(kDiagnoseButton, times);
        else if (step.startsWith(QLatin1String("Cancel")))
            input.click(kCancelButton, times);
        else if (step.startsWith(QLatin1String("Enter")))
            input.key(Qt::Key_Return, QStringLiteral("\r"), times - 1);
        else if (step == QLatin1String("Esc"))
            input.key(Qt::Key_Escape, QStringLiteral("\x1b"));
        else if (step == QLatin1String("host Hide"))
            plugin()->Hide();
        else if (step == QLatin1String("host reject"))
            dialog->reject();
        else if (step == QLatin1String("host ShowWindow"))
            QVERIFY(plugin()->ShowWindow(m_window, QRect()));
        else if (step == QLatin1String("host click") && dialog)
            dialog->findChild<QPushButton*>(QLatin1String(kDiagnoseButton))->click();
        else if (step == QLatin1String("host keeps it open"))
            new KeepOpen(dialog);
        else if (step == QLatin1String("deliver"))
            QueuedInput::deliver();
        else
            QFAIL(qPrintable(step));
    }
    QueuedInput::deliver();

    QCOMPARE(startCount(), starts);
    if (starts > 0) {
        const QString log = toolFile(QStringLiteral("starts.txt"));
        // The tool's file shows as soon as it is opened, before its line is
        // in: a busy machine can read it empty.
        QTRY_COMPARE_WITH_TIMEOUT(AppFolder::readAll(log), QByteArray("691\n"), kToolRunsMs);
    }
    if (left == QLatin1String("hidden")) {
        QVERIFY(dialog);
        QVERIFY(dialog->isHidden());
        QCOMPARE(newestDialog(m_window), dialog.data());
    } else if (left == QLatin1String("gone")) {
        QVERIFY(!dialog);
    } else if (left == QLatin1String("kept")) {
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(newestDialog(m_window) != dialog.data());
        QVERIFY(newestDialog(m_window)->isVisible());
    } else {
        QVERIFY(!dialog);
        QVERIFY(newestDialog(m_window));
        QVERIFY(newestDialog(m_window)->isVisible());
    }
    for (ExtendDialog* each : errorDialogs(m_window))
        QVERIFY(!each->findChild<QLabel*>(QLatin1String(kNotice)));
}

// The host starts the tool itself from a slot on the closing dialog: its call
// keeps its contract (the tool starts with the recorded code), and the
// closing dialog does nothing more on what reaches it after.
void tst_Presses::hostTriageWhileClosing_data()
{
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QStringList>("steps");

    for (const char* signal : {SIGNAL(rejected()), SIGNAL(finished(int))}) {
        const QByteArray name = QByteArray(signal + 1);
        QTest::addRow("%s: Cancel, then Diagnose", name.constData())
            << QByteArray(signal) << QStringList {"Cancel", "Diagnose"};
        QTest::addRow("%s: Esc, then Enter", name.constData())
            << QByteArray(signal) << QStringList {"Esc", "Enter"};
    }
}

void tst_Presses::hostTriageWhileClosing()
{
    QFETCH(QByteArray, signal);
    QFETCH(QStringList, steps);

    const QPointer<ExtendDialog> dialog = show691();
    QVERIFY(dialog);
    int calls = 0;
    bool started = false;
    IErrorHandleUIService* host = service();
    QObject receiver;
    const auto triage = [&] {
        ++calls;
        started = host->runNetTriage();
    };
    if (signal.contains("finished"))
        connect(dialog, &QDialog::finished, &receiver, triage);
    else
        connect(dialog, &QDialog::rejected, &receiver, triage);
    m_trace->clear();
    QueuedInput input(dialog);
    for (const QString& step : std::as_const(steps)) {
        if (step == QLatin1String("Cancel"))
            input.click(kCancelButton);
        else if (step == QLatin1String("Diagnose"))
            input.click(kDiagnoseButton);
        else if (step == QLatin1String("Esc"))
            input.key(Qt::Key_Escape, QStringLiteral("\x1b"));
        else
            input.key(Qt::Key_Return, QStringLiteral("\r"));
    }
    QueuedInput::deliver();

    QCOMPARE(calls, 1);
    QVERIFY(started);
    QCOMPARE(startCount(), 1);
    QVERIFY(!dialog);
    const QString log = toolFile(QStringLiteral("starts.txt"));
    QTRY_COMPARE_WITH_TIMEOUT(AppFolder::readAll(log), QByteArray("691\n"), kToolRunsMs);
}

void tst_Presses::toolKeepsRunning_data()
{
    QTest::addColumn<bool>("press");
    QTest::newRow("Diagnose pressed") << true;
    QTest::newRow("runNetTriage() by the host") << false;
}

// The tool is started and left to run: Diagnose, and the host's call, return
// while it runs, and the dialog has made way for it.
void tst_Presses::toolKeepsRunning()
{
    QFETCH(bool, press);

    qputenv("TRIAGE_TOOL_HOLD", "1");
    const QPointer<ExtendDialog> dialog = show691();
    QVERIFY(dialog);
    const QString done = toolFile(QStringLiteral("done"));
    bool started = false;
    if (press) {
        QueuedInput input(dialog);
        input.click(kDiagnoseButton);
        QueuedInput::deliver();
        started = startCount() == 1;
    } else {
        started = service()->runNetTriage();
    }
    const bool endedMeanwhile = QFileInfo::exists(done);
    QVERIFY(started);
    QVERIFY2(!endedMeanwhile, "the call returned only once the tool had ended");
    QVERIFY(dialog);
    QVERIFY(dialog->isHidden());
    // It does run, and goes on until it is let go.
    QTRY_VERIFY_WITH_TIMEOUT(
        QFileInfo::exists(toolFile(QStringLiteral("starts.txt"))), kToolRunsMs);
    QVERIFY(!QFileInfo::exists(done));
    QFile release(toolFile(QStringLiteral("release")));
    QVERIFY(release.open(QIODevice::WriteOnly));
    release.close();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(done), kToolRunsMs);
}

void tst_Presses::toolStartsAndFails_data()
{
    QTest::addColumn<bool>("press");
    QTest::newRow("Diagnose pressed") << true;
    QTest::newRow("runNetTriage() by the host") << false;
}

// A tool that starts and then exits with a failure has started: what it does
// with the code is its own matter. The dialog made way for it and tells of
// no failure.
void tst_Presses::toolStartsAndFails()
{
    QFETCH(bool, press);

    qputenv("TRIAGE_TOOL_EXIT", "3");
    const QPointer<ExtendDialog> dialog = show691();
    QVERIFY(dialog);
    if (press) {
        QueuedInput input(dialog);
        input.click(kDiagnoseButton);
        QueuedInput::deliver();
        QCOMPARE(startCount(), 1);
    } else {
        QVERIFY(service()->runNetTriage());
    }
    QVERIFY(dialog);
    QVERIFY(dialog->isHidden());
    QVERIFY(!dialog->findChild<QLabel*>(QLatin1String(kNotice)));
    QTRY_VERIFY_WITH_TIMEOUT(
        QFileInfo::exists(toolFile(QStringLiteral("starts.txt"))), kToolRunsMs);
    QCOMPARE(linesOf(toolFile(QStringLiteral("starts.txt"))), 1);
}

// Diagnose is the dialog's default button, not only while it holds the focus
// of the active dialog: with another window active, the inactive dialog
// still shows Diagnose as its default, and Return sent to it runs Diagnose.
void tst_Presses::defaultWhileAnotherWindowIsActive()
{
    const QPointer<ExtendDialog> dialog = show691();
    QVERIFY(dialog);
    auto* diagnose = dialog->findChild<QPushButton*>(QLatin1String(kDiagnoseButton));
    auto* cancel = dialog->findChild<QPushButton*>(QLatin1String(kCancelButton));
    QVERIFY(diagnose && cancel);
    QMainWindow* other = m_windows.create();
    other->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(other));
    QVERIFY(!dialog->isActiveWindow());

    QVERIFY(diagnose->isDefault());
    QVERIFY(!cancel->isDefault());

    m_trace->clear();
    QueuedInput input(dialog);
    input.key(Qt::Key_Return, QStringLiteral("\r"));
    QueuedInput::deliver();
    QCOMPARE(startCount(), 1);
    QVERIFY(dialog);
    QVERIFY(dialog->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(
        QFileInfo::exists(toolFile(QStringLiteral("starts.txt"))), kToolRunsMs);
}

QTEST_MAIN(tst_Presses)
#include "tst_presses.moc"
