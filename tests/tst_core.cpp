// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// The core library as plugins use it: the plugin data folder, dialog
// placement, the framed dialog and the translation catalogs.

#include "Change.h"
#include "CommonUtils.h"
#include "ExtendDialog.h"
#include "SavedEnvironment.h"
#include "TsCatalog.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <functional>
#include <memory>
#include <utility>

namespace {

// CommonUtils::GetPluginLibraryPath reads this variable, and Change finds its catalogs below the
// folder it names. init() points it at the build folder before each test, and a test that wants
// other catalogs, or none, points it at a temporary folder.
const char kEnvName[] = "CORE_PLUGIN_LIBRARY_PATH";
// Serves twice: as the translation context handed to Change::tr, and as the start of the catalog's
// file name, as in ErrorHandleUIPlugin_de.qm.
const QString kContext = QStringLiteral("ErrorHandleUIPlugin");

// EH_APP_DIR has to be a string literal, because the compiler joins it to the path after it. The
// file's existence is not checked here; initTestCase() does that for en, de and ar.
QString builtCatalog(const QString& language)
{
    return QStringLiteral(
               EH_APP_DIR "/plugins/ErrorHandleUIPlugin/translations/ErrorHandleUIPlugin_")
        + language + QStringLiteral(".qm");
}

// Resolves links and dots, so that two spellings of one file compare equal. A path that does not
// exist gives an empty string, so one side of a comparison has to be a file known to exist.
QString canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

bool copyFile(const QString& from, const QString& to)
{
    // QFile::copy creates no folders. The result is not checked, as the copy itself fails when the
    // folder could not be made.
    QDir().mkpath(QFileInfo(to).absolutePath());
    // QFile::copy refuses to overwrite, so an older file has to go first. If there is none,
    // remove() just returns false.
    QFile::remove(to);
    return QFile::copy(from, to);
}

// The translators a host finds on the application that hold a catalog of the
// plugin's context.
QList<QTranslator*> pluginCatalogs()
{
    QList<QTranslator*> result;
    // Looks at the children of the application object, not at what is installed: a translator that
    // was removed but not deleted still counts, and one installed without a parent, like the
    // host's in changeHostCatalog(), does not.
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        // The underscore belongs to the test, so a context whose name only begins the same is not
        // taken for this one. The language after it does not matter.
        if (QFileInfo(translator->filePath()).fileName().startsWith(kContext + QLatin1Char('_')))
            result << translator;
    }
    return result;
}

// Runs `action` for the next LanguageChange the application gets, once, or
// for every one.
class LanguageChangeHandler : public QObject
{
public:
    // The filter sits on the application from construction on and goes when the handler is
    // destroyed, so the handler's lifetime decides which language changes it sees.
    explicit LanguageChangeHandler(std::function<void()> action, bool once = true)
        : m_action(std::move(action))
        , m_once(once)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    int runs = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter on the application object sees the events of other objects too, widgets
        // included; comparing `watched` leaves just the application's own LanguageChange.
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange
            && (runs == 0 || !m_once)) {
            // Counted before the action runs. Removing or deleting an installed translator sends
            // another LanguageChange at once, which comes back in here; with m_once set, runs is
            // already 1 by then and the nested event is passed over.
            ++runs;
            m_action();
        }
        // The base class answers false, so the event still reaches the application after the
        // action.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
    // When false, the action also runs for the changes it causes itself, so it has to be one that
    // comes to an end.
    bool m_once;
};

// Shows `dialog`, moves it off where it placed itself and centres it.
bool showAndCentre(QDialog* dialog)
{
    dialog->show();
    // Without a window on the screen the frame geometry means little; the false makes the caller's
    // QVERIFY fail instead of comparing positions.
    if (!QTest::qWaitForWindowExposed(dialog))
        return false;
    // QDialog places itself when shown; start from somewhere else.
    dialog->move(37, 41);
    // Lets the move to 37,41 take effect before MoveCentre looks at the dialog.
    QCoreApplication::processEvents();
    CommonUtils::MoveCentre(dialog);
    // The new position may arrive by events, and callers read frameGeometry() right after this
    // returns.
    QCoreApplication::processEvents();
    return true;
}

} // namespace

// Qt Test runs initTestCase() once, then init(), the test and cleanup() for each data row; a slot
// ending in _data supplies the rows of its namesake. Each test thus starts with the build's
// catalogs and the user's locale, and may change the environment, the language and the default
// locale, since cleanup() puts them back. Expected texts come from sourceCatalog(), so Change is
// compared with the translation sources and not with itself. A window left open fails the test
// that left it.
class tst_Core : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pluginLibraryPath_data();
    void pluginLibraryPath();
    void pluginLibraryPathReadEachCall();

    void moveCentreNull();
    void moveCentre_data();
    void moveCentre();
    void moveCentreOverChildWidgetsWindow();

    void extendDialogFlags_data();
    void extendDialogFlags();
    void extendDialogTitle_data();
    void extendDialogTitle();
    void extendDialogMainWidget();
    void extendDialogReplacesMainWidget();
    void extendDialogCloseEvent_data();
    void extendDialogCloseEvent();

    void changeNoCatalog();
    void changeBuiltCatalogs_data();
    void changeBuiltCatalogs();
    void changeUnknownKey();
    void changeKeyAsGiven_data();
    void changeKeyAsGiven();
    void changeSwitchLanguage();
    void changeSystemLanguage();
    void changeCatalogFolder_data();
    void changeCatalogFolder();
    void changeOwnContext_data();
    void changeOwnContext();
    void changeKeepsLayoutDirection_data();
    void changeKeepsLayoutDirection();
    void changeCatalogTakenAway_data();
    void changeCatalogTakenAway();
    void changeHostCatalog_data();
    void changeHostCatalog();

private:
    // Exists before the first init() overwrites the variable; cleanup() calls its restore() after
    // each test or data row.
    SavedEnvironment m_env {kEnvName};
};

void tst_Core::initTestCase()
{
    // The placement tests measure against the screen's available area, so without a screen the run
    // ends here.
    QVERIFY(QGuiApplication::primaryScreen());
    for (const char* lang : {"en", "de", "ar"}) {
        // A failure in this function skips all tests, so a missing catalog is reported once, by
        // its path, and not as a long list of wrong texts.
        QVERIFY2(QFile::exists(builtCatalog(QLatin1String(lang))),
            qPrintable(builtCatalog(QLatin1String(lang))));
        // An empty source catalog would leave changeBuiltCatalogs() without rows for that
        // language, and the tests that take keys.first() without a key.
        QVERIFY(!sourceCatalog(QLatin1String(lang)).isEmpty());
    }
}

