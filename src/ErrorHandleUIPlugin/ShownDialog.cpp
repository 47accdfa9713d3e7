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

ShownDialog::ShownDialog(QObject* service, ExtendDialog* dialog)
    : QObject(service)
    , m_pDialog(dialog)
    , m_pDialogObject(dialog)
    , m_pUseWatch(new DialogUseWatch(this, dialog))
{
    connect(dialog, SIGNAL(destroyed()), this, SLOT(deleteLater()));
}

ExtendDialog* ShownDialog::dialog() const
{
    // The meta-object call is valid in every stage of destruction; it tells a
    // whole dialog from what is left of one.
    return qobject_cast<ExtendDialog*>(m_pDialog.data());
}

bool ShownDialog::serves(const QObject* dialog) const
{
    return m_pDialog && m_pDialogObject == dialog;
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
