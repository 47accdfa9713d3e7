// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// The plugin object as the host sees it: loaded from the build tree with
// QPluginLoader, reached through the host interfaces only.
#include "PluginFixture.h"
#include "SavedEnvironment.h"
#include "TraceCapture.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <QtEndian>
#include <QtTest>

#include <utility>

namespace {

// The libraries a PE (Windows) or 64-bit little-endian ELF (Linux) image
// names as its imports, as its system's loader looks for them; empty for
// anything else.
QStringList importedLibraries(const QByteArray& image)
{
    // The type of the first argument picks the width read, and its zero is the answer when the
    // value would not lie wholly inside the image. The space left is found by subtraction, since
    // at + sizeof could wrap for a huge offset from the file. In an image of 100 bytes a quint32
    // at 98 has 2 bytes left, fewer than 4, so it reads as 0.
    const auto read = [&image](auto zero, quint64 at) {
        using Value = decltype(zero);
        if (at > quint64(image.size()) || quint64(image.size()) - at < sizeof(Value))
            return zero;
        // The source address need not be aligned, and the bytes are swapped on a big-endian host.
        return qFromLittleEndian<Value>(image.constData() + at);
    };
    const auto u16 = [&read](quint64 at) { return read(quint16(0), at); };
    const auto u32 = [&read](quint64 at) { return read(quint32(0), at); };
    const auto u64 = [&read](quint64 at) { return read(quint64(0), at); };
    // Takes -1 from the offset lookups below as "not mapped" and gives an empty string. The text
    // runs to the first NUL; QByteArray keeps one after its data, so a name cut off by the end of
    // the image still ends.
    const auto text = [&image](qint64 at) {
        return at < 0 || at >= image.size() ? QString()
                                            : QString::fromLatin1(image.constData() + at);
    };
    QStringList names;

    // PE: the word at 0x3C leads to the signature, the section table turns relative virtual
    // addresses into file offsets, and the import directory is walked through that mapping.
    if (image.startsWith("MZ")) {
        const quint32 pe = u32(0x3C);
        // The length is given because the signature holds NULs, at which a plain literal would
        // end.
        if (image.mid(int(pe), 4) != QByteArray("PE\0\0", 4))
            return names;
        // The file header of 20 bytes follows the 4-byte signature: the section count is at 2 and
        // the size of the optional header at 16 within it, hence pe + 6 and pe + 20. The optional
        // header starts at pe + 24.
        const quint16 sections = u16(pe + 6);
        const quint64 optional = pe + 24;
        // The section table follows the optional header, whose size varies, so it is read from the
        // file and not assumed.
        const quint64 sectionTable = optional + u16(pe + 20);
        // The data directories follow 96 bytes of PE32 fields, 112 of PE32+.
        const quint64 directories = optional + (u16(optional) == 0x20B ? 112 : 96);
        // Maps a relative virtual address to a file offset through the section that holds it, or
        // gives -1. For a section at address 0x1000 with its data at file offset 0x400, address
        // 0x1010 becomes 0x400 + 0x10 = 0x410.
        const auto offsetOf = [&](quint32 rva) -> qint64 {
            for (quint16 i = 0; i < sections; ++i) {
                const quint64 header = sectionTable + 40 * quint64(i);
                const quint32 start = u32(header + 12);
                // Testing the start first keeps the unsigned difference from wrapping. The larger
                // of the virtual and the raw size is the limit, because either can exceed the
                // other through alignment or zero-filled data.
                if (rva >= start && rva - start < qMax(u32(header + 8), u32(header + 16)))
                    return qint64(u32(header + 20)) + (rva - start);
            }
            return -1;
        };
        // Import descriptors of 20 bytes, the name's address at 12, up to
        // one of zeros.
        for (qint64 entry = offsetOf(u32(directories + 8)); entry >= 0; entry += 20) {
            // A read past the end of the image gives 0 as well, so a table without its closing
            // descriptor still ends the loop.
            const quint32 name = u32(quint64(entry) + 12);
            if (name == 0)
                break;
            names << text(offsetOf(name));
        }
    } else if (image.startsWith("\x7f"
                                "ELF\x02\x01")) {
        // One loadable segment: where it is mapped, where it lies in the file and how many bytes
        // the file holds for it. ELF's dynamic entries give addresses, and this is what turns them
        // into file offsets.
        struct Load
        {
            quint64 address, offset, size;
        };
        QVector<Load> loads;
        quint64 dynamic = 0, dynamicSize = 0;
        // The 64-bit ELF header has the offset of the program headers at 32, the size of one at 54
        // and their number at 56.
        const quint64 headers = u64(32);
        for (quint16 i = 0; i < u16(56); ++i) {
            // The stride is the entry size stated by the file. The product is taken in 64 bits so
            // that it cannot overflow.
            const quint64 header = headers + quint64(u16(54)) * i;
            if (u32(header) == 1) // PT_LOAD
                loads.append({u64(header + 16), u64(header + 8), u64(header + 32)});
            else if (u32(header) == 2) // PT_DYNAMIC
                dynamic = u64(header + 8), dynamicSize = u64(header + 32);
        }
        // The counterpart of the PE lookup: the first segment holding the address gives the
        // offset, and -1 means that no segment has it.
        const auto offsetOf = [&loads](quint64 address) -> qint64 {
            for (const Load& load : loads) {
                if (address >= load.address && address - load.address < load.size)
                    return qint64(load.offset + (address - load.address));
            }
            return -1;
        };
        // The needed entries hold offsets into the string table, and the entry that locates this
        // table may come after them. They are therefore collected first and turned into names
        // after the loop.
        QVector<quint64> needed;
        qint64 strings = -1;
        // An entry is 16 bytes, a tag of 8 and a value of 8. Without a dynamic segment both bounds
        // are 0 and the loop does not run.
        for (quint64 entry = dynamic; entry < dynamic + dynamicSize; entry += 16) {
            const quint64 tag = u64(entry);
            // Reads beyond the image also give 0, so an overstated segment size ends here too.
            if (tag == 0) // DT_NULL
                break;
            if (tag == 1) // DT_NEEDED
                needed << u64(entry + 8);
            else if (tag == 5) // DT_STRTAB
                strings = offsetOf(u64(entry + 8));
        }
        // With the string table at file offset 0x400, a value of 0x1B names the text at 0x41B.
        // Without a table the -1 yields an empty name, which matches no library.
        for (const quint64 name : std::as_const(needed))
            names << text(strings < 0 ? -1 : strings + qint64(name));
    }
    return names;
}

} // namespace

