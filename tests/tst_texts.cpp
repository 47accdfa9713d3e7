// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// What the error dialog says, as the host gets it: title, buttons, message and
// code line in each language, whatever the host reports; the tool tip of a
// message that does not fit; texts the mouse selects without the dialog
// changing. The plugin loaded with QPluginLoader, the dialog reached through
// the host's main window.
#include "Change.h"
#include "DialogSuite.h"
#include "ErrorDialogs.h"
#include "ExtendDialog.h"
#include "Rows.h"
#include "TsCatalog.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>
#include <QWindow>
#include <QtMath>
#include <QtTest>

#include <optional>

namespace {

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

} // namespace

class tst_Texts : public QObject, public DialogSuite
{
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    void cleanupTestCase() { tearDownSuite(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void texts_data();
    void texts();
    void codeLine_data();
    void codeLine();
    void messages_data();
    void messages();
    void translationKeptOnRepeat();
    void selectMessage();
    void selectableLooksTheSame_data();
    void selectableLooksTheSame();
    void selectableLooksTheSameAtDpi_data();
    void selectableLooksTheSameAtDpi();
    void toolTip_data();
    void toolTip();
    void toolTipAtTheEdge_data();
    void toolTipAtTheEdge();
};

void tst_Texts::texts_data()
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

void tst_Texts::texts()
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
void tst_Texts::codeLine_data()
{
    QTest::addColumn<bool>("report");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("decimal");

    for (const Rows::ErrorCode& row : Rows::errorCodes())
        QTest::newRow(row.name) << true << row.code << QString::fromLatin1(row.decimal);
    QTest::newRow("nothing reported") << false << 0 << "0";
    QTest::newRow("code 0 refused") << true << 0 << "0";
}

void tst_Texts::codeLine()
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

void tst_Texts::messages_data()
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

void tst_Texts::messages()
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

void tst_Texts::translationKeptOnRepeat()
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

// The message can be marked with the mouse and copied, while the focus stays
// on Diagnose.
void tst_Texts::selectMessage()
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

void tst_Texts::selectableLooksTheSame_data()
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
void tst_Texts::selectableLooksTheSame()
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

void tst_Texts::selectableLooksTheSameAtDpi_data()
{
    addFontDpiRows();
}

// Other font sizes wrap the texts elsewhere.
void tst_Texts::selectableLooksTheSameAtDpi()
{
    QFETCH(QString, dpi);
    const QByteArray failure = runChild(
        QStringLiteral("selectableLooksTheSame"), {QStringLiteral("QT_FONT_DPI=") + dpi});
    QVERIFY2(failure.isEmpty(), failure.constData());
}

void tst_Texts::toolTip_data()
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

void tst_Texts::toolTip()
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

void tst_Texts::toolTipAtTheEdge_data()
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
void tst_Texts::toolTipAtTheEdge()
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

QTEST_MAIN(tst_Texts)
#include "tst_texts.moc"
