// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// The error dialog's life as the host drives it: the trace of a show, shows
// without a parent, every way of closing, shows one over the other and many
// without an event loop, hiding, a Diagnose that fails, the main window
// destroyed. The plugin loaded with QPluginLoader, the dialog reached through
// the host's main window.
#include "AppFolder.h"
#include "Change.h"
#include "DialogSuite.h"
#include "ErrorDialogs.h"
#include "ExtendDialog.h"
#include "TraceCapture.h"
#include "TsCatalog.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimeZone>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Counts the Show and Hide events `widget` gets while it lives.
class ShowCounter : public QObject
{
public:
    explicit ShowCounter(QWidget* widget) { widget->installEventFilter(this); }
    int shows = 0;
    int hides = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        else if (event->type() == QEvent::Hide)
            ++hides;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class tst_Lifecycle : public QObject, public DialogSuite
{
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    void cleanupTestCase() { tearDownSuite(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void showTrace();
    void traceTimeIsLocal();
    void traceTimeInZone_data();
    void traceTimeInZone();
    void showWithoutParent_data();
    void showWithoutParent();
    void closeForgetsDialog_data();
    void closeForgetsDialog();
    void showTwice_data();
    void showTwice();
    void showManyWithoutEventLoop();
    void showFromShortcutFilter();
    void hideBeforeShow();
    void hideThenShow();
    void diagnoseFails_data();
    void diagnoseFails();
    void mainWindowDestroyed_data();
    void mainWindowDestroyed();
};

void tst_Lifecycle::showTrace()
{
    QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    TraceCapture trace;
    QVERIFY(plugin()->ShowWindow(m_window, m_window->geometry()));
    const QStringList expected = {
        traceEnterShort(QStringLiteral("ShowWindow")),
        traceEnter(QStringLiteral("createMainDialog")),
        traceEnter(QStringLiteral("createMainFrame")),
        traceExit(QStringLiteral("createMainFrame")),
        traceEnter(QStringLiteral("setLanguage")),
        traceExit(QStringLiteral("setLanguage")),
        traceExit(QStringLiteral("createMainDialog")),
        traceExit(QStringLiteral("ShowWindow")),
    };
    QCOMPARE(trace.normalized(), expected);
    // The time field is the time of day, to the millisecond.
    const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d: "));
    for (int i = 1; i < trace.lines().size(); ++i)
        QVERIFY2(time.match(trace.lines().at(i)).hasMatch(), qPrintable(trace.lines().at(i)));
    QVERIFY(dialogOf(m_window));
    QVERIFY(dialogOf(m_window)->isVisible());
}

// Also run by traceTimeInZone() in processes of their own, one per time zone.
void tst_Lifecycle::traceTimeIsLocal()
{
#ifdef Q_OS_WIN
    // Local time is the system's (GetLocalTime, which QTime::currentTime
    // reads), while the C runtime, and Qt's conversions through it, follow TZ.
    // Where the two agree this run cannot tell which one the trace took.
    if (qEnvironmentVariableIsSet("TZ")) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const int runtime = QDateTime::fromMSecsSinceEpoch(now.toMSecsSinceEpoch()).offsetFromUtc();
        if (runtime == QTimeZone::systemTimeZone().offsetFromUtc(now))
            QSKIP(qPrintable(QStringLiteral("The C runtime reads TZ=%1 as the system's own "
                                            "offset from UTC, %2 s, today")
                                 .arg(qEnvironmentVariable("TZ"))
                                 .arg(runtime)));
    }
#endif
    QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    const QTime before = QTime::currentTime();
    TraceCapture trace;
    QVERIFY(plugin()->ShowWindow(m_window, m_window->geometry()));
    const QTime after = QTime::currentTime();
    if (after < before)
        QSKIP("Midnight passed during the show");
    QVERIFY(trace.lines().size() > 1);
    // The first line has no time field; the others carry the local time of day.
    const QTime stamped
        = QTime::fromString(trace.lines().at(1).left(12), QStringLiteral("hh:mm:ss:zzz"));
    QVERIFY2(stamped.isValid(), qPrintable(trace.lines().at(1)));
    QVERIFY2(before <= stamped && stamped <= after,
        qPrintable(QStringLiteral("%1 not within %2 .. %3")
                       .arg(stamped.toString(QStringLiteral("hh:mm:ss:zzz")),
                           before.toString(QStringLiteral("hh:mm:ss:zzz")),
                           after.toString(QStringLiteral("hh:mm:ss:zzz")))));
}

void tst_Lifecycle::traceTimeInZone_data()
{
    QTest::addColumn<QString>("zone");
#ifdef Q_OS_WIN
    // Windows has one time zone, the system's, which a test cannot move for
    // one process. TZ is read by the C runtime alone, in a form of its own
    // (a name of three letters, the hours west of UTC), and a zone name as
    // Unix-like shells pass on comes out as UTC, with US summer time. The
    // trace must keep to the system's time whatever TZ holds.
    QTest::newRow("UTC+5:45 in TZ") << "NPT-5:45";
    QTest::newRow("UTC-3:30 in TZ") << "NST3:30";
    QTest::newRow("UTC+14 in TZ") << "LIT-14";
    QTest::newRow("zone name in TZ") << "Asia/Kathmandu";
#else
    QTest::newRow("UTC") << "UTC";
    QTest::newRow("UTC+5:45") << "Asia/Kathmandu";
    QTest::newRow("UTC-3:30") << "America/St_Johns";
    QTest::newRow("UTC+14") << "Pacific/Kiritimati";
#endif
}

void tst_Lifecycle::traceTimeInZone()
{
    QFETCH(QString, zone);
    const ChildRun run
        = startChild(QStringLiteral("traceTimeIsLocal"), {QStringLiteral("TZ=") + zone});
    const QByteArray& output = run.output;
    QVERIFY2(run.finished && run.exitCode == 0, childReport(output).constData());
    QVERIFY2(output.contains("tst_Lifecycle::traceTimeIsLocal()"), output.constData());
    const QByteArray skip = "SKIP   : tst_Lifecycle::traceTimeIsLocal() ";
    const int skipped = output.indexOf(skip);
    if (skipped >= 0) {
        const int from = skipped + skip.size();
        QSKIP(output.mid(from, output.indexOf('\n', from) - from).constData());
    }
}

void tst_Lifecycle::showWithoutParent_data()
{
    QTest::addColumn<bool>("withArguments");
    QTest::addColumn<bool>("dialogUp");
    QTest::newRow("null parent, nothing shown") << true << false;
    QTest::newRow("null parent, dialog up") << true << true;
    QTest::newRow("no arguments, nothing shown") << false << false;
    QTest::newRow("no arguments, dialog up") << false << true;
}

void tst_Lifecycle::showWithoutParent()
{
    QFETCH(bool, withArguments);
    QFETCH(bool, dialogUp);

    QPointer<ExtendDialog> before;
    if (dialogUp) {
        before = show691();
        QVERIFY(before);
    }

    TraceCapture trace;
    const bool shown = withArguments ? plugin()->ShowWindow(nullptr, QRect(0, 0, 100, 100))
                                     : plugin()->ShowWindow();
    QVERIFY(!shown);

    const QStringList lines = trace.normalized();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), traceEnterShort(QStringLiteral("ShowWindow")));
    // Build time of day, then a blank before the colon after the file.
    const QRegularExpression nullInput(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d: ")
        + QRegularExpression::escape(kTraceFile)
        + QStringLiteral(" : ShowWindow, NULL Input Parameter$"));
    QVERIFY2(nullInput.match(lines.at(1)).hasMatch(), qPrintable(lines.at(1)));
    QCOMPARE(lines.at(2), traceExit(QStringLiteral("ShowWindow")));

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (dialogUp) {
        QVERIFY(before);
        QVERIFY(before->isVisible());
        QCOMPARE(dialogsOf(m_window).size(), 1);
    } else {
        QVERIFY(dialogsOf(m_window).isEmpty());
    }
    QCOMPARE(QApplication::topLevelWidgets().size(), dialogUp ? 2 : 1);
}