// Qt Test runs the slots in the order declared, once per row where a slot of the same name with
// _data supplies rows. The tests share one plugin object, and cleanup() releases its service
// between rows, so a test that needs a service fetches it and must not count on state left by an
// earlier one.
class tst_Plugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void metaData();
    void loadsByBaseName_data();
    void loadsByBaseName();
    void linksCoreByItsName();
    void instanceIsShared();
    void castsByName_data();
    void castsByName();
    void hostInterfaces_data();
    void hostInterfaces();
    void viewsShareAddresses();
    void identity();
    void reservedAndNotify();
    void checkParam_data();
    void checkParam();
    void queryInterfaceRejects_data();
    void queryInterfaceRejects();
    void queryInterfaceHandsOutService();
    void onlyQueryInterfaceFetchesAnew_data();
    void onlyQueryInterfaceFetchesAnew();
    void serviceCasts_data();
    void serviceCasts();
    void releaseDestroysServiceOnce_data();
    void releaseDestroysServiceOnce();
    void freshServiceAfterRelease();
    void callsWithoutService();
    void windowCallsForwardToService();
    void hostHandlerSeesDefaultCategory();

private:
    // Lives as long as the test object, so the plugin stays loaded across the tests and its
    // address can be compared with what further loaders return.
    PluginFixture m_fixture;
};

// A failure here makes Qt Test skip the tests, which use the plugin without checking it again.
void tst_Plugin::initTestCase()
{
    // Comes first, so that a failed load is reported with the loader's own reason.
    QVERIFY2(m_fixture.instance(), qPrintable(m_fixture.loader().errorString()));
    QVERIFY(m_fixture.plugin());
}

