// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

// The programs a user starts are GUI-subsystem programs on Windows, so that
// neither the Start menu nor a detached start opens a console window for
// them. Started from a console instead, they write their help and reports
// there: attachParentConsole() joins the console of the parent process when
// standard output or error goes nowhere, and leaves streams that are
// redirected to a file or a pipe as they are. Does nothing elsewhere.
void attachParentConsole();
