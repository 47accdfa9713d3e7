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
constexpr int kMargin = 9;
constexpr int kSpacing = 3;
constexpr int kIconGap = 15;

// Margins, spacings and the icon at the frame's scale. The icon is rendered
// for the screen's pixel density; Qt multiplies the logical sizes by it.
void applyScale(ExtendDialog* dialog, QLabel* iconLabel, QGridLayout* grid, QVBoxLayout* main,
    const QString& iconPath)
{
    const qreal scale = dialog->frameScale();
    const int margin = ExtendDialog::scaled(kMargin, scale);
    main->setContentsMargins(margin, margin, margin, margin);
    if (QSpacerItem* spacing = main->count() > 1 ? main->itemAt(1)->spacerItem() : nullptr) {
        const int height = ExtendDialog::scaled(kSpacing, scale);
        spacing->changeSize(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
        main->invalidate();
    }
    grid->setHorizontalSpacing(ExtendDialog::scaled(kIconGap, scale));
    const qreal dpr = qMax<qreal>(1.0, dialog->devicePixelRatioF());
    const int iconSize = ExtendDialog::scaled(kIconSize, scale);
    const QPixmap current = iconLabel->pixmap(Qt::ReturnByValue);
    if (iconLabel->size() != QSize(iconSize, iconSize) || current.devicePixelRatio() != dpr
        || current.isNull()) {
        iconLabel->setPixmap(WarningIcon::pixmap(iconPath, iconSize, dpr));
        iconLabel->setFixedSize(iconSize, iconSize);
    }
}

} // namespace

namespace ErrorDialogFrame {

void setFixedSize(ExtendDialog* dialog)
{
    const qreal scale = dialog->frameScale();
    dialog->setFixedSize(
        ExtendDialog::scaled(kDialogWidth, scale), ExtendDialog::scaled(kDialogHeight, scale));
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
    w.mainLayout->addLayout(w.gridLayout);
    w.mainLayout->addSpacing(kSpacing);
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

    applyScale(dialog, w.iconLabel, w.gridLayout, w.mainLayout, iconPath);
    w.iconLabel->setAccessibleName(iconName);

    w.gridLayout->setAlignment(Qt::AlignVCenter);
    w.gridLayout->addWidget(w.iconLabel, 0, 0, 2, 1);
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
void fitHeight(ExtendDialog* dialog)
{
    // A style sheet gives its fonts and paddings on polish, which show()
    // would do; the frame is laid out again if they change its scale.
    dialog->ensurePolished();
    if (ExtendDialog::layoutScale(dialog) != dialog->frameScale()) {
        dialog->updateFrameScale();
        return;
    }
    const int neededHeight = dialog->minimumSizeHint().height();
    if (neededHeight > dialog->height())
        dialog->setFixedHeight(neededHeight);
}

Follower::Follower(
    QObject* owner, ExtendDialog* dialog, const Widgets& widgets, const QString& iconPath)
    : QObject(owner)
    , m_pDialog(dialog)
    , m_pIconLabel(widgets.iconLabel)
    , m_pGridLayout(widgets.gridLayout)
    , m_pMainLayout(widgets.mainLayout)
    , m_iconPath(iconPath)
{
    connect(dialog, &ExtendDialog::frameScaleChanged, this, &Follower::refit);
    connect(dialog, &QObject::destroyed, this, &QObject::deleteLater);
}

// One fixed size at any moment: the rule's, grown to what the texts need.
void Follower::refit()
{
    if (!m_pDialog || !m_pIconLabel || !m_pGridLayout || !m_pMainLayout)
        return;
    applyScale(m_pDialog, m_pIconLabel, m_pGridLayout, m_pMainLayout, m_iconPath);
    setFixedSize(m_pDialog);
    const int neededHeight = m_pDialog->minimumSizeHint().height();
    if (neededHeight > m_pDialog->height())
        m_pDialog->setFixedHeight(neededHeight);
}

} // namespace ErrorDialogFrame