void tst_Core::init()
{
    qputenv(kEnvName, QByteArrayLiteral(EH_APP_DIR));
    // The empty language stands for the user's locale, so no test inherits the language of the one
    // before. Tests that compare texts set their own.
    Change::setLanguage(QString());
}

void tst_Core::cleanup()
{
    m_env.restore();
    // Undoes the default locale that changeSystemLanguage() sets. It comes before setLanguage()
    // because the empty language is answered from the default locale.
    QLocale::setDefault(QLocale::system());
    Change::setLanguage(QString());
    // Objects given to deleteLater() normally go when control returns to the event loop. Deleting
    // them here keeps a dialog that is already on its way out from being counted as left behind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a test left a window behind");
}

// --- CommonUtils::GetPluginLibraryPath -------------------------------------

void tst_Core::pluginLibraryPath_data()
{
    // Tells an empty variable from an unset one: the last two rows carry the same empty value but
    // reach the function through qputenv and qunsetenv.
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");

    const QString appDir = QCoreApplication::applicationDirPath();
    QTest::newRow("plain folder") << true << QByteArray("/x/y") << QStringLiteral("/x/y");
    QTest::newRow("one trailing slash") << true << QByteArray("/x/y/") << QStringLiteral("/x/y");
    // Every trailing slash goes, not just one.
    QTest::newRow("two trailing slashes") << true << QByteArray("/x/y//") << QStringLiteral("/x/y");
    QTest::newRow("folder with blanks")
        << true << QByteArray("/a dir/b c/") << QStringLiteral("/a dir/b c");
    // Taking the last slash off here would leave an empty path.
    QTest::newRow("root stays root") << true << QByteArray("/") << QStringLiteral("/");
    // A drive root without its separator would name the drive's current
    // folder instead. Plain string handling: the same on every system, but
    // for the backslash, which is a separator on Windows only.
    QTest::newRow("drive root stays root") << true << QByteArray("C:/") << QStringLiteral("C:/");
    QTest::newRow("drive root, two slashes") << true << QByteArray("C://") << QStringLiteral("C:/");
    QTest::newRow("folder on a drive") << true << QByteArray("C:/x/y/") << QStringLiteral("C:/x/y");
#ifdef Q_OS_WIN
    QTest::newRow("drive root with a backslash")
        << true << QByteArray("C:\\") << QStringLiteral("C:/");
    QTest::newRow("folder on a drive with backslashes")
        << true << QByteArray("C:\\x\\y\\") << QStringLiteral("C:/x/y");
#else
    // Off Windows a backslash is an ordinary character in a file name, so nothing is cut or
    // converted.
    QTest::newRow("drive root with a backslash")
        << true << QByteArray("C:\\") << QStringLiteral("C:\\");
#endif
    QTest::newRow("empty means the application folder") << true << QByteArray() << appDir;
    QTest::newRow("unset means the application folder") << false << QByteArray() << appDir;
}

void tst_Core::pluginLibraryPath()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);

    // The variable is written in both cases, as init() has already set it to the build folder.
    if (set)
        qputenv(kEnvName, value);
    else
        qunsetenv(kEnvName);
    const QString path = CommonUtils::GetPluginLibraryPath();
    QCOMPARE(path, expected);
    // What it gives is in its final form: given back, it comes back as it is.
    qputenv(kEnvName, QFile::encodeName(path));
    QCOMPARE(CommonUtils::GetPluginLibraryPath(), path);
}

// Fails if the path is remembered from an earlier call, be it from one folder to the next, from a
// folder to the default or back again.
void tst_Core::pluginLibraryPathReadEachCall()
{
    qputenv(kEnvName, "/first");
    QCOMPARE(CommonUtils::GetPluginLibraryPath(), QStringLiteral("/first"));
    qputenv(kEnvName, "/second/");
    QCOMPARE(CommonUtils::GetPluginLibraryPath(), QStringLiteral("/second"));
    qunsetenv(kEnvName);
    QCOMPARE(CommonUtils::GetPluginLibraryPath(), QCoreApplication::applicationDirPath());
    qputenv(kEnvName, "/third");
    QCOMPARE(CommonUtils::GetPluginLibraryPath(), QStringLiteral("/third"));
}

// --- CommonUtils::MoveCentre ----------------------------------------------

// Nothing to place: no window is made, moved or shown.
void tst_Core::moveCentreNull()
{
    // A bystander: with null there is nothing to place, so the test watches whether the one window
    // that exists is disturbed.
    QDialog dialog;
    dialog.setFixedSize(200, 100);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.move(37, 41);
    QCoreApplication::processEvents();
    const QPoint before = dialog.pos();
    // Taken after the dialog is shown, so a window made by the call would be the only difference.
    const QWidgetList windows = QApplication::topLevelWidgets();

    CommonUtils::MoveCentre(nullptr);
    // A move made by mistake might show only after events have run.
    QCoreApplication::processEvents();
    QCOMPARE(dialog.pos(), before);
    QCOMPARE(QApplication::topLevelWidgets(), windows);
    QVERIFY(dialog.isVisible());
}

void tst_Core::moveCentre_data()
{
    // Parent geometries are client areas; an empty one means "no parent".
    QTest::addColumn<QRect>("parentGeometry");
    // A parent that exists but is not shown gives no useful place to centre on; the dialog then
    // goes to the middle of the screen.
    QTest::addColumn<bool>("parentShown");
    QTest::addColumn<QSize>("dialogSize");
    // Centre over the parent's window or the screen; empty: just kept inside.
    QTest::addColumn<bool>("centredOnParent");
    // With this and centredOnParent both false, the test checks instead that the dialog was pushed
    // back inside the screen.
    QTest::addColumn<bool>("centredOnScreen");

    const QSize small(200, 100);
    // The parent's centre is near 400,300, so a dialog of 200 by 100 goes to about 300,250 and
    // fits as it is.
    QTest::newRow("parent in the middle")
        << QRect(200, 150, 400, 300) << true << small << true << false;
    QTest::newRow("parent off centre") << QRect(40, 60, 300, 200) << true << small << true << false;
    QTest::newRow("no parent") << QRect() << false << small << false << true;
    QTest::newRow("hidden parent") << QRect(40, 60, 300, 200) << false << small << false << true;
    // Needs a screen that ends near the parent's centre. On one of 800 by 600, the centre at
    // 800,600 would put the dialog 100 pixels past the right edge and 50 past the bottom, so both
    // axes are pushed back.
    QTest::newRow("parent past the bottom right")
        << QRect(600, 450, 400, 300) << true << small << false << false;
    // The parent's centre is near -100,-100, outside a screen that begins at 0,0, so the dialog is
    // held at the top left.
    QTest::newRow("parent past the top left")
        << QRect(-300, -250, 400, 300) << true << small << false << false;
    // Only one axis is pushed back on a screen 800 wide: the parent's centre is at x 800, so the
    // dialog would reach 900, while its y of 70 leaves room and has to stay centred on the parent.
    QTest::newRow("parent as big as the dialog at the edge")
        << QRect(700, 20, 200, 100) << true << small << false << false;
}

