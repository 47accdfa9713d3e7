// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// Times the error dialog, as a host reaches it, against a QMessageBox that
// shows the same over the same window: one with its texts from the catalog
// and its icon scaled on every show (box), one with literal texts and the
// icon decoded once (lit); bench_dialog_kmd, the build of this file linked to
// KF5, times KMessageDialog in the cheaper form as well (kmd).
//
//   bench_dialog [--iterations N] [--warmup N] [--peers lit]
//       show and cycle, medians; ours and the peers (box, lit, kmd) take
//       turns in every round. One peer at a time compares fairly: a heavier
//       third subject leaves the caches colder for whoever follows it.
//   bench_dialog --cold ours|box                    first show in this process
//   bench_dialog --huge N                           N shows of a 10 MB message
//   bench_dialog --burst N [--pump]                 N ShowWindow calls in a row,
//       without the event loop between them (--pump: with it)
//   bench_dialog --callgrind show|cycle --subject ours|box --count N
//       N passes of one subject only, for valgrind --tool=callgrind
//       --collect-atstart=no: the program collects exactly what it times
//
// Figures go to stdout as "name=value" lines.

#include "BenchSupport.h"
#include "Change.h"
#include "ErrorHandleUIDefines.h"
#include "IErrorHandleUIService.h"
#include "IUIPlugin.h"
#include "Peers.h"

#include <QApplication>
#include <QChildEvent>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPluginLoader>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using namespace BenchKit;

const char kCancelButton[] = "ErrorHandle_buttonCancel";

enum class Kind
{
    Show,
    Cycle
};
enum class Subject
{
    Ours,
    Box,
    Lit,
    Kmd
};

const char* nameOf(Subject subject)
{
    switch (subject) {
    case Subject::Ours:
        return "ours";
    case Subject::Box:
        return "box";
    case Subject::Lit:
        return "lit";
    case Subject::Kmd:
        return "kmd";
    }
    return "?";
}

// Callgrind collects between on() and off() only; both are no-ops unless the
// program asked for it and runs under valgrind.
class Collector
{
public:
    void enable() { m_enabled = true; }
    void on() { set(true); }
    void off() { set(false); }

private:
    void set(bool collecting)
    {
        if (!m_enabled || collecting == m_collecting)
            return;
        m_collecting = collecting;
#if EH_HAVE_CALLGRIND
        CALLGRIND_TOGGLE_COLLECT;
#endif
    }
    bool m_enabled = false;
    bool m_collecting = false;
};

