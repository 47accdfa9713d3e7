// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include "QuietTrace.h"

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

// Collects the debug lines written while it lives and restores the previous
// message handler afterwards; warnings still reach the previous handler (the
// test log). Lines the platform plugin writes about itself are left out, so
// tests see only what the code under test wrote. A message handler runs in
// the thread that writes: the lines are kept under a lock, so a worker
// thread's lines are collected too.
class TraceCapture
{
public:
    // A debug message with the context the handler was given, as a host's
    // own handler would see it.
    struct Record
    {
        QString message;
        QByteArray category; // "(null)" when the logger gave none
        QByteArray file; // "(null)" when no source location was attached
        int line = 0;
        QByteArray function; // "(null)" likewise
    };

    TraceCapture()
    {
        clear();
        s_previous = qInstallMessageHandler(&TraceCapture::handler);
    }
    ~TraceCapture()
    {
        qInstallMessageHandler(s_previous);
        s_previous = nullptr;
    }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // Raw lines, as written.
    QStringList lines() const
    {
        QMutexLocker locker(&s_mutex);
        return s_lines;
    }
    QVector<Record> records() const
    {
        QMutexLocker locker(&s_mutex);
        return s_records;
    }
    void clear()
    {
        QMutexLocker locker(&s_mutex);
        s_lines.clear();
        s_records.clear();
    }

    // The lines with a leading time field ("hh:mm:ss:zzz: ") replaced by "T: ".
    QStringList normalized() const
    {
        QStringList out;
        const QStringList all = lines();
        for (const QString& line : all)
            out << normalize(line);
        return out;
    }

    static QString normalize(QString line)
    {
        static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d: "));
        return line.replace(time, QStringLiteral("T: "));
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (isPlatformNoise(message))
            return;
        if (type == QtDebugMsg) {
            QMutexLocker locker(&s_mutex);
            s_lines << message;
            s_records.append({message, orNull(context.category), orNull(context.file), context.line,
                orNull(context.function)});
        } else if (s_previous) {
            s_previous(type, context, message);
        }
    }

    static QByteArray orNull(const char* text)
    {
        return text ? QByteArray(text) : QByteArrayLiteral("(null)");
    }

    static inline QStringList s_lines;
    static inline QVector<Record> s_records;
    static inline QMutex s_mutex;
    static inline QtMessageHandler s_previous = nullptr;
};

// Expected trace lines, in normalized form ("T: " stands for the time of day).
inline const QString kTraceFile
    = QStringLiteral("..\\..\\src\\ErrorHandleUIPlugin\\ErrorHandleUIService.cpp");

inline QString traceLine(const QString& function, const QString& what)
{
    return QStringLiteral("T: ") + kTraceFile + QStringLiteral(": ") + function
        + QStringLiteral(": ") + what;
}
inline QString traceEnter(const QString& function)
{
    return traceLine(function, QStringLiteral("enter"));
}
inline QString traceExit(const QString& function)
{
    return traceLine(function, QStringLiteral("exit"));
}
inline QString traceEnterShort(const QString& function)
{
    return kTraceFile + QStringLiteral(": ") + function + QStringLiteral(": enter");
}
