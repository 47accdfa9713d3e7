#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class ExtendDialog;
class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// Builds the error dialog's body and fits the dialog to it: the warning
// icon, message, code line and button row in their layouts, and the fixed
// size laid out in pixels for 96 DPI and 9 points, grown by the frame's rule
// (ExtendDialog::layoutScale) and with a font whose lines are taller than
// the UI font's; sized again whenever the frame is laid out again.
namespace ErrorDialogFrame {

// The widgets and layouts of one dialog's body, children of its content
// widget.
struct Widgets
{
    QLabel* iconLabel = nullptr;
    QLabel* messageLabel = nullptr;
    QLabel* errorCodeLabel = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* diagnoseButton = nullptr;
    QGridLayout* gridLayout = nullptr;
    QHBoxLayout* buttonLayout = nullptr;
    QVBoxLayout* mainLayout = nullptr;
};

// Gives `dialog` its fixed size at the frame's scale.
void setFixedSize(ExtendDialog* dialog);

// Makes the content widget of `dialog` and everything in it, with the icon
// read from `iconPath` and named `iconName` for screen readers. The texts
// are left to the caller. The body follows the frame's scale from then on.
Widgets build(ExtendDialog* dialog, const QString& iconPath, const QString& iconName);

// Grows `dialog` to the height its layout needs for one line of each text,
// and no further, with the fonts and the style it shows with. Called once
// the texts are set.
void fitHeight(ExtendDialog* dialog);

// Sizes the body and the dialog again whenever the frame is laid out anew
// (another screen, DPI, font or style). Owned by `owner` like the dialog's
// other helpers, so that no code of this library stays connected to a
// dialog that outlives it; goes with its dialog.
class Follower : public QObject
{
    Q_OBJECT
public:
    Follower(QObject* owner, ExtendDialog* dialog, const Widgets& widgets, const QString& iconPath);

private:
    void refit();

    QPointer<ExtendDialog> m_pDialog;
    QPointer<QLabel> m_pIconLabel;
    QPointer<QGridLayout> m_pGridLayout;
    QPointer<QVBoxLayout> m_pMainLayout;
    QString m_iconPath;
};

} // namespace ErrorDialogFrame