// A host without a log console: the service still formats its trace lines,
// they just go nowhere.
int g_messages = 0;
void discardMessage(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    ++g_messages;
    if (type >= QtCriticalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

class Bench
{
public:
    bool setUp(QString* error)
    {
        auto* layout = new QVBoxLayout(&m_host);
        layout->addWidget(new QLabel(QStringLiteral("Office line"), &m_host));
        layout->addWidget(new QPushButton(QStringLiteral("Connect"), &m_host));
        m_host.setWindowTitle(QStringLiteral("Connections"));
        m_host.resize(800, 600);
        m_host.show();
        if (!QTest::qWaitForWindowExposed(&m_host)) {
            *error = QStringLiteral("the host window was never exposed");
            return false;
        }
        m_probe = new FirstPaintProbe(&m_host);

        const QString folder = QCoreApplication::applicationDirPath()
            + QStringLiteral("/plugins/ErrorHandleUIPlugin/");
        m_iconPath = folder + QStringLiteral("warning.png");
        // The cheaper peers get it decoded once, as ours keeps its own.
        m_peerIcon
            = QPixmap(m_iconPath).scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The base name: QPluginLoader adds the platform's prefix and suffix.
        m_loader.setFileName(folder + QStringLiteral("ErrorHandleUIPlugin"));
        m_ui = qobject_cast<IUIPlugin*>(m_loader.instance());
        void* out = nullptr;
        if (!m_ui || !m_ui->Init() || !m_ui->QueryInterface(SERVICE_ID_ERROR_HANDLE_UI, &out)) {
            *error = QStringLiteral("cannot load %1: %2")
                         .arg(m_loader.fileName(), m_loader.errorString());
            return false;
        }
        m_service = qobject_cast<IErrorHandleUIService*>(static_cast<QObject*>(out));
        if (!m_service) {
            *error = QStringLiteral("the plugin hands out no service");
            return false;
        }
        return true;
    }

    // Ours and the box must show the same texts, or the comparison says nothing.
    bool sameTexts(QString* error)
    {
        showOurs();
        QWidget* ours = m_probe->dialog();
        const QString ourTitle = ours->windowTitle();
        const QString ourDescription = ours->accessibleDescription();
        auto* ourCancel = ours->findChild<QPushButton*>(QLatin1String(kCancelButton));
        const QString ourCancelText = ourCancel ? ourCancel->text() : QString();
        settle();

        QPushButton* cancel = nullptr;
        QMessageBox* box = buildBox(&cancel);
        bool same = box->windowTitle() == ourTitle && cancel->text() == ourCancelText
            && box->text() + QLatin1Char('\n') + box->informativeText() == ourDescription;
        box->deleteLater();
        QMessageBox* lit = buildLiteralBox(&m_host, m_peerIcon, kErrorCode, &cancel);
        same = same && lit->windowTitle() == ourTitle && cancel->text() == ourCancelText
            && lit->text() + QLatin1Char('\n') + lit->informativeText() == ourDescription;
        lit->deleteLater();
#if EH_HAVE_KMESSAGEDIALOG
        QDialog* kmd = buildMessageDialog(&m_host, m_peerIcon, kErrorCode, &cancel);
        same = same && cancel && cancel->text() == ourCancelText;
        kmd->deleteLater();
#endif
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!same)
            *error = QStringLiteral("a peer does not show the dialog's texts: \"%1\" / \"%2\"")
                         .arg(ourTitle, ourDescription);
        return same;
    }

    qint64 pass(Kind kind, Subject subject)
    {
        if (subject == Subject::Ours)
            return kind == Kind::Show ? showOurs() : cycleOurs();
        return kind == Kind::Show ? showPeer(subject) : cyclePeer(subject);
    }

    // Untimed: closes and deletes what a show pass left up, and lets the host
    // window settle, so the next pass starts from the same state.
    void settle()
    {
        if (QWidget* dialog = m_probe->dialog())
            dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (m_probe->dialog())
            ++m_leaks;
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // ShowWindow to the first paint with `message` as the error text; the
    // text is made before the clock starts, as the host makes it.
    qint64 showMessage(const QString& message)
    {
        m_service->checkValid(kErrorCode, message);
        m_probe->arm(&m_clock, [this] { m_collector.off(); });
        m_clock.start();
        m_ui->ShowWindow(&m_host, m_host.geometry());
        return waitForPaint();
    }

    // Median cost of one checkValid, in ns, over `batches` batches of
    // `calls`: alone, or while a worker thread records too (the lock then
    // has two takers).
    double recordNs(int batches, int calls, bool contended)
    {
        std::atomic<bool> stop {false};
        std::thread worker;
        if (contended) {
            worker = std::thread([this, &stop] {
                while (!stop.load(std::memory_order_relaxed))
                    m_service->checkValid(kErrorCode + 1, QLatin1String(kErrorKey));
            });
        }
        const QString key = QLatin1String(kErrorKey);
        std::vector<qint64> perCall;
        QElapsedTimer clock;
        for (int b = 0; b < batches; ++b) {
            clock.start();
            for (int i = 0; i < calls; ++i)
                m_service->checkValid(kErrorCode, key);
            perCall.push_back(clock.nsecsElapsed() / calls);
        }
        stop = true;
        if (worker.joinable())
            worker.join();
        std::sort(perCall.begin(), perCall.end());
        return double(perCall[perCall.size() / 2]);
    }

    struct Burst
    {
        qint64 totalNs = 0;
        qint64 firstTenthNs = 0;
        qint64 lastTenthNs = 0;
        int peakClosedAlive = 0; // most replaced dialogs still alive at once
        int closedAliveAtEnd = 0;
        int visibleAtEnd = 0;
    };

    // `calls` ShowWindow calls the way a host that reports a burst of errors
    // makes them: one after the other, back to its event loop only at the end
    // (or, with `pump`, after each). Dialogs are counted as they are added to
    // the host window and destroyed, so the count costs the same every call.
    Burst burst(int calls, bool pump)
    {
        m_burstMade = 0;
        m_burstGone = 0;
        m_host.installEventFilter(&m_burstCounter);
        Burst figures;
        std::vector<qint64> callNs;
        callNs.reserve(size_t(calls));
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        const auto showOne = [&] {
            m_service->checkValid(kErrorCode, QLatin1String(kErrorKey));
            if (!m_ui->ShowWindow(&m_host, m_host.geometry()))
                ++m_failures;
            const qint64 now = clock.nsecsElapsed();
            callNs.push_back(now - last);
            last = now;
            // The current dialog is the one not replaced.
            figures.peakClosedAlive
                = std::max(figures.peakClosedAlive, m_burstMade - m_burstGone - 1);
        };
        if (pump) {
            // Each call from a slot of the host's event loop, which runs
            // between them.
            QEventLoop loop;
            QTimer tick;
            tick.setInterval(0);
            int made = 0;
            QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
                showOne();
                if (++made == calls)
                    loop.quit();
            });
            tick.start();
            loop.exec();
        } else {
            for (int i = 0; i < calls; ++i)
                showOne();
        }
        figures.totalNs = clock.nsecsElapsed();
        m_host.removeEventFilter(&m_burstCounter);
        const size_t tenth = std::max<size_t>(1, callNs.size() / 10);
        for (size_t i = 0; i < tenth; ++i) {
            figures.firstTenthNs += callNs[i];
            figures.lastTenthNs += callNs[callNs.size() - 1 - i];
        }
        const QList<QDialog*> dialogs
            = m_host.findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly);
        for (QDialog* dialog : dialogs) {
            if (dialog->isVisible())
                ++figures.visibleAtEnd;
        }
        // Replaced dialogs taken off the host window but not yet deleted
        // count as well.
        figures.closedAliveAtEnd = m_burstMade - m_burstGone - figures.visibleAtEnd;
        for (QDialog* dialog : dialogs)
            dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (m_burstMade != m_burstGone)
            ++m_leaks;
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return figures;
    }

    int failures() const
    {
        return m_failures + m_leaks;
    }
    Collector& collector()
    {
        return m_collector;
    }

