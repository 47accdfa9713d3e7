// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include "AppFolder.h"
#include "Change.h"
#include "ErrorDialogs.h"
#include "ExtendDialog.h"
#include "HostWindows.h"
#include "PluginFixture.h"
#include "QuietTrace.h"
#include "TestChild.h"

#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QtTest>

#include <optional>

// What the suites of the error dialog share, each a program of its own: the
// plugin loaded with QPluginLoader, a host window for each test, the dialog
// shown as a host shows it, and the suite run once more as a child, for what
// a process must be started with (scaling, fonts' DPI, time zone). A suite
// calls setUpSuite(), setUp(), tearDown() and tearDownSuite() from its
// initTestCase(), init(), cleanup() and cleanupTestCase().
class DialogSuite
{
protected:
    void setUpSuite()
    {
        QVERIFY2(m_fixture.instance(), qPrintable(m_fixture.loader().errorString()));
        QVERIFY(m_fixture.plugin());
        m_quiet.emplace();
        m_appDir = pinAppDir();
        Change::setLanguage(QStringLiteral("en"));
        QVERIFY(!Change::catalogFile(QStringLiteral("ErrorHandleUIPlugin")).isEmpty());
    }

    void tearDownSuite() { m_quiet.reset(); }

    void setUp()
    {
        m_service = m_fixture.serviceObject();
        QVERIFY(m_service);
        QVERIFY(service());
        m_window = newWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void tearDown()
    {
        plugin()->Release();
        qputenv("CORE_PLUGIN_LIBRARY_PATH", m_appDir);
        qunsetenv("RECORD_ARGS_FILE");
        if (Change::language() != QLatin1String("en"))
            Change::setLanguage(QStringLiteral("en"));
        qApp->setLayoutDirection(Qt::LeftToRight);
        QGuiApplication::clipboard()->clear();
        m_windows.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    QMainWindow* newWindow() { return m_windows.create(new QLabel(QStringLiteral("Connections"))); }
    IUIPlugin* plugin() const { return m_fixture.plugin(); }
    IErrorHandleUIService* service() const { return m_fixture.service(); }
    ExtendDialog* dialogOf(QWidget* window) const { return onlyErrorDialog(window); }
    QList<ExtendDialog*> dialogsOf(QWidget* window) const { return errorDialogs(window); }

    // Reports error 691 with its catalog key and shows the dialog.
    ExtendDialog* show691()
    {
        if (!service()->checkValid(691, QStringLiteral("IDS_ERROR_691")))
            return nullptr;
        if (!plugin()->ShowWindow(m_window, m_window->geometry()))
            return nullptr;
        return dialogOf(m_window);
    }

    struct ChildRun
    {
        QByteArray output;
        bool finished = false; // exited of itself, after its report
        int exitCode = -1;
    };

    // The test program once more, running `function` with `env` added.
    ChildRun startChild(const QString& function, const QStringList& env) const
    {
        ChildRun run;
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(
            QStringLiteral("CORE_PLUGIN_LIBRARY_PATH"), QString::fromLocal8Bit(m_appDir));
        for (const QString& entry : env)
            environment.insert(
                entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        if (!startTestChild(child, QCoreApplication::applicationFilePath(), {function})
            || !child.waitForFinished(240000)) {
            run.output = "did not run: " + child.errorString().toLocal8Bit();
            return run;
        }
        run.output = child.readAll().replace("\r\n", "\n");
        run.exitCode = child.exitCode();
        run.finished = child.exitStatus() == QProcess::NormalExit && run.output.contains("Totals:");
        return run;
    }

    // Runs `function` of this suite in a process of its own with `env` added;
    // its output when it did not pass.
    QByteArray runChild(const QString& function, const QStringList& env) const
    {
        const ChildRun run = startChild(function, env);
        const bool passed
            = run.finished && run.exitCode == 0 && run.output.contains(" 0 failed, 0 skipped");
        return passed ? QByteArray() : childReport(run.output);
    }

    PluginFixture m_fixture;
    QPointer<QObject> m_service;
    QPointer<QMainWindow> m_window;
    HostWindows m_windows;
    // Trace lines outside a capture would bury the test log; warnings pass.
    std::optional<QuietTrace> m_quiet;
    QByteArray m_appDir;
};

// The fonts' DPI of the scalings Windows laptops ship with, where Qt 5 leaves
// the pixels alone and only the fonts grow (the suites run at 96 DPI).
inline void addFontDpiRows()
{
    QTest::addColumn<QString>("dpi");
    QTest::newRow("120 DPI (125 %)") << "120";
    QTest::newRow("144 DPI (150 %)") << "144";
}

// Words of plain ASCII, one blank apart, about `bytes` long.
inline QString longMessage(int bytes)
{
    QString text;
    text.reserve(bytes + 16);
    int word = 0;
    while (text.size() < bytes)
        text += QStringLiteral("word%1 ").arg(word++);
    return text.trimmed();
}
