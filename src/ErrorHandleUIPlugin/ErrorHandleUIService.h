// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include "DialogPointer.h"
#include "ErrorRecord.h"
#include "IErrorHandleUIService.h"
#include "OperationDepth.h"

#include <QObject>
#include <QRect>
#include <QString>

class ExtendDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;
class QWidget;

// The one error-handling service of the process: keeps the reported error,
// shows the error dialog over the host's main window, closes the dial-up
// dialog while it is up, and starts the diagnostic tool on request.
// Everything runs in the GUI thread: called from another thread, whatever
// would touch a widget, a timer or a window does nothing and says so in the
// trace. getInstance and checkValid may be called from any thread.
class ErrorHandleUIService : public QObject, public IErrorHandleUIService
{
    Q_OBJECT
    Q_INTERFACES(IErrorHandleUIService)

public:
    // Created on first use, once however many threads ask at the same time;
    // null when it could not be created.
    static ErrorHandleUIService* getInstance();
    // Deletes the service at once, or, while one of its operations is on the
    // stack (a host slot run from inside it released it), as soon as the
    // outermost one returns. Either way a later getInstance makes a new one.
    // Outside the GUI thread nothing happens: false, the service stays.
    static bool destroyInstance();

    bool init();
    void setParam(int value);

    // IErrorHandleUIService
    // Records code and message as one pair, from any thread.
    bool checkValid(int errorCode, const QString& message) override;
    // Starts the tool with the recorded code.
    bool runNetTriage() override;

    // The diagnostic tool's path from Config.xml in the plugin data folder;
    // empty when it cannot be had.
    QString getNetTriagePath();

    bool ShowWindow(QWidget* parent, const QRect& area);
    bool showWindowNoParent();
    void Hide();
    bool createMainDialog(QWidget* parent);
    bool createMainFrame(ExtendDialog* dialog);
    void setLanguage();
    QString translate(const QString& key);

public slots:
    // Starts the tool with the code that the pressed dialog shows.
    bool slotDiagnose();
    void slotDlgCloseEvent();
    void slotCloseDialog();

private:
    class Busy;

    ErrorHandleUIService();
    ~ErrorHandleUIService() override;
    Q_DISABLE_COPY(ErrorHandleUIService)

    void release();
    bool showOver(QWidget* parent);
    bool startNetTriage(int code);

    // The host's main window owns the dialog and may destroy it at any time.
    DialogPointer m_pMainDialog;
    QLabel* m_pIconLabel = nullptr;
    QLabel* m_pMessageLabel = nullptr;
    QLabel* m_pErrorCodeLabel = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    QPushButton* m_pDiagnoseButton = nullptr;
    QGridLayout* m_pGridLayout = nullptr;
    QHBoxLayout* m_pButtonLayout = nullptr;
    QVBoxLayout* m_pMainLayout = nullptr;
    QString m_strTriagePath;
    // Written by checkValid in any thread, read in the GUI thread.
    ErrorRecord m_record;
    QTimer* m_pCloseTimer = nullptr;
    OperationDepth m_operations;

    static ErrorHandleUIService* s_pInstance;
};
