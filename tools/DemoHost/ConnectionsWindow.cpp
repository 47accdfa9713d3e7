// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "ConnectionsWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

struct Connection
{
    const char* name;
    const char* detail;
};

constexpr Connection kConnections[] = {
    {"Office (dial-up)", "Modem on COM3, 555-0142"},
    {"Home ISP (PPPoE)", "Broadband, user home.user@isp.example"},
};

} // namespace

ConnectionsWindow::ConnectionsWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(tr("Dial-up Connections"));
    setObjectName(QStringLiteral("DemoHost_mainWindow"));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(12, 12, 12, 12);

    auto* heading = new QLabel(tr("Choose a connection and press Connect."), central);
    layout->addWidget(heading);

    m_connections = new QListWidget(central);
    m_connections->setIconSize(QSize(32, 32));
    m_connections->setSpacing(2);
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveNetIcon);
    for (const Connection& connection : kConnections) {
        const QString name = QLatin1String(connection.name);
        // Passing the list as parent appends the item and gives the list ownership of it. The
        // visible text has two lines, so the bare name is kept under UserRole; for the first row
        // selectedConnection() yields just "Office (dial-up)".
        auto* item = new QListWidgetItem(
            icon, name + QLatin1Char('\n') + QLatin1String(connection.detail), m_connections);
        item->setData(Qt::UserRole, name);
    }
    // Gives a dial that starts before the user has touched the list a name to show.
    m_connections->setCurrentRow(0);
    layout->addWidget(m_connections, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_connectButton = new QPushButton(tr("&Connect"), central);
    m_connectButton->setObjectName(QStringLiteral("DemoHost_buttonConnect"));
    m_connectButton->setDefault(true);
    auto* closeButton = new QPushButton(tr("Close"), central);
    buttons->addWidget(m_connectButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);

    setCentralWidget(central);
    statusBar()->showMessage(tr("Ready"));
    resize(640, 420);

    connect(m_connectButton, &QPushButton::clicked, this, &ConnectionsWindow::connectRequested);
    connect(m_connections, &QListWidget::itemActivated, this, &ConnectionsWindow::connectRequested);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

QString ConnectionsWindow::selectedConnection() const
{
    const QListWidgetItem* item = m_connections->currentItem();
    // With no current row the result is an empty string.
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void ConnectionsWindow::setDialling(bool dialling)
{
    m_connections->setEnabled(!dialling);
    m_connectButton->setEnabled(!dialling);
}

void ConnectionsWindow::showStatus(const QString& text)
{
    statusBar()->showMessage(text);
}

DialupProgressDialog::DialupProgressDialog(const QString& connection, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialupUIPlugin_dialogDialupMsg"));
    setWindowTitle(tr("Connecting"));
    setModal(false);
    // close() also destroys the dialog, so a plain pointer kept elsewhere would dangle afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("Connecting to %1…").arg(connection), this);
    auto* detail = new QLabel(tr("Verifying user name and password…"), this);
    auto* progress = new QProgressBar(this);
    // No steps to count: busy indicator.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    layout->addWidget(label);
    layout->addWidget(detail);
    layout->addWidget(progress);
    // Must follow the layout calls, since the hint depends on the labels. Only the width has a
    // floor: a hint of 250x90 gives 320x90, while 400x90 stays as it is.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}