// Runs after each row, when the test's local windows are gone together with the dialogs they own.
// Release must therefore cope with a service whose dialog was destroyed first, and with one
// already released by the test.
void tst_Plugin::cleanup()
{
    m_fixture.plugin()->Release();
    // Objects given to deleteLater() wait for an event loop, and none runs between tests.
    // Delivering the deferred deletes here, for all receivers, keeps them from showing up as
    // leftover windows in the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_Plugin::metaData()
{
    // The version in it is packed as one byte each for major, minor and patch: 6.8.2 is 0x060802,
    // and the mask 0xFFFF00 below leaves 0x060800.
    const QJsonObject meta = m_fixture.loader().metaData();
    QCOMPARE(meta.value("IID").toString(), QStringLiteral("ErrorHandleUIPlugin"));
    QCOMPARE(meta.value("className").toString(), QStringLiteral("ErrorHandleUIPlugin"));
    // Qt records the major and minor version it was built against.
    QCOMPARE(meta.value("version").toInt(), QT_VERSION & 0xFFFF00);
    QVERIFY(meta.value("debug").isBool());
#ifdef QT_NO_DEBUG
    QCOMPARE(meta.value("debug").toBool(), false);
#endif
    // The custom metadata is there, an empty object, as Qt's own tools expect
    // it of a plugin.
    QVERIFY(meta.value("MetaData").isObject());
    // toObject() gives an empty object for a value of another type too, so this check means
    // something only after the one for isObject().
    QVERIFY(meta.value("MetaData").toObject().isEmpty());

    // A plain class: nothing of its own for the meta-object system to call.
    const QMetaObject* mo = m_fixture.instance()->metaObject();
    QCOMPARE(mo->className(), "ErrorHandleUIPlugin");
    // Both counts include inherited members, so equality with QObject's own means that the class
    // adds no signal, slot, invokable method or property.
    QCOMPARE(mo->methodCount(), QObject::staticMetaObject.methodCount());
    QCOMPARE(mo->propertyCount(), QObject::staticMetaObject.propertyCount());
}

// A host names the plugin without the platform's prefix and suffix, as
// QPluginLoader allows: on Windows it finds ErrorHandleUIPlugin.dll.
void tst_Plugin::loadsByBaseName_data()
{
    QTest::addColumn<QString>("name");

    // The folder is named with '/' throughout, and the second row below repeats the folder's name
    // as the file's, without prefix or suffix.
    const QString folder = QStringLiteral(EH_APP_DIR "/plugins/ErrorHandleUIPlugin");
    QTest::newRow("file name") << QStringLiteral(EH_PLUGIN_PATH);
    // Qt finds a base name only with '/' separators.
    QTest::newRow("base name") << folder + QStringLiteral("/ErrorHandleUIPlugin");
}

// Loads through a second loader and checks that it ended at the same file and the same object. The
// loader's destructor does not unload, so the fixture's plugin is unaffected.
void tst_Plugin::loadsByBaseName()
{
    QFETCH(QString, name);

#ifdef Q_OS_WIN
    QCOMPARE(QFileInfo(QStringLiteral(EH_PLUGIN_PATH)).fileName(),
        QStringLiteral("ErrorHandleUIPlugin.dll"));
#endif
    QPluginLoader loader(name);
    QVERIFY2(loader.load(), qPrintable(loader.errorString()));
    // After a load fileName() is the full name Qt resolved. Canonical paths remove differences in
    // symbolic links and relative parts, which do not matter here.
    QCOMPARE(QFileInfo(loader.fileName()).canonicalFilePath(),
        QFileInfo(QStringLiteral(EH_PLUGIN_PATH)).canonicalFilePath());
    // Qt keeps one library record per file, so loaders of the same file share the root object.
    QCOMPARE(loader.instance(), m_fixture.instance());
}

// The plugin links the core library by the name the host's installation
// has for it, core.dll on Windows (not MinGW's libcore.dll), and that file
// sits in the application folder, the first place Windows looks for the
// DLLs of the host's process.
void tst_Plugin::linksCoreByItsName()
{
#ifdef Q_OS_WIN
    const QString core = QStringLiteral("core.dll");
#else
    const QString core = QStringLiteral("libcore.so");
#endif
    QFile plugin(QStringLiteral(EH_PLUGIN_PATH));
    QVERIFY(plugin.open(QIODevice::ReadOnly));
    // Read from the file on disk, since the name recorded by the linker is what counts; the
    // running process would show just what the loader found for it.
    const QStringList imports = importedLibraries(plugin.readAll());
    // contains() compares whole entries, so libcore.dll does not pass for core.dll. Case is
    // ignored because Windows file names do not depend on it.
    QVERIFY2(imports.contains(core, Qt::CaseInsensitive), qPrintable(imports.join(' ')));
    QVERIFY(QFileInfo(QStringLiteral(EH_APP_DIR "/") + core).isFile());
}

void tst_Plugin::instanceIsShared()
{
    QPluginLoader second(QStringLiteral(EH_PLUGIN_PATH));
    QCOMPARE(second.instance(), m_fixture.instance());
    QCOMPARE(m_fixture.loader().instance(), m_fixture.instance());
    // One service for every path to it.
    QObject* service = m_fixture.serviceObject();
    QVERIFY(service);
    QCOMPARE(m_fixture.serviceObject(), service);
    QCOMPARE(qobject_cast<IUIPlugin*>(second.instance()), m_fixture.plugin());
}

// qt_metacast compares strings, and a class name and an interface id are separate strings. That is
// why the id of IBasePlugin gives a view while its bare class name gives null.
void tst_Plugin::castsByName_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("expected"); // which view, or "null"

    QTest::newRow("class name") << QByteArray("ErrorHandleUIPlugin") << "object";
    QTest::newRow("IUIPlugin") << QByteArray("IUIPlugin") << "ui";
    QTest::newRow("INotify") << QByteArray("INotify") << "notify";
    QTest::newRow("IBasePlugin id") << QByteArray(IBasePlugin_iid) << "ui";
    QTest::newRow("IUIPlugin id") << QByteArray(IUIPlugin_iid) << "ui";
    QTest::newRow("INotify id") << QByteArray(INotify_iid) << "notify";
    QTest::newRow("QObject") << QByteArray("QObject") << "object";
    QTest::newRow("service id") << QByteArray(IErrorHandleUIService_iid) << "null";
    QTest::newRow("IBasePlugin class") << QByteArray("IBasePlugin") << "null";
    QTest::newRow("IBaseInterface") << QByteArray("IBaseInterface") << "null";
    QTest::newRow("IDestroyEvent") << QByteArray("IDestroyEvent") << "null";
    QTest::newRow("unknown id") << QByteArray("com.quillfen.linkharbor.plugin.IOther") << "null";
    QTest::newRow("case differs") << QByteArray("errorhandleuiplugin") << "null";
}

