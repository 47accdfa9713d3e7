// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "DemoHost.h"

#include "CommonUtils.h"
#include "ErrorHandleUIDefines.h"
#include "IErrorHandleUIService.h"
#include "IUIPlugin.h"
#include "Screenshot.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

namespace {

constexpr int kDialMs = 700;
constexpr int kPollMs = 25;
// An upper limit, not a delay: polling ends as soon as the dialog is found.
constexpr int kDialogAppearsMs = 5000;
// The plugin closes the dial-up dialog on a 500 ms timer, up to three tries.
constexpr int kDialupClosesMs = 2000;
// Lets a real screen catch up with the last paint before it is grabbed.
constexpr int kSettleMs = 200;
constexpr int kButtonEffectMs = 1500;

// Object names searched for inside the error dialog. The Diagnose name also serves
// findErrorDialog() to recognise that dialog, so changing it affects detection as well as
// pressing.
const char kDiagnoseButton[] = "ErrorHandle_buttonDiagnose";
const char kCancelButton[] = "ErrorHandle_buttonCancel";

// Whether `dialog` shows its texts and buttons whole, from its widgets as
// laid out: the wrapped message needs no more height than it has, and the
// code line and the buttons get their size and lie inside the content.
QString fitReport(const QDialog* dialog, bool* whole)
{
    *whole = false;
    const auto* diagnose
        = dialog ? dialog->findChild<QAbstractButton*>(QLatin1String(kDiagnoseButton)) : nullptr;
    const auto* cancel
        = dialog ? dialog->findChild<QAbstractButton*>(QLatin1String(kCancelButton)) : nullptr;
    const QWidget* content = diagnose ? diagnose->parentWidget() : nullptr;
    const QLabel* message = nullptr;
    const QLabel* code = nullptr;
    if (content) {
        for (const QLabel* label :
            content->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (label->text().isEmpty() || !label->isVisible())
                continue;
            if (label->wordWrap() && !message)
                message = label;
            else if (!label->wordWrap() && !code)
                code = label;
        }
    }
    if (!cancel || !message || !code)
        return QCoreApplication::translate("DemoHost", "Fit: the error dialog lacks its parts.");

    const QRect inside = content->rect();
    const int needed = message->heightForWidth(message->width());
    const bool messageWhole = needed <= message->height() && inside.contains(message->geometry());
    const bool codeWhole = inside.contains(code->geometry())
        && code->height() >= code->sizeHint().height()
        && !code->geometry().intersects(message->geometry());
    bool buttonsWhole = true;
    for (const QAbstractButton* button :
        std::initializer_list<const QAbstractButton*> {diagnose, cancel}) {
        const QSize least = button->minimumSizeHint();
        buttonsWhole = buttonsWhole && inside.contains(button->geometry())
            && button->width() >= least.width() && button->height() >= least.height();
    }
    *whole = messageWhole && codeWhole && buttonsWhole;
    const auto state = [](bool ok) {
        return ok ? QCoreApplication::translate("DemoHost", "whole")
                  : QCoreApplication::translate("DemoHost", "CUT");
    };
    return QCoreApplication::translate("DemoHost",
        "Fit: message %1 (needs %2 px of %3), code line %4, buttons %5; dialog %6 x %7 at "
        "ratio %8, fonts at %9 DPI.")
        .arg(state(messageWhole))
        .arg(needed)
        .arg(message->height())
        .arg(state(codeWhole), state(buttonsWhole))
        .arg(dialog->width())
        .arg(dialog->height())
        .arg(dialog->devicePixelRatioF())
        .arg(dialog->logicalDpiY());
}

} // namespace

// Adds a line end only if the text lacks one, and flushes so that a reader on a pipe sees each
// line at once.
void printText(FILE* stream, const QString& text)
{
    QByteArray bytes = text.toLocal8Bit();
    if (!bytes.endsWith('\n'))
        bytes += '\n';
    std::fputs(bytes.constData(), stream);
    std::fflush(stream);
}

DemoHost::DemoHost(const HostOptions& options, QObject* parent)
    : QObject(parent)
    , m_options(options)
{
    connect(&m_window, &ConnectionsWindow::connectRequested, this, &DemoHost::dial);
}

DemoHost::~DemoHost()
{
    // The destructor body runs before members are destroyed, so the plugin is released while the
    // loader and the window still exist.
    releasePlugin();
}

QString DemoHost::pluginBaseName()
{
    return QStringLiteral("ErrorHandleUIPlugin");
}

