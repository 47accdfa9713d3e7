// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <QPixmap>
#include <QString>

// Reads the dialog's warning icon: any image format, refusing sources too
// large to have reason to be an icon, fitted into a square and kept in Qt's
// pixmap cache for as long as the file stays the same.
namespace WarningIcon {

// Larger than any icon has reason to be: a header claiming more would have
// the decoder allocate gigabytes for a file of a few kilobytes.
constexpr int kMaxSourceSide = 1024;

// The icon at `path` as laid out at `logicalSide` and `dpr`, keeping its
// aspect; null when the file gives no image. Only a regular file is opened:
// a FIFO or a device would block the GUI thread in open().
QPixmap pixmap(const QString& path, int logicalSide, qreal dpr);

} // namespace WarningIcon
