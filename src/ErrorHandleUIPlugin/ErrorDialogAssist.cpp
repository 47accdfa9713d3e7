#include "ErrorDialogAssist.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTextDocument>

#include <optional>

namespace {

const char kNoticeName[] = "ErrorHandle_labelNotice";

// Qt reads a widget's children in creation order, which for the dialog is
// the focus chain (Cancel before Diagnose). Screen readers should follow
// what the eye sees: the layout, and then anything outside it.
class LayoutOrderAccessible : public QAccessibleWidget
{
public:
    explicit LayoutOrderAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Client)
    { }

    int childCount() const override { return readingOrder().size(); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> order = readingOrder();
        if (index < 0 || index >= order.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(order.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return readingOrder().indexOf(static_cast<QWidget*>(child->object()));
    }

private:
    QList<QWidget*> readingOrder() const
    {
        QList<QWidget*> order;
        if (QLayout* layout = widget()->layout())
            collect(layout, &order);
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child && !child->isWindow() && !order.contains(child))
                order.append(child);
        }
        return order;
    }

    void collect(QLayout* layout, QList<QWidget*>* order) const
    {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (QWidget* child = item->widget()) {
                if (child->parentWidget() == widget() && !child->isWindow())
                    order->append(child);
            } else if (QLayout* inner = item->layout()) {
                collect(inner, order);
            }
        }
    }
};

// The notice speaks as an alert: screen readers read an alert out as soon as
// it shows, without the focus having to go there.
class NoticeAccessible : public QAccessibleWidget
{
public:
    explicit NoticeAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::AlertMessage)
    { }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// A selectable label lays its text out as a text document, a plain one as
// lines of a single paragraph. For one paragraph of left-to-right text in
// the alphabets checked here the two give the same pixels; they do not where
// a right-to-left paragraph wraps (the trailing space of a line is placed
// differently), at tabs and at line breaks, nor for some scripts (Qt 6 places
// Devanagari differently).
bool laidOutAlikeWhenSelectable(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        uint code = text.at(i).unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (code < 0x20 || code == 0x85 || code == QChar::LineSeparator
            || code == QChar::ParagraphSeparator)
            return false;
        switch (QChar::direction(code)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return false;
        default:
            break;
        }
        switch (QChar::script(code)) {
        case QChar::Script_Common:
        case QChar::Script_Inherited:
        case QChar::Script_Latin:
        case QChar::Script_Greek:
        case QChar::Script_Cyrillic:
            break;
        default:
            return false;
        }
    }
    return true;
}

} // namespace

ErrorDialogAssist::ErrorDialogAssist(
    QObject* owner, QDialog* dialog, QLabel* messageLabel, QLabel* codeLabel, QBoxLayout* buttonRow)
    : DialogHelper(owner, dialog)
    , m_pMessageLabel(messageLabel)
    , m_pCodeLabel(codeLabel)
    , m_pButtonRow(buttonRow)
    , m_pBody(messageLabel->parentWidget())
    , m_pMessageObject(messageLabel)
    , m_pCodeObject(codeLabel)
    , m_pBodyObject(messageLabel->parentWidget())
{
    dialog->installEventFilter(this);
    if (m_pBody)
        m_pBody->installEventFilter(this);
    messageLabel->installEventFilter(this);
    codeLabel->installEventFilter(this);
}

ErrorDialogAssist::~ErrorDialogAssist()
{
    for (QWidget* widget : {m_pBody.data(), static_cast<QWidget*>(m_pNotice.data())}) {
        if (!widget)
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        if (dynamic_cast<LayoutOrderAccessible*>(accessible)
            || dynamic_cast<NoticeAccessible*>(accessible))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(accessible));
    }
}

