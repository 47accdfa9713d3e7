// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// The error dialog on more than one screen and at other text sizes, as a
// host gets it: moved to a screen of another DPI and back, shown on the
// second screen, its screen unplugged, the application font, style sheet or
// style changed while it is up, and every catalog message at the DPIs of
// Windows laptops in a font with the line spacing of Windows' UI font.
//
// Qt 6 runs on the offscreen platform with two screens from a configuration
// file (96 and 144 DPI, the Floor policy, so the fonts are laid out at the
// screen's DPI); Qt 5 under Xvfb with two Xinerama screens and
// QT_SCREEN_SCALE_FACTORS (tests/screens/run-xvfb.sh), 96 DPI and a ratio
// of 1.25.
#include "AppFolder.h"
#include "Change.h"
#include "ErrorDialogs.h"
#include "ExtendDialog.h"
#include "HostWindows.h"
#include "PluginFixture.h"
#include "QuietTrace.h"
#include "TestChild.h"
#include "TsCatalog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWindow>
#include <QtTest>

#include <optional>

#if QT_VERSION_MAJOR >= 6
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <qpa/qplatformnativeinterface.h>
#endif

namespace {

const char kChildVar[] = "EH_SCREENS_CHILD"; // "dpi" of a child run
const char kTitleKey[] = "IDS_TITLE_NAME";

// The screens a row speaks of, as the platform gives them.
struct ScreenSpec
{
    int fontDpi;
    qreal dpr;
};
#if QT_VERSION_MAJOR >= 6
constexpr ScreenSpec kFirst {96, 1.0};
constexpr ScreenSpec kSecond {144, 1.0};
// Twice the pixels at the same DPI: only the ratio changes.
constexpr ScreenSpec kThird {96, 2.0};
#else
// QT_SCREEN_SCALE_FACTORS's 1.25 is kept as the ratio, the fonts' DPI
// lowered by as much.
constexpr ScreenSpec kFirst {96, 1.0};
constexpr ScreenSpec kSecond {77, 1.25};
#endif

#if QT_VERSION_MAJOR >= 6
// Where the platform's configuration is written. The platform's arguments
// are separated by colons, so on Windows, where a drive letter is followed
// by one, it is a name in the working folder.
QString configPath()
{
    const QString name
        = QStringLiteral("eh-screens-%1.json").arg(QCoreApplication::applicationPid());
#ifdef Q_OS_WIN
    return name;
#else
    return QDir::tempPath() + QLatin1Char('/') + name;
#endif
}

QJsonObject screenConfig(const char* name, int x, int dpi, qreal dpr = 1)
{
    return QJsonObject {{"name", QLatin1String(name)}, {"x", x}, {"y", 0}, {"width", 1920},
        {"height", 1080}, {"logicalDpi", dpi}, {"logicalBaseDpi", 96}, {"dpr", dpr}};
}

QJsonObject platformConfig(bool withSecond, int secondDpi = 144)
{
    QJsonArray screens {screenConfig("a96", 0, 96)};
    if (withSecond)
        screens.append(screenConfig("b144", 1920, secondDpi));
    screens.append(screenConfig("c96x2", 3840, 96, 2));
    return QJsonObject {{"synchronousWindowSystemEvents", false}, {"screens", screens}};
}

// The offscreen platform takes a new set of screens through its native
// interface, as a platform reports monitors plugged in or out.
bool setPlatformConfig(const QJsonObject& config)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    void* function = native ? native->nativeResourceForIntegration("setConfiguration") : nullptr;
    if (!function)
        return false;
    using Set = void (*)(const QJsonObject&, QPlatformNativeInterface*);
    reinterpret_cast<Set>(function)(config, native);
    return true;
}
#endif

using Parts = DialogParts;

int at(int pixels, qreal scale)
{
    return qRound(pixels * scale);
}

