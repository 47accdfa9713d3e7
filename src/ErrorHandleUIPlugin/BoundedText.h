// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// Bounds on the host's message, which may be of any length: what the dialog
// shows of it, and what is still looked up as a translation key.
namespace BoundedText {

// Characters of the message the dialog shows (label, tool tip, copy, screen
// reader): more than its label and a screen-wide tip can hold. Laying out a
// megabyte of wrapped text would take seconds.
constexpr int kMaxShownChars = 2000;
// Longest message still looked up as a translation key: catalog keys are
// short, while hashing and converting a text of megabytes for a lookup that
// cannot succeed took most of the time to show it.
constexpr int kMaxKeyChars = 64 * 1024;

// `text` cut to `max` characters with an ellipsis, never inside a surrogate
// pair.
QString cut(const QString& text, int max);

} // namespace BoundedText
