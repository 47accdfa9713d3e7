// The error dialog as the host gets it: the plugin loaded with QPluginLoader,
// the dialog reached through the host's main window.
#include "AppFolder.h"
#include "Change.h"
#include "ErrorDialogs.h"
#include "ExtendDialog.h"
#include "HostWindows.h"
#include "PluginFixture.h"
#include "QtCompat.h"
#include "QuietTrace.h"
#include "Rows.h"
#include "TestChild.h"
#include "TraceCapture.h"

#include <QAccessible>
#include <QApplication>
#include <QBoxLayout>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRawFont>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimeZone>
#include <QTimer>
#include <QWindow>
#include <QXmlStreamReader>
#include <QtMath>
#include <QtTest>

#include <functional>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <utility>
#endif

namespace {

const char kContext[] = "ErrorHandleUIPlugin";
const char kExpectDprVar[] = "EH_EXPECT_DPR";

// A text from a catalog source, so expectations follow the catalogs.
QString catalogText(const QString& language, const QString& key)
{
    QFile file(
        QStringLiteral(EH_SOURCE_DIR "/data/translations/ErrorHandleUIPlugin_%1.ts").arg(language));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation") && context == QLatin1String(kContext)
            && source == key)
            return xml.readElementText();
    }
    return QString();
}

QStringList catalogErrorKeys(const QString& language)
{
    QStringList keys;
    QFile file(
        QStringLiteral(EH_SOURCE_DIR "/data/translations/ErrorHandleUIPlugin_%1.ts").arg(language));
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement
            && xml.name() == QLatin1String("source")) {
            const QString key = xml.readElementText();
            if (key.startsWith(QLatin1String("IDS_ERROR_"))
                && key != QLatin1String("IDS_ERROR_CODE"))
                keys << key;
        }
    }
    return keys;
}