void tst_Core::moveCentre()
{
    QFETCH(QRect, parentGeometry);
    QFETCH(bool, parentShown);
    QFETCH(QSize, dialogSize);
    QFETCH(bool, centredOnParent);
    QFETCH(bool, centredOnScreen);

    std::unique_ptr<QWidget> parent;
    // The rows without a parent hold an empty rectangle, and `parent` stays null; it is used
    // further down only where the row says the parent was shown or centred on.
    if (!parentGeometry.isEmpty()) {
        parent = std::make_unique<QWidget>();
        parent->setGeometry(parentGeometry);
        if (parentShown) {
            parent->show();
            QVERIFY(QTest::qWaitForWindowExposed(parent.get()));
        }
    }
    // Goes before its parent.
    std::unique_ptr<QDialog> owned = std::make_unique<QDialog>(parent.get());
    QDialog* dialog = owned.get();
    dialog->setFixedSize(dialogSize);
    QVERIFY(showAndCentre(dialog));

    // The available area leaves out taskbars and the like. The frame includes the title bar and
    // borders, so it is the whole window that has to fit, not just its client area.
    const QRect available = dialog->screen()->availableGeometry();
    const QRect frame = dialog->frameGeometry();
    // Two pixels of slack for rounding: QRect::center() cuts halves, so a width of 200 starting at
    // 0 has its centre at 99, and an odd frame size shifts it further.
    const auto near = [](const QPoint& a, const QPoint& b) {
        return qAbs(a.x() - b.x()) <= 2 && qAbs(a.y() - b.y()) <= 2;
    };
    const QString where = QStringLiteral("dialog %1,%2 %3x%4 on %5,%6 %7x%8")
                              .arg(frame.x())
                              .arg(frame.y())
                              .arg(frame.width())
                              .arg(frame.height())
                              .arg(available.x())
                              .arg(available.y())
                              .arg(available.width())
                              .arg(available.height());
    if (centredOnParent)
        QVERIFY2(near(frame.center(), parent->frameGeometry().center()), qPrintable(where));
    if (centredOnScreen)
        QVERIFY2(near(frame.center(), available.center()), qPrintable(where));
    // Holds for all rows, also those that are centred.
    QVERIFY2(available.contains(frame), qPrintable(where));
    if (!centredOnParent && !centredOnScreen && parentShown) {
        // Pushed back just as far as needed: towards the parent's centre.
        const QPoint towards = parent->frameGeometry().center();
        // Equality is enough: a dialog pushed back just as far as needed ends on the edge itself.
        // Both right() values count the last pixel inside, so they can be compared directly.
        const bool touchesX
            = frame.left() == available.left() || frame.right() == available.right();
        const bool touchesY
            = frame.top() == available.top() || frame.bottom() == available.bottom();
        // The row was chosen so that centring would leave the screen; a dialog that touches no
        // edge was moved further than needed.
        QVERIFY2(touchesX || touchesY, qPrintable(where));
        // An axis that did not need pushing still has to follow the parent. It is checked only if
        // the parent's centre lies on the screen, as there is no way to centre on it otherwise.
        if (towards.x() >= available.left() && towards.x() <= available.right() && !touchesX)
            QVERIFY2(qAbs(frame.center().x() - towards.x()) <= 2, qPrintable(where));
        if (towards.y() >= available.top() && towards.y() <= available.bottom() && !touchesY)
            QVERIFY2(qAbs(frame.center().y() - towards.y()) <= 2, qPrintable(where));
    }
}

