#pragma once

#include "core_export.h"

#include <QDialog>

class QLabel;
class QVBoxLayout;

// What a framed dialog is for; decides nothing but its frame's accent.
enum enWidgetType
{
    WIDGET_TYPE_NORMAL = 0,
    WIDGET_TYPE_MESSAGE = 1,
};

// The application's framed dialog: a title strip above a body that holds
// one main widget.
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

    enWidgetType widgetType() const { return m_enType; }

signals:
    // Emitted once whenever the dialog closes: through close() (a shown or a
    // hidden dialog) or through accept(), reject() or done().
    void dlgCloseEvent();

public:
    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QVBoxLayout* m_pFrameLayout = nullptr;
    QLabel* m_pTitleLabel = nullptr;
    QWidget* m_pMainWidget = nullptr;
    enWidgetType m_enType;
    bool m_bInCloseEvent = false;
};