QByteArray pngOf(const QSize& size, QRgb colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A PNG chunk: length, type, data and the CRC-32 of type and data.
QByteArray pngChunk(const char* type, const QByteArray& data)
{
    const QByteArray body = QByteArray(type, 4) + data;
    quint32 crc = 0xffffffffu;
    for (const char byte : body) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    auto be32 = [](quint32 v) {
        const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(b, 4);
    };
    return be32(quint32(data.size())) + body + be32(crc);
}

// A complete PNG of a few tens of KB whose header claims `side` x `side`
// pixels, one bit each: shown as an icon, it would be decoded and converted
// to 32 bits, side * side * 4 bytes.
QByteArray pngBomb(quint32 side)
{
    QByteArray header;
    for (int shift : {24, 16, 8, 0})
        header += char(side >> shift);
    header += header;
    header += QByteArray::fromHex("0100000000"); // 1 bit, grey, no interlace
    const QByteArray rows(int(side) * (1 + int(side + 7) / 8), '\0');
    // qCompress puts the length first; the chunk takes the zlib stream alone.
    return QByteArray::fromHex("89504e470d0a1a0a") + pngChunk("IHDR", header)
        + pngChunk("IDAT", qCompress(rows).mid(4)) + pngChunk("IEND", QByteArray());
}

// Words of plain ASCII, one blank apart, about `bytes` long.
// The smallest rectangle holding every pixel that differs; empty when the
// images are alike.
QRect changedArea(const QImage& before, const QImage& after)
{
    if (before.size() != after.size())
        return QRect(QPoint(), before.size().expandedTo(after.size()));
    const QImage a = before.convertToFormat(QImage::Format_ARGB32);
    const QImage b = after.convertToFormat(QImage::Format_ARGB32);
    QRect area;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

QString longMessage(int bytes)
{
    QString text;
    text.reserve(bytes + 16);
    int word = 0;
    while (text.size() < bytes)
        text += QStringLiteral("word%1 ").arg(word++);
    return text.trimmed();
}

// A child's output without the incidents of rows of `function` other than
// `row`.
QByteArray rowOutput(const QByteArray& output, const QByteArray& function, const QByteArray& row)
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
QByteArray childReport(const QByteArray& output)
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

// The parts of an error dialog, found the way a host or a screen reader
// would: by object names and by the layout.
struct DialogParts
{
    explicit DialogParts(ExtendDialog* d)
        : dialog(d)
    {
        if (!d)
            return;
        title = d->findChild<QLabel*>(QStringLiteral("ExtendDialog_labelTitle"));
        diagnose = d->findChild<QPushButton*>(QStringLiteral("ErrorHandle_buttonDiagnose"));
        cancel = d->findChild<QPushButton*>(QStringLiteral("ErrorHandle_buttonCancel"));
        content = diagnose ? diagnose->parentWidget() : nullptr;
        main = content ? qobject_cast<QVBoxLayout*>(content->layout()) : nullptr;
        if (main && main->count() == 3) {
            grid = qobject_cast<QGridLayout*>(main->itemAt(0)->layout());
            spacer = main->itemAt(1)->spacerItem();
            buttons = qobject_cast<QHBoxLayout*>(main->itemAt(2)->layout());
        }
        if (grid) {
            icon = labelAt(0, 0);
            message = labelAt(0, 1);
            code = labelAt(1, 1);
        }
    }

    bool complete() const
    {
        return dialog && title && diagnose && cancel && content && main && grid && spacer && buttons
            && icon && message && code;
    }

    QPointer<ExtendDialog> dialog;
    QLabel* title = nullptr;
    QPushButton* diagnose = nullptr;
    QPushButton* cancel = nullptr;
    QWidget* content = nullptr;
    QVBoxLayout* main = nullptr;
    QGridLayout* grid = nullptr;
    QSpacerItem* spacer = nullptr;
    QHBoxLayout* buttons = nullptr;
    QLabel* icon = nullptr;
    QLabel* message = nullptr;
    QLabel* code = nullptr;

private:
    QLabel* labelAt(int row, int column) const
    {
        QLayoutItem* item = grid->itemAtPosition(row, column);
        return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    }
};

// Accessibility events as a screen reader would get them.
struct AlertLog
{
    static inline QList<QPair<QPointer<QObject>, QAccessible::Event>> events;
    static void handler(QAccessibleEvent* event)
    {
        events.append({event->object(), event->type()});
    }
};

// The room the text of `label` takes as the label lays it out at its
// contents width: a plain label paints it as QPainter::drawText() does, lines
// of a QTextLayout with the font's leading between them; a selectable one
// through a text document. The width is that of the widest line, wider than
// the label where a word does not fit. Null for rich text.
std::optional<QSize> neededForText(const QLabel* label)
{
    if (label->textFormat() != Qt::PlainText || !label->wordWrap())
        return std::nullopt;
    const qreal width = label->contentsRect().width();
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(label->layoutDirection());
    if (label->textInteractionFlags() & Qt::TextSelectableByMouse) {
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(label->font());
        document.setDefaultTextOption(option);
        document.setPlainText(label->text());
        document.setTextWidth(width);
        return QSize(qCeil(document.idealWidth()), qCeil(document.size().height()));
    }
    QTextLayout layout(label->text(), label->font());
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(label->font()).leading();
    qreal height = 0;
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height = qCeil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
        widest = qMax(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return QSize(qCeil(widest), qCeil(height));
}

// Counts the Show and Hide events `widget` gets while it lives.
class ShowCounter : public QObject
{
public:
    explicit ShowCounter(QWidget* widget) { widget->installEventFilter(this); }
    int shows = 0;
    int hides = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        else if (event->type() == QEvent::Hide)
            ++hides;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class tst_Dialog : public QObject
{
    Q_OBJECT

public:
    // Before the application object: how a host sets Qt's scaling up.
    static void initMain();

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void showTrace();
    void traceTimeIsLocal();
    void traceTimeInZone_data();
    void traceTimeInZone();
    void showWithoutParent_data();
    void showWithoutParent();
    void windowFrame();
    void contentLayout_data();
    void contentLayout();
    void labelsAndButtons();
    void focusOnDiagnose();
    void texts_data();
    void texts();
    void codeLine_data();
    void codeLine();
    void messages_data();
    void messages();
    void translationKeptOnRepeat();
    void catalogMessagesFit_data();
    void catalogMessagesFit();
    void catalogMessagesFitAtDpi_data();
    void catalogMessagesFitAtDpi();
    void dialogAtDpi();
    void dialogScalesWithDpi_data();
    void dialogScalesWithDpi();
    void catalogAtScale_data();
    void catalogAtScale();
    void everyModeAndScale_data();
    void everyModeAndScale();
    void buttonsStayReachable_data();
    void buttonsStayReachable();
    void icon_data();
    void icon();
    void iconFollowsTheFile_data();
    void iconFollowsTheFile();
    void brokenIcon_data();
    void brokenIcon();
    void hostileIcon_data();
    void hostileIcon();
    void iconFollowsDevicePixelRatio();
    void iconAtScaleFactor2();
    void enterRunsDiagnose_data();
    void enterRunsDiagnose();
    void closeForgetsDialog_data();
    void closeForgetsDialog();
    void showTwice_data();
    void showTwice();
    void showManyWithoutEventLoop();
    void showFromShortcutFilter();
    void hideBeforeShow();
    void hideThenShow();
    void copyReport();
    void mnemonics_data();
    void mnemonics();
    void diagnoseFails_data();
    void diagnoseFails();
    void selectMessage();
    void selectableLooksTheSame_data();
    void selectableLooksTheSame();
    void selectableLooksTheSameAtDpi_data();
    void selectableLooksTheSameAtDpi();
    void accessibleTexts();
    void accessibleTree();
    void alertOnShow();
    void toolTip_data();
    void toolTip();
    void toolTipAtTheEdge_data();
    void toolTipAtTheEdge();
    void rightToLeftHost();
    void mainWindowDestroyed_data();
    void mainWindowDestroyed();

private:
    QMainWindow* newWindow() { return m_windows.create(new QLabel(QStringLiteral("Connections"))); }
    IUIPlugin* plugin() const { return m_fixture.plugin(); }
    IErrorHandleUIService* service() const { return m_fixture.service(); }
    ExtendDialog* dialogOf(QWidget* window) const;
    QList<ExtendDialog*> dialogsOf(QWidget* window) const
    {
        return window->findChildren<ExtendDialog*>();
    }
    // Reports error 691 with its catalog key and shows the dialog.
    ExtendDialog* show691();
    // Runs `function` of this suite in a process of its own with `env` added;
    // its output when it did not pass.
    QByteArray runChild(const QString& function, const QStringList& env) const;
    struct ChildRun
    {
        QByteArray output;
        bool finished = false; // exited of itself, after its report
        int exitCode = -1;
    };
    ChildRun startChild(const QString& function, const QStringList& env) const;

    PluginFixture m_fixture;
    QPointer<QObject> m_service;
    QPointer<QMainWindow> m_window;
    HostWindows m_windows;
    // Trace lines outside a capture would bury the test log; warnings pass.
    std::optional<QuietTrace> m_quiet;
    QByteArray m_appDir;
    // everyModeAndScale()'s last child: its environment and what it printed.
    QStringList m_scaleChildEnv;
    ChildRun m_scaleChild;
};

void tst_Dialog::initTestCase()
{
    QVERIFY2(m_fixture.instance(), qPrintable(m_fixture.loader().errorString()));
    QVERIFY(m_fixture.plugin());
    m_quiet.emplace();
    m_appDir = qgetenv("CORE_PLUGIN_LIBRARY_PATH");
    if (m_appDir.isEmpty())
        m_appDir = QByteArrayLiteral(EH_APP_DIR);
    qputenv("CORE_PLUGIN_LIBRARY_PATH", m_appDir);
    Change::setLanguage(QStringLiteral("en"));
    QVERIFY(!Change::catalogFile(QLatin1String(kContext)).isEmpty());
}

void tst_Dialog::cleanupTestCase()
{
    m_quiet.reset();
}

void tst_Dialog::init()
{
    m_service = m_fixture.serviceObject();
    QVERIFY(m_service);
    QVERIFY(service());
    m_window = newWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_Dialog::cleanup()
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

ExtendDialog* tst_Dialog::dialogOf(QWidget* window) const
{
    const QList<ExtendDialog*> all = dialogsOf(window);
    return all.size() == 1 ? all.first() : nullptr;
}

ExtendDialog* tst_Dialog::show691()
{
    if (!service()->checkValid(691, QStringLiteral("IDS_ERROR_691")))
        return nullptr;
    if (!plugin()->ShowWindow(m_window, m_window->geometry()))
        return nullptr;
    return dialogOf(m_window);
}

QByteArray tst_Dialog::runChild(const QString& function, const QStringList& env) const
{
    const ChildRun run = startChild(function, env);
    const bool passed
        = run.finished && run.exitCode == 0 && run.output.contains(" 0 failed, 0 skipped");
    return passed ? QByteArray() : childReport(run.output);
}

// The test binary once more, running `function` with `env` added.
tst_Dialog::ChildRun tst_Dialog::startChild(const QString& function, const QStringList& env) const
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

void tst_Dialog::showTrace()
{
    QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    TraceCapture trace;
    QVERIFY(plugin()->ShowWindow(m_window, m_window->geometry()));
    const QStringList expected = {
        traceEnterShort(QStringLiteral("ShowWindow")),
        traceEnter(QStringLiteral("createMainDialog")),
        traceEnter(QStringLiteral("createMainFrame")),
        traceExit(QStringLiteral("createMainFrame")),
        traceEnter(QStringLiteral("setLanguage")),
        traceExit(QStringLiteral("setLanguage")),
        traceExit(QStringLiteral("createMainDialog")),
        traceExit(QStringLiteral("ShowWindow")),
    };
    QCOMPARE(trace.normalized(), expected);
    // The time field is the time of day, to the millisecond.
    const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d: "));
    for (int i = 1; i < trace.lines().size(); ++i)
        QVERIFY2(time.match(trace.lines().at(i)).hasMatch(), qPrintable(trace.lines().at(i)));
    QVERIFY(dialogOf(m_window));
    QVERIFY(dialogOf(m_window)->isVisible());
}

// Also run by traceTimeInZone() in processes of their own, one per time zone.
void tst_Dialog::traceTimeIsLocal()
{
#ifdef Q_OS_WIN
    // Local time is the system's (GetLocalTime, which QTime::currentTime
    // reads), while the C runtime, and Qt's conversions through it, follow TZ.
    // Where the two agree this run cannot tell which one the trace took.
    if (qEnvironmentVariableIsSet("TZ")) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const int runtime = QDateTime::fromMSecsSinceEpoch(now.toMSecsSinceEpoch()).offsetFromUtc();
        if (runtime == QTimeZone::systemTimeZone().offsetFromUtc(now))
            QSKIP(qPrintable(QStringLiteral("The C runtime reads TZ=%1 as the system's own "
                                            "offset from UTC, %2 s, today")
                                 .arg(qEnvironmentVariable("TZ"))
                                 .arg(runtime)));
    }
#endif
    QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
    const QTime before = QTime::currentTime();
    TraceCapture trace;
    QVERIFY(plugin()->ShowWindow(m_window, m_window->geometry()));
    const QTime after = QTime::currentTime();
    if (after < before)
        QSKIP("Midnight passed during the show");
    QVERIFY(trace.lines().size() > 1);
    // The first line has no time field; the others carry the local time of day.
    const QTime stamped
        = QTime::fromString(trace.lines().at(1).left(12), QStringLiteral("hh:mm:ss:zzz"));
    QVERIFY2(stamped.isValid(), qPrintable(trace.lines().at(1)));
    QVERIFY2(before <= stamped && stamped <= after,
        qPrintable(QStringLiteral("%1 not within %2 .. %3")
                       .arg(stamped.toString(QStringLiteral("hh:mm:ss:zzz")),
                           before.toString(QStringLiteral("hh:mm:ss:zzz")),
                           after.toString(QStringLiteral("hh:mm:ss:zzz")))));
}

void tst_Dialog::traceTimeInZone_data()
{
    QTest::addColumn<QString>("zone");
#ifdef Q_OS_WIN
    // Windows has one time zone, the system's, which a test cannot move for
    // one process. TZ is read by the C runtime alone, in a form of its own
    // (a name of three letters, the hours west of UTC), and a zone name as
    // Unix-like shells pass on comes out as UTC, with US summer time. The
    // trace must keep to the system's time whatever TZ holds.
    QTest::newRow("UTC+5:45 in TZ") << "NPT-5:45";
    QTest::newRow("UTC-3:30 in TZ") << "NST3:30";
    QTest::newRow("UTC+14 in TZ") << "LIT-14";
    QTest::newRow("zone name in TZ") << "Asia/Kathmandu";
#else
    QTest::newRow("UTC") << "UTC";
    QTest::newRow("UTC+5:45") << "Asia/Kathmandu";
    QTest::newRow("UTC-3:30") << "America/St_Johns";
    QTest::newRow("UTC+14") << "Pacific/Kiritimati";
#endif
}

void tst_Dialog::traceTimeInZone()
{
    QFETCH(QString, zone);
    const ChildRun run
        = startChild(QStringLiteral("traceTimeIsLocal"), {QStringLiteral("TZ=") + zone});
    const QByteArray& output = run.output;
    QVERIFY2(run.finished && run.exitCode == 0, childReport(output).constData());
    QVERIFY2(output.contains("tst_Dialog::traceTimeIsLocal()"), output.constData());
    const QByteArray skip = "SKIP   : tst_Dialog::traceTimeIsLocal() ";
    const int skipped = output.indexOf(skip);
    if (skipped >= 0) {
        const int from = skipped + skip.size();
        QSKIP(output.mid(from, output.indexOf('\n', from) - from).constData());
    }
}

void tst_Dialog::showWithoutParent_data()
{
    QTest::addColumn<bool>("withArguments");
    QTest::addColumn<bool>("dialogUp");
    QTest::newRow("null parent, nothing shown") << true << false;
    QTest::newRow("null parent, dialog up") << true << true;
    QTest::newRow("no arguments, nothing shown") << false << false;
    QTest::newRow("no arguments, dialog up") << false << true;
}

void tst_Dialog::showWithoutParent()
{
    QFETCH(bool, withArguments);
    QFETCH(bool, dialogUp);

    QPointer<ExtendDialog> before;
    if (dialogUp) {
        before = show691();
        QVERIFY(before);
    }

    TraceCapture trace;
    const bool shown = withArguments ? plugin()->ShowWindow(nullptr, QRect(0, 0, 100, 100))
                                     : plugin()->ShowWindow();
    QVERIFY(!shown);

    const QStringList lines = trace.normalized();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), traceEnterShort(QStringLiteral("ShowWindow")));
    // Build time of day, then a blank before the colon after the file.
    const QRegularExpression nullInput(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d: ")
        + QRegularExpression::escape(kTraceFile)
        + QStringLiteral(" : ShowWindow, NULL Input Parameter$"));
    QVERIFY2(nullInput.match(lines.at(1)).hasMatch(), qPrintable(lines.at(1)));
    QCOMPARE(lines.at(2), traceExit(QStringLiteral("ShowWindow")));

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (dialogUp) {
        QVERIFY(before);
        QVERIFY(before->isVisible());
        QCOMPARE(dialogsOf(m_window).size(), 1);
    } else {
        QVERIFY(dialogsOf(m_window).isEmpty());
    }
    QCOMPARE(QApplication::topLevelWidgets().size(), dialogUp ? 2 : 1);
}

void tst_Dialog::windowFrame()
{
    ExtendDialog* dialog = show691();
    QVERIFY(dialog);
    DialogParts parts(dialog);
    QVERIFY(parts.complete());

    QCOMPARE(dialog->parentWidget(), m_window.data());
    QVERIFY(dialog->isWindow());
    QCOMPARE(dialog->windowType(), Qt::Dialog);
    const Qt::WindowFlags flags = dialog->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    // No help button, no minimise or maximise: Qt adds title and system menu
    // for a window with a close button, nothing else.
    for (Qt::WindowType unwanted : {Qt::WindowContextHelpButtonHint, Qt::WindowMinimizeButtonHint,
             Qt::WindowMaximizeButtonHint, Qt::WindowStaysOnTopHint, Qt::FramelessWindowHint,
             Qt::CustomizeWindowHint, Qt::WindowShadeButtonHint})
        QVERIFY2(!flags.testFlag(unwanted), QByteArray::number(int(unwanted), 16));

    const QSize size(385, 156);
    QCOMPARE(dialog->size(), size);
    QCOMPARE(dialog->minimumSize(), size);
    QCOMPARE(dialog->maximumSize(), size);
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(dialog->widgetType(), WIDGET_TYPE_MESSAGE);

    QCOMPARE(dialog->windowTitle(), QStringLiteral("Connection Error"));
    QCOMPARE(parts.title->text(), dialog->windowTitle());
    QVERIFY(parts.title->isVisible());

    // Centred over the main window.
    const QPoint offset = dialog->frameGeometry().center() - m_window->frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 2,
        qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
}

// What the user sees of the content, in either reading direction: the icon
// before the text with a 15 pixel gap and beside both lines, the code line
// under the message and starting where it starts, Diagnose before Cancel
// at the end of the row below, 9 pixels clear of the edges, all of it inside
// the dialog's fixed size.
void tst_Dialog::contentLayout_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

void tst_Dialog::contentLayout()
{
    QFETCH(Qt::LayoutDirection, direction);

    qApp->setLayoutDirection(direction);
    ExtendDialog* dialog = show691();
    QVERIFY(dialog);
    DialogParts parts(dialog);
    QVERIFY(parts.complete());
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    // The one content widget is the dialog's own child, below the title strip.
    QCOMPARE(parts.content->parentWidget(), static_cast<QWidget*>(dialog));
    QCOMPARE(dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
    QVERIFY(parts.content->geometry().top() >= parts.title->geometry().bottom());

    // Reading order as distances from the start edge of the content.
    const bool rtl = direction == Qt::RightToLeft;
    const int width = parts.content->width();
    const auto start = [&](QWidget* w) {
        const QRect r = w->geometry();
        return rtl ? width - 1 - r.right() : r.left();
    };
    const auto end = [&](QWidget* w) {
        const QRect r = w->geometry();
        return rtl ? width - 1 - r.left() : r.right();
    };
    const QRect icon = parts.icon->geometry();
    const QRect message = parts.message->geometry();
    const QRect code = parts.code->geometry();

    QCOMPARE(start(parts.icon), 9);
    QCOMPARE(start(parts.message) - end(parts.icon) - 1, 15);
    QCOMPARE(start(parts.code), start(parts.message));
    QVERIFY(code.top() > message.bottom());
    // Beside both lines, centred on them.
    QVERIFY(icon.center().y() >= message.top() && icon.center().y() <= code.bottom());
    QVERIFY(icon.top() >= 9);

    QVERIFY(end(parts.diagnose) < start(parts.cancel));
    QCOMPARE(end(parts.cancel), width - 1 - 9);
    QCOMPARE(parts.diagnose->geometry().top(), parts.cancel->geometry().top());
    QVERIFY(parts.diagnose->geometry().top() - code.bottom() - 1 >= 3);
    QVERIFY(parts.cancel->geometry().bottom() <= parts.content->height() - 1 - 9);

    // The fixed size (385 x 156 at 96 dpi, windowFrame) holds it all.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    for (QWidget* part :
        {static_cast<QWidget*>(parts.title), parts.content, static_cast<QWidget*>(parts.icon),
            static_cast<QWidget*>(parts.message), static_cast<QWidget*>(parts.code),
            static_cast<QWidget*>(parts.diagnose), static_cast<QWidget*>(parts.cancel)}) {
        const QRect inDialog(part->mapTo(dialog, QPoint(0, 0)), part->size());
        QVERIFY2(dialog->rect().contains(inDialog), qPrintable(part->metaObject()->className()));
    }
}

void tst_Dialog::labelsAndButtons()
{
    ExtendDialog* dialog = show691();
    QVERIFY(dialog);
    DialogParts parts(dialog);
    QVERIFY(parts.complete());

    QVERIFY(parts.message->wordWrap());
    QCOMPARE(parts.message->alignment(), Qt::Alignment(Qt::AlignLeft));
    QCOMPARE(parts.message->textFormat(), Qt::PlainText);
    QCOMPARE(parts.code->alignment(), Qt::Alignment(Qt::AlignLeft));

    QCOMPARE(parts.diagnose->objectName(), QStringLiteral("ErrorHandle_buttonDiagnose"));
    QCOMPARE(parts.cancel->objectName(), QStringLiteral("ErrorHandle_buttonCancel"));
    QVERIFY(parts.diagnose->isDefault());
    QVERIFY(!parts.cancel->isDefault());

    // Creation order, which is also the focus chain.
    const QObjectList children = parts.content->children();
    QList<QObject*> widgets;
    for (QObject* child : children) {
        if (child->isWidgetType())
            widgets << child;
    }
    const QList<QObject*> order
        = {parts.icon, parts.message, parts.code, parts.cancel, parts.diagnose};
    QCOMPARE(widgets, order);

    QWidget* next = parts.cancel->nextInFocusChain();
    while (next && next != parts.diagnose && next != parts.cancel && !next->isWindow())
        next = next->nextInFocusChain();
    QCOMPARE(next, static_cast<QWidget*>(parts.diagnose));
    // Tab from Cancel lands on Diagnose: the labels take no focus.
    QCOMPARE(parts.icon->focusPolicy(), Qt::NoFocus);
    QCOMPARE(parts.message->focusPolicy(), Qt::NoFocus);
    QCOMPARE(parts.code->focusPolicy(), Qt::NoFocus);
}

void tst_Dialog::focusOnDiagnose()
{
    ExtendDialog* dialog = show691();
    QVERIFY(dialog);
    DialogParts parts(dialog);
    QVERIFY(parts.complete());
    QCOMPARE(dialog->focusWidget(), static_cast<QWidget*>(parts.diagnose));
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(parts.diagnose));
}

void tst_Dialog::texts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("diagnose");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("codeLine");

    QTest::newRow("English") << "en"
                             << "Connection Error"
                             << "&Diagnose"
                             << "&Cancel" << catalogText("en", "IDS_ERROR_691")
                             << "Error code: 691";
    for (const char* language : {"de", "ar"}) {
        const QString lang = QLatin1String(language);
        QTest::newRow(language == QByteArray("de") ? "German" : "Arabic")
            << lang << catalogText(lang, "IDS_TITLE_NAME")
            << catalogText(lang, "IDS_BUTTON_DIAGNOSE") << catalogText(lang, "IDS_BUTTON_CANCEL")
            << catalogText(lang, "IDS_ERROR_691")
            << catalogText(lang, "IDS_ERROR_CODE") + QStringLiteral(" 691");
    }
}