// What is wrong with the dialog laid out for fonts at `dpi`, `points` large,
// on a screen of `dpr`; empty when nothing is. The sizes are given for 96 DPI
// and 9 points, and grow with both, never below the DPI's own factor.
// A host text too long for the dialog (`cutAllowed`) is cut, with its tip.
QString faultsOf(const Parts& p, int dpi, qreal points, qreal dpr, bool cutAllowed = false)
{
    QStringList faults;
    const auto expect = [&faults](bool ok, const QString& what) {
        if (!ok)
            faults << what;
    };
    const qreal scale = dpi / 96.0 * qMax<qreal>(1.0, points / 9.0);
    const QSize size = p.dialog->size();
    expect(p.dialog->logicalDpiY() == dpi,
        QStringLiteral("fonts at %1 DPI, not %2").arg(p.dialog->logicalDpiY()).arg(dpi));
    expect(p.dialog->minimumSize() == size && p.dialog->maximumSize() == size,
        QStringLiteral("not of one fixed size"));
    expect(size.width() == at(385, scale),
        QStringLiteral("%1 px wide, not %2").arg(size.width()).arg(at(385, scale)));
    const int height = qMax(at(156, scale), p.dialog->minimumSizeHint().height());
    expect(size.height() == height,
        QStringLiteral("%1 px high, not %2").arg(size.height()).arg(height));
    const int margin = at(9, scale);
    expect(p.main->contentsMargins() == QMargins(margin, margin, margin, margin),
        QStringLiteral("margins %1, not %2").arg(p.main->contentsMargins().left()).arg(margin));
    expect(p.spacer->sizeHint().height() == at(3, scale), QStringLiteral("spacing"));
    expect(p.grid->horizontalSpacing() == at(15, scale), QStringLiteral("icon gap"));
    const int icon = at(48, scale);
    expect(p.icon->size() == QSize(icon, icon),
        QStringLiteral("icon %1 px, not %2").arg(p.icon->width()).arg(icon));
    const QPixmap pixmap = p.icon->pixmap(Qt::ReturnByValue);
    expect(!pixmap.isNull() && pixmap.devicePixelRatio() == dpr
            && pixmap.size() == QSize(qRound(icon * dpr), qRound(icon * dpr)),
        QStringLiteral("icon pixels %1 x %2 at %3")
            .arg(pixmap.width())
            .arg(pixmap.height())
            .arg(pixmap.devicePixelRatio()));
    const int strip = qMax(at(22, scale), p.title->fontMetrics().height() + at(6, scale));
    expect(p.title->height() == strip,
        QStringLiteral("title strip %1 px, not %2").arg(p.title->height()).arg(strip));
    expect(p.title->height() >= p.title->sizeHint().height(), QStringLiteral("title cut"));

    // Every text whole.
    QLabel* label = p.message;
    const int needed = label->heightForWidth(label->width());
    expect(cutAllowed || needed <= label->height(),
        QStringLiteral("message needs %1 px, has %2").arg(needed).arg(label->height()));
    expect(cutAllowed || label->minimumSizeHint().width() <= label->width(),
        QStringLiteral("message too wide"));
    const QRect inside = p.content->rect();
    expect(!label->geometry().intersects(p.code->geometry()), QStringLiteral("texts overlap"));
    expect(p.code->height() >= p.code->sizeHint().height()
            && p.code->width() >= p.code->sizeHint().width(),
        QStringLiteral("code line cut"));
    for (QWidget* widget : {static_cast<QWidget*>(p.code), static_cast<QWidget*>(p.diagnose),
             static_cast<QWidget*>(p.cancel)})
        expect(inside.contains(widget->geometry()),
            QStringLiteral("%1 outside").arg(QLatin1String(widget->metaObject()->className())));
    for (QPushButton* button : {p.diagnose, p.cancel})
        expect(button->width() >= button->minimumSizeHint().width()
                && button->height() >= button->minimumSizeHint().height(),
            QStringLiteral("%1 cut").arg(button->objectName()));
    return faults.join(QStringLiteral("; "));
}

