// Hosts as they are met in the field: they call back into the plugin from
// inside its own signals and events, hand it odd parents, install it over
// data files that are not what they should be, and unload it while its dialog
// is still up. The suite is such a host: it loads the plugin with
// QPluginLoader (unloading allowed) and reaches it only through the host
// interfaces; like the host it links the core library, which stays loaded.
#include "AppFolder.h"
#include "Change.h"
#include "ErrorDialogs.h"
#include "ErrorHandleUIDefines.h"
#include "ExtendDialog.h"
#include "IErrorHandleUIService.h"
#include "IUIPlugin.h"
#include "PluginFixture.h"
#include "SavedEnvironment.h"
#include "TestChild.h"
#include "TraceCapture.h"
#include "TsCatalog.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QPluginLoader>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <atomic>
#include <functional>
#include <thread>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#endif

namespace {

const char kDiagnoseButton[] = "ErrorHandle_buttonDiagnose";
const char kCancelButton[] = "ErrorHandle_buttonCancel";
const char kDialupName[] = "DialupUIPlugin_dialogDialupMsg";
const QString kTranslated691
    = QStringLiteral("The remote server did not accept the user name or "
                     "password. Check both, and Caps Lock, then try again.");
constexpr int kShownChars = 2000;

QLabel* messageLabel(QDialog* dialog)
{
    // Icon, message, code line: the labels of the content in creation order.
    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label->wordWrap())
            return label;
    }
    return nullptr;
}

// The sibling plugin's dial-up dialog: runs a host action in its close event
// and may refuse to close.
class DialupDialog : public QDialog
{
public:
    explicit DialupDialog(QWidget* parent)
        : QDialog(parent)
    {
        setObjectName(QLatin1String(kDialupName));
    }
    std::function<void()> onClose;
    bool refuse = false;
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeRequests;
        if (onClose) {
            const std::function<void()> action = std::move(onClose);
            onClose = nullptr;
            action();
        }
        if (refuse)
            event->ignore();
        else
            QDialog::closeEvent(event);
    }
};

// Runs `action` once for the first event of `type` that `watched` receives.
class OneShotFilter : public QObject
{
public:
    OneShotFilter(QObject* watched, QEvent::Type type, std::function<void()> action)
        : QObject(watched)
        , m_type(type)
        , m_action(std::move(action))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == m_type && m_action) {
            const std::function<void()> action = std::move(m_action);
            m_action = nullptr;
            action();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_action;
};

// Opens the writing end of a FIFO after a while, so that a reader that
// blocked on it comes free and the suite fails instead of hanging.
class FifoWatchdog
{
public:
    explicit FifoWatchdog(const QString& path)
        : m_path(QFile::encodeName(path))
        , m_thread([this] {
            for (int i = 0; i < 100 && !m_stop; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (m_stop)
                return;
            m_fired = true;
#ifndef Q_OS_WIN
            // Non-blocking: with no reader waiting it fails at once.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
#endif
        })
    { }
    ~FifoWatchdog()
    {
        stop();
    }
    // Whether a reader had to be set free.
    bool stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_fired;
    }

private:
    QByteArray m_path;
    std::atomic<bool> m_stop {false};
    std::atomic<bool> m_fired {false};
    std::thread m_thread;
};

// Title, Cancel, Diagnose, code line and message, as the user reads them.
QStringList shownTexts(QDialog* dialog)
{
    const auto button = [dialog](const char* name) {
        auto* found = dialog->findChild<QPushButton*>(QLatin1String(name));
        return found ? found->text() : QString();
    };
    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    QLabel* message = messageLabel(dialog);
    const int at = labels.indexOf(message);
    QLabel* code = at >= 0 && at + 1 < labels.size() ? labels.at(at + 1) : nullptr;
    return {dialog->windowTitle(), button(kCancelButton), button(kDiagnoseButton),
        code ? code->text() : QString(), message ? message->text() : QString()};
}

// FIFOs and symbolic links as this suite uses them exist on POSIX systems.
bool makeFifo(const QString& path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path)
    return false;
#else
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#endif
}

} // namespace

class tst_Hosts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void releaseFromInside_data();
    void releaseFromInside();
    void showFromInside_data();
    void showFromInside();
    void releaseAndShowAnew_data();
    void releaseAndShowAnew();
    void oddParents_data();
    void oddParents();
    void specialFiles_data();
    void specialFiles();
    void fifoCatalog();
    void messageContents_data();
    void messageContents();
    void siblingDialogs_data();
    void siblingDialogs();
    void toolCannotStart_data();
    void toolCannotStart();
    void hostFonts_data();
    void hostFonts();
    void catalogsTakenAway_data();
    void catalogsTakenAway();
    void chainedTranslation_data();
    void chainedTranslation();
    // Unloads the plugin: the last case.
    void reshowAfterLanguageSwitch_data();
    void reshowAfterLanguageSwitch();
    void unloadWithoutRelease_data();
    void unloadWithoutRelease();
    // Last: it unloads the suite's own plugin.
    void unloadWithDialogLeftBehind();

private:
    IUIPlugin* plugin() const { return m_fixture.plugin(); }
    QObject* serviceObject() const { return m_fixture.serviceObject(); }
    IErrorHandleUIService* service() const { return m_fixture.service(); }
    QTimer* closeTimer() const
    {
        QObject* object = serviceObject();
        return object ? object->findChild<QTimer*>() : nullptr;
    }
    QMainWindow* newWindow()
    {
        auto* window = new QMainWindow;
        window->setCentralWidget(new QWidget);
        window->resize(800, 600);
        window->show();
        m_windows << window;
        return window;
    }
    void release(const QString& how)
    {
        if (how == QLatin1String("OnDestroy"))
            plugin()->OnDestroy();
        else
            plugin()->Release();
    }
    // The plugin holds no service after a release, and the next one works.
    void verifyFreshServiceWorks(QWidget* window);

    // Unloading is allowed, as hosts that unload their plugins do.
    PluginFixture m_fixture {PluginFixture::Unload::Allowed};
    QScopedPointer<AppFolder> m_app;
    QScopedPointer<TraceCapture> m_trace;
    QList<QPointer<QWidget>> m_windows;
    SavedEnvironment m_env {"CORE_PLUGIN_LIBRARY_PATH", "RECORD_ARGS_FILE"};
};

void tst_Hosts::initTestCase()
{
    QVERIFY2(m_fixture.instance(), qPrintable(m_fixture.loader().errorString()));
    QVERIFY(plugin());
}

void tst_Hosts::init()
{
    m_app.reset(new AppFolder(AppFolder::Contents::CopyOfBuild));
    QVERIFY(m_app->activateWithRecorder());
    m_trace.reset(new TraceCapture);
    // A fresh service: it keeps the tool path once read.
    plugin()->Release();
    QVERIFY(service());
}

