// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// A plugin built against an older Qt of the same major (Debian 12's Qt 6.4 or
// 5.15.8) in a host built against a newer one (Debian 13's Qt 6.8 or
// 5.15.15): hosts are built and upgraded on their own schedule, so this is
// how the plugin meets most of them. EH_PLUGIN_PATH is that older plugin, in
// a copy of its own folder (EH_OLDER_APP_DIR); the core library is this
// build's, as the host ships it. Its main paths as a host reaches them: show,
// Diagnose starting the tool, Cancel, the dial-up closer, Release and unload.
#include "AppFolder.h"
#include "Change.h"
#include "ErrorDialogs.h"
#include "ErrorHandleUIDefines.h"
#include "ExtendDialog.h"
#include "HostWindows.h"
#include "PluginFixture.h"
#include "QuietTrace.h"

#include <QFile>
#include <QJsonObject>
#include <QMainWindow>
#include <QPushButton>
#include <QSet>
#include <QtTest>

#include <optional>
#include <utility>

namespace {

const char kDiagnoseButton[] = "ErrorHandle_buttonDiagnose";
const char kCancelButton[] = "ErrorHandle_buttonCancel";
const char kDialupName[] = "DialupUIPlugin_dialogDialupMsg";

// The files of the process's mappings whose name holds `part`.
QSet<QByteArray> mappedFiles(const QByteArray& part)
{
    QSet<QByteArray> files;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int slash = line.indexOf('/');
        if (slash >= 0 && line.mid(slash).contains(part))
            files.insert(line.mid(slash));
    }
    return files;
}

} // namespace

class tst_OlderPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void builtAgainstOlderQt();
    void oneCoreLibrary();
    void showAndCancel();
    void diagnoseStartsTool();
    void dialupCloser();
    // Last: it unloads the plugin.
    void releaseAndUnload();

private:
    IUIPlugin* plugin() const { return m_fixture.plugin(); }
    bool showError(QWidget* window)
    {
        IErrorHandleUIService* service = m_fixture.service();
        return service && service->checkValid(691, QStringLiteral("IDS_ERROR_691"))
            && plugin()->ShowWindow(window, QRect());
    }

    PluginFixture m_fixture {PluginFixture::Unload::Allowed};
    HostWindows m_windows;
    std::optional<QuietTrace> m_quiet;
};

void tst_OlderPlugin::initTestCase()
{
    QVERIFY2(m_fixture.instance(), qPrintable(m_fixture.loader().errorString()));
    QVERIFY(plugin());
    m_quiet.emplace();
    // The plugin's own folder, with the data files it was built with.
    qputenv("CORE_PLUGIN_LIBRARY_PATH", EH_OLDER_APP_DIR);
    Change::setLanguage(QStringLiteral("en"));
    plugin()->Init();
}

void tst_OlderPlugin::cleanupTestCase()
{
    m_quiet.reset();
}

void tst_OlderPlugin::cleanup()
{
    if (plugin())
        plugin()->Hide();
    m_windows.clear();
    settleEvents();
}

// What Qt's loader holds a plugin to: the Qt version in its metadata (major
// and minor only) has this host's major and a minor no later than the
// host's. Nothing else of the build is compared: not the patch release, the
// compiler, the C++ library, nor the core library's version.
void tst_OlderPlugin::builtAgainstOlderQt()
{
    const QJsonObject meta = m_fixture.loader().metaData();
    const int built = meta.value(QLatin1String("version")).toInt();
    QVERIFY2(built > 0, "no Qt version in the metadata");
    QCOMPARE(built >> 16, QT_VERSION_MAJOR);
    QVERIFY2(built < QT_VERSION,
        qPrintable(QStringLiteral("built against %1.%2.%3, the host has %4")
                       .arg(built >> 16)
                       .arg((built >> 8) & 0xff)
                       .arg(built & 0xff)
                       .arg(QLatin1String(QT_VERSION_STR))));
    // The IID is the plugin's name.
    QCOMPARE(
        meta.value(QLatin1String("IID")).toString(), QStringLiteral(ERROR_HANDLE_UI_PLUGIN_NAME));
}

// The plugin's calls into the core library reach the host's: a second core,
// the one of the plugin's own build, would be a second set of statics.
void tst_OlderPlugin::oneCoreLibrary()
{
    if (!QFileInfo::exists(QStringLiteral("/proc/self/maps")))
        QSKIP("no /proc on this system");
    const QSet<QByteArray> cores = mappedFiles(QByteArrayLiteral("/libcore."));
    QVERIFY2(cores.size() == 1, cores.values().join(' ').constData());
}

void tst_OlderPlugin::showAndCancel()
{
    QMainWindow* window = m_windows.create();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(showError(window));
    QPointer<ExtendDialog> dialog = newestDialog(window);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Connection Error"));
    auto* cancel = dialog->findChild<QPushButton*>(QLatin1String(kCancelButton));
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("&Cancel"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    settleEvents();
    QVERIFY(!dialog || !dialog->isVisible());
}

void tst_OlderPlugin::diagnoseStartsTool()
{
    const AppFolder app(AppFolder::Contents::CopyOfBuild);
    QVERIFY(app.activateWithRecorder());
    const auto restore = qScopeGuard([] { qputenv("CORE_PLUGIN_LIBRARY_PATH", EH_OLDER_APP_DIR); });
    QMainWindow* window = m_windows.create();
    QVERIFY(showError(window));
    ExtendDialog* dialog = newestDialog(window);
    QVERIFY(dialog);
    auto* diagnose = dialog->findChild<QPushButton*>(QLatin1String(kDiagnoseButton));
    QVERIFY(diagnose);
    QTest::mouseClick(diagnose, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(app.recorded(), 10000);
    QFile record(app.recordFile());
    QVERIFY(record.open(QIODevice::ReadOnly));
    QCOMPARE(record.readAll().trimmed(), QByteArray("691"));
}

// While the error dialog is up, the plugin's timer closes the dial-up dialog
// of the same window.
void tst_OlderPlugin::dialupCloser()
{
    QMainWindow* window = m_windows.create();
    auto* panel = new QWidget(window);
    panel->show();
    QPointer<QDialog> dialup = new QDialog(panel);
    dialup->setObjectName(QLatin1String(kDialupName));
    dialup->show();
    QVERIFY(showError(window));
    QTRY_VERIFY_WITH_TIMEOUT(!dialup || !dialup->isVisible(), 10000);
}

void tst_OlderPlugin::releaseAndUnload()
{
    QMainWindow* window = m_windows.create();
    QVERIFY(showError(window));
    QPointer<ExtendDialog> dialog = newestDialog(window);
    QVERIFY(dialog);
    plugin()->Release();
    QVERIFY(m_fixture.loader().unload());
    QVERIFY(!m_fixture.instance());
    settleEvents();
    // The dialog left behind is the core library's: it still closes.
    if (dialog) {
        dialog->close();
        settleEvents();
        QVERIFY(!dialog || !dialog->isVisible());
    }
}

QTEST_MAIN(tst_OlderPlugin)
#include "tst_olderplugin.moc"
