// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

// Root of every host-facing object. The host binds to the order of the
// virtual operations below; never reorder or insert.
class IBaseInterface
{
public:
    virtual ~IBaseInterface() = default;

    // Ends the object's service; the host calls it once when it is done.
    virtual void Release() = 0;
    virtual int ReservedA() = 0;
};
