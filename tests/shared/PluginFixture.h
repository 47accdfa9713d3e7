// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include "ErrorHandleUIDefines.h"
#include "IErrorHandleUIService.h"
#include "INotify.h"
#include "IUIPlugin.h"

#include <QObject>
#include <QPluginLoader>
#include <QPointer>
#include <QString>

// The plugin as the host sees it: loaded from the build tree with
// QPluginLoader and reached only through the host interfaces.
// EH_PLUGIN_PATH is given by the build.
class PluginFixture
{
public:
    // Qt keeps a plugin's library loaded by default; a host that unloads its
    // plugins allows it.
    enum class Unload
    {
        Prevented,
        Allowed,
    };

    explicit PluginFixture(Unload unload = Unload::Prevented)
    {
        // Before the file name: from Qt 6.8 on, a loader that has its file
        // keeps the hints it had then (PreventUnloadHint), adding only.
        if (unload == Unload::Allowed)
            m_loader.setLoadHints(QLibrary::LoadHints());
        m_loader.setFileName(QStringLiteral(EH_PLUGIN_PATH));
        m_pInstance = m_loader.instance();
        m_pPlugin = qobject_cast<IUIPlugin*>(m_pInstance);
    }

    QPluginLoader& loader() { return m_loader; }
    QObject* instance() const { return m_pInstance; }
    // Null once the library is unloaded.
    IUIPlugin* plugin() const { return m_pInstance ? m_pPlugin : nullptr; }

    // QueryInterface for the service: its QObject, or null.
    QObject* serviceObject() const
    {
        void* out = nullptr;
        if (!m_pPlugin || !m_pPlugin->QueryInterface(SERVICE_ID_ERROR_HANDLE_UI, &out))
            return nullptr;
        return static_cast<QObject*>(out);
    }
    IErrorHandleUIService* service() const
    {
        return qobject_cast<IErrorHandleUIService*>(serviceObject());
    }

private:
    QPluginLoader m_loader;
    QPointer<QObject> m_pInstance;
    IUIPlugin* m_pPlugin = nullptr;
};
