// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "ErrorHandleUIPlugin.h"

#include "ErrorHandleUIDefines.h"
#include "ErrorHandleUIService.h"

#include <QCoreApplication>
#include <QtPlugin>

#include <cstddef>
#include <utility>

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
// Q_PLUGIN_METADATA (a FILE holding {"MetaData": {}} nests it one level down),
// and Qt's own tools (qtplugininfo) then take the plugin's user data for
// invalid. The block is therefore built here, in moc's form: a CBOR map keyed
// by Qt's metadata numbers, exported with Qt's own macros under moc's guard.
namespace {

using Byte = unsigned char;

constexpr char kPluginClass[] = "ErrorHandleUIPlugin"; // its IID too
enum MetaDataKey : Byte
{
    kIid = 0x02,
    kClassName = 0x03,
    kUserData = 0x04
};
enum CborByte : Byte
{
    kTextHead = 0x60,
    kEmptyMap = 0xa0,
    kMapStart = 0xbf,
    kBreak = 0xff
};

// Bytes made at compile time; a plain array inside, as Qt's macros take it.
template <std::size_t N> struct Bytes
{
    static constexpr std::size_t size = N;
    Byte data[N];
};

template <typename... Values> constexpr Bytes<sizeof...(Values)> bytes(Values... values)
{
    return {{Byte(values)...}};
}

// A text's characters, without the terminating zero.
template <std::size_t N> constexpr Bytes<N - 1> chars(const char (&text)[N])
{
    Bytes<N - 1> out {};
    for (std::size_t i = 0; i < N - 1; ++i)
        out.data[i] = Byte(text[i]);
    return out;
}

template <std::size_t... N> constexpr Bytes<(N + ...)> concat(const Bytes<N>&... parts)
{
    Bytes<(N + ...)> out {};
    std::size_t at = 0;
    const auto append = [&out, &at](const auto& part) {
        for (const Byte byte : part.data)
            out.data[at++] = byte;
    };
    (append(parts), ...);
    return out;
}

// A CBOR text string, its length in its first byte.
template <std::size_t N> constexpr Bytes<N> cborText(const char (&text)[N])
{
    static_assert(N - 1 < 24, "a text of 24 bytes or more needs CBOR's longer length form");
    return concat(bytes(kTextHead + (N - 1)), chars(text));
}

constexpr auto kMetaData = concat(bytes(kMapStart, kIid), cborText(kPluginClass), bytes(kClassName),
    cborText(kPluginClass), bytes(kUserData, kEmptyMap, kBreak));

// Whether `block` reads as one CBOR map from small numbers to short texts or
// the empty map, its end where the block ends: Qt's reader takes no less.
template <std::size_t N> constexpr bool isSmallCborMap(const Bytes<N>& block)
{
    std::size_t at = 0;
    if (block.data[at++] != kMapStart)
        return false;
    while (at + 1 < N && block.data[at] != kBreak) {
        if (block.data[at++] >= 24)
            return false;
        const Byte value = block.data[at++];
        if (value == kEmptyMap)
            continue;
        if (value < kTextHead || value >= kTextHead + 24)
            return false;
        at += value - kTextHead;
    }
    return at == N - 1 && block.data[at] == kBreak;
}
static_assert(isSmallCborMap(kMetaData), "the metadata's lengths do not add up");

} // namespace

#ifdef QT_MOC_EXPORT_PLUGIN_V2
namespace {
// The template argument must be an array object of its own, not a member.
template <const auto& Block, typename = std::make_index_sequence<Block.size>> struct OwnArray;
template <const auto& Block, std::size_t... I> struct OwnArray<Block, std::index_sequence<I...>>
{
    static constexpr Byte value[] = {Block.data[I]...};
};
} // namespace
QT_MOC_EXPORT_PLUGIN_V2(ErrorHandleUIPlugin, ErrorHandleUIPlugin, OwnArray<kMetaData>::value)
#else
namespace {
// Before Qt 6.3 the loader finds the block by its section and header. Not a
// template's member: GCC drops the section of those.
QT_PLUGIN_METADATA_SECTION constexpr auto kBlock = concat(chars("QTMETADATA !"),
    bytes(0, QT_VERSION_MAJOR, QT_VERSION_MINOR, qPluginArchRequirements()), kMetaData);
// QT_MOC_EXPORT_PLUGIN names the block one way or the other by Qt version.
[[maybe_unused]] constexpr const auto& qt_pluginMetaData = kBlock.data;
[[maybe_unused]] constexpr const auto& qt_pluginMetaData_ErrorHandleUIPlugin = kBlock.data;
} // namespace
QT_MOC_EXPORT_PLUGIN(ErrorHandleUIPlugin, ErrorHandleUIPlugin)
#endif