void tst_Dialog::texts()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, diagnose);
    QFETCH(QString, cancel);
    QFETCH(QString, message);
    QFETCH(QString, codeLine);
    QVERIFY(!title.isEmpty() && !message.isEmpty());
    QVERIFY(message != QLatin1String("IDS_ERROR_691"));

    Change::setLanguage(language);
    ExtendDialog* dialog = show691();
    QVERIFY(dialog);
    DialogParts parts(dialog);
    QVERIFY(parts.complete());

    QCOMPARE(dialog->windowTitle(), title);
    QCOMPARE(parts.title->text(), title);
    QCOMPARE(parts.diagnose->text(), diagnose);
    QCOMPARE(parts.cancel->text(), cancel);
    QCOMPARE(parts.message->text(), message);
    QCOMPARE(parts.code->text(), codeLine);
    QCOMPARE(parts.icon->accessibleName(), catalogText(language, "IDS_ICON_WARNING"));
}

// The code line writes every code a host may report, in decimal; with
// nothing reported (code 0 is refused) it reads 0 and the message is empty.
void tst_Dialog::codeLine_data()
{
    QTest::addColumn<bool>("report");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("decimal");

    for (const Rows::ErrorCode& row : Rows::errorCodes())
        QTest::newRow(row.name) << true << row.code << QString::fromLatin1(row.decimal);
    QTest::newRow("nothing reported") << false << 0 << "0";
    QTest::newRow("code 0 refused") << true << 0 << "0";
}

void tst_Dialog::codeLine()
{
    QFETCH(bool, report);
    QFETCH(int, code);
    QFETCH(QString, decimal);

    if (report)
        QCOMPARE(service()->checkValid(code, QStringLiteral("IDS_ERROR_691")), code != 0);
    QVERIFY(plugin()->ShowWindow(m_window, QRect()));
    DialogParts parts(dialogOf(m_window));
    QVERIFY(parts.complete());
    QVERIFY(parts.dialog->isVisible());
    QCOMPARE(parts.code->text(), QStringLiteral("Error code: ") + decimal);
    if (code == 0)
        QCOMPARE(parts.message->text(), QString());
}

void tst_Dialog::messages_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("translated key") << "IDS_ERROR_691" << catalogText("en", "IDS_ERROR_691");
    QTest::newRow("key without translation shown as it is") << "IDS_ERROR_999"
                                                            << "IDS_ERROR_999";
    QTest::newRow("plain text shown as it is") << "Line dropped."
                                               << "Line dropped.";
    QTest::newRow("empty") << ""
                           << "";
    const QString big = longMessage(100 * 1024);
    // Only what the dialog can show: a prefix of 2000 characters, the last
    // one an ellipsis.
    QTest::newRow("100 KB") << big << big.left(1999) + QChar(0x2026);
    const QString hebrew = QString::fromUtf8("החיבור נכשל. בדוק את שם המשתמש והסיסמה ונסה שוב.");
    QTest::newRow("right-to-left script") << hebrew << hebrew;
    const QString markup = QStringLiteral("<b>not bold</b> & <a href=\"x\">no link</a>");
    QTest::newRow("markup stays text") << markup << markup;
}

void tst_Dialog::messages()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);

    QVERIFY(service()->checkValid(678, message));
    QVERIFY(plugin()->ShowWindow(m_window, m_window->geometry()));
    DialogParts parts(dialogOf(m_window));
    QVERIFY(parts.complete());
    QVERIFY(parts.dialog->isVisible());
    QCOMPARE(parts.message->text(), shown);
    QCOMPARE(parts.message->textFormat(), Qt::PlainText);
    QCOMPARE(parts.code->text(), QStringLiteral("Error code: 678"));
    QCOMPARE(parts.dialog->size(), QSize(385, 156));
    // Painting the text is where a huge or unusual text would fail.
    QVERIFY(!parts.dialog->grab().isNull());
}

void tst_Dialog::translationKeptOnRepeat()
{
    const QString english = catalogText(QStringLiteral("en"), QStringLiteral("IDS_ERROR_691"));
    ExtendDialog* first = show691();
    QVERIFY(first);
    QCOMPARE(DialogParts(first).message->text(), english);

    // The translated text is looked up again and has no entry of its own.
    QVERIFY(plugin()->ShowWindow(m_window, QRect()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DialogParts second(dialogOf(m_window));
    QVERIFY(second.complete());
    QCOMPARE(second.message->text(), english);
    QCOMPARE(second.code->text(), QStringLiteral("Error code: 691"));
}

void tst_Dialog::catalogMessagesFit_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    for (const char* language : {"en", "de", "ar"}) {
        for (const QString& key : catalogErrorKeys(QLatin1String(language)))
            QTest::addRow("%s %s", language, qPrintable(key))
                << QString::fromLatin1(language) << key;
    }
}

// Every message the catalogs ship is read whole in the fixed-size dialog.
void tst_Dialog::catalogMessagesFit()
{
    QFETCH(QString, language);
    QFETCH(QString, key);

    Change::setLanguage(language);
    QVERIFY(service()->checkValid(691, key));
    QVERIFY(plugin()->ShowWindow(m_window, QRect()));
    DialogParts parts(dialogOf(m_window));
    QVERIFY(parts.complete());
    QCOMPARE(parts.message->text(), catalogText(language, key));

    QLabel* label = parts.message;
    // A measure of the text as users see it, in a user-interface font that
    // has its letters (as a desktop's does for the catalogs' languages), not
    // of stand-ins from other fonts.
    const QRawFont font = QRawFont::fromFont(label->font());
    for (const uint code : label->text().toUcs4())
        QVERIFY2(font.supportsCharacter(code),
            qPrintable(QStringLiteral("The dialog's font here, %1, has no U+%2")
                           .arg(font.familyName())
                           .arg(code, 4, 16, QLatin1Char('0'))));
    const int needed = label->heightForWidth(label->width());
    QVERIFY2(needed <= label->height(),
        qPrintable(QStringLiteral("needs %1 px, has %2 x %3 px")
                       .arg(needed)
                       .arg(label->width())
                       .arg(label->height())));
    QVERIFY(label->toolTip().isEmpty());
    const QRect inside = parts.content->rect();
    QVERIFY(inside.contains(parts.code->geometry()));
    QVERIFY(parts.code->height() >= parts.code->sizeHint().height());

    // The notice of a failed Diagnose is shipped text as well, and must not
    // push the message out of its room.
    AppFolder withoutTool;
    QVERIFY(withoutTool.isValid());
    withoutTool.activate();
    QTest::mouseClick(parts.diagnose, Qt::LeftButton);
    QVERIFY(parts.dialog && parts.dialog->isVisible());
    auto* notice = parts.dialog->findChild<QLabel*>(QStringLiteral("ErrorHandle_labelNotice"));
    QVERIFY(notice);
    QCoreApplication::processEvents();
    QVERIFY2(notice->heightForWidth(notice->width()) <= notice->height(),
        qPrintable(QStringLiteral("notice needs %1 px, has %2 x %3 px")
                       .arg(notice->heightForWidth(notice->width()))
                       .arg(notice->width())
                       .arg(notice->height())));
    QVERIFY(inside.contains(notice->geometry()));
    QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
        qPrintable(QStringLiteral("with the notice the message needs %1 px, has %2 px")
                       .arg(label->heightForWidth(label->width()))
                       .arg(label->height())));
    QVERIFY(inside.contains(parts.code->geometry()));
    QVERIFY(inside.contains(parts.diagnose->geometry()));
}

void tst_Dialog::catalogMessagesFitAtDpi_data()
{
    QTest::addColumn<QString>("dpi");
    QTest::newRow("120 DPI (125 %)") << "120";
    QTest::newRow("144 DPI (150 %)") << "144";
}

// The same at the scalings Windows laptops ship with, where Qt 5 leaves the
// pixels alone and only the fonts grow (the suite itself runs at 96 DPI).
void tst_Dialog::catalogMessagesFitAtDpi()
{
    QFETCH(QString, dpi);
    const QByteArray failure
        = runChild(QStringLiteral("catalogMessagesFit"), {QStringLiteral("QT_FONT_DPI=") + dpi});
    QVERIFY2(failure.isEmpty(), failure.constData());
}

// Run by dialogScalesWithDpi() in a process of its own.
void tst_Dialog::dialogAtDpi()
{
    const QByteArray expected = qgetenv("EH_EXPECT_LAYOUT");
    if (expected.isEmpty())
        QSKIP("Run by dialogScalesWithDpi()");
    const QList<QByteArray> numbers = expected.split(' ');
    QCOMPARE(numbers.size(), 3);
    const QSize size(numbers.at(0).toInt(), numbers.at(1).toInt());
    const int icon = numbers.at(2).toInt();

    DialogParts parts(show691());
    QVERIFY(parts.complete());
    QCOMPARE(parts.dialog->size(), size);
    QCOMPARE(parts.dialog->minimumSize(), size);
    QCOMPARE(parts.dialog->maximumSize(), size);
    QCOMPARE(parts.icon->size(), QSize(icon, icon));
    const QPixmap pixmap = parts.icon->pixmap(Qt::ReturnByValue);
    QVERIFY(!pixmap.isNull());
    const QSizeF logical = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
    QCOMPARE(qRound(qMax(logical.width(), logical.height())), icon);

    const QRect inside = parts.content->rect();
    QVERIFY(parts.message->heightForWidth(parts.message->width()) <= parts.message->height());
    for (QWidget* widget : {static_cast<QWidget*>(parts.code),
             static_cast<QWidget*>(parts.diagnose), static_cast<QWidget*>(parts.cancel)})
        QVERIFY2(inside.contains(widget->geometry()), widget->metaObject()->className());
    QVERIFY(parts.title->height() >= parts.title->sizeHint().height());
}

