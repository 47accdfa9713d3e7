// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include "ConnectionsWindow.h"
#include "HostOptions.h"

#include <QObject>
#include <QPluginLoader>
#include <QPointer>

#include <cstdio>
#include <functional>

class IBasePlugin;
class IErrorHandleUIService;
class IUIPlugin;
class QDialog;

// Writes `text` to `stream` as whole lines.
void printText(FILE* stream, const QString& text);

// The host side of the error-handling plugin. It loads the plugin and, when
// dialling fails, reports the error through it in the order the dial-up
// manager does, touching the plugin through the host interfaces only.
class DemoHost : public QObject
{
    Q_OBJECT
public:
    // Exit statuses other than 0.
    enum Status
    {
        StepFailed = 1,
        BadUsage = 2,
        PluginNotLoaded = 3,
        PluginUnusable = 4
    };

    explicit DemoHost(const HostOptions& options, QObject* parent = nullptr);
    // Releases the plugin if it was reached.
    ~DemoHost() override;

    // 0 once the service is at hand; else the exit status, with one line for
    // the user in `error`.
    int loadPlugin(QString* error);
    // Shows the main window and dials the selected connection.
    void start();

    // The plugin library's base name: QPluginLoader adds what the platform
    // wants (libErrorHandleUIPlugin.so, ErrorHandleUIPlugin.dll).
    static QString pluginBaseName();

private:
    void dial();
    void reportFailure();
    void errorDialogShown(bool shown);
    void takeScreenshot();
    // The steps after the screenshot: the fit check, then the button.
    void checkFitThenPress();
    void pressButton();
    void finish(int status, const QString& line = QString());
    void releasePlugin();
    QDialog* findErrorDialog() const;
    // Calls `then(true)` once `ready()` holds, or `then(false)` after
    // `timeoutMs`, polling from the event loop.
    void waitUntil(std::function<bool()> ready, int timeoutMs, std::function<void(bool)> then);

    HostOptions m_options;
    // Before the window: widgets made by the plugin's code go first.
    QPluginLoader m_loader;
    ConnectionsWindow m_window;
    // What Release() is called on, once.
    IBasePlugin* m_plugin = nullptr;
    IUIPlugin* m_uiPlugin = nullptr;
    IErrorHandleUIService* m_service = nullptr;
    QPointer<DialupProgressDialog> m_dialupDialog;
    // The plugin deletes its dialog when it is closed.
    QPointer<QDialog> m_errorDialog;
    bool m_dialling = false;
    bool m_finished = false;
};
