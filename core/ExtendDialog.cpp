// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "ExtendDialog.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace {
constexpr int kTitleStripHeight = 22;
constexpr int kTitlePadding = 6;
constexpr int kTitleIndent = 9;
// The application's framed dialogs have fixed sizes, laid out in pixels for
// 96 DPI and the 9-point user-interface font of the Windows desktop.
constexpr qreal kFramePointSize = 9.0;

// Where the widget's window is, or, before it has one, where it will show:
// on its parent window's screen. Qt 5 answers a window without a native one
// with the primary screen.
QScreen* screenOf(const QWidget* widget)
{
    const QWidget* window = widget->window();
    if (const QWindow* handle = window->windowHandle())
        return handle->screen();
    for (const QWidget* host = window->parentWidget(); host; host = host->parentWidget()) {
        if (const QWindow* handle = host->window()->windowHandle())
            return handle->screen();
    }
    return widget->screen();
}

// The DPI the widget's fonts are laid out at where it is, or will be.
int fontDpi(const QWidget* widget)
{
    if (widget->window()->windowHandle())
        return widget->logicalDpiY();
    const QScreen* screen = screenOf(widget);
    return screen ? qRound(screen->logicalDotsPerInchY()) : widget->logicalDpiY();
}
} // namespace

class ExtendDialogPrivate
{
public:
    ExtendDialogPrivate(ExtendDialog* dialog, enWidgetType widgetType)
        : q(dialog)
        , type(widgetType)
    { }

    void holdFrameFont();
    void watchWindow();
    void scheduleFrameUpdate(bool always);
    // Asked for, or the scale or device pixel ratio is no longer the one the
    // frame was laid out at.
    bool frameOutdated() const;

    ExtendDialog* const q;
    QVBoxLayout* frameLayout = nullptr;
    QLabel* titleLabel = nullptr;
    QWidget* mainWidget = nullptr;
    const enWidgetType type;
    bool inCloseEvent = false;
    qreal frameScale = 0;
    qreal frameDpr = 0;
    bool updatePending = false;
    bool updateAlways = false;
    bool fontHeld = false;
    QPointer<QScreen> watchedScreen;
    QPointer<QWindow> watchedWindow;
};

qreal ExtendDialog::layoutScale(const QWidget* widget)
{
    // [scale_rule]
    const int dpi = fontDpi(widget);
    const QFont font = widget->font();
    const qreal points
        = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / qMax(dpi, 1);
    return dpi / 96.0 * qMax<qreal>(1.0, points / kFramePointSize);
    // [scale_rule]
}

ExtendDialog::ExtendDialog(QWidget* parent, Qt::WindowFlags flags, enWidgetType type)
    : QDialog(parent, flags)
    , d(std::make_unique<ExtendDialogPrivate>(this, type))
{
    d->holdFrameFont();

    d->frameLayout = new QVBoxLayout(this);
    d->frameLayout->setContentsMargins(0, 0, 0, 0);
    d->frameLayout->setSpacing(0);

    // The strip repeats the window title, which assistive tools already read
    // as the dialog's name: it is offered to them as a nameless filler. Qt
    // keeps the first interface made for a widget, so it is set before the
    // strip has a parent to be asked through.
    QLabel* title = d->titleLabel = new QLabel;
    QAccessible::registerAccessibleInterface(new QAccessibleWidget(title, QAccessible::Client));
    title->setParent(this);
    title->setObjectName(QStringLiteral("ExtendDialog_labelTitle"));
    title->setAutoFillBackground(true);
    title->setBackgroundRole(type == WIDGET_TYPE_MESSAGE ? QPalette::Highlight : QPalette::Mid);
    title->setForegroundRole(
        type == WIDGET_TYPE_MESSAGE ? QPalette::HighlightedText : QPalette::WindowText);
    // The caption in the regular weight of the dialog font, as Windows 10
    // and 11 draw window captions: no second font face to load for it.
    d->frameLayout->addWidget(title);
    updateFrameScale();
}

ExtendDialog::~ExtendDialog()
{
    // QObject drops these connections only after the private part is gone;
    // a signal in between would reach it.
    if (d->watchedWindow)
        disconnect(d->watchedWindow, nullptr, this, nullptr);
    if (d->watchedScreen)
        disconnect(d->watchedScreen, nullptr, this, nullptr);
}

enWidgetType ExtendDialog::widgetType() const
{
    return d->type;
}

qreal ExtendDialog::frameScale() const
{
    return d->frameScale;
}

void ExtendDialog::AddMainWidget(QWidget* widget)
{
    if (!widget || widget == d->mainWidget)
        return;
    if (d->mainWidget) {
        d->frameLayout->removeWidget(d->mainWidget);
        d->mainWidget->hide();
        d->mainWidget->deleteLater();
    }
    d->mainWidget = widget;
    if (widget->parentWidget() != this)
        widget->setParent(this);
    d->frameLayout->addWidget(widget, 1);
}

void ExtendDialog::setWindowTitle(const QString& title)
{
    d->titleLabel->setText(title);
    QDialog::setWindowTitle(title);
}

