#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QDialog;
class QWidget;

// One press, one outcome. Input that reaches Qt while the GUI thread is busy
// is delivered later, one event after the other, even to a dialog that was
// hidden, rejected or replaced in between: the second click of a double
// click, the repeats of a held Enter, a Diagnose queued behind an Esc. A
// dialog that has had its outcome is hidden (the tool started, or it was
// closed, rejected, hidden or replaced); input that reaches it then does
// nothing, neither on the dialog nor on its buttons.
class DialogOutcome : public QObject
{
    Q_OBJECT
public:
    // Owned by `owner`, as the dialog's other helpers: its filters go with
    // the owner and leave a plain dialog. Goes with its dialog.
    DialogOutcome(QObject* owner, QDialog* dialog, const QList<QWidget*>& buttons);

    // The helper of `dialog` among `owner`'s children; null if none.
    static DialogOutcome* of(const QObject* owner, const QObject* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A widget pointer: events still arrive while the dialog is being
    // destroyed, when only its QWidget part is left.
    QPointer<QWidget> m_pDialog;
    // Compared only, as the dialog's other helpers do.
    const QObject* m_pDialogObject;
};
