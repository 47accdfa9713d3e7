// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "DialogPointer.h"

#include "ExtendDialog.h"

DialogPointer::DialogPointer(ExtendDialog* dialog)
    : m_pObject(dialog)
{ }

DialogPointer& DialogPointer::operator=(ExtendDialog* dialog)
{
    m_pObject = dialog;
    return *this;
}

DialogPointer::operator ExtendDialog*() const
{
    // The meta-object call is valid in every stage of destruction; it tells a
    // whole dialog from what is left of one.
    return qobject_cast<ExtendDialog*>(m_pObject.data());
}