void tst_Core::moveCentreOverChildWidgetsWindow()
{
    // A dialog made over a widget inside the window centres on the window.
    QWidget window;
    window.setGeometry(100, 100, 500, 400);
    auto* corner = new QWidget(&window);
    // Far from the window's centre on purpose: the widget's own centre is near 125,125 on the
    // screen and the window's near 350,300, so the 2 pixel slack cannot confuse the two.
    corner->setGeometry(0, 0, 50, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Declared after `window` and so destroyed before it. The other way round, the window would
    // delete its descendant and the pointer would delete it a second time.
    auto owned = std::make_unique<QDialog>(corner);
    QDialog* dialog = owned.get();
    dialog->setFixedSize(200, 100);
    QVERIFY(showAndCentre(dialog));

    const QPoint got = dialog->frameGeometry().center();
    const QPoint want = window.frameGeometry().center();
    QVERIFY2(qAbs(got.x() - want.x()) <= 2 && qAbs(got.y() - want.y()) <= 2,
        qPrintable(QStringLiteral("%1,%2 vs %3,%4")
                       .arg(got.x())
                       .arg(got.y())
                       .arg(want.x())
                       .arg(want.y())));
}

// --- ExtendDialog -----------------------------------------------------------

void tst_Core::extendDialogFlags_data()
{
    // Flags and enums travel as int, which Qt Test can store and print without registering a type;
    // the test turns them back.
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("windowType");

    QTest::newRow("close button, message")
        << int(Qt::WindowCloseButtonHint) << int(WIDGET_TYPE_MESSAGE) << int(Qt::Dialog);
    // QDialog adds Qt::Dialog when the flags name no window type, so even 0 gives a dialog window.
    QTest::newRow("no flags, normal") << 0 << int(WIDGET_TYPE_NORMAL) << int(Qt::Dialog);
    // Here the flags bring their own window type, which has to survive.
    QTest::newRow("frameless tool")
        << int(Qt::Tool | Qt::FramelessWindowHint) << int(WIDGET_TYPE_NORMAL) << int(Qt::Tool);
}

void tst_Core::extendDialogFlags()
{
    QFETCH(int, flags);
    QFETCH(int, type);
    QFETCH(int, windowType);

    const Qt::WindowFlags wanted(flags);
    ExtendDialog dialog(nullptr, wanted, enWidgetType(type));
    QCOMPARE(int(dialog.widgetType()), type);
    QCOMPARE(int(dialog.windowType()), windowType);
    // The type bits are checked through windowType(); what remains are the hints. Masking with
    // them below allows the dialog further hints of its own but none missing.
    const Qt::WindowFlags hints = wanted & ~Qt::WindowType_Mask;
    QCOMPARE(dialog.windowFlags() & hints, hints);
}

// The strip and the window title say the same, whichever setWindowTitle the
// caller reaches: ours, or QWidget's through a base pointer.
void tst_Core::extendDialogTitle_data()
{
    QTest::addColumn<bool>("throughQWidget");
    QTest::addColumn<QString>("title");

    // Left to right, right to left and empty; with the two ways of setting them this makes six
    // rows.
    const QString titles[]
        = {QStringLiteral("Verbindungsfehler"), QStringLiteral("خطأ في الاتصال"), QString()};
    for (const bool throughQWidget : {false, true}) {
        for (const QString& title : titles) {
            QTest::addRow(
                "%s, \"%s\"", throughQWidget ? "QWidget" : "ExtendDialog", qPrintable(title))
                << throughQWidget << title;
        }
    }
}

void tst_Core::extendDialogTitle()
{
    QFETCH(bool, throughQWidget);
    QFETCH(QString, title);

    ExtendDialog dialog(nullptr, Qt::WindowCloseButtonHint, WIDGET_TYPE_MESSAGE);
    auto* strip = dialog.findChild<QLabel*>(QStringLiteral("ExtendDialog_labelTitle"));
    QVERIFY(strip);
    // A title before, so the empty one is a change too.
    dialog.setWindowTitle(QStringLiteral("before"));
    QCOMPARE(strip->text(), QStringLiteral("before"));

    // QWidget::setWindowTitle is not virtual, so the cast reaches the base version and passes by
    // the one in ExtendDialog. The strip has to follow the title in that case as well.
    if (throughQWidget)
        static_cast<QWidget&>(dialog).setWindowTitle(title);
    else
        dialog.setWindowTitle(title);
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(strip->text(), title);
    // Drawn as Windows 10 and 11 draw captions: the dialog's own font, in its
    // regular weight.
    QCOMPARE(strip->font().weight(), dialog.font().weight());
    QCOMPARE(strip->font().family(), dialog.font().family());
}

void tst_Core::extendDialogMainWidget()
{
    // Gives the body another parent first, so the test shows that AddMainWidget takes it over.
    // From then on the dialog owns it.
    QWidget elsewhere;
    ExtendDialog dialog(nullptr, Qt::WindowCloseButtonHint, WIDGET_TYPE_NORMAL);
    dialog.setWindowTitle(QStringLiteral("title"));
    // Null has to be accepted, and the real body added afterwards must still be laid out normally.
    dialog.AddMainWidget(nullptr);

    auto* body = new QWidget(&elsewhere);
    body->setMinimumSize(120, 60);
    dialog.AddMainWidget(body);
    QCOMPARE(body->parentWidget(), &dialog);

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* strip = dialog.findChild<QLabel*>(QStringLiteral("ExtendDialog_labelTitle"));
    QVERIFY(strip);
    QVERIFY(body->isVisible());
    QVERIFY(strip->isVisible());
    // Below the title strip, inside the dialog.
    QVERIFY(body->geometry().top() > strip->geometry().bottom());
    QVERIFY(dialog.rect().contains(body->geometry()));
    // The layout has to respect the body's minimum size and grow the dialog, not squeeze the body.
    QVERIFY(body->width() >= 120 && body->height() >= 60);
}

void tst_Core::extendDialogReplacesMainWidget()
{
    ExtendDialog dialog(nullptr, Qt::WindowCloseButtonHint, WIDGET_TYPE_NORMAL);
    // A QPointer turns null when its widget is deleted, which is how the test learns that the
    // dialog disposed of the replaced body.
    QPointer<QWidget> first = new QWidget;
    dialog.AddMainWidget(first);
    dialog.AddMainWidget(first); // the same again changes nothing
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(first->isVisible());

    QPointer<QWidget> second = new QWidget;
    dialog.AddMainWidget(second);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Deletion may take a moment longer, but the old body must not be seen beside the new one
    // meanwhile.
    QVERIFY(!first || !first->isVisible());
    QTRY_VERIFY(first.isNull());
    QVERIFY(second);
    // Shown by the layout once events run, as Qt does for any new child.
    QTRY_VERIFY(second->isVisible());
    QCOMPARE(second->parentWidget(), &dialog);
}

void tst_Core::extendDialogCloseEvent_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("how");
    // How often QDialog's own signals are expected. dlgCloseEvent needs no column: it comes
    // exactly once in every row.
    QTest::addColumn<int>("rejected");
    QTest::addColumn<int>("finished");

    QTest::newRow("close() on a shown dialog") << true << "close" << 1 << 1;
    // QDialog rejects on close only while visible, so neither of its signals comes here, though
    // dlgCloseEvent does.
    QTest::newRow("close() on a hidden dialog") << false << "close" << 0 << 0;
    QTest::newRow("reject() on a shown dialog") << true << "reject" << 1 << 1;
    // Unlike close(), reject() finishes the dialog whether or not it is shown.
    QTest::newRow("reject() on a hidden dialog") << false << "reject" << 1 << 1;
    QTest::newRow("accept()") << true << "accept" << 0 << 1;
    // A result that is neither Accepted nor Rejected emits finished alone.
    QTest::newRow("done(5)") << true << "done5" << 0 << 1;
    // QDialog turns Escape into reject(), so the counts equal those of the reject() row.
    QTest::newRow("Escape key") << true << "escape" << 1 << 1;
    QTest::newRow("close() deleting on close") << true << "closeDelete" << 1 << 1;
}

