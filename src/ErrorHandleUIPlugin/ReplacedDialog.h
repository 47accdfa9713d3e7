// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

class ShownDialog;

// Closes the dialog that a new show replaces. Left to delete itself when the
// event loop next runs, replaced dialogs pile up under a host that shows
// report after report before it gets back there, and each one left makes
// every later show slower (window-modal blocking visits every window). So a
// dialog that nothing but the service has had since it was shown goes at
// once: no caller further down the stack can be inside it. One that the
// loop, the user or a host handler has reached, or that an outer call of the
// service is still working on, is left to the loop.
namespace ReplacedDialog {

// Closes the dialog of `shown`, and deletes it with `shown` (its helpers)
// when it may go at once. Runs host code: the caller checks afterwards what
// is left.
void close(ShownDialog* shown);

} // namespace ReplacedDialog