void tst_Hosts::cleanup()
{
    if (plugin())
        plugin()->Release();
    for (const QPointer<QWidget>& window : std::as_const(m_windows))
        delete window.data();
    m_windows.clear();
    settleEvents();
    m_trace.reset();
    m_env.restore();
    m_app.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_Hosts::verifyFreshServiceWorks(QWidget* window)
{
    QVERIFY2(!plugin()->ShowWindow(window, QRect()), "the plugin still holds a service");
    IErrorHandleUIService* fresh = service();
    QVERIFY(fresh);
    QVERIFY(fresh->checkValid(692, QStringLiteral("IDS_ERROR_692")));
    QVERIFY(plugin()->ShowWindow(window, QRect()));
    QPointer<ExtendDialog> dialog = newestDialog(window);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(visibleErrorDialogs(window).size(), 1);
    plugin()->Hide();
    QVERIFY(dialog->isHidden());
    QVERIFY(fresh->runNetTriage());
    QTRY_VERIFY(m_app->recorded());
    QCOMPARE(m_app->recordedArgs(), QByteArray("692\n"));
}

// The host releases the service from a slot or handler that the service's
// own operation is running: it must not touch itself afterwards (ASan sees
// every such touch), and the host gets a new service as after any release.
void tst_Hosts::releaseFromInside_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("how");

    const QStringList triggers {
        "finished() while ShowWindow replaces it",
        "rejected() while ShowWindow replaces it",
        "dlgCloseEvent() while ShowWindow replaces it",
        "destroyed() when the window goes",
        "dial-up dialog's close event on the tick",
        "close timer's tick",
        "hide event of Hide()",
        "hide event of Diagnose",
        "Cancel's clicked()",
        "dialog added to the window in ShowWindow",
        "show event in ShowWindow",
        "clipboard change on Ctrl+C",
    };
    for (const QString& trigger : triggers) {
        for (const char* how : {"Release", "OnDestroy"}) {
            QTest::newRow(qPrintable(trigger + QLatin1String(", ") + QLatin1String(how)))
                << trigger << QString::fromLatin1(how);
        }
    }
}

void tst_Hosts::releaseFromInside()
{
    QFETCH(QString, trigger);
    QFETCH(QString, how);

    QMainWindow* window = newWindow();
    QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    int released = 0;
    const auto releaseNow = [this, how, &released] {
        ++released;
        release(how);
    };

    const bool showsFirst = !trigger.startsWith(QLatin1String("dialog added"))
        && !trigger.startsWith(QLatin1String("show event"));
    QPointer<ExtendDialog> dialog;
    if (showsFirst) {
        QVERIFY(plugin()->ShowWindow(window, QRect()));
        dialog = newestDialog(window);
        QVERIFY(dialog);
    }

    if (trigger.startsWith(QLatin1String("finished()"))) {
        connect(dialog, &QDialog::finished, this, releaseNow);
        QVERIFY(!plugin()->ShowWindow(window, QRect()));
    } else if (trigger.startsWith(QLatin1String("rejected()"))) {
        connect(dialog, &QDialog::rejected, this, releaseNow);
        QVERIFY(!plugin()->ShowWindow(window, QRect()));
    } else if (trigger.startsWith(QLatin1String("dlgCloseEvent()"))) {
        connect(dialog, &ExtendDialog::dlgCloseEvent, this, releaseNow);
        QVERIFY(!plugin()->ShowWindow(window, QRect()));
    } else if (trigger.startsWith(QLatin1String("destroyed()"))) {
        connect(dialog, &QObject::destroyed, this, releaseNow);
        delete window;
        window = newWindow();
    } else if (trigger.startsWith(QLatin1String("dial-up"))) {
        auto* dialup = new DialupDialog(window);
        dialup->onClose = releaseNow;
        dialup->show();
        QTRY_COMPARE(released, 1);
        QVERIFY(dialup->isHidden());
    } else if (trigger.startsWith(QLatin1String("close timer"))) {
        connect(closeTimer(), &QTimer::timeout, this, releaseNow);
        QTRY_COMPARE(released, 1);
    } else if (trigger.startsWith(QLatin1String("hide event of Hide"))) {
        new OneShotFilter(dialog, QEvent::Hide, releaseNow);
        plugin()->Hide();
    } else if (trigger.startsWith(QLatin1String("hide event of Diagnose"))) {
        new OneShotFilter(dialog, QEvent::Hide, releaseNow);
        auto* diagnose = dialog->findChild<QPushButton*>(QLatin1String(kDiagnoseButton));
        QVERIFY(diagnose);
        QTest::mouseClick(diagnose, Qt::LeftButton);
        QTRY_VERIFY(m_app->recorded());
        QVERIFY(QFile::remove(m_app->recordFile()));
    } else if (trigger.startsWith(QLatin1String("Cancel"))) {
        auto* cancel = dialog->findChild<QPushButton*>(QLatin1String(kCancelButton));
        QVERIFY(cancel);
        connect(cancel, &QPushButton::clicked, this, releaseNow);
        QTest::mouseClick(cancel, Qt::LeftButton);
    } else if (trigger.startsWith(QLatin1String("dialog added"))) {
        new OneShotFilter(window, QEvent::ChildAdded, releaseNow);
        QVERIFY(!plugin()->ShowWindow(window, QRect()));
    } else if (trigger.startsWith(QLatin1String("show event"))) {
        // The host watches every window that is shown.
        new OneShotFilter(qApp, QEvent::Show, releaseNow);
        plugin()->ShowWindow(window, QRect());
    } else if (trigger.startsWith(QLatin1String("clipboard"))) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        connect(clipboard, &QClipboard::dataChanged, this, releaseNow);
        QTest::keyClick(dialog, Qt::Key_C, Qt::ControlModifier);
        disconnect(clipboard, &QClipboard::dataChanged, this, nullptr);
        QCOMPARE(clipboard->text().section(QLatin1Char('\n'), 1, 1), kTranslated691);
        // The dialog left behind is a plain dialog now: keys still reach it.
        QTest::keyClick(dialog, Qt::Key_C, Qt::ControlModifier);
    }
    QCOMPARE(released, 1);
    settleEvents();
    if (!dialog)
        dialog = newestDialog(window);

    // No dialog of the released service is left that nobody could close.
    for (ExtendDialog* left : errorDialogs(window))
        QVERIFY2(left->isVisible(), "a hidden dialog outlived its service");
    if (dialog && dialog->isVisible()) {
        dialog->close();
        settleEvents();
        QVERIFY(!dialog);
    }
    verifyFreshServiceWorks(window);
}

// The host asks for a new dialog from inside the close of the current one,
// or from the closer's work: afterwards exactly one dialog is up, and it is
// the one the service knows (Hide() hides it, the next ShowWindow replaces
// it, Diagnose hides it for the tool).
void tst_Hosts::showFromInside_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<bool>("byShowWindow");

    for (const char* trigger : {"finished()", "rejected()", "dlgCloseEvent()"}) {
        QTest::newRow(qPrintable(QLatin1String(trigger) + QLatin1String(", user cancels")))
            << QString::fromLatin1(trigger) << false;
        QTest::newRow(qPrintable(QLatin1String(trigger) + QLatin1String(", ShowWindow replaces")))
            << QString::fromLatin1(trigger) << true;
    }
    QTest::newRow("destroyed(), window goes") << "destroyed()" << false;
    QTest::newRow("dial-up dialog's close event") << "dial-up" << false;
    QTest::newRow("close timer's tick") << "tick" << false;
    QTest::newRow("show event of the next dialog") << "show" << true;
    QTest::newRow("hide event of Diagnose") << "diagnose" << false;
}