// Returns 0, or a status with the reason in *error, which must not be null. A failure after
// m_plugin is set leaves it set, so the destructor still releases a plugin whose Init() or service
// lookup failed.
int DemoHost::loadPlugin(QString* error)
{
    const QString path = m_options.pluginPath.isEmpty() ? CommonUtils::GetPluginLibraryPath()
            + QStringLiteral("/plugins/ErrorHandleUIPlugin/") + pluginBaseName()
                                                        : m_options.pluginPath;
    const QString shownPath = QDir::toNativeSeparators(path);

    m_loader.setFileName(path);
    QObject* instance = m_loader.instance();
    if (!instance) {
        *error = tr("Cannot load the plugin %1: %2").arg(shownPath, m_loader.errorString());
        return PluginNotLoaded;
    }

    m_uiPlugin = qobject_cast<IUIPlugin*>(instance);
    // Even a plugin without the UI interface is released if it can be.
    m_plugin = m_uiPlugin ? m_uiPlugin : qobject_cast<IBasePlugin*>(instance);
    if (!m_uiPlugin) {
        *error = tr("The plugin %1 does not implement %2.")
                     .arg(shownPath, QStringLiteral(IUIPlugin_iid));
        return PluginUnusable;
    }
    if (!m_uiPlugin->Init()) {
        *error = tr("The plugin %1 failed to initialise.").arg(shownPath);
        return PluginUnusable;
    }

    void* service = nullptr;
    if (!m_uiPlugin->QueryInterface(SERVICE_ID_ERROR_HANDLE_UI, &service) || !service) {
        *error = tr("The plugin %1 hands out no service for interface 0x%2.")
                     .arg(shownPath)
                     .arg(SERVICE_ID_ERROR_HANDLE_UI, 0, 16);
        return PluginUnusable;
    }
    // The void pointer is read back as a QObject*, so the plugin must have stored exactly that
    // type; a pointer to another base class could have a different address. The cast to the
    // interface then goes through Qt's own type check.
    m_service = qobject_cast<IErrorHandleUIService*>(static_cast<QObject*>(service));
    if (!m_service) {
        *error = tr("The service of plugin %1 does not implement %2.")
                     .arg(shownPath, QStringLiteral(IErrorHandleUIService_iid));
        return PluginUnusable;
    }
    return 0;
}

void DemoHost::start()
{
    m_window.show();
    // Queued, so the first dial begins once the event loop runs.
    QTimer::singleShot(0, this, &DemoHost::dial);
}

void DemoHost::dial()
{
    // Ignores requests while a dial is in progress. reportFailure() clears the flag, so the user
    // can dial again after each failure.
    if (m_dialling || !m_service)
        return;
    m_dialling = true;
    // One left over when the plugin could not close it.
    if (m_dialupDialog)
        m_dialupDialog->close();
    const QString connection = m_window.selectedConnection();
    m_window.setDialling(true);
    m_window.showStatus(tr("Dialling %1…").arg(connection));
    m_dialupDialog = new DialupProgressDialog(connection, &m_window);
    m_dialupDialog->show();
    QTimer::singleShot(kDialMs, this, &DemoHost::reportFailure);
}

void DemoHost::reportFailure()
{
    m_dialling = false;
    m_window.setDialling(false);
    m_window.showStatus(tr("Connection failed with error %1").arg(m_options.code));
    if (!m_service->checkValid(m_options.code, m_options.message)) {
        finish(BadUsage,
            tr("The plugin has nothing to report for error code %1.").arg(m_options.code));
        return;
    }

    // Watched from the event loop, so it works whether ShowWindow() returns
    // at once or runs the dialog itself.
    waitUntil(
        [this] {
            m_errorDialog = findErrorDialog();
            return !m_errorDialog.isNull();
        },
        kDialogAppearsMs, [this](bool shown) { errorDialogShown(shown); });
    // ShowWindow() may run an event loop of its own, in which the later steps can already have
    // finished the run; a false result then no longer matters.
    if (!m_uiPlugin->ShowWindow(&m_window, m_window.geometry()) && !m_finished)
        finish(PluginUnusable, tr("The plugin did not show its error dialog."));
}

void DemoHost::errorDialogShown(bool shown)
{
    if (!shown) {
        m_window.showStatus(tr("The error dialog did not appear"));
        if (!m_options.interactive())
            finish(StepFailed,
                tr("The error dialog did not appear within %1 ms.").arg(kDialogAppearsMs));
        return;
    }
    m_window.showStatus(tr("Error %1 reported").arg(m_options.code));
    printText(stdout,
        tr("Reported error %1 (%2); the error dialog is up.")
            .arg(QString::number(m_options.code), m_options.message));
    connect(m_errorDialog, &QDialog::finished, this,
        [this] { m_window.showStatus(tr("Not connected (error %1)").arg(m_options.code)); });

    if (!m_options.screenshotFile.isEmpty() || m_options.checkFit) {
        waitUntil([this] { return !m_dialupDialog || m_dialupDialog->isHidden(); }, kDialupClosesMs,
            [this](bool) {
                QTimer::singleShot(kSettleMs, this,
                    m_options.screenshotFile.isEmpty() ? &DemoHost::checkFitThenPress
                                                       : &DemoHost::takeScreenshot);
            });
    } else if (m_options.press != HostOptions::Press::None) {
        pressButton();
    }
}

