// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

// Families of cases written once, so a new case runs at every level that
// can take it: the Config.xml reader, the service's lookup, the plugin
// reached through the host interfaces, the demo host.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QSysInfo>
#include <QTest>
#include <QUrl>
#include <QVector>

#include <climits>

namespace Rows {

// --- Error codes ----------------------------------------------------------

// Codes a host reports, the ends of int's range among them. 0 is no report
// and has cases of its own.
struct ErrorCode
{
    const char* name;
    int code;
    const char* decimal; // as the tool gets it and the code line shows it
};

inline QVector<ErrorCode> errorCodes()
{
    return {{"691", 691, "691"}, {"1", 1, "1"}, {"-1", -1, "-1"}, {"-12", -12, "-12"},
        {"INT_MIN", INT_MIN, "-2147483648"}, {"INT_MAX", INT_MAX, "2147483647"}};
}

// Columns "code" (int) and "decimal" (QString), a row a code.
inline void addErrorCodeRows()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("decimal");

    for (const ErrorCode& row : errorCodes())
        QTest::newRow(row.name) << row.code << QString::fromLatin1(row.decimal);
}

// --- Tools -------------------------------------------------------------------

// Folders and names the tool may have below the application's folder: the
// whole path must reach the program as one (on Windows one quoted command
// line, read by no shell, so `&`, `%` and `^` are plain characters there).
struct ToolPath
{
    const char* name;
    QString relativePath; // the executable suffix is added
};

inline QVector<ToolPath> toolPaths()
{
    return {
        {"blanks", QStringLiteral("Net Triage Tools/diag tool")},
        {"ampersand", QStringLiteral("Tools & More/diag&tool")},
        {"parentheses", QStringLiteral("Program Files (x86)/diag (2)")},
        {"percent and caret", QStringLiteral("100% ^sure/%PATH%")},
        {"non-ASCII letters",
            QStringLiteral("Diagnose-\u00e4\u00f6\u00fc\u00df/\u0394\u03b9\u03ac\u03b3\u03bd"
                           "\u03c9\u03c3\u03b7-\u8bca\u65ad")},
        {"blanks, ampersand and non-ASCII letters",
            QStringLiteral("J\u00fcrgen & M\u00fcller/net triage")},
#ifndef Q_OS_WIN
        // Not a legal file name character on Windows.
        {"quotes", QStringLiteral("say \"why\"/diag\"tool\"")},
#endif
    };
}

// Columns "relativePath" (QString) and "native" (bool: Config.xml has the
// path with the system's own separators, "C:\...\NetTriage.exe" as a
// Windows installer writes it, rather than '/'), a row a path and a way to
// write it.
inline void addToolPathRows()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<bool>("native");

    for (const ToolPath& row : toolPaths()) {
        QTest::newRow(row.name) << row.relativePath << false;
#ifdef Q_OS_WIN
        QTest::addRow("%s, backslashes", row.name) << row.relativePath << true;
#endif
    }
}

// Files at the tool's path that are no program, each with the executable
// suffix: "no execute bit" is the recorder without it; "text" and "empty"
// have the bit but nothing a system could run. Windows has no execute bit:
// there a file is a program by its content alone.
struct NotAProgram
{
    const char* name;
    const char* kind; // for AppFolder::writeNotAProgram()
};

inline QVector<NotAProgram> notAPrograms()
{
    return {
#ifndef Q_OS_WIN
        {"no execute bit", "noexec"},
#endif
        {"text file", "text"},
        {"empty file", "empty"},
    };
}

// --- Config.xml -------------------------------------------------------------

// "@SECRET@" in a document stands for the URL of a file that exists;
// withSecret() puts it in.
inline constexpr char kSecretMark[] = "@SECRET@";

inline QByteArray withSecret(QByteArray content, const QString& secretFile)
{
    return content.replace(kSecretMark, QUrl::fromLocalFile(secretFile).toEncoded());
}

