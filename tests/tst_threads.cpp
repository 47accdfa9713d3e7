// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// A host whose worker thread reports an error and calls the plugin from
// there, while the GUI thread serves events or waits for that worker.
// Widgets, timers and windows belong to the GUI thread: every call that would
// touch one is refused outside it, returns at once with a trace line and
// leaves the service as it was for the GUI thread. The suite is such a host:
// it loads the plugin with QPluginLoader and reaches it only through the host
// interfaces.
#include "AppFolder.h"
#include "Change.h"
#include "ErrorDialogs.h"
#include "ErrorHandleUIDefines.h"
#include "ExtendDialog.h"
#include "HostWindows.h"
#include "IErrorHandleUIService.h"
#include "INotify.h"
#include "IUIPlugin.h"
#include "NothingStarted.h"
#include "PluginFixture.h"
#include "QuietTrace.h"
#include "SavedEnvironment.h"
#include "TraceCapture.h"
#include "TsCatalog.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

const QString kRefused = QStringLiteral("called outside the GUI thread, exit(false)");
const QString kRefusedVoid = QStringLiteral("called outside the GUI thread, exit");

// A refused call takes microseconds; one that waits for the GUI thread while
// that thread waits for it would never return.
constexpr int kWorkerTimeoutMs = 10000;

bool inGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// What Qt writes when an object is used from a thread it does not belong to.
bool isThreadWarning(const QString& message)
{
    static const char* const parts[] = {
        "Cannot set parent",
        "Cannot create children",
        "another thread",
        "different thread",
        "GUI thread",
        "not the object's thread",
    };
    return std::any_of(std::begin(parts), std::end(parts),
        [&message](const char* part) { return message.contains(QLatin1String(part)); });
}

// While it lives: the debug lines written outside the GUI thread, and every
// warning Qt gives about an object used from the wrong thread. The previous
// handler still gets every message. A handler runs in the thread that
// writes, hence the lock.
class ThreadMessages
{
public:
    ThreadMessages()
    {
        clear();
        s_previous = qInstallMessageHandler(&ThreadMessages::handler);
    }
    ~ThreadMessages()
    {
        qInstallMessageHandler(s_previous);
        s_previous = nullptr;
    }
    ThreadMessages(const ThreadMessages&) = delete;
    ThreadMessages& operator=(const ThreadMessages&) = delete;

    // In normalized form (see TraceCapture).
    QStringList workerLines() const
    {
        QMutexLocker locker(&s_mutex);
        QStringList out;
        for (const QString& line : std::as_const(s_workerLines))
            out << TraceCapture::normalize(line);
        return out;
    }
    QStringList threadWarnings() const
    {
        QMutexLocker locker(&s_mutex);
        return s_threadWarnings;
    }
    void clear()
    {
        QMutexLocker locker(&s_mutex);
        s_workerLines.clear();
        s_threadWarnings.clear();
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        {
            QMutexLocker locker(&s_mutex);
            if (type != QtDebugMsg && isThreadWarning(message))
                s_threadWarnings << message;
            else if (type == QtDebugMsg && !inGuiThread() && !isPlatformNoise(message))
                s_workerLines << message;
        }
        if (s_previous)
            s_previous(type, context, message);
    }

    static inline QStringList s_workerLines;
    static inline QStringList s_threadWarnings;
    static inline QMutex s_mutex;
    static inline QtMessageHandler s_previous = nullptr;
};

// Counts the events its watched objects receive outside the GUI thread.
class OffThreadEvents : public QObject
{
public:
    void watch(QObject* object) { object->installEventFilter(this); }
    void watchTree(QObject* object)
    {
        watch(object);
        for (QObject* child : object->findChildren<QObject*>())
            watch(child);
    }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!inGuiThread())
            ++m_count;
        return QObject::eventFilter(watched, event);
    }

private:
    std::atomic<int> m_count {0};
};

