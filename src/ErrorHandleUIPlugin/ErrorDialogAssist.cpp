#include "ErrorDialogAssist.h"

#include <QAccessible>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTextDocument>

ErrorDialogAssist::ErrorDialogAssist(
    QObject* owner, QDialog* dialog, QLabel* messageLabel, QLabel* codeLabel)
    : QObject(owner)
    , m_pDialog(dialog)
    , m_pMessageLabel(messageLabel)
    , m_pCodeLabel(codeLabel)
    , m_pDialogObject(dialog)
    , m_pMessageObject(messageLabel)
{
    dialog->installEventFilter(this);
    messageLabel->installEventFilter(this);
    connect(dialog, SIGNAL(destroyed()), this, SLOT(deleteLater()));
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

bool ErrorDialogAssist::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pDialogObject) {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
            // The host's clipboard handling may run here, and may release the
            // service and this helper with it: nothing of it is used after.
            if (QClipboard* clipboard = QGuiApplication::clipboard())
                clipboard->setText(reportText());
            return true;
        }
        if (event->type() == QEvent::Show) {
            QAccessibleEvent alert(m_pDialog.data(), QAccessible::Alert);
            QAccessible::updateAccessibility(&alert);
            return false;
        }
    } else if (watched == m_pMessageObject && event->type() == QEvent::Resize && m_pMessageLabel) {
        updateToolTip();
    }
    return QObject::eventFilter(watched, event);
}

void ErrorDialogAssist::updateToolTip()
{
    QLabel* label = m_pMessageLabel;
    const QString text = label->text();
    const QRect room = label->contentsRect();
    const QRect needed
        = label->fontMetrics().boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, text);
    const bool clipped = needed.height() > room.height() || needed.width() > room.width();
    // Rich text so that the tip wraps; the message itself stays plain.
    label->setToolTip(clipped ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : QString());
}
