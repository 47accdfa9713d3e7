// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// The Windows icon as a reader of .ico files sees it: tools/icongen writes
// the file, this suite takes it apart byte by byte, as Windows does, and
// compares every image with the PNG that icongen renders at that size.
// Qt's own .ico reader is a second, independent reader.
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <iterator>

namespace {

constexpr int kDirHeader = 6;
constexpr int kDirEntry = 16;
constexpr int kInfoHeader = 40;

quint16 u16(const QByteArray& data, int at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}

quint32 u32(const QByteArray& data, int at)
{
    return qFromLittleEndian<quint32>(data.constData() + at);
}

qint32 i32(const QByteArray& data, int at)
{
    return qFromLittleEndian<qint32>(data.constData() + at);
}

struct Entry
{
    int width = 0; // 0 in the file stands for 256
    int height = 0;
    int planes = 0;
    int bitCount = 0;
    quint32 size = 0;
    quint32 offset = 0;
};

// The first pixel that differs, or an empty string.
QString firstDifference(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("pixel (%1, %2) is #%3, expected #%4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(expected.pixel(x, y), 8, 16, QLatin1Char('0'));
        }
    }
    return {};
}

} // namespace

class TestIcongen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void directory();
    void image_data();
    void image();
    void qtReader_data();
    void qtReader();

private:
    bool runIcongen(const QStringList& arguments);
    QImage rendered(int size);
    void addSizeRows();

    QTemporaryDir m_dir;
    QByteArray m_ico;
    QVector<Entry> m_entries;
};

bool TestIcongen::runIcongen(const QStringList& arguments)
{
    QProcess icongen;
    icongen.setProcessChannelMode(QProcess::ForwardedChannels);
    icongen.start(QStringLiteral(EH_ICONGEN_PATH), arguments);
    if (!icongen.waitForFinished(-1) || icongen.exitStatus() != QProcess::NormalExit
        || icongen.exitCode() != 0) {
        qWarning("icongen %s: %s, exit code %d", qPrintable(arguments.join(QLatin1Char(' '))),
            qPrintable(icongen.errorString()), icongen.exitCode());
        return false;
    }
    return true;
}

// The image that the .ico must hold at `size`: icongen's PNG of that size.
QImage TestIcongen::rendered(int size)
{
    const QString png = m_dir.filePath(QStringLiteral("warning-%1.png").arg(size));
    if (!QFile::exists(png) && !runIcongen({png, QString::number(size)}))
        return {};
    return QImage(png).convertToFormat(QImage::Format_ARGB32);
}

void TestIcongen::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath(QStringLiteral("warning.ico"));
    QVERIFY(runIcongen({path}));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_ico = file.readAll();

    QVERIFY2(m_ico.size() >= kDirHeader, "shorter than ICONDIR");
    QCOMPARE(u16(m_ico, 0), quint16(0)); // reserved
    QCOMPARE(u16(m_ico, 2), quint16(1)); // 1: icon, 2: cursor
    const int count = u16(m_ico, 4);
    QVERIFY2(m_ico.size() >= kDirHeader + count * kDirEntry, "shorter than its directory");
    for (int i = 0; i < count; ++i) {
        const int at = kDirHeader + i * kDirEntry;
        Entry entry;
        entry.width = quint8(m_ico.at(at));
        entry.height = quint8(m_ico.at(at + 1));
        entry.planes = u16(m_ico, at + 4);
        entry.bitCount = u16(m_ico, at + 6);
        entry.size = u32(m_ico, at + 8);
        entry.offset = u32(m_ico, at + 12);
        m_entries << entry;
    }
}

void TestIcongen::directory()
{
    // The sizes Windows picks from, smallest first; 0 stands for 256.
    const QVector<int> sizes = {16, 24, 32, 48, 0};
    QCOMPARE(m_entries.size(), sizes.size());
    // The images follow the directory in its order, back to back, to the end.
    quint32 next = kDirHeader + kDirEntry * quint32(m_entries.size());
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries.at(i);
        QCOMPARE(entry.width, sizes.at(i));
        QCOMPARE(entry.height, sizes.at(i));
        QCOMPARE(m_ico.at(kDirHeader + i * kDirEntry + 2), '\0'); // no palette
        QCOMPARE(m_ico.at(kDirHeader + i * kDirEntry + 3), '\0'); // reserved
        QCOMPARE(entry.planes, 1);
        QCOMPARE(entry.bitCount, 32);
        QCOMPARE(entry.offset, next);
        QVERIFY(entry.size > 0);
        next += entry.size;
    }
    QCOMPARE(qint64(next), qint64(m_ico.size()));
}

