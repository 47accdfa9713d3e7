// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include "INotify.h"
#include "IUIPlugin.h"

#include <QObject>

#include <atomic>

class ErrorHandleUIService;

// The plugin object the host loads: answers the host interfaces and hands
// the work to the error-handling service.
class ErrorHandleUIPlugin : public QObject, public IUIPlugin, public INotify
{
    Q_OBJECT
    // The plugin metadata and entry points are in ErrorHandleUIPlugin.cpp.
    Q_INTERFACES(IBasePlugin IUIPlugin INotify)

public:
    ErrorHandleUIPlugin();
    ~ErrorHandleUIPlugin() override;

    // IBaseInterface
    void Release() override;
    int ReservedA() override;

    // IDestroyEvent
    void OnDestroy() override;
    void ReservedF() override;

    // IBasePlugin
    bool Init() override;
    int ReservedB() override;
    QString GetPluginId() override;
    int ReservedC() override;
    QString GetPluginName() override;
    int ReservedD() override;
    bool QueryInterface(int id, void** out) override;

    // IUIPlugin
    bool ShowWindow(QWidget* parent, const QRect& area) override;
    bool ShowWindow() override;
    void Hide() override;
    void SetParam(int value) override;
    int ReservedE() override;
    bool CheckParam(const QString& text) override;

    // INotify
    int Notify(int what, int wParam, int lParam) override;

private:
    bool holdService();

    // Written by QueryInterface, which a worker may call while the GUI thread
    // reads it.
    std::atomic<ErrorHandleUIService*> m_pService {nullptr};
};
