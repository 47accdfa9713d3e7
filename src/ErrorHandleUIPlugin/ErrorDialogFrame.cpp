#include "ErrorDialogFrame.h"

#include "ErrorDialogAssist.h"
#include "ExtendDialog.h"
#include "WarningIcon.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kDialogWidth = 385;
constexpr int kDialogHeight = 156;
constexpr int kIconSize = 48;

// The framed dialogs are laid out in pixels for 96 DPI, and keep to their
// text as they do there: the sizes follow the DPI the fonts are laid out
// at, however the host set scaling up. Without Qt's scaling that is the
// screen's DPI (120 at 125 %); with it, what the rounded device pixel ratio
// leaves over (120 at 125 % with a ratio of 1, 108 at 225 % with 2), or 96
// when the ratio takes all of it. Qt multiplies by the ratio itself.
qreal dpiScale(const QWidget* widget)
{
    return widget->logicalDpiY() / 96.0;
}

int scaled(int pixels, qreal scale)
{
    return qRound(pixels * scale);
}

} // namespace

namespace ErrorDialogFrame {

void setFixedSize(QDialog* dialog)
{
    const qreal scale = dpiScale(dialog);
    dialog->setFixedSize(scaled(kDialogWidth, scale), scaled(kDialogHeight, scale));
}

Widgets build(ExtendDialog* dialog, const QString& iconPath, const QString& iconName)
{
    Widgets w;
    // Made without a parent first: its accessible reading order has to be in
    // place before anything can ask for it.
    auto* pMainWidget = new QWidget;
    ErrorDialogAssist::readInLayoutOrder(pMainWidget);
    pMainWidget->setParent(dialog);
    w.mainLayout = new QVBoxLayout;
    w.gridLayout = new QGridLayout;
    w.buttonLayout = new QHBoxLayout;
    // Creation order is the focus chain.
    w.iconLabel = new QLabel(pMainWidget);
    w.messageLabel = new QLabel(pMainWidget);
    w.errorCodeLabel = new QLabel(pMainWidget);
    w.cancelButton = new QPushButton(pMainWidget);
    w.diagnoseButton = new QPushButton(pMainWidget);

    dialog->AddMainWidget(pMainWidget);
    pMainWidget->setLayout(w.mainLayout);
    const qreal scale = dpiScale(dialog);
    const int margin = scaled(9, scale);
    w.mainLayout->setContentsMargins(margin, margin, margin, margin);
    w.mainLayout->addLayout(w.gridLayout);
    w.mainLayout->addSpacing(scaled(3, scale));
    w.mainLayout->addLayout(w.buttonLayout);

    w.messageLabel->setWordWrap(true);
    // The message comes from the host and may carry any text: never rich text.
    w.messageLabel->setTextFormat(Qt::PlainText);
    w.messageLabel->setAlignment(Qt::AlignLeft);
    w.errorCodeLabel->setAlignment(Qt::AlignLeft);
    // The texts can be marked with the mouse (see
    // ErrorDialogAssist::prepareSelection); the focus stays on Diagnose, so
    // Enter still runs it.
    for (QLabel* pLabel : {w.messageLabel, w.errorCodeLabel})
        pLabel->setFocusPolicy(Qt::NoFocus);
    w.diagnoseButton->setObjectName(QLatin1String("ErrorHandle_buttonDiagnose"));
    w.diagnoseButton->setDefault(true);
    w.diagnoseButton->setFocus(Qt::OtherFocusReason);
    w.cancelButton->setObjectName(QLatin1String("ErrorHandle_buttonCancel"));

    // Rendered for the screen's pixel density, laid out at 48 x 48 (at 96 DPI).
    const qreal dpr = qMax<qreal>(1.0, dialog->devicePixelRatioF());
    const int iconSize = scaled(kIconSize, dpiScale(dialog));
    w.iconLabel->setPixmap(WarningIcon::pixmap(iconPath, iconSize, dpr));
    w.iconLabel->setFixedSize(iconSize, iconSize);
    w.iconLabel->setAccessibleName(iconName);

    w.gridLayout->setAlignment(Qt::AlignVCenter);
    w.gridLayout->addWidget(w.iconLabel, 0, 0, 2, 1);
    w.gridLayout->setHorizontalSpacing(15);
    w.gridLayout->addWidget(w.messageLabel, 0, 1, 1, 1);
    w.gridLayout->addWidget(w.errorCodeLabel, 1, 1, 1, 1);
    w.buttonLayout->setAlignment(Qt::AlignRight);
    w.buttonLayout->addWidget(w.diagnoseButton);
    w.buttonLayout->addWidget(w.cancelButton);
    return w;
}

// The sizes are laid out for the 9-point UI font. A font with taller lines
// (one set in pixels, a substitute with a large line spacing) would squeeze
// the message and the code line out of sight. The width stays: a long
// message wraps, or is cut and offered whole.
void fitHeight(QDialog* dialog)
{
    const int neededHeight = dialog->minimumSizeHint().height();
    if (neededHeight > dialog->height())
        dialog->setFixedHeight(neededHeight);
}

} // namespace ErrorDialogFrame
