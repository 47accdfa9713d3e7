// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include "IBaseInterface.h"
#include "IDestroyEvent.h"

#include <QString>
#include <QtPlugin>

// Identity and service hand-out of a host plugin.
class IBasePlugin : public IBaseInterface, public IDestroyEvent
{
public:
    ~IBasePlugin() override = default;

    virtual bool Init() = 0;
    virtual int ReservedB() = 0;
    virtual QString GetPluginId() = 0;
    virtual int ReservedC() = 0;
    virtual QString GetPluginName() = 0;
    virtual int ReservedD() = 0;
    // Stores the service object (its QObject address) for the interface
    // number `id` into `*out`; false and `*out` untouched for any other id.
    virtual bool QueryInterface(int id, void** out) = 0;
};

#define IBasePlugin_iid "com.quillfen.linkharbor.plugin.IBasePlugin"
Q_DECLARE_INTERFACE(IBasePlugin, IBasePlugin_iid)
