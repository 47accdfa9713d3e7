// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <QDialog>
#include <QMainWindow>

class QLabel;
class QListWidget;
class QPushButton;

// The dial-up manager's main window as far as the error plugin sees it.
class ConnectionsWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit ConnectionsWindow(QWidget* parent = nullptr);

    QString selectedConnection() const;
    // While dialling the connection list and the Connect button are locked.
    void setDialling(bool dialling);
    void showStatus(const QString& text);

signals:
    void connectRequested();

private:
    QListWidget* m_connections = nullptr;
    QPushButton* m_connectButton = nullptr;
};

// The dial-up progress message of the real host; the error plugin looks for
// it by object name and closes it.
class DialupProgressDialog : public QDialog
{
    Q_OBJECT
public:
    DialupProgressDialog(const QString& connection, QWidget* parent);
};
