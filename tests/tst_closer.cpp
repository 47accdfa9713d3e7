// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// While the error dialog is up, the service closes the dial-up dialog that
// may still sit somewhere below the host's main window: every 500 ms, and
// gives up after three attempts that leave it open.
#include "Change.h"
#include "ExtendDialog.h"
#include "HostWindows.h"
#include "PluginFixture.h"
#include "QuietTrace.h"
#include "TraceCapture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <optional>

namespace {

const char kDialupName[] = "DialupUIPlugin_dialogDialupMsg";

// A dial-up dialog that counts the attempts to close it and may refuse them.
class DialupDialog : public QDialog
{
public:
    DialupDialog(QWidget* parent, bool refuse)
        : QDialog(parent)
        , m_refuse(refuse)
    {
        setObjectName(QLatin1String(kDialupName));
        m_clock.start();
    }

    int attempts() const { return m_times.size(); }
    // Milliseconds since creation at each attempt.
    QList<qint64> times() const { return m_times; }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        m_times << m_clock.elapsed();
        if (m_refuse)
            event->ignore();
        else
            QDialog::closeEvent(event);
    }

private:
    bool m_refuse;
    QElapsedTimer m_clock;
    QList<qint64> m_times;
};

QString tickEnter()
{
    return traceEnter(QStringLiteral("slotCloseDialog"));
}
QString tickExit()
{
    return traceExit(QStringLiteral("slotCloseDialog"));
}
QString tickNoDialog()
{
    return traceLine(QStringLiteral("slotCloseDialog"), QStringLiteral("pDialog is NULL exit"));
}

} // namespace

class tst_Closer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void timerStartsWithDialog();
    void hideKeepsTimer();
    void closesOnFirstTick_data();
    void closesOnFirstTick();
    void refusingDialogThreeAttempts();
    void realTimerSpacing();
    void nonDialogLeftAlone();
    void noSibling();
    void errorDialogClosedFirst();
    void errorDialogWithoutParent();
    void triesCarryOver();
    void triesSurviveRelease();

private:
    QMainWindow* newWindow() { return m_windows.create(nullptr); }
    // Main window -> panel -> frame -> the dial-up dialog, shown.
    DialupDialog* addDialup(QWidget* window, bool refuse);
    bool showError(QWidget* window);
    QTimer* timer() const { return m_service ? m_service->findChild<QTimer*>() : nullptr; }
    // Only the test's own ticks from here on: a tick the clock gives while
    // the test waits would make the counts depend on the machine's speed.
    void holdTimer()
    {
        if (QTimer* t = timer())
            t->start(24 * 3600 * 1000);
    }
    bool tick() { return QMetaObject::invokeMethod(m_service, "slotCloseDialog"); }
    // Starts the try count from zero: it outlives tests and services.
    void resetTries();
    // A refusing dial-up dialog over m_window after two close attempts, the
    // timer held; null if that could not be set up.
    DialupDialog* refusedTwice()
    {
        DialupDialog* dialup = addDialup(m_window, true);
        if (!showError(m_window))
            return nullptr;
        holdTimer();
        if (!tick() || !tick() || dialup->attempts() != 2)
            return nullptr;
        return dialup;
    }

    PluginFixture m_fixture;
    QPointer<QObject> m_service;
    QPointer<QMainWindow> m_window;
    HostWindows m_windows;
    // Trace lines outside a capture would bury the test log; warnings pass.
    std::optional<QuietTrace> m_quiet;
};

void tst_Closer::initTestCase()
{
    QVERIFY2(m_fixture.instance(), qPrintable(m_fixture.loader().errorString()));
    QVERIFY(m_fixture.plugin());
    m_quiet.emplace();
    if (qEnvironmentVariableIsEmpty("CORE_PLUGIN_LIBRARY_PATH"))
        qputenv("CORE_PLUGIN_LIBRARY_PATH", EH_APP_DIR);
    Change::setLanguage(QStringLiteral("en"));
}

void tst_Closer::cleanupTestCase()
{
    m_quiet.reset();
}

