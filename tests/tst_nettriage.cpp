// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// The sample diagnostic tool as the plugin starts it: a program of its own,
// speaking the user's language from its own catalogs.
#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// A text of the tool's catalog for `language`, so expectations follow it.
QString catalogText(const QString& language, const QString& source)
{
    QFile file(QStringLiteral(EH_SOURCE_DIR "/tools/NetTriage/translations/NetTriage_%1.ts")
                   .arg(language));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QXmlStreamReader xml(&file);
    QString current;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source"))
            current = xml.readElementText();
        else if (xml.name() == QLatin1String("translation") && current == source)
            return xml.readElementText();
    }
    return QString();
}

// What the tool must say for a code, as catalog sources: written here, apart
// from the tool's own table, so that a step it drops or changes shows.
struct Advice
{
    const char* title;
    const char* lead;
    QStringList steps;
};

Advice adviceSources(int code)
{
    if (code == 691)
        return {"The user name or password was not accepted by the remote server.", "What to try:",
            {QStringLiteral("Check the user name and the password; both may be case sensitive."),
                QStringLiteral("Make sure Caps Lock is off, then try again."),
                QStringLiteral("Ask your service provider whether your account is active.")}};
    // Any code the tool does not know gets the general steps.
    return {"This error code is not known to NetTriage.", "General steps to try:",
        {QStringLiteral("Check that the cable or line and the modem are connected."),
            QStringLiteral("Switch the modem off and on again, then try again."),
            QStringLiteral("Check the connection settings: number, user name and password."),
            QStringLiteral("If it keeps happening, contact your service provider and quote the "
                           "error code.")}};
}

// The whole report for `code` in `language`, lines ended by `eol`; empty when
// the catalog lacks one of its texts.
QString expectedReport(const QString& language, int code, const QString& eol)
{
    const Advice advice = adviceSources(code);
    const QString headline = catalogText(language, QStringLiteral("Error %1: %2"));
    const QString title = catalogText(language, QLatin1String(advice.title));
    const QString lead = catalogText(language, QLatin1String(advice.lead));
    if (headline.isEmpty() || title.isEmpty() || lead.isEmpty())
        return QString();
    QString report = headline.arg(code).arg(title) + eol + lead + eol;
    int number = 0;
    for (const QString& source : advice.steps) {
        const QString step = catalogText(language, source);
        if (step.isEmpty())
            return QString();
        report += QStringLiteral("  %1. %2").arg(++number).arg(step) + eol;
    }
    return report;
}

#ifdef Q_OS_WIN
// Redirected output and the report file are text in the platform's convention.
const QString kEol = QStringLiteral("\r\n");
#else
const QString kEol = QStringLiteral("\n");
#endif

} // namespace

class tst_NetTriage : public QObject
{
    Q_OBJECT

private slots:
    void speaksTheUsersLanguage_data();
    void speaksTheUsersLanguage();
    void reportFile_data();
    void reportFile();
};

void tst_NetTriage::speaksTheUsersLanguage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<QString>("language"); // of the catalog expected
    QTest::addColumn<bool>("usage"); // a usage error, told on stderr

#ifdef Q_OS_WIN
    // Windows keeps the display language per user, with no way to set it for
    // one process: LANG, which Qt for Windows reads as the user's locale and
    // the tool follows, stands in for it.
    const QStringList c {"LANG=C"};
    const QStringList german {"LANG=de_DE"};
    const QStringList arabic {"LANG=ar_EG"};
#else
    const QStringList c {"LC_ALL=C", "LANGUAGE="};
    const QStringList german {"LC_ALL=de_DE.UTF-8", "LANGUAGE="};
    const QStringList arabic {"LC_ALL=", "LANG=ar_EG.UTF-8", "LANGUAGE="};
#endif
    QTest::newRow("English") << QStringList {"--print", "691"} << c << "en" << false;
    QTest::newRow("--language de")
        << QStringList {"--print", "--language", "de", "691"} << c << "de" << false;
    QTest::newRow("--language=ar")
        << QStringList {"-p", "--language=ar", "691"} << c << "ar" << false;
    QTest::newRow("German system locale")
        << QStringList {"--print", "691"} << german << "de" << false;
    QTest::newRow("Arabic system locale")
        << QStringList {"--print", "691"} << arabic << "ar" << false;
    QTest::newRow("no catalog for French: English")
        << QStringList {"--print", "--language", "fr", "691"} << c << "en" << false;
    QTest::newRow("usage error in German")
        << QStringList {"--language", "de", "x691"} << c << "de" << true;
}

void tst_NetTriage::speaksTheUsersLanguage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, env);
    QFETCH(QString, language);
    QFETCH(bool, usage);

    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : env)
        environment.insert(entry.section('=', 0, 0), entry.section('=', 1));
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(EH_NETTRIAGE_PATH), arguments);
    QVERIFY2(tool.waitForFinished(30000), qPrintable(tool.errorString()));
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    const QString err = QString::fromUtf8(tool.readAllStandardError());

    if (usage) {
        QCOMPARE(tool.exitCode(), 2);
        const QString expected = catalogText(language,
            QStringLiteral("'%1' is not a valid error code; expected a 32-bit decimal integer"))
                                     .arg(QStringLiteral("x691"));
        QVERIFY(!expected.isEmpty());
        QVERIFY2(err.contains(expected), qPrintable(err));
        return;
    }
    QCOMPARE(tool.exitCode(), 0);
    const QString expected = expectedReport(language, 691, kEol);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(out, expected);
}

void tst_NetTriage::reportFile_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("code");
    for (const char* language : {"en", "de", "ar"}) {
        QTest::addRow("%s, known code", language) << QString::fromLatin1(language) << 691;
        QTest::addRow("%s, unknown code", language) << QString::fromLatin1(language) << -12;
    }
}

// A script reads what the tool told the user from the file it names: the
// report, whatever the language, as the console gets it too.
void tst_NetTriage::reportFile()
{
    QFETCH(QString, language);
    QFETCH(int, code);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString report = folder.filePath(QStringLiteral("report.txt"));
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NETTRIAGE_REPORT_FILE"), QDir::toNativeSeparators(report));
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(EH_NETTRIAGE_PATH),
        {QStringLiteral("--print"), QStringLiteral("--language"), language, QString::number(code)});
    QVERIFY2(tool.waitForFinished(30000), qPrintable(tool.errorString()));
    QCOMPARE(tool.exitCode(), 0);
    const QString expected = expectedReport(language, code, kEol);
    QVERIFY(!expected.isEmpty());

    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), expected);
    QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()), expected);
}

QTEST_GUILESS_MAIN(tst_NetTriage)
#include "tst_nettriage.moc"
