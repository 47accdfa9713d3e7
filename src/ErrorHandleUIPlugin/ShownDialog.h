// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include "ErrorDialogFrame.h"

#include <QObject>
#include <QPointer>
#include <QString>

class DialogUseWatch;
class ErrorDialogAssist;
class ExtendDialog;

// One error dialog and what this library keeps of it: its body's widgets,
// its helpers, the error it shows and its size. Owned by the service, not by
// the dialog: the host's window owns the dialog, which may outlive the
// library, and nothing of the library may stay with it. Goes with its
// dialog, or with the service, which takes its helpers off the dialog.
class ShownDialog : public QObject
{
    Q_OBJECT
public:
    // Made with the dialog, before any host code can reach it: the use
    // watch's slots run ahead of the host's.
    ShownDialog(QObject* service, ExtendDialog* dialog);

    // Null once the dialog is in its destructor (its QWidget part is then
    // all that is left).
    ExtendDialog* dialog() const;
    bool serves(const QObject* dialog) const;

    // The size rule: the frame's fixed size, then grown to one line of each
    // text once the texts are set.
    void fixSize();
    void fitHeight();

    // The body that was built in the dialog: its helpers (outcome, assist,
    // fit) are made for it, children of this object, the icon read from
    // `iconPath` again when the frame's scale changes.
    void setBody(const ErrorDialogFrame::Widgets& widgets, const QString& iconPath);

    // The error the dialog shows, which its Diagnose button starts the tool
    // with: the code as recorded then, the message as translated then.
    void setError(int code, const QString& message);
    bool showsError() const { return m_bShowsError; }
    int code() const { return m_nCode; }
    const QString& message() const { return m_strMessage; }

    DialogUseWatch* useWatch() const;
    ErrorDialogAssist* assist() const;

    // The dialog is about to be left to the user without this object: it
    // keeps no connection to `service`, and what the helpers would have
    // done on the user's move is done now.
    void leaveToUser(const QObject* service);

private:
    // Read through dialog(); compared as an object only.
    QPointer<QObject> m_pDialog;
    const QObject* const m_pDialogObject;
    QPointer<DialogUseWatch> m_pUseWatch;
    QPointer<ErrorDialogAssist> m_pAssist;
    int m_nCode = 0;
    QString m_strMessage;
    bool m_bShowsError = false;
};