// The tip tells the truth about the message as it is now: the whole text
// where it is cut, nothing where it fits.
QString toolTipFault(const QLabel* label)
{
    const bool cut = label->heightForWidth(label->width()) > label->height()
        || label->minimumSizeHint().width() > label->width();
    const QString expected
        = cut ? Qt::convertFromPlainText(label->text(), Qt::WhiteSpaceNormal) : QString();
    return label->toolTip() == expected
        ? QString()
        : QStringLiteral("tool tip '%1' for a text %2")
              .arg(
                  label->toolTip().left(40), cut ? QStringLiteral("cut") : QStringLiteral("whole"));
}

qreal pointsOf(const QWidget* widget)
{
    const QFont font = widget->font();
    return font.pointSizeF() > 0 ? font.pointSizeF()
                                 : font.pixelSize() * 72.0 / widget->logicalDpiY();
}

} // namespace

class tst_Screens : public QObject
{
    Q_OBJECT

public:
    static void initMain();

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shownOnSecondScreen();
    void movedAndBack_data();
    void movedAndBack();
    void screenRemoved();
    void screenDpiChanged();
    void whileUp_data();
    void whileUp();
    void catalogAtDpi_data();
    void catalogAtDpi();
    void dialogsAtDpi();

private:
    IUIPlugin* plugin() const { return m_fixture.plugin(); }
    IErrorHandleUIService* service() const { return m_fixture.service(); }
    QScreen* second() const;
    ExtendDialog* show(const QString& message = QStringLiteral("IDS_ERROR_691"));
    static bool moveTo(QWidget* window, QScreen* screen);
    QString faults(ExtendDialog* dialog, const ScreenSpec& screen, bool cutAllowed = false) const;
    void checkDiagnose(ExtendDialog* dialog);

    PluginFixture m_fixture;
    HostWindows m_windows;
    QPointer<QMainWindow> m_window;
    std::optional<QuietTrace> m_quiet;
    QFont m_font;
    QByteArray m_appDir;
};

void tst_Screens::initMain()
{
    if (qEnvironmentVariableIsSet(kChildVar))
        return;
#if QT_VERSION_MAJOR >= 6
    // QT_FONT_DPI would set every screen's DPI alike.
    qunsetenv("QT_FONT_DPI");
    const QString path = configPath();
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(platformConfig(true)).toJson());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
    // The fonts at the screen's DPI, with no ratio: what Windows gives a
    // program that does not scale by itself, and Qt 6 with Floor or Round.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Floor);
#endif
}

void tst_Screens::initTestCase()
{
#if QT_VERSION_MAJOR >= 6
    if (!qEnvironmentVariableIsSet(kChildVar))
        QFile::remove(configPath());
#endif
    QVERIFY2(m_fixture.instance(), qPrintable(m_fixture.loader().errorString()));
    m_quiet.emplace();
    m_appDir = pinAppDir();
    Change::setLanguage(QStringLiteral("en"));
    // Windows' UI font size, which the sizes are given for.
    m_font = QApplication::font();
    m_font.setPointSizeF(9);
    QApplication::setFont(m_font);
}

void tst_Screens::init()
{
    QVERIFY(service());
    m_window = m_windows.create(new QLabel(QStringLiteral("Connections")));
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_Screens::cleanup()
{
    plugin()->Release();
    qputenv("CORE_PLUGIN_LIBRARY_PATH", m_appDir);
    Change::setLanguage(QStringLiteral("en"));
    qApp->setStyleSheet(QString());
    QApplication::setFont(m_font);
    m_windows.clear();
    settleEvents();
#if QT_VERSION_MAJOR >= 6
    if (!qEnvironmentVariableIsSet(kChildVar))
        QVERIFY(setPlatformConfig(platformConfig(true)));
#endif
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// Wine gives every monitor one DPI, and Qt 5's offscreen platform one screen:
// there the rows of two screens have nothing to try.
#define REQUIRE_SCREENS(count)                                                                     \
    do {                                                                                           \
        if (QGuiApplication::screens().size() < (count) && windowsWithOneScreen())                 \
            QSKIP("One screen: on Windows, Qt 5's offscreen platform has no more");                \
    } while (false)

static bool windowsWithOneScreen()
{
#if defined(Q_OS_WIN) && QT_VERSION_MAJOR < 6
    return true;
#else
    return false;
#endif
}

QScreen* tst_Screens::second() const
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
#if QT_VERSION_MAJOR >= 6
        // Named: one unplugged and plugged in again comes last.
        if (screen->name() == QLatin1String("b144"))
#else
        if (screen != QGuiApplication::primaryScreen())
#endif
            return screen;
    }
    return nullptr;
}