void ErrorDialogAssist::prepareSelection(QLabel* label)
{
    // The text document costs the first dialog of a process about a fifth
    // of its time to show, and nobody selects before the mouse is there.
    // Where it would move the text, it is paid up front instead.
    if (!laidOutAlikeWhenSelectable(label->text()))
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void ErrorDialogAssist::leaveToUser()
{
    makeSelectable(m_pMessageObject);
    makeSelectable(m_pCodeObject);
}

void ErrorDialogAssist::readInLayoutOrder(QWidget* body)
{
    // Qt keeps the first interface made for an object: this one must come
    // before anything asks, so before the widget has a parent or children.
    QAccessible::registerAccessibleInterface(new LayoutOrderAccessible(body));
}

QString ErrorDialogAssist::reportText() const
{
    QStringList lines;
    if (m_pDialog)
        lines << m_pDialog->windowTitle();
    if (m_pMessageLabel)
        lines << m_pMessageLabel->text();
    if (m_pCodeLabel)
        lines << m_pCodeLabel->text();
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString ErrorDialogAssist::selectedText() const
{
    for (QLabel* label : {m_pMessageLabel.data(), m_pCodeLabel.data()}) {
        if (label && label->hasSelectedText())
            return label->selectedText();
    }
    return QString();
}

void ErrorDialogAssist::showNotice(const QString& text)
{
    if (!m_pDialog || !m_pButtonRow)
        return;
    if (!m_pNotice) {
        auto* label = new QLabel;
        label->setObjectName(QLatin1String(kNoticeName));
        QAccessible::registerAccessibleInterface(new NoticeAccessible(label));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The row stops hugging the buttons: the notice takes the room
        // before them, the buttons keep their place at the end.
        m_pButtonRow->setAlignment(Qt::Alignment());
        m_pButtonRow->insertWidget(0, label, 1);
        m_pNotice = label;
    } else {
        // Shown anew, so that a repeated failure is announced again.
        m_pNotice->hide();
    }
    m_pNotice->setText(text);
    m_pNotice->setToolTip(text);
    m_pNotice->show();
    QAccessibleEvent alert(m_pNotice.data(), QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

bool ErrorDialogAssist::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pDialogObject) {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
            // The host's clipboard handling may run here, and may release the
            // service and this helper with it: nothing of it is used after.
            if (QClipboard* clipboard = QGuiApplication::clipboard()) {
                // What the user marked, as in any text; otherwise the report.
                const QString selected = selectedText();
                clipboard->setText(selected.isEmpty() ? reportText() : selected);
            }
            return true;
        }
        if (event->type() == QEvent::Show) {
            QAccessibleEvent alert(m_pDialog.data(), QAccessible::Alert);
            QAccessible::updateAccessibility(&alert);
        }
    } else if (watched == m_pBodyObject) {
        // A new text, font or style lays the body out again, and the label
        // may keep its size: the tip follows the text as it is laid out then.
        if (event->type() == QEvent::LayoutRequest)
            scheduleToolTip();
    } else if (watched == m_pMessageObject || watched == m_pCodeObject) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseButtonPress:
            makeSelectable(watched);
            break;
        case QEvent::Resize:
            if (watched == m_pMessageObject && m_pMessageLabel)
                updateToolTip();
            break;
        case QEvent::FontChange:
            if (watched == m_pMessageObject)
                scheduleToolTip();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ErrorDialogAssist::makeSelectable(const QObject* watched)
{
    QLabel* label = watched == m_pMessageObject ? m_pMessageLabel.data() : m_pCodeLabel.data();
    if (label && !(label->textInteractionFlags() & Qt::TextSelectableByMouse))
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

namespace {

// The item that lays `widget` out in `layout` or in one inside it.
QLayoutItem* itemOf(QLayout* layout, const QWidget* widget)
{
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget)
            return item;
        if (QLayoutItem* inner = itemOf(item->layout(), widget))
            return inner;
    }
    return nullptr;
}

// Whether the wrapped text of `label` needs more room than the label has,
// from what the layout and the label already worked out while laying the
// dialog out: the layout keeps the label's height for its width, the label
// its widest word (its minimum width). That is the same question as a
// bounding box of the text in the label's rectangle only when nothing lies
// between the two: plain, unselectable text, not centred (QLabel measures
// centred text as if it were not), no margin, indent, frame or size limits,
// and a layout item that is the label's own rectangle. Null otherwise, or
// when the label is not laid out.
std::optional<bool> clippedByLayout(QLabel* label)
{
    const bool bare = label->textFormat() == Qt::PlainText
        && !(label->alignment() & (Qt::AlignHCenter | Qt::AlignVCenter))
        && !(label->textInteractionFlags()
            & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable))
        && label->margin() == 0 && label->indent() <= 0 && label->frameWidth() == 0
        && label->contentsRect() == label->rect() && label->minimumSize().isNull()
        && label->maximumHeight() == QWIDGETSIZE_MAX && !label->buddy();
    QWidget* parent = label->parentWidget();
    QLayoutItem* item = bare && parent ? itemOf(parent->layout(), label) : nullptr;
    if (!item || item->geometry() != label->geometry() || !item->hasHeightForWidth())
        return std::nullopt;
    const QSize room = label->size();
    return item->heightForWidth(room.width()) > room.height()
        || label->minimumSizeHint().width() > room.width();
}

} // namespace

void ErrorDialogAssist::scheduleToolTip()
{
    if (m_bToolTipPending)
        return;
    m_bToolTipPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_bToolTipPending = false;
            // Most layout passes change nothing the tip depends on.
            QLabel* label = m_pMessageLabel;
            if (label
                && (label->text() != m_tipText || label->font() != m_tipFont
                    || label->size() != m_tipSize
                    || label->textInteractionFlags() != m_tipFlags))
                updateToolTip();
        },
        Qt::QueuedConnection);
}

void ErrorDialogAssist::updateToolTip()
{
    QLabel* label = m_pMessageLabel;
    const QString text = label->text();
    bool clipped = false;
    if (const std::optional<bool> byLayout = clippedByLayout(label)) {
        clipped = *byLayout;
    } else {
        const QRect room = label->contentsRect();
        const QRect needed = label->fontMetrics().boundingRect(
            room, int(label->alignment()) | Qt::TextWordWrap, text);
        clipped = needed.height() > room.height() || needed.width() > room.width();
    }
    m_tipText = text;
    m_tipFont = label->font();
    m_tipSize = label->size();
    m_tipFlags = label->textInteractionFlags();
    // Rich text so that the tip wraps; the message itself stays plain.
    label->setToolTip(clipped ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : QString());
}
