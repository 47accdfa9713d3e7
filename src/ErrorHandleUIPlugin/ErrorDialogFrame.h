#pragma once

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
// size laid out in pixels for 96 DPI, grown with the DPI the fonts are laid
// out at and with a font whose lines are taller than the UI font's.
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

// Gives `dialog` its fixed size for the screen it is on.
void setFixedSize(QDialog* dialog);

// Makes the content widget of `dialog` and everything in it, with the icon
// read from `iconPath` and named `iconName` for screen readers. The texts
// are left to the caller.
Widgets build(ExtendDialog* dialog, const QString& iconPath, const QString& iconName);

// Grows `dialog` to the height its layout needs for one line of each text,
// and no further. Called once the texts are set.
void fitHeight(QDialog* dialog);

} // namespace ErrorDialogFrame