ExtendDialog* tst_Screens::show(const QString& message)
{
    if (!service()->checkValid(691, message) || !plugin()->ShowWindow(m_window, QRect()))
        return nullptr;
    ExtendDialog* dialog = newestDialog(m_window);
    return dialog && QTest::qWaitForWindowExposed(dialog) ? dialog : nullptr;
}

// Moves a window onto `screen` as a user drags it there.
bool tst_Screens::moveTo(QWidget* window, QScreen* screen)
{
    window->move(screen->geometry().topLeft() + QPoint(100, 100));
    if (!QTest::qWaitFor([&] { return window->windowHandle()->screen() == screen; }, 2000)) {
        // Xvfb lays its Xinerama screens on top of each other: the window
        // is handed to the screen as the window system would.
        window->windowHandle()->setScreen(screen);
    }
    return QTest::qWaitFor([&] { return window->windowHandle()->screen() == screen; }, 5000);
}

QString tst_Screens::faults(ExtendDialog* dialog, const ScreenSpec& screen, bool cutAllowed) const
{
    const Parts parts(dialog);
    if (!parts.complete())
        return QStringLiteral("parts missing");
    QStringList all;
    const QString layout
        = faultsOf(parts, screen.fontDpi, pointsOf(dialog), screen.dpr, cutAllowed);
    if (!layout.isEmpty())
        all << layout;
    const QString tip = toolTipFault(parts.message);
    if (!tip.isEmpty())
        all << tip;
    return all.join(QStringLiteral("; "));
}

// Diagnose still starts the tool, once.
void tst_Screens::checkDiagnose(ExtendDialog* dialog)
{
    AppFolder folder(AppFolder::Contents::CopyOfBuild);
    QVERIFY(folder.activateWithRecorder());
    Parts parts(dialog);
    QVERIFY(parts.complete());
    QTest::mouseClick(parts.diagnose, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(folder.recordedArgs(), QByteArray("691\n"), 10000);
    QTest::qWait(200);
    QCOMPARE(folder.recordedArgs(), QByteArray("691\n"));
}

void tst_Screens::shownOnSecondScreen()
{
    REQUIRE_SCREENS(2);
    QScreen* screen = second();
    QVERIFY2(screen, "the platform gives one screen");
    QVERIFY(moveTo(m_window, screen));
    ExtendDialog* dialog = show();
    QVERIFY(dialog);
#if QT_VERSION_MAJOR < 6
    // Xvfb's screens lie on top of each other, and Qt 5 puts a new window
    // on the first that holds its place: there it goes where the host is.
    if (dialog->windowHandle()->screen() != screen)
        QVERIFY(moveTo(dialog, screen));
#endif
    QCOMPARE(dialog->windowHandle()->screen(), screen);
    QTRY_VERIFY2(faults(dialog, kSecond).isEmpty(), qPrintable(faults(dialog, kSecond)));
    const QString fault = faults(dialog, kSecond);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    checkDiagnose(dialog);
}

void tst_Screens::movedAndBack_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<qreal>("dpr");
    QTest::newRow("to another DPI") << 1 << kSecond.fontDpi << kSecond.dpr;
#if QT_VERSION_MAJOR >= 6
    QTest::newRow("to another pixel ratio") << 2 << kThird.fontDpi << kThird.dpr;
#endif
}

