// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <QtPlugin>

// Host-wide notifications; the meaning of the arguments is the host's.
class INotify
{
public:
    virtual ~INotify() = default;

    virtual int Notify(int what, int wParam, int lParam) = 0;
};

#define INotify_iid "com.quillfen.linkharbor.plugin.INotify"
Q_DECLARE_INTERFACE(INotify, INotify_iid)
