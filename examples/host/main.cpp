// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// A host of the error-report plugin in one file: it loads the plugin, a
// worker thread records an error, the GUI thread shows it over the main
// window, and the host reacts when the user presses Diagnose.
//
//   ErrorHandleExampleHost [--press diagnose|cancel]
//
// Without a display it runs on the offscreen platform. --press clicks the
// button itself (for runs without a user) and exits 0 when the dialog did
// what the button says: Diagnose hides it once the tool has started, Cancel
// closes it.

#include "CommonUtils.h"
#include "ErrorHandleUIDefines.h"
#include "IErrorHandleUIService.h"
#include "IUIPlugin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QPluginLoader>
#include <QPointer>
#include <QStatusBar>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <functional>

namespace {

// How long a scripted press waits for the dialog to react; the plugin's
// own closer works on 500 ms steps.
constexpr int kReactionMs = 5000;
constexpr int kPollMs = 25;

void say(const QString& line)
{
    QTextStream(stdout) << line << Qt::endl;
}

int fail(const QString& why)
{
    QTextStream(stderr) << "ErrorHandleExampleHost: " << why << Qt::endl;
    return 1;
}

// The error dialog that ShowWindow put over `window`: a child of it, found by
// the object name of its Diagnose button.
QDialog* errorDialogOf(QWidget* window)
{
    for (QDialog* dialog : window->findChildren<QDialog*>()) {
        if (dialog->isVisible()
            && dialog->findChild<QAbstractButton*>(QStringLiteral("ErrorHandle_buttonDiagnose")))
            return dialog;
    }
    return nullptr;
}

// Calls `done(true)` as soon as `ready()` holds, or `done(false)` after
// kReactionMs.
void whenReady(QObject* context, std::function<bool()> ready, std::function<void(bool)> done)
{
    auto* timer = new QTimer(context);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(timer, &QTimer::timeout, context, [=] {
        const bool now = ready();
        if (!now && !clock.hasExpired(kReactionMs))
            return;
        timer->stop();
        timer->deleteLater();
        done(now);
    });
    timer->start(kPollMs);
}

// Without a display (a build server, a test run) the offscreen platform,
// as the demo host does, instead of an abort for want of a screen.
void useOffscreenWhenHeadless()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}

} // namespace

int main(int argc, char* argv[])
{
    useOffscreenWhenHeadless();
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const int pressAt = int(arguments.indexOf(QStringLiteral("--press")));
    const QString press = pressAt > 0 ? arguments.value(pressAt + 1) : QString();
    if (pressAt > 0 && press != QLatin1String("diagnose") && press != QLatin1String("cancel"))
        return fail(QStringLiteral("--press takes diagnose or cancel"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Example host"));
    window.setCentralWidget(new QLabel(QStringLiteral("Connecting…"), &window));
    window.resize(480, 320);
    window.show();

    // [load]
    // The base name: Qt adds lib….so or ….dll, so this is right on both systems.
    const QString pluginPath = CommonUtils::GetPluginLibraryPath()
        + QStringLiteral("/plugins/ErrorHandleUIPlugin/ErrorHandleUIPlugin");
    QPluginLoader loader(pluginPath);
    auto* plugin = qobject_cast<IUIPlugin*>(loader.instance()); // by identifier
    if (!plugin)
        return fail(
            QDir::toNativeSeparators(pluginPath) + QStringLiteral(": ") + loader.errorString());
    if (!plugin->Init())
        return fail(QStringLiteral("the plugin did not initialise"));

    void* out = nullptr;
    if (!plugin->QueryInterface(SERVICE_ID_ERROR_HANDLE_UI, &out)) // 0x4444
        return fail(QStringLiteral("no error-handling service"));
    auto* service = qobject_cast<IErrorHandleUIService*>(static_cast<QObject*>(out));
    if (!service)
        return fail(QStringLiteral("the service is no IErrorHandleUIService"));
    // [load]

    int status = 0;
    const auto finish = [&status](int code, const QString& line) {
        if (code == 0)
            say(line);
        else
            fail(line);
        status = code;
        QApplication::exit(code);
    };

    // [show]
    // The GUI thread shows what was recorded, over the main window, and
    // listens to the dialog's Diagnose button.
    const auto showRecorded = [&] {
        if (!plugin->ShowWindow(&window, window.geometry()))
            return finish(1, QStringLiteral("ShowWindow answered false"));
        QPointer<QDialog> dialog = errorDialogOf(&window);
        if (!dialog)
            return finish(1, QStringLiteral("ShowWindow showed no error dialog"));
        say(QStringLiteral("The error dialog is up."));
        auto* diagnose
            = dialog->findChild<QAbstractButton*>(QStringLiteral("ErrorHandle_buttonDiagnose"));
        QObject::connect(diagnose, &QAbstractButton::clicked, &window, [&window] {
            window.statusBar()->showMessage(QStringLiteral("Diagnosis requested"));
            say(QStringLiteral("The user asked for a diagnosis."));
        });
        // [show]

        if (press.isEmpty())
            return; // a user answers the dialog
        auto* button = dialog->findChild<QAbstractButton*>(press == QLatin1String("diagnose")
                ? QStringLiteral("ErrorHandle_buttonDiagnose")
                : QStringLiteral("ErrorHandle_buttonCancel"));
        button->click();
        if (press == QLatin1String("diagnose")) {
            // Hidden once the tool has started; up, with a notice, when it
            // could not be.
            whenReady(
                &window, [dialog] { return !dialog || dialog->isHidden(); },
                [finish](bool hidden) {
                    hidden ? finish(0, QStringLiteral("Diagnose: the diagnostic tool started."))
                           : finish(1, QStringLiteral("Diagnose: the tool could not be started."));
                });
        } else {
            whenReady(
                &window, [dialog] { return dialog.isNull() || dialog->isHidden(); },
                [finish](bool closed) {
                    closed ? finish(0, QStringLiteral("Cancel: the dialog closed."))
                           : finish(1, QStringLiteral("Cancel: the dialog stayed."));
                });
        }
    };

    // [worker]
    // A worker records the error (checkValid may be called from any thread)
    // and asks the GUI thread to show it: ShowWindow is the GUI thread's.
    QPointer<QThread> worker = QThread::create([service, &window, showRecorded] {
        if (service->checkValid(691, QStringLiteral("IDS_ERROR_691")))
            QMetaObject::invokeMethod(&window, showRecorded, Qt::QueuedConnection);
    });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    // [worker]

    QApplication::exec();
    if (worker && !worker->isFinished())
        worker->wait();
    // [release]
    plugin->Release(); // destroys the service; `service` must not be used afterwards
    // [release]
    return status;
}
