// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QtGlobal>

#include <climits>

class QIODevice;

// Reads the diagnostic tool's path from a Config.xml document: the text of
// its first NetTriagePath element, within limits that keep a hostile or
// broken file from costing memory or naming a file nobody meant.
namespace TriageConfig {

// The longest path the system opens, in UTF-16 units: a longer text names
// no tool, so it is neither kept nor started.
#ifdef Q_OS_WIN
// What the wide file functions take.
constexpr int kMaxToolPathChars = 32767;
#else
// PATH_MAX counts the terminating null, and a unit takes at least a byte of
// a file name.
constexpr int kMaxToolPathChars = PATH_MAX - 1;
#endif
// Bytes of the element handed to the reader before it counts as too long:
// the reader keeps a text whole, however it is fed. Room for the longest
// path in character references ("&#xFFFF;"), even in UTF-32.
constexpr qint64 kMaxToolElementBytes = qint64(kMaxToolPathChars) * 8 * 4;

// The text of the first NetTriagePath element of the document `device`
// holds; empty when the document has none before it breaks off, has a DTD,
// or that element itself is broken or longer than kMaxToolPathChars.
QString readNetTriagePath(QIODevice* device);

} // namespace TriageConfig
