// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "DialogUseWatch.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace {

// Posted to a watched dialog: it arrives only once events are processed, and
// ahead of what was posted at the usual priority, so that whatever the loop
// brings the dialog afterwards finds it already reached.
QEvent::Type sentinelType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

} // namespace

DialogUseWatch::DialogUseWatch(QObject* owner, QDialog* dialog)
    : DialogHelper(owner, dialog)
{
    connect(dialog, SIGNAL(finished(int)), this, SLOT(noteSignal()));
    connect(dialog, SIGNAL(accepted()), this, SLOT(noteSignal()));
    connect(dialog, SIGNAL(rejected()), this, SLOT(noteSignal()));
}

void DialogUseWatch::start()
{
    if (m_bWatching || !m_pDialog)
        return;
    m_bWatching = true;
    // Events go to each widget itself, not through the dialog.
    m_pDialog->installEventFilter(this);
    m_filtered.append(m_pDialog.data());
    const QList<QWidget*> widgets = m_pDialog->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        widget->installEventFilter(this);
        m_filtered.append(widget);
    }
    QCoreApplication::postEvent(
        m_pDialog.data(), new QEvent(sentinelType()), Qt::HighEventPriority);
}

bool DialogUseWatch::eventFilter(QObject* watched, QEvent* event)
{
    const bool sentinel = event->type() == sentinelType() && watched == m_pDialogObject;
    if (m_nGuards == 0)
        noteReached();
    // Meant for this watch only; the dialog has no use for it.
    if (sentinel)
        return true;
    return QObject::eventFilter(watched, event);
}

void DialogUseWatch::noteSignal()
{
    if (m_bWatching && m_nGuards == 0)
        noteReached();
}

void DialogUseWatch::noteReached()
{
    if (!m_bWatching || m_bReached)
        return;
    m_bReached = true;
    // Reached for good: nothing more to tell, so the widgets' events no
    // longer pass through here.
    stopFiltering();
}

void DialogUseWatch::stopFiltering()
{
    for (const QPointer<QObject>& object : std::as_const(m_filtered)) {
        if (object)
            object->removeEventFilter(this);
    }
    m_filtered.clear();
}
