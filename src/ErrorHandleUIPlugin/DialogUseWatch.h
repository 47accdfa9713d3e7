// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include "DialogHelper.h"

#include <QList>
#include <QPointer>

class QDialog;

// Tells whether anything but the service has had a dialog since it was shown:
// the event loop, the user, or a host that reached it. The service marks its
// own calls into the dialog with Guard; what reaches the dialog or one of its
// widgets meanwhile is its own doing. A dialog nobody else has had can be
// deleted at once when it is replaced: no caller further down the stack can
// be inside it.
class DialogUseWatch : public DialogHelper
{
    Q_OBJECT
public:
    // Owned by `owner`, as the dialog's other helpers. Made with the dialog,
    // before any host code can reach it, so that its slots run ahead of the
    // host's.
    DialogUseWatch(QObject* owner, QDialog* dialog);

    // From now on notes whatever reaches the dialog outside a Guard. Called
    // once the service has shown and placed it.
    void start();

    // Started, nothing else has had the dialog since, and no Guard is active:
    // only the service's own work, all returned, ever reached it.
    bool isUntouched() const { return m_bWatching && !m_bReached && m_nGuards == 0; }

    // Marks the service's own work on the dialog while it lives. Nested work
    // keeps the outer mark: a handler the outer call set off may still be in
    // the dialog.
    class Guard
    {
    public:
        explicit Guard(DialogUseWatch* watch)
            : m_pWatch(watch)
        {
            if (watch)
                ++watch->m_nGuards;
        }
        ~Guard()
        {
            if (m_pWatch)
                --m_pWatch->m_nGuards;
        }
        Q_DISABLE_COPY(Guard)

    private:
        QPointer<DialogUseWatch> m_pWatch;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // A signal of the dialog outside the service's work: a host called into
    // it (done() on a hidden dialog sends it no event).
    void noteSignal();

private:
    void noteReached();
    void stopFiltering();

    QList<QPointer<QObject>> m_filtered;
    int m_nGuards = 0;
    bool m_bWatching = false;
    bool m_bReached = false;
};