void tst_Hosts::showFromInside()
{
    QFETCH(QString, trigger);
    QFETCH(bool, byShowWindow);

    QMainWindow* window = newWindow();
    QMainWindow* other = newWindow();
    QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    QVERIFY(plugin()->ShowWindow(window, QRect()));
    QPointer<ExtendDialog> first = newestDialog(window);
    QVERIFY(first);

    QWidget* target = window;
    int shown = 0;
    const auto showNow = [this, &target, &shown] {
        ++shown;
        QVERIFY(plugin()->ShowWindow(target, QRect()));
    };

    if (trigger == QLatin1String("destroyed()")) {
        target = other;
        connect(first, &QObject::destroyed, this, showNow);
        delete window;
        window = other;
    } else if (trigger == QLatin1String("dial-up")) {
        auto* dialup = new DialupDialog(window);
        dialup->onClose = showNow;
        dialup->show();
        QTRY_COMPARE(shown, 1);
    } else if (trigger == QLatin1String("tick")) {
        QTimer* timer = closeTimer();
        connect(timer, &QTimer::timeout, this, [&] {
            disconnect(timer, &QTimer::timeout, this, nullptr);
            showNow();
        });
        QTRY_COMPARE(shown, 1);
    } else if (trigger == QLatin1String("show")) {
        new OneShotFilter(qApp, QEvent::Show, showNow);
        QVERIFY(plugin()->ShowWindow(window, QRect()));
    } else if (trigger == QLatin1String("diagnose")) {
        new OneShotFilter(first, QEvent::Hide, showNow);
        auto* diagnose = first->findChild<QPushButton*>(QLatin1String(kDiagnoseButton));
        QVERIFY(diagnose);
        QTest::mouseClick(diagnose, Qt::LeftButton);
        QTRY_VERIFY(m_app->recorded());
        QVERIFY(QFile::remove(m_app->recordFile()));
    } else {
        if (trigger == QLatin1String("finished()"))
            connect(first, &QDialog::finished, this, showNow);
        else if (trigger == QLatin1String("rejected()"))
            connect(first, &QDialog::rejected, this, showNow);
        else
            connect(first, &ExtendDialog::dlgCloseEvent, this, showNow);
        if (byShowWindow) {
            QVERIFY(plugin()->ShowWindow(window, QRect()));
        } else {
            auto* cancel = first->findChild<QPushButton*>(QLatin1String(kCancelButton));
            QVERIFY(cancel);
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
    }
    QCOMPARE(shown, 1);
    settleEvents();

    const QList<ExtendDialog*> visible = visibleErrorDialogs(window);
    QCOMPARE(visible.size(), 1);
    QCOMPARE(errorDialogs(window).size(), 1);
    QPointer<ExtendDialog> current = visible.first();
    QVERIFY(current != first);
    QCOMPARE(messageLabel(current)->text(), kTranslated691);

    plugin()->Hide();
    QVERIFY(current->isHidden());
    // The next ShowWindow replaces it: still one dialog.
    QVERIFY(plugin()->ShowWindow(window, QRect()));
    settleEvents();
    QVERIFY(!current);
    QCOMPARE(visibleErrorDialogs(window).size(), 1);
    current = newestDialog(window);
    auto* diagnose = current->findChild<QPushButton*>(QLatin1String(kDiagnoseButton));
    QVERIFY(diagnose);
    QTest::mouseClick(diagnose, Qt::LeftButton);
    QVERIFY(current->isHidden());
    QTRY_VERIFY(m_app->recorded());
}

// The host releases the service and at once takes a new one and shows its
// report, all from inside the old service's work: the old one stops, and
// the new one's dialog is the one dialog up.
void tst_Hosts::releaseAndShowAnew_data()
{
    QTest::addColumn<QString>("trigger");

    QTest::newRow("finished() while ShowWindow replaces it") << "finished()";
    QTest::newRow("rejected() while ShowWindow replaces it") << "rejected()";
    QTest::newRow("dial-up dialog's close event on the tick") << "dial-up";
    QTest::newRow("close timer's tick") << "tick";
    QTest::newRow("Cancel's clicked()") << "Cancel";
}

void tst_Hosts::releaseAndShowAnew()
{
    QFETCH(QString, trigger);

    QMainWindow* window = newWindow();
    QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    QVERIFY(plugin()->ShowWindow(window, QRect()));
    QPointer<ExtendDialog> first = newestDialog(window);
    QVERIFY(first);
    const QString second = QStringLiteral("Second report");
    int done = 0;
    const auto anew = [this, window, second, &done] {
        ++done;
        plugin()->Release();
        QVERIFY(service()->checkValid(693, second));
        QVERIFY(plugin()->ShowWindow(window, QRect()));
    };

    if (trigger == QLatin1String("finished()")) {
        connect(first, &QDialog::finished, this, anew);
        QVERIFY(!plugin()->ShowWindow(window, QRect()));
    } else if (trigger == QLatin1String("rejected()")) {
        connect(first, &QDialog::rejected, this, anew);
        QVERIFY(!plugin()->ShowWindow(window, QRect()));
    } else if (trigger == QLatin1String("dial-up")) {
        auto* dialup = new DialupDialog(window);
        dialup->onClose = anew;
        dialup->show();
        QTRY_COMPARE(done, 1);
    } else if (trigger == QLatin1String("tick")) {
        QTimer* timer = closeTimer();
        connect(timer, &QTimer::timeout, this, [&] {
            disconnect(timer, &QTimer::timeout, this, nullptr);
            anew();
        });
        QTRY_COMPARE(done, 1);
    } else {
        auto* cancel = first->findChild<QPushButton*>(QLatin1String(kCancelButton));
        QVERIFY(cancel);
        connect(cancel, &QPushButton::clicked, this, anew);
        QTest::mouseClick(cancel, Qt::LeftButton);
    }
    QCOMPARE(done, 1);
    settleEvents();

    if (first && first->isVisible()) {
        // Left behind by the released service for the user: closing it
        // must not disturb the new one.
        first->close();
        settleEvents();
    }
    QVERIFY(!first);
    const QList<ExtendDialog*> visible = visibleErrorDialogs(window);
    QCOMPARE(visible.size(), 1);
    QCOMPARE(errorDialogs(window).size(), 1);
    QPointer<ExtendDialog> current = visible.first();
    QCOMPARE(messageLabel(current)->text(), second);
    plugin()->Hide();
    QVERIFY(current->isHidden());
    QVERIFY(service()->runNetTriage());
    QTRY_VERIFY(m_app->recorded());
    QCOMPARE(m_app->recordedArgs(), QByteArray("693\n"));
}

// Parents a host may pass: the dialog must be built where it survives, or
// ShowWindow must say false. Built in a dialog of ours it would die with it.
void tst_Hosts::oddParents_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<bool>("inMainWindow");

    QTest::newRow("the current dialog") << "current" << true;
    QTest::newRow("a button of the current dialog") << "button" << true;
    QTest::newRow("a dialog closed, not yet deleted") << "closed" << true;
    QTest::newRow("a dialog left behind by a released service") << "orphan" << true;
    QTest::newRow("a child widget of the main window") << "child" << false;
    QTest::newRow("a hidden window") << "hidden" << false;
    QTest::newRow("a window shown only later") << "later" << false;
}