// The views obtained by qobject_cast serve as the reference. The raw cast must return exactly the
// address of the matching view, since a caller turns the void pointer into that type without
// further adjustment.
void tst_Plugin::castsByName()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, expected);

    QObject* object = m_fixture.instance();
    auto* ui = qobject_cast<IUIPlugin*>(object);
    auto* notify = qobject_cast<INotify*>(object);
    QVERIFY(ui && notify);

    void* cast = object->qt_metacast(name.constData());
    if (expected == "object")
        QCOMPARE(cast, static_cast<void*>(object));
    else if (expected == "ui")
        QCOMPARE(cast, static_cast<void*>(ui));
    else if (expected == "notify")
        QCOMPARE(cast, static_cast<void*>(notify));
    else
        QCOMPARE(cast, nullptr);
}

// What a host does with the plugin object and the service it hands out: a
// qobject_cast to each host interface, then a call through what came back.
void tst_Plugin::hostInterfaces_data()
{
    QTest::addColumn<QString>("object"); // "plugin" or "service"
    QTest::addColumn<QString>("interface");
    QTest::addColumn<bool>("answers");

    // Four interfaces on two objects make eight rows. The plugin answers to the three that are not
    // the service's, and the service to its own alone, so an object that claims too much fails as
    // well as one that claims too little.
    for (const char* interface : {"IBasePlugin", "IUIPlugin", "INotify", "IErrorHandleUIService"}) {
        const bool service = qstrcmp(interface, "IErrorHandleUIService") == 0;
        QTest::addRow("plugin as %s", interface) << "plugin" << interface << !service;
        QTest::addRow("service as %s", interface) << "service" << interface << service;
    }
}

void tst_Plugin::hostInterfaces()
{
    QFETCH(QString, object);
    QFETCH(QString, interface);
    QFETCH(bool, answers);

    QObject* target
        = object == QLatin1String("plugin") ? m_fixture.instance() : m_fixture.serviceObject();
    QVERIFY(target);
    // Stays false when the cast gives null. The one comparison at the end then covers both the
    // casts that must work and those that must not.
    bool answered = false;
    if (interface == QLatin1String("IBasePlugin")) {
        if (auto* base = qobject_cast<IBasePlugin*>(target)) {
            answered = true;
            QCOMPARE(base->GetPluginName(), QStringLiteral("ErrorHandleUIPlugin"));
        }
    } else if (interface == QLatin1String("IUIPlugin")) {
        if (auto* ui = qobject_cast<IUIPlugin*>(target)) {
            answered = true;
            QVERIFY(ui->CheckParam(QStringLiteral("x")));
        }
    } else if (interface == QLatin1String("INotify")) {
        if (auto* notify = qobject_cast<INotify*>(target)) {
            answered = true;
            QCOMPARE(notify->Notify(1, 2, 3), 0);
        }
    } else if (interface == QLatin1String("IErrorHandleUIService")) {
        if (auto* service = qobject_cast<IErrorHandleUIService*>(target)) {
            answered = true;
            // The capture starts after the cast, so the list holds what checkValid itself writes:
            // a single entry line on success.
            TraceCapture trace;
            QVERIFY(service->checkValid(691, QStringLiteral("IDS_ERROR_691")));
            QCOMPARE(trace.normalized(), QStringList {traceEnter("checkValid")});
        }
    }
    QCOMPARE(answered, answers);
}

