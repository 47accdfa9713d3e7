// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "knowledge.h"

#include <QCoreApplication>

namespace NetTriage {
namespace {

// Turns a numeric dial-up error code into translated advice and lays that advice out as plain
// text. Literals are stored untranslated in static tables, and adviceFor() translates them on each
// call, so a translator has to be installed before then for its texts to appear. The resulting
// Advice goes to the formatters: formatAdvice() builds the whole block from formatHeadline() and
// formatSteps(), which also work alone. This context string must equal the one spelled out in the
// QT_TRANSLATE_NOOP entries, or their lookups miss.
constexpr const char* kContext = "NetTriage";

// Holds source-language literals only, so the table needs no translator when it is initialised.
struct Entry
{
    int code;
    const char* title;
    // An entry may list fewer than three steps: the remaining pointers become null and adviceFor()
    // skips them. A fourth step does not compile until the bound is raised.
    const char* steps[3];
};

// The only place that knows the codes; keep it in step with the plugin's catalogs.
const Entry kEntries[] = {
    {619,
        QT_TRANSLATE_NOOP("NetTriage",
            "The connection to the remote server could not be established, or its "
            "ports are closed."),
        {QT_TRANSLATE_NOOP("NetTriage", "Check that the cable is firmly connected at both ends."),
            QT_TRANSLATE_NOOP(
                "NetTriage", "Wait a few minutes, then try again; the server may be busy."),
            QT_TRANSLATE_NOOP("NetTriage",
                "If it keeps happening, ask your service provider whether the server "
                "is available.")}},
    {633,
        QT_TRANSLATE_NOOP(
            "NetTriage", "The modem or port is already in use by another connection."),
        {QT_TRANSLATE_NOOP("NetTriage",
             "Close the other connection and any program that uses the modem, such "
             "as fax software."),
            QT_TRANSLATE_NOOP("NetTriage", "Wait a few seconds and try again."),
            QT_TRANSLATE_NOOP("NetTriage", "If the port stays busy, restart the computer.")}},
    {651, QT_TRANSLATE_NOOP("NetTriage", "The modem or other connecting device reported an error."),
        {QT_TRANSLATE_NOOP(
             "NetTriage", "Check that the device is switched on and its cables are connected."),
            QT_TRANSLATE_NOOP("NetTriage",
                "Switch the device off and on again, wait until it is ready, then try "
                "again."),
            QT_TRANSLATE_NOOP(
                "NetTriage", "Check that the device driver is installed and working.")}},
    {678, QT_TRANSLATE_NOOP("NetTriage", "The remote computer did not answer."),
        {QT_TRANSLATE_NOOP("NetTriage", "Check that the phone line or cable is connected."),
            QT_TRANSLATE_NOOP("NetTriage",
                "Check the number you dial, including any prefix for an outside line."),
            QT_TRANSLATE_NOOP(
                "NetTriage", "Try again later; the remote side may be down or overloaded.")}},
    {691,
        QT_TRANSLATE_NOOP(
            "NetTriage", "The user name or password was not accepted by the remote server."),
        {QT_TRANSLATE_NOOP(
             "NetTriage", "Check the user name and the password; both may be case sensitive."),
            QT_TRANSLATE_NOOP("NetTriage", "Make sure Caps Lock is off, then try again."),
            QT_TRANSLATE_NOOP(
                "NetTriage", "Ask your service provider whether your account is active.")}},
    {718,
        QT_TRANSLATE_NOOP("NetTriage",
            "The remote computer did not respond in time while the connection was "
            "being set up."),
        {QT_TRANSLATE_NOOP("NetTriage", "Wait a moment and try again."),
            QT_TRANSLATE_NOOP("NetTriage", "A noisy line can cause this; try again later."),
            QT_TRANSLATE_NOOP(
                "NetTriage", "If it keeps happening, contact your service provider.")}},
    {769, QT_TRANSLATE_NOOP("NetTriage", "The destination cannot be reached."),
        {QT_TRANSLATE_NOOP("NetTriage", "Check that the network adapter is enabled."),
            QT_TRANSLATE_NOOP("NetTriage", "Check the network cable or the wireless connection."),
            QT_TRANSLATE_NOOP("NetTriage", "Disable and re-enable the adapter, then try again.")}},
    {797, QT_TRANSLATE_NOOP("NetTriage", "The modem was not found or is busy."),
        {QT_TRANSLATE_NOOP("NetTriage", "Check that the modem is connected and switched on."),
            QT_TRANSLATE_NOOP("NetTriage", "Check that the modem driver is installed."),
            QT_TRANSLATE_NOOP(
                "NetTriage", "Close other programs that use the modem and try again.")}},
    {800,
        QT_TRANSLATE_NOOP(
            "NetTriage", "The connection could not be set up because the server is unreachable."),
        {QT_TRANSLATE_NOOP("NetTriage", "Check the server address in the connection settings."),
            QT_TRANSLATE_NOOP("NetTriage", "Check that your network connection works."),
            QT_TRANSLATE_NOOP(
                "NetTriage", "A firewall may block the connection; check its settings.")}},
};

// The loop over this array has no null check, unlike the one over Entry::steps, so each element
// must be a real string. The length is deduced, so steps can be added freely.
const char* const kGeneralSteps[] = {
    QT_TRANSLATE_NOOP("NetTriage", "Check that the cable or line and the modem are connected."),
    QT_TRANSLATE_NOOP("NetTriage", "Switch the modem off and on again, then try again."),
    QT_TRANSLATE_NOOP(
        "NetTriage", "Check the connection settings: number, user name and password."),
    QT_TRANSLATE_NOOP("NetTriage",
        "If it keeps happening, contact your service provider and quote the "
        "error code."),
};

// Falls back to the given source text when no installed translator has a match, so a missing
// catalog still yields readable advice.
QString tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

} // namespace

// Scans the table linearly and returns at the first match, so a second entry with the same code
// would never be reached. Code 691 gives its own title and three steps; code 5 matches nothing and
// gets the four general steps.
Advice adviceFor(int code)
{
    Advice advice;
    for (const Entry& entry : kEntries) {
        if (entry.code != code)
            continue;
        advice.known = true;
        advice.title = tr(entry.title);
        for (const char* step : entry.steps) {
            if (step)
                advice.steps << tr(step);
        }
        return advice;
    }
    // Here advice.known still has its default of false, which formatAdvice() uses to pick the
    // lead-in.
    advice.title = tr("This error code is not known to NetTriage.");
    for (const char* step : kGeneralSteps)
        advice.steps << tr(step);
    return advice;
}

QString formatHeadline(int code, const Advice& advice)
{
    // The title is inserted last, so a percent sign in it is not taken for a placeholder.
    // Translations must keep both %1 and %2.
    return tr("Error %1: %2").arg(code).arg(advice.title);
}

QString formatSteps(const Advice& advice)
{
    QString text;
    int n = 0;
    // Numbering starts at 1 because n is incremented before use. Each step ends in a newline, the
    // last one too; an empty list gives an empty string.
    for (const QString& step : advice.steps)
        text += QStringLiteral("%1. %2\n").arg(++n).arg(step);
    return text;
}

QString formatAdvice(int code, const Advice& advice)
{
    QString text = formatHeadline(code, advice);
    text += QLatin1Char('\n');
    text += advice.known ? tr("What to try:") : tr("General steps to try:");
    text += QLatin1Char('\n');
    // The newline after the last step makes split() yield an empty final piece: "1. A\n2. B\n"
    // gives "1. A", "2. B" and "". Skipping it avoids a last line of two spaces.
    for (const QString& line : formatSteps(advice).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        text += QStringLiteral("  ") + line + QLatin1Char('\n');
    return text;
}

} // namespace NetTriage
