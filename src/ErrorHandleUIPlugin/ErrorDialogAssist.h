// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include "DialogHelper.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPointer>

// What users expect of a message dialog beyond its widgets: its texts can be
// marked with the mouse, Ctrl+C copies the selected text or else the report
// as plain text, screen readers are alerted when it appears and read its body
// in the order it is laid out, a message that does not fit its label is
// offered whole as a tool tip, and a failure the user caused by a button
// press is told in the dialog itself.
class ErrorDialogAssist : public DialogHelper
{
    Q_OBJECT
public:
    // Owned by `owner`, as the dialog's other helpers. `buttonRow` is the
    // layout that holds the dialog's buttons.
    ErrorDialogAssist(QObject* owner, QDialog* dialog, QLabel* messageLabel, QLabel* codeLabel,
        QBoxLayout* buttonRow);
    // Takes back the accessible interfaces of this library's classes, so that
    // a dialog left to the user reads with Qt's own ones.
    ~ErrorDialogAssist() override;

    // The report as it is copied: title, message and error-code line.
    QString reportText() const;

    // Shows `text` in the button row, where the eyes are after a press, and
    // announces it; the notice label exists only from the first call on.
    void showNotice(const QString& text);

    // Makes `label`'s text selectable with the mouse: at once when Qt would
    // lay the text out differently then, otherwise when the mouse reaches
    // the label (a helper must watch it). Called once its text is set.
    static void prepareSelection(QLabel* label);

    // Its dialog, whole, is about to be left to the user without this
    // helper: what the helper would have done on the user's move is done
    // now, with Qt's own means.
    void leaveToUser();

    // The body's children as they are read: in the order of its layout.
    static void readInLayoutOrder(QWidget* body);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeSelectable(const QObject* watched);
    void scheduleToolTip();
    void updateToolTip();
    QString selectedText() const;

    QPointer<QLabel> m_pMessageLabel;
    QPointer<QLabel> m_pCodeLabel;
    QPointer<QBoxLayout> m_pButtonRow;
    QPointer<QLabel> m_pNotice;
    QPointer<QWidget> m_pBody;
    // For telling watched objects apart: events still arrive while they are
    // being destroyed, when a cast to their class is no longer valid.
    const QObject* m_pMessageObject;
    const QObject* m_pCodeObject;
    const QObject* m_pBodyObject;
    bool m_bToolTipPending = false;
    // What the tip was last worked out for.
    QString m_tipText;
    QFont m_tipFont;
    QSize m_tipSize;
    Qt::TextInteractionFlags m_tipFlags;
};
