// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "ReplacedDialog.h"

#include "DialogOutcome.h"
#include "DialogUseWatch.h"
#include "ErrorDialogAssist.h"

#include <QDialog>
#include <QPointer>

namespace ReplacedDialog {

void close(QDialog* dialog, QObject* owner)
{
    const QPointer<QDialog> pDialog(dialog);
    const bool deletesOnClose = dialog->testAttribute(Qt::WA_DeleteOnClose);
    {
        const DialogUseWatch::Guard guard(DialogUseWatch::of(owner, dialog));
        dialog->close();
    }
    // Qt takes the attribute away where it posts the deferred delete: taken by
    // this close, the dialog was to go anyway. One kept open stays.
    if (!pDialog || !deletesOnClose || pDialog->testAttribute(Qt::WA_DeleteOnClose)
        || !pDialog->isHidden())
        return;
    DialogUseWatch* pWatch = DialogUseWatch::of(owner, pDialog);
    if (!pWatch || !pWatch->isUntouched())
        return;
    // Its helpers would wait for the loop as well; the watch is not on the
    // stack here, none of its filters is.
    delete ErrorDialogAssist::of(owner, pDialog);
    delete DialogOutcome::of(owner, pDialog);
    delete pWatch;
    // Deleted rather than sent its deferred delete: an event sent ahead of the
    // loop leaves its slot in Qt's queue until the loop runs, and every later
    // deletion walks the queue.
    delete pDialog.data();
}

} // namespace ReplacedDialog
