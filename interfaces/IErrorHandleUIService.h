// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QtPlugin>

// The error-report service handed out by the error-handling plugin for
// SERVICE_ID_ERROR_HANDLE_UI. Reach it from the QObject that QueryInterface
// returns with qobject_cast<IErrorHandleUIService*>.
class IErrorHandleUIService
{
public:
    virtual ~IErrorHandleUIService() = default;

    // Records a non-zero error code with its message (a translation key or
    // a text); code 0 means "no error": false, nothing recorded.
    virtual bool checkValid(int errorCode, const QString& message) = 0;
    // Starts the diagnostic tool with the recorded error code.
    virtual bool runNetTriage() = 0;
};

#define IErrorHandleUIService_iid "com.quillfen.linkharbor.plugin.IErrorHandleUIService"
Q_DECLARE_INTERFACE(IErrorHandleUIService, IErrorHandleUIService_iid)
