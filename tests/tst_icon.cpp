// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// The error dialog's warning icon, read from the host's folder: any size fits
// its box, a new file in its place is seen, a broken or hostile file gives the
// empty icon, and the pixels follow the device pixel ratio. The plugin loaded
// with QPluginLoader, the dialog reached through the host's main window.
#include "AppFolder.h"
#include "DialogSuite.h"
#include "ErrorDialogs.h"
#include "ExtendDialog.h"
#include "TsCatalog.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

const char kExpectDprVar[] = "EH_EXPECT_DPR";

QByteArray pngOf(const QSize& size, QRgb colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A PNG chunk: length, type, data and the CRC-32 of type and data.
QByteArray pngChunk(const char* type, const QByteArray& data)
{
    const QByteArray body = QByteArray(type, 4) + data;
    quint32 crc = 0xffffffffu;
    for (const char byte : body) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    auto be32 = [](quint32 v) {
        const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(b, 4);
    };
    return be32(quint32(data.size())) + body + be32(crc);
}

// A complete PNG of a few tens of KB whose header claims `side` x `side`
// pixels, one bit each: shown as an icon, it would be decoded and converted
// to 32 bits, side * side * 4 bytes.
QByteArray pngBomb(quint32 side)
{
    QByteArray header;
    for (int shift : {24, 16, 8, 0})
        header += char(side >> shift);
    header += header;
    header += QByteArray::fromHex("0100000000"); // 1 bit, grey, no interlace
    const QByteArray rows(int(side) * (1 + int(side + 7) / 8), '\0');
    // qCompress puts the length first; the chunk takes the zlib stream alone.
    return QByteArray::fromHex("89504e470d0a1a0a") + pngChunk("IHDR", header)
        + pngChunk("IDAT", qCompress(rows).mid(4)) + pngChunk("IEND", QByteArray());
}

} // namespace

class tst_Icon : public QObject, public DialogSuite
{
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    void cleanupTestCase() { tearDownSuite(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void icon_data();
    void icon();
    void iconFollowsTheFile_data();
    void iconFollowsTheFile();
    void brokenIcon_data();
    void brokenIcon();
    void hostileIcon_data();
    void hostileIcon();
    void iconFollowsDevicePixelRatio();
    void iconAtScaleFactor2();
};

void tst_Icon::icon_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("logical");
    QTest::newRow("16x16 grows to the box") << QSize(16, 16) << QSize(48, 48);
    QTest::newRow("48x48 as it is") << QSize(48, 48) << QSize(48, 48);
    QTest::newRow("256x256 shrinks to the box") << QSize(256, 256) << QSize(48, 48);
    QTest::newRow("64x32 keeps its aspect") << QSize(64, 32) << QSize(48, 24);
    QTest::newRow("32x64 keeps its aspect") << QSize(32, 64) << QSize(24, 48);
}

void tst_Icon::icon()
{
    QFETCH(QSize, source);
    QFETCH(QSize, logical);

    AppFolder folder(AppFolder::Contents::CopyOfBuild);
    QVERIFY(folder.isValid());
    const QRgb colour = qRgb(0x12, 0x80, 0xc0);
    QVERIFY(folder.write(QStringLiteral("warning.png"), pngOf(source, colour)));
    folder.activate();

    DialogParts parts(show691());
    QVERIFY(parts.complete());
    QCOMPARE(parts.icon->size(), QSize(48, 48));
    QCOMPARE(parts.icon->minimumSize(), QSize(48, 48));
    QCOMPARE(parts.icon->maximumSize(), QSize(48, 48));

    const QPixmap pixmap = parts.icon->pixmap(Qt::ReturnByValue);
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.devicePixelRatio(), parts.dialog->devicePixelRatioF());
    QCOMPARE(pixmap.size() / pixmap.devicePixelRatio(), logical);
    // Read from our folder, not from the build's.
    const QImage image = pixmap.toImage();
    QCOMPARE(image.pixel(image.width() / 2, image.height() / 2), colour);
}