// Every error dialog of the process, wherever it is.
QList<ExtendDialog*> allErrorDialogs()
{
    QList<ExtendDialog*> out;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* dialog = qobject_cast<ExtendDialog*>(widget))
            out << dialog;
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Runs `call` in a new thread, a QThread or a std::thread, while the GUI
// thread serves events or is blocked waiting for it. False when the call had
// not returned after kWorkerTimeoutMs; the thread is then left to itself.
bool runInWorker(const QString& kind, bool guiWaits, const std::function<void()>& call)
{
    if (kind == QLatin1String("QThread")) {
        std::unique_ptr<QThread> thread(QThread::create(call));
        thread->start();
        const bool done = guiWaits
            ? thread->wait(QDeadlineTimer(kWorkerTimeoutMs))
            : QTest::qWaitFor([&thread] { return thread->isFinished(); }, kWorkerTimeoutMs)
                && thread->wait(QDeadlineTimer(kWorkerTimeoutMs));
        if (!done)
            thread.release(); // deleting a running QThread aborts
        return done;
    }
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> future = finished->get_future();
    std::thread thread([call, finished] {
        call();
        finished->set_value();
    });
    const auto ready = [&future](std::chrono::milliseconds timeout) {
        return future.wait_for(timeout) == std::future_status::ready;
    };
    const bool done = guiWaits
        ? ready(std::chrono::milliseconds(kWorkerTimeoutMs))
        : QTest::qWaitFor(
            [&ready] { return ready(std::chrono::milliseconds(0)); }, kWorkerTimeoutMs);
    if (done)
        thread.join();
    else
        thread.detach();
    return done;
}

// The host's objects a worker calls.
struct Target
{
    IUIPlugin* plugin = nullptr;
    INotify* notify = nullptr;
    IErrorHandleUIService* service = nullptr;
    QObject* serviceObject = nullptr;
    QWidget* window = nullptr;
};

// `name` called as a host's worker calls it: 1 or 0 for what it returned,
// -1 when it returns nothing, -2 when it could not be called.
int makeCall(const QString& name, const Target& target)
{
    const auto invokeSlot = [&target](const char* slot) {
        return QMetaObject::invokeMethod(target.serviceObject, slot, Qt::DirectConnection) ? -1
                                                                                           : -2;
    };
    if (name == QLatin1String("ShowWindow(window, area)"))
        return target.plugin->ShowWindow(target.window, QRect(100, 100, 385, 156)) ? 1 : 0;
    if (name == QLatin1String("ShowWindow()"))
        return target.plugin->ShowWindow() ? 1 : 0;
    if (name == QLatin1String("Hide()")) {
        target.plugin->Hide();
        return -1;
    }
    if (name == QLatin1String("runNetTriage()"))
        return target.service->runNetTriage() ? 1 : 0;
    if (name == QLatin1String("Release()")) {
        target.plugin->Release();
        return -1;
    }
    if (name == QLatin1String("OnDestroy()")) {
        target.plugin->OnDestroy();
        return -1;
    }
    if (name == QLatin1String("slotDiagnose()")) {
        bool returned = true;
        if (!QMetaObject::invokeMethod(target.serviceObject, "slotDiagnose", Qt::DirectConnection,
                Q_RETURN_ARG(bool, returned)))
            return -2;
        return returned ? 1 : 0;
    }
    if (name == QLatin1String("slotCloseDialog()"))
        return invokeSlot("slotCloseDialog");
    if (name == QLatin1String("slotDlgCloseEvent()"))
        return invokeSlot("slotDlgCloseEvent");

    // Calls that touch no widget, timer or window.
    if (name == QLatin1String("checkValid(692, IDS_ERROR_692)"))
        return target.service->checkValid(692, QStringLiteral("IDS_ERROR_692")) ? 1 : 0;
    if (name == QLatin1String("checkValid(0, IDS_ERROR_692)"))
        return target.service->checkValid(0, QStringLiteral("IDS_ERROR_692")) ? 1 : 0;
    if (name == QLatin1String("Init()"))
        return target.plugin->Init() ? 1 : 0;
    if (name == QLatin1String("GetPluginId()"))
        return target.plugin->GetPluginId() == QLatin1String(ERROR_HANDLE_UI_PLUGIN_ID) ? 1 : 0;
    if (name == QLatin1String("GetPluginName()"))
        return target.plugin->GetPluginName() == QLatin1String(ERROR_HANDLE_UI_PLUGIN_NAME) ? 1 : 0;
    if (name == QLatin1String("QueryInterface(service)")) {
        void* out = nullptr;
        const bool got = target.plugin->QueryInterface(SERVICE_ID_ERROR_HANDLE_UI, &out);
        return got && out == target.serviceObject ? 1 : 0;
    }
    if (name == QLatin1String("QueryInterface(other)")) {
        void* out = &out;
        const bool got = target.plugin->QueryInterface(SERVICE_ID_ERROR_HANDLE_UI + 1, &out);
        return got || out != &out ? 1 : 0;
    }
    if (name == QLatin1String("CheckParam(text)"))
        return target.plugin->CheckParam(QStringLiteral("text")) ? 1 : 0;
    if (name == QLatin1String("SetParam(1)")) {
        target.plugin->SetParam(1);
        return -1;
    }
    if (name == QLatin1String("Notify(1, 2, 3)"))
        return target.notify->Notify(1, 2, 3);
    if (name == QLatin1String("Reserved")) {
        target.plugin->ReservedF();
        return target.plugin->ReservedA() | target.plugin->ReservedB() | target.plugin->ReservedC()
            | target.plugin->ReservedD() | target.plugin->ReservedE();
    }
    return -2;
}