void tst_Closer::init()
{
    m_service = m_fixture.serviceObject();
    QVERIFY(m_service);
    QVERIFY(timer());
    QVERIFY(!timer()->isActive());
    resetTries();
    m_window = newWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_Closer::cleanup()
{
    m_fixture.plugin()->Release();
    m_windows.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

DialupDialog* tst_Closer::addDialup(QWidget* window, bool refuse)
{
    auto* panel = new QWidget(window);
    auto* frame = new QWidget(panel);
    panel->show();
    frame->show();
    auto* dialog = new DialupDialog(frame, refuse);
    dialog->show();
    return dialog;
}

bool tst_Closer::showError(QWidget* window)
{
    IErrorHandleUIService* service = m_fixture.service();
    return service && service->checkValid(691, QStringLiteral("IDS_ERROR_691"))
        && m_fixture.plugin()->ShowWindow(window, window->geometry());
}

void tst_Closer::resetTries()
{
    // A dial-up dialog that closes on the first attempt sets the count to 0.
    QMainWindow scratch;
    auto* closing = new DialupDialog(&scratch, false);
    closing->show();
    m_fixture.plugin()->ShowWindow(&scratch, QRect());
    tick();
    m_fixture.plugin()->Hide();
    if (ExtendDialog* dialog = scratch.findChild<ExtendDialog*>())
        dialog->close();
    if (timer())
        timer()->stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_Closer::timerStartsWithDialog()
{
    QVERIFY(!timer()->isActive());
    QVERIFY(showError(m_window));
    QVERIFY(timer()->isActive());
    QCOMPARE(timer()->interval(), 500);
    QVERIFY(!timer()->isSingleShot());

    // Shown again: restarted, still one timer.
    QVERIFY(showError(m_window));
    QVERIFY(timer()->isActive());
    QCOMPARE(timer()->interval(), 500);
    QCOMPARE(m_service->findChildren<QTimer*>().size(), 1);
}

void tst_Closer::hideKeepsTimer()
{
    DialupDialog* dialup = addDialup(m_window, true);
    QVERIFY(showError(m_window));
    holdTimer();
    m_fixture.plugin()->Hide();
    QVERIFY(timer()->isActive());

    // And a hidden error dialog still has the dial-up dialog closed.
    TraceCapture trace;
    QVERIFY(tick());
    QCOMPARE(dialup->attempts(), 1);
    QCOMPARE(trace.normalized(), (QStringList {tickEnter(), tickExit()}));
    QVERIFY(timer()->isActive());
    // Left at 1: the next test starts from 0 again.
}

void tst_Closer::closesOnFirstTick_data()
{
    QTest::addColumn<bool>("deleteOnClose");
    QTest::newRow("plain dialog") << false;
    QTest::newRow("dialog deleted on close") << true;
}

void tst_Closer::closesOnFirstTick()
{
    QFETCH(bool, deleteOnClose);

    QPointer<DialupDialog> dialup = addDialup(m_window, false);
    dialup->setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
    QVERIFY(dialup->isVisible());
    QVERIFY(showError(m_window));
    holdTimer();

    TraceCapture trace;
    QVERIFY(tick());
    QVERIFY(dialup);
    QCOMPARE(dialup->attempts(), 1);
    QVERIFY(dialup->isHidden());
    QCOMPARE(trace.normalized(), (QStringList {tickEnter(), tickExit()}));
    QVERIFY(!timer()->isActive());

    // The error dialog itself stays.
    ExtendDialog* error = m_window->findChild<ExtendDialog*>();
    QVERIFY(error);
    QVERIFY(error->isVisible());

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(dialup.isNull(), deleteOnClose);
}

void tst_Closer::refusingDialogThreeAttempts()
{
    DialupDialog* dialup = addDialup(m_window, true);
    QVERIFY(showError(m_window));
    holdTimer();

    for (int attempt = 1; attempt <= 3; ++attempt) {
        TraceCapture trace;
        QVERIFY(tick());
        QCOMPARE(dialup->attempts(), attempt);
        QVERIFY(dialup->isVisible());
        QCOMPARE(trace.normalized(), (QStringList {tickEnter(), tickExit()}));
        QCOMPARE(timer()->isActive(), attempt < 3);
    }

    // Given up on: the count starts again, so a new run makes three attempts.
    QVERIFY(showError(m_window));
    holdTimer();
    for (int attempt = 4; attempt <= 6; ++attempt) {
        QVERIFY(tick());
        QCOMPARE(dialup->attempts(), attempt);
        QCOMPARE(timer()->isActive(), attempt < 6);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_window->findChildren<ExtendDialog*>().size(), 1);
    QVERIFY(m_window->findChild<ExtendDialog*>()->isVisible());
}

void tst_Closer::realTimerSpacing()
{
    DialupDialog* dialup = addDialup(m_window, true);
    QVERIFY(showError(m_window));

    QTRY_COMPARE_WITH_TIMEOUT(dialup->attempts(), 3, 10000);
    // Stopped by the third attempt itself, so there is no fourth.
    QVERIFY(!timer()->isActive());
    const QList<qint64> times = dialup->times();
    for (int i = 1; i < times.size(); ++i)
        QVERIFY2(times.at(i) - times.at(i - 1) >= 400,
            qPrintable(QStringLiteral("%1 ms").arg(times.at(i) - times.at(i - 1))));
    QVERIFY(dialup->isVisible());
}

void tst_Closer::nonDialogLeftAlone()
{
    auto* panel = new QWidget(m_window);
    auto* lookalike = new QWidget(panel);
    lookalike->setObjectName(QLatin1String(kDialupName));
    panel->show();
    lookalike->show();
    QVERIFY(lookalike->isVisible());
    QVERIFY(showError(m_window));
    holdTimer();

    TraceCapture trace;
    QVERIFY(tick());
    QCOMPARE(trace.normalized(), (QStringList {tickEnter(), tickNoDialog()}));
    QVERIFY(lookalike->isVisible());
    QVERIFY(!timer()->isActive());
}

void tst_Closer::noSibling()
{
    QVERIFY(showError(m_window));
    holdTimer();
    TraceCapture trace;
    QVERIFY(tick());
    QCOMPARE(trace.normalized(), (QStringList {tickEnter(), tickNoDialog()}));
    QVERIFY(!timer()->isActive());
    QVERIFY(m_window->findChild<ExtendDialog*>()->isVisible());
}

void tst_Closer::errorDialogClosedFirst()
{
    DialupDialog* dialup = addDialup(m_window, true);
    QVERIFY(showError(m_window));
    holdTimer();
    auto* error = m_window->findChild<ExtendDialog*>();
    QVERIFY(error);
    QVERIFY(error->close());

    TraceCapture trace;
    QVERIFY(tick());
    QCOMPARE(trace.normalized(), QStringList {tickEnter()});
    QVERIFY(!timer()->isActive());
    QCOMPARE(dialup->attempts(), 0);
    QVERIFY(dialup->isVisible());
}

void tst_Closer::errorDialogWithoutParent()
{
    DialupDialog* dialup = addDialup(m_window, true);
    QVERIFY(showError(m_window));
    holdTimer();
    QPointer<ExtendDialog> error = m_window->findChild<ExtendDialog*>();
    QVERIFY(error);
    // The host took the dialog out of its window.
    error->setParent(nullptr, error->windowFlags());

    TraceCapture trace;
    QVERIFY(tick());
    QCOMPARE(trace.normalized(),
        (QStringList {tickEnter(),
            traceLine(
                QStringLiteral("slotCloseDialog"), QStringLiteral("mainWindow is NULL exit"))}));
    QVERIFY(!timer()->isActive());
    QCOMPARE(dialup->attempts(), 0);

    error->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(error.isNull());
}

void tst_Closer::triesCarryOver()
{
    DialupDialog* first = refusedTwice();
    QVERIFY(first);
    QVERIFY(timer()->isActive());

    // Gone before the third attempt: the count is left where it was.
    first->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TraceCapture trace;
    QVERIFY(tick());
    QCOMPARE(trace.normalized(), (QStringList {tickEnter(), tickNoDialog()}));
    QVERIFY(!timer()->isActive());

    // So the next refusing dialog gets a single attempt.
    DialupDialog* second = addDialup(m_window, true);
    QVERIFY(showError(m_window));
    holdTimer();
    trace.clear();
    QVERIFY(tick());
    QCOMPARE(second->attempts(), 1);
    QCOMPARE(trace.normalized(), (QStringList {tickEnter(), tickExit()}));
    QVERIFY(!timer()->isActive());

    // That reset it: three attempts again.
    QVERIFY(showError(m_window));
    holdTimer();
    for (int attempt = 2; attempt <= 4; ++attempt) {
        QVERIFY(tick());
        QCOMPARE(second->attempts(), attempt);
        QCOMPARE(timer()->isActive(), attempt < 4);
    }
}

void tst_Closer::triesSurviveRelease()
{
    DialupDialog* first = refusedTwice();
    QVERIFY(first);

    // The service goes and comes back; the host's windows stay.
    QPointer<ExtendDialog> oldError = m_window->findChild<ExtendDialog*>();
    m_fixture.plugin()->Release();
    QVERIFY(m_service.isNull());
    QVERIFY(oldError);
    oldError->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_service = m_fixture.serviceObject();
    QVERIFY(m_service);
    QVERIFY(!timer()->isActive());

    QVERIFY(showError(m_window));
    holdTimer();
    TraceCapture trace;
    QVERIFY(tick());
    QCOMPARE(first->attempts(), 3);
    QCOMPARE(trace.normalized(), (QStringList {tickEnter(), tickExit()}));
    QVERIFY(!timer()->isActive());
}

QTEST_MAIN(tst_Closer)
#include "tst_closer.moc"
