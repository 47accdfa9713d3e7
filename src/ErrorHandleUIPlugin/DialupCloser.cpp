// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "DialupCloser.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <utility>

namespace {

const char kDialupDialogName[] = "DialupUIPlugin_dialogDialupMsg";
constexpr int kMaxTries = 2; // given up once the count is greater

int s_nTries = 0;

} // namespace

DialupCloser::Result DialupCloser::closeBelow(QObject* window, const std::function<bool()>& stopped)
{
    if (!window)
        return Result::NoWindow;

    QPointer<QDialog> pDialog = window->findChild<QDialog*>(QLatin1String(kDialupDialogName));
    if (!pDialog)
        return Result::NoDialog;

    // The visible ones are what the user sees over the error dialog; an old
    // hidden one found first must not stand in for them.
    QList<QPointer<QDialog>> targets;
    for (QDialog* pCandidate : window->findChildren<QDialog*>(QLatin1String(kDialupDialogName))) {
        if (pCandidate->isVisible())
            targets.append(pCandidate);
    }
    if (targets.isEmpty())
        targets.append(pDialog);

    // A dialog that deleted itself on the spot is as closed as a hidden one.
    bool bStillOpen = false;
    for (const QPointer<QDialog>& pTarget : std::as_const(targets)) {
        if (!pTarget)
            continue;
        pTarget->close(); // runs the host's close handling
        if (stopped())
            return Result::Stopped;
        if (pTarget && !pTarget->isHidden())
            bStillOpen = true;
    }
    if (!bStillOpen) {
        s_nTries = 0;
        return Result::Closed;
    }
    if (++s_nTries > kMaxTries) {
        s_nTries = 0;
        return Result::GivenUp;
    }
    return Result::StillOpen;
}