void tst_Dialog::dialogScalesWithDpi_data()
{
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<QString>("layout"); // width height icon
    // Qt 6 always scales by itself: there the window keeps its logical size.
    const bool qtScales = QT_VERSION_MAJOR >= 6;
    QTest::newRow("96 DPI") << QStringList {"QT_FONT_DPI=96"} << "385 156 48";
    QTest::newRow("120 DPI") << QStringList {"QT_FONT_DPI=120"}
                             << (qtScales ? "385 156 48" : "481 195 60");
    QTest::newRow("144 DPI") << QStringList {"QT_FONT_DPI=144"}
                             << (qtScales ? "385 156 48" : "578 234 72");
    // Qt scales the window itself: its logical size stays.
    QTest::newRow("QT_SCALE_FACTOR 2") << QStringList {"QT_SCALE_FACTOR=2"} << "385 156 48";
    QTest::newRow("144 DPI, Qt's high-DPI scaling on")
        << QStringList {"QT_FONT_DPI=144", "QT_ENABLE_HIGHDPI_SCALING=1"} << "385 156 48";
}

void tst_Dialog::dialogScalesWithDpi()
{
    QFETCH(QStringList, env);
    QFETCH(QString, layout);
    const QByteArray failure = runChild(
        QStringLiteral("dialogAtDpi"), env << QStringLiteral("EH_EXPECT_LAYOUT=") + layout);
    QVERIFY2(failure.isEmpty(), failure.constData());
}

// How the host sets Qt's scaling up, read by a child before its
// application object exists (where a host sets it).
const char kScalingAttributeVar[] = "EH_TEST_HIGH_DPI_ATTRIBUTE";
const char kRoundingPolicyVar[] = "EH_TEST_ROUNDING_POLICY";
// What a child of everyModeAndScale() expects: "ratio dpi".
const char kExpectScaleVar[] = "EH_EXPECT_SCALE";
// Left to right, with umlauts and longer words, and right to left.
constexpr const char* kScaleLanguages[] = {"en", "de", "ar"};

void tst_Dialog::initMain()
{
#if QT_VERSION_MAJOR < 6
    if (qEnvironmentVariableIsSet(kScalingAttributeVar))
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
#endif
    const QByteArray policy = qgetenv(kRoundingPolicyVar);
    if (!policy.isEmpty()) {
        const QMetaEnum names = QMetaEnum::fromType<Qt::HighDpiScaleFactorRoundingPolicy>();
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
            Qt::HighDpiScaleFactorRoundingPolicy(names.keyToValue(policy.constData())));
    }
}

// Run by everyModeAndScale() in a process of its own, a row a language:
// every catalog message, in whatever scaling the process was started with.
void tst_Dialog::catalogAtScale_data()
{
    if (qgetenv(kExpectScaleVar).split(' ').size() != 2)
        QSKIP("Run by everyModeAndScale()");
    QTest::addColumn<QString>("language");
    for (const char* language : kScaleLanguages)
        QTest::newRow(language) << QString::fromLatin1(language);
}

void tst_Dialog::catalogAtScale()
{
    QFETCH(QString, language);
    const QList<QByteArray> expected = qgetenv(kExpectScaleVar).split(' ');
    const qreal dpr = expected.at(0).toDouble();
    const int dpi = expected.at(1).toInt();
    Change::setLanguage(language);

    // The sizes are given for 96 DPI; on the screen the dialog stands to its
    // text as it does there.
    const auto at96 = [dpi](int pixels) { return qRound(pixels * dpi / 96.0); };
    const QSize logical(at96(385), at96(156));
    const int icon = at96(48);
    const QStringList keys = catalogErrorKeys(language);
    QVERIFY(!keys.isEmpty());
    for (const QString& key : keys) {
        const QByteArray where = (language + QLatin1Char(' ') + key).toLatin1();
        QVERIFY(service()->checkValid(key.mid(10).toInt(), key));
        QVERIFY(plugin()->ShowWindow(m_window, m_window->geometry()));
        DialogParts parts(newestDialog(m_window));
        QVERIFY2(parts.complete(), where.constData());
        QCOMPARE(parts.message->text(), catalogText(language, key));
        if (key == keys.first()) {
            // The mode is the one the row names.
            QCOMPARE(parts.dialog->devicePixelRatioF(), dpr);
            QCOMPARE(parts.dialog->logicalDpiY(), dpi);
            QCOMPARE(parts.message->logicalDpiY(), dpi);
            QCOMPARE(parts.dialog->size(), logical);
            QCOMPARE(parts.dialog->grab().size(),
                QSize(qRound(logical.width() * dpr), qRound(logical.height() * dpr)));
            const int margin = at96(9);
            QCOMPARE(parts.main->contentsMargins(), QMargins(margin, margin, margin, margin));
            QCOMPARE(parts.icon->size(), QSize(icon, icon));
            const QPixmap pixmap = parts.icon->pixmap(Qt::ReturnByValue);
            QCOMPARE(pixmap.devicePixelRatio(), dpr);
            QCOMPARE(pixmap.size(), QSize(qRound(icon * dpr), qRound(icon * dpr)));
        }
        QCOMPARE(parts.dialog->size(), logical);
        QLabel* label = parts.message;
        const int needed = label->heightForWidth(label->width());
        QVERIFY2(needed <= label->height(),
            qPrintable(QStringLiteral("%1 needs %2 px, has %3 x %4 px")
                           .arg(QLatin1String(where))
                           .arg(needed)
                           .arg(label->width())
                           .arg(label->height())));
        QVERIFY2(label->toolTip().isEmpty(), where.constData());
        const QRect inside = parts.content->rect();
        QVERIFY2(!label->geometry().intersects(parts.code->geometry()), where.constData());
        QVERIFY2(parts.code->height() >= parts.code->sizeHint().height(), where.constData());
        for (QWidget* widget : {static_cast<QWidget*>(parts.code),
                 static_cast<QWidget*>(parts.diagnose), static_cast<QWidget*>(parts.cancel)}) {
            QVERIFY2(inside.contains(widget->geometry()),
                (where + ' ' + widget->metaObject()->className()).constData());
        }
        for (QPushButton* button : {parts.diagnose, parts.cancel}) {
            QVERIFY2(button->width() >= button->minimumSizeHint().width()
                    && button->height() >= button->minimumSizeHint().height(),
                (where + ' ' + button->objectName().toLatin1()).constData());
        }
        plugin()->Release();
        settleEvents();
    }
}

namespace {

// One way a host sets scaling up, and what Qt makes of a scale with it.
struct ScalingMode
{
    enum class Kind
    {
        Unscaled, // the screen's DPI, a ratio of 1
        Rounded, // Qt's scaling from the screen's DPI, rounded by the policy
        Factor, // QT_SCALE_FACTOR on a 96 DPI screen
        ScreenFactor, // QT_SCREEN_SCALE_FACTORS matching the screen's DPI
    };
    QByteArray name;
    QStringList env;
    Kind kind;
    Qt::HighDpiScaleFactorRoundingPolicy policy = Qt::HighDpiScaleFactorRoundingPolicy::Round;
};

qreal roundedRatio(qreal scale, Qt::HighDpiScaleFactorRoundingPolicy policy)
{
    using P = Qt::HighDpiScaleFactorRoundingPolicy;
    switch (policy) {
    case P::Ceil:
        return std::ceil(scale);
    case P::Floor:
        return std::floor(scale);
    case P::RoundPreferFloor:
        return scale - std::floor(scale) > 0.5 ? std::ceil(scale) : std::floor(scale);
    case P::PassThrough:
        return scale;
    default:
        return std::round(scale);
    }
}

// The device pixel ratio and the fonts' logical DPI Qt gives at `scale`.
QPair<qreal, int> qtFigures(const ScalingMode& mode, qreal scale)
{
    switch (mode.kind) {
    case ScalingMode::Kind::Unscaled:
        return {1.0, qRound(96 * scale)};
    case ScalingMode::Kind::Rounded: {
        const qreal ratio = qMax<qreal>(1.0, roundedRatio(scale, mode.policy));
        // What the rounding leaves goes into the fonts; Qt 5 keeps them at
        // no less than 96 DPI.
        qreal dpi = 96 * scale / ratio;
        if (QT_VERSION_MAJOR < 6)
            dpi = qMax<qreal>(96, dpi);
        return {ratio, qRound(dpi)};
    }
    case ScalingMode::Kind::Factor:
        return {scale, 96};
    case ScalingMode::Kind::ScreenFactor:
        return {scale, 96};
    }
    return {1.0, 96};
}

QList<ScalingMode> scalingModes()
{
    using K = ScalingMode::Kind;
    using P = Qt::HighDpiScaleFactorRoundingPolicy;
    const QString attribute = QLatin1String(kScalingAttributeVar) + QLatin1String("=1");
    const QString api = QLatin1String(kRoundingPolicyVar) + QLatin1Char('=');
    const QString on = QStringLiteral("QT_ENABLE_HIGHDPI_SCALING=1");
    const QString env = QStringLiteral("QT_SCALE_FACTOR_ROUNDING_POLICY=");
    QList<ScalingMode> modes;
#if QT_VERSION_MAJOR < 6
    modes.append({"no scaling", {}, K::Unscaled});
    modes.append({"AA_EnableHighDpiScaling", {attribute}, K::Rounded});
    modes.append({"QT_ENABLE_HIGHDPI_SCALING", {on}, K::Rounded});
#else
    modes.append({"default", {}, K::Rounded, P::PassThrough});
    modes.append({"QT_ENABLE_HIGHDPI_SCALING=0", {"QT_ENABLE_HIGHDPI_SCALING=0"}, K::Unscaled});
#endif
    modes.append({"QT_SCALE_FACTOR", {}, K::Factor});
    modes.append({"QT_SCREEN_SCALE_FACTORS", {}, K::ScreenFactor});
    const QMetaEnum names = QMetaEnum::fromType<Qt::HighDpiScaleFactorRoundingPolicy>();
    for (const P policy : {P::Round, P::Ceil, P::Floor, P::RoundPreferFloor, P::PassThrough}) {
        const QByteArray name = names.valueToKey(int(policy));
        // Qt 5 rounds only where its scaling is on.
        QStringList byApi {api + QLatin1String(name)};
        QStringList byEnv {env + QLatin1String(name)};
        if (QT_VERSION_MAJOR < 6) {
            byApi << attribute;
            byEnv << on;
        }
        modes.append({"policy " + name + " (API)", byApi, K::Rounded, policy});
        modes.append(
            {"policy " + name + " (QT_SCALE_FACTOR_ROUNDING_POLICY)", byEnv, K::Rounded, policy});
    }
    return modes;
}

} // namespace

void tst_Dialog::everyModeAndScale_data()
{
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<QString>("language");
    for (const ScalingMode& mode : scalingModes()) {
        for (const int percent : {100, 125, 150, 175, 200, 225}) {
            const qreal scale = percent / 100.0;
            const QString screenDpi = QString::number(qRound(96 * scale));
            QStringList env = mode.env;
            switch (mode.kind) {
            case ScalingMode::Kind::Factor:
                env << QStringLiteral("QT_FONT_DPI=96")
                    << QStringLiteral("QT_SCALE_FACTOR=") + QString::number(scale);
                break;
            case ScalingMode::Kind::ScreenFactor:
                env << QStringLiteral("QT_FONT_DPI=") + screenDpi
                    << QStringLiteral("QT_SCREEN_SCALE_FACTORS=") + QString::number(scale);
                break;
            default:
                env << QStringLiteral("QT_FONT_DPI=") + screenDpi;
            }
            const QPair<qreal, int> figures = qtFigures(mode, scale);
            env << QLatin1String(kExpectScaleVar) + QLatin1Char('=')
                    + QStringLiteral("%1 %2").arg(figures.first).arg(figures.second);
            for (const char* language : kScaleLanguages) {
                QTest::addRow("%s, %d %%, %s", mode.name.constData(), percent, language)
                    << env << QString::fromLatin1(language);
            }
        }
    }
}

// Every shipped message whole, with the code line and both buttons, however
// the host set scaling up and at each scale Windows offers; the dialog's
// size on the screen and its icon's pixels follow the fonts' DPI.
void tst_Dialog::everyModeAndScale()
{
    QFETCH(QStringList, env);
    QFETCH(QString, language);
    // One child a mode and scale, whose rows are the languages: the rows of
    // one mode and scale follow each other, and the first starts it.
    if (env != m_scaleChildEnv) {
        m_scaleChildEnv = env;
        m_scaleChild = startChild(QStringLiteral("catalogAtScale"), env);
    }
    const QByteArray row = language.toLatin1();
    QVERIFY2(m_scaleChild.finished
            && m_scaleChild.output.contains("PASS   : tst_Dialog::catalogAtScale(" + row + ')'),
        childReport(rowOutput(m_scaleChild.output, "catalogAtScale", row)).constData());
}

