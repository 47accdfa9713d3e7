// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// The error dialog by keyboard and screen reader, as the host gets it: the
// focus, Enter, access keys in every language, Ctrl+C, and what a screen
// reader reads and hears. The plugin loaded with QPluginLoader, the dialog
// reached through the host's main window.
#include "AppFolder.h"
#include "Change.h"
#include "DialogSuite.h"
#include "ErrorDialogs.h"
#include "ExtendDialog.h"
#include "QtCompat.h"
#include "TsCatalog.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextLayout>
#include <QtTest>

#include <algorithm>
#include <utility>

namespace {

// Accessibility events as a screen reader would get them.
struct AlertLog
{
    static inline QList<QPair<QPointer<QObject>, QAccessible::Event>> events;
    static void handler(QAccessibleEvent* event)
    {
        events.append({event->object(), event->type()});
    }
};

// What a button's label shapes to as the style paints it with its access key
// shown: the marks taken out and the key's letter underlined, which makes it a
// text item of its own. The glyphs come sorted: the runs of one line may come
// in either order.
struct Shaped
{
    QString text;
    QVector<quint32> glyphs;
    qreal width = 0;
};

Shaped shapeLabel(const QString& label, const QFont& font, bool underlineKey)
{
    Shaped shaped;
    int key = -1;
    for (int i = 0; i < label.size(); ++i) {
        if (label.at(i) == QLatin1Char('&') && i + 1 < label.size()) {
            if (label.at(++i) != QLatin1Char('&'))
                key = int(shaped.text.size());
        }
        shaped.text += label.at(i);
    }
    QTextLayout layout(shaped.text, font);
    if (underlineKey && key >= 0) {
        QTextLayout::FormatRange range;
        range.start = key;
        range.length = 1;
        range.format.setFontUnderline(true);
        layout.setFormats({range});
    }
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    shaped.width = line.naturalTextWidth();
    for (const QGlyphRun& run : layout.glyphRuns())
        shaped.glyphs += run.glyphIndexes();
    std::sort(shaped.glyphs.begin(), shaped.glyphs.end());
    return shaped;
}

} // namespace

class tst_Keyboard : public QObject, public DialogSuite
{
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    void cleanupTestCase() { tearDownSuite(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void focusOnDiagnose();
    void enterRunsDiagnose_data();
    void enterRunsDiagnose();
    void copyReport();
    void mnemonics_data();
    void mnemonics();
    void mnemonicKeepsWordsWhole_data();
    void mnemonicKeepsWordsWhole();
    void accessibleTexts();
    void accessibleTree();
    void alertOnShow();
};

void tst_Keyboard::focusOnDiagnose()
{
    ExtendDialog* dialog = show691();
    QVERIFY(dialog);
    DialogParts parts(dialog);
    QVERIFY(parts.complete());
    QCOMPARE(dialog->focusWidget(), static_cast<QWidget*>(parts.diagnose));
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(parts.diagnose));
}

void tst_Keyboard::enterRunsDiagnose_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
}

void tst_Keyboard::enterRunsDiagnose()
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

void tst_Keyboard::copyReport()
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

void tst_Keyboard::mnemonics_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("German") << "de";
    QTest::newRow("Arabic") << "ar";
}

// Alt and a letter press either button, in every language, and the marks
// never reach what is read out.
void tst_Keyboard::mnemonics()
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
    // Arabic keeps the English letters, which every keyboard layout has.
    if (language != QLatin1String("de")) {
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

void tst_Keyboard::mnemonicKeepsWordsWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("button");
    for (const char* language : {"en", "de", "ar"}) {
        for (const char* button : {"ErrorHandle_buttonDiagnose", "ErrorHandle_buttonCancel"})
            QTest::addRow("%s %s", language, button + 12) << language << button;
    }
}

// The underlined access key must not cut a word apart: Arabic letters join,
// and an underline that starts or ends inside a word shapes its letters as
// two words.
void tst_Keyboard::mnemonicKeepsWordsWhole()
{
    QFETCH(QString, language);
    QFETCH(QString, button);

    AppFolder folder(AppFolder::Contents::CopyOfBuild);
    QVERIFY(folder.isValid());
    folder.activate();
    Change::setLanguage(language);
    DialogParts parts(show691());
    QVERIFY(parts.complete());
    auto* pushButton = parts.dialog->findChild<QPushButton*>(button);
    QVERIFY(pushButton);
    const QString label = pushButton->text();
    QVERIFY2(label.count(QLatin1Char('&')) == 1, qPrintable(label));

    const QFont font = pushButton->font();
    const Shaped plain = shapeLabel(label, font, false);
    const Shaped marked = shapeLabel(label, font, true);
    if (language == QLatin1String("ar")) {
        // Not to pass on a font that joins nothing: the word must shape
        // otherwise than its letters one by one.
        QVector<quint32> letters;
        for (const QChar letter : plain.text)
            letters += shapeLabel(QString(letter), font, false).glyphs;
        std::sort(letters.begin(), letters.end());
        QVERIFY2(letters != plain.glyphs,
            qPrintable(QStringLiteral("no font here joins Arabic letters (fonts-dejavu-core has "
                                      "them): ")
                + QFontInfo(font).family()));
    }
    QVERIFY2(marked.glyphs == plain.glyphs,
        qPrintable(QStringLiteral("\"%1\" shapes otherwise with its key underlined").arg(label)));
    QCOMPARE(marked.width, plain.width);
}

void tst_Keyboard::accessibleTexts()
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
void tst_Keyboard::accessibleTree()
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
void tst_Keyboard::alertOnShow()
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

QTEST_MAIN(tst_Keyboard)
#include "tst_keyboard.moc"