void tst_Core::extendDialogCloseEvent()
{
    QFETCH(bool, shown);
    QFETCH(QString, how);
    QFETCH(int, rejected);
    QFETCH(int, finished);

    // On the heap, since the closeDelete row has the dialog delete itself. The guard deletes it in
    // the other rows and on an early return; where it is already gone the pointer is null and the
    // delete does nothing.
    QPointer<ExtendDialog> dialog
        = new ExtendDialog(nullptr, Qt::WindowCloseButtonHint, WIDGET_TYPE_MESSAGE);
    // Some rows delete it themselves.
    const auto guard = qScopeGuard([&dialog] { delete dialog; });
    QSignalSpy closeSpy(dialog.data(), &ExtendDialog::dlgCloseEvent);
    QSignalSpy rejectedSpy(dialog.data(), &QDialog::rejected);
    QSignalSpy finishedSpy(dialog.data(), &QDialog::finished);
    if (shown) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
    }

    if (how == QLatin1String("close")) {
        dialog->close();
    } else if (how == QLatin1String("closeDelete")) {
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->close();
    } else if (how == QLatin1String("reject")) {
        dialog->reject();
    } else if (how == QLatin1String("accept")) {
        dialog->accept();
    } else if (how == QLatin1String("done5")) {
        dialog->done(5);
        QCOMPARE(dialog->result(), 5);
        QCOMPARE(finishedSpy.value(0).value(0).toInt(), 5);
    } else if (how == QLatin1String("escape")) {
        QTest::keyClick(dialog, Qt::Key_Escape);
    }

    // One way of closing can lead into another, as close() on a visible dialog goes through
    // reject(). However many steps there are, the signal must come once.
    QCOMPARE(closeSpy.count(), 1);
    QCOMPARE(rejectedSpy.count(), rejected);
    QCOMPARE(finishedSpy.count(), finished);
    if (dialog)
        QVERIFY(!dialog->isVisible());
    // Qt::WA_DeleteOnClose deletes by deleteLater(), so the dialog is still there after close()
    // and goes only when deferred deletions are run.
    if (how == QLatin1String("closeDelete")) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialog.isNull());
    }
    // Catches a second signal that would come late, from events still queued or from the deletion.
    QCoreApplication::processEvents();
    QCOMPARE(closeSpy.count(), 1);
}

// --- Change -----------------------------------------------------------------

void tst_Core::changeNoCatalog()
{
    // Holds neither of the two folders a catalog is looked for in, so no file can be found,
    // whatever the language.
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    qputenv(kEnvName, QFile::encodeName(empty.path()));
    Change::setLanguage(QStringLiteral("de"));
    // The language is kept as given even though nothing could be loaded for it.
    QCOMPARE(Change::language(), QStringLiteral("de"));
    QCOMPARE(Change::tr(QStringLiteral("IDS_BUTTON_CANCEL"), kContext),
        QStringLiteral("IDS_BUTTON_CANCEL"));
    QCOMPARE(Change::tr(QStringLiteral("free text, not a key"), kContext),
        QStringLiteral("free text, not a key"));
    QCOMPARE(Change::tr(QString(), kContext), QString());
    QCOMPARE(Change::catalogFile(kContext), QString());
}

void tst_Core::changeBuiltCatalogs_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    struct Choice
    {
        const char* language;
        const char* catalog;
    };
    // Unknown languages fall back to English; a region falls back to its language.
    const Choice choices[] = {{"de", "de"}, {"en", "en"}, {"ar", "ar"}, {"de-AT", "de"},
        {"ar-EG", "ar"}, {"en-GB", "en"}, {"xx", "en"}, {"ja", "en"}};
    for (const Choice& choice : choices) {
        // The expected texts come from the catalog the row should end up with: "de-AT" is compared
        // with the German texts and "ja" with the English ones.
        const QHash<QString, QString> texts = sourceCatalog(QLatin1String(choice.catalog));
        QStringList keys = texts.keys();
        // A QHash has no fixed order; sorting gives the rows the same order on every run.
        keys.sort();
        for (const QString& key : std::as_const(keys)) {
            // One row for each key of each choice, named like "de-AT IDS_BUTTON_CANCEL", so a
            // failure names the language and the text.
            QTest::addRow("%s %s", choice.language, qPrintable(key))
                << QString::fromLatin1(choice.language) << QString::fromLatin1(choice.catalog)
                << key << texts.value(key);
        }
    }
}

void tst_Core::changeBuiltCatalogs()
{
    QFETCH(QString, language);
    QFETCH(QString, catalog);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    // Guards the comparison: an entry without a text in the source would make the row meaningless.
    QVERIFY(!expected.isEmpty());
    Change::setLanguage(language);
    QCOMPARE(Change::tr(key, kContext), expected);
    // The text alone would not show which file answered. For "de-AT" this has to be the file
    // ending in _de.qm.
    QCOMPARE(canonical(Change::catalogFile(kContext)), canonical(builtCatalog(catalog)));
}

// Without a translation the very string given comes back, and a key that
// the catalogs could only see in part (up to a NUL, or with a lone surrogate
// turned into "?") is not looked up at all.
void tst_Core::changeKeyAsGiven_data()
{
    QTest::addColumn<QString>("key");

    // A key that does have a translation, so looking up just the readable part of a damaged key
    // would give German text and fail the test.
    const QString cancel = QStringLiteral("IDS_BUTTON_CANCEL");
    // C strings end at the NUL, so a careless lookup would see IDS_BUTTON_CANCEL and answer with
    // its translation.
    QTest::newRow("a key, a NUL and more") << cancel + QChar(0) + QStringLiteral("more");
    QTest::newRow("a key, then a NUL") << cancel + QChar(0);
    QTest::newRow("a NUL, then a key") << QChar(0) + cancel;
    // Half of a pair has no valid encoding in UTF-8 and would be replaced on the way to the
    // catalog, so another key than the given one would be looked up.
    QTest::newRow("a key with a lone high surrogate") << cancel + QChar(0xD800);
    QTest::newRow("a key with a lone low surrogate") << QChar(0xDC00) + cancel;
    QTest::newRow("text with a NUL")
        << QStringLiteral("Line one") + QChar(0) + QStringLiteral("Line two");
    QTest::newRow("text without a translation") << QStringLiteral("No such text here.");
    // The counterpart to the lone halves: a complete pair can be encoded, and comes back only
    // because no catalog has the text.
    QTest::newRow("a surrogate pair") << QString::fromUtf8("\xF0\x9F\x98\x80 no text");
}

