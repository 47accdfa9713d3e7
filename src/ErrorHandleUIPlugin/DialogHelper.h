// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QDialog;

// What the helpers of one dialog share. Each is owned by `owner`, not by the
// dialog: a dialog may outlive the code of its helpers (the library that
// holds them unloaded), and deleting a child of the dialog while Qt walks its
// children (in a host handler of one of its events) would break that walk.
// A helper goes with its dialog; the dialog's ShownDialog holds it.
class DialogHelper : public QObject
{
    Q_OBJECT
protected:
    DialogHelper(QObject* owner, QDialog* dialog);

    // A widget pointer: events still arrive while the dialog is being
    // destroyed, when only its QWidget part is left.
    const QPointer<QWidget> m_pDialog;
    // For telling the dialog apart from other watched objects, for the same
    // reason: compared only.
    const QObject* const m_pDialogObject;
};