private:
    qint64 showOurs()
    {
        m_service->checkValid(kErrorCode, QLatin1String(kErrorKey));
        m_probe->arm(&m_clock, [this] { m_collector.off(); });
        m_collector.on();
        m_clock.start();
        m_ui->ShowWindow(&m_host, m_host.geometry());
        return waitForPaint();
    }

    // A peer of `subject` over the host window, and its Cancel button.
    QDialog* buildPeer(Subject subject, QPushButton** cancel)
    {
        switch (subject) {
        case Subject::Lit:
            return buildLiteralBox(&m_host, m_peerIcon, kErrorCode, cancel);
#if EH_HAVE_KMESSAGEDIALOG
        case Subject::Kmd:
            return buildMessageDialog(&m_host, m_peerIcon, kErrorCode, cancel);
#endif
        default:
            return buildBox(cancel);
        }
    }

    qint64 showPeer(Subject subject)
    {
        m_probe->arm(&m_clock, [this] { m_collector.off(); });
        m_collector.on();
        m_clock.start();
        buildPeer(subject, nullptr)->show();
        return waitForPaint();
    }

    qint64 cycleOurs()
    {
        m_probe->arm(&m_clock);
        m_collector.on();
        m_clock.start();
        m_service->checkValid(kErrorCode, QLatin1String(kErrorKey));
        m_ui->ShowWindow(&m_host, m_host.geometry());
        waitForPaint();
        QPushButton* cancel = nullptr;
        if (QWidget* dialog = m_probe->dialog())
            cancel = dialog->findChild<QPushButton*>(QLatin1String(kCancelButton));
        if (cancel)
            cancel->click();
        else
            ++m_failures;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const qint64 ns = m_clock.nsecsElapsed();
        m_collector.off();
        if (m_probe->dialog())
            ++m_leaks;
        return ns;
    }

    qint64 cyclePeer(Subject subject)
    {
        m_probe->arm(&m_clock);
        m_collector.on();
        m_clock.start();
        QPushButton* cancel = nullptr;
        QDialog* peer = buildPeer(subject, &cancel);
        peer->show();
        waitForPaint();
        if (cancel)
            cancel->click();
        else
            ++m_failures;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const qint64 ns = m_clock.nsecsElapsed();
        m_collector.off();
        if (m_probe->dialog())
            ++m_leaks;
        return ns;
    }

    // What a QMessageBox-based dialog with the same content would do, texts
    // from the same catalog included.
    QMessageBox* buildBox(QPushButton** cancelOut)
    {
        const QString context = QLatin1String(kContext);
        auto* box = new QMessageBox(&m_host);
        box->setIconPixmap(
            QPixmap(m_iconPath).scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        box->setWindowTitle(Change::tr(QStringLiteral("IDS_TITLE_NAME"), context));
        box->setText(Change::tr(QLatin1String(kErrorKey), context));
        box->setInformativeText(Change::tr(QStringLiteral("IDS_ERROR_CODE"), context)
            + QLatin1Char(' ') + QString::number(kErrorCode));
        QPushButton* diagnose = box->addButton(
            Change::tr(QStringLiteral("IDS_BUTTON_DIAGNOSE"), context), QMessageBox::AcceptRole);
        QPushButton* cancel = box->addButton(
            Change::tr(QStringLiteral("IDS_BUTTON_CANCEL"), context), QMessageBox::RejectRole);
        box->setDefaultButton(diagnose);
        box->setWindowModality(Qt::WindowModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        if (cancelOut)
            *cancelOut = cancel;
        return box;
    }

    // Notes each widget added to the host window during a burst, and its end.
    class BurstCounter : public QObject
    {
    public:
        explicit BurstCounter(Bench* bench)
            : m_bench(bench)
        { }

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::ChildAdded) {
                QObject* child = static_cast<QChildEvent*>(event)->child();
                if (child->isWidgetType() && !m_seen.contains(child)) {
                    m_seen.insert(child);
                    ++m_bench->m_burstMade;
                    QObject::connect(child, &QObject::destroyed, this, [this](QObject* gone) {
                        m_seen.remove(gone);
                        ++m_bench->m_burstGone;
                    });
                }
            }
            return false;
        }

    private:
        Bench* m_bench;
        QSet<QObject*> m_seen;
    };

    qint64 waitForPaint()
    {
        while (!m_probe->painted()) {
            QCoreApplication::processEvents();
            if (m_clock.nsecsElapsed() > kPaintTimeoutNs) {
                m_collector.off();
                ++m_failures;
                return m_clock.nsecsElapsed();
            }
        }
        return m_probe->paintNs();
    }

    QWidget m_host;
    QPluginLoader m_loader;
    IUIPlugin* m_ui = nullptr;
    IErrorHandleUIService* m_service = nullptr;
    FirstPaintProbe* m_probe = nullptr;
    Collector m_collector;
    QElapsedTimer m_clock;
    QString m_iconPath;
    QPixmap m_peerIcon;
    int m_failures = 0;
    int m_leaks = 0;
    int m_burstMade = 0;
    int m_burstGone = 0;
    BurstCounter m_burstCounter {this};
};