void DemoHost::takeScreenshot()
{
    if (m_finished)
        return;
    QList<QWidget*> windows {&m_window};
    if (m_dialupDialog && m_dialupDialog->isVisible())
        windows << m_dialupDialog;
    if (m_errorDialog)
        windows << m_errorDialog;

    const QImage image = grabScreenArea(windows);
    const QString file = m_options.screenshotFile;
    if (image.isNull() || !image.save(file, "PNG")) {
        finish(StepFailed, tr("Cannot write the screenshot to %1.").arg(file));
        return;
    }
    printText(stdout, tr("Screenshot written to %1").arg(file));
    checkFitThenPress();
}

void DemoHost::checkFitThenPress()
{
    if (m_finished)
        return;
    if (m_options.checkFit) {
        bool whole = false;
        const QString report = fitReport(m_errorDialog, &whole);
        if (!whole) {
            finish(StepFailed, report);
            return;
        }
        printText(stdout, report);
    }
    if (m_options.press != HostOptions::Press::None)
        pressButton();
    else
        finish(0);
}

// Expects a press option other than None; whatever is not Diagnose is treated as Cancel.
void DemoHost::pressButton()
{
    const bool diagnose = m_options.press == HostOptions::Press::Diagnose;
    const QString label = diagnose ? tr("Diagnose") : tr("Cancel");
    const QLatin1String name(diagnose ? kDiagnoseButton : kCancelButton);

    QAbstractButton* button
        = m_errorDialog ? m_errorDialog->findChild<QAbstractButton*>(name) : nullptr;
    if (!button) {
        finish(StepFailed, tr("The error dialog has no %1 button (%2).").arg(label, name));
        return;
    }
    button->click();

    if (diagnose) {
        // Hidden is enough here, whereas the Cancel branch waits for m_errorDialog to become null.
        // A dialog that Cancel merely hides therefore counts as still there once 1500 ms have
        // passed.
        waitUntil([this] { return !m_errorDialog || m_errorDialog->isHidden(); }, kButtonEffectMs,
            [this](bool hidden) {
                if (hidden)
                    finish(0,
                        tr("Pressed Diagnose: the error dialog was hidden and the "
                           "diagnostic tool started."));
                else
                    finish(StepFailed,
                        tr("Pressed Diagnose: the error dialog stayed up, so the "
                           "diagnostic tool was not started (see NetTriagePath in "
                           "Config.xml)."));
            });
    } else {
        waitUntil([this] { return m_errorDialog.isNull(); }, kButtonEffectMs,
            [this](bool gone) {
                if (gone)
                    finish(0, tr("Pressed Cancel: the error dialog was closed."));
                else
                    finish(StepFailed, tr("Pressed Cancel: the error dialog is still there."));
            });
    }
}

// The first call wins and later ones are dropped, so a late failure cannot replace an earlier
// result. exit() needs a running event loop, which holds for the callers here because they are
// reached from timers.
void DemoHost::finish(int status, const QString& line)
{
    if (m_finished)
        return;
    m_finished = true;
    if (!line.isEmpty())
        printText(status == 0 ? stdout : stderr, line);
    QCoreApplication::exit(status);
}

void DemoHost::releasePlugin()
{
    if (!m_plugin)
        return;
    m_service = nullptr;
    m_uiPlugin = nullptr;
    IBasePlugin* plugin = m_plugin;
    // Cleared before the call, so a repeated or nested releasePlugin() returns early and Release()
    // is not called twice. With m_service null, dial() does nothing either.
    m_plugin = nullptr;
    plugin->Release();
}

// Searches the main window's descendants, so the plugin must parent its dialog there. Requiring
// visibility skips a hidden dialog left from an earlier dial.
QDialog* DemoHost::findErrorDialog() const
{
    const QList<QDialog*> dialogs = m_window.findChildren<QDialog*>();
    for (QDialog* dialog : dialogs) {
        if (dialog != m_dialupDialog && dialog->isVisible()
            && dialog->findChild<QAbstractButton*>(QLatin1String(kDiagnoseButton)))
            return dialog;
    }
    return nullptr;
}

// Calls `then` at most once, with true if `ready` held and false on timeout. The first check comes
// one interval after the call, not immediately.
void DemoHost::waitUntil(std::function<bool()> ready, int timeoutMs, std::function<void(bool)> then)
{
    auto* timer = new QTimer(this);
    timer->setInterval(kPollMs);
    QElapsedTimer clock;
    clock.start();
    connect(timer, &QTimer::timeout, this, [this, timer, clock, timeoutMs, ready, then] {
        // Tested before the clock, so a condition that comes true on the last poll still counts as
        // success.
        const bool done = ready();
        if (!done && !clock.hasExpired(timeoutMs))
            return;
        // Stopped before `then` runs, because `then` may start a nested event loop in which this
        // timer would fire again. Deletion is deferred as the timer is still emitting its signal.
        timer->stop();
        timer->deleteLater();
        if (!m_finished)
            then(done);
    });
    timer->start();
}
