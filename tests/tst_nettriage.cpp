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
    const QString headline
        = catalogText(language, QStringLiteral("Error %1: %2"))
              .arg(691)
              .arg(catalogText(language,
                  QStringLiteral(
                      "The user name or password was not accepted by the remote server.")));
    const QString lead = catalogText(language, QStringLiteral("What to try:"));
    QVERIFY(!lead.isEmpty());
#ifdef Q_OS_WIN
    // Redirected output is text in the platform's convention.
    const QString eol = QStringLiteral("\r\n");
#else
    const QString eol = QStringLiteral("\n");
#endif
    QVERIFY2(out.startsWith(headline + eol + lead + eol), qPrintable(out));
}

void tst_NetTriage::reportFile_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("Arabic") << "ar";
}

// A script reads what the tool told the user from the file it names: the
// same text as the console gets, whatever the language.
void tst_NetTriage::reportFile()
{
    QFETCH(QString, language);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString report = folder.filePath(QStringLiteral("report.txt"));
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NETTRIAGE_REPORT_FILE"), QDir::toNativeSeparators(report));
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(EH_NETTRIAGE_PATH),
        {QStringLiteral("--print"), QStringLiteral("--language"), language, QStringLiteral("-12")});
    QVERIFY2(tool.waitForFinished(30000), qPrintable(tool.errorString()));
    QCOMPARE(tool.exitCode(), 0);
    const QByteArray out = tool.readAllStandardOutput();
    QVERIFY(out.contains("-12"));

    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), out);
}

QTEST_GUILESS_MAIN(tst_NetTriage)
#include "tst_nettriage.moc"