double medianMs(std::vector<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    const size_t n = ns.size();
    const double mid = n % 2 ? double(ns[n / 2]) : (double(ns[n / 2 - 1]) + double(ns[n / 2])) / 2;
    return mid / 1e6;
}

double quantileMs(std::vector<qint64> ns, double q)
{
    std::sort(ns.begin(), ns.end());
    return double(ns[size_t(q * double(ns.size() - 1))]) / 1e6;
}

void printFigure(const QByteArray& name, double value)
{
    std::printf("%s=%.4f\n", name.constData(), value);
}

// Ours and `peers` take turns in every round, each round starting with the
// next subject, so that none always runs on a warmer cache.
int runTimed(Bench& bench, const std::vector<Subject>& peers, int iterations, int warmup)
{
    std::vector<Subject> subjects {Subject::Ours};
    subjects.insert(subjects.end(), peers.begin(), peers.end());
    const size_t n = subjects.size();
    for (Kind kind : {Kind::Show, Kind::Cycle}) {
        for (int i = 0; i < warmup; ++i) {
            for (Subject subject : subjects) {
                bench.pass(kind, subject);
                bench.settle();
            }
        }
        std::vector<std::vector<qint64>> times(n);
        for (int i = 0; i < iterations; ++i) {
            for (size_t j = 0; j < n; ++j) {
                const size_t who = (size_t(i) + j) % n;
                times[who].push_back(bench.pass(kind, subjects[who]));
                bench.settle();
            }
        }
        const QByteArray p(kind == Kind::Show ? "show" : "cycle");
        const double oursMs = medianMs(times[0]);
        for (size_t who = 0; who < n; ++who) {
            const QByteArray name = p + '.' + nameOf(subjects[who]);
            printFigure(name + ".median_ms", medianMs(times[who]));
            printFigure(name + ".p90_ms", quantileMs(times[who], 0.9));
            if (who > 0)
                printFigure(name + ".ratio", oursMs / medianMs(times[who]));
        }
    }
    std::printf("iterations=%d\n", iterations);
    return 0;
}

