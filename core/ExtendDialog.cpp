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
    , m_enType(type)
{
    holdFrameFont();

    m_pFrameLayout = new QVBoxLayout(this);
    m_pFrameLayout->setContentsMargins(0, 0, 0, 0);
    m_pFrameLayout->setSpacing(0);

    // The strip repeats the window title, which assistive tools already read
    // as the dialog's name: it is offered to them as a nameless filler. Qt
    // keeps the first interface made for a widget, so it is set before the
    // strip has a parent to be asked through.
    m_pTitleLabel = new QLabel;
    QAccessible::registerAccessibleInterface(
        new QAccessibleWidget(m_pTitleLabel, QAccessible::Client));
    m_pTitleLabel->setParent(this);
    m_pTitleLabel->setObjectName(QStringLiteral("ExtendDialog_labelTitle"));
    m_pTitleLabel->setAutoFillBackground(true);
    m_pTitleLabel->setBackgroundRole(
        type == WIDGET_TYPE_MESSAGE ? QPalette::Highlight : QPalette::Mid);
    m_pTitleLabel->setForegroundRole(
        type == WIDGET_TYPE_MESSAGE ? QPalette::HighlightedText : QPalette::WindowText);
    // The caption in the regular weight of the dialog font, as Windows 10
    // and 11 draw window captions: no second font face to load for it.
    m_pFrameLayout->addWidget(m_pTitleLabel);
    updateFrameScale();
}

ExtendDialog::~ExtendDialog() = default;

void ExtendDialog::AddMainWidget(QWidget* widget)
{
    if (!widget || widget == m_pMainWidget)
        return;
    if (m_pMainWidget) {
        m_pFrameLayout->removeWidget(m_pMainWidget);
        m_pMainWidget->hide();
        m_pMainWidget->deleteLater();
    }
    m_pMainWidget = widget;
    if (widget->parentWidget() != this)
        widget->setParent(this);
    m_pFrameLayout->addWidget(widget, 1);
}

void ExtendDialog::setWindowTitle(const QString& title)
{
    m_pTitleLabel->setText(title);
    QDialog::setWindowTitle(title);
}

// A font whose size someone chose is followed: the host's, a desktop's, and
// Windows' UI font, whose size is the user's text size. The size Qt assumes
// where nobody gives one (12 points: Qt 5 with no desktop, the offscreen
// platform) is held to the frame's 9 points, as the dialogs are given for
// them.
void ExtendDialog::holdFrameFont()
{
    const QFont given = QApplication::font(this);
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const uint resolved = given.resolveMask();
#else
    const uint resolved = given.resolve();
#endif
    const bool hold = given.pointSizeF() > kFramePointSize && !(resolved & QFont::SizeResolved);
    if (hold == m_bFontHeld)
        return;
    m_bFontHeld = hold;
    if (hold) {
        QFont frameFont = font();
        frameFont.setPointSizeF(kFramePointSize);
        setFont(frameFont);
    } else {
        setFont(QFont());
    }
}

void ExtendDialog::updateFrameScale()
{
    m_bUpdatePending = false;
    m_bUpdateAlways = false;
    m_frameScale = layoutScale(this);
    m_frameDpr = devicePixelRatioF();
    // High enough for the title whatever its font's line spacing.
    m_pTitleLabel->setIndent(scaled(kTitleIndent, m_frameScale));
    m_pTitleLabel->setFixedHeight(qMax(scaled(kTitleStripHeight, m_frameScale),
        m_pTitleLabel->fontMetrics().height() + scaled(kTitlePadding, m_frameScale)));
    emit frameScaleChanged();
}

// A change of screen, DPI or font comes as several events and signals: it is
// laid out once, when they are all in.
void ExtendDialog::scheduleFrameUpdate(bool always)
{
    m_bUpdateAlways = m_bUpdateAlways || always;
    if (m_bUpdatePending)
        return;
    m_bUpdatePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_bUpdatePending)
                return;
            if (m_bUpdateAlways || layoutScale(this) != m_frameScale
                || devicePixelRatioF() != m_frameDpr)
                updateFrameScale();
            m_bUpdatePending = false;
            m_bUpdateAlways = false;
        },
        Qt::QueuedConnection);
}

// A move to another screen reaches the widgets as ScreenChangeInternal; a new
// DPI of the same screen only as the screen's signal.
void ExtendDialog::watchWindow()
{
    QWindow* window = windowHandle();
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    const bool moved = window && window == m_pWatchedWindow;
#endif
    if (window != m_pWatchedWindow) {
        if (m_pWatchedWindow)
            disconnect(m_pWatchedWindow, nullptr, this, nullptr);
        m_pWatchedWindow = window;
        if (window)
            connect(window, &QWindow::screenChanged, this, [this] { watchWindow(); });
    }
    QScreen* screen = window ? window->screen() : nullptr;
    if (screen == m_pWatchedScreen)
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // Since 6.6 the widgets take the fonts' DPI from DevicePixelRatioChange,
    // which a window handed to another screen because its own was unplugged
    // does not get: their fonts would stay at the old screen's DPI.
    if (moved && screen) {
        QList<QWidget*> widgets = findChildren<QWidget*>();
        widgets.prepend(this);
        for (QWidget* widget : std::as_const(widgets)) {
            QEvent change(QEvent::DevicePixelRatioChange);
            QCoreApplication::sendEvent(widget, &change);
        }
    }
#endif
    if (m_pWatchedScreen)
        disconnect(m_pWatchedScreen, nullptr, this, nullptr);
    m_pWatchedScreen = screen;
    if (screen) {
        connect(screen, &QScreen::logicalDotsPerInchChanged, this,
            [this] { scheduleFrameUpdate(false); });
    }
    scheduleFrameUpdate(false);
}

bool ExtendDialog::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        // Qt 5 laid it out for the primary screen until its window was made
        // on the host's: shown at the size of where it is.
        watchWindow();
        if (m_bUpdateAlways || layoutScale(this) != m_frameScale
            || devicePixelRatioF() != m_frameDpr)
            updateFrameScale();
        break;
    case QEvent::WinIdChange:
        watchWindow();
        break;
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
        scheduleFrameUpdate(false);
        break;
    case QEvent::ApplicationFontChange:
        holdFrameFont();
        scheduleFrameUpdate(true);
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
    if (event->type() == QEvent::WindowTitleChange && m_pTitleLabel)
        m_pTitleLabel->setText(windowTitle());
    // Before the frame is laid out (the font held in the constructor) there
    // is nothing to lay out again.
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        && m_frameScale > 0)
        scheduleFrameUpdate(true);
    QDialog::changeEvent(event);
}

void ExtendDialog::done(int result)
{
    // A handler of finished() or rejected() may have deleted the dialog.
    const QPointer<ExtendDialog> self(this);
    QDialog::done(result);
    // Inside closeEvent() the close itself is reported, once.
    if (self && !m_bInCloseEvent)
        emit dlgCloseEvent();
}

void ExtendDialog::closeEvent(QCloseEvent* event)
{
    m_bInCloseEvent = true;
    QDialog::closeEvent(event); // rejects a visible dialog
    m_bInCloseEvent = false;
    if (event->isAccepted())
        emit dlgCloseEvent();
}
