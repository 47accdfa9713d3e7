// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "HostOptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

namespace {

// Turns the program's arguments into a HostOptions, or into a ParseOutcome whose text is to be
// printed instead. parseHostOptions first has the arguments reordered so that QCommandLineParser
// cannot mistake a negative code for options, then lets the parser split them and checks the
// values itself. Values are gathered in a local object and copied to the caller's only at the very
// end, so every outcome but Run leaves the caller's options as they were. The table here feeds the
// help text, isCatalogCode and, through that, the default message.
constexpr int kCatalogCodes[] = {619, 633, 651, 678, 691, 718, 769, 797, 800};

bool isNegativeNumber(const QString& argument)
{
    static const QRegularExpression pattern(QStringLiteral("^-[0-9]+$"));
    return pattern.match(argument).hasMatch();
}

// QCommandLineParser reads "-12" as the short options 1 and 2. Everything
// that is not an option, a negative number included, is moved behind "--",
// in its order, so the parser takes it as a positional argument.
QStringList protectNegativeNumbers(
    const QStringList& arguments, const QList<QCommandLineOption>& options)
{
    // Names are kept without their dashes, as QCommandLineOption holds them; the lookup below
    // strips the dashes from an argument to match.
    QSet<QString> takesValue;
    for (const QCommandLineOption& option : options) {
        // An option without a value name is a plain flag, such as --trace, and must not claim the
        // argument after it.
        if (option.valueName().isEmpty())
            continue;
        for (const QString& name : option.names())
            takesValue.insert(name);
    }

    QStringList optionPart;
    QStringList positionalPart;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Whatever follows an explicit "--" is positional, even if it looks like an option. The
        // "--" itself is dropped, as one is put back when the list is rebuilt.
        if (argument == QLatin1String("--")) {
            positionalPart += arguments.mid(i + 1);
            break;
        }
        // The length test makes a lone "-" and an empty argument positional too.
        if (argument.size() < 2 || !argument.startsWith(QLatin1Char('-'))
            || isNegativeNumber(argument)) {
            positionalPart << argument;
            continue;
        }
        optionPart << argument;
        const bool isLong = argument.startsWith(QLatin1String("--"));
        const QString name = argument.mid(isLong ? 2 : 1);
        // "--press cancel" keeps its two parts together; otherwise "cancel" would go behind "--"
        // and be read as the error code. "--press=cancel" carries its value already. An option
        // that ends the list is left without one, for the parser to report.
        if (!name.contains(QLatin1Char('=')) && takesValue.contains(name)
            && i + 1 < arguments.size())
            optionPart << arguments.at(++i);
    }

    // value(0) gives an empty string for an empty list, where at(0) would be out of range. As an
    // example, "host -12 --press cancel text" comes out as "host --press cancel -- -12 text".
    QStringList result {arguments.value(0)};
    result += optionPart;
    if (!positionalPart.isEmpty())
        result << QStringLiteral("--") << positionalPart;
    return result;
}

// Takes decimal digits with an optional sign and writes `code` only on success. "2147483648" fits
// the pattern but still fails, because toInt() reports the overflow through `ok`.
bool parseCode(const QString& text, int* code)
{
    // toInt() alone would accept blanks around the number.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    if (!pattern.match(text).hasMatch())
        return false;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (ok)
        *code = value;
    return ok;
}

ParseOutcome badUsage(const QString& line)
{
    return {ParseOutcome::Status::BadUsage, line};
}

} // namespace

bool isCatalogCode(int code)
{
    for (int known : kCatalogCodes) {
        if (known == code)
            return true;
    }
    return false;
}

// 691 gives the key "IDS_ERROR_691"; 5, which is not in the table, gives the sentence "The
// connection failed with error 5."
QString defaultMessageFor(int code)
{
    if (isCatalogCode(code))
        return QStringLiteral("IDS_ERROR_%1").arg(code);
    // No catalog has a key for it; the plugin shows a text that is not a key
    // as it is, which beats borrowing the message of another error.
    return QStringLiteral("The connection failed with error %1.").arg(code);
}

