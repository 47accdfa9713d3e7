#include "DialogOutcome.h"

#include <QDialog>
#include <QEvent>

namespace {

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

} // namespace

DialogOutcome::DialogOutcome(QObject* owner, QDialog* dialog, const QList<QWidget*>& buttons)
    : QObject(owner)
    , m_pDialog(dialog)
    , m_pDialogObject(dialog)
{
    // Key events go to the focused button first and then up to the dialog
    // (Esc, Enter); mouse events to the button under the pointer.
    dialog->installEventFilter(this);
    for (QWidget* button : buttons)
        button->installEventFilter(this);
    connect(dialog, SIGNAL(destroyed()), this, SLOT(deleteLater()));
}

DialogOutcome* DialogOutcome::of(const QObject* owner, const QObject* dialog)
{
    if (!owner || !dialog)
        return nullptr;
    for (DialogOutcome* helper :
        owner->findChildren<DialogOutcome*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (helper->m_pDialogObject == dialog && helper->m_pDialog)
            return helper;
    }
    return nullptr;
}

bool DialogOutcome::eventFilter(QObject* watched, QEvent* event)
{
    if (isInput(event->type()) && m_pDialog && !m_pDialog->isVisible())
        return true;
    return QObject::eventFilter(watched, event);
}