void TestIcongen::addSizeRows()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("size");
    const int sizes[] = {16, 24, 32, 48, 256};
    for (int i = 0; i < int(std::size(sizes)); ++i)
        QTest::addRow("%d px", sizes[i]) << i << sizes[i];
}

void TestIcongen::image_data()
{
    addSizeRows();
}

// Below 256 px a DIB as an icon holds it: BITMAPINFOHEADER with the height
// of the colour rows and the AND mask rows together, the 32-bit colour rows
// bottom-up, then the mask, a bit a pixel in rows of whole 32-bit words.
// At 256 px a PNG.
void TestIcongen::image()
{
    QFETCH(int, index);
    QFETCH(int, size);
    QVERIFY(index < m_entries.size());
    const Entry& entry = m_entries.at(index);
    QVERIFY(qint64(entry.offset) + entry.size <= m_ico.size());
    const QByteArray data = m_ico.mid(int(entry.offset), int(entry.size));
    const QImage expected = rendered(size);
    QVERIFY(!expected.isNull());

    if (size == 256) {
        QVERIFY(data.startsWith("\x89PNG\r\n\x1a\n"));
        const QImage png = QImage::fromData(data, "PNG").convertToFormat(QImage::Format_ARGB32);
        const QString difference = firstDifference(png, expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        return;
    }

    QVERIFY(data.size() >= kInfoHeader);
    QCOMPARE(u32(data, 0), quint32(kInfoHeader)); // biSize
    QCOMPARE(i32(data, 4), size); // biWidth
    QCOMPARE(i32(data, 8), 2 * size); // biHeight: colour rows, then mask rows
    QCOMPARE(u16(data, 12), quint16(1)); // biPlanes
    QCOMPARE(u16(data, 14), quint16(32)); // biBitCount
    QCOMPARE(u32(data, 16), quint32(0)); // biCompression: BI_RGB
    const int colourBytes = size * size * 4;
    const int maskStride = (size + 31) / 32 * 4;
    const int maskBytes = maskStride * size;
    // biSizeImage may be 0 for BI_RGB; when given it counts both parts.
    const quint32 sizeImage = u32(data, 20);
    QVERIFY2(sizeImage == 0 || sizeImage == quint32(colourBytes + maskBytes),
        qPrintable(QStringLiteral("biSizeImage %1").arg(sizeImage)));
    QCOMPARE(u32(data, 32), quint32(0)); // biClrUsed: no palette follows
    QCOMPARE(data.size(), kInfoHeader + colourBytes + maskBytes);

    QImage colour(size, size, QImage::Format_ARGB32);
    for (int row = 0; row < size; ++row) {
        const char* bgra = data.constData() + kInfoHeader + row * size * 4;
        auto* line = reinterpret_cast<QRgb*>(colour.scanLine(size - 1 - row));
        for (int x = 0; x < size; ++x) {
            line[x] = qRgba(quint8(bgra[4 * x + 2]), quint8(bgra[4 * x + 1]), quint8(bgra[4 * x]),
                quint8(bgra[4 * x + 3]));
        }
    }
    const QString difference = firstDifference(colour, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    // A set mask bit lets the screen through: none may hide a pixel that the
    // colour rows draw.
    const char* mask = data.constData() + kInfoHeader + colourBytes;
    for (int row = 0; row < size; ++row) {
        const int y = size - 1 - row;
        for (int x = 0; x < size; ++x) {
            const bool through = quint8(mask[row * maskStride + x / 8]) & (0x80 >> (x % 8));
            if (through && qAlpha(expected.pixel(x, y)) != 0)
                QFAIL(qPrintable(QStringLiteral("the mask hides pixel (%1, %2)").arg(x).arg(y)));
        }
    }
}

void TestIcongen::qtReader_data()
{
    addSizeRows();
}

// Qt's reader (the qico plugin of Qt's own libraries) finds every image,
// each as large as the directory says and as icongen rendered it.
void TestIcongen::qtReader()
{
    QFETCH(int, index);
    QFETCH(int, size);
    QVERIFY2(QImageReader::supportedImageFormats().contains("ico"),
        "Qt's ico image format plugin is missing");
    QBuffer buffer(&m_ico);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QImageReader reader(&buffer, "ico");
    QCOMPARE(reader.imageCount(), m_entries.size());
    QVERIFY(reader.jumpToImage(index));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    const QString difference
        = firstDifference(image.convertToFormat(QImage::Format_ARGB32), rendered(size));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_GUILESS_MAIN(TestIcongen)
#include "tst_icongen.moc"