void tst_Plugin::viewsShareAddresses()
{
    QObject* object = m_fixture.instance();
    // A null name must be answered with null, not compared.
    QCOMPARE(object->qt_metacast(nullptr), nullptr);

    auto* base = qobject_cast<IBasePlugin*>(object);
    auto* ui = qobject_cast<IUIPlugin*>(object);
    auto* notify = qobject_cast<INotify*>(object);
    QVERIFY(base && ui && notify);
    // IBasePlugin is the leading part of IUIPlugin: one address.
    QCOMPARE(static_cast<void*>(base), static_cast<void*>(ui));
    QCOMPARE(static_cast<IBasePlugin*>(ui), base);
    // INotify is a base of its own beside IUIPlugin, with its own table of virtual functions at
    // another address. Treating one view's raw pointer as the other would call through the wrong
    // table.
    QVERIFY(static_cast<void*>(notify) != static_cast<void*>(ui));
    QVERIFY(static_cast<void*>(notify) != static_cast<void*>(object));
}

void tst_Plugin::identity()
{
    IUIPlugin* plugin = m_fixture.plugin();
    QCOMPARE(plugin->GetPluginId(), QStringLiteral("FAB7A06E-5770-4ffd-B511-479BAE2B74AC"));
    QCOMPARE(plugin->GetPluginName(), QStringLiteral("ErrorHandleUIPlugin"));
    QVERIFY(plugin->Init());

    // Without a service the identity stays.
    plugin->OnDestroy();
    QCOMPARE(plugin->GetPluginName(), QStringLiteral("ErrorHandleUIPlugin"));
    // A GUID without braces: 32 hexadecimal digits and 4 hyphens.
    QCOMPARE(plugin->GetPluginId().size(), 36);
    QVERIFY(plugin->Init());
}

void tst_Plugin::reservedAndNotify()
{
    IUIPlugin* plugin = m_fixture.plugin();
    QCOMPARE(plugin->ReservedA(), 0);
    QCOMPARE(plugin->ReservedB(), 0);
    QCOMPARE(plugin->ReservedC(), 0);
    QCOMPARE(plugin->ReservedD(), 0);
    QCOMPARE(plugin->ReservedE(), 0);
    auto* notify = qobject_cast<INotify*>(m_fixture.instance());
    QCOMPARE(notify->Notify(1, 2, 3), 0);
    // The extremes of int show that the answer does not depend on the arguments.
    QCOMPARE(notify->Notify(INT_MIN, -1, INT_MAX), 0);

    // ReservedF and SetParam leave the plugin as it was: the same service,
    // the error it recorded, nothing traced, no window.
    const QPointer<QObject> service = m_fixture.serviceObject();
    QVERIFY(service);
    // Records the code that the dialog at the end must still show; a SetParam that touched the
    // record would change it.
    QVERIFY(m_fixture.service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    {
        // The inner scope ends the capture before ShowWindow, which writes traces of its own.
        TraceCapture trace;
        plugin->ReservedF();
        plugin->SetParam(42);
        plugin->SetParam(0);
        QVERIFY2(trace.lines().isEmpty(), qPrintable(trace.lines().join(QLatin1Char('\n'))));
    }
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    QCOMPARE(m_fixture.serviceObject(), service.data());
    QWidget window;
    window.show();
    QVERIFY(plugin->ShowWindow(&window, QRect()));
    // The code line, in whatever language the catalog has.
    QStringList texts;
    bool found691 = false;
    // The dialog belongs to the window, so its labels are found from there. The space before the
    // number keeps a code such as 1691 from matching.
    for (auto* label : window.findChildren<QLabel*>()) {
        texts << label->text();
        found691 = found691 || label->text().endsWith(QLatin1String(" 691"));
    }
    QVERIFY2(found691, qPrintable(texts.join(QLatin1String(" | "))));
}

// Emptiness alone decides: a null string and an empty one both fail, while a single blank passes.
void tst_Plugin::checkParam_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("serviceHeld");
    QTest::addColumn<bool>("expected");

    QTest::newRow("empty") << QString() << true << false;
    QTest::newRow("empty, not null") << QString("") << true << false;
    QTest::newRow("one character") << QString("x") << true << true;
    QTest::newRow("blank") << QString(" ") << true << true;
    QTest::newRow("empty, released") << QString() << false << false;
    QTest::newRow("one character, released") << QString("x") << false << true;
}

