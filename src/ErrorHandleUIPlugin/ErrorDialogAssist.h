#pragma once

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QObject>
#include <QPointer>

// What users expect of a message dialog beyond its widgets: Ctrl+C copies the
// selected text or else the report as plain text, screen readers are alerted
// when it appears and read its body in the order it is laid out, a message
// that does not fit its label is offered whole as a tool tip, and a failure
// the user caused by a button press is told in the dialog itself.
class ErrorDialogAssist : public QObject
{
    Q_OBJECT
public:
    // `buttonRow` is the layout that holds the dialog's buttons.
    ErrorDialogAssist(
        QDialog* dialog, QLabel* messageLabel, QLabel* codeLabel, QBoxLayout* buttonRow);

    // The report as it is copied: title, message and error-code line.
    QString reportText() const;

    // Shows `text` in the button row, where the eyes are after a press, and
    // announces it; the notice label exists only from the first call on.
    void showNotice(const QString& text);

    // The body's children as they are read: in the order of its layout.
    static void readInLayoutOrder(QWidget* body);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateToolTip();
    QString selectedText() const;

    QPointer<QDialog> m_pDialog;
    QPointer<QLabel> m_pMessageLabel;
    QPointer<QLabel> m_pCodeLabel;
    QPointer<QBoxLayout> m_pButtonRow;
    QPointer<QLabel> m_pNotice;
    // For telling watched objects apart: events still arrive while they are
    // being destroyed, when a cast to their class is no longer valid.
    const QObject* m_pDialogObject;
    const QObject* m_pMessageObject;
};