void tst_Hosts::oddParents()
{
    QFETCH(QString, parent);
    QFETCH(bool, inMainWindow);

    QMainWindow* window = newWindow();
    QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    QVERIFY(plugin()->ShowWindow(window, QRect()));
    QPointer<ExtendDialog> current = newestDialog(window);
    QVERIFY(current);

    QPointer<QWidget> host;
    if (parent == QLatin1String("current")) {
        host = current.data();
    } else if (parent == QLatin1String("button")) {
        host = current->findChild<QPushButton*>(QLatin1String(kCancelButton));
    } else if (parent == QLatin1String("closed")) {
        current->close();
        host = current.data();
    } else if (parent == QLatin1String("orphan")) {
        plugin()->Release();
        QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
        host = current.data();
    } else if (parent == QLatin1String("child")) {
        host = window->centralWidget();
    } else {
        auto* hidden = new QMainWindow;
        m_windows << hidden;
        host = hidden;
    }
    QVERIFY(host);
    QVERIFY(plugin()->ShowWindow(host, QRect()));
    if (parent == QLatin1String("later"))
        host->show();
    // The user closes the dialog left behind: the new one must not go with it.
    if (parent == QLatin1String("orphan"))
        current->close();
    settleEvents();

    QWidget* holder = inMainWindow ? window : host.data();
    QVERIFY(holder);
    const QList<ExtendDialog*> dialogs
        = holder->findChildren<ExtendDialog*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(dialogs.size(), 1);
    QPointer<ExtendDialog> dialog = dialogs.first();
    QVERIFY(dialog != current);
    QVERIFY(dialog->isVisible());
    QCOMPARE(messageLabel(dialog)->text(), kTranslated691);
    // It is the current one: Hide() reaches it, the next ShowWindow replaces it.
    plugin()->Hide();
    QVERIFY(dialog->isHidden());
    QVERIFY(plugin()->ShowWindow(host ? host.data() : window, QRect()));
    settleEvents();
    QVERIFY(!dialog);
    QCOMPARE(visibleErrorDialogs(holder).size(), 1);
}

// Data files that are not regular files: none may block the GUI thread, and
// each counts as missing (its trace lines and results as for a missing
// file); a symbolic link to a regular file is that file.
void tst_Hosts::specialFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("works");

    for (const char* file : {"Config.xml", "warning.png"}) {
        const QString name = QString::fromLatin1(file);
        QTest::newRow(qPrintable(name + QLatin1String(": a FIFO"))) << name << "fifo" << false;
        QTest::newRow(qPrintable(name + QLatin1String(": a folder"))) << name << "folder" << false;
        QTest::newRow(qPrintable(name + QLatin1String(": a link to a FIFO")))
            << name << "link to fifo" << false;
        QTest::newRow(qPrintable(name + QLatin1String(": a link to /dev/zero")))
            << name << "link to /dev/zero" << false;
        QTest::newRow(qPrintable(name + QLatin1String(": a dangling link")))
            << name << "dangling link" << false;
        QTest::newRow(qPrintable(name + QLatin1String(": a link to the real file")))
            << name << "link to file" << true;
        QTest::newRow(qPrintable(name + QLatin1String(": empty"))) << name << "empty" << false;
    }
    QTest::newRow("tool: a FIFO") << "tool"
                                  << "fifo" << false;
    QTest::newRow("tool: a folder") << "tool"
                                    << "folder" << false;
    QTest::newRow("tool: a link to the recorder") << "tool"
                                                  << "link to file" << true;
}

void tst_Hosts::specialFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(bool, works);

    const bool isTool = file == QLatin1String("tool");
    const QString path = isTool ? m_app->path() + QStringLiteral("/tool") : m_app->dataFile(file);
    const QString real = m_app->path() + QStringLiteral("/real-") + file;
    if (isTool)
        QVERIFY(m_app->writeConfig(path));
    else
        QVERIFY(QFile::rename(path, real));
    if (isTool)
        QVERIFY(QFile::copy(QStringLiteral(EH_RECORDARGS_PATH), real));
    const QString fifo = m_app->path() + QStringLiteral("/fifo");
#ifdef Q_OS_WIN
    // Folders and empty files are the same matter there.
    if (kind.contains(QLatin1String("fifo")) || kind.contains(QLatin1String("link")))
        QSKIP("FIFOs and symbolic links are POSIX matters");
#else
    QVERIFY(makeFifo(fifo));
