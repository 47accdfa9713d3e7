// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// Renders the warning icon: the one shipped in data/warning.png, and the
// Windows icon of the programs and the installer, made at build time.
// Usage: icongen OUT.png [SIZE]
//        icongen OUT.ico          (16, 24, 32, 48 and 256 px in one file)

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>

namespace {

// Triangle with rounded corners: each corner is replaced by an arc of the
// given radius that is tangent to both adjacent edges.
QPainterPath roundedTriangle(const QPointF (&pts)[3], qreal radius)
{
    QPainterPath path;
    for (int i = 0; i < 3; ++i) {
        const QPointF prev = pts[(i + 2) % 3];
        const QPointF cur = pts[i];
        const QPointF next = pts[(i + 1) % 3];

        const QPointF toPrev = prev - cur;
        const QPointF toNext = next - cur;
        const qreal lenPrev = std::hypot(toPrev.x(), toPrev.y());
        const qreal lenNext = std::hypot(toNext.x(), toNext.y());
        const qreal cosA = QPointF::dotProduct(toPrev, toNext) / (lenPrev * lenNext);
        const qreal halfAngle = std::acos(cosA) / 2.0;
        const qreal tangentDist = radius / std::tan(halfAngle);

        const QPointF start = cur + toPrev * (tangentDist / lenPrev);
        const QPointF end = cur + toNext * (tangentDist / lenNext);
        if (i == 0)
            path.moveTo(start);
        else
            path.lineTo(start);
        // A quadratic through the corner is visually indistinguishable from
        // the true arc at icon sizes and keeps the code short.
        path.quadTo(cur, end);
    }
    path.closeSubpath();
    return path;
}

QImage renderWarning(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);

    // Geometry in a 256 unit box, leaving room for the outline.
    const QPointF tri[3] = {QPointF(128, 14), QPointF(246, 228), QPointF(10, 228)};
    const QPainterPath shape = roundedTriangle(tri, 26);

    QLinearGradient fill(QPointF(128, 14), QPointF(128, 228));
    fill.setColorAt(0.0, QColor(0xFF, 0xD8, 0x4A));
    fill.setColorAt(1.0, QColor(0xF5, 0xA6, 0x1B));

    QPen outline(QColor(0x3A, 0x2A, 0x05), 10);
    outline.setJoinStyle(Qt::RoundJoin);
    p.setPen(outline);
    p.setBrush(fill);
    p.drawPath(shape);

    // Exclamation mark: tapered bar and a round dot.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x14, 0x10, 0x08));
    QPainterPath bar;
    bar.moveTo(114, 82);
    bar.lineTo(142, 82);
    bar.lineTo(136, 160);
    bar.lineTo(120, 160);
    bar.closeSubpath();
    p.drawPath(bar);
    QPainterPath barCaps;
    barCaps.addEllipse(QPointF(128, 82), 14, 9);
    barCaps.addEllipse(QPointF(128, 160), 8, 5);
    p.drawPath(barCaps);
    p.drawEllipse(QPointF(128, 192), 15, 15);

    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

// The sizes Windows picks from: small and large icons at 96 DPI and above,
// and the 256 px one of Explorer's large views.
constexpr int kIconSizes[] = {16, 24, 32, 48, 256};

// One image of an .ico file: a DIB (32-bit with alpha, bottom-up, then an
// all-zero AND mask) below 256 px, PNG at 256 px, as Windows' own icons hold.
QByteArray iconImage(const QImage& image)
{
    QByteArray data;
    if (image.width() >= 256) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return data;
    }
    const int width = image.width();
    const int height = image.height();
    const int maskStride = ((width + 31) / 32) * 4;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // BITMAPINFOHEADER: the height counts the colour rows and the mask rows.
    out << quint32(40) << qint32(width) << qint32(height * 2) << quint16(1) << quint16(32)
        << quint32(0) << quint32(width * height * 4 + maskStride * height) << qint32(0) << qint32(0)
        << quint32(0) << quint32(0);
    for (int y = height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            out << quint8(qBlue(line[x])) << quint8(qGreen(line[x])) << quint8(qRed(line[x]))
                << quint8(qAlpha(line[x]));
        }
    }
    data.append(QByteArray(maskStride * height, '\0'));
    return data;
}

bool writeIco(const QString& path)
{
    QList<QByteArray> images;
    for (const int size : kIconSizes)
        images << iconImage(renderWarning(size));

    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // ICONDIR, then one ICONDIRENTRY per image (0 stands for 256 px).
    out << quint16(0) << quint16(1) << quint16(images.size());
    quint32 offset = 6 + 16 * quint32(images.size());
    for (int i = 0; i < images.size(); ++i) {
        const int size = kIconSizes[i];
        out << quint8(size % 256) << quint8(size % 256) << quint8(0) << quint8(0) << quint16(1)
            << quint16(32) << quint32(images.at(i).size()) << offset;
        offset += quint32(images.at(i).size());
    }
    for (const QByteArray& image : images)
        file.append(image);

    QFile ico(path);
    return ico.open(QIODevice::WriteOnly) && ico.write(file) == file.size() && ico.flush();
}

} // namespace

int main(int argc, char* argv[])
{
    // Nothing is shown: the build runs it without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);

    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        err << "usage: icongen OUT.png [SIZE] | icongen OUT.ico\n";
        return 2;
    }
    if (args.at(1).endsWith(QLatin1String(".ico"), Qt::CaseInsensitive)) {
        if (args.size() != 2) {
            err << "icongen: an .ico holds every size; no SIZE\n";
            return 2;
        }
        if (!writeIco(args.at(1))) {
            err << "icongen: cannot write " << args.at(1) << '\n';
            return 1;
        }
        return 0;
    }
    int size = 256;
    if (args.size() == 3) {
        bool ok = false;
        size = args.at(2).toInt(&ok);
        if (!ok || size < 16 || size > 4096) {
            err << "icongen: SIZE must be an integer between 16 and 4096\n";
            return 2;
        }
    }

    const QImage img = renderWarning(size);
    if (!img.save(args.at(1), "PNG")) {
        err << "icongen: cannot write " << args.at(1) << '\n';
        return 1;
    }
    return 0;
}