void tst_Core::changeKeyAsGiven()
{
    QFETCH(QString, key);

    Change::setLanguage(QStringLiteral("de"));
    // Makes sure a catalog is loaded and the key translates. Otherwise every key would come back
    // unchanged and the checks below would prove nothing.
    QVERIFY(Change::tr(QStringLiteral("IDS_BUTTON_CANCEL"), kContext)
        != QStringLiteral("IDS_BUTTON_CANCEL"));
    const QString result = Change::tr(key, kContext);
    QCOMPARE(result, key);
    // Same address, not just same characters: the result shares the data of the string given, so
    // it was not converted and built again.
    QCOMPARE(result.constData(), key.constData());
}

void tst_Core::changeUnknownKey()
{
    Change::setLanguage(QStringLiteral("de"));
    QCOMPARE(
        Change::tr(QStringLiteral("IDS_NO_SUCH_KEY"), kContext), QStringLiteral("IDS_NO_SUCH_KEY"));
    QCOMPARE(Change::tr(QStringLiteral("Keine Verbindung."), kContext),
        QStringLiteral("Keine Verbindung."));
    // A context without a catalog answers its keys as they are.
    QCOMPARE(Change::tr(QStringLiteral("IDS_BUTTON_CANCEL"), QStringLiteral("NoSuchPlugin")),
        QStringLiteral("IDS_BUTTON_CANCEL"));
    QCOMPARE(Change::catalogFile(QStringLiteral("NoSuchPlugin")), QString());
}

void tst_Core::changeSwitchLanguage()
{
    const QString key = QStringLiteral("IDS_BUTTON_CANCEL");
    // German comes back after two others, so a catalog that stays from an earlier switch is
    // noticed, and "xx" follows German so that its fallback has to be loaded and not just left in
    // place.
    const char* order[] = {"de", "ar", "en", "de", "xx"};
    for (const char* lang : order) {
        Change::setLanguage(QLatin1String(lang));
        const QString catalog = QLatin1String(lang) == QLatin1String("xx") ? QStringLiteral("en")
                                                                           : QLatin1String(lang);
        QCOMPARE(Change::tr(key, kContext), sourceCatalog(catalog).value(key));
    }
}

void tst_Core::changeSystemLanguage()
{
    // An empty language is the user's locale.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    // Called again after the default locale changed; "de_DE" has to lead to the catalog for "de".
    // cleanup() resets the default locale.
    Change::setLanguage(QString());
    QCOMPARE(Change::tr(QStringLiteral("IDS_BUTTON_CANCEL"), kContext),
        sourceCatalog(QStringLiteral("de")).value(QStringLiteral("IDS_BUTTON_CANCEL")));
}

// The catalog is looked for in the plugin's own folder first, then in the
// application's translations folder. Arabic under the German name tells
// which file was read.
void tst_Core::changeCatalogFolder_data()
{
    // These columns name the language of the contents; the copy is called
    // ErrorHandleUIPlugin_de.qm in either folder.
    QTest::addColumn<QString>("inPluginFolder"); // catalog copied there, or none
    QTest::addColumn<QString>("inSecondFolder");
    QTest::addColumn<QString>("answersFrom");
    QTest::addColumn<bool>("fromPluginFolder");

    QTest::newRow("second folder alone") << QString() << "ar"
                                         << "ar" << false;
    QTest::newRow("plugin folder wins") << "de"
                                        << "ar"
                                        << "de" << true;
    QTest::newRow("plugin folder alone") << "ar" << QString() << "ar" << true;
}

void tst_Core::changeCatalogFolder()
{
    QFETCH(QString, inPluginFolder);
    QFETCH(QString, inSecondFolder);
    QFETCH(QString, answersFrom);
    QFETCH(bool, fromPluginFolder);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // The test asks for German throughout, so both candidates bear the German name and only their
    // texts tell them apart.
    const QString first = tmp.filePath(QStringLiteral("plugins/ErrorHandleUIPlugin/translations/"
                                                      "ErrorHandleUIPlugin_de.qm"));
    const QString second = tmp.filePath(QStringLiteral("translations/ErrorHandleUIPlugin_de.qm"));
    if (!inPluginFolder.isEmpty())
        QVERIFY(copyFile(builtCatalog(inPluginFolder), first));
    if (!inSecondFolder.isEmpty())
        QVERIFY(copyFile(builtCatalog(inSecondFolder), second));
    qputenv(kEnvName, QFile::encodeName(tmp.path()));

    Change::setLanguage(QStringLiteral("de"));
    QCOMPARE(Change::tr(QStringLiteral("IDS_BUTTON_CANCEL"), kContext),
        sourceCatalog(answersFrom).value(QStringLiteral("IDS_BUTTON_CANCEL")));
    // Backs up the text check with the path. The file compared with is one this row has copied, so
    // it exists.
    QCOMPARE(
        canonical(Change::catalogFile(kContext)), canonical(fromPluginFolder ? first : second));
}

void tst_Core::changeOwnContext_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("greeting");
    QTest::addColumn<QString>("catalog");

    QTest::newRow("German") << "de"
                            << "Guten Tag"
                            << "de";
    QTest::newRow("English") << "en"
                             << "Good day"
                             << "en";
    // No French file is copied, so the fallback has to work for a plugin's own catalog as it does
    // for the built one.
    QTest::newRow("French falls back to English") << "fr"
                                                  << "Good day"
                                                  << "en";
}