// UTF-16 with its byte order mark, as Notepad saves it.
inline QByteArray utf16(const QString& text, QSysInfo::Endian order)
{
    QByteArray bytes;
    for (const QChar unit : QChar(0xFEFF) + text) {
        const char high = char(unit.unicode() >> 8);
        const char low = char(unit.unicode() & 0xFF);
        bytes.append(order == QSysInfo::BigEndian ? high : low);
        bytes.append(order == QSysInfo::BigEndian ? low : high);
    }
    return bytes;
}

// A plain Config.xml naming `tool`.
inline QByteArray configNaming(const QString& tool)
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n"
                             "    <NetTriagePath>")
        + tool.toHtmlEscaped().toUtf8() + QByteArrayLiteral("</NetTriagePath>\n</Config>\n");
}

// The longest path the system opens, in UTF-16 units: Windows' wide file
// functions take 32,767; PATH_MAX counts the terminating null, and a unit
// takes at least a byte of a file name.
#ifdef Q_OS_WIN
inline constexpr int kLongestPath = 32767;
#else
inline constexpr int kLongestPath = PATH_MAX - 1;
#endif

// Config.xml whose NetTriagePath holds `text` as it is, unescaped.
inline QByteArray configHolding(const QByteArray& text)
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n"
                             "    <NetTriagePath>")
        + text + QByteArrayLiteral("</NetTriagePath>\n</Config>\n");
}

// "/" and as many letters again as make `length` characters: a path that
// names nothing.
inline QByteArray pathOfLength(int length)
{
    return '/' + QByteArray(length - 1, 'a');
}

enum class ConfigKinds
{
    DocumentsOnly, // what a reader of bytes can take
    WithFiles, // also no file, a folder and an unreadable file in its place
};

