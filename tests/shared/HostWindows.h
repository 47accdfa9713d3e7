// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <utility>

// Main windows standing in for the host's. Those still alive are deleted by
// clear(), so a test that destroys one itself leaves nothing dangling.
class HostWindows
{
public:
    ~HostWindows() { clear(); }

    // A shown 800 x 600 main window with `central` (or an empty widget) in it.
    QMainWindow* create(QWidget* central = nullptr)
    {
        auto* window = new QMainWindow;
        window->setCentralWidget(central ? central : new QWidget);
        window->resize(800, 600);
        window->show();
        m_windows.append(window);
        return window;
    }

    // Deferred, as the host's event loop would; the caller sends the deletes.
    void clear()
    {
        for (const QPointer<QMainWindow>& window : std::as_const(m_windows)) {
            if (window)
                window->deleteLater();
        }
        m_windows.clear();
    }

private:
    QList<QPointer<QMainWindow>> m_windows;
};
