// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// The error dialog's layout as the host gets it: its frame and the places of
// its parts in either reading direction, and every shipped message whole with
// both buttons, at each DPI and scaling a host may set up. The plugin loaded
// with QPluginLoader, the dialog reached through the host's main window.
#include "AppFolder.h"
#include "Change.h"
#include "DialogSuite.h"
#include "ErrorDialogs.h"
#include "ExtendDialog.h"
#include "TsCatalog.h"

#include <QLabel>
#include <QPushButton>
#include <QRawFont>
#include <QtTest>

#include <cmath>

namespace {

// The catalog's keys of error messages, in its order.
QStringList catalogErrorKeys(const QString& language)
{
    QStringList keys;
    for (const QString& key : sourceCatalogKeys(language)) {
        if (key.startsWith(QLatin1String("IDS_ERROR_")) && key != QLatin1String("IDS_ERROR_CODE"))
            keys << key;
    }
    return keys;
}

} // namespace

class tst_Layout : public QObject, public DialogSuite
{
    Q_OBJECT

public:
    // Before the application object: how a host sets Qt's scaling up.
    static void initMain();

private slots:
    void initTestCase() { setUpSuite(); }
    void cleanupTestCase() { tearDownSuite(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void windowFrame();
    void contentLayout_data();
    void contentLayout();
    void labelsAndButtons();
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
    void rightToLeftHost();

private:
    // everyModeAndScale()'s last child: its environment and what it printed.
    QStringList m_scaleChildEnv;
    ChildRun m_scaleChild;
};

void tst_Layout::windowFrame()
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
void tst_Layout::contentLayout_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

void tst_Layout::contentLayout()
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

void tst_Layout::labelsAndButtons()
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

void tst_Layout::catalogMessagesFit_data()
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
void tst_Layout::catalogMessagesFit()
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

void tst_Layout::catalogMessagesFitAtDpi_data()
{
    addFontDpiRows();
}

// The same at the scalings Windows laptops ship with, where Qt 5 leaves the
// pixels alone and only the fonts grow (the suite itself runs at 96 DPI).
void tst_Layout::catalogMessagesFitAtDpi()
{
    QFETCH(QString, dpi);
    const QByteArray failure
        = runChild(QStringLiteral("catalogMessagesFit"), {QStringLiteral("QT_FONT_DPI=") + dpi});
    QVERIFY2(failure.isEmpty(), failure.constData());
}

// Run by dialogScalesWithDpi() in a process of its own.
void tst_Layout::dialogAtDpi()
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

void tst_Layout::dialogScalesWithDpi_data()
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

void tst_Layout::dialogScalesWithDpi()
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

void tst_Layout::initMain()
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
void tst_Layout::catalogAtScale_data()
{
    if (qgetenv(kExpectScaleVar).split(' ').size() != 2)
        QSKIP("Run by everyModeAndScale()");
    QTest::addColumn<QString>("language");
    for (const char* language : kScaleLanguages)
        QTest::newRow(language) << QString::fromLatin1(language);
}

void tst_Layout::catalogAtScale()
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

void tst_Layout::everyModeAndScale_data()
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
void tst_Layout::everyModeAndScale()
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
            && m_scaleChild.output.contains("PASS   : tst_Layout::catalogAtScale(" + row + ')'),
        childReport(rowOutput(m_scaleChild.output, "catalogAtScale", row)).constData());
}

void tst_Layout::buttonsStayReachable_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("a paragraph") << longMessage(600);
    QTest::newRow("100 KB") << longMessage(100 * 1024);
    QTest::newRow("one unbroken word") << QString(400, QLatin1Char('x'));
}

// However long the message, the code line and both buttons stay whole.
void tst_Layout::buttonsStayReachable()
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

void tst_Layout::rightToLeftHost()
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

QTEST_MAIN(tst_Layout)
#include "tst_layout.moc"
