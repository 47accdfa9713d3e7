// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QPointer>

class ExtendDialog;

// A guarded pointer to a dialog that reads null once the dialog is in its
// destructor: a host slot on its destroyed() runs when only the QWidget part
// is left, and casting that to the dialog class would be undefined.
class DialogPointer
{
public:
    DialogPointer() = default;
    DialogPointer(ExtendDialog* dialog);
    DialogPointer& operator=(ExtendDialog* dialog);
    operator ExtendDialog*() const;
    ExtendDialog* operator->() const { return *this; }
    // The same object, whole or not.
    bool is(const QObject* object) const { return m_pObject && m_pObject == object; }

private:
    QPointer<QObject> m_pObject;
};