namespace {
enum class CloseBy
{
    CancelButton,
    Escape,
    Reject,
    Close,
    HiddenThenClosed
};
}
Q_DECLARE_METATYPE(CloseBy)

void tst_Lifecycle::closeForgetsDialog_data()
{
    QTest::addColumn<CloseBy>("how");
    QTest::newRow("Cancel clicked") << CloseBy::CancelButton;
    QTest::newRow("Escape") << CloseBy::Escape;
    QTest::newRow("reject()") << CloseBy::Reject;
    QTest::newRow("window closed") << CloseBy::Close;
    QTest::newRow("hidden, then closed by the host") << CloseBy::HiddenThenClosed;
}

void tst_Lifecycle::closeForgetsDialog()
{
    QFETCH(CloseBy, how);

    DialogParts parts(show691());
    QVERIFY(parts.complete());
    QVERIFY(parts.dialog->isVisible());
    QSignalSpy diagnose(parts.diagnose, &QPushButton::clicked);

    if (how == CloseBy::HiddenThenClosed) {
        plugin()->Hide();
        QVERIFY(parts.dialog->isHidden());
    }

    TraceCapture trace;
    switch (how) {
    case CloseBy::CancelButton:
        QTest::mouseClick(parts.cancel, Qt::LeftButton);
        break;
    case CloseBy::Escape:
        QTest::keyClick(parts.dialog, Qt::Key_Escape);
        break;
    case CloseBy::Reject:
        parts.dialog->reject();
        break;
    case CloseBy::Close:
    case CloseBy::HiddenThenClosed:
        QVERIFY(parts.dialog->close());
        break;
    }
    QCOMPARE(diagnose.count(), 0);
    QVERIFY(parts.dialog);
    QVERIFY(parts.dialog->isHidden());

    const QStringList closing = trace.normalized();
    QVERIFY2(!closing.isEmpty() && closing.size() % 2 == 0, qPrintable(closing.join('\n')));
    for (int i = 0; i < closing.size(); i += 2) {
        QCOMPARE(closing.at(i), traceEnter(QStringLiteral("slotDlgCloseEvent")));
        QCOMPARE(closing.at(i + 1), traceExit(QStringLiteral("slotDlgCloseEvent")));
    }

    // The service has let go of it even before it is deleted: the closer
    // finds no dialog to look after.
    trace.clear();
    QVERIFY(QMetaObject::invokeMethod(m_service, "slotCloseDialog"));
    QCOMPARE(trace.normalized(), QStringList {traceEnter(QStringLiteral("slotCloseDialog"))});
    auto* timer = m_service->findChild<QTimer*>();
    QVERIFY(timer);
    QVERIFY(!timer->isActive());

    trace.clear();
    plugin()->Hide();
    QCOMPARE(trace.normalized(),
        (QStringList {traceEnterShort(QStringLiteral("Hide")), traceExit(QStringLiteral("Hide"))}));

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(parts.dialog.isNull());
    QVERIFY(dialogsOf(m_window).isEmpty());

    // Shown again from scratch: nothing to close first.
    trace.clear();
    QVERIFY(plugin()->ShowWindow(m_window, QRect()));
    QCOMPARE(trace.normalized().value(1), traceEnter(QStringLiteral("createMainDialog")));
    QVERIFY(dialogOf(m_window));
    QVERIFY(dialogOf(m_window)->isVisible());
}