void tst_Icon::iconFollowsTheFile_data()
{
    QTest::addColumn<qint64>("shiftMs");
    QTest::addColumn<QString>("below");
    QTest::newRow("a millisecond later") << qint64(1) << QString();
    QTest::newRow("a second later") << qint64(1000) << QString();
    QTest::newRow("a day earlier") << qint64(-24 * 3600 * 1000) << QString();
    // Longer than Windows' 260 characters of a path.
    const QString level = QStringLiteral("d").repeated(80);
    const QString deep = QStringList {level, level, level, level}.join(QLatin1Char('/'));
    QTest::newRow("a millisecond later, deep folder") << qint64(1) << deep;
    QTest::newRow("a day earlier, deep folder") << qint64(-24 * 3600 * 1000) << deep;
}

// The icon is kept for the next dialogs, and a new file of the same size in
// its place is told from the old one by when it was written.
void tst_Icon::iconFollowsTheFile()
{
    QFETCH(qint64, shiftMs);
    QFETCH(QString, below);
    AppFolder folder(AppFolder::Contents::CopyOfBuild, below);
    QVERIFY(folder.isValid());
    const QRgb first = qRgb(0xc0, 0x20, 0x20);
    const QRgb second = qRgb(0x20, 0x20, 0xc0);
    const QByteArray firstPng = pngOf(QSize(48, 48), first);
    const QByteArray secondPng = pngOf(QSize(48, 48), second);
    // Only the time can tell them apart.
    QCOMPARE(secondPng.size(), firstPng.size());
    QVERIFY(folder.write(QStringLiteral("warning.png"), firstPng));
    folder.activate();
    const QString path = folder.dataFile(QStringLiteral("warning.png"));
    QVERIFY(below.isEmpty() || path.size() > 300);
    const QDateTime written = QFileInfo(path).lastModified();

    auto shownColour = [this] {
        DialogParts parts(show691());
        const QImage image
            = parts.complete() ? parts.icon->pixmap(Qt::ReturnByValue).toImage() : QImage();
        const QRgb colour = image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2);
        plugin()->Hide();
        return colour;
    };
    QCOMPARE(shownColour(), first);
    QCOMPARE(shownColour(), first);

    QVERIFY(folder.write(QStringLiteral("warning.png"), secondPng));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(written.addMSecs(shiftMs), QFileDevice::FileModificationTime));
    }
    QCOMPARE(QFileInfo(path).lastModified(), written.addMSecs(shiftMs));
    QCOMPARE(shownColour(), second);
}

void tst_Icon::brokenIcon_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("present");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("zero bytes") << QByteArray() << true;
    QByteArray noise(4096, Qt::Uninitialized);
    QRandomGenerator random(691);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    QTest::newRow("random bytes") << noise << true;
    QTest::newRow("PNG signature, then nothing")
        << pngOf(QSize(48, 48), qRgb(1, 2, 3)).left(8) << true;
}

void tst_Icon::brokenIcon()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, present);

    AppFolder folder(AppFolder::Contents::CopyOfBuild);
    QVERIFY(folder.isValid());
    if (present)
        QVERIFY(folder.write(QStringLiteral("warning.png"), bytes));
    else
        QVERIFY(folder.remove(QStringLiteral("warning.png")));
    folder.activate();

    DialogParts parts(show691());
    QVERIFY(parts.complete());
    QVERIFY(parts.dialog->isVisible());
    QVERIFY(parts.icon->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(parts.icon->size(), QSize(48, 48));
    // The text keeps its place beside the empty icon.
    QVERIFY(parts.message->geometry().left() >= parts.icon->geometry().right() + 15);
    QCOMPARE(
        parts.message->text(), catalogText(QStringLiteral("en"), QStringLiteral("IDS_ERROR_691")));
}