QStringList workerKinds()
{
    return {QStringLiteral("QThread"), QStringLiteral("std::thread")};
}

QString rowName(const QString& call, const QString& worker, bool guiWaits)
{
    return call + QStringLiteral(" from a ") + worker
        + (guiWaits ? QStringLiteral(", GUI thread waiting for it")
                    : QStringLiteral(", GUI thread serving events"));
}

} // namespace

class tst_Threads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void refusedOutsideGuiThread_data();
    void refusedOutsideGuiThread();
    void allowedOutsideGuiThread_data();
    void allowedOutsideGuiThread();
    void serviceMadeFromWorker_data();
    void serviceMadeFromWorker();
    void recordWhileShowing_data();
    void recordWhileShowing();
    void recordFromInsideShow_data();
    void recordFromInsideShow();
    void serviceAskedAtOnce_data();
    void serviceAskedAtOnce();
    void diagnoseTellsShownCode_data();
    void diagnoseTellsShownCode();

private:
    IUIPlugin* plugin() const { return m_fixture.plugin(); }
    IErrorHandleUIService* service() const { return m_fixture.service(); }
    Target target(QWidget* window) const
    {
        return {plugin(), qobject_cast<INotify*>(m_fixture.instance()), service(),
            m_fixture.serviceObject(), window};
    }
    // The GUI thread's calls work as ever afterwards, `serviceObject` is the
    // service they reach, and a release there deletes it.
    void verifyGuiThreadWorks(QWidget* window, QObject* serviceObject, const QByteArray& code);

    PluginFixture m_fixture;
    HostWindows m_windows;
    QScopedPointer<AppFolder> m_app;
    QScopedPointer<TraceCapture> m_trace;
    QScopedPointer<ThreadMessages> m_messages;
    SavedEnvironment m_env {"CORE_PLUGIN_LIBRARY_PATH", "RECORD_ARGS_FILE"};
};

void tst_Threads::initTestCase()
{
    QVERIFY2(m_fixture.instance(), qPrintable(m_fixture.loader().errorString()));
    QVERIFY(plugin());
}

void tst_Threads::init()
{
    m_app.reset(new AppFolder(AppFolder::Contents::CopyOfBuild));
    QVERIFY(m_app->activateWithRecorder());
    // Installed after the capture: it sees the debug lines before the
    // capture takes them.
    m_trace.reset(new TraceCapture);
    m_messages.reset(new ThreadMessages);
    // A fresh service for every case.
    plugin()->Release();
    QVERIFY(service());
    QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
}