#endif

    if (kind == QLatin1String("fifo"))
        QVERIFY(QFile::rename(fifo, path));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (kind == QLatin1String("link to fifo"))
        QVERIFY(QFile::link(fifo, path));
    else if (kind == QLatin1String("link to /dev/zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == QLatin1String("dangling link"))
        QVERIFY(QFile::link(m_app->path() + QStringLiteral("/nowhere"), path));
    else if (kind == QLatin1String("link to file"))
        QVERIFY(QFile::link(real, path));
    else if (kind == QLatin1String("empty"))
        QVERIFY(m_app->write(file, QByteArray()));

    FifoWatchdog watchdog(QFileInfo::exists(fifo) ? fifo : path);
    QMainWindow* window = newWindow();
    QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    QVERIFY(plugin()->ShowWindow(window, QRect()));
    QPointer<ExtendDialog> dialog = newestDialog(window);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    m_trace->clear();
    const bool started = service()->runNetTriage();
    QVERIFY2(!watchdog.stop(), "a read blocked on a FIFO");

    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    QLabel* icon = nullptr;
    for (QLabel* label : labels) {
        if (label->size() == QSize(48, 48))
            icon = label;
    }
    QVERIFY(icon);
    if (file == QLatin1String("warning.png")) {
        QCOMPARE(!icon->pixmap(Qt::ReturnByValue).isNull(), works);
        QVERIFY(started);
        QTRY_VERIFY(m_app->recorded());
    } else {
        QCOMPARE(started, works);
        const QStringList lines = m_trace->normalized();
        if (!works) {
            QCOMPARE(lines.last(),
                traceLine(
                    QStringLiteral("runNetTriage"), QStringLiteral("file doesn't exist, exit")));
            if (!isTool && kind != QLatin1String("empty")) {
                QVERIFY2(lines.contains(
                             QStringLiteral("File ") + path + QStringLiteral(" does not exist")),
                    qPrintable(lines.join(QLatin1Char('\n'))));
            }
            QVERIFY(dialog->isVisible());
        } else {
            QTRY_VERIFY(m_app->recorded());
            QCOMPARE(m_app->recordedArgs(), QByteArray("691\n"));
            QVERIFY(dialog->isHidden());
        }
    }
}

// A catalog that is a FIFO is not a catalog: the texts come untranslated, and
// nothing blocks.
void tst_Hosts::fifoCatalog()
{
    const QString catalog
        = m_app->dataFile(QStringLiteral("translations/ErrorHandleUIPlugin_en.qm"));
    const QString saved = m_app->path() + QStringLiteral("/saved.qm");
    QVERIFY(QFile::rename(catalog, saved));
#ifdef Q_OS_WIN
    QSKIP("FIFOs are a POSIX matter");
#endif
    QVERIFY(makeFifo(catalog));
    const QString language = Change::language();
    const auto restore = qScopeGuard([&] {
        QFile::remove(catalog);
        QFile::rename(saved, catalog);
        Change::setLanguage(language);
    });

    FifoWatchdog watchdog(catalog);
    Change::setLanguage(QStringLiteral("en"));
    QMainWindow* window = newWindow();
    QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    QVERIFY(plugin()->ShowWindow(window, QRect()));
    QVERIFY2(!watchdog.stop(), "a read blocked on a FIFO");
    ExtendDialog* dialog = newestDialog(window);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(messageLabel(dialog)->text(), QStringLiteral("IDS_ERROR_691"));
}

// A message with no translation is shown exactly as given, and stays as
// given for the next dialog; what the dialog shows of a huge one is bounded.
void tst_Hosts::messageContents_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("embedded NUL") << QStringLiteral("Line one") + QChar(0)
            + QStringLiteral(
                "Line two") << QStringLiteral("Line one") + QChar(0) + QStringLiteral("Line two");
    const QString keyAndMore = QStringLiteral("IDS_ERROR_691") + QChar(0) + QStringLiteral("more");
    QTest::newRow("a key, a NUL and more") << keyAndMore << keyAndMore;
    const QString nulFirst = QChar(0) + QStringLiteral("IDS_ERROR_691");
    QTest::newRow("a NUL, then a key") << nulFirst << nulFirst;
    const QString high = QStringLiteral("Lone ") + QChar(0xD83D) + QStringLiteral(" high");
    QTest::newRow("lone high surrogate") << high << high;
    const QString low = QStringLiteral("Lone ") + QChar(0xDE00) + QStringLiteral(" low");
    QTest::newRow("lone low surrogate") << low << low;
    const QString endHigh = QStringLiteral("Ends in ") + QChar(0xD83D);
    QTest::newRow("ends in a high surrogate") << endHigh << endHigh;
    const QString pair = QStringLiteral("Pair ") + QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("surrogate pair") << pair << pair;
    const QString nonChar = QStringLiteral("Nonchar ") + QChar(0xFFFF) + QChar(0xFFFE);
    QTest::newRow("noncharacters") << nonChar << nonChar;
    QTest::newRow("a key with a trailing blank") << "IDS_ERROR_691 "
                                                 << "IDS_ERROR_691 ";
    QTest::newRow("a key: translated") << "IDS_ERROR_691" << kTranslated691;
    QTest::newRow("only a NUL") << QString(QChar(0)) << QString(QChar(0));

    const QString megabyte = QString(1024 * 1024, QLatin1Char('x'));
    QTest::newRow("1 MB without blanks")
        << megabyte << megabyte.left(kShownChars - 1) + QChar(0x2026);
    QString words;
    while (words.size() < 1024 * 1024)
        words += QStringLiteral("word ");
    QTest::newRow("1 MB of words") << words << words.left(kShownChars - 1) + QChar(0x2026);
    // Cut before a pair, not through it.
    QString pairs = QString(kShownChars - 2, QLatin1Char('a'));
    for (int i = 0; i < 100; ++i)
        pairs += QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("pairs across the cut")
        << pairs << QString(kShownChars - 2, QLatin1Char('a')) + QChar(0x2026);
    const QString exact = QString(kShownChars, QLatin1Char('e'));
    QTest::newRow("just fits") << exact << exact;
}

void tst_Hosts::messageContents()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);

    QMainWindow* window = newWindow();
    QVERIFY(service()->checkValid(691, message));
    for (int pass = 0; pass < 2; ++pass) {
        QVERIFY(plugin()->ShowWindow(window, QRect()));
        ExtendDialog* dialog = newestDialog(window);
        QVERIFY(dialog);
        QLabel* label = messageLabel(dialog);
        QVERIFY(label);
        if (label->text() != shown) {
            QCOMPARE(label->text().size(), shown.size());
            QCOMPARE(label->text().left(200), shown.left(200));
            QCOMPARE(label->text(), shown);
        }
        QVERIFY(label->toolTip().size() <= 2 * kShownChars + 200);
        const QString description = dialog->accessibleDescription();
        QCOMPARE(description, shown + QStringLiteral("\nError code: 691"));

        QClipboard* clipboard = QGuiApplication::clipboard();
        QTest::keyClick(dialog, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(),
            QStringLiteral("Connection Error\n") + shown + QStringLiteral("\nError code: 691\n"));
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        settleEvents();
    }
}

// Several widgets named as the sibling plugin's dialog in the main window:
// the closer closes the visible dialogs; with none visible it works as it
// always did on the first one found. At most three tries in a row.
void tst_Hosts::siblingDialogs_data()
{
    // One letter per widget in child order: h hidden dialog, v visible
    // dialog, r visible dialog that refuses to close, d visible dialog that
    // deletes itself on close, n a visible widget that is not a dialog,
    // V a visible dialog one level deeper.
    QTest::addColumn<QString>("widgets");
    QTest::addColumn<int>("ticks");

    QTest::newRow("hidden first, visible second") << "hv" << 1;
    QTest::newRow("two visible") << "vv" << 1;
    QTest::newRow("hidden, then one deeper") << "hV" << 1;
    QTest::newRow("only hidden ones") << "hh" << 1;
    QTest::newRow("visible one refuses") << "hr" << 3;
    QTest::newRow("one refuses, one closes") << "vr" << 3;
    QTest::newRow("deletes itself on close") << "hd" << 1;
    QTest::newRow("not a dialog, then visible") << "nv" << 1;
}

void tst_Hosts::siblingDialogs()
{
    QFETCH(QString, widgets);
    QFETCH(int, ticks);

    QMainWindow* window = newWindow();
    QList<QPointer<QWidget>> made;
    for (const QChar c : widgets) {
        QWidget* widget = nullptr;
        if (c == QLatin1Char('n')) {
            widget = new QWidget(window->centralWidget());
            widget->setObjectName(QLatin1String(kDialupName));
        } else {
            auto* dialup = new DialupDialog(
                c == QLatin1Char('V') ? window->centralWidget() : static_cast<QWidget*>(window));
            dialup->refuse = c == QLatin1Char('r');
            dialup->setAttribute(Qt::WA_DeleteOnClose, c == QLatin1Char('d'));
            widget = dialup;
        }
        if (c != QLatin1Char('h'))
            widget->show();
        made << widget;
    }

    QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    QVERIFY(plugin()->ShowWindow(window, QRect()));
    m_trace->clear();
    QTimer* timer = closeTimer();
    QVERIFY(timer->isActive());
    QTRY_VERIFY(!timer->isActive());
    settleEvents();

    const QString enter = traceEnter(QStringLiteral("slotCloseDialog"));
    const QString exit = traceExit(QStringLiteral("slotCloseDialog"));
    QStringList expected;
    for (int i = 0; i < ticks; ++i)
        expected << enter << exit;
    QCOMPARE(m_trace->normalized(), expected);

    for (int i = 0; i < widgets.size(); ++i) {
        const QChar c = widgets.at(i);
        QWidget* widget = made.at(i);
        if (c == QLatin1Char('d'))
            QVERIFY(!widget);
        else if (c == QLatin1Char('r') || c == QLatin1Char('n'))
            QVERIFY(widget->isVisible());
        else
            QVERIFY2(widget->isHidden(), qPrintable(QStringLiteral("widget %1").arg(i)));
    }
    // The one hidden dialog first in line is what the closer acted on when
    // none was visible; one that comes before a visible one is left alone.
    auto* first = dynamic_cast<DialupDialog*>(made.first().data());
    if (widgets == QLatin1String("hh"))
        QCOMPARE(first->closeRequests, 1);
    else if (widgets.startsWith(QLatin1Char('h')))
        QCOMPARE(first->closeRequests, 0);
    if (widgets.endsWith(QLatin1Char('r')))
        QCOMPARE(dynamic_cast<DialupDialog*>(made.last().data())->closeRequests, 3);
}