void tst_Plugin::checkParam()
{
    QFETCH(QString, text);
    QFETCH(bool, serviceHeld);
    QFETCH(bool, expected);

    // CheckParam must give the same answer right after a release.
    if (!serviceHeld)
        m_fixture.plugin()->Release();
    QCOMPARE(m_fixture.plugin()->CheckParam(text), expected);
}

void tst_Plugin::queryInterfaceRejects_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("0") << 0;
    QTest::newRow("0x4445") << 0x4445;
    QTest::newRow("0x4443") << 0x4443;
    QTest::newRow("-1") << -1;
    QTest::newRow("INT_MIN") << INT_MIN;
    QTest::newRow("0x14444") << 0x14444;
}

void tst_Plugin::queryInterfaceRejects()
{
    QFETCH(int, id);
    // The out pointer starts at a known address, not at null, so that a refused call which clears
    // it is noticed as well as one which stores something.
    int sentinel = 0;
    void* out = &sentinel;
    QVERIFY(!m_fixture.plugin()->QueryInterface(id, &out));
    QCOMPARE(out, static_cast<void*>(&sentinel));
}

// After a release only QueryInterface fetches a service, once: Init and the
// window operations leave the plugin without one, and a second
// QueryInterface hands out the service the first one fetched.
void tst_Plugin::onlyQueryInterfaceFetchesAnew_data()
{
    QTest::addColumn<QString>("call");
    for (const char* call : {"Init", "ShowWindow", "ShowWindow without parent", "Hide", "SetParam"})
        QTest::newRow(call) << QString::fromLatin1(call);
}

void tst_Plugin::onlyQueryInterfaceFetchesAnew()
{
    QFETCH(QString, call);

    // The order matters: fetch, release, one call, probe, fetch again. An earlier fetch would hide
    // what the call under test does.
    IUIPlugin* plugin = m_fixture.plugin();
    QWidget window;
    window.show();
    QPointer<QObject> before = m_fixture.serviceObject();
    QVERIFY(before);
    plugin->Release();
    // The guarded pointer is null at once, with no events run in between, so Release deletes the
    // service directly and not through deleteLater().
    QVERIFY(before.isNull());

    if (call == QLatin1String("Init"))
        QVERIFY(plugin->Init());
    else if (call == QLatin1String("ShowWindow"))
        QVERIFY(!plugin->ShowWindow(&window, QRect()));
    else if (call == QLatin1String("ShowWindow without parent"))
        QVERIFY(!plugin->ShowWindow());
    else if (call == QLatin1String("Hide"))
        plugin->Hide();
    else
        plugin->SetParam(1);
    // ShowWindow with a parent is the probe. It returns true at the end of this test, once a
    // service is held, so false here means that the call above fetched none.
    QVERIFY2(!plugin->ShowWindow(&window, QRect()), "a service was fetched");

    QPointer<QObject> fetched = m_fixture.serviceObject();
    QVERIFY(fetched);
    // A second fetch without a release in between must return the same object, not replace it.
    QCOMPARE(m_fixture.serviceObject(), fetched.data());
    QVERIFY(m_fixture.service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    QVERIFY(plugin->ShowWindow(&window, QRect()));
}

void tst_Plugin::queryInterfaceHandsOutService()
{
    IUIPlugin* plugin = m_fixture.plugin();
    void* out = nullptr;
    QVERIFY(plugin->QueryInterface(SERVICE_ID_ERROR_HANDLE_UI, &out));
    QVERIFY(out);

    // The service's QObject itself, not an interface view.
    auto* object = static_cast<QObject*>(out);
    QCOMPARE(object->metaObject()->className(), "ErrorHandleUIService");
    QCOMPARE(object->qt_metacast("ErrorHandleUIService"), out);
    // Without a parent no other object deletes the service; its life ends with Release or
    // OnDestroy.
    QVERIFY(!object->parent());

    auto* service = qobject_cast<IErrorHandleUIService*>(object);
    QVERIFY(service);
    QVERIFY(static_cast<void*>(service) != out);
    QCOMPARE(object->qt_metacast("IErrorHandleUIService"), static_cast<void*>(service));

    TraceCapture trace;
    QVERIFY(service->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    QCOMPARE(trace.normalized(), QStringList {traceEnter("checkValid")});

    // A null out pointer is refused rather than written through.
    QVERIFY(!plugin->QueryInterface(SERVICE_ID_ERROR_HANDLE_UI, nullptr));
}

// The service answers to its interface by id and by name and to none of the plugin's, because the
// two are separate objects and neither stands in for the other.
void tst_Plugin::serviceCasts_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("isService");

    QTest::newRow("service id") << QByteArray(IErrorHandleUIService_iid) << true;
    QTest::newRow("service name") << QByteArray("IErrorHandleUIService") << true;
    QTest::newRow("IBasePlugin id") << QByteArray(IBasePlugin_iid) << false;
    QTest::newRow("IUIPlugin id") << QByteArray(IUIPlugin_iid) << false;
    QTest::newRow("INotify id") << QByteArray(INotify_iid) << false;
    QTest::newRow("IUIPlugin") << QByteArray("IUIPlugin") << false;
    QTest::newRow("ErrorHandleUIPlugin") << QByteArray("ErrorHandleUIPlugin") << false;
}

void tst_Plugin::serviceCasts()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, isService);

    QObject* object = m_fixture.serviceObject();
    QVERIFY(object);
    void* cast = object->qt_metacast(name.constData());
    if (isService)
        QCOMPARE(cast, static_cast<void*>(qobject_cast<IErrorHandleUIService*>(object)));
    else
        QCOMPARE(cast, nullptr);
}