// A message far larger than the dialog can show: words, so that wrapping
// has work to do.
int runHugeMessage(Bench& bench, int passes)
{
    constexpr int kMessageChars = 10 * 1024 * 1024;
    QString message;
    message.reserve(kMessageChars + 16);
    for (int i = 0; message.size() < kMessageChars; ++i)
        message += QStringLiteral("word%1 ").arg(i % 1000);
    std::vector<qint64> ns;
    for (int i = 0; i < passes; ++i) {
        ns.push_back(bench.showMessage(message));
        bench.settle();
    }
    printFigure("huge.10mb.median_ms", medianMs(ns));
    printFigure("huge.10mb.max_ms", double(*std::max_element(ns.begin(), ns.end())) / 1e6);
    std::printf("huge.10mb.goal=< 50 ms ShowWindow to first paint\n");
    return 0;
}

int runBurst(Bench& bench, int calls, bool pump)
{
    // One show and its deletion first: the first dialog of a process costs
    // what no later one does.
    bench.burst(1, false);
    const Bench::Burst figures = bench.burst(calls, pump);
    const QByteArray p(pump ? "burst.pumped" : "burst");
    printFigure(p + ".total_ms", double(figures.totalNs) / 1e6);
    printFigure(p + ".first_tenth_ms", double(figures.firstTenthNs) / 1e6);
    printFigure(p + ".last_tenth_ms", double(figures.lastTenthNs) / 1e6);
    std::printf("%s.closed_alive_peak=%d\n", p.constData(), figures.peakClosedAlive);
    std::printf("%s.closed_alive_end=%d\n", p.constData(), figures.closedAliveAtEnd);
    std::printf("%s.visible_end=%d\n", p.constData(), figures.visibleAtEnd);
    std::printf("%s.calls=%d\n", p.constData(), calls);
    if (!pump)
        std::printf("burst.goal=<= 2000 ms for 2000 calls, replaced dialogs do not pile up\n");
    return figures.visibleAtEnd == 1 ? 0 : 1;
}