// A font whose size someone chose is followed: the host's, a desktop's, and
// Windows' UI font, whose size is the user's text size. The size Qt assumes
// where nobody gives one (12 points: Qt 5 with no desktop, the offscreen
// platform) is held to the frame's 9 points, as the dialogs are given for
// them.
void ExtendDialogPrivate::holdFrameFont()
{
    const QFont given = QApplication::font(q);
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const uint resolved = given.resolveMask();
#else
    const uint resolved = given.resolve();
#endif
    const bool hold = given.pointSizeF() > kFramePointSize && !(resolved & QFont::SizeResolved);
    if (hold == fontHeld)
        return;
    fontHeld = hold;
    if (hold) {
        QFont frameFont = q->font();
        frameFont.setPointSizeF(kFramePointSize);
        q->setFont(frameFont);
    } else {
        q->setFont(QFont());
    }
}

void ExtendDialog::updateFrameScale()
{
    d->updatePending = false;
    d->updateAlways = false;
    d->frameScale = layoutScale(this);
    d->frameDpr = devicePixelRatioF();
    // High enough for the title whatever its font's line spacing.
    QLabel* title = d->titleLabel;
    title->setIndent(scaled(kTitleIndent, d->frameScale));
    title->setFixedHeight(qMax(scaled(kTitleStripHeight, d->frameScale),
        title->fontMetrics().height() + scaled(kTitlePadding, d->frameScale)));
    emit frameScaleChanged();
}

// A change of screen, DPI or font comes as several events and signals: it is
// laid out once, when they are all in.
void ExtendDialogPrivate::scheduleFrameUpdate(bool always)
{
    updateAlways = updateAlways || always;
    if (updatePending)
        return;
    updatePending = true;
    QMetaObject::invokeMethod(
        q,
        [this] {
            if (!updatePending)
                return;
            if (frameOutdated())
                q->updateFrameScale();
            updatePending = false;
            updateAlways = false;
        },
        Qt::QueuedConnection);
}

bool ExtendDialogPrivate::frameOutdated() const
{
    return updateAlways || ExtendDialog::layoutScale(q) != frameScale
        || q->devicePixelRatioF() != frameDpr;
}

// A move to another screen reaches the widgets as ScreenChangeInternal; a new
// DPI of the same screen only as the screen's signal.
void ExtendDialogPrivate::watchWindow()
{
    QWindow* window = q->windowHandle();
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    const bool moved = window && window == watchedWindow;
#endif
    if (window != watchedWindow) {
        if (watchedWindow)
            QObject::disconnect(watchedWindow, nullptr, q, nullptr);
        watchedWindow = window;
        if (window)
            QObject::connect(window, &QWindow::screenChanged, q, [this] { watchWindow(); });
    }
    QScreen* screen = window ? window->screen() : nullptr;
    if (screen == watchedScreen)
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // Since 6.6 the widgets take the fonts' DPI from DevicePixelRatioChange,
    // which a window handed to another screen because its own was unplugged
    // does not get: their fonts would stay at the old screen's DPI.
    if (moved && screen) {
        QList<QWidget*> widgets = q->findChildren<QWidget*>();
        widgets.prepend(q);
        for (QWidget* widget : std::as_const(widgets)) {
            QEvent change(QEvent::DevicePixelRatioChange);
            QCoreApplication::sendEvent(widget, &change);
        }
    }
#endif
    if (watchedScreen)
        QObject::disconnect(watchedScreen, nullptr, q, nullptr);
    watchedScreen = screen;
    if (screen) {
        QObject::connect(
            screen, &QScreen::logicalDotsPerInchChanged, q, [this] { scheduleFrameUpdate(false); });
    }
    scheduleFrameUpdate(false);
}

bool ExtendDialog::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        // Qt 5 laid it out for the primary screen until its window was made
        // on the host's: shown at the size of where it is.
        d->watchWindow();
        if (d->frameOutdated())
            updateFrameScale();
        break;
    case QEvent::WinIdChange:
        d->watchWindow();
        break;
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
        d->scheduleFrameUpdate(false);
        break;
    case QEvent::ApplicationFontChange:
        d->holdFrameFont();
        d->scheduleFrameUpdate(true);
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

// QWidget::setWindowTitle is not virtual: a caller holding a QWidget* skips
// ours, so the strip follows the window title from the change event.
void ExtendDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowTitleChange && d->titleLabel)
        d->titleLabel->setText(windowTitle());
    // Before the frame is laid out (the font held in the constructor) there
    // is nothing to lay out again.
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        && d->frameScale > 0)
        d->scheduleFrameUpdate(true);
    QDialog::changeEvent(event);
}

void ExtendDialog::done(int result)
{
    // A handler of finished() or rejected() may have deleted the dialog.
    const QPointer<ExtendDialog> self(this);
    QDialog::done(result);
    // Inside closeEvent() the close itself is reported, once.
    if (self && !d->inCloseEvent)
        emit dlgCloseEvent();
}

void ExtendDialog::closeEvent(QCloseEvent* event)
{
    d->inCloseEvent = true;
    QDialog::closeEvent(event); // rejects a visible dialog
    d->inCloseEvent = false;
    if (event->isAccepted())
        emit dlgCloseEvent();
}