// Release and OnDestroy end the service alike, so the four pairs cover both orders and both
// repetitions.
void tst_Plugin::releaseDestroysServiceOnce_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("Release, Release") << "Release"
                                      << "Release";
    QTest::newRow("Release, OnDestroy") << "Release"
                                        << "OnDestroy";
    QTest::newRow("OnDestroy, Release") << "OnDestroy"
                                        << "Release";
    QTest::newRow("OnDestroy, OnDestroy") << "OnDestroy"
                                          << "OnDestroy";
}

void tst_Plugin::releaseDestroysServiceOnce()
{
    QFETCH(QString, first);
    QFETCH(QString, second);

    IUIPlugin* plugin = m_fixture.plugin();
    QPointer<QObject> service = m_fixture.serviceObject();
    QVERIFY(service);
    // The spy is an object of its own and keeps its count after the sender is gone. It must be
    // connected before the first call, as the signal comes from the destructor.
    QSignalSpy destroyed(service.data(), &QObject::destroyed);

    auto call = [plugin](const QString& which) {
        if (which == "Release")
            plugin->Release();
        else
            plugin->OnDestroy();
    };
    call(first);
    // The count is read without running events, so the destruction has to happen inside the call.
    QCOMPARE(destroyed.count(), 1);
    QVERIFY(service.isNull());
    // By now the plugin holds no service, and the second call must not try to delete the old one
    // again.
    call(second);
    QCOMPARE(destroyed.count(), 1);
}

void tst_Plugin::freshServiceAfterRelease()
{
    IUIPlugin* plugin = m_fixture.plugin();
    QPointer<QObject> before = m_fixture.serviceObject();
    IErrorHandleUIService* service = qobject_cast<IErrorHandleUIService*>(before);
    // Puts a code other than 0 in the old record, so that a record surviving the release would
    // show 7 in the dialog.
    QVERIFY(service->checkValid(7, QStringLiteral("seven")));
    plugin->Release();
    QVERIFY(before.isNull());

    QPointer<QObject> after = m_fixture.serviceObject();
    QVERIFY(after);
    QCOMPARE(after->metaObject()->className(), "ErrorHandleUIService");
    // A new service has an empty record: the dialog shows code 0.
    QWidget window;
    window.show();
    QVERIFY(plugin->ShowWindow(&window, window.geometry()));
    // The space before the digit matters: a label ending in 10 ends in 0 but not in a space and 0.
    bool foundZero = false;
    for (auto* label : window.findChildren<QLabel*>())
        foundZero = foundZero || label->text().endsWith(QLatin1String(" 0"));
    QVERIFY(foundZero);
}