void tst_Dialog::buttonsStayReachable_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("a paragraph") << longMessage(600);
    QTest::newRow("100 KB") << longMessage(100 * 1024);
    QTest::newRow("one unbroken word") << QString(400, QLatin1Char('x'));
}

// However long the message, the code line and both buttons stay whole.
void tst_Dialog::buttonsStayReachable()
{
    QFETCH(QString, message);
    QVERIFY(service()->checkValid(691, message));
    QVERIFY(plugin()->ShowWindow(m_window, QRect()));
    DialogParts parts(dialogOf(m_window));
    QVERIFY(parts.complete());
    QCOMPARE(parts.dialog->size(), QSize(385, 156));

    const QRect inside = parts.content->rect();
    for (QWidget* widget : {static_cast<QWidget*>(parts.diagnose),
             static_cast<QWidget*>(parts.cancel), static_cast<QWidget*>(parts.code)}) {
        QVERIFY2(inside.contains(widget->geometry()), widget->metaObject()->className());
        QVERIFY(widget->height() >= widget->minimumSizeHint().height());
    }
    QVERIFY(!parts.message->geometry().intersects(parts.code->geometry()));
    QVERIFY(parts.message->geometry().right() <= inside.right());
}

void tst_Dialog::icon_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("logical");
    QTest::newRow("16x16 grows to the box") << QSize(16, 16) << QSize(48, 48);
    QTest::newRow("48x48 as it is") << QSize(48, 48) << QSize(48, 48);
    QTest::newRow("256x256 shrinks to the box") << QSize(256, 256) << QSize(48, 48);
    QTest::newRow("64x32 keeps its aspect") << QSize(64, 32) << QSize(48, 24);
    QTest::newRow("32x64 keeps its aspect") << QSize(32, 64) << QSize(24, 48);
}

void tst_Dialog::icon()
{
    QFETCH(QSize, source);
    QFETCH(QSize, logical);

    AppFolder folder(AppFolder::Contents::CopyOfBuild);
    QVERIFY(folder.isValid());
    const QRgb colour = qRgb(0x12, 0x80, 0xc0);
    QVERIFY(folder.write(QStringLiteral("warning.png"), pngOf(source, colour)));
    folder.activate();

    DialogParts parts(show691());
    QVERIFY(parts.complete());
    QCOMPARE(parts.icon->size(), QSize(48, 48));
    QCOMPARE(parts.icon->minimumSize(), QSize(48, 48));
    QCOMPARE(parts.icon->maximumSize(), QSize(48, 48));

    const QPixmap pixmap = parts.icon->pixmap(Qt::ReturnByValue);
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.devicePixelRatio(), parts.dialog->devicePixelRatioF());
    QCOMPARE(pixmap.size() / pixmap.devicePixelRatio(), logical);
    // Read from our folder, not from the build's.
    const QImage image = pixmap.toImage();
    QCOMPARE(image.pixel(image.width() / 2, image.height() / 2), colour);
}

void tst_Dialog::iconFollowsTheFile_data()
{
    QTest::addColumn<qint64>("shiftMs");
    QTest::addColumn<QString>("below");
    QTest::newRow("a millisecond later") << qint64(1) << QString();
    QTest::newRow("a second later") << qint64(1000) << QString();
    QTest::newRow("a day earlier") << qint64(-24 * 3600 * 1000) << QString();
    // Longer than Windows' 260 characters of a path.
    const QString level = QStringLiteral("d").repeated(80);
    const QString deep = QStringList {level, level, level, level}.join(QLatin1Char('/'));
    QTest::newRow("a millisecond later, deep folder") << qint64(1) << deep;
    QTest::newRow("a day earlier, deep folder") << qint64(-24 * 3600 * 1000) << deep;
}

// The icon is kept for the next dialogs, and a new file of the same size in
// its place is told from the old one by when it was written.
void tst_Dialog::iconFollowsTheFile()
{
    QFETCH(qint64, shiftMs);
    QFETCH(QString, below);
    AppFolder folder(AppFolder::Contents::CopyOfBuild, below);
    QVERIFY(folder.isValid());
    const QRgb first = qRgb(0xc0, 0x20, 0x20);
    const QRgb second = qRgb(0x20, 0x20, 0xc0);
    const QByteArray firstPng = pngOf(QSize(48, 48), first);
    const QByteArray secondPng = pngOf(QSize(48, 48), second);
    // Only the time can tell them apart.
    QCOMPARE(secondPng.size(), firstPng.size());
    QVERIFY(folder.write(QStringLiteral("warning.png"), firstPng));
    folder.activate();
    const QString path = folder.dataFile(QStringLiteral("warning.png"));
    QVERIFY(below.isEmpty() || path.size() > 300);
    const QDateTime written = QFileInfo(path).lastModified();

    auto shownColour = [this] {
        DialogParts parts(show691());
        const QImage image
            = parts.complete() ? parts.icon->pixmap(Qt::ReturnByValue).toImage() : QImage();
        const QRgb colour = image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2);
        plugin()->Hide();
        return colour;
    };
    QCOMPARE(shownColour(), first);
    QCOMPARE(shownColour(), first);

    QVERIFY(folder.write(QStringLiteral("warning.png"), secondPng));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(written.addMSecs(shiftMs), QFileDevice::FileModificationTime));
    }
    QCOMPARE(QFileInfo(path).lastModified(), written.addMSecs(shiftMs));
    QCOMPARE(shownColour(), second);
}

void tst_Dialog::brokenIcon_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("present");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("zero bytes") << QByteArray() << true;
    QByteArray noise(4096, Qt::Uninitialized);
    QRandomGenerator random(691);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    QTest::newRow("random bytes") << noise << true;
    QTest::newRow("PNG signature, then nothing")
        << pngOf(QSize(48, 48), qRgb(1, 2, 3)).left(8) << true;
}

void tst_Dialog::brokenIcon()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, present);

    AppFolder folder(AppFolder::Contents::CopyOfBuild);
    QVERIFY(folder.isValid());
    if (present)
        QVERIFY(folder.write(QStringLiteral("warning.png"), bytes));
    else
        QVERIFY(folder.remove(QStringLiteral("warning.png")));
    folder.activate();

    DialogParts parts(show691());
    QVERIFY(parts.complete());
    QVERIFY(parts.dialog->isVisible());
    QVERIFY(parts.icon->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(parts.icon->size(), QSize(48, 48));
    // The text keeps its place beside the empty icon.
    QVERIFY(parts.message->geometry().left() >= parts.icon->geometry().right() + 15);
    QCOMPARE(
        parts.message->text(), catalogText(QStringLiteral("en"), QStringLiteral("IDS_ERROR_691")));
}

void tst_Dialog::hostileIcon_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("logical"); // invalid: the empty icon
    const QByteArray large = pngOf(QSize(256, 256), qRgb(0x12, 0x80, 0xc0));
    QTest::newRow("header claims 20000 x 20000") << "file" << pngBomb(20000) << QSize();
    QTest::newRow("1025 x 1025, over the limit")
        << "file" << pngOf(QSize(1025, 1025), qRgb(0x12, 0x80, 0xc0)) << QSize();
    QTest::newRow("1024 x 1024, the largest taken")
        << "file" << pngOf(QSize(1024, 1024), qRgb(0x12, 0x80, 0xc0)) << QSize(48, 48);
    QTest::newRow("FIFO") << "fifo" << QByteArray() << QSize();
    QTest::newRow("folder") << "folder" << QByteArray() << QSize();
    QTest::newRow("truncated PNG") << "file" << large.left(large.size() / 2) << QSize();
    QTest::newRow("not an image") << "file" << QByteArray("Connection lost\n") << QSize();
    QTest::newRow("16 px still grows to the box")
        << "file" << pngOf(QSize(16, 16), qRgb(0x12, 0x80, 0xc0)) << QSize(48, 48);
    QTest::newRow("256 px still shrinks to the box") << "file" << large << QSize(48, 48);
    QImage picture(QSize(64, 32), QImage::Format_RGB32);
    picture.fill(qRgb(0x12, 0x80, 0xc0));
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    QTest::newRow("BMP named .png still loads") << "file" << bmp << QSize(48, 24);
}

// The icon file is read from the host's folder and may be anything: what
// cannot be a sane icon gives the empty 48 x 48 icon, and nothing blocks.
void tst_Dialog::hostileIcon()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, logical);

    AppFolder folder(AppFolder::Contents::CopyOfBuild);
    QVERIFY(folder.isValid());
    const QString icon = folder.dataFile(QStringLiteral("warning.png"));
    QVERIFY(folder.remove(QStringLiteral("warning.png")));
    if (kind == QLatin1String("file")) {
        QVERIFY(folder.write(QStringLiteral("warning.png"), bytes));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(icon));
    } else {
#ifdef Q_OS_UNIX
        QCOMPARE(::mkfifo(QFile::encodeName(icon).constData(), 0600), 0);
#else
        QSKIP("No FIFOs here");
#endif
    }
    folder.activate();

    DialogParts parts(show691());
    QVERIFY(parts.complete());
    QVERIFY(parts.dialog->isVisible());
    QCOMPARE(parts.icon->size(), QSize(48, 48));
    const QPixmap pixmap = parts.icon->pixmap(Qt::ReturnByValue);
    if (!logical.isValid()) {
        QVERIFY(pixmap.isNull());
        return;
    }
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.size() / pixmap.devicePixelRatio(), logical);
    const QImage image = pixmap.toImage();
    QCOMPARE(image.pixel(image.width() / 2, image.height() / 2), qRgb(0x12, 0x80, 0xc0));
}

// Also run by iconAtScaleFactor2() in a process of its own at scale factor 2.
void tst_Dialog::iconFollowsDevicePixelRatio()
{
    ExtendDialog* dialog = show691();
    QVERIFY(dialog);
    DialogParts parts(dialog);
    QVERIFY(parts.complete());

    const QByteArray expected = qgetenv(kExpectDprVar);
    if (!expected.isEmpty())
        QCOMPARE(dialog->devicePixelRatioF(), expected.toDouble());

    const QPixmap pixmap = parts.icon->pixmap(Qt::ReturnByValue);
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.devicePixelRatio(), dialog->devicePixelRatioF());
    const QSizeF logical = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
    QVERIFY(logical.width() <= 48 && logical.height() <= 48);
    QVERIFY(qFuzzyCompare(qMax(logical.width(), logical.height()), 48.0));
    QCOMPARE(parts.icon->size(), QSize(48, 48));
}

void tst_Dialog::iconAtScaleFactor2()
{
    if (!qEnvironmentVariableIsEmpty(kExpectDprVar))
        QSKIP("Already the scaled run");

    const ChildRun run = startChild(QStringLiteral("iconFollowsDevicePixelRatio"),
        {QStringLiteral("QT_SCALE_FACTOR=2"), QLatin1String(kExpectDprVar) + QStringLiteral("=2")});
    QVERIFY2(run.finished && run.exitCode == 0, run.output.constData());
    QVERIFY2(run.output.contains("PASS   : tst_Dialog::iconFollowsDevicePixelRatio()"),
        run.output.constData());
}

void tst_Dialog::enterRunsDiagnose_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
}

