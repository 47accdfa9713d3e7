// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include "core_export.h"

#include <QDialog>
// Hosts built against the earlier header found QPointer here.
#include <QPointer>

#include <memory>

class ExtendDialogPrivate;

// What a framed dialog is for; decides nothing but its frame's accent.
enum enWidgetType
{
    WIDGET_TYPE_NORMAL = 0,
    WIDGET_TYPE_MESSAGE = 1,
};

// The application's framed dialog: a title strip above a body that holds
// one main widget. Hosts link against this class, so its size and virtual
// table stay as they are: what it keeps lives in ExtendDialogPrivate.
class CORE_EXPORT ExtendDialog : public QDialog
{
    Q_OBJECT
public:
    ExtendDialog(QWidget* parent, Qt::WindowFlags flags, enWidgetType type);
    ~ExtendDialog() override;

    // Puts `widget` into the body; the dialog takes it as a child.
    void AddMainWidget(QWidget* widget);

    // Sets the title the strip shows and the window's own title, so window
    // managers and screen readers see it too. QWidget::setWindowTitle called
    // through a base pointer reaches the strip as well (changeEvent).
    void setWindowTitle(const QString& title);

    enWidgetType widgetType() const;

    // The one rule for the sizes of the framed dialogs, which are given in
    // pixels for 96 DPI and the 9-point UI font: the factor they take for
    // `widget`, from the DPI its fonts are laid out at on the screen where
    // it is (before its window exists, on its parent window's screen, where
    // it will show) and from the size of its font against 9 points. A font
    // smaller than that never shrinks them below the DPI's own factor.
    static qreal layoutScale(const QWidget* widget);
    // `pixels` given for 96 DPI and 9 points, at `scale`.
    static int scaled(int pixels, qreal scale) { return qRound(pixels * scale); }

    // The factor the frame is laid out at now.
    qreal frameScale() const;
    // Lays the frame out for its screen and font as they are now, and tells
    // the body through frameScaleChanged(). Done by itself, once per change,
    // whenever the screen, its DPI or device pixel ratio, the font or the
    // style change; called by the maker of the body before the first show.
    void updateFrameScale();

signals:
    // The frame was laid out again, at frameScale(): what the body sized
    // by the rule is sized again.
    void frameScaleChanged();
    // Emitted once whenever the dialog closes: through close() (a shown or a
    // hidden dialog) or through accept(), reject() or done().
    void dlgCloseEvent();

public:
    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    const std::unique_ptr<ExtendDialogPrivate> d;
};