void tst_Plugin::callsWithoutService()
{
    IUIPlugin* plugin = m_fixture.plugin();
    plugin->Release();

    QWidget window;
    window.show();
    // Starts after the release, so that its traces are not counted against the calls below.
    TraceCapture trace;
    QVERIFY(!plugin->ShowWindow(&window, window.geometry()));
    QVERIFY(!plugin->ShowWindow());
    plugin->Hide();
    plugin->SetParam(1);
    QVERIFY(plugin->Init());
    // The result false is not enough: a dialog could have been made as a child of the window and
    // left there.
    QVERIFY(window.findChildren<QDialog*>().isEmpty());
    // Nothing ran: no service, no trace.
    QVERIFY(trace.lines().isEmpty());
}

void tst_Plugin::windowCallsForwardToService()
{
    IUIPlugin* plugin = m_fixture.plugin();
    // Before the capture starts, so that checkValid's entry line is not among the three counted
    // below.
    QVERIFY(m_fixture.service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));

    QWidget window;
    window.show();
    TraceCapture trace;
    QVERIFY(!plugin->ShowWindow());
    const QStringList noParent = trace.normalized();
    // Entry, the complaint about the null parent and exit: a refused call still writes its exit
    // line.
    QCOMPARE(noParent.size(), 3);
    QCOMPARE(noParent.first(), traceEnterShort("ShowWindow"));
    QVERIFY(noParent.at(1).endsWith(
        kTraceFile + QStringLiteral(" : ShowWindow, NULL Input Parameter")));
    QCOMPARE(noParent.last(), traceExit("ShowWindow"));

    QVERIFY(plugin->ShowWindow(&window, QRect()));
    auto* dialog = window.findChild<QDialog*>();
    QVERIFY(dialog);
    // Runs events until the dialog is visible or the time is up, so it need not be visible when
    // ShowWindow returns.
    QTRY_VERIFY(dialog->isVisible());
    plugin->Hide();
    // isHidden() asks about the dialog itself, while isVisible() would also be false under a
    // hidden parent. The pointer is used right after Hide, which must therefore not delete the
    // dialog on the spot.
    QVERIFY(dialog->isHidden());
}

// A host routes messages by category: a whole session seen through its own
// handler must arrive in "default", without a source location.
void tst_Plugin::hostHandlerSeesDefaultCategory()
{
    IUIPlugin* plugin = m_fixture.plugin();
    // No Config.xml there: the lookup writes its non-trace message too.
    const SavedEnvironment saved {"CORE_PLUGIN_LIBRARY_PATH"};
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    // encodeName() gives the path in the encoding the system uses for file names, as the
    // environment needs bytes.
    qputenv("CORE_PLUGIN_LIBRARY_PATH", QFile::encodeName(empty.path()));

    QWidget window;
    window.show();
    TraceCapture trace;
    IErrorHandleUIService* service = m_fixture.service();
    QVERIFY(service);
    QVERIFY(!service->checkValid(0, QString()));
    QVERIFY(service->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    QVERIFY(!plugin->ShowWindow());
    QVERIFY(plugin->ShowWindow(&window, QRect()));
    // The plugin path now points at an empty folder, and starting the tool has to fail; its
    // messages are part of the session examined.
    QVERIFY(!service->runNetTriage());
    plugin->Hide();
    // This closing line may come only when events run after Hide. Release waits for it, so that
    // the session is recorded to its end.
    QTRY_VERIFY(trace.lines().last().endsWith(QLatin1String("pDialog is NULL exit")));
    plugin->Release();
    // Put back before the checks, which leave the function as soon as one fails.
    saved.restore();

    const QVector<TraceCapture::Record> records = trace.records();
    // Without a lower bound the loop below would pass on an empty or nearly empty capture.
    QVERIFY(records.size() > 10);
    // Makes sure that the message which is not a trace was written, once, and is therefore among
    // the records checked.
    QVERIFY(trace.lines().filter(QStringLiteral(" does not exist")).size() == 1);
    for (const TraceCapture::Record& record : records) {
        // Kept in a variable because the failure messages below use a pointer into it.
        const QByteArray line = record.message.toUtf8();
        QVERIFY2(record.category == "default", line.constData());
        QVERIFY2(record.file == "(null)" && record.line == 0 && record.function == "(null)",
            line.constData());
    }
}

// The tests create widgets and so need a QApplication, which this macro sets up before running
// them.
QTEST_MAIN(tst_Plugin)
#include "tst_plugin.moc"
