// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// NetTriage: explains a dial-up error code and the first steps to try.
// Started detached by the error dialog with one argument, the code in decimal.

#include "ParentConsole.h"
#include "knowledge.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>
#include <QTranslator>

#include <cstdio>
#include <cstring>
#include <memory>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#endif

namespace {

constexpr int kExitUsage = 2;

// Decided from the raw arguments: the application object depends on it.
bool wantsConsole(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--print") == 0 || std::strcmp(argv[i], "-p") == 0)
            return true;
    }
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
        return true;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // No display server: a window could not be shown anyway.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
#endif
    return false;
}

// The language asked for with --language, from the raw arguments: the
// catalog has to be in place before the first text is translated.
QString languageArgument(int argc, char* argv[])
{
    const char option[] = "--language";
    const std::size_t length = sizeof option - 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0 && i + 1 < argc)
            return QString::fromLocal8Bit(argv[i + 1]);
        if (std::strncmp(argv[i], option, length) == 0 && argv[i][length] == '=')
            return QString::fromLocal8Bit(argv[i] + length + 1);
    }
    return QString();
}

// The tool's own catalogs, "translations/NetTriage_<lang>.qm" beside it, for
// the user's language (or `language`), English when there is none for it.
void loadCatalog(QCoreApplication* app, const QString& language)
{
    QLocale locale = language.isEmpty() ? QLocale() : QLocale(language);
#ifdef Q_OS_WIN
    // Qt for Windows lets LANG stand in for the user's locale, yet the system
    // locale's uiLanguages() still follow the display language: let LANG
    // choose the catalog too, so one setting decides, as on Unix.
    if (language.isEmpty() && !qEnvironmentVariableIsEmpty("LANG"))
        locale = QLocale(qEnvironmentVariable("LANG"));
#endif
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
    auto* translator = new QTranslator(app);
    if (translator->load(locale, QStringLiteral("NetTriage"), QStringLiteral("_"), folder)
        || translator->load(QStringLiteral("NetTriage_en"), folder))
        QCoreApplication::installTranslator(translator);
    if (qobject_cast<QApplication*>(app) && locale.textDirection() == Qt::RightToLeft)
        QApplication::setLayoutDirection(Qt::RightToLeft);
}

// Strict: optional sign and ASCII digits only, within the 32-bit range.
bool parseCode(const QString& text, int* code)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(text).hasMatch())
        return false;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (ok)
        *code = value;
    return ok;
}

// All the text the user reads: help, advice and usage errors.
void writeText(FILE* stream, const QString& text)
{
#ifdef Q_OS_WIN
    // The C runtime's handle, not GetStdHandle(): attachParentConsole()
    // reopens the streams without changing the process's standard handles.
    const int fd = _fileno(stream);
    const auto handle = fd >= 0 ? reinterpret_cast<HANDLE>(_get_osfhandle(fd)) : nullptr;
    DWORD mode = 0;
    if (handle && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        // Through a code page the console would lose every letter outside it.
        std::fflush(stream);
        const auto* data = reinterpret_cast<const wchar_t*>(text.utf16());
        DWORD left = DWORD(text.size());
        DWORD written = 0;
        while (left > 0 && WriteConsoleW(handle, data, left, &written, nullptr) && written > 0) {
            data += written;
            left -= written;
        }
        return;
    }
    // Files and pipes get UTF-8, as the ANSI code page cannot hold every
    // language; text mode ends the lines with \r\n, the Windows convention.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
#else
    QTextStream(stream) << text;
#endif
}

// Started detached, the tool has no standard output: a script that wants to
// read what it told the user names a file in NETTRIAGE_REPORT_FILE, which
// gets the report as UTF-8.
void writeReportFile(int code, const NetTriage::Advice& advice)
{
    const QString path = qEnvironmentVariable("NETTRIAGE_REPORT_FILE");
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        file.write(NetTriage::formatAdvice(code, advice).toUtf8());
        file.commit();
    }
}

int usageError(const QString& message)
{
    writeText(stderr, QStringLiteral("NetTriage: ") + message + QLatin1Char('\n'));
    return kExitUsage;
}

} // namespace

int main(int argc, char* argv[])
{
    // A GUI-subsystem program on Windows, so that the plugin's detached start
    // opens no console window.
    attachParentConsole();
    QCoreApplication::setApplicationName(QStringLiteral("NetTriage"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NETTRIAGE_VERSION));

    const bool console = wantsConsole(argc, argv);
    std::unique_ptr<QCoreApplication> app;
    if (console)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    loadCatalog(app.get(), languageArgument(argc, argv));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("NetTriage", "Explains a connection error code."));
    parser.addHelpOption();
    const QCommandLineOption printOption({QStringLiteral("p"), QStringLiteral("print")},
        QCoreApplication::translate("NetTriage", "Print the advice instead of showing a window."));
    parser.addOption(printOption);
    const QCommandLineOption languageOption(QStringLiteral("language"),
        QCoreApplication::translate(
            "NetTriage", "User-interface language as a BCP 47 name, e.g. en, de, ar."),
        QStringLiteral("lang"));
    parser.addOption(languageOption);
    parser.addPositionalArgument(QStringLiteral("code"),
        QCoreApplication::translate("NetTriage", "The error code in decimal, e.g. 691 or -12."));

    // "-12" would otherwise be read as the short options 1 and 2. No option starts
    // with a digit, so anything of the form -<digit>... is taken as the code.
    QStringList args = app->arguments();
    QStringList codeArgs;
    static const QRegularExpression negative(QStringLiteral("^-[0-9]"));
    for (int i = args.size() - 1; i >= 1; --i) {
        if (negative.match(args.at(i)).hasMatch())
            codeArgs.prepend(args.takeAt(i));
    }

    if (!parser.parse(args))
        return usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        writeText(stdout, parser.helpText());
        return 0;
    }

    codeArgs = parser.positionalArguments() + codeArgs;
    if (codeArgs.size() != 1) {
        const QString message = QCoreApplication::translate(
            "NetTriage", "expected exactly one argument, the error code (got %1); see --help");
        return usageError(message.arg(codeArgs.size()));
    }
    int code = 0;
    if (!parseCode(codeArgs.first(), &code)) {
        const QString message = QCoreApplication::translate(
            "NetTriage", "'%1' is not a valid error code; expected a 32-bit decimal integer");
        return usageError(message.arg(codeArgs.first()));
    }

    const NetTriage::Advice advice = NetTriage::adviceFor(code);
    writeReportFile(code, advice);
    if (console) {
        writeText(stdout, NetTriage::formatAdvice(code, advice));
        return 0;
    }

    QMessageBox box(QMessageBox::Information,
        QCoreApplication::translate("NetTriage", "Connection diagnosis"),
        NetTriage::formatHeadline(code, advice), QMessageBox::Close);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(NetTriage::formatSteps(advice).trimmed());
    box.exec();
    return 0;
}
