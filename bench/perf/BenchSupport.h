// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

// What the benchmark programs share: the error they report, the callgrind
// hooks, and starting themselves again as a fresh child process.

#include <QChildEvent>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QtGlobal>

#include <functional>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define EH_HAVE_CALLGRIND 1
#else
#define EH_HAVE_CALLGRIND 0
#endif

#ifdef Q_OS_UNIX
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace BenchKit {

// The error both dialogs show, from the same catalog.
constexpr int kErrorCode = 619;
constexpr char kErrorKey[] = "IDS_ERROR_619";
constexpr char kContext[] = "ErrorHandleUIPlugin";
constexpr qint64 kPaintTimeoutNs = 10LL * 1000 * 1000 * 1000;

// Catches the first widget created over the host window once armed, and
// notes on `clock` when the first Paint event reaches it; `onPaint` runs
// right then (to stop an instruction count where the clock stops).
class FirstPaintProbe : public QObject
{
public:
    explicit FirstPaintProbe(QWidget* host)
        : QObject(host)
        , m_host(host)
    {
        host->installEventFilter(this);
    }

    void arm(const QElapsedTimer* clock, std::function<void()> onPaint = {})
    {
        m_clock = clock;
        m_onPaint = std::move(onPaint);
        m_dialog = nullptr;
        m_paintNs = -1;
    }
    bool painted() const { return m_paintNs >= 0; }
    qint64 paintNs() const { return m_paintNs; }
    QWidget* dialog() const { return qobject_cast<QWidget*>(m_dialog.data()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_host && event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (!m_dialog && child->isWidgetType()) {
                m_dialog = child;
                child->installEventFilter(this);
            }
        } else if (watched == m_dialog && event->type() == QEvent::Paint && m_paintNs < 0
            && m_clock) {
            m_paintNs = m_clock->nsecsElapsed();
            if (m_onPaint)
                m_onPaint();
        }
        return false;
    }

private:
    QWidget* m_host;
    const QElapsedTimer* m_clock = nullptr;
    std::function<void()> m_onPaint;
    QPointer<QObject> m_dialog;
    qint64 m_paintNs = -1;
};

#ifdef Q_OS_UNIX
struct ChildRun
{
    bool ok = false; // started and exited 0
    std::string output; // its standard output, whole
    rusage usage {}; // what it used, as wait4 reports it
};

// Runs `self` again with `arguments` and waits for it.
inline ChildRun spawnAndWait(const char* self, const std::vector<const char*>& arguments)
{
    ChildRun run;
    int fds[2];
    if (pipe(fds) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv {const_cast<char*>(self)};
    for (const char* argument : arguments)
        argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return run;
    }
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0)
        run.output.append(buffer, size_t(got));
    close(fds[0]);
    int status = 0;
    const pid_t waited = wait4(pid, &status, 0, &run.usage);
    run.ok = waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The number after `key=` in a child's output, or `fallback`.
inline qint64 figureOf(const std::string& output, const char* key, qint64 fallback)
{
    const std::string tag = std::string(key) + '=';
    const size_t at = output.find(tag);
    return at == std::string::npos ? fallback : std::atoll(output.c_str() + at + tag.size());
}
#endif

} // namespace BenchKit