void tst_Core::changeOwnContext()
{
    QFETCH(QString, language);
    QFETCH(QString, greeting);
    QFETCH(QString, catalog);

    // A second plugin's catalog, compiled by the build from tests/data/core.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString folder = tmp.filePath(QStringLiteral("plugins/TestPlugin/translations"));
    // The same two languages for each row, so the one that is asked for has to be picked from
    // both.
    for (const char* lang : {"de", "en"}) {
        const QString name = QStringLiteral("/TestPlugin_") + QLatin1String(lang) + ".qm";
        QVERIFY2(copyFile(QStringLiteral(EH_TEST_CATALOG_DIR) + name, folder + name),
            qPrintable(QStringLiteral(EH_TEST_CATALOG_DIR) + name));
    }
    // Only the German catalog of the first plugin goes into this folder, which is why the
    // cross-check further down is made for German alone.
    QVERIFY(copyFile(builtCatalog(QStringLiteral("de")),
        tmp.filePath(QStringLiteral("plugins/ErrorHandleUIPlugin/translations/"
                                    "ErrorHandleUIPlugin_de.qm"))));
    qputenv(kEnvName, QFile::encodeName(tmp.path()));

    Change::setLanguage(language);
    const QString ownContext = QStringLiteral("TestPlugin");
    QCOMPARE(Change::tr(QStringLiteral("IDS_GREETING"), ownContext), greeting);
    QCOMPARE(canonical(Change::catalogFile(ownContext)),
        canonical(folder + QStringLiteral("/TestPlugin_") + catalog + ".qm"));
    // Each context answers from its own catalog, side by side.
    const QString cancel = QStringLiteral("IDS_BUTTON_CANCEL");
    // Both plugins have this key, with different texts. The "(Test)" and "(test)" endings show
    // that the answer did not come from the other plugin's catalog.
    QCOMPARE(Change::tr(cancel, ownContext),
        catalog == QLatin1String("de") ? QStringLiteral("Abbrechen (Test)")
                                       : QStringLiteral("Cancel (test)"));
    if (language == QLatin1String("de"))
        QCOMPARE(Change::tr(cancel, kContext), sourceCatalog(QStringLiteral("de")).value(cancel));
    // The key exists only in the second plugin's catalog; asked for in the first context it must
    // come back as it is, in every language.
    QCOMPARE(Change::tr(QStringLiteral("IDS_GREETING"), kContext), QStringLiteral("IDS_GREETING"));
}

// Loading or switching a catalog must not turn the host's layout direction
// around: Qt 5 derives it anew from the catalogs on every language change.
void tst_Core::changeKeepsLayoutDirection_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QString>("language");

    // The first and third rows set the direction against the catalog's language, where a change
    // would show; the other two have them agree.
    QTest::newRow("right to left, English catalog") << Qt::RightToLeft << "en";
    QTest::newRow("right to left, Arabic catalog") << Qt::RightToLeft << "ar";
    QTest::newRow("left to right, Arabic catalog") << Qt::LeftToRight << "ar";
    QTest::newRow("left to right, German catalog") << Qt::LeftToRight << "de";
}

void tst_Core::changeKeepsLayoutDirection()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, language);

    const Qt::LayoutDirection before = QGuiApplication::layoutDirection();
    QGuiApplication::setLayoutDirection(direction);
    Change::setLanguage(language);
    // Asks for a text so that the catalog is really in use before the direction is checked, also
    // if it is loaded only on demand.
    QVERIFY(!Change::tr(QStringLiteral("IDS_BUTTON_CANCEL"), QStringLiteral("ErrorHandleUIPlugin"))
                 .isEmpty());
    QCOMPARE(QGuiApplication::layoutDirection(), direction);
    // A switch from one loaded catalog to another is a further language change, and must leave the
    // direction alone too.
    Change::setLanguage(QStringLiteral("de"));
    QCOMPARE(QGuiApplication::layoutDirection(), direction);
    QGuiApplication::setLayoutDirection(before);
}

// The host takes the catalog off the application, as hosts do when they
// switch their own language: the next texts come from the catalog again, the
// application finds them too (it is installed again), there is one such
// catalog on the application, and the layout direction stays as it was.
void tst_Core::changeCatalogTakenAway_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("language");

    // The test reads these names: it branches on how they start ("removeTranslator", "deleted",
    // "removed,") and on what they contain ("deleteLater", "not yet deleted", "of its removal",
    // "every"). Rewording one can send its row down another path, so change both together. With
    // three languages each, the eight ways make 24 rows.
    const char* const hows[] = {
        "qDeleteAll",
        "removeTranslator and deleteLater, deleted",
        "removeTranslator and deleteLater, not yet deleted",
        "removeTranslator only",
        "deleted in the LanguageChange of its removal",
        "deleted in the LanguageChange of its loading again",
        "removed in the LanguageChange of its loading again",
        "removed, and asked for, in every LanguageChange",
    };
    for (const char* how : hows) {
        for (const char* language : {"en", "de", "ar"}) {
            QTest::addRow("%s, %s", how, language)
                << QString::fromLatin1(how) << QString::fromLatin1(language);
        }
    }
}