void tst_Threads::cleanup()
{
    if (plugin())
        plugin()->Release();
    m_windows.clear();
    settleEvents();
    const QStringList warnings = m_messages ? m_messages->threadWarnings() : QStringList();
    m_messages.reset();
    m_trace.reset();
    m_env.restore();
    m_app.reset();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_Threads::verifyGuiThreadWorks(
    QWidget* window, QObject* serviceObject, const QByteArray& code)
{
    QPointer<QObject> pService = serviceObject;
    QCOMPARE(m_fixture.serviceObject(), serviceObject);
    QVERIFY(plugin()->ShowWindow(window, QRect()));
    QPointer<ExtendDialog> dialog = newestDialog(window);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->thread(), qApp->thread());
    QCOMPARE(visibleErrorDialogs(window).size(), 1);
    auto* timer = serviceObject->findChild<QTimer*>();
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    plugin()->Hide();
    QVERIFY(dialog->isHidden());
    // On a refusal the trace says why.
    m_trace->clear();
    QVERIFY2(service()->runNetTriage(), qPrintable(m_trace->normalized().join(QLatin1Char('\n'))));
    QTRY_VERIFY(m_app->recorded());
    QCOMPARE(m_app->recordedArgs(), code + '\n');
    // Deleted at once: a refused call left no operation marked as running.
    plugin()->Release();
    QVERIFY2(!pService, "the service outlived its release");
    QCOMPARE(m_messages->threadWarnings(), QStringList());
}

// ShowWindow, Hide, runNetTriage, a release and the service's slots, called
// from a worker: refused with a trace line and at once, also while the GUI
// thread is blocked waiting for that worker. Nothing was made, shown, hidden,
// started or deleted, no widget got an event in the worker, and the GUI
// thread carries on with the same service.
void tst_Threads::refusedOutsideGuiThread_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("dialogUp");
    QTest::addColumn<QString>("worker");
    QTest::addColumn<bool>("guiWaits");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("lines");

    struct Call
    {
        const char* name;
        int result;
        QStringList lines;
    };
    const QString destroyInstance = traceLine(QStringLiteral("destroyInstance"), kRefused);
    const QList<Call> calls {
        {"ShowWindow(window, area)", 0,
            {traceEnterShort(QStringLiteral("ShowWindow")),
                traceLine(QStringLiteral("ShowWindow"), kRefused)}},
        {"ShowWindow()", 0,
            {traceEnterShort(QStringLiteral("ShowWindow")),
                traceLine(QStringLiteral("ShowWindow"), kRefused)}},
        {"Hide()", -1,
            {traceEnterShort(QStringLiteral("Hide")),
                traceLine(QStringLiteral("Hide"), kRefusedVoid)}},
        {"runNetTriage()", 0,
            {traceEnter(QStringLiteral("runNetTriage")),
                traceLine(QStringLiteral("runNetTriage"), kRefused)}},
        {"Release()", -1, {destroyInstance}},
        {"OnDestroy()", -1, {destroyInstance}},
        {"slotDiagnose()", 0, {traceLine(QStringLiteral("slotDiagnose"), kRefused)}},
        {"slotCloseDialog()", -1,
            {traceEnter(QStringLiteral("slotCloseDialog")),
                traceLine(QStringLiteral("slotCloseDialog"), kRefusedVoid)}},
        {"slotDlgCloseEvent()", -1,
            {traceEnter(QStringLiteral("slotDlgCloseEvent")),
                traceLine(QStringLiteral("slotDlgCloseEvent"), kRefusedVoid)}},
    };
    for (const Call& call : calls) {
        for (const bool dialogUp : {false, true}) {
            for (const QString& worker : workerKinds()) {
                for (const bool guiWaits : {false, true}) {
                    const QString name = rowName(QLatin1String(call.name), worker, guiWaits)
                        + (dialogUp ? QStringLiteral(", dialog up") : QStringLiteral(""));
                    QTest::newRow(qPrintable(name))
                        << QString::fromLatin1(call.name) << dialogUp << worker << guiWaits
                        << call.result << call.lines;
                }
            }
        }
    }
}

