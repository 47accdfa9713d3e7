#pragma once

#include "ExtendDialog.h"

#include <QCoreApplication>
#include <QList>
#include <QWidget>

// The plugin's error dialogs over a host window, found the way a host would
// find them: as dialogs among the window's children.

// Sends the deferred deletes, lets the events run, and sends the deletes
// those posted: what a host's event loop has done by its next turn.
inline void settleEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline QList<ExtendDialog*> errorDialogs(const QWidget* window)
{
    return window->findChildren<ExtendDialog*>();
}

inline QList<ExtendDialog*> visibleErrorDialogs(const QWidget* window)
{
    QList<ExtendDialog*> out;
    for (ExtendDialog* dialog : errorDialogs(window)) {
        if (dialog->isVisible())
            out << dialog;
    }
    return out;
}

// The one made last: children are kept in creation order.
inline ExtendDialog* newestDialog(const QWidget* window)
{
    const QList<ExtendDialog*> direct
        = window->findChildren<ExtendDialog*>(QString(), Qt::FindDirectChildrenOnly);
    return direct.isEmpty() ? nullptr : direct.last();
}
