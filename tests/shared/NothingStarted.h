// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <QFileInfo>
#include <QString>
#include <QTest>

// For a case where the product itself says nothing about a start (the buttons
// of a dialog whose service is gone, a call refused in one thread that the
// GUI thread could still act on): whether the file that a tool started by
// mistake would write stays absent while events are served. The recorder
// writes it only once it runs, and a program takes its time to come up: under
// Wine, with other builds on the machine, seconds. A wait that ends as soon
// as the file appears, and otherwise at a bounded deadline well past that; a
// case that passes pays the whole deadline, so wherever the product gives its
// word (runNetTriage()'s result, its trace lines, a dialog that stays for a
// failed Diagnose) that is used instead.
inline constexpr int kToolShowsUpMs = 3000;

inline bool staysUnwritten(const QString& recordFile)
{
    return !QTest::qWaitFor(
        [&recordFile] { return QFileInfo::exists(recordFile); }, kToolShowsUpMs);
}