void tst_Threads::refusedOutsideGuiThread()
{
    QFETCH(QString, call);
    QFETCH(bool, dialogUp);
    QFETCH(QString, worker);
    QFETCH(bool, guiWaits);
    QFETCH(int, result);
    QFETCH(QStringList, lines);

    QMainWindow* window = m_windows.create();
    const QPointer<QObject> pService = m_fixture.serviceObject();
    QVERIFY(pService);
    const QPointer<QTimer> timer = pService->findChild<QTimer*>();
    QVERIFY(timer);
    QPointer<ExtendDialog> dialog;
    if (dialogUp) {
        QVERIFY(plugin()->ShowWindow(window, QRect()));
        dialog = newestDialog(window);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
    }
    OffThreadEvents events;
    events.watch(window);
    if (dialog)
        events.watchTree(dialog);
    const QList<ExtendDialog*> dialogsBefore = allErrorDialogs();
    m_trace->clear();
    m_messages->clear();

    std::atomic<int> returned {-3};
    const Target worked = target(window);
    QVERIFY2(runInWorker(worker, guiWaits, [&] { returned = makeCall(call, worked); }),
        "the call did not return");

    QCOMPARE(returned.load(), result);
    QCOMPARE(m_messages->workerLines(), lines);
    const QStringList traced = m_trace->normalized();
    for (const QString& line : std::as_const(lines))
        QVERIFY2(traced.contains(line), qPrintable(line));
    QCOMPARE(m_messages->threadWarnings(), QStringList());
    QCOMPARE(events.count(), 0);
    QVERIFY2(allErrorDialogs() == dialogsBefore, "an error dialog was made or deleted");
    if (dialogUp) {
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->parentWidget(), window);
    }
    QVERIFY2(pService, "the service was deleted");
    QCOMPARE(m_fixture.serviceObject(), pService.data());
    QVERIFY(timer);
    QCOMPARE(timer->thread(), qApp->thread());
    // The refusal is the worker's word; the GUI thread could still act on it.
    if (call == QLatin1String("runNetTriage()") || call == QLatin1String("slotDiagnose()"))
        QVERIFY2(staysUnwritten(m_app->recordFile()), "the tool was started");

    verifyGuiThreadWorks(window, pService, "691");
}

// What touches no widget, timer or window works from a worker as from the
// GUI thread; an error recorded there is the one the GUI thread shows.
void tst_Threads::allowedOutsideGuiThread_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("worker");
    QTest::addColumn<bool>("guiWaits");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("code");

    struct Call
    {
        const char* name;
        int result;
        QStringList lines;
        QByteArray code;
    };
    const QList<Call> calls {
        {"checkValid(692, IDS_ERROR_692)", 1, {traceEnter(QStringLiteral("checkValid"))}, "692"},
        {"checkValid(0, IDS_ERROR_692)", 0,
            {traceEnter(QStringLiteral("checkValid")), traceExit(QStringLiteral("checkValid"))},
            "691"},
        {"Init()", 1, {}, "691"},
        {"GetPluginId()", 1, {}, "691"},
        {"GetPluginName()", 1, {}, "691"},
        {"QueryInterface(service)", 1, {}, "691"},
        {"QueryInterface(other)", 0, {}, "691"},
        {"CheckParam(text)", 1, {}, "691"},
        {"SetParam(1)", -1, {}, "691"},
        {"Notify(1, 2, 3)", 0, {}, "691"},
        {"Reserved", 0, {}, "691"},
    };
    for (const Call& call : calls) {
        for (const QString& worker : workerKinds()) {
            for (const bool guiWaits : {false, true}) {
                QTest::newRow(qPrintable(rowName(QLatin1String(call.name), worker, guiWaits)))
                    << QString::fromLatin1(call.name) << worker << guiWaits << call.result
                    << call.lines << call.code;
            }
        }
    }
}

void tst_Threads::allowedOutsideGuiThread()
{
    QFETCH(QString, call);
    QFETCH(QString, worker);
    QFETCH(bool, guiWaits);
    QFETCH(int, result);
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, code);

    QMainWindow* window = m_windows.create();
    const QPointer<QObject> pService = m_fixture.serviceObject();
    QVERIFY(pService);
    m_messages->clear();

    std::atomic<int> returned {-3};
    const Target worked = target(window);
    QVERIFY2(runInWorker(worker, guiWaits, [&] { returned = makeCall(call, worked); }),
        "the call did not return");

    QCOMPARE(returned.load(), result);
    QCOMPARE(m_messages->workerLines(), lines);
    QCOMPARE(m_messages->threadWarnings(), QStringList());
    QVERIFY(allErrorDialogs().isEmpty());
    QVERIFY(pService);
    verifyGuiThreadWorks(window, pService, code);
}

// A worker asks for the service when the plugin holds none (after a release)
// or holds one: either way the service it gets belongs to the GUI thread, and
// so does its timer, which the GUI thread's ShowWindow then starts.
void tst_Threads::serviceMadeFromWorker_data()
{
    QTest::addColumn<bool>("held");
    QTest::addColumn<QString>("worker");
    QTest::addColumn<bool>("guiWaits");

    for (const bool held : {false, true}) {
        for (const QString& worker : workerKinds()) {
            for (const bool guiWaits : {false, true}) {
                const QString call
                    = held ? QStringLiteral("one held") : QStringLiteral("none held");
                QTest::newRow(qPrintable(rowName(call, worker, guiWaits)))
                    << held << worker << guiWaits;
            }
        }
    }
}

