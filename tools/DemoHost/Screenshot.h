// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <QImage>
#include <QList>
#include <QString>

class QWidget;

// The screen area covered by `windows` (top-level widgets, bottom first) as a
// user sees it. Where the screen does not show the windows on top of each
// other (the offscreen platform keeps one picture per window), the picture is
// composed from the windows' own renderings, the host's main window given a
// plain title strip. `how` tells which of the two it was.
QImage grabScreenArea(const QList<QWidget*>& windows, QString* how = nullptr);