// A tool that exists but cannot start: the dialog stays up for the user,
// runNetTriage answers false after its exit line.
void tst_Hosts::toolCannotStart_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("permissions");
    QTest::addColumn<bool>("byButton");

    const int exec = int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const int noExec = int(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray program = AppFolder::readAll(QStringLiteral(EH_RECORDARGS_PATH));
    for (bool byButton : {false, true}) {
        const QString how = byButton ? QStringLiteral(", Diagnose") : QStringLiteral(", host");
        QTest::newRow(qPrintable(QLatin1String("no execute permission") + how))
            << program << noExec << byButton;
        QTest::newRow(qPrintable(QLatin1String("not a program") + how))
            << QByteArray("\x01\x02 just bytes\n") << exec << byButton;
        QTest::newRow(qPrintable(QLatin1String("script, missing interpreter") + how))
            << QByteArray("#!/nonexistent/interpreter\n") << exec << byButton;
        QTest::newRow(qPrintable(QLatin1String("empty file") + how))
            << QByteArray() << exec << byButton;
    }
}

void tst_Hosts::toolCannotStart()
{
    QFETCH(QByteArray, content);
    QFETCH(int, permissions);
    QFETCH(bool, byButton);
#ifdef Q_OS_WIN
    if (!(permissions & QFileDevice::ExeOwner))
        QSKIP("Windows has no execute permission");
#endif

    const QString tool = m_app->path() + QStringLiteral("/broken tool");
    {
        QFile file(tool);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), qint64(content.size()));
    }
    QVERIFY(QFile::setPermissions(tool, QFileDevice::Permissions(permissions)));
    QVERIFY(m_app->writeConfig(tool));

    QMainWindow* window = newWindow();
    QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    QVERIFY(plugin()->ShowWindow(window, QRect()));
    QPointer<ExtendDialog> dialog = newestDialog(window);
    QVERIFY(dialog);
    m_trace->clear();
    if (byButton) {
        auto* diagnose = dialog->findChild<QPushButton*>(QLatin1String(kDiagnoseButton));
        QVERIFY(diagnose);
        QTest::mouseClick(diagnose, Qt::LeftButton);
    } else {
        QVERIFY(!service()->runNetTriage());
    }
    settleEvents();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QStringList lines = m_trace->normalized();
    lines.removeAll(traceEnter(QStringLiteral("getNetTriagePath")));
    lines.removeAll(traceExit(QStringLiteral("getNetTriagePath")));
    QCOMPARE(lines,
        QStringList({traceEnter(QStringLiteral("runNetTriage")),
            traceExit(QStringLiteral("runNetTriage"))}));
    QVERIFY(!m_app->recorded());
}

// The host releases the service while the dialog is up, then really unloads
// the plugin library: the dialog left behind is a plain dialog of the core
// library, which stays loaded. Keys, a copy request, painting and closing
// must not reach code of the unloaded library; nor may the identity strings
// the host kept.
// The host's application font reaches the dialog, and the dialog grows with
// it: its sizes are given for 9 points, and a larger font takes them up by
// its size against that (a font set in pixels by the points it comes to).
// Where a font's lines are taller than the UI font's (what a substitute font
// gives where the UI font is missing), no text is squeezed out of sight:
// every text keeps at least one whole line, and the dialog grows beyond the
// rule only when it has to.
void tst_Hosts::hostFonts_data()
{
    QTest::addColumn<QFont>("font");
    // The factor the sizes take: the font's size against 9 points.
    QTest::addColumn<qreal>("scale");
    // Whether the dialog keeps the rule's height (false), must grow (true),
    // or may do either, as the font's lines come out on this system (no value).
    QTest::addColumn<QVariant>("grows");

    // Qt 5's own 12 points where no desktop gives a font is held to 9.
    QTest::newRow("the UI font") << QApplication::font() << 1.0 << QVariant(false);
    QFont large = QApplication::font();
    large.setPointSizeF(20);
    QTest::newRow("20 points") << large << 20 / 9.0 << QVariant();
    QFont font = QApplication::font();
    font.setPixelSize(24); // 18 points at 96 DPI
    QTest::newRow("24 pixels") << font << 2.0 << QVariant();
    font.setPixelSize(40);
    QTest::newRow("40 pixels") << font << 30 / 9.0 << QVariant();
}

void tst_Hosts::hostFonts()
{
    QFETCH(QFont, font);
    QFETCH(qreal, scale);
    QFETCH(QVariant, grows);

    const QFont saved = QApplication::font();
    struct Restore
    {
        QFont font;
        ~Restore() { QApplication::setFont(font); }
    } restore {saved};
    QApplication::setFont(font);

    QMainWindow* window = newWindow();
    QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    QVERIFY(plugin()->ShowWindow(window, QRect()));
    ExtendDialog* dialog = newestDialog(window);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    // The suite runs at 96 DPI, where the dialog is laid out at 385 x 156
    // for 9 points.
    const QSize designed(qRound(385 * scale), qRound(156 * scale));
    QVERIFY2(dialog->width() >= designed.width() && dialog->height() >= designed.height(),
        qPrintable(QStringLiteral("%1 x %2").arg(dialog->width()).arg(dialog->height())));
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());

    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        const int line = label->fontMetrics().height();
        QVERIFY2(label->contentsRect().height() >= line,
            qPrintable(QStringLiteral("'%1': %2 px for a line of %3 px")
                           .arg(label->text().left(30))
                           .arg(label->contentsRect().height())
                           .arg(line)));
        QVERIFY(dialog->rect().contains(QRect(label->mapTo(dialog, QPoint()), label->size())));
    }
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        QVERIFY2(
            button->height() >= button->minimumSizeHint().height(), qPrintable(button->text()));
        QVERIFY(dialog->rect().contains(QRect(button->mapTo(dialog, QPoint()), button->size())));
    }
    QCOMPARE(dialog->width(), designed.width());
    if (grows.isValid())
        QCOMPARE(dialog->height() > designed.height(), grows.toBool());
    // Grown, it is no taller than one line of each text needs.
    if (dialog->height() > designed.height())
        QCOMPARE(dialog->height(), dialog->minimumSizeHint().height());
}

