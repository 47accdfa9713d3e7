// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringList>

namespace NetTriage {

struct Advice
{
    bool known = false;
    QString title;
    QStringList steps;
};

// What a dial-up error code means and what the user should try first.
// Unknown codes get general advice with known == false.
Advice adviceFor(int code);

// "Error <code>: <title>".
QString formatHeadline(int code, const Advice& advice);
// Numbered steps, one per line.
QString formatSteps(const Advice& advice);
// Headline, a lead-in and the steps as one plain-text block, for stdout.
QString formatAdvice(int code, const Advice& advice);

} // namespace NetTriage