void tst_Screens::movedAndBack()
{
    REQUIRE_SCREENS(2);
    QFETCH(int, index);
    QFETCH(int, dpi);
    QFETCH(qreal, dpr);
    const ScreenSpec target {dpi, dpr};
#if QT_VERSION_MAJOR >= 6
    QScreen* screen = nullptr;
    for (QScreen* candidate : QGuiApplication::screens()) {
        if (candidate->name() == QLatin1String(index == 1 ? "b144" : "c96x2"))
            screen = candidate;
    }
#else
    QScreen* screen = QGuiApplication::screens().value(index);
#endif
    QVERIFY2(screen, "the platform gives too few screens");
    QPointer<ExtendDialog> dialog = show();
    QVERIFY(dialog);
    QString fault = faults(dialog, kFirst);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    QSignalSpy relayouts(dialog.data(), &ExtendDialog::frameScaleChanged);
    QVERIFY(moveTo(m_window, screen));
    QVERIFY(moveTo(dialog, screen));
    // Qt 6.8's offscreen platform paints its windows at a ratio of 1 on any
    // screen: there the dialog has no new ratio to follow.
    if (!QTest::qWaitFor([&] { return qFuzzyCompare(dialog->devicePixelRatioF(), dpr); }, 2000))
        QSKIP("The platform paints the window at another ratio than its screen's");
    QTRY_VERIFY2(faults(dialog, target).isEmpty(), qPrintable(faults(dialog, target)));
    settleEvents();
    // One re-layout for the move, and the same dialog.
    QCOMPARE(relayouts.count(), 1);
    QCOMPARE(newestDialog(m_window), dialog.data());

    QVERIFY(moveTo(dialog, QGuiApplication::primaryScreen()));
    QTRY_VERIFY2(faults(dialog, kFirst).isEmpty(), qPrintable(faults(dialog, kFirst)));
    settleEvents();
    QCOMPARE(relayouts.count(), 2);
    checkDiagnose(dialog);
}

void tst_Screens::screenRemoved()
{
#if QT_VERSION_MAJOR >= 6
    QScreen* screen = second();
    QVERIFY2(screen, "the platform gives one screen");
    QVERIFY(moveTo(m_window, screen));
    QPointer<ExtendDialog> dialog = show();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowHandle()->screen(), screen);
    const QPointer<QScreen> unplugged(screen);
    QVERIFY(setPlatformConfig(platformConfig(false)));
    QTRY_VERIFY(!unplugged);
    QVERIFY(dialog);
    QTRY_COMPARE(dialog->windowHandle()->screen(), QGuiApplication::primaryScreen());
    QTRY_VERIFY2(faults(dialog, kFirst).isEmpty(), qPrintable(faults(dialog, kFirst)));
    checkDiagnose(dialog);
#else
    QSKIP("Qt 5 has no screen to take away here: Xvfb cannot while it runs, Wine has one");
#endif
}

// The user sets another scale for the monitor the dialog is on.
void tst_Screens::screenDpiChanged()
{
#if QT_VERSION_MAJOR >= 6
    QScreen* screen = second();
    QVERIFY2(screen, "the platform gives one screen");
    QVERIFY(moveTo(m_window, screen));
    QPointer<ExtendDialog> dialog = show();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowHandle()->screen(), screen);
    QVERIFY(setPlatformConfig(platformConfig(true, 120)));
    const ScreenSpec changed {120, 1.0};
    QTRY_VERIFY2(faults(dialog, changed).isEmpty(), qPrintable(faults(dialog, changed)));
    QCOMPARE(newestDialog(m_window), dialog.data());
    checkDiagnose(dialog);
#else
    QSKIP("Qt 5 has no screen here whose DPI a test can change");
#endif
}

