// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include "ExtendDialog.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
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

// The only one; null when there is none, or more than one.
inline ExtendDialog* onlyErrorDialog(const QWidget* window)
{
    const QList<ExtendDialog*> all = errorDialogs(window);
    return all.size() == 1 ? all.first() : nullptr;
}

// The parts of an error dialog, found the way a host or a screen reader
// would: by object names and by the layout.
struct DialogParts
{
    explicit DialogParts(ExtendDialog* d)
        : dialog(d)
    {
        if (!d)
            return;
        title = d->findChild<QLabel*>(QStringLiteral("ExtendDialog_labelTitle"));
        diagnose = d->findChild<QPushButton*>(QStringLiteral("ErrorHandle_buttonDiagnose"));
        cancel = d->findChild<QPushButton*>(QStringLiteral("ErrorHandle_buttonCancel"));
        content = diagnose ? diagnose->parentWidget() : nullptr;
        main = content ? qobject_cast<QVBoxLayout*>(content->layout()) : nullptr;
        if (main && main->count() == 3) {
            grid = qobject_cast<QGridLayout*>(main->itemAt(0)->layout());
            spacer = main->itemAt(1)->spacerItem();
            buttons = qobject_cast<QHBoxLayout*>(main->itemAt(2)->layout());
        }
        if (grid) {
            icon = labelAt(0, 0);
            message = labelAt(0, 1);
            code = labelAt(1, 1);
        }
    }

    bool complete() const
    {
        return dialog && title && diagnose && cancel && content && main && grid && spacer && buttons
            && icon && message && code;
    }

    QPointer<ExtendDialog> dialog;
    QLabel* title = nullptr;
    QPushButton* diagnose = nullptr;
    QPushButton* cancel = nullptr;
    QWidget* content = nullptr;
    QVBoxLayout* main = nullptr;
    QGridLayout* grid = nullptr;
    QSpacerItem* spacer = nullptr;
    QHBoxLayout* buttons = nullptr;
    QLabel* icon = nullptr;
    QLabel* message = nullptr;
    QLabel* code = nullptr;

private:
    QLabel* labelAt(int row, int column) const
    {
        QLayoutItem* item = grid->itemAtPosition(row, column);
        return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    }
};