// With the dialog up the host switches its language as many hosts do: it
// deletes the application's translators, or takes them off (deleted later,
// or not at all), and may install its own. The plugin's catalog is one of
// them; the next report must still show its texts, not its keys.
void tst_Hosts::catalogsTakenAway_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("language");

    const char* const hows[] = {
        "qDeleteAll",
        "removeTranslator and deleteLater, deleted",
        "removeTranslator and deleteLater, not yet deleted",
        "removeTranslator only",
        "qDeleteAll, then the host's own catalog",
        "qDeleteAll, again in the LanguageChange of the reload",
    };
    for (const char* how : hows) {
        for (const char* language : {"en", "de"}) {
            QTest::addRow("%s, %s", how, language)
                << QString::fromLatin1(how) << QString::fromLatin1(language);
        }
    }
}

void tst_Hosts::catalogsTakenAway()
{
    QFETCH(QString, how);
    QFETCH(QString, language);

    const QString before = Change::language();
    QList<QPointer<QTranslator>> hostOwn;
    QPointer<QObject> handler;
    const auto restore = qScopeGuard([&] {
        delete handler.data();
        for (const QPointer<QTranslator>& translator : std::as_const(hostOwn))
            delete translator.data();
        Change::setLanguage(before);
    });
    Change::setLanguage(language);
    const QHash<QString, QString> texts = sourceCatalog(language);
    QVERIFY(!texts.isEmpty());
    const auto expected = [&texts](int code) {
        return QStringList {texts.value(QStringLiteral("IDS_TITLE_NAME")),
            texts.value(QStringLiteral("IDS_BUTTON_CANCEL")),
            texts.value(QStringLiteral("IDS_BUTTON_DIAGNOSE")),
            texts.value(QStringLiteral("IDS_ERROR_CODE")) + QLatin1Char(' ')
                + QString::number(code),
            texts.value(QStringLiteral("IDS_ERROR_%1").arg(code))};
    };

    QMainWindow* window = newWindow();
    QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    QVERIFY(plugin()->ShowWindow(window, QRect()));
    QPointer<ExtendDialog> dialog = newestDialog(window);
    QVERIFY(dialog);
    QCOMPARE(shownTexts(dialog), expected(691));
    // The catalogs of the language before are gone.
    settleEvents();

    const QList<QTranslator*> translators = qApp->findChildren<QTranslator*>();
    QVERIFY(!translators.isEmpty());
    QList<QPointer<QTranslator>> removed;
    if (how.startsWith(QLatin1String("qDeleteAll"))) {
        qDeleteAll(translators);
    } else {
        for (QTranslator* translator : translators) {
            QCoreApplication::removeTranslator(translator);
            if (how.contains(QLatin1String("deleteLater")))
                translator->deleteLater();
            removed << translator;
        }
    }
    if (how.contains(QLatin1String("own catalog"))) {
        // The host's catalog for its own texts, of its own context.
        auto* own = new QTranslator(qApp);
        hostOwn << own;
        QVERIFY(own->load(
            QStringLiteral("TestPlugin_") + language, QStringLiteral(EH_TEST_CATALOG_DIR)));
        QVERIFY(QCoreApplication::installTranslator(own));
    }
    if (!how.contains(QLatin1String("not yet deleted")))
        settleEvents();
    int reloadsDeleted = 0;
    if (how.contains(QLatin1String("LanguageChange"))) {
        // The host reloads its translators whenever the language changes:
        // here on the change that installing the plugin's catalog again sends.
        handler = new OneShotFilter(qApp, QEvent::LanguageChange, [&reloadsDeleted] {
            ++reloadsDeleted;
            qDeleteAll(qApp->findChildren<QTranslator*>());
        });
    }

    for (int pass = 0; pass < 2; ++pass) {
        QVERIFY(service()->checkValid(718, QStringLiteral("IDS_ERROR_718")));
        QVERIFY(plugin()->ShowWindow(window, QRect()));
        dialog = newestDialog(window);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(shownTexts(dialog), expected(718));
        if (pass == 0 && how.contains(QLatin1String("not yet deleted"))) {
            for (const QPointer<QTranslator>& translator : std::as_const(removed))
                QVERIFY2(translator, "deleted before the next report");
        }
        if (handler)
            QCOMPARE(reloadsDeleted, 1);
        // Whatever the host has left to be done is done by the next one.
        settleEvents();
    }
    for (const QPointer<QTranslator>& translator : std::as_const(removed))
        QCOMPARE(translator.isNull(), how.contains(QLatin1String("deleteLater")));
    if (!hostOwn.isEmpty()) {
        QVERIFY(hostOwn.first());
        QCOMPARE(QCoreApplication::translate("TestPlugin", "IDS_GREETING"),
            language == QLatin1String("de") ? QStringLiteral("Guten Tag")
                                            : QStringLiteral("Good day"));
    }
}

void tst_Hosts::unloadWithDialogLeftBehind()
{
    QMainWindow* window = newWindow();
    QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    QVERIFY(plugin()->ShowWindow(window, QRect()));
    QPointer<ExtendDialog> closed = newestDialog(window);
    QVERIFY(closed);
    QVERIFY(QTest::qWaitForWindowExposed(closed));
    // The next one replaces it: closed, its deletion still to come.
    QVERIFY(plugin()->ShowWindow(window, QRect()));
    QPointer<ExtendDialog> current = newestDialog(window);
    QVERIFY(current != closed);
    QVERIFY(closed);
    const QString id = plugin()->GetPluginId();
    const QString name = plugin()->GetPluginName();

    plugin()->Release();
    m_trace.reset();
    QVERIFY(m_fixture.loader().unload());
    QVERIFY(!m_fixture.instance());
    QVERIFY(!plugin());
    QVERIFY(!m_fixture.loader().isLoaded());
    if (QFileInfo::exists(QStringLiteral("/proc/self/maps"))) {
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY2(!mapped.contains(QFileInfo(QStringLiteral(EH_PLUGIN_PATH)).fileName().toUtf8()),
            "the plugin library is still mapped");
    }

    QCOMPARE(id, QStringLiteral(ERROR_HANDLE_UI_PLUGIN_ID));
    QCOMPARE(name, QStringLiteral(ERROR_HANDLE_UI_PLUGIN_NAME));
    QVERIFY(current);
    QVERIFY(current->isVisible());
    QCOMPARE(current->windowTitle(), QStringLiteral("Connection Error"));
    auto* diagnose = current->findChild<QPushButton*>(QLatin1String(kDiagnoseButton));
    QVERIFY(diagnose);
    QTest::keyClick(current, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(current, Qt::Key_A);
    QTest::keyClick(diagnose, Qt::Key_Space);
    current->resize(current->size());
    current->repaint();
    QVERIFY(current->grab().size().isValid());
    // Its texts can still be marked: the message and the code line.
    int selectable = 0;
    for (QLabel* label : current->findChildren<QLabel*>())
        selectable += label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse) ? 1 : 0;
    QCOMPARE(selectable, 2);
    settleEvents();
    QVERIFY(!closed);
    QVERIFY(current->isVisible());
    QTest::keyClick(current, Qt::Key_Escape);
    settleEvents();
    QVERIFY(!current);
}