void tst_Screens::whileUp_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::addColumn<qreal>("points"); // the dialog's font after the change

    const QString key = QStringLiteral("IDS_ERROR_691");
    // Its words wider than the label once its font grows alone.
    const QString word = QStringLiteral("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
    QString longText;
    for (int i = 0; i < 60; ++i)
        longText += QStringLiteral("word%1 ").arg(i);
    QTest::newRow("application font 1.5x") << "font 13.5" << key << 13.5;
    QTest::newRow("application font 1.75x") << "font 15.75" << key << 15.75;
    QTest::newRow("application font 1.75x, text cut") << "font 15.75" << longText << 15.75;
    // The longest English message, in a family wider than the UI font and
    // with taller lines (Windows' Segoe UI is of its kind).
    QTest::newRow("wider family") << "family Open Sans" << QStringLiteral("IDS_ERROR_619") << 9.0;
    QTest::newRow("style sheet, 16 pt and padded buttons")
        << "sheet * { font-size: 16pt; } QPushButton { padding: 8px 24px; }" << key << 16.0;
    QTest::newRow("style sheet, labels 16 pt")
        << "sheet QLabel { font-size: 16pt; }" << word << 9.0;
    // One word, whole in the UI font, too wide for the label in a family of
    // wide letters and the same line height: the dialog keeps its size,
    // and the label its place.
    QTest::newRow("wider family, one word cut")
        << "family DejaVu Sans Mono" << QString(60, QLatin1Char('i')) << 9.0;
    QTest::newRow("style Fusion") << "style Fusion" << key << 9.0;
    QTest::newRow("style Windows") << "style Windows" << key << 9.0;
}

// The host or the user changes the font or the style while the dialog is up.
void tst_Screens::whileUp()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    QFETCH(qreal, points);

    QPointer<ExtendDialog> dialog = show(message);
    QVERIFY(dialog);
    // Cut before the change, or by it.
    const bool cut = !message.startsWith(QLatin1String("IDS_"));
    QString fault = faults(dialog, kFirst, cut);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    const QString verb = change.section(QLatin1Char(' '), 0, 0);
    const QString value = change.section(QLatin1Char(' '), 1);
    if (verb == QLatin1String("font")) {
        QFont font = m_font;
        font.setPointSizeF(value.toDouble());
        QApplication::setFont(font);
    } else if (verb == QLatin1String("family")) {
#if QT_VERSION_MAJOR >= 6
        const QStringList families = QFontDatabase::families();
#else
        const QStringList families = QFontDatabase().families();
#endif
        if (!families.contains(value)) {
#ifdef Q_OS_WIN
            // The suite's font folder under Wine holds DejaVu Sans alone.
            QSKIP(qPrintable(QStringLiteral("no %1 here").arg(value)));
#else
            QFAIL(qPrintable(QStringLiteral("%1 is not installed").arg(value)));
#endif
        }
        QFont font = m_font;
        // Qt 6 asks the list of families before the family.
        font.setFamilies({value});
        QApplication::setFont(font);
        QTRY_COMPARE(QFontInfo(Parts(dialog).message->font()).family(), value);
    } else if (verb == QLatin1String("sheet")) {
        qApp->setStyleSheet(value);
    } else {
        QStyle* style = QStyleFactory::create(value);
        if (!style)
            QSKIP(qPrintable(QStringLiteral("no style %1 here").arg(value)));
        QApplication::setStyle(style);
    }
    QTRY_COMPARE(pointsOf(dialog), points);
    QTRY_VERIFY2(faults(dialog, kFirst, cut).isEmpty(), qPrintable(faults(dialog, kFirst, cut)));
    QCOMPARE(newestDialog(m_window), dialog.data());
    if (!cut)
        QVERIFY(Parts(dialog).message->toolTip().isEmpty());
    else
        QVERIFY(!Parts(dialog).message->toolTip().isEmpty());
    checkDiagnose(dialog);
    if (verb == QLatin1String("style"))
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

void tst_Screens::catalogAtDpi_data()
{
    QTest::addColumn<QString>("dpi");
    QTest::addColumn<bool>("windowsSpacing");
    for (const char* dpi : {"96", "120", "144"}) {
        QTest::addRow("%s DPI", dpi) << QString::fromLatin1(dpi) << false;
        QTest::addRow("%s DPI, Open Sans", dpi) << QString::fromLatin1(dpi) << true;
    }
}