int runRecord(Bench& bench, int batches)
{
    constexpr int kCalls = 1000;
    bench.recordNs(3, kCalls, false); // warm-up
    std::printf("record.alone_ns=%.0f\n", bench.recordNs(batches, kCalls, false));
    std::printf("record.contended_ns=%.0f\n", bench.recordNs(batches, kCalls, true));
    std::printf("record.calls=%d\n", batches * kCalls);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(discardMessage);
    QApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times the error dialog against a QMessageBox with the same content."));
    parser.addHelpOption();
    const QCommandLineOption iterations(QStringLiteral("iterations"),
        QStringLiteral("Timed passes of each subject."), QStringLiteral("n"),
        QStringLiteral("200"));
    const QCommandLineOption warmup(QStringLiteral("warmup"),
        QStringLiteral("Untimed passes of each subject first."), QStringLiteral("n"),
        QStringLiteral("10"));
    const QCommandLineOption cold(QStringLiteral("cold"),
        QStringLiteral("Time only the first show of ours or box."), QStringLiteral("subject"));
    const QCommandLineOption callgrind(QStringLiteral("callgrind"),
        QStringLiteral("Run only passes of kind show or cycle."), QStringLiteral("kind"));
    const QCommandLineOption subject(QStringLiteral("subject"),
        QStringLiteral("ours or box, with --callgrind."), QStringLiteral("subject"),
        QStringLiteral("ours"));
    const QCommandLineOption count(QStringLiteral("count"),
        QStringLiteral("Passes with --callgrind."), QStringLiteral("n"), QStringLiteral("20"));
    const QCommandLineOption huge(QStringLiteral("huge"),
        QStringLiteral("Time only shows of a 10 MB message, n passes."), QStringLiteral("n"));
    const QCommandLineOption burst(QStringLiteral("burst"),
        QStringLiteral("Time only n ShowWindow calls in a row, without the event loop."),
        QStringLiteral("n"));
    const QCommandLineOption record(QStringLiteral("record"),
        QStringLiteral("Time only checkValid, n batches of 1000 calls, alone and beside a "
                       "recording worker."),
        QStringLiteral("n"));
    const QCommandLineOption pump(QStringLiteral("pump"),
        QStringLiteral("With --burst: the event loop runs after each call."));
    const QCommandLineOption peersOption(QStringLiteral("peers"),
        QStringLiteral("Peers timed against ours: box, lit and kmd (KF5 build only)."),
        QStringLiteral("list"), QLatin1String(kHaveMessageDialog ? "box,lit,kmd" : "box,lit"));
    parser.addOptions({iterations, warmup, cold, callgrind, subject, count, huge, burst, record,
        pump, peersOption});
    parser.process(app);

    auto subjectOf = [](const QString& name, Subject* out) {
        for (Subject s : {Subject::Ours, Subject::Box, Subject::Lit, Subject::Kmd}) {
            if (name == QLatin1String(nameOf(s)) && (s != Subject::Kmd || kHaveMessageDialog)) {
                *out = s;
                return true;
            }
        }
        std::fprintf(stderr, "unknown subject \"%s\": ours, box, lit%s\n", qPrintable(name),
            kHaveMessageDialog ? " or kmd" : " (kmd: bench_dialog_kmd)");
        return false;
    };

    Bench bench;
    QString error;
    if (!bench.setUp(&error)) {
        std::fprintf(stderr, "bench_dialog: %s\n", qPrintable(error));
        return 1;
    }

    int rc = 0;
    if (parser.isSet(record)) {
        rc = runRecord(bench, qMax(1, parser.value(record).toInt()));
    } else if (parser.isSet(burst)) {
        rc = runBurst(bench, qMax(1, parser.value(burst).toInt()), parser.isSet(pump));
    } else if (parser.isSet(huge)) {
        rc = runHugeMessage(bench, qMax(1, parser.value(huge).toInt()));
    } else if (parser.isSet(cold)) {
        Subject who;
        if (!subjectOf(parser.value(cold), &who))
            return 2;
        const qint64 ns = bench.pass(Kind::Show, who);
        printFigure("cold.show_ms", double(ns) / 1e6);
        bench.settle();
    } else if (parser.isSet(callgrind)) {
        Subject who;
        if (!subjectOf(parser.value(subject), &who))
            return 2;
        const QString kindName = parser.value(callgrind);
        if (kindName != QLatin1String("show") && kindName != QLatin1String("cycle")) {
            std::fprintf(stderr, "unknown kind \"%s\": show or cycle\n", qPrintable(kindName));
            return 2;
        }
        const Kind kind = kindName == QLatin1String("show") ? Kind::Show : Kind::Cycle;
        // Both subjects warm up, so every run starts from the same state.
        for (int i = 0; i < 3; ++i) {
            for (Subject s : {Subject::Ours, who}) {
                bench.pass(kind, s);
                bench.settle();
            }
        }
        if (!EH_HAVE_CALLGRIND) {
            std::fprintf(stderr, "bench_dialog: built without valgrind/callgrind.h\n");
            return 2;
        }
        const int n = parser.value(count).toInt();
        bench.collector().enable();
        for (int i = 0; i < n; ++i) {
            bench.pass(kind, who);
            bench.settle();
        }
        std::printf("count=%d\n", n);
    } else {
        if (!bench.sameTexts(&error)) {
            std::fprintf(stderr, "bench_dialog: %s\n", qPrintable(error));
            return 1;
        }
        bench.settle();
        std::vector<Subject> peers;
        for (const QString& name : parser.value(peersOption).split(QLatin1Char(','))) {
            Subject peer;
            if (!subjectOf(name.trimmed(), &peer) || peer == Subject::Ours)
                return 2;
            peers.push_back(peer);
        }
        rc = runTimed(bench, peers, qMax(1, parser.value(iterations).toInt()),
            qMax(0, parser.value(warmup).toInt()));
    }

    if (bench.failures()) {
        std::fprintf(stderr,
            "bench_dialog: %d passes failed (no paint, no Cancel or not deleted)\n",
            bench.failures());
        return 1;
    }
    std::printf("trace_messages=%d\n", g_messages);
    return rc;
}
