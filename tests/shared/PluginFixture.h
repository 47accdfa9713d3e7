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
    PluginFixture()
        : m_loader(QStringLiteral(EH_PLUGIN_PATH))
    {
        m_pInstance = m_loader.instance();
        m_pPlugin = qobject_cast<IUIPlugin*>(m_pInstance);
    }

    QPluginLoader& loader() { return m_loader; }
    QObject* instance() const { return m_pInstance; }
    IUIPlugin* plugin() const { return m_pPlugin; }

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
