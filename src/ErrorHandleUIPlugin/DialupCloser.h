// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <functional>

class QObject;

// Closes the dial-up message dialog that the sibling plugin DialupUIPlugin
// may still show below the host's window while the error dialog is up, one
// attempt per tick of the caller's timer, and counts the attempts in a row
// that leave it open. The count belongs to the process: it outlives the
// service, and only a dialog that closes or one given up on starts it again.
// GUI thread only.
namespace DialupCloser {

enum class Result
{
    NoWindow, // the error dialog has no window to look in
    NoDialog, // there is no dial-up dialog below the window
    Closed, // the dial-up dialog is hidden or gone
    StillOpen, // it stayed open: the next tick tries again
    GivenUp, // it stayed open on the last try
    Stopped, // `stopped` said so after a close
};

// One attempt on the dial-up dialog below `window`, the error dialog's
// parent. Runs host code (the dialog's close handling): `stopped` is asked
// after each close, and a true answer ends the attempt there, the count as
// it was.
Result closeBelow(QObject* window, const std::function<bool()>& stopped);

// Whether the timer goes on ticking after `result`.
constexpr bool triesAgain(Result result)
{
    return result == Result::StillOpen;
}

} // namespace DialupCloser