// The order of the checks decides which answer wins: an unknown option is reported even beside
// --help, while --help and --version win over a bad code or button.
ParseOutcome parseHostOptions(const QStringList& arguments, HostOptions* options)
{
    QStringList known;
    for (int code : kCatalogCodes)
        known << QString::number(code);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Stands in for the dial-up manager: shows its connection window and a dial-up\n"
        "progress dialog, then reports an error through the error-handling plugin, the\n"
        "way the real host does.\n\n"
        "Codes with a catalog message: %1.\n"
        "Without a message, those report IDS_ERROR_<code>; any other code reports\n"
        "\"The connection failed with error <code>.\"\n\n"
        "Exit status: 0 done, 1 a scripted step had no effect or a text is cut,\n"
        "2 bad command line,\n"
        "3 the plugin does not load, 4 the plugin does not answer the host interfaces.")
                                         .arg(known.join(QStringLiteral(", "))));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("code"),
        QStringLiteral("Error code to report, a 32-bit signed integer, not 0 (default 691)."),
        QStringLiteral("[code]"));
    parser.addPositionalArgument(QStringLiteral("message"),
        QStringLiteral("Message key or text to report with it."), QStringLiteral("[message]"));

    const QCommandLineOption languageOption(QStringLiteral("language"),
        QStringLiteral("User-interface language as a BCP 47 name, e.g. en, de, ar."),
        QStringLiteral("LANG"));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
        QStringLiteral("Once the error dialog is up, write a PNG of the host window with it "
                       "to FILE and exit."),
        QStringLiteral("FILE"));
    const QCommandLineOption pressOption(QStringLiteral("press"),
        QStringLiteral("Once the error dialog is up, press its diagnose or cancel button; "
                       "exit 0 when that had its effect, 1 otherwise."),
        QStringLiteral("BUTTON"));
    const QCommandLineOption pluginOption(QStringLiteral("plugin"),
        QStringLiteral("Plugin library to load instead of the one in the application folder."),
        QStringLiteral("PATH"));
    const QCommandLineOption traceOption(QStringLiteral("trace"),
        QStringLiteral("Show the plugin's trace lines on standard error, as a host log would."));
    const QCommandLineOption checkFitOption(QStringLiteral("check-fit"),
        QStringLiteral("Once the error dialog is up, tell whether its message, code line and "
                       "buttons are whole; exit 1 when one is cut."));
    // The parser and protectNegativeNumbers must get the same list. An option with a value that
    // only the parser knew would have that value moved behind "--". Help and version take no
    // value, so they can be absent here.
    const QList<QCommandLineOption> hostOptions {
        languageOption, screenshotOption, pressOption, pluginOption, traceOption, checkFitOption};
    parser.addOptions(hostOptions);

    // parse() only reports failure; process() would print and exit by itself, leaving the caller
    // no outcome to act on.
    if (!parser.parse(protectNegativeNumbers(arguments, hostOptions)))
        return badUsage(parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        return {ParseOutcome::Status::Help, parser.helpText()};
    if (parser.isSet(QStringLiteral("version")))
        return {ParseOutcome::Status::Version,
            QCoreApplication::applicationName() + QLatin1Char(' ')
                + QCoreApplication::applicationVersion()};

    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 2)
        return badUsage(
            QStringLiteral("Too many arguments: %1 is one too many.").arg(positional.at(2)));

    HostOptions result;
    // Without a positional argument the code keeps the default set in HostOptions.
    if (!positional.isEmpty() && !parseCode(positional.at(0), &result.code))
        return badUsage(QStringLiteral("Error code \"%1\" is not a 32-bit signed integer.")
                            .arg(positional.at(0)));
    // Tested on the number, not the text, so "+0" and "000" are refused as well.
    if (result.code == 0)
        return badUsage(QStringLiteral("Error code 0 means no error: there is nothing to report."));
    // The count decides, not the content: a message given as an empty string stays empty and is
    // not replaced by the default.
    result.message = positional.size() > 1 ? positional.at(1) : defaultMessageFor(result.code);

    // value() gives an empty string for an option that was not set, so empty means "not given" in
    // these three fields.
    result.language = parser.value(languageOption);
    result.screenshotFile = parser.value(screenshotOption);
    result.pluginPath = parser.value(pluginOption);
    result.trace = parser.isSet(traceOption);
    result.checkFit = parser.isSet(checkFitOption);
    // Asking isSet() first makes an empty "--press=" an error instead of passing for no button.
    // Case is ignored in the comparison, but the error quotes the value as typed.
    if (parser.isSet(pressOption)) {
        const QString button = parser.value(pressOption).toLower();
        if (button == QLatin1String("diagnose"))
            result.press = HostOptions::Press::Diagnose;
        else if (button == QLatin1String("cancel"))
            result.press = HostOptions::Press::Cancel;
        else
            return badUsage(QStringLiteral("--press takes diagnose or cancel, not \"%1\".")
                                .arg(parser.value(pressOption)));
    }
    // An empty name would look like no screenshot at all to HostOptions::interactive(), and the
    // host would stay open instead of exiting.
    if (parser.isSet(screenshotOption) && result.screenshotFile.isEmpty())
        return badUsage(QStringLiteral("--screenshot needs a file name."));

    *options = result;
    // A default ParseOutcome has the status Run and no text.
    return {};
}