// Every catalog message, in a process of its own with its fonts at `dpi`:
// in the suites' font, and in one with the line spacing of Windows' UI font
// (Segoe UI, 1.33 em; Open Sans, its close relative, 1.36 and wider).
void tst_Screens::catalogAtDpi()
{
    QFETCH(QString, dpi);
    QFETCH(bool, windowsSpacing);

    QTemporaryDir fonts;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (windowsSpacing) {
#ifdef Q_OS_WIN
        QSKIP("The fonts of Windows are its own");
#else
        const QString openSans = QStringLiteral("/usr/share/fonts/truetype/open-sans");
        QVERIFY2(QFileInfo::exists(openSans + QStringLiteral("/OpenSans-Regular.ttf")),
            "Debian's fonts-open-sans is not installed");
        // Every family is Open Sans; DejaVu only for the letters it lacks.
        QFile conf(fonts.filePath(QStringLiteral("fonts.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                  "  <dir>%1</dir>\n  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                                  "  <cachedir>%2</cachedir>\n"
                                  "  <match target=\"pattern\"><edit name=\"family\" "
                                  "mode=\"prepend_first\" binding=\"strong\"><string>Open "
                                  "Sans</string></edit></match>\n</fontconfig>\n")
                       .arg(openSans, fonts.filePath(QStringLiteral("cache")))
                       .toUtf8());
        conf.close();
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), conf.fileName());
        environment.insert(QStringLiteral("EH_EXPECT_FAMILY"), QStringLiteral("Open Sans"));
#endif
    }
    environment.insert(QLatin1String(kChildVar), dpi);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_FONT_DPI"), dpi);
    environment.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
    environment.insert(
        QStringLiteral("CORE_PLUGIN_LIBRARY_PATH"), QString::fromLocal8Bit(m_appDir));
    // Qt 6 scales by itself; Floor leaves the fonts at the screen's DPI.
    environment.insert(QStringLiteral("QT_SCALE_FACTOR_ROUNDING_POLICY"), QStringLiteral("Floor"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QVERIFY(startTestChild(
        child, QCoreApplication::applicationFilePath(), {QStringLiteral("dialogsAtDpi")}));
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        QFAIL(qPrintable(QStringLiteral("the child did not finish:\n")
            + QString::fromLocal8Bit(child.readAll().right(1500))));
    }
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
            && output.contains(" 0 failed, 0 skipped"),
        output.right(1500).constData());
}

// Run by catalogAtDpi() in a process of its own.
void tst_Screens::dialogsAtDpi()
{
    const int dpi = qEnvironmentVariableIntValue(kChildVar);
    if (!dpi)
        QSKIP("Run by catalogAtDpi()");
    const QByteArray family = qgetenv("EH_EXPECT_FAMILY");
    for (const char* language : {"en", "de", "ar"}) {
        Change::setLanguage(QLatin1String(language));
        const QHash<QString, QString> catalog = sourceCatalog(QLatin1String(language));
        QVERIFY(!catalog.isEmpty());
        QStringList keys;
        for (auto it = catalog.cbegin(); it != catalog.cend(); ++it) {
            if (it.key().startsWith(QLatin1String("IDS_ERROR_"))
                && it.key() != QLatin1String("IDS_ERROR_CODE"))
                keys << it.key();
        }
        QVERIFY(!keys.isEmpty());
        keys.sort();
        for (const QString& key : qAsConst(keys)) {
            const QByteArray where = QByteArray(language) + ' ' + key.toLatin1();
            QVERIFY(service()->checkValid(key.mid(10).toInt(), key));
            QVERIFY(plugin()->ShowWindow(m_window, QRect()));
            Parts parts(newestDialog(m_window));
            QVERIFY2(parts.complete(), where.constData());
            QCOMPARE(parts.message->text(), catalog.value(key));
            QCOMPARE(parts.title->text(), catalog.value(QLatin1String(kTitleKey)));
            if (!family.isEmpty())
                QCOMPARE(QFontInfo(parts.message->font()).family(), QString::fromLatin1(family));
            const QString fault = faultsOf(parts, dpi, pointsOf(parts.dialog), 1.0);
            QVERIFY2(fault.isEmpty(), (where + ": " + fault.toUtf8()).constData());
            QVERIFY2(parts.message->toolTip().isEmpty(), where.constData());
            plugin()->Release();
            settleEvents();
        }
    }
}

QTEST_MAIN(tst_Screens)
#include "tst_screens.moc"