void tst_Core::changeCatalogTakenAway()
{
    QFETCH(QString, how);
    QFETCH(QString, language);

    const Qt::LayoutDirection before = QGuiApplication::layoutDirection();
    QStringList answeredInside;
    std::unique_ptr<LanguageChangeHandler> handler;
    const auto restore = qScopeGuard([&] {
        // The handler goes first. Its action refers to locals declared further down, which are
        // already destroyed when this guard runs.
        handler.reset();
        QGuiApplication::setLayoutDirection(before);
    });
    // Left to right also for the Arabic rows, so a direction taken from the catalog would show.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    Change::setLanguage(language);
    const QHash<QString, QString> texts = sourceCatalog(language);
    QStringList keys = texts.keys();
    keys.sort();
    // Has the catalog loaded, so there is something to take away.
    QCOMPARE(Change::tr(keys.first(), kContext), texts.value(keys.first()));
    // Clears out translators an earlier language switch may have left to be deleted, so that
    // `taken` holds lasting ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The pointers turn null on deletion, which later tells a translator that was deleted from one
    // that was only removed.
    QList<QPointer<QTranslator>> taken;
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>())
        taken << translator;
    QVERIFY(!taken.isEmpty());
    // findChildren() returns a list of its own, so deleting the translators does not disturb the
    // loop. A translator that is deleted also takes itself off the application.
    const auto deleteAll
        = [] { qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>()); };
    const auto removeAll = [] {
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>())
            QCoreApplication::removeTranslator(translator);
    };
    if (how == QLatin1String("qDeleteAll")) {
        deleteAll();
    } else if (how.startsWith(QLatin1String("removeTranslator"))) {
        for (const QPointer<QTranslator>& translator : std::as_const(taken)) {
            // Only uninstalls it; the object stays a child of the application until somebody
            // deletes it.
            QCoreApplication::removeTranslator(translator);
            if (how.contains(QLatin1String("deleteLater")))
                translator->deleteLater();
        }
    } else if (how.contains(QLatin1String("of its removal"))) {
        // removeTranslator() sends the LanguageChange itself, so the translator is deleted while
        // the call that removes it is still running.
        handler.reset(new LanguageChangeHandler(deleteAll));
        for (const QPointer<QTranslator>& translator : std::as_const(taken)) {
            // The handler deletes all translators during the first removal, so any later pointer
            // in the list is already null.
            if (translator)
                QCoreApplication::removeTranslator(translator);
        }
        QCOMPARE(handler->runs, 1);
    } else if (how.contains(QLatin1String("every"))) {
        // Such a host never lets a catalog stay: the texts must still come,
        // and installing must not call its handler without end.
        handler.reset(new LanguageChangeHandler(
            [&] {
                removeAll();
                // Asking for a text in here may install the catalog again, which sends the next
                // LanguageChange and leads straight back into this action. The nesting ends only
                // if Change::tr stops installing at some point and still answers.
                answeredInside << Change::tr(keys.first(), kContext);
            },
            false));
        removeAll();
    } else {
        // Deleted before the handler exists, so the language change of this deletion does not use
        // up its single run. It waits for the one sent when the first text below has the catalog
        // loaded again.
        deleteAll();
        handler.reset(new LanguageChangeHandler(how.startsWith(QLatin1String("deleted"))
                ? std::function<void()>(deleteAll)
                : removeAll));
    }
    const bool pending = how.contains(QLatin1String("not yet deleted"));
    if (!pending)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bool everyTime = how.contains(QLatin1String("every"));
    // The comma matters: "removed, and asked for" only removes, while "removed in the
    // LanguageChange of its loading again" starts with deleteAll() and so counts as deleted.
    const bool onlyRemoved = how.startsWith(QLatin1String("removeTranslator"))
        || how.startsWith(QLatin1String("removed,"));
    // Gives false for "not yet deleted", "removeTranslator only" and the "every" row, and true for
    // the other five. The loop below confirms that the host's part went as the row's name says.
    const bool deleted = !onlyRemoved || (how.contains(QLatin1String("deleteLater")) && !pending);
    for (const QPointer<QTranslator>& translator : std::as_const(taken))
        QCOMPARE(translator.isNull(), deleted);

    // The first round runs while the host's deletions may still be pending, the second after they
    // are done. A text that relied on a translator about to go would be lost in the second.
    for (int round = 0; round < 2; ++round) {
        const Qt::LayoutDirection direction = QGuiApplication::layoutDirection();
        for (const QString& key : std::as_const(keys))
            QCOMPARE(Change::tr(key, kContext), texts.value(key));
        QCOMPARE(QGuiApplication::layoutDirection(), direction);
        if (everyTime) {
            // The host asked for a text inside its handler at least once in this round, and each
            // answer was the translation, never the bare key. Clearing the list makes the second
            // round prove it anew.
            QVERIFY(!answeredInside.isEmpty());
            QCOMPARE(answeredInside.count(texts.value(keys.first())), answeredInside.size());
            answeredInside.clear();
            // This host takes every catalog off again, so the checks below, which need one
            // installed, cannot hold for it.
            continue;
        }
        // Shows that the LanguageChange the row is about really came; otherwise the row would pass
        // without testing anything.
        if (handler)
            QCOMPARE(handler->runs, 1);
        for (const QString& key : std::as_const(keys)) {
            // Goes past Change and asks the application, which only searches installed
            // translators. This is what shows that the catalog was installed again and not just
            // kept for Change::tr.
            QCOMPARE(QCoreApplication::translate(qPrintable(kContext), qPrintable(key)),
                texts.value(key));
        }
        QVERIFY(!Change::catalogFile(kContext).isEmpty());
        // A translator the host has marked for deletion is the host's to finish with; loading the
        // catalog again must not delete it early.
        if (round == 0 && pending) {
            for (const QPointer<QTranslator>& translator : std::as_const(taken))
                QVERIFY(translator);
        }
        // What the host has left to be done is done by the next round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Also tells whether a removed translator was left lying about: after "removeTranslator only"
    // the old object is still a child of the application, and a new one beside it would make two.
    QCOMPARE(pluginCatalogs().size(), 1);
}

// A catalog the host installs for the plugin's context after the plugin's
// own answers first, as Qt orders catalogs; the plugin's answers what it
// lacks and all once it is gone, also when the host took the plugin's own
// off meanwhile.
void tst_Core::changeHostCatalog_data()
{
    QTest::addColumn<QString>("ours");

    QTest::newRow("ours installed") << "installed";
    QTest::newRow("ours removed") << "removed";
    QTest::newRow("ours deleted") << "deleted";
}

void tst_Core::changeHostCatalog()
{
    QFETCH(QString, ours);

    Change::setLanguage(QStringLiteral("de"));
    const QHash<QString, QString> german = sourceCatalog(QStringLiteral("de"));
    const QHash<QString, QString> arabic = sourceCatalog(QStringLiteral("ar"));
    QStringList keys = german.keys();
    keys.sort();
    // Loads the plugin's own catalog first, so that the host's is the later of the two.
    QCOMPARE(Change::tr(keys.first(), kContext), german.value(keys.first()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QTranslator*> own = pluginCatalogs();
    // own.first() is used below, and the test only makes sense if there is exactly one to take
    // away.
    QCOMPARE(own.size(), 1);

    if (ours == QLatin1String("removed"))
        QCoreApplication::removeTranslator(own.first());
    else if (ours == QLatin1String("deleted"))
        delete own.first();
    // Has no parent, so pluginCatalogs() does not count it although its file name fits.
    auto host = std::make_unique<QTranslator>();
    QVERIFY(host->load(builtCatalog(QStringLiteral("ar"))));
    QVERIFY(QCoreApplication::installTranslator(host.get()));
    // Arabic answers although the language is German: the translator installed last is asked
    // first. With the plugin's own removed or deleted, asking for a text must not put it back in
    // front of the host's.
    for (const QString& key : std::as_const(keys))
        QCOMPARE(Change::tr(key, kContext), arabic.value(key));

    // Deleting the translator also uninstalls it. From here on the German texts have to come from
    // the plugin's catalog, loaded or installed again where the row took it away.
    host.reset();
    for (const QString& key : std::as_const(keys))
        QCOMPARE(Change::tr(key, kContext), german.value(key));
    QCOMPARE(pluginCatalogs().size(), 1);
}

// Supplies main() with the QApplication the widgets and translators need. The moc file is included
// after the class because a Q_OBJECT class defined in a source file has no header for moc to work
// on.
QTEST_MAIN(tst_Core)
#include "tst_core.moc"