void tst_Lifecycle::showTwice_data()
{
    QTest::addColumn<QString>("between");
    QTest::newRow("right after") << "";
    QTest::newRow("event loop ran in between") << "loop";
    QTest::newRow("a key reached it") << "key";
}

void tst_Lifecycle::showTwice()
{
    QFETCH(QString, between);
    QPointer<ExtendDialog> first = show691();
    QVERIFY(first);
    if (between == QLatin1String("loop"))
        QCoreApplication::processEvents();
    else if (between == QLatin1String("key"))
        QTest::keyClick(first->focusWidget(), Qt::Key_Shift);

    TraceCapture trace;
    QVERIFY(plugin()->ShowWindow(m_window, QRect()));
    if (!between.isEmpty()) {
        // Reached by the loop or the user: it closes now and is deleted when
        // the loop next runs, as any dialog that deletes itself on close.
        QVERIFY(first);
        QVERIFY(first->isHidden());
    } else {
        // Nothing but the service has had it: it is gone at once.
        QVERIFY(first.isNull());
    }
    const QStringList lines = trace.normalized();
    QCOMPARE(lines.first(), traceEnterShort(QStringLiteral("ShowWindow")));
    QVERIFY(lines.contains(traceEnter(QStringLiteral("slotDlgCloseEvent"))));
    // The old dialog is let go of before the new one is built.
    QVERIFY(lines.lastIndexOf(traceExit(QStringLiteral("slotDlgCloseEvent")))
        < lines.indexOf(traceEnter(QStringLiteral("createMainDialog"))));
    QCOMPARE(lines.last(), traceExit(QStringLiteral("ShowWindow")));

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    QCOMPARE(dialogsOf(m_window).size(), 1);
    DialogParts second(dialogsOf(m_window).first());
    QVERIFY(second.complete());
    QVERIFY(second.dialog->isVisible());
    QCOMPARE(second.code->text(), QStringLiteral("Error code: 691"));

    // The one the service holds is the new one.
    plugin()->Hide();
    QVERIFY(second.dialog->isHidden());
}