// Columns "kind" ("file": "content" is Config.xml; "missing"; "folder": a
// folder in its place; "unreadable": "content" in a file that exists but
// cannot be opened, see UnreadableFile),
// "content" and "expected": the path read, empty for none. Where a document
// has a path to find it is `tool`, so a level that starts what it found
// passes a real program and expects it started exactly where expected is
// `tool`: a path cut short or pieced together must never start it.
inline void addConfigRows(const QString& tool, ConfigKinds kinds)
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");

    const QByteArray path = tool.toHtmlEscaped().toUtf8();
    const QByteArray head("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    const QByteArray bare("<?xml version=\"1.0\"?>\n<Config><NetTriagePath>");
    const auto file = [](const char* name, const QByteArray& content, const QString& expected) {
        QTest::newRow(name) << QStringLiteral("file") << content << expected;
    };

    if (kinds == ConfigKinds::WithFiles) {
        QTest::newRow("missing file") << "missing" << QByteArray() << QString();
        QTest::newRow("folder named Config.xml") << "folder" << QByteArray() << QString();
        QTest::newRow("unreadable file") << "unreadable" << configNaming(tool) << QString();
    }

    QFile shipped(QStringLiteral(EH_SOURCE_DIR "/data/Config.xml"));
    if (shipped.open(QIODevice::ReadOnly))
        file("config shipped for Windows", shipped.readAll(),
            QStringLiteral("C:\\Program Files (x86)\\Quillfen\\LinkHarbor\\NetTriage.exe"));

    file("well-formed", configNaming(tool), tool);
    file("three levels deep",
        head + "<Config><Tools><Diagnosis><NetTriagePath>" + path
            + "</NetTriagePath></Diagnosis></Tools></Config>",
        tool);
    file("name differs in case",
        head + "<Config><nettriagepath>" + path + "</nettriagepath></Config>", QString());
    file("two elements: the first",
        head + "<Config><NetTriagePath>" + path
            + "</NetTriagePath><NetTriagePath>/opt/second</NetTriagePath></Config>",
        tool);
    file("first one is empty",
        head + "<Config><NetTriagePath/><NetTriagePath>" + path + "</NetTriagePath></Config>",
        QString());
    file("broken before the element",
        head + "<Config><Broken attr=></Broken><NetTriagePath>" + path
            + "</NetTriagePath></Config>",
        QString());
    file("mismatched tag before the element",
        head + "<Config><a></b><NetTriagePath>" + path + "</NetTriagePath></Config>", QString());
    file("broken after the element",
        head + "<Config><NetTriagePath>" + path + "</NetTriagePath><oops <</Config>", tool);
    file("garbage after the element", bare + path + "</NetTriagePath><<<&&", tool);
    file("text kept as written", head + "<Config><NetTriagePath>  /x  </NetTriagePath></Config>",
        QStringLiteral("  /x  "));
    // Blanks around the path are part of it: a file named so is not the
    // tool, whatever the system makes of the name.
    file("pretty-printed around the path",
        head + "<Config>\n    <NetTriagePath>\n        " + path
            + "\n    </NetTriagePath>\n</Config>\n",
        QStringLiteral("\n        ") + tool + QStringLiteral("\n    "));
    file("a blank before the path", bare + ' ' + path + "</NetTriagePath></Config>",
        QLatin1Char(' ') + tool);
    file("a blank after the path", bare + path + " </NetTriagePath></Config>",
        tool + QLatin1Char(' '));
    file("a tab after the path", bare + path + "\t</NetTriagePath></Config>",
        tool + QLatin1Char('\t'));
    file("a dot after the path", bare + path + ".</NetTriagePath></Config>",
        tool + QLatin1Char('.'));
    // A broken element gives no path rather than the part before the fault,
    // which may name another file ("C:\\Program" for "C:\\Program Files\\...").
    file("child element inside",
        head + "<Config><NetTriagePath>/opt/<b>bold</b>tool</NetTriagePath></Config>", QString());
    file("child element after the path", bare + path + "<b/>-v2</NetTriagePath></Config>",
        QString());
    file("undefined entity inside",
        head + "<Config><NetTriagePath>/opt/diag&x;.exe</NetTriagePath></Config>", QString());
    file("undefined entity after the path", bare + path + "&v2;</NetTriagePath></Config>",
        QString());
    file("mismatched end tag", head + "<Config><NetTriagePath>" + path + "</NetTriagePat></Config>",
        QString());
    file("longer end tag", bare + path + "</NetTriagePathX></Config>", QString());
    file("comment inside",
        head + "<Config><NetTriagePath>/opt/<!-- note -->tool</NetTriagePath></Config>",
        QStringLiteral("/opt/tool"));
    file("entity and character references",
        head
            + "<Config><NetTriagePath>C:\\Tools &amp; More\\&#x4E0D;&#233;.exe</NetTriagePath>"
              "</Config>",
        QStringLiteral("C:\\Tools & More\\") + QChar(0x4E0D) + QChar(0xE9)
            + QStringLiteral(".exe"));
    file("CDATA", head + "<Config><NetTriagePath><![CDATA[/opt/a<b>&c]]></NetTriagePath></Config>",
        QStringLiteral("/opt/a<b>&c"));
    file("namespaced element",
        head + "<Config><a:NetTriagePath xmlns:a=\"urn:x\">" + path + "</a:NetTriagePath></Config>",
        tool);
    file("default namespace",
        head + "<Config xmlns=\"urn:x\"><NetTriagePath>" + path + "</NetTriagePath></Config>",
        tool);
    file("root element itself", head + "<NetTriagePath>" + path + "</NetTriagePath>", tool);
    file(
        "no XML declaration", "<Config><NetTriagePath>" + path + "</NetTriagePath></Config>", tool);
    file("empty file", QByteArray(), QString());
    file("only the declaration", head, QString());
    file("not XML",
        QByteArray("\x7f"
                   "ELF\x02\x01\x01\0\0\0\xff\xfe<<>>&&",
            18),
        QString());
    file("plain text", path + "\n", QString());
    file("truncated in the start tag", head + "<Config><NetTriageP", QString());
    // Never a path cut short.
    file("truncated inside the text", head + "<Config><NetTriagePath>/opt/to", QString());
    file("truncated after the path", bare + path + "-v2", QString());
    file("truncated in the end tag", bare + path + "</NetTriagePa", QString());
    file("truncated before the element", head + "<Config>\n    ", QString());
    file("CRLF line ends",
        head + "<Config>\r\n    <NetTriagePath>" + path + "</NetTriagePath>\r\n</Config>\r\n",
        tool);
    file("UTF-8 with byte order mark",
        "\xef\xbb\xbf" + head + "<Config><NetTriagePath>/opt/Jürgen</NetTriagePath></Config>",
        QStringLiteral("/opt/Jürgen"));
    file("ISO-8859-1 declared",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Config><NetTriagePath>/opt/J\xfcrgen"
        "</NetTriagePath></Config>",
        QStringLiteral("/opt/Jürgen"));

    // What Windows editors write as "Unicode".
    const QString wide = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Config>\n"
                                        "    <NetTriagePath>")
        + tool.toHtmlEscaped() + QStringLiteral("</NetTriagePath>\n</Config>\n");
    file("UTF-16LE with byte order mark", utf16(wide, QSysInfo::LittleEndian), tool);
    file("UTF-16BE with byte order mark", utf16(wide, QSysInfo::BigEndian), tool);
    QString wideCrLf = wide;
    wideCrLf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    file("UTF-16LE with byte order mark and CRLF", utf16(wideCrLf, QSysInfo::LittleEndian), tool);
    // U+4E0D and U+010D have 0x0D as one of their bytes.
    const QString odd = QStringLiteral("C:\\") + QChar(0x4E0D) + QStringLiteral("\\")
        + QChar(0x010D) + QStringLiteral("tecka.exe");
    QString wideOdd = wide;
    wideOdd.replace(tool.toHtmlEscaped(), odd);
    file("UTF-16LE path with a 0x0D byte", utf16(wideOdd, QSysInfo::LittleEndian), odd);

    // Hostile or odd documents: no crash, no hang.
    QByteArray deep = head;
    const int levels = 100000;
    for (int i = 0; i < levels; ++i)
        deep += "<a>";
    deep += "<NetTriagePath>" + path + "</NetTriagePath>";
    for (int i = 0; i < levels; ++i)
        deep += "</a>";
    file("100000 levels deep", deep, tool);
    QByteArray deepOpen = head;
    for (int i = 0; i < levels; ++i)
        deepOpen += "<a>";
    file("100000 levels never closed", deepOpen, QString());

    QByteArray huge = head + "<Config>\n";
    const QByteArray pad("<Padding note=\"fill\">0123456789abcdef</Padding>\n");
    huge.reserve(21 * 1024 * 1024);
    while (huge.size() < 20 * 1024 * 1024)
        huge += pad;
    huge += "<NetTriagePath>" + path + "</NetTriagePath></Config>\n";
    file("20 MB of padding first", huge, tool);

    file("DOCTYPE alone",
        head + "<!DOCTYPE Config>\n<Config><NetTriagePath>" + path + "</NetTriagePath></Config>",
        QString());
    file("internal entity",
        head + "<!DOCTYPE Config [<!ENTITY tool \"" + path
            + "\">]>\n<Config><NetTriagePath>&tool;</NetTriagePath></Config>",
        QString());
    file("internal entity not used",
        head
            + "<!DOCTYPE Config [<!ENTITY tool \"/opt/evil\">]>\n"
              "<Config><NetTriagePath>"
            + path + "</NetTriagePath></Config>",
        QString());
    QByteArray laughs = head + "<!DOCTYPE Config [\n<!ENTITY l0 \"ha\">\n";
    for (int i = 1; i <= 30; ++i)
        laughs += QByteArray("<!ENTITY l") + QByteArray::number(i) + " \"" + QByteArray("&l")
            + QByteArray::number(i - 1) + ";" + QByteArray("&l") + QByteArray::number(i - 1)
            + ";\">\n";
    laughs += "]>\n<Config><NetTriagePath>&l30;</NetTriagePath></Config>\n";
    file("billion laughs", laughs, QString());
    file("external entity to a file that exists",
        head + "<!DOCTYPE Config [<!ENTITY ext SYSTEM \"" + kSecretMark
            + "\">]>\n<Config><NetTriagePath>&ext;</NetTriagePath></Config>",
        QString());
    file("external entity naming the tool",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE Config [<!ENTITY t SYSTEM \""
            + QUrl::fromLocalFile(tool).toEncoded()
            + "\">]>\n<Config><NetTriagePath>&t;</NetTriagePath></Config>",
        QString());
    file("external DTD",
        head + "<!DOCTYPE Config SYSTEM \"" + kSecretMark + "\">\n<Config><NetTriagePath>" + path
            + "</NetTriagePath></Config>",
        QString());
    file("undeclared entity", head + "<Config><NetTriagePath>&tool;</NetTriagePath></Config>",
        QString());

    // The element at the very end of a file larger than any buffer.
    QByteArray large("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n");
    const QByteArray filler = "  <Padding>" + QByteArray(1000, 'x') + "</Padding>\n";
    const int target = 50 * 1024 * 1024;
    large.reserve(target + 4096);
    while (large.size() < target)
        large += filler;
    large += "  <NetTriagePath>" + path + "</NetTriagePath>\n</Config>\n";
    file("50 MB, element at the end", large, tool);

    // A character across the 64 KB mark of the file, and so across the end
    // of any piece of a smaller power of two that it may be read in.
    const QByteArray padded = head + "<Config><Padding>";
    const QByteArray start = "</Padding><NetTriagePath>/opt/J";
    QByteArray across = padded + QByteArray(65535 - padded.size() - start.size(), 'x') + start;
    across += "\xc3\xbcrgen</NetTriagePath></Config>"; // the ü from byte 65535 on
    file("UTF-8 letter across 64 KB", across, QStringLiteral("/opt/J\u00fcrgen"));
    const QString widePadded
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Config><Padding>");
    const QString wideStart = QStringLiteral("</Padding><NetTriagePath>/opt/");
    // After the byte order mark: the pair from unit 32767 (byte 65534) on.
    const QString wideAcross = widePadded
        + QString(32766 - widePadded.size() - wideStart.size(), QLatin1Char('x')) + wideStart
        + QStringLiteral("\U0001F527tool</NetTriagePath></Config>");
    file("UTF-16LE surrogate pair across 64 KB", utf16(wideAcross, QSysInfo::LittleEndian),
        QStringLiteral("/opt/\U0001F527tool"));

    // A text longer than the longest path names nothing, whatever pieces it
    // comes in; one of that length is read as it is.
    const QByteArray longest = pathOfLength(kLongestPath);
    file("the longest path", bare + longest + "</NetTriagePath></Config>",
        QString::fromLatin1(longest));
    file("one character longer", bare + longest + "a</NetTriagePath></Config>", QString());
    // Text, a comment, a character reference, CDATA and a processing
    // instruction: the text in five pieces, "a" by reference once.
    const QByteArray pieces = bare + longest.left(100) + "<!-- note -->&#x61;<![CDATA["
        + longest.mid(101, 100) + "]]><?note x?>" + longest.mid(201);
    file("the longest path in pieces", pieces + "</NetTriagePath></Config>",
        QString::fromLatin1(longest));
    file("one character longer in pieces", pieces + "<![CDATA[a]]></NetTriagePath></Config>",
        QString());
    file("one character longer, then a child element", bare + longest + "a<b/></NetTriagePath>",
        QString());
    file("one character longer, truncated", bare + longest + "a", QString());
    // Markup inside the element is read for as much as the longest path
    // takes in character references, and more; an element longer still
    // names nothing, whatever its text.
    file("64 KB comment inside the element",
        bare + path + "<!--" + QByteArray(64 * 1024, 'x') + "--></NetTriagePath></Config>", tool);
    file("2 MB comment inside the element",
        bare + path + "<!--" + QByteArray(2 * 1024 * 1024, 'x') + "--></NetTriagePath></Config>",
        QString());
}

// Columns "length" (int): Config.xml holds pathOfLength(length); "kept"
// (bool): the text is within the longest path, so the service keeps it
// once read.
inline void addLongPathRows()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("kept");

    QTest::newRow("the longest path") << kLongestPath << true;
    QTest::newRow("one character longer") << kLongestPath + 1 << false;
    QTest::newRow("50 million characters") << 50 * 1000 * 1000 + 1 << false;
}

} // namespace Rows
