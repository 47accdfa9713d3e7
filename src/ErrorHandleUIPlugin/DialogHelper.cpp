// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "DialogHelper.h"

#include <QDialog>

// Ends a helper through deleteLater() once its dialog is destroyed, unless `owner`, its QObject
// parent, deletes it first.
DialogHelper::DialogHelper(QObject* owner, QDialog* dialog)
    : QObject(owner)
    , m_pDialog(dialog)
    , m_pDialogObject(dialog)
{
    connect(dialog, SIGNAL(destroyed()), this, SLOT(deleteLater()));
}