void tst_Dialog::enterRunsDiagnose()
{
    QFETCH(int, key);

    AppFolder folder(AppFolder::Contents::CopyOfBuild);
    QVERIFY(folder.activateWithRecorder());

    DialogParts parts(show691());
    QVERIFY(parts.complete());
    QSignalSpy diagnose(parts.diagnose, &QPushButton::clicked);
    QSignalSpy cancel(parts.cancel, &QPushButton::clicked);
    QTest::keyClick(parts.dialog, Qt::Key(key));
    QCOMPARE(diagnose.count(), 1);
    QCOMPARE(cancel.count(), 0);

    // The tool takes over: the dialog steps aside, and the tool gets the code.
    QVERIFY(parts.dialog);
    QVERIFY(parts.dialog->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(folder.recordedArgs(), QByteArray("691\n"), 10000);
}

namespace {
enum class CloseBy
{
    CancelButton,
    Escape,
    Reject,
    Close,
    HiddenThenClosed
};
}
Q_DECLARE_METATYPE(CloseBy)

void tst_Dialog::closeForgetsDialog_data()
{
    QTest::addColumn<CloseBy>("how");
    QTest::newRow("Cancel clicked") << CloseBy::CancelButton;
    QTest::newRow("Escape") << CloseBy::Escape;
    QTest::newRow("reject()") << CloseBy::Reject;
    QTest::newRow("window closed") << CloseBy::Close;
    QTest::newRow("hidden, then closed by the host") << CloseBy::HiddenThenClosed;
}

void tst_Dialog::closeForgetsDialog()
{
    QFETCH(CloseBy, how);

    DialogParts parts(show691());
    QVERIFY(parts.complete());
    QVERIFY(parts.dialog->isVisible());
    QSignalSpy diagnose(parts.diagnose, &QPushButton::clicked);

    if (how == CloseBy::HiddenThenClosed) {
        plugin()->Hide();
        QVERIFY(parts.dialog->isHidden());
    }

    TraceCapture trace;
    switch (how) {
    case CloseBy::CancelButton:
        QTest::mouseClick(parts.cancel, Qt::LeftButton);
        break;
    case CloseBy::Escape:
        QTest::keyClick(parts.dialog, Qt::Key_Escape);
        break;
    case CloseBy::Reject:
        parts.dialog->reject();
        break;
    case CloseBy::Close:
    case CloseBy::HiddenThenClosed:
        QVERIFY(parts.dialog->close());
        break;
    }
    QCOMPARE(diagnose.count(), 0);
    QVERIFY(parts.dialog);
    QVERIFY(parts.dialog->isHidden());

    const QStringList closing = trace.normalized();
    QVERIFY2(!closing.isEmpty() && closing.size() % 2 == 0, qPrintable(closing.join('\n')));
    for (int i = 0; i < closing.size(); i += 2) {
        QCOMPARE(closing.at(i), traceEnter(QStringLiteral("slotDlgCloseEvent")));
        QCOMPARE(closing.at(i + 1), traceExit(QStringLiteral("slotDlgCloseEvent")));
    }

    // The service has let go of it even before it is deleted: the closer
    // finds no dialog to look after.
    trace.clear();
    QVERIFY(QMetaObject::invokeMethod(m_service, "slotCloseDialog"));
    QCOMPARE(trace.normalized(), QStringList {traceEnter(QStringLiteral("slotCloseDialog"))});
    auto* timer = m_service->findChild<QTimer*>();
    QVERIFY(timer);
    QVERIFY(!timer->isActive());

    trace.clear();
    plugin()->Hide();
    QCOMPARE(trace.normalized(),
        (QStringList {traceEnterShort(QStringLiteral("Hide")), traceExit(QStringLiteral("Hide"))}));

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(parts.dialog.isNull());
    QVERIFY(dialogsOf(m_window).isEmpty());

    // Shown again from scratch: nothing to close first.
    trace.clear();
    QVERIFY(plugin()->ShowWindow(m_window, QRect()));
    QCOMPARE(trace.normalized().value(1), traceEnter(QStringLiteral("createMainDialog")));
    QVERIFY(dialogOf(m_window));
    QVERIFY(dialogOf(m_window)->isVisible());
}

void tst_Dialog::showTwice_data()
{
    QTest::addColumn<QString>("between");
    QTest::newRow("right after") << "";
    QTest::newRow("event loop ran in between") << "loop";
    QTest::newRow("a key reached it") << "key";
}

void tst_Dialog::showTwice()
{
    QFETCH(QString, between);
    QPointer<ExtendDialog> first = show691();
    QVERIFY(first);
    if (between == QLatin1String("loop"))
        QCoreApplication::processEvents();
    else if (between == QLatin1String("key"))
        QTest::keyClick(first->focusWidget(), Qt::Key_Shift);

    TraceCapture trace;
    QVERIFY(plugin()->ShowWindow(m_window, QRect()));
    if (!between.isEmpty()) {
        // Reached by the loop or the user: it closes now and is deleted when
        // the loop next runs, as any dialog that deletes itself on close.
        QVERIFY(first);
        QVERIFY(first->isHidden());
    } else {
        // Nothing but the service has had it: it is gone at once.
        QVERIFY(first.isNull());
    }
    const QStringList lines = trace.normalized();
    QCOMPARE(lines.first(), traceEnterShort(QStringLiteral("ShowWindow")));
    QVERIFY(lines.contains(traceEnter(QStringLiteral("slotDlgCloseEvent"))));
    // The old dialog is let go of before the new one is built.
    QVERIFY(lines.lastIndexOf(traceExit(QStringLiteral("slotDlgCloseEvent")))
        < lines.indexOf(traceEnter(QStringLiteral("createMainDialog"))));
    QCOMPARE(lines.last(), traceExit(QStringLiteral("ShowWindow")));

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    QCOMPARE(dialogsOf(m_window).size(), 1);
    DialogParts second(dialogsOf(m_window).first());
    QVERIFY(second.complete());
    QVERIFY(second.dialog->isVisible());
    QCOMPARE(second.code->text(), QStringLiteral("Error code: 691"));

    // The one the service holds is the new one.
    plugin()->Hide();
    QVERIFY(second.dialog->isHidden());
}

namespace {
// Error dialogs over `window` that are closed but not yet deleted.
int closedDialogs(const QWidget* window)
{
    int closed = 0;
    for (const ExtendDialog* dialog : window->findChildren<ExtendDialog*>())
        closed += dialog->isHidden() ? 1 : 0;
    return closed;
}
} // namespace

// A host that reports error after error without returning to its event loop:
// the dialogs each show replaces do not pile up over its window, one dialog is
// up, and the service works on that one.
void tst_Dialog::showManyWithoutEventLoop()
{
    constexpr int kShows = 200;
    AppFolder folder(AppFolder::Contents::CopyOfBuild);
    QVERIFY(folder.activateWithRecorder());

    int mostClosed = 0;
    for (int i = 0; i < kShows; ++i) {
        QVERIFY(service()->checkValid(691, QStringLiteral("IDS_ERROR_691")));
        QVERIFY(plugin()->ShowWindow(m_window, m_window->geometry()));
        mostClosed = qMax(mostClosed, closedDialogs(m_window));
    }
    QVERIFY2(
        mostClosed <= 1, qPrintable(QStringLiteral("%1 closed dialogs at once").arg(mostClosed)));
    const QList<ExtendDialog*> visible = visibleErrorDialogs(m_window);
    QCOMPARE(visible.size(), 1);
    QVERIFY(dialogsOf(m_window).size() <= 2);

    // Hide() reaches the current one; so does the next show.
    DialogParts current(visible.first());
    QVERIFY(current.complete());
    plugin()->Hide();
    QVERIFY(current.dialog->isHidden());
    QVERIFY(plugin()->ShowWindow(m_window, QRect()));
    QCOMPARE(visibleErrorDialogs(m_window).size(), 1);

    // Cancel closes the one shown, and the service lets go of it.
    DialogParts cancelled(visibleErrorDialogs(m_window).first());
    QVERIFY(cancelled.complete());
    QVERIFY(cancelled.dialog != current.dialog);
    QTest::mouseClick(cancelled.cancel, Qt::LeftButton);
    QVERIFY(!cancelled.dialog || cancelled.dialog->isHidden());
    QVERIFY(visibleErrorDialogs(m_window).isEmpty());
    QVERIFY(closedDialogs(m_window) <= 2);

    // Diagnose starts the tool with the reported code and hides the dialog.
    QVERIFY(plugin()->ShowWindow(m_window, QRect()));
    const QList<ExtendDialog*> last = visibleErrorDialogs(m_window);
    QCOMPARE(last.size(), 1);
    DialogParts diagnosed(last.first());
    QVERIFY(diagnosed.complete());
    QTest::mouseClick(diagnosed.diagnose, Qt::LeftButton);
    QVERIFY(diagnosed.dialog->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(folder.recordedArgs(), QByteArray("691\n"), 10000);

    settleEvents();
    QCOMPARE(dialogsOf(m_window).size(), 1);
}

namespace {
// A host's application-wide shortcut: F1 shows the report again, wherever
// the focus is.
class ShortcutFilter : public QObject
{
public:
    explicit ShortcutFilter(std::function<void()> action)
        : m_action(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    ~ShortcutFilter() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Once a key, not again for each widget it is passed on to; the key
        // goes on to the widgets as well.
        if (event->type() == QEvent::KeyPress && event != m_pLastKey
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            m_pLastKey = event;
            m_action();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
    const QEvent* m_pLastKey = nullptr;
};
} // namespace

// The key goes to a widget of the current dialog and the host's filter shows
// the report again before the widget has it: that dialog is replaced, but
// not deleted under the key's delivery.
void tst_Dialog::showFromShortcutFilter()
{
    QPointer<ExtendDialog> first = show691();
    QVERIFY(first);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(first.data()));
    QPointer<QWidget> focus = first->focusWidget();
    QVERIFY(focus);

    int shown = 0;
    {
        const ShortcutFilter shortcut([this, &shown] {
            ++shown;
            QVERIFY(plugin()->ShowWindow(m_window, QRect()));
        });
        QTest::keyClick(focus, Qt::Key_F1);
    }
    QCOMPARE(shown, 1);
    QVERIFY(first);
    QVERIFY(first->isHidden());
    QCOMPARE(visibleErrorDialogs(m_window).size(), 1);

    settleEvents();
    QVERIFY(!first);
    QCOMPARE(dialogsOf(m_window).size(), 1);
    QVERIFY(visibleErrorDialogs(m_window).first()->isVisible());
}

void tst_Dialog::hideBeforeShow()
{
    TraceCapture trace;
    plugin()->Hide();
    QCOMPARE(trace.normalized(),
        (QStringList {traceEnterShort(QStringLiteral("Hide")), traceExit(QStringLiteral("Hide"))}));
    QVERIFY(dialogsOf(m_window).isEmpty());
    QCOMPARE(QApplication::topLevelWidgets().size(), 1);
}

void tst_Dialog::hideThenShow()
{
    QPointer<ExtendDialog> first = show691();
    QVERIFY(first);
    TraceCapture trace;
    plugin()->Hide();
    QCOMPARE(trace.normalized(),
        (QStringList {traceEnterShort(QStringLiteral("Hide")), traceExit(QStringLiteral("Hide"))}));
    QVERIFY(first);
    QVERIFY(first->isHidden());

    QVERIFY(plugin()->ShowWindow(m_window, QRect()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    ExtendDialog* second = dialogOf(m_window);
    QVERIFY(second);
    QVERIFY(second->isVisible());
}

void tst_Dialog::copyReport()
{
    DialogParts parts(show691());
    QVERIFY(parts.complete());
    QClipboard* clipboard = QGuiApplication::clipboard();
    QVERIFY(clipboard);
    clipboard->setText(QStringLiteral("before"));

    QTest::keyClick(parts.dialog, Qt::Key_C, Qt::ControlModifier);
    const QString expected = QStringLiteral("Connection Error\n")
        + catalogText(QStringLiteral("en"), QStringLiteral("IDS_ERROR_691"))
        + QStringLiteral("\nError code: 691\n");
    QCOMPARE(clipboard->text(), expected);
    QVERIFY(parts.dialog->isVisible());

    // From the focused button as well: the key reaches the dialog.
    clipboard->setText(QStringLiteral("before"));
    QTest::keyClick(parts.diagnose, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), expected);
}

void tst_Dialog::mnemonics_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("German") << "de";
    QTest::newRow("Arabic") << "ar";
}

// Alt and a letter press either button, in every language, and the marks
// never reach what is read out.
void tst_Dialog::mnemonics()
{
    QFETCH(QString, language);

    AppFolder folder(AppFolder::Contents::CopyOfBuild);
    QVERIFY(folder.activateWithRecorder());
    Change::setLanguage(language);

    DialogParts parts(show691());
    QVERIFY(parts.complete());
    // Window shortcuts work in the active window, which the offscreen
    // platform leaves to the application.
    parts.dialog->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(parts.dialog));

    const QKeySequence diagnoseKey = QKeySequence::mnemonic(parts.diagnose->text());
    const QKeySequence cancelKey = QKeySequence::mnemonic(parts.cancel->text());
    QVERIFY2(!diagnoseKey.isEmpty(), qPrintable(parts.diagnose->text()));
    QVERIFY2(!cancelKey.isEmpty(), qPrintable(parts.cancel->text()));
    QVERIFY(diagnoseKey != cancelKey);
    if (language == QLatin1String("en")) {
        QCOMPARE(diagnoseKey, QKeySequence(QStringLiteral("Alt+D")));
        QCOMPARE(cancelKey, QKeySequence(QStringLiteral("Alt+C")));
    }
    for (QPushButton* button : {parts.diagnose, parts.cancel}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), QString(button->text()).remove('&'));
    }

    // Sent with its text, as a keyboard of that language would.
    const auto press = [](QWidget* where, const QKeySequence& key) {
        const Qt::Key code = QtCompat::firstKey(key);
        QTest::sendKeyEvent(
            QTest::Click, where, code, QString(QChar(code)).toLower(), Qt::AltModifier);
    };
    QSignalSpy diagnosed(parts.diagnose, &QPushButton::clicked);
    QSignalSpy cancelled(parts.cancel, &QPushButton::clicked);
    press(parts.dialog, diagnoseKey);
    // A mnemonic clicks as the mouse would, a moment later.
    QTRY_COMPARE(diagnosed.count(), 1);
    QCOMPARE(cancelled.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(folder.recordedArgs(), QByteArray("691\n"), 10000);
    QVERIFY(parts.dialog->isHidden());

    QVERIFY(plugin()->ShowWindow(m_window, QRect()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DialogParts again(dialogOf(m_window));
    QVERIFY(again.complete());
    again.dialog->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(again.dialog));
    QSignalSpy closed(again.dialog.data(), &ExtendDialog::dlgCloseEvent);
    press(again.dialog, cancelKey);
    QTRY_COMPARE(closed.count(), 1);
    // Closed deletes it, possibly already while the test waited.
    QVERIFY(!again.dialog || again.dialog->isHidden());
}

namespace {
enum class ToolFault
{
    NoConfig,
    NoTool,
    NotAProgram
};
}
Q_DECLARE_METATYPE(ToolFault)

void tst_Dialog::diagnoseFails_data()
{
    QTest::addColumn<ToolFault>("fault");
    QTest::addColumn<QString>("language");
    QTest::newRow("no Config.xml") << ToolFault::NoConfig << "en";
    QTest::newRow("no file at the path") << ToolFault::NoTool << "en";
    QTest::newRow("a file that does not start") << ToolFault::NotAProgram << "en";
    QTest::newRow("German") << ToolFault::NoTool << "de";
    QTest::newRow("Arabic") << ToolFault::NoConfig << "ar";
}

// A Diagnose that cannot help says so in the dialog, which stays; once the
// configuration is mended, Diagnose works.
void tst_Dialog::diagnoseFails()
{
    QFETCH(ToolFault, fault);
    QFETCH(QString, language);

    AppFolder folder(AppFolder::Contents::CopyOfBuild);
    QVERIFY(folder.isValid());
    const QString toolName = QStringLiteral("tools/NetTriage");
    // Where the mended configuration will find the tool: its name has the
    // platform's suffix, as an installation has it.
    const QString tool
        = folder.path() + QLatin1Char('/') + toolName + QStringLiteral(EH_EXE_SUFFIX);
    switch (fault) {
    case ToolFault::NoConfig:
        QVERIFY(folder.remove(QStringLiteral("Config.xml")));
        break;
    case ToolFault::NoTool:
        QVERIFY(folder.writeConfig(tool));
        break;
    case ToolFault::NotAProgram:
        // A text file: on Unix without the execute bit, on Windows named as a
        // program but no program image, which Windows refuses to start.
        QVERIFY(QDir().mkpath(QFileInfo(tool).path()));
        QVERIFY(QFile::copy(QStringLiteral(EH_SOURCE_DIR "/data/Config.xml"), tool));
        QVERIFY(QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(folder.writeConfig(tool));
        break;
    }
    folder.activate();
    Change::setLanguage(language);

    DialogParts parts(show691());
    QVERIFY(parts.complete());
    QVERIFY(QTest::qWaitForWindowActive(parts.dialog));
    const auto notices = [&parts] {
        return parts.dialog->findChildren<QLabel*>(QStringLiteral("ErrorHandle_labelNotice"));
    };
    // Until something fails the dialog is the one the host knows.
    QVERIFY(notices().isEmpty());

    QTest::mouseClick(parts.diagnose, Qt::LeftButton);
    QVERIFY(parts.dialog);
    QVERIFY(parts.dialog->isVisible());
    QCOMPARE(notices().size(), 1);
    QLabel* notice = notices().first();
    QVERIFY(notice->isVisible());
    const QString expected = catalogText(language, QStringLiteral("IDS_DIAGNOSE_FAILED"));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(notice->text(), expected);
    QCOMPARE(parts.dialog->focusWidget(), static_cast<QWidget*>(parts.diagnose));
    QCOMPARE(parts.dialog->size(), QSize(385, 156));

    // Beside the buttons, whole, and nothing else pushed out.
    QCoreApplication::processEvents();
    const QRect inside = parts.content->rect();
    QVERIFY(inside.contains(notice->geometry()));
    QVERIFY(notice->heightForWidth(notice->width()) <= notice->height());
    QVERIFY(!notice->geometry().intersects(parts.diagnose->geometry()));
    QVERIFY(
        inside.contains(parts.diagnose->geometry()) && inside.contains(parts.cancel->geometry()));
    QVERIFY(parts.message->heightForWidth(parts.message->width()) <= parts.message->height());

    // Screen readers take it for an alert and read its text.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(notice);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::AlertMessage);
    QCOMPARE(accessible->text(QAccessible::Name), expected);

    // Failing again keeps the one notice, and shows it anew: a screen reader
    // announces a notice as it appears (alertOnShow hears the alerts).
    ShowCounter shows(notice);
    QTest::keyClick(parts.dialog, Qt::Key_Return);
    QVERIFY(parts.dialog->isVisible());
    QCOMPARE(notices().size(), 1);
    QVERIFY(notice->isVisible());
    QCOMPARE(shows.hides, 1);
    QCOMPARE(shows.shows, 1);
    QCOMPARE(notice->text(), expected);
    QVERIFY(!folder.recorded());

    // Mended within the lookup rules: a path once read is kept, so the tool
    // goes where it names.
    switch (fault) {
    case ToolFault::NoConfig:
        QVERIFY(folder.useRecorder());
        break;
    case ToolFault::NotAProgram:
        QVERIFY(QFile::remove(tool));
        Q_FALLTHROUGH();
    case ToolFault::NoTool:
        QCOMPARE(folder.copyRecorder(toolName), tool);
        break;
    }
    QTest::mouseClick(parts.diagnose, Qt::LeftButton);
    QVERIFY(parts.dialog);
    QVERIFY(parts.dialog->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(folder.recordedArgs(), QByteArray("691\n"), 10000);
}

// The message can be marked with the mouse and copied, while the focus stays
// on Diagnose.
void tst_Dialog::selectMessage()
{
    DialogParts parts(show691());
    QVERIFY(parts.complete());
    parts.dialog->activateWindow();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(parts.diagnose));
    QLabel* message = parts.message;

    const int firstLine = message->fontMetrics().height() / 2;
    const QPoint from(1, firstLine);
    const QPoint to(message->width() - 1, firstLine);
    QTest::mousePress(message, Qt::LeftButton, Qt::NoModifier, from);
    // A drag: QTest moves only the cursor.
    QMouseEvent drag(QEvent::MouseMove, to, message->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(message, &drag);
    QTest::mouseRelease(message, Qt::LeftButton, Qt::NoModifier, to);
    QVERIFY(message->hasSelectedText());
    const QString selected = message->selectedText();
    QVERIFY(message->text().startsWith(selected));
    QVERIFY(selected.size() < message->text().size());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(parts.diagnose));

    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));
    QTest::keyClick(parts.diagnose, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), selected);
}

