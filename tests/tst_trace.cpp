// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// What a host's own message handler receives from the service: every kind of
// line the service writes, with the context it arrives in. A host routes by
// category, so each line must come in the default category and carry no
// source location, and switching the default category's debug output off
// must silence all of them.
#include "AppFolder.h"
#include "ErrorHandleUIService.h"
#include "ExtendDialog.h"
#include "HostWindows.h"
#include "TraceCapture.h"
#include "UnreadableFile.h"

#include <QLoggingCategory>
#include <QMainWindow>
#include <QtTest>

class tst_Trace : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void lineContext_data();
    void lineContext();
    void silencedByLoggingRules_data();
    void silencedByLoggingRules();

private:
    static void addKindRows();
    // Makes the service write the lines of `kind`; false when the set-up failed.
    bool provoke(const QString& kind, const AppFolder& folder);

    HostWindows m_windows;
};

void tst_Trace::cleanup()
{
    QLoggingCategory::setFilterRules(QString());
    ErrorHandleUIService::destroyInstance();
    m_windows.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_Trace::addKindRows()
{
    QTest::addColumn<QString>("kind");
    // The line that shows the kind was written (normalized: "T: " for the
    // time of day; "%1" for the Config.xml path).
    QTest::addColumn<QString>("expected");

    QTest::newRow("standard enter and exit")
        << "checkValid 0" << traceExit(QStringLiteral("checkValid"));
    QTest::newRow("short enter") << "Hide" << traceEnterShort(QStringLiteral("Hide"));
    QTest::newRow("exit(false)") << "createMainFrame null"
                                 << traceLine(QStringLiteral("createMainFrame"),
                                        QStringLiteral("exit(false)"));
    QTest::newRow("file doesn't exist, exit")
        << "runNetTriage unconfigured"
        << traceLine(QStringLiteral("runNetTriage"), QStringLiteral("file doesn't exist, exit"));
    QTest::newRow("mainWindow is NULL exit")
        << "tick without parent"
        << traceLine(QStringLiteral("slotCloseDialog"), QStringLiteral("mainWindow is NULL exit"));
    QTest::newRow("pDialog is NULL exit")
        << "tick without sibling"
        << traceLine(QStringLiteral("slotCloseDialog"), QStringLiteral("pDialog is NULL exit"));
    QTest::newRow("NULL Input Parameter") << "ShowWindow null"
                                          << QStringLiteral("HH:MM:SS: ") + kTraceFile
            + QStringLiteral(" : ShowWindow, NULL Input Parameter");
    QTest::newRow("File does not exist") << "lookup without Config.xml"
                                         << "File %1 does not exist";
    QTest::newRow("Error open file") << "lookup of unreadable Config.xml"
                                     << "Error open file: \"%1\" ,exit";
}

bool tst_Trace::provoke(const QString& kind, const AppFolder& folder)
{
    ErrorHandleUIService* service = ErrorHandleUIService::getInstance();
    if (!service)
        return false;
    if (kind == QLatin1String("checkValid 0")) {
        service->checkValid(0, QString());
    } else if (kind == QLatin1String("Hide")) {
        service->Hide();
    } else if (kind == QLatin1String("createMainFrame null")) {
        service->createMainFrame(nullptr);
    } else if (kind == QLatin1String("runNetTriage unconfigured")) {
        service->runNetTriage();
    } else if (kind == QLatin1String("tick without parent")) {
        // A dialog whose parent has gone: the closer has no window to look in.
        QMainWindow* window = m_windows.create();
        if (!service->ShowWindow(window, QRect()))
            return false;
        auto* dialog = window->findChild<ExtendDialog*>();
        dialog->setParent(nullptr);
        service->slotCloseDialog();
        dialog->close();
    } else if (kind == QLatin1String("tick without sibling")) {
        if (!service->ShowWindow(m_windows.create(), QRect()))
            return false;
        service->slotCloseDialog();
    } else if (kind == QLatin1String("ShowWindow null")) {
        service->ShowWindow(nullptr, QRect());
    } else if (kind == QLatin1String("lookup without Config.xml")) {
        service->getNetTriagePath();
    } else if (kind == QLatin1String("lookup of unreadable Config.xml")) {
        // Held unreadable while it is looked up.
        const UnreadableFile unreadable(folder.configFile());
        if (!unreadable.isValid())
            return false;
        service->getNetTriagePath();
    } else {
        return false;
    }
    return true;
}

void tst_Trace::lineContext_data()
{
    addKindRows();
}

void tst_Trace::lineContext()
{
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    AppFolder folder;
    QVERIFY(folder.isValid());
    folder.activate();
    expected.replace(QLatin1String("%1"), folder.configFile());
    // The plugin's build time stands in that line.
    static const QRegularExpression buildTime(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d: "));

    TraceCapture trace;
    QVERIFY(provoke(kind, folder));
    QStringList seen;
    for (const QString& line : trace.normalized())
        seen << QString(line).replace(buildTime, QStringLiteral("HH:MM:SS: "));
    QVERIFY2(seen.contains(expected), qPrintable(seen.join('\n')));
    const QVector<TraceCapture::Record> records = trace.records();
    for (const TraceCapture::Record& record : records) {
        const QByteArray where = record.message.toUtf8();
        QVERIFY2(record.category == "default", where.constData());
        QVERIFY2(record.file == "(null)", where.constData());
        QVERIFY2(record.line == 0, where.constData());
        QVERIFY2(record.function == "(null)", where.constData());
    }
}

void tst_Trace::silencedByLoggingRules_data()
{
    addKindRows();
}

void tst_Trace::silencedByLoggingRules()
{
    QFETCH(QString, kind);
    AppFolder folder;
    QVERIFY(folder.isValid());
    folder.activate();
    // The rule a host sets with QT_LOGGING_RULES="default.debug=false".
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));

    TraceCapture trace;
    QVERIFY(provoke(kind, folder));
    QVERIFY2(trace.lines().isEmpty(), qPrintable(trace.lines().join('\n')));
}

QTEST_MAIN(tst_Trace)
#include "tst_trace.moc"
