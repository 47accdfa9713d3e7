// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "ShownDialog.h"

#include "DialogOutcome.h"
#include "DialogUseWatch.h"
#include "ErrorDialogAssist.h"
#include "ExtendDialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVariant>

namespace {

// Marks the dialogs of this library, so that none is taken as a host window.
const char kDialogMark[] = "errorHandleDialog";

bool isOurs(const QWidget* widget)
{
    return widget && widget->property(kDialogMark).toBool();
}

} // namespace

ShownDialog::ShownDialog(QObject* service, ExtendDialog* dialog)
    : QObject(service)
    , m_pDialog(dialog)
    , m_pUseWatch(new DialogUseWatch(this, dialog))
{
    connect(dialog, SIGNAL(destroyed()), this, SLOT(deleteLater()));
}

ShownDialog* ShownDialog::of(const QObject* service, const QObject* dialog)
{
    if (!service || !dialog)
        return nullptr;
    // A service has a dialog or two at a time: no index is worth keeping.
    for (ShownDialog* pShown :
        service->findChildren<ShownDialog*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (pShown->m_pDialog.is(dialog))
            return pShown;
    }
    return nullptr;
}

void ShownDialog::leaveAllToUser(QObject* service)
{
    for (ShownDialog* pShown :
        service->findChildren<ShownDialog*>(QString(), Qt::FindDirectChildrenOnly))
        pShown->leaveToUser(service);
}

void ShownDialog::markAsOurs(QWidget* dialog)
{
    dialog->setProperty(kDialogMark, true);
}

QWidget* ShownDialog::hostParent(QWidget* parent)
{
    QWidget* widget = parent;
    while (widget && isOurs(widget->window()))
        widget = widget->window()->parentWidget();
    return widget;
}

void ShownDialog::fixSize()
{
    if (ExtendDialog* pDialog = dialog())
        ErrorDialogFrame::setFixedSize(pDialog);
}

void ShownDialog::fitHeight()
{
    if (ExtendDialog* pDialog = dialog())
        ErrorDialogFrame::fitHeight(pDialog);
}

void ShownDialog::setBody(const ErrorDialogFrame::Widgets& widgets, const QString& iconPath)
{
    ExtendDialog* pDialog = dialog();
    if (!pDialog)
        return;
    // Children of this object: deleted with it, which takes their event
    // filters off the dialog.
    m_pAssist = new ErrorDialogAssist(
        this, pDialog, widgets.messageLabel, widgets.errorCodeLabel, widgets.buttonLayout);
    new DialogOutcome(this, pDialog, {widgets.diagnoseButton, widgets.cancelButton});
    new ErrorDialogFrame::Follower(this, pDialog, widgets, iconPath);
}

void ShownDialog::setError(int code, const QString& message)
{
    m_nCode = code;
    m_strMessage = message;
    m_bShowsError = true;
}

DialogUseWatch* ShownDialog::useWatch() const
{
    return m_pUseWatch;
}

ErrorDialogAssist* ShownDialog::assist() const
{
    return m_pAssist;
}

void ShownDialog::closeReplaced()
{
    const QPointer<ShownDialog> pThis(this);
    const QPointer<ExtendDialog> pDialog(dialog());
    if (!pDialog)
        return;
    const bool deletesOnClose = pDialog->testAttribute(Qt::WA_DeleteOnClose);
    {
        const DialogUseWatch::Guard guard(m_pUseWatch);
        pDialog->close();
    }
    // Qt takes the attribute away where it posts the deferred delete: taken by
    // this close, the dialog was to go anyway. One kept open stays.
    if (!pDialog || !pThis || !deletesOnClose || pDialog->testAttribute(Qt::WA_DeleteOnClose)
        || !pDialog->isHidden())
        return;
    if (!m_pUseWatch || !m_pUseWatch->isUntouched())
        return;
    // Its helpers would wait for the loop as well; none of them is on the
    // stack here, none of their filters is. Deleted rather than sent its
    // deferred delete: an event sent ahead of the loop leaves its slot in
    // Qt's queue until the loop runs, and every later deletion walks the
    // queue.
    delete this;
    delete pDialog.data();
}

void ShownDialog::leaveToUser(const QObject* service)
{
    ExtendDialog* pDialog = dialog();
    if (!pDialog)
        return;
    disconnect(pDialog, nullptr, service, nullptr);
    for (QPushButton* pButton : pDialog->findChildren<QPushButton*>())
        disconnect(pButton, nullptr, service, nullptr);
    if (m_pAssist)
        m_pAssist->leaveToUser();
}
