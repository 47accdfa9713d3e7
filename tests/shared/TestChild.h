// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

// Lets `process` start a console program of the tests with no console at all,
// its standard handles being the pipes QProcess gives it.
//
// Started by a program that has no console (a test under Wine has none), a
// console program gets a hidden console of its own, and with it a second
// process, the console host, which must come up before the program can.
// Wine, loaded far beyond its cores, now and then loses that one, and the
// start fails: "Process failed to start: Internal error". A detached child
// needs none; what it prints reaches the pipes all the same.
inline void runWithoutConsole(QProcess& process)
{
#ifdef Q_OS_WIN
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* arguments) {
        arguments->flags
            = (arguments->flags & ~DWORD(CREATE_NO_WINDOW | CREATE_NEW_CONSOLE)) | DETACHED_PROCESS;
    });
#else
    Q_UNUSED(process)
#endif
}

// Starts a console program of the tests themselves (the suite once more, a
// test host) without a console, and waits until it runs. Wine, so loaded,
// also loses the odd process with no console host to wait for; a start that
// failed is tried again, three times in all, with a warning in the log.
// Only the tests' own programs are: a start the plugin makes is what a test
// checks, and is never tried twice.
inline bool startTestChild(QProcess& process, const QString& program, const QStringList& arguments)
{
    runWithoutConsole(process);
    constexpr int attempts = 3;
    for (int attempt = 1;; ++attempt) {
        process.start(program, arguments);
        if (process.waitForStarted())
            return true;
        if (process.error() != QProcess::FailedToStart || attempt == attempts)
            return false;
        qWarning("%s did not start (%s); trying again", qPrintable(program),
            qPrintable(process.errorString()));
    }
}

// A child's output without the incidents of rows of `function` other than
// `row`.
inline QByteArray rowOutput(
    const QByteArray& output, const QByteArray& function, const QByteArray& row)
{
    const QByteArray any = "::" + function + '(';
    const QByteArray own = any + row + ')';
    QByteArray kept;
    bool keep = true;
    for (const QByteArray& line : output.split('\n')) {
        if (!line.startsWith(' '))
            keep = !line.contains(any) || line.contains(own);
        if (keep)
            kept += line + '\n';
    }
    return kept;
}

// What a child run of this suite said about its failures and skips, with
// their details; the whole output when it said nothing of the kind (it
// crashed). Qt Test cuts a failure's message at 1 KB, so a long report is
// also written to the log in full.
inline QByteArray childReport(const QByteArray& output)
{
    QByteArray report;
    bool inIncident = false;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("FAIL!") || line.startsWith("XPASS") || line.startsWith("SKIP")
            || line.startsWith("QFATAL") || line.startsWith("Totals:"))
            inIncident = true;
        else if (!line.startsWith(' ') && !line.endsWith(": failure location"))
            inIncident = false;
        if (inIncident)
            report += line + '\n';
    }
    // Without an incident it stopped on its own: its last words tell why.
    const bool incidents = report.contains("FAIL!") || report.contains("SKIP");
    if (!incidents)
        report = output;
    constexpr int kMaxMessage = 800;
    if (report.size() > kMaxMessage) {
        qWarning("Report of the child run:\n%s", report.constData());
        report = incidents ? report.left(kMaxMessage) + "\n[... whole report in the log above]"
                           : "[... whole output in the log above]\n" + report.right(kMaxMessage);
    }
    return report;
}