void tst_Dialog::selectableLooksTheSame_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message");

    const QString hebrew = QString::fromUtf8("החיבור נכשל. בדוק את שם המשתמש והסיסמה ונסה שוב. ");
    const QString english = QStringLiteral("The remote server did not accept the user name or the "
                                           "password. Check them and try again.");
    for (const char* language : {"en", "de", "ar"})
        QTest::addRow("catalog message, %s", language) << language << "IDS_ERROR_691";
    QTest::newRow("a paragraph, clipped") << "en" << longMessage(600);
    QTest::newRow("English in a right-to-left dialog") << "ar" << english;
    QTest::newRow("Hebrew, one line") << "en" << hebrew.trimmed();
    QTest::newRow("Hebrew paragraph") << "en" << hebrew + hebrew + hebrew;
    QTest::newRow("Hebrew paragraph in a right-to-left dialog") << "ar" << hebrew + hebrew + hebrew;
    QTest::newRow("Arabic in an English dialog") << "en" << catalogText("ar", "IDS_ERROR_691");
    QTest::newRow("English, then Hebrew") << "en" << QStringLiteral("Error: ") + hebrew + hebrew;
    QTest::newRow("Hebrew lines") << "en" << hebrew + QLatin1Char('\n') + hebrew;
    QTest::newRow("tabs and runs of spaces")
        << "en"
        << QStringLiteral("tab\there  two  spaces   three   ") + english + QStringLiteral("\tend");
    QTest::newRow("line breaks") << "en" << QStringLiteral("line one\nline two\n\nline four");
    QTest::newRow("CR LF and CR") << "en" << QStringLiteral("one\r\ntwo\rthree");
    QTest::newRow("Unicode line and paragraph separators")
        << "en" << QString::fromUtf8("one\u2028two\u2029three");
    QTest::newRow("CJK") << "en"
                         << QString::fromUtf8(
                                "连接失败。远程服务器不接受您的用户名或密码。请检查后重试，"
                                "或者联系管理员以获得帮助。谢谢。");
    QTest::newRow("Thai") << "en"
                          << QString::fromUtf8("การเชื่อมต่อล้มเหลว เซิร์ฟเวอร์ระยะไกลไม่ยอมรับชื่อผู้ใช้หรือ"
                                               "รหัสผ่าน โปรดตรวจสอบแล้วลองอีกครั้ง");
    QTest::newRow("Devanagari") << "en"
                                << QString::fromUtf8("कनेक्शन विफल रहा। दूरस्थ सर्वर ने उपयोगकर्ता नाम या "
                                                     "पासवर्ड स्वीकार नहीं किया। कृपया पुनः प्रयास करें।");
    QTest::newRow("Greek and Cyrillic")
        << "en"
        << QString::fromUtf8("Соединение не удалось. Удалённый сервер не принял имя пользователя "
                             "или пароль. Η σύνδεση απέτυχε.");
    QTest::newRow("combining marks, soft hyphens, no-break and zero-width spaces")
        << "en"
        << QString::fromUtf8("Verbindungs\u00ADaufbau fehl\u00ADgeschlagen:\u00A0Zugangsdaten "
                             "pru\u0308fen und erneut versuchen, danach den Router\u00A0neu "
                             "starten.\u200Bwithzerowidthspaces\u200Bbetweenthepartsofit");
    QTest::newRow("emoji beyond the BMP")
        << "en"
        << QString::fromUtf8("Connection lost \U0001F4F6 \u2014 try again later, or call the "
                             "helpdesk \u260E now, please.");
    QTest::newRow("markup") << "en"
                            << QStringLiteral("<b>not bold</b> & <a href=\"x\">no link</a> ")
            + longMessage(200);
    QTest::newRow("one long word") << "en" << QString(400, QLatin1Char('x'));
    QTest::newRow("empty") << "en"
                           << "";
}

