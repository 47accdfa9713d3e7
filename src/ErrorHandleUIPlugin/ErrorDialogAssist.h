#pragma once

#include <QObject>
#include <QPointer>

class QDialog;
class QLabel;

// What users expect of a message dialog beyond its widgets: Ctrl+C copies the
// report as plain text, screen readers are alerted when it appears, and a
// message that does not fit its label is offered whole as a tool tip.
class ErrorDialogAssist : public QObject
{
    Q_OBJECT
public:
    // Owned by `owner`, not by the dialog: a dialog may outlive the code of
    // its helper (the library that holds it unloaded), and deleting a child
    // of the dialog while Qt walks its children (in a host handler of one of
    // its events) would break that walk. The helper goes with its dialog.
    ErrorDialogAssist(QObject* owner, QDialog* dialog, QLabel* messageLabel, QLabel* codeLabel);

    // The report as it is copied: title, message and error-code line.
    QString reportText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateToolTip();

    QPointer<QDialog> m_pDialog;
    QPointer<QLabel> m_pMessageLabel;
    QPointer<QLabel> m_pCodeLabel;
    // For telling watched objects apart: events still arrive while they are
    // being destroyed, when a cast to their class is no longer valid.
    const QObject* m_pDialogObject;
    const QObject* m_pMessageObject;
};
