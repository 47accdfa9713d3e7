#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QDialog;
class QWidget;

// One press, one outcome. Input that reaches Qt while the GUI thread is busy
// is delivered later, one event after the other, even to a dialog that was
// hidden, rejected or replaced in between: the second click of a double
// click, the repeats of a held Enter, a Diagnose queued behind an Esc. Once a
// dialog is no longer shown, or a press has taken effect on it, such input
// does nothing, neither on the dialog nor on its buttons. A dialog that has
// had its outcome is hidden: the tool started, or it was closed, rejected or
// replaced.
class DialogOutcome : public QObject
{
    Q_OBJECT
public:
    // Owned by `owner`, as the dialog's other helpers: its filters go with
    // the owner and leave a plain dialog. Goes with its dialog.
    DialogOutcome(QObject* owner, QDialog* dialog, const QList<QWidget*>& buttons);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A widget pointer: events still arrive while the dialog is being
    // destroyed, when only its QWidget part is left.
    QPointer<QWidget> m_pDialog;
};
