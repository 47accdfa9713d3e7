// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "ReplacedDialog.h"

#include "DialogUseWatch.h"
#include "ExtendDialog.h"
#include "ShownDialog.h"

#include <QPointer>

namespace ReplacedDialog {

void close(ShownDialog* shown)
{
    const QPointer<ShownDialog> pShown(shown);
    const QPointer<ExtendDialog> pDialog(shown->dialog());
    if (!pDialog)
        return;
    const bool deletesOnClose = pDialog->testAttribute(Qt::WA_DeleteOnClose);
    {
        const DialogUseWatch::Guard guard(shown->useWatch());
        pDialog->close();
    }
    // Qt takes the attribute away where it posts the deferred delete: taken by
    // this close, the dialog was to go anyway. One kept open stays.
    if (!pDialog || !pShown || !deletesOnClose || pDialog->testAttribute(Qt::WA_DeleteOnClose)
        || !pDialog->isHidden())
        return;
    DialogUseWatch* pWatch = pShown->useWatch();
    if (!pWatch || !pWatch->isUntouched())
        return;
    // Its helpers would wait for the loop as well; none of them is on the
    // stack here, none of their filters is.
    delete pShown.data();
    // Deleted rather than sent its deferred delete: an event sent ahead of the
    // loop leaves its slot in Qt's queue until the loop runs, and every later
    // deletion walks the queue.
    delete pDialog.data();
}

} // namespace ReplacedDialog
