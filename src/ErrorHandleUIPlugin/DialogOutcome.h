// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include "DialogHelper.h"

#include <QList>

class QDialog;
class QWidget;

// One press, one outcome. Input that reaches Qt while the GUI thread is busy
// is delivered later, one event after the other, even to a dialog that was
// hidden, rejected or replaced in between: the second click of a double
// click, the repeats of a held Enter, a Diagnose queued behind an Esc. A
// dialog that has had its outcome is hidden (the tool started, or it was
// closed, rejected, hidden or replaced); input that reaches it then does
// nothing, neither on the dialog nor on its buttons.
class DialogOutcome : public DialogHelper
{
    Q_OBJECT
public:
    // Owned by `owner`, as the dialog's other helpers: its filters go with
    // the owner and leave a plain dialog.
    DialogOutcome(QObject* owner, QDialog* dialog, const QList<QWidget*>& buttons);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