void tst_Threads::serviceMadeFromWorker()
{
    QFETCH(bool, held);
    QFETCH(QString, worker);
    QFETCH(bool, guiWaits);

    const QPointer<QObject> previous = held ? m_fixture.serviceObject() : nullptr;
    if (!held)
        plugin()->Release();
    m_messages->clear();

    std::atomic<bool> got {false};
    void* out = nullptr;
    IUIPlugin* pPlugin = plugin();
    QVERIFY2(runInWorker(worker, guiWaits,
                 [&] { got = pPlugin->QueryInterface(SERVICE_ID_ERROR_HANDLE_UI, &out); }),
        "the call did not return");

    QVERIFY(got);
    QPointer<QObject> pService = static_cast<QObject*>(out);
    QVERIFY(pService);
    if (held)
        QCOMPARE(pService.data(), previous.data());
    QCOMPARE(pService->thread(), qApp->thread());
    auto* timer = pService->findChild<QTimer*>();
    QVERIFY(timer);
    QCOMPARE(timer->thread(), qApp->thread());
    QCOMPARE(m_messages->workerLines(), QStringList());
    QCOMPARE(m_messages->threadWarnings(), QStringList());

    QMainWindow* window = m_windows.create();
    auto* pInterface = qobject_cast<IErrorHandleUIService*>(pService.data());
    QVERIFY(pInterface);
    QVERIFY(pInterface->checkValid(693, QStringLiteral("IDS_ERROR_693")));
    verifyGuiThreadWorks(window, pService, "693");
}

namespace {

// Rounds of a race: enough that a record written without a guard tears, or
// is read while it is freed, in every run.
constexpr int kShowRounds = 3000;
constexpr int kAskRounds = 300;

// The message label wraps; the code line starts with its label's text.
QLabel* dialogLabel(QDialog* dialog, bool message, const QString& codePrefix)
{
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (message ? label->wordWrap() : label->text().startsWith(codePrefix))
            return label;
    }
    return nullptr;
}

// A host's own catalog, which translates one message of its own and, asked
// for it, records the next report: host code run from inside a show.
class RecordingTranslator : public QTranslator
{
public:
    RecordingTranslator(IErrorHandleUIService* service, const QString& asked,
        const QString& translation, int code, const QString& message)
        : m_pService(service)
        , m_asked(asked)
        , m_translation(translation)
        , m_code(code)
        , m_message(message)
    { }
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
        int n) const override
    {
        Q_UNUSED(context)
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (QString::fromUtf8(sourceText) != m_asked)
            return QString();
        if (IErrorHandleUIService* pService = std::exchange(m_pService, nullptr))
            pService->checkValid(m_code, m_message);
        return m_translation;
    }

private:
    mutable IErrorHandleUIService* m_pService;
    QString m_asked;
    QString m_translation;
    int m_code;
    QString m_message;
};

} // namespace

// Workers record error after error, as a host's connection threads would,
// while the GUI thread puts up one dialog after another. Every dialog shows
// one recorded report whole: the code line and the message of the same
// checkValid, and nothing is read while a worker writes it.
void tst_Threads::recordWhileShowing_data()
{
    QTest::addColumn<int>("workers");
    QTest::newRow("one worker") << 1;
    QTest::newRow("four workers") << 4;
}

