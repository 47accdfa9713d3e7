#include "ErrorHandleUIPlugin.h"

#include "ErrorHandleUIDefines.h"
#include "ErrorHandleUIService.h"

#include <QCoreApplication>
#include <QtPlugin>

ErrorHandleUIPlugin::ErrorHandleUIPlugin()
    : QObject(nullptr)
{
    holdService();
}

// Qt's loader deletes the plugin object on unload() and may then unmap the
// library: a service still held would keep timers, event filters and slots
// whose code is gone. It goes as on OnDestroy; a shown dialog stays with the
// host's window, a plain dialog the user closes. Once the application object
// is gone (the loader's own clean-up at exit) no event can come any more.
ErrorHandleUIPlugin::~ErrorHandleUIPlugin()
{
    if (QCoreApplication::instance())
        OnDestroy();
}

void ErrorHandleUIPlugin::Release()
{
    OnDestroy();
}

int ErrorHandleUIPlugin::ReservedA()
{
    return 0;
}

// Refused outside the GUI thread: the service is kept, and a release from the
// GUI thread still ends it.
void ErrorHandleUIPlugin::OnDestroy()
{
    if (m_pService.load() && ErrorHandleUIService::destroyInstance())
        m_pService = nullptr;
}

void ErrorHandleUIPlugin::ReservedF() { }

bool ErrorHandleUIPlugin::Init()
{
    if (ErrorHandleUIService* pService = m_pService)
        pService->init();
    return true;
}

int ErrorHandleUIPlugin::ReservedB()
{
    return 0;
}

// Built at run time, not literals: the host may keep the strings after it
// has unloaded the library that holds literals.
QString ErrorHandleUIPlugin::GetPluginId()
{
    return QString::fromLatin1(ERROR_HANDLE_UI_PLUGIN_ID);
}

int ErrorHandleUIPlugin::ReservedC()
{
    return 0;
}

QString ErrorHandleUIPlugin::GetPluginName()
{
    return QString::fromLatin1(ERROR_HANDLE_UI_PLUGIN_NAME);
}

int ErrorHandleUIPlugin::ReservedD()
{
    return 0;
}

bool ErrorHandleUIPlugin::QueryInterface(int id, void** out)
{
    if (id != SERVICE_ID_ERROR_HANDLE_UI || !out)
        return false;
    if (!holdService())
        return false;
    // The QObject itself: the host casts it to the interface it wants.
    *out = static_cast<QObject*>(m_pService.load());
    return true;
}

// The one place a service is fetched: only when none is held (at
// construction, or after Release/OnDestroy), and initialised once fetched.
// False when none can be created. Workers asking at once all get the one
// service getInstance makes.
bool ErrorHandleUIPlugin::holdService()
{
    if (m_pService.load())
        return true;
    ErrorHandleUIService* pService = ErrorHandleUIService::getInstance();
    if (!pService)
        return false;
    m_pService = pService;
    pService->init();
    return true;
}

bool ErrorHandleUIPlugin::ShowWindow(QWidget* parent, const QRect& area)
{
    ErrorHandleUIService* pService = m_pService;
    return pService ? pService->ShowWindow(parent, area) : false;
}

bool ErrorHandleUIPlugin::ShowWindow()
{
    ErrorHandleUIService* pService = m_pService;
    return pService ? pService->showWindowNoParent() : false;
}

void ErrorHandleUIPlugin::Hide()
{
    if (ErrorHandleUIService* pService = m_pService)
        pService->Hide();
}

void ErrorHandleUIPlugin::SetParam(int value)
{
    if (ErrorHandleUIService* pService = m_pService)
        pService->setParam(value);
}

int ErrorHandleUIPlugin::ReservedE()
{
    return 0;
}

bool ErrorHandleUIPlugin::CheckParam(const QString& text)
{
    return !text.isEmpty();
}

int ErrorHandleUIPlugin::Notify(int what, int wParam, int lParam)
{
    Q_UNUSED(what)
    Q_UNUSED(wParam)
    Q_UNUSED(lParam)
    return 0;
}

// The plugin's metadata: IID and class name "ErrorHandleUIPlugin" and an empty
// "MetaData" object. moc leaves an empty object out of the block it writes for
// Q_PLUGIN_METADATA, and Qt's own tools (qtplugininfo) then take the plugin's
// user data for invalid; the block is therefore written here, in moc's form
// (a CBOR map keyed by Qt's metadata numbers: 2 IID, 3 class name, 4 MetaData),
// and exported with Qt's own macros.
#define EH_PLUGIN_NAME_CBOR                                                                        \
    0x73, 'E', 'r', 'r', 'o', 'r', 'H', 'a', 'n', 'd', 'l', 'e', 'U', 'I', 'P', 'l', 'u', 'g',     \
        'i', 'n'
#define EH_PLUGIN_METADATA_CBOR                                                                    \
    0xbf, 0x02, EH_PLUGIN_NAME_CBOR, 0x03, EH_PLUGIN_NAME_CBOR, 0x04, 0xa0, 0xff

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
static constexpr unsigned char qt_pluginMetaDataV2_ErrorHandleUIPlugin[]
    = {EH_PLUGIN_METADATA_CBOR};
QT_MOC_EXPORT_PLUGIN_V2(
    ErrorHandleUIPlugin, ErrorHandleUIPlugin, qt_pluginMetaDataV2_ErrorHandleUIPlugin)
#else
QT_PLUGIN_METADATA_SECTION
static constexpr unsigned char qt_pluginMetaData[]
    = {'Q', 'T', 'M', 'E', 'T', 'A', 'D', 'A', 'T', 'A', ' ', '!', 0, QT_VERSION_MAJOR,
        QT_VERSION_MINOR, qPluginArchRequirements(), EH_PLUGIN_METADATA_CBOR};
QT_MOC_EXPORT_PLUGIN(ErrorHandleUIPlugin, ErrorHandleUIPlugin)
#endif