// The host unloads the plugin with its dialog up, its load hints cleared so
// that the library is unmapped, with or without Release first: a plain dialog
// is left that paints, takes keys and clicks and closes, and no timer or
// event filter reaches the unmapped code. In a child process, which would
// crash otherwise.
// The hints cleared only after the loader got its file: up to Qt 6.4 the
// library is unmapped all the same; Qt 6.8 keeps the hints the loader had
// then (PreventUnloadHint) and the library stays mapped. Nothing of the
// plugin may live on there either, and the dialog must close.
void tst_Hosts::unloadWithoutRelease_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("late");
    QTest::newRow("the dialog up, no Release") << "shown" << false;
    QTest::newRow("the dialog hidden by the host, no Release") << "hidden" << false;
    QTest::newRow("a replaced dialog still to go, no Release") << "replaced" << false;
    QTest::newRow("Release first") << "released" << false;
    QTest::newRow("hints cleared late, the dialog up, no Release") << "shown" << true;
    QTest::newRow("hints cleared late, Release first") << "released" << true;
}

void tst_Hosts::unloadWithoutRelease()
{
    QFETCH(QString, mode);
    QFETCH(bool, late);

    QStringList arguments {QStringLiteral(EH_PLUGIN_PATH), mode};
    if (late)
        arguments << QStringLiteral("late");
    const bool staysMapped = late && QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);
    QProcess host;
    QVERIFY2(startTestChild(host, QStringLiteral(EH_UNLOADHOST_PATH), arguments),
        qPrintable(host.errorString()));
    QVERIFY(host.waitForFinished(120000));
    const QByteArray errors = host.readAllStandardError();
    QVERIFY2(host.exitStatus() == QProcess::NormalExit, errors.constData());
    QVERIFY2(host.exitCode() == 0,
        qPrintable(QStringLiteral("exit %1: %2")
                       .arg(host.exitCode())
                       .arg(QString::fromLocal8Bit(errors))));
    QCOMPARE(host.readAllStandardOutput().trimmed(),
        QByteArray(staysMapped ? "closed, still mapped" : "closed"));
}

// The host records an error, shows it, switches its language and shows the
// recorded error again: everything follows the new language, the message
// too, from the key the host gave. A message without a translation is shown
// as it was recorded.
void tst_Hosts::reshowAfterLanguageSwitch_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");

    QTest::newRow("English, then German") << "en"
                                          << "de"
                                          << "IDS_ERROR_691";
    QTest::newRow("German, then English") << "de"
                                          << "en"
                                          << "IDS_ERROR_691";
    QTest::newRow("English, then Arabic") << "en"
                                          << "ar"
                                          << "IDS_ERROR_718";
    QTest::newRow("a key without translation") << "en"
                                               << "de"
                                               << "IDS_ERROR_999";
    QTest::newRow("a text") << "en"
                            << "de"
                            << "Line dropped.";
}

void tst_Hosts::reshowAfterLanguageSwitch()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);

    const QString before = Change::language();
    const auto restore = qScopeGuard([&before] { Change::setLanguage(before); });
    const auto expected = [&message](const QString& language) {
        const QHash<QString, QString> texts = sourceCatalog(language);
        return QStringList {texts.value(QStringLiteral("IDS_TITLE_NAME")),
            texts.value(QStringLiteral("IDS_BUTTON_CANCEL")),
            texts.value(QStringLiteral("IDS_BUTTON_DIAGNOSE")),
            texts.value(QStringLiteral("IDS_ERROR_CODE")) + QStringLiteral(" 691"),
            texts.value(message, message)};
    };
    Change::setLanguage(from);
    QMainWindow* window = newWindow();
    QVERIFY(service()->checkValid(691, message));
    QVERIFY(plugin()->ShowWindow(window, QRect()));
    QPointer<ExtendDialog> dialog = newestDialog(window);
    QVERIFY(dialog);
    QCOMPARE(shownTexts(dialog), expected(from));

    // As a host switches: the new catalogs are installed, and with them
    // comes Qt's LanguageChange.
    Change::setLanguage(to);
    settleEvents();
    QVERIFY(plugin()->ShowWindow(window, QRect()));
    dialog = newestDialog(window);
    QVERIFY(dialog);
    QCOMPARE(shownTexts(dialog), expected(to));
}

// The host's own catalog translates its message key, and the translation
// again: each show translates the message it stored, so the chain is
// followed one step a show. A language switch (the host puts up its catalog
// for the new one) starts over from the key in the new language; a
// LanguageChange that switches nothing leaves the message as it was.
// Steps: a language name switches to it, "show" shows the recorded error;
// expected are the messages the shows read.
void tst_Hosts::chainedTranslation_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");

    const QString linkLost = QStringLiteral("Link lost.");
    const QString linkLostLong = QStringLiteral("The link to the exchange was lost.");
    const QString weg = QStringLiteral("Verbindung weg.");
    const QString wegLong = QStringLiteral("Die Verbindung zur Vermittlung ist abgebrochen.");
    const QString perdue = QStringLiteral("Liaison perdue.");

    const auto row = [](const char* name, const QStringList& steps, const QStringList& read) {
        QTest::newRow(name) << steps << read;
    };
    row("three shows", {"en", "show", "show", "show"}, {linkLost, linkLostLong, linkLostLong});
    row("the chain, then a switch", {"en", "show", "show", "show", "de", "show", "show", "show"},
        {linkLost, linkLostLong, linkLostLong, weg, wegLong, wegLong});
    row("a switch inside the chain", {"en", "show", "de", "show", "show"},
        {linkLost, weg, wegLong});
    row("a switch, then the chain", {"fr", "show", "show", "en", "show", "show", "show"},
        {perdue, perdue, linkLost, linkLostLong, linkLostLong});
    row("the same language again", {"en", "show", "show", "en", "show"},
        {linkLost, linkLostLong, linkLostLong});
    row("a switch and back before the next show", {"en", "show", "show", "de", "en", "show"},
        {linkLost, linkLostLong, linkLostLong});
}

void tst_Hosts::chainedTranslation()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);

    const QString before = Change::language();
    QPointer<QTranslator> hostCatalog;
    const auto restore = qScopeGuard([&before, &hostCatalog] {
        delete hostCatalog.data();
        Change::setLanguage(before);
    });
    QMainWindow* window = newWindow();
    QVERIFY(service()->checkValid(691, QStringLiteral("IDS_HOST_LINK_LOST")));
    QStringList shown;
    for (const QString& step : std::as_const(steps)) {
        if (step == QLatin1String("show")) {
            QVERIFY(plugin()->ShowWindow(window, QRect()));
            QPointer<ExtendDialog> dialog = newestDialog(window);
            QVERIFY(dialog);
            shown << messageLabel(dialog)->text();
            continue;
        }
        // As a host switches: its own catalog for the language replaces the
        // old one, and the plugin's follows.
        delete hostCatalog.data();
        hostCatalog = new QTranslator(qApp);
        QVERIFY(hostCatalog->load(
            QStringLiteral("HostMessages_") + step, QStringLiteral(EH_HOST_CATALOG_DIR)));
        QVERIFY(QCoreApplication::installTranslator(hostCatalog));
        Change::setLanguage(step);
        settleEvents();
    }
    QCOMPARE(shown, expected);
}

QTEST_MAIN(tst_Hosts)
#include "tst_hosts.moc"
