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
    ErrorDialogAssist(QDialog* dialog, QLabel* messageLabel, QLabel* codeLabel);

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
