// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include "IErrorHandleUIService.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <mutex>

class ExtendDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;
class QWidget;
class ShownDialog;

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

    // What checkValid recorded, read whole. `serial` tells one recording from
    // the next, even of the same pair.
    struct Record
    {
        int code = 0;
        QString message;
        // The message as the host gave it.
        QString key;
        // What the key translated to at the last show; null before the first.
        // Another answer now means that the language changed since.
        QString keyTranslation;
        quint64 serial = 0;
    };
    Record record() const;
    // What a show of the recording `serial` made of it: the message it
    // showed, and the key's translation then. Nothing once a later recording
    // came first.
    void translateRecord(quint64 serial, const QString& message, const QString& keyTranslation);

    void release();
    void detachDialogs();
    bool showOver(QWidget* parent);
    bool startNetTriage(int code);
    ExtendDialog* pressedDialog() const;
    ShownDialog* shownDialog(const QObject* dialog) const;
    ShownDialog* addShownDialog(ExtendDialog* dialog);
    bool takesPress(ExtendDialog* dialog) const;

    // A guarded pointer to a dialog that reads null once the dialog is in its
    // destructor: a host slot on its destroyed() runs when only the QWidget
    // part is left, and casting that to the dialog class would be undefined.
    class DialogPointer
    {
    public:
        DialogPointer& operator=(ExtendDialog* dialog);
        operator ExtendDialog*() const;
        ExtendDialog* operator->() const { return *this; }

    private:
        QPointer<QObject> m_pObject;
    };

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
    // The record: written by checkValid in any thread, read in the GUI
    // thread, both only under m_recordLock, which is never held while a
    // widget is made or host code runs. A std::mutex: ThreadSanitizer sees
    // the system's lock, not QMutex's wait inside an uninstrumented Qt.
    QString m_strErrorMsg;
    QString m_strErrorKey;
    QString m_strKeyTranslation;
    int m_nErrorCode = 0;
    quint64 m_nRecordSerial = 0;
    mutable std::mutex m_recordLock;
    QTimer* m_pCloseTimer = nullptr;

    // What the service keeps of every dialog it made that still exists, so
    // that none keeps code of the plugin once the service is gone.
    QList<QPointer<ShownDialog>> m_dialogs;
    // Service operations on the stack, and whether a release waits for them.
    int m_nBusy = 0;
    bool m_bReleased = false;

    static ErrorHandleUIService* s_pInstance;
};