void tst_Threads::recordWhileShowing()
{
    QFETCH(int, workers);

    const QString language = Change::language();
    Change::setLanguage(QStringLiteral("en"));
    const auto restoreLanguage = qScopeGuard([&language] { Change::setLanguage(language); });
    const QHash<QString, QString> catalog = sourceCatalog(QStringLiteral("en"));
    const QString codePrefix = catalog.value(QStringLiteral("IDS_ERROR_CODE"));
    QVERIFY(!codePrefix.isEmpty());
    const QList<int> codes {691, 718, 619, 678};
    QStringList keys;
    for (const int code : codes) {
        keys << QStringLiteral("IDS_ERROR_%1").arg(code);
        QVERIFY2(catalog.contains(keys.last()), qPrintable(keys.last()));
    }
    QVERIFY(service()->checkValid(codes.first(), keys.first()));

    QMainWindow* window = m_windows.create();
    // Hundreds of thousands of trace lines: none is kept.
    const QuietTrace quiet;
    IErrorHandleUIService* pService = service();
    std::atomic<bool> stop {false};
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            for (int i = w; !stop.load(std::memory_order_relaxed); ++i)
                pService->checkValid(codes.at(i % codes.size()), keys.at(i % keys.size()));
        });
    }
    const auto joinWorkers = qScopeGuard([&] {
        stop = true;
        for (std::thread& thread : threads)
            thread.join();
    });

    QStringList torn;
    for (int round = 0; round < kShowRounds && torn.size() < 5; ++round) {
        QVERIFY(plugin()->ShowWindow(window, QRect()));
        ExtendDialog* dialog = newestDialog(window);
        QVERIFY(dialog);
        const QLabel* message = dialogLabel(dialog, true, codePrefix);
        const QLabel* codeLine = dialogLabel(dialog, false, codePrefix);
        QVERIFY(message);
        QVERIFY2(codeLine, qPrintable(dialog->accessibleDescription()));
        bool isNumber = false;
        const int code = codeLine->text().section(QLatin1Char(' '), -1).toInt(&isNumber);
        const int index = codes.indexOf(code);
        if (!isNumber || index < 0 || message->text() != catalog.value(keys.at(index))
            || dialog->accessibleDescription()
                != message->text() + QLatin1Char('\n') + codeLine->text())
            torn << codeLine->text() + QStringLiteral(" | ") + message->text();
        if (round % 64 == 0)
            settleEvents();
    }
    QVERIFY2(torn.isEmpty(), qPrintable(torn.join(QLatin1Char('\n'))));
}

// The host records 718 while the dialog of 691 is being put up: its own
// catalog does it, asked for 691's message. The dialog shows 691 whole, and
// the next one 718 whole: the translation of 691's message stays with 691,
// whether 718's message is a catalog key or a text of its own.
void tst_Threads::recordFromInsideShow_data()
{
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<QString>("shown");

    const QHash<QString, QString> catalog = sourceCatalog(QStringLiteral("en"));
    QTest::newRow("a catalog key")
        << "IDS_ERROR_718" << catalog.value(QStringLiteral("IDS_ERROR_718"));
    QTest::newRow("a text without translation") << "Line 3 is down."
                                                << "Line 3 is down.";
}

void tst_Threads::recordFromInsideShow()
{
    QFETCH(QString, recorded);
    QFETCH(QString, shown);

    const QString language = Change::language();
    Change::setLanguage(QStringLiteral("en"));
    const auto restoreLanguage = qScopeGuard([&language] { Change::setLanguage(language); });
    const QHash<QString, QString> catalog = sourceCatalog(QStringLiteral("en"));
    const QString codePrefix = catalog.value(QStringLiteral("IDS_ERROR_CODE"));
    const QString hostMessage = QStringLiteral("Line 2 dropped");
    const QString hostTranslation = QStringLiteral("Line 2 was dropped by the exchange.");

    RecordingTranslator translator(service(), hostMessage, hostTranslation, 718, recorded);
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const auto removeTranslator
        = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
    QVERIFY(service()->checkValid(691, hostMessage));

    QMainWindow* window = m_windows.create();
    const QList<QPair<int, QString>> dialogs {{691, hostTranslation}, {718, shown}};
    for (const auto& expected : dialogs) {
        QVERIFY(plugin()->ShowWindow(window, QRect()));
        ExtendDialog* dialog = newestDialog(window);
        QVERIFY(dialog);
        const QLabel* message = dialogLabel(dialog, true, codePrefix);
        const QLabel* codeLine = dialogLabel(dialog, false, codePrefix);
        QVERIFY(message);
        QVERIFY(codeLine);
        QCOMPARE(codeLine->text(), codePrefix + QStringLiteral(" %1").arg(expected.first));
        QCOMPARE(message->text(), expected.second);
    }
}

