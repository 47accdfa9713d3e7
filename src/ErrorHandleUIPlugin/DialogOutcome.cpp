#include "DialogOutcome.h"

#include <QDialog>
#include <QEvent>
#include <QVariant>

namespace {

const char kDecided[] = "errorHandleDecided";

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
{
    // Key events go to the focused button first and then up to the dialog
    // (Esc, Enter); mouse events to the button under the pointer.
    dialog->installEventFilter(this);
    for (QWidget* button : buttons)
        button->installEventFilter(this);
    connect(dialog, SIGNAL(destroyed()), this, SLOT(deleteLater()));
}

bool DialogOutcome::isDecided(const QObject* dialog)
{
    return dialog && dialog->property(kDecided).toBool();
}

void DialogOutcome::setDecided(QObject* dialog, bool decided)
{
    if (dialog)
        dialog->setProperty(kDecided, decided);
}

bool DialogOutcome::eventFilter(QObject* watched, QEvent* event)
{
    if (m_pDialog && isInput(event->type()) && (!m_pDialog->isVisible() || isDecided(m_pDialog)))
        return true;
    return QObject::eventFilter(watched, event);
}
