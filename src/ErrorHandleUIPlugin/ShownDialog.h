// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include "DialogPointer.h"
#include "ErrorDialogFrame.h"

#include <QObject>
#include <QPointer>
#include <QString>

class DialogUseWatch;
class ErrorDialogAssist;
class ExtendDialog;
class QWidget;

// One error dialog and what this library keeps of it: its body's widgets,
// its helpers, the error it shows and its size. A child of the service, not
// of the dialog: the host's window owns the dialog, which may outlive the
// library, and nothing of the library may stay with it. Goes with its
// dialog, or with the service, which takes its helpers off the dialog.
class ShownDialog : public QObject
{
    Q_OBJECT
public:
    // Made with the dialog, before any host code can reach it: the use
    // watch's slots run ahead of the host's.
    ShownDialog(QObject* service, ExtendDialog* dialog);

    // The one of `service` that serves `dialog`; null for a dialog it did
    // not make or take.
    static ShownDialog* of(const QObject* service, const QObject* dialog);
    // Before the service goes: its dialogs stay with the user, without it.
    static void leaveAllToUser(QObject* service);

    // Marks `dialog` as one of this library's error dialogs.
    static void markAsOurs(QWidget* dialog);
    // The widget to build a dialog in for `parent`: a dialog of ours, or a
    // widget inside one, is being closed or will be, and would take the new
    // dialog with it; its own parent window is taken instead.
    static QWidget* hostParent(QWidget* parent);

    // Null once the dialog is in its destructor.
    ExtendDialog* dialog() const { return m_pDialog; }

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

    // Closes the dialog that a new show replaces. Left to delete itself when
    // the event loop next runs, replaced dialogs pile up under a host that
    // shows report after report before it gets back there, and each one left
    // makes every later show slower (window-modal blocking visits every
    // window). So a dialog that nothing but the service has had since it was
    // shown goes at once, and this object with it: no caller further down
    // the stack can be inside it. One that the loop, the user or a host
    // handler has reached, or that an outer call of the service is still
    // working on, is left to the loop. Runs host code: the caller checks
    // afterwards what is left.
    void closeReplaced();

private:
    // The dialog is about to be left to the user without this object: it
    // keeps no connection to `service`, and what the helpers would have
    // done on the user's move is done now.
    void leaveToUser(const QObject* service);

    DialogPointer m_pDialog;
    QPointer<DialogUseWatch> m_pUseWatch;
    QPointer<ErrorDialogAssist> m_pAssist;
    int m_nCode = 0;
    QString m_strMessage;
    bool m_bShowsError = false;
};