// Right after a release, several workers ask for the service at the same
// moment: every one of them gets the one new service, the GUI thread gets the
// same, and its release deletes it. None was made twice, lost, or deleted
// under a caller.
void tst_Threads::serviceAskedAtOnce_data()
{
    QTest::addColumn<QString>("release");
    QTest::newRow("after Release()") << QStringLiteral("Release()");
    QTest::newRow("after OnDestroy()") << QStringLiteral("OnDestroy()");
}

void tst_Threads::serviceAskedAtOnce()
{
    QFETCH(QString, release);
    constexpr int kAskers = 6;

    IUIPlugin* pPlugin = plugin();
    int differing = 0;
    for (int round = 0; round < kAskRounds; ++round) {
        if (release == QLatin1String("Release()"))
            pPlugin->Release();
        else
            pPlugin->OnDestroy();
        std::array<void*, kAskers> got {};
        std::array<bool, kAskers> answered {};
        std::atomic<int> ready {0};
        std::atomic<bool> go {false};
        std::vector<std::thread> askers;
        for (int i = 0; i < kAskers; ++i) {
            askers.emplace_back([&, i] {
                ++ready;
                while (!go.load())
                    std::this_thread::yield();
                answered[i] = pPlugin->QueryInterface(SERVICE_ID_ERROR_HANDLE_UI, &got[i]);
            });
        }
        while (ready.load() < kAskers)
            std::this_thread::yield();
        go = true;
        for (std::thread& asker : askers)
            asker.join();

        for (int i = 0; i < kAskers; ++i)
            QVERIFY(answered[i]);
        differing += int(std::count_if(
            got.begin(), got.end(), [&got](void* answer) { return answer != got.front(); }));
        // Nothing of a service made twice is touched: which one survives is
        // anybody's guess.
        if (differing)
            continue;
        QObject* pObject = static_cast<QObject*>(got.front());
        QVERIFY(pObject);
        QCOMPARE(m_fixture.serviceObject(), pObject);
        const QPointer<QObject> pService = pObject;
        QCOMPARE(pService->thread(), qApp->thread());
        pPlugin->Release();
        QVERIFY2(!pService, "the service outlived its release");
    }
    QCOMPARE(differing, 0);
    QCOMPARE(m_messages->threadWarnings(), QStringList());
}

// The user presses Diagnose on the dialog that shows 691 after the host has
// recorded 718, which no dialog shows yet: the tool is told the code on the
// screen. The host's own runNetTriage() tells it the recorded 718.
void tst_Threads::diagnoseTellsShownCode_data()
{
    QTest::addColumn<QString>("recordedBy");
    QTest::newRow("recorded by a worker") << QStringLiteral("worker");
    QTest::newRow("recorded by the GUI thread") << QStringLiteral("GUI thread");
}

void tst_Threads::diagnoseTellsShownCode()
{
    QFETCH(QString, recordedBy);

    QMainWindow* window = m_windows.create();
    QVERIFY(plugin()->ShowWindow(window, QRect()));
    QPointer<ExtendDialog> dialog = newestDialog(window);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QVERIFY(dialog->accessibleDescription().endsWith(QLatin1String(" 691")));

    IErrorHandleUIService* pService = service();
    std::atomic<bool> recorded {false};
    const auto record = [pService, &recorded] {
        recorded = pService->checkValid(718, QStringLiteral("IDS_ERROR_718"));
    };
    if (recordedBy == QLatin1String("worker"))
        QVERIFY2(
            runInWorker(QStringLiteral("std::thread"), true, record), "the call did not return");
    else
        record();
    QVERIFY(recorded);

    auto* diagnose = dialog->findChild<QPushButton*>(QStringLiteral("ErrorHandle_buttonDiagnose"));
    QVERIFY(diagnose);
    QTest::mouseClick(diagnose, Qt::LeftButton);
    QTRY_VERIFY(m_app->recorded());
    QCOMPARE(m_app->recordedArgs(), QByteArray("691\n"));
    QVERIFY(dialog);
    QVERIFY(dialog->isHidden());

    QVERIFY(QFile::remove(m_app->recordFile()));
    QVERIFY(pService->runNetTriage());
    QTRY_VERIFY(m_app->recorded());
    QCOMPARE(m_app->recordedArgs(), QByteArray("718\n"));
}

QTEST_MAIN(tst_Threads)
#include "tst_threads.moc"
