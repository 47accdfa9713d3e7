// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "Screenshot.h"

#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstdlib>

namespace {

// Makes one picture of a stack of top-level windows. grabScreenArea drops hidden windows, grabs
// their area from the screen and keeps that grab only if showsWindow recognises the topmost window
// in it; otherwise composeWindows paints each window's own rendering. The list must run from
// bottom to top, since the last window is the one compared and later windows are painted over
// earlier ones.
constexpr int kTitleHeight = 26;

// A composed picture has no window manager's frames: main windows get a
// drawn title strip and every window a one-pixel border.
QRect decoratedRect(const QWidget* window)
{
    // geometry() leaves out the window frame. A main window's client area of 400x300 at (100, 100)
    // grows to 402x327 at (99, 74).
    const QRect client = window->geometry();
    if (qobject_cast<const QMainWindow*>(window))
        return client.adjusted(-1, -kTitleHeight, 1, 1);
    return client.adjusted(-1, -1, 1, 1);
}

QRect coveredArea(const QList<QWidget*>& windows, bool decorated)
{
    // The null rectangle adds nothing to a union, so the first window sets the area.
    QRect area;
    for (const QWidget* window : windows)
        area |= decorated ? decoratedRect(window) : window->frameGeometry();
    return area;
}

// Brings a grab to one pixel per device-independent pixel, so that pictures from a scaled display
// can be compared point by point with window geometry.
QImage logicalImage(const QPixmap& pixmap, const QSize& logicalSize)
{
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    if (image.size() != logicalSize)
        image = image.scaled(logicalSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

// A screen that composites shows the top window as the window renders itself.
bool showsWindow(const QImage& shot, const QRect& area, QWidget* top)
{
    const QRect where = top->geometry().translated(-area.topLeft());
    // A top window that reaches beyond the grab cannot be compared in full and counts as not
    // shown.
    if (!QRect(QPoint(0, 0), shot.size()).contains(where))
        return false;
    const QImage own = logicalImage(top->grab(), where.size());
    const QImage seen = shot.copy(where);

    int compared = 0;
    int differing = 0;
    // Sampling every second pixel both ways compares about a quarter of them.
    for (int y = 0; y < own.height(); y += 2) {
        for (int x = 0; x < own.width(); x += 2) {
            const QRgb a = own.pixel(x, y);
            const QRgb b = seen.pixel(x, y);
            const int distance = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                + std::abs(qBlue(a) - qBlue(b));
            ++compared;
            // The distance sums three channels: a shift of 16 in each gives 48 and still passes as
            // equal.
            if (distance > 48)
                ++differing;
        }
    }
    // Fewer than one sample in ten may differ: of 1000, 99 pass and 100 do not.
    return compared > 0 && differing * 10 < compared;
}

QImage composeWindows(const QList<QWidget*>& windows, const QRect& area)
{
    // Needs at least one window; the bottom one sets the pixel ratio for the whole picture.
    const qreal dpr = windows.constFirst()->devicePixelRatioF();
    QImage image(area.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(QColor(0x3a, 0x4a, 0x5a));

    QPainter painter(&image);
    // Moves the area's corner to the image's origin, so window geometry can be used unchanged
    // below.
    painter.translate(-area.topLeft());
    for (QWidget* window : windows) {
        const QRect client = window->geometry();
        const QRect frame = decoratedRect(window);
        const QPalette palette = window->palette();
        painter.fillRect(frame, palette.color(QPalette::Dark));
        // Holds just for main windows, whose frame starts kTitleHeight above the client area; the
        // others have one pixel there and get no strip.
        if (frame.top() + kTitleHeight <= client.top()) {
            const QRect strip(frame.left(), frame.top(), frame.width(), client.top() - frame.top());
            painter.fillRect(strip.adjusted(1, 1, -1, 0), palette.color(QPalette::Highlight));
            QFont font = window->font();
            font.setBold(true);
            painter.setFont(font);
            painter.setPen(palette.color(QPalette::HighlightedText));
            const QRect textRect = strip.adjusted(10, 0, -10, 0);
            const Qt::Alignment align
                = window->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
            painter.drawText(textRect, int(align | Qt::AlignVCenter),
                painter.fontMetrics().elidedText(
                    window->windowTitle(), Qt::ElideRight, textRect.width()));
        }
        painter.drawPixmap(client.topLeft(), window->grab());
    }
    painter.end();
    return image;
}

} // namespace

QImage grabScreenArea(const QList<QWidget*>& windows, QString* how)
{
    QList<QWidget*> shown;
    for (QWidget* window : windows) {
        if (window && window->isVisible())
            shown << window;
    }
    if (shown.isEmpty())
        return QImage();

    const QRect area = coveredArea(shown, false);
    if (QScreen* screen = shown.constFirst()->screen()) {
        const QPoint origin = area.topLeft() - screen->geometry().topLeft();
        const QPixmap shot
            = screen->grabWindow(0, origin.x(), origin.y(), area.width(), area.height());
        if (!shot.isNull()) {
            const QImage image = logicalImage(shot, area.size());
            if (showsWindow(image, area, shown.constLast())) {
                if (how)
                    *how = QStringLiteral("screen");
                return image;
            }
        }
    }
    // Composing measures the area anew, because the drawn frames differ in size from the window
    // manager's.
    if (how)
        *how = QStringLiteral("composed");
    return composeWindows(shown, coveredArea(shown, true));
}