namespace {
// Error dialogs over `window` that are closed but not yet deleted.
int closedDialogs(const QWidget* window)
{
    int closed = 0;
    for (const ExtendDialog* dialog : window->findChildren<ExtendDialog*>())
        closed += dialog->isHidden() ? 1 : 0;
    return closed;
}
} // namespace

// A host that reports error after error without returning to its event loop:
// the dialogs each show replaces do not pile up over its window, one dialog is
// up, and the service works on that one.
void tst_Lifecycle::showManyWithoutEventLoop()
{
    constexpr int kShows = 200;
    AppFolder folder(AppFolder::Contents::CopyOfBuild);
    QVERIFY(folder.activateWithRecorder());

    int mostClosed = 0;
    for (int i = 0; i < kShows; ++i) {
        QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
        QVERIFY(plugin()->ShowWindow(m_window, m_window->geometry()));
        mostClosed = qMax(mostClosed, closedDialogs(m_window));
    }
    QVERIFY2(
        mostClosed <= 1, qPrintable(QStringLiteral("%1 closed dialogs at once").arg(mostClosed)));
    const QList<ExtendDialog*> visible = visibleErrorDialogs(m_window);
    QCOMPARE(visible.size(), 1);
    QVERIFY(dialogsOf(m_window).size() <= 2);

    // Hide() reaches the current one; so does the next show.
    DialogParts current(visible.first());
    QVERIFY(current.complete());
    plugin()->Hide();
    QVERIFY(current.dialog->isHidden());
    QVERIFY(plugin()->ShowWindow(m_window, QRect()));
    QCOMPARE(visibleErrorDialogs(m_window).size(), 1);

    // Cancel closes the one shown, and the service lets go of it.
    DialogParts cancelled(visibleErrorDialogs(m_window).first());
    QVERIFY(cancelled.complete());
    QVERIFY(cancelled.dialog != current.dialog);
    QTest::mouseClick(cancelled.cancel, Qt::LeftButton);
    QVERIFY(!cancelled.dialog || cancelled.dialog->isHidden());
    QVERIFY(visibleErrorDialogs(m_window).isEmpty());
    QVERIFY(closedDialogs(m_window) <= 2);

    // Diagnose starts the tool with the reported code and hides the dialog.
    QVERIFY(plugin()->ShowWindow(m_window, QRect()));
    const QList<ExtendDialog*> last = visibleErrorDialogs(m_window);
    QCOMPARE(last.size(), 1);
    DialogParts diagnosed(last.first());
    QVERIFY(diagnosed.complete());
    QTest::mouseClick(diagnosed.diagnose, Qt::LeftButton);
    QVERIFY(diagnosed.dialog->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(folder.recordedArgs(), QByteArray("691\n"), 10000);

    settleEvents();
    QCOMPARE(dialogsOf(m_window).size(), 1);
}

namespace {
// A host's application-wide shortcut: F1 shows the report again, wherever
// the focus is.
class ShortcutFilter : public QObject
{
public:
    explicit ShortcutFilter(std::function<void()> action)
        : m_action(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    ~ShortcutFilter() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Once a key, not again for each widget it is passed on to; the key
        // goes on to the widgets as well.
        if (event->type() == QEvent::KeyPress && event != m_pLastKey
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            m_pLastKey = event;
            m_action();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
    const QEvent* m_pLastKey = nullptr;
};
} // namespace

// The key goes to a widget of the current dialog and the host's filter shows
// the report again before the widget has it: that dialog is replaced, but
// not deleted under the key's delivery.
void tst_Lifecycle::showFromShortcutFilter()
{
    QPointer<ExtendDialog> first = show691();
    QVERIFY(first);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(first.data()));
    QPointer<QWidget> focus = first->focusWidget();
    QVERIFY(focus);

    int shown = 0;
    {
        const ShortcutFilter shortcut([this, &shown] {
            ++shown;
            QVERIFY(plugin()->ShowWindow(m_window, QRect()));
        });
        QTest::keyClick(focus, Qt::Key_F1);
    }
    QCOMPARE(shown, 1);
    QVERIFY(first);
    QVERIFY(first->isHidden());
    QCOMPARE(visibleErrorDialogs(m_window).size(), 1);

    settleEvents();
    QVERIFY(!first);
    QCOMPARE(dialogsOf(m_window).size(), 1);
    QVERIFY(visibleErrorDialogs(m_window).first()->isVisible());
}

void tst_Lifecycle::hideBeforeShow()
{
    TraceCapture trace;
    plugin()->Hide();
    QCOMPARE(trace.normalized(),
        (QStringList {traceEnterShort(QStringLiteral("Hide")), traceExit(QStringLiteral("Hide"))}));
    QVERIFY(dialogsOf(m_window).isEmpty());
    QCOMPARE(QApplication::topLevelWidgets().size(), 1);
}

void tst_Lifecycle::hideThenShow()
{
    QPointer<ExtendDialog> first = show691();
    QVERIFY(first);
    TraceCapture trace;
    plugin()->Hide();
    QCOMPARE(trace.normalized(),
        (QStringList {traceEnterShort(QStringLiteral("Hide")), traceExit(QStringLiteral("Hide"))}));
    QVERIFY(first);
    QVERIFY(first->isHidden());

    QVERIFY(plugin()->ShowWindow(m_window, QRect()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    ExtendDialog* second = dialogOf(m_window);
    QVERIFY(second);
    QVERIFY(second->isVisible());
}

namespace {
enum class ToolFault
{
    NoConfig,
    NoTool,
    NotAProgram
};
}
Q_DECLARE_METATYPE(ToolFault)

void tst_Lifecycle::diagnoseFails_data()
{
    QTest::addColumn<ToolFault>("fault");
    QTest::addColumn<QString>("language");
    QTest::newRow("no Config.xml") << ToolFault::NoConfig << "en";
    QTest::newRow("no file at the path") << ToolFault::NoTool << "en";
    QTest::newRow("a file that does not start") << ToolFault::NotAProgram << "en";
    QTest::newRow("German") << ToolFault::NoTool << "de";
    QTest::newRow("Arabic") << ToolFault::NoConfig << "ar";
}

// A Diagnose that cannot help says so in the dialog, which stays; once the
// configuration is mended, Diagnose works.
void tst_Lifecycle::diagnoseFails()
{
    QFETCH(ToolFault, fault);
    QFETCH(QString, language);

    AppFolder folder(AppFolder::Contents::CopyOfBuild);
    QVERIFY(folder.isValid());
    const QString toolName = QStringLiteral("tools/NetTriage");
    // Where the mended configuration will find the tool: its name has the
    // platform's suffix, as an installation has it.
    const QString tool
        = folder.path() + QLatin1Char('/') + toolName + QStringLiteral(EH_EXE_SUFFIX);
    switch (fault) {
    case ToolFault::NoConfig:
        QVERIFY(folder.remove(QStringLiteral("Config.xml")));
        break;
    case ToolFault::NoTool:
        QVERIFY(folder.writeConfig(tool));
        break;
    case ToolFault::NotAProgram:
        // A text file: on Unix without the execute bit, on Windows named as a
        // program but no program image, which Windows refuses to start.
        QVERIFY(QDir().mkpath(QFileInfo(tool).path()));
        QVERIFY(QFile::copy(QStringLiteral(EH_SOURCE_DIR "/data/Config.xml"), tool));
        QVERIFY(QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(folder.writeConfig(tool));
        break;
    }
    folder.activate();
    Change::setLanguage(language);

    DialogParts parts(show691());
    QVERIFY(parts.complete());
    QVERIFY(QTest::qWaitForWindowActive(parts.dialog));
    const auto notices = [&parts] {
        return parts.dialog->findChildren<QLabel*>(QStringLiteral("ErrorHandle_labelNotice"));
    };
    // Until something fails the dialog is the one the host knows.
    QVERIFY(notices().isEmpty());

    QTest::mouseClick(parts.diagnose, Qt::LeftButton);
    QVERIFY(parts.dialog);
    QVERIFY(parts.dialog->isVisible());
    QCOMPARE(notices().size(), 1);
    QLabel* notice = notices().first();
    QVERIFY(notice->isVisible());
    const QString expected = catalogText(language, QStringLiteral("IDS_DIAGNOSE_FAILED"));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(notice->text(), expected);
    QCOMPARE(parts.dialog->focusWidget(), static_cast<QWidget*>(parts.diagnose));
    QCOMPARE(parts.dialog->size(), QSize(385, 156));

    // Beside the buttons, whole, and nothing else pushed out.
    QCoreApplication::processEvents();
    const QRect inside = parts.content->rect();
    QVERIFY(inside.contains(notice->geometry()));
    QVERIFY(notice->heightForWidth(notice->width()) <= notice->height());
    QVERIFY(!notice->geometry().intersects(parts.diagnose->geometry()));
    QVERIFY(
        inside.contains(parts.diagnose->geometry()) && inside.contains(parts.cancel->geometry()));
    QVERIFY(parts.message->heightForWidth(parts.message->width()) <= parts.message->height());

    // Screen readers take it for an alert and read its text.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(notice);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::AlertMessage);
    QCOMPARE(accessible->text(QAccessible::Name), expected);

    // Failing again keeps the one notice, and shows it anew: a screen reader
    // announces a notice as it appears (alertOnShow hears the alerts).
    ShowCounter shows(notice);
    QTest::keyClick(parts.dialog, Qt::Key_Return);
    QVERIFY(parts.dialog->isVisible());
    QCOMPARE(notices().size(), 1);
    QVERIFY(notice->isVisible());
    QCOMPARE(shows.hides, 1);
    QCOMPARE(shows.shows, 1);
    QCOMPARE(notice->text(), expected);
    QVERIFY(!folder.recorded());

    // Mended within the lookup rules: a path once read is kept, so the tool
    // goes where it names.
    switch (fault) {
    case ToolFault::NoConfig:
        QVERIFY(folder.useRecorder());
        break;
    case ToolFault::NotAProgram:
        QVERIFY(QFile::remove(tool));
        Q_FALLTHROUGH();
    case ToolFault::NoTool:
        QCOMPARE(folder.copyRecorder(toolName), tool);
        break;
    }
    QTest::mouseClick(parts.diagnose, Qt::LeftButton);
    QVERIFY(parts.dialog);
    QVERIFY(parts.dialog->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(folder.recordedArgs(), QByteArray("691\n"), 10000);
}

void tst_Lifecycle::mainWindowDestroyed_data()
{
    QTest::addColumn<bool>("hideFirst");
    QTest::newRow("dialog shown") << false;
    QTest::newRow("dialog hidden") << true;
}

// The host may destroy its main window whenever it likes; the dialog goes
// with it and the service must not touch what is left of it.
void tst_Lifecycle::mainWindowDestroyed()
{
    QFETCH(bool, hideFirst);

    AppFolder folder(AppFolder::Contents::CopyOfBuild);
    QVERIFY(folder.activateWithRecorder());

    QPointer<ExtendDialog> dialog = show691();
    QVERIFY(dialog);
    QPointer<QLabel> message = DialogParts(dialog).message;
    if (hideFirst) {
        plugin()->Hide();
        QVERIFY(dialog->isHidden());
    }

    m_window->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_window.isNull());
    QVERIFY(dialog.isNull());
    QVERIFY(message.isNull());
    QVERIFY(QApplication::topLevelWidgets().isEmpty());

    TraceCapture trace;
    QVERIFY(QMetaObject::invokeMethod(m_service, "slotCloseDialog"));
    QCOMPARE(trace.normalized(), QStringList {traceEnter(QStringLiteral("slotCloseDialog"))});
    plugin()->Hide();

    // The tool still starts with the reported code.
    QVERIFY(service()->runNetTriage());
    QTRY_COMPARE_WITH_TIMEOUT(folder.recordedArgs(), QByteArray("691\n"), 10000);

    m_window = newWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(plugin()->ShowWindow(m_window, QRect()));
    DialogParts fresh(dialogOf(m_window));
    QVERIFY(fresh.complete());
    QVERIFY(fresh.dialog->isVisible());
    QCOMPARE(
        fresh.message->text(), catalogText(QStringLiteral("en"), QStringLiteral("IDS_ERROR_691")));
    QCOMPARE(fresh.code->text(), QStringLiteral("Error code: 691"));
    QCOMPARE(fresh.diagnose->text(), QStringLiteral("&Diagnose"));
}

QTEST_MAIN(tst_Lifecycle)
#include "tst_lifecycle.moc"
