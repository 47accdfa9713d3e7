// Renders the warning icon shipped in data/warning.png.
// Usage: icongen OUT.png [SIZE]   (run with QT_QPA_PLATFORM=offscreen)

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

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);

    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        err << "usage: icongen OUT.png [SIZE]\n";
        return 2;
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
