// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

// Notification that the host is tearing the plugin down.
class IDestroyEvent
{
public:
    virtual ~IDestroyEvent() = default;

    virtual void OnDestroy() = 0;
    virtual void ReservedF() = 0;
};
