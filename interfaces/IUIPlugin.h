// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include "IBasePlugin.h"

#include <QRect>
#include <QString>
#include <QtPlugin>

class QWidget;

// A plugin that shows a window over the host's main window.
class IUIPlugin : public IBasePlugin
{
public:
    ~IUIPlugin() override = default;

    // Shows the plugin's window over `parent`; `area` is advisory.
    virtual bool ShowWindow(QWidget* parent, const QRect& area) = 0;
    virtual bool ShowWindow() = 0;
    virtual void Hide() = 0;
    virtual void SetParam(int value) = 0;
    virtual int ReservedE() = 0;
    virtual bool CheckParam(const QString& text) = 0;
};

#define IUIPlugin_iid "com.quillfen.linkharbor.plugin.IUIPlugin"
Q_DECLARE_INTERFACE(IUIPlugin, IUIPlugin_iid)
