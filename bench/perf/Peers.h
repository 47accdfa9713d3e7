// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

// The dialogs ours is held against, in their cheapest honest form: the
// catalog's English texts as literals, the icon the caller decoded, the same
// two buttons with the first as the default, window-modal, deleted on close.

#include <QDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QString>

#if EH_HAVE_KMESSAGEDIALOG
#include <KGuiItem>
#include <KMessageDialog>
#include <QDialogButtonBox>
#include <QIcon>
#endif

namespace BenchKit {

const char kTitleText[] = "Connection Error";
const char kErrorText[] = "A connection to the remote server could not be established, or its "
                          "ports are closed. Check the cable and try again later.";
const char kCodeText[] = "Error code:";
const char kDiagnoseText[] = "&Diagnose";
const char kCancelText[] = "&Cancel";

inline QString literalCodeLine(int code)
{
    return QLatin1String(kCodeText) + QLatin1Char(' ') + QString::number(code);
}

inline QMessageBox* buildLiteralBox(
    QWidget* host, const QPixmap& icon, int code, QPushButton** cancelOut = nullptr)
{
    auto* box = new QMessageBox(host);
    box->setIconPixmap(icon);
    box->setWindowTitle(QLatin1String(kTitleText));
    box->setText(QLatin1String(kErrorText));
    box->setInformativeText(literalCodeLine(code));
    QPushButton* diagnose = box->addButton(QLatin1String(kDiagnoseText), QMessageBox::AcceptRole);
    QPushButton* cancel = box->addButton(QLatin1String(kCancelText), QMessageBox::RejectRole);
    box->setDefaultButton(diagnose);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (cancelOut)
        *cancelOut = cancel;
    return box;
}

#if EH_HAVE_KMESSAGEDIALOG
constexpr bool kHaveMessageDialog = true;

// One text (KMessageDialog has no informative text). Of its types only the
// two-action ones make the first button the default, as ours and the box
// do; no button icons.
inline QDialog* buildMessageDialog(
    QWidget* host, const QPixmap& icon, int code, QPushButton** cancelOut = nullptr)
{
    auto* dialog = new KMessageDialog(KMessageDialog::QuestionTwoActions,
        QLatin1String(kErrorText) + QLatin1Char('\n') + literalCodeLine(code), host);
    dialog->setIcon(QIcon(icon));
    dialog->setCaption(QLatin1String(kTitleText));
    dialog->setButtons(
        KGuiItem(QLatin1String(kDiagnoseText)), KGuiItem(QLatin1String(kCancelText)));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (cancelOut) {
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        *cancelOut = buttons ? buttons->button(QDialogButtonBox::No) : nullptr;
    }
    return dialog;
}
#else
constexpr bool kHaveMessageDialog = false;
#endif

} // namespace BenchKit