// The texts become selectable when the mouse reaches them, or from the start
// where Qt would lay them out differently then: in no case may the dialog
// change as the mouse comes.
void tst_Dialog::selectableLooksTheSame()
{
    QFETCH(QString, language);
    QFETCH(QString, message);

    Change::setLanguage(language);
    QVERIFY(service()->checkValid(691, message));
    QVERIFY(plugin()->ShowWindow(m_window, m_window->geometry()));
    DialogParts parts(dialogOf(m_window));
    QVERIFY(parts.complete());
    QVERIFY(QTest::qWaitForWindowExposed(parts.dialog));
    const QList<QLabel*> labels = {parts.message, parts.code};
    const auto geometries = [&labels] {
        QList<QRect> rects;
        for (QLabel* label : labels)
            rects << label->geometry();
        return rects;
    };
    const QImage before = parts.dialog->grab().toImage();
    const QSize size = parts.dialog->size();
    const QList<QRect> placed = geometries();
    const QString tip = parts.message->toolTip();

    // Through the window, as the pointer comes, from the dialog's edge: Qt
    // makes the labels' Enter events from the moves between widgets.
    QWindow* window = parts.dialog->windowHandle();
    QVERIFY(window);
    QTest::mouseMove(window, QPoint(1, parts.dialog->height() - 2));
    for (QLabel* label : labels) {
        QTest::mouseMove(window, label->mapTo(parts.dialog, label->rect().center()));
        QTRY_VERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    }
    QCoreApplication::processEvents();
    QCOMPARE(parts.dialog->size(), size);
    QCOMPARE(geometries(), placed);
    QCOMPARE(parts.message->toolTip(), tip);
    QCOMPARE(changedArea(before, parts.dialog->grab().toImage()), QRect());
}

void tst_Dialog::selectableLooksTheSameAtDpi_data()
{
    catalogMessagesFitAtDpi_data();
}

// Other font sizes wrap the texts elsewhere.
void tst_Dialog::selectableLooksTheSameAtDpi()
{
    QFETCH(QString, dpi);
    const QByteArray failure = runChild(
        QStringLiteral("selectableLooksTheSame"), {QStringLiteral("QT_FONT_DPI=") + dpi});
    QVERIFY2(failure.isEmpty(), failure.constData());
}

void tst_Dialog::accessibleTexts()
{
    DialogParts parts(show691());
    QVERIFY(parts.complete());
    QVERIFY(!parts.icon->accessibleName().isEmpty());
    QCOMPARE(parts.icon->accessibleName(), QStringLiteral("Warning"));
    const QString description = parts.dialog->accessibleDescription();
    QVERIFY2(description.contains(parts.message->text()), qPrintable(description));
    QVERIFY2(description.contains(QStringLiteral("Error code: 691")), qPrintable(description));
    QVERIFY(!parts.message->text().isEmpty());
}

// The tree a screen reader walks: the body in the order it is seen, and the
// title once, as the dialog's name.
void tst_Dialog::accessibleTree()
{
    DialogParts parts(show691());
    QVERIFY(parts.complete());

    QAccessibleInterface* body = QAccessible::queryAccessibleInterface(parts.content);
    QVERIFY(body);
    QList<QObject*> order;
    for (int i = 0; i < body->childCount(); ++i) {
        QAccessibleInterface* child = body->child(i);
        QVERIFY(child);
        QCOMPARE(body->indexOfChild(child), i);
        QCOMPARE(child->parent(), body);
        order << child->object();
    }
    const QList<QObject*> reading
        = {parts.icon, parts.message, parts.code, parts.diagnose, parts.cancel};
    QCOMPARE(order, reading);

    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(parts.dialog);
    QVERIFY(dialog);
    QCOMPARE(dialog->role(), QAccessible::Dialog);
    QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("Connection Error"));
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(parts.title);
    QVERIFY(strip);
    QVERIFY(strip->text(QAccessible::Name).isEmpty());
    int titles = 0;
    QList<QAccessibleInterface*> pending {dialog};
    while (!pending.isEmpty()) {
        QAccessibleInterface* node = pending.takeFirst();
        if (node->text(QAccessible::Name) == parts.dialog->windowTitle())
            ++titles;
        for (int i = 0; i < node->childCount(); ++i)
            pending << node->child(i);
    }
    QCOMPARE(titles, 1);
    QVERIFY(QAccessible::queryAccessibleInterface(parts.diagnose)->state().defaultButton);
}

// Qt hands accessibility events on only while its platform has accessibility
// on: the offscreen platform never has (QAccessible::setActive() does not
// change that), X11 has once the accessibility bus is up, with no assistive
// tool listening. tst_a11y_alert runs this there, with EH_EXPECT_A11Y set.
// The dialog alerts when it appears, and its notice at every failed Diagnose.
void tst_Dialog::alertOnShow()
{
    const bool expected = qEnvironmentVariableIsSet("EH_EXPECT_A11Y");
    if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, expected ? 10000 : 0)) {
        QVERIFY2(!expected, "accessibility did not come on");
        QSKIP("Accessibility is off on this platform; tst_a11y_alert runs this");
    }
    // Diagnose fails: no Config.xml.
    AppFolder folder(AppFolder::Contents::CopyOfBuild);
    QVERIFY(folder.isValid());
    QVERIFY(folder.remove(QStringLiteral("Config.xml")));
    folder.activate();

    AlertLog::events.clear();
    const QAccessible::UpdateHandler previous
        = QAccessible::installUpdateHandler(&AlertLog::handler);
    const auto restore = qScopeGuard([previous] {
        QAccessible::installUpdateHandler(previous);
        AlertLog::events.clear();
    });
    const auto alerts = [] {
        QList<QObject*> sources;
        for (const auto& event : std::as_const(AlertLog::events)) {
            if (event.second == QAccessible::Alert)
                sources << event.first.data();
        }
        return sources;
    };

    DialogParts parts(show691());
    QVERIFY(parts.complete());
    QCOMPARE(alerts(), QList<QObject*> {parts.dialog.data()});

    parts.diagnose->click();
    QVERIFY(parts.dialog->isVisible());
    auto* notice = parts.dialog->findChild<QLabel*>(QStringLiteral("ErrorHandle_labelNotice"));
    QVERIFY(notice);
    QCOMPARE(alerts(), (QList<QObject*> {parts.dialog.data(), notice}));
    // The same failure again is announced again.
    parts.diagnose->click();
    QCOMPARE(alerts(), (QList<QObject*> {parts.dialog.data(), notice, notice}));
}

void tst_Dialog::toolTip_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("tip");
    QTest::newRow("short message: no tip") << "Line dropped." << false;
    QTest::newRow("catalog message: no tip") << "IDS_ERROR_691" << false;
    QTest::newRow("empty message: no tip") << "" << false;
    QTest::newRow("a paragraph") << longMessage(600) << true;
    QTest::newRow("100 KB") << longMessage(100 * 1024) << true;
    QTest::newRow("markup in a long message")
        << QStringLiteral("<b>not bold</b> & <i>not italic</i> ") + longMessage(600) << true;
}

void tst_Dialog::toolTip()
{
    QFETCH(QString, message);
    QFETCH(bool, tip);

    QVERIFY(service()->checkValid(691, message));
    QVERIFY(plugin()->ShowWindow(m_window, QRect()));
    DialogParts parts(dialogOf(m_window));
    QVERIFY(parts.complete());
    QVERIFY(parts.dialog->isVisible());

    const QString shown = parts.message->text();
    const QString toolTip = parts.message->toolTip();
    if (!tip) {
        QVERIFY2(toolTip.isEmpty(), qPrintable(toolTip.left(200)));
        return;
    }
    QVERIFY(!toolTip.isEmpty());
    // Rich text, so the tip wraps; the message inside it is escaped text.
    QVERIFY(Qt::mightBeRichText(toolTip));
    QCOMPARE(toolTip, Qt::convertFromPlainText(shown, Qt::WhiteSpaceNormal));
    QTextDocument document;
    document.setHtml(toolTip);
    QCOMPARE(document.toPlainText().simplified(), shown.simplified());
}

void tst_Dialog::toolTipAtTheEdge_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("short words") << QStringLiteral("line") << false;
    QTest::newRow("long words") << QStringLiteral("reconnection") << false;
    QTest::newRow("right to left") << QStringLiteral("line") << true;
    // Selectable from the start (a script the two layouts may break apart
    // differently): the tip is worked out by a layout of its own.
    QTest::newRow("Arabic") << QStringLiteral("\u0627\u062a\u0635\u0627\u0644") << true;
    // One word wider than the label: the width, not the height, overflows.
    QTest::newRow("one word too wide") << QStringLiteral("x").repeated(90) << false;
}

// The message grows a word at a time across the point where it stops fitting:
// the tip is there exactly when the wrapped text needs more room than the
// label has.
void tst_Dialog::toolTipAtTheEdge()
{
    QFETCH(QString, word);
    QFETCH(bool, rightToLeft);
    if (rightToLeft)
        qApp->setLayoutDirection(Qt::RightToLeft);
    int tips = 0;
    int plain = 0;
    QString message;
    for (int words = 1; words <= 80; ++words) {
        message += (words > 1 ? QStringLiteral(" ") : QString()) + word;
        QVERIFY(service()->checkValid(691, message));
        QVERIFY(plugin()->ShowWindow(m_window, QRect()));
        DialogParts parts(dialogOf(m_window));
        QVERIFY(parts.complete());
        QLabel* label = parts.message;
        const std::optional<QSize> needed = neededForText(label);
        QVERIFY(needed);
        const QSize room = label->contentsRect().size();
        const bool clipped = needed->height() > room.height() || needed->width() > room.width();
        QVERIFY2(label->toolTip().isEmpty() != clipped,
            qPrintable(QStringLiteral("%1 words: needs %2x%3 in %4x%5, tip %6")
                           .arg(words)
                           .arg(needed->width())
                           .arg(needed->height())
                           .arg(room.width())
                           .arg(room.height())
                           .arg(label->toolTip().isEmpty() ? "none" : "set")));
        (clipped ? tips : plain) += 1;
        plugin()->Hide();
    }
    // Both sides of the edge were seen, except where one word never fits.
    QVERIFY(tips > 0);
    QVERIFY(plain > 0 || word.size() > 50);
}

void tst_Dialog::rightToLeftHost()
{
    qApp->setLayoutDirection(Qt::RightToLeft);
    QCOMPARE(m_window->layoutDirection(), Qt::RightToLeft);
    DialogParts parts(show691());
    QVERIFY(parts.complete());
    QCOMPARE(parts.dialog->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(parts.content->layoutDirection(), Qt::RightToLeft);
    QVERIFY(parts.icon->geometry().left() > parts.message->geometry().right());
    // Buttons swap too: Diagnose stays first in reading order.
    QVERIFY(parts.diagnose->geometry().left() > parts.cancel->geometry().right());
}

void tst_Dialog::mainWindowDestroyed_data()
{
    QTest::addColumn<bool>("hideFirst");
    QTest::newRow("dialog shown") << false;
    QTest::newRow("dialog hidden") << true;
}

// The host may destroy its main window whenever it likes; the dialog goes
// with it and the service must not touch what is left of it.
void tst_Dialog::mainWindowDestroyed()
{
    QFETCH(bool, hideFirst);

    AppFolder folder(AppFolder::Contents::CopyOfBuild);
    QVERIFY(folder.activateWithRecorder());

    QPointer<ExtendDialog> dialog = show691();
    QVERIFY(dialog);
    QPointer<QLabel> message = DialogParts(dialog).message;
    if (hideFirst) {
        plugin()->Hide();
        QVERIFY(dialog->isHidden());
    }

    m_window->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_window.isNull());
    QVERIFY(dialog.isNull());
    QVERIFY(message.isNull());
    QVERIFY(QApplication::topLevelWidgets().isEmpty());

    TraceCapture trace;
    QVERIFY(QMetaObject::invokeMethod(m_service, "slotCloseDialog"));
    QCOMPARE(trace.normalized(), QStringList {traceEnter(QStringLiteral("slotCloseDialog"))});
    plugin()->Hide();

    // The tool still starts with the reported code.
    QVERIFY(service()->runNetTriage());
    QTRY_COMPARE_WITH_TIMEOUT(folder.recordedArgs(), QByteArray("691\n"), 10000);

    m_window = newWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(plugin()->ShowWindow(m_window, QRect()));
    DialogParts fresh(dialogOf(m_window));
    QVERIFY(fresh.complete());
    QVERIFY(fresh.dialog->isVisible());
    QCOMPARE(
        fresh.message->text(), catalogText(QStringLiteral("en"), QStringLiteral("IDS_ERROR_691")));
    QCOMPARE(fresh.code->text(), QStringLiteral("Error code: 691"));
    QCOMPARE(fresh.diagnose->text(), QStringLiteral("&Diagnose"));
}

QTEST_MAIN(tst_Dialog)
#include "tst_dialog.moc"
