// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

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
    : DialogHelper(owner, dialog)
{
    // Key events go to the focused button first and then up to the dialog
    // (Esc, Enter); mouse events to the button under the pointer.
    dialog->installEventFilter(this);
    for (QWidget* button : buttons)
        button->installEventFilter(this);
}

bool DialogOutcome::eventFilter(QObject* watched, QEvent* event)
{
    if (isInput(event->type()) && m_pDialog && !m_pDialog->isVisible())
        return true;
    return QObject::eventFilter(watched, event);
}
