#include "ExtendDialog.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr int kTitleStripHeight = 22;
// The application's framed dialogs have fixed sizes, laid out for the 9-point
// user-interface font of the Windows desktop; a larger default font would cut
// their texts off.
constexpr qreal kFramePointSize = 9.0;
} // namespace

ExtendDialog::ExtendDialog(QWidget* parent, Qt::WindowFlags flags, enWidgetType type)
    : QDialog(parent, flags)
    , m_enType(type)
{
    QFont frameFont = font();
    if (frameFont.pointSizeF() > kFramePointSize) {
        frameFont.setPointSizeF(kFramePointSize);
        setFont(frameFont);
    }

    m_pFrameLayout = new QVBoxLayout(this);
    m_pFrameLayout->setContentsMargins(0, 0, 0, 0);
    m_pFrameLayout->setSpacing(0);

    // The strip repeats the window title, which assistive tools already read
    // as the dialog's name: it is offered to them as a nameless filler. Qt
    // keeps the first interface made for a widget, so it is set before the
    // strip has a parent to be asked through.
    m_pTitleLabel = new QLabel;
    QAccessible::registerAccessibleInterface(
        new QAccessibleWidget(m_pTitleLabel, QAccessible::Client));
    m_pTitleLabel->setParent(this);
    m_pTitleLabel->setObjectName(QStringLiteral("ExtendDialog_labelTitle"));
    m_pTitleLabel->setIndent(9);
    m_pTitleLabel->setAutoFillBackground(true);
    m_pTitleLabel->setBackgroundRole(
        type == WIDGET_TYPE_MESSAGE ? QPalette::Highlight : QPalette::Mid);
    m_pTitleLabel->setForegroundRole(
        type == WIDGET_TYPE_MESSAGE ? QPalette::HighlightedText : QPalette::WindowText);
    // The caption in the regular weight of the dialog font, as Windows 10
    // and 11 draw window captions: no second font face to load for it.
    // Given for 96 DPI like the dialogs' sizes, so it follows the DPI the
    // fonts are laid out at; high enough for the title at any of them.
    const qreal scale = logicalDpiY() / 96.0;
    m_pTitleLabel->setFixedHeight(qMax(qRound(kTitleStripHeight * scale),
        m_pTitleLabel->fontMetrics().height() + qRound(6 * scale)));
    m_pFrameLayout->addWidget(m_pTitleLabel);
}

ExtendDialog::~ExtendDialog() = default;

void ExtendDialog::AddMainWidget(QWidget* widget)
{
    if (!widget || widget == m_pMainWidget)
        return;
    if (m_pMainWidget) {
        m_pFrameLayout->removeWidget(m_pMainWidget);
        m_pMainWidget->hide();
        m_pMainWidget->deleteLater();
    }
    m_pMainWidget = widget;
    if (widget->parentWidget() != this)
        widget->setParent(this);
    m_pFrameLayout->addWidget(widget, 1);
}

void ExtendDialog::setWindowTitle(const QString& title)
{
    m_pTitleLabel->setText(title);
    QDialog::setWindowTitle(title);
}

// QWidget::setWindowTitle is not virtual: a caller holding a QWidget* skips
// ours, so the strip follows the window title from the change event.
void ExtendDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowTitleChange && m_pTitleLabel)
        m_pTitleLabel->setText(windowTitle());
    QDialog::changeEvent(event);
}

void ExtendDialog::done(int result)
{
    // A handler of finished() or rejected() may have deleted the dialog.
    const QPointer<ExtendDialog> self(this);
    QDialog::done(result);
    // Inside closeEvent() the close itself is reported, once.
    if (self && !m_bInCloseEvent)
        emit dlgCloseEvent();
}

void ExtendDialog::closeEvent(QCloseEvent* event)
{
    m_bInCloseEvent = true;
    QDialog::closeEvent(event); // rejects a visible dialog
    m_bInCloseEvent = false;
    if (event->isAccepted())
        emit dlgCloseEvent();
}