void tst_Icon::hostileIcon_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("logical"); // invalid: the empty icon
    const QByteArray large = pngOf(QSize(256, 256), qRgb(0x12, 0x80, 0xc0));
    QTest::newRow("header claims 20000 x 20000") << "file" << pngBomb(20000) << QSize();
    QTest::newRow("1025 x 1025, over the limit")
        << "file" << pngOf(QSize(1025, 1025), qRgb(0x12, 0x80, 0xc0)) << QSize();
    QTest::newRow("1024 x 1024, the largest taken")
        << "file" << pngOf(QSize(1024, 1024), qRgb(0x12, 0x80, 0xc0)) << QSize(48, 48);
    QTest::newRow("FIFO") << "fifo" << QByteArray() << QSize();
    QTest::newRow("folder") << "folder" << QByteArray() << QSize();
    QTest::newRow("truncated PNG") << "file" << large.left(large.size() / 2) << QSize();
    QTest::newRow("not an image") << "file" << QByteArray("Connection lost\n") << QSize();
    QTest::newRow("16 px still grows to the box")
        << "file" << pngOf(QSize(16, 16), qRgb(0x12, 0x80, 0xc0)) << QSize(48, 48);
    QTest::newRow("256 px still shrinks to the box") << "file" << large << QSize(48, 48);
    QImage picture(QSize(64, 32), QImage::Format_RGB32);
    picture.fill(qRgb(0x12, 0x80, 0xc0));
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    QTest::newRow("BMP named .png still loads") << "file" << bmp << QSize(48, 24);
}

// The icon file is read from the host's folder and may be anything: what
// cannot be a sane icon gives the empty 48 x 48 icon, and nothing blocks.
void tst_Icon::hostileIcon()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, logical);

    AppFolder folder(AppFolder::Contents::CopyOfBuild);
    QVERIFY(folder.isValid());
    const QString icon = folder.dataFile(QStringLiteral("warning.png"));
    QVERIFY(folder.remove(QStringLiteral("warning.png")));
    if (kind == QLatin1String("file")) {
        QVERIFY(folder.write(QStringLiteral("warning.png"), bytes));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(icon));
    } else {
#ifdef Q_OS_UNIX
        QCOMPARE(::mkfifo(QFile::encodeName(icon).constData(), 0600), 0);
#else
        QSKIP("No FIFOs here");
#endif
    }
    folder.activate();

    DialogParts parts(show691());
    QVERIFY(parts.complete());
    QVERIFY(parts.dialog->isVisible());
    QCOMPARE(parts.icon->size(), QSize(48, 48));
    const QPixmap pixmap = parts.icon->pixmap(Qt::ReturnByValue);
    if (!logical.isValid()) {
        QVERIFY(pixmap.isNull());
        return;
    }
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.size() / pixmap.devicePixelRatio(), logical);
    const QImage image = pixmap.toImage();
    QCOMPARE(image.pixel(image.width() / 2, image.height() / 2), qRgb(0x12, 0x80, 0xc0));
}

// Also run by iconAtScaleFactor2() in a process of its own at scale factor 2.
void tst_Icon::iconFollowsDevicePixelRatio()
{
    ExtendDialog* dialog = show691();
    QVERIFY(dialog);
    DialogParts parts(dialog);
    QVERIFY(parts.complete());

    const QByteArray expected = qgetenv(kExpectDprVar);
    if (!expected.isEmpty())
        QCOMPARE(dialog->devicePixelRatioF(), expected.toDouble());

    const QPixmap pixmap = parts.icon->pixmap(Qt::ReturnByValue);
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.devicePixelRatio(), dialog->devicePixelRatioF());
    const QSizeF logical = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
    QVERIFY(logical.width() <= 48 && logical.height() <= 48);
    QVERIFY(qFuzzyCompare(qMax(logical.width(), logical.height()), 48.0));
    QCOMPARE(parts.icon->size(), QSize(48, 48));
}

void tst_Icon::iconAtScaleFactor2()
{
    if (!qEnvironmentVariableIsEmpty(kExpectDprVar))
        QSKIP("Already the scaled run");

    const ChildRun run = startChild(QStringLiteral("iconFollowsDevicePixelRatio"),
        {QStringLiteral("QT_SCALE_FACTOR=2"), QLatin1String(kExpectDprVar) + QStringLiteral("=2")});
    QVERIFY2(run.finished && run.exitCode == 0, run.output.constData());
    QVERIFY2(run.output.contains("PASS   : tst_Icon::iconFollowsDevicePixelRatio()"),
        run.output.constData());
}

QTEST_MAIN(tst_Icon)
#include "tst_icon.moc"
