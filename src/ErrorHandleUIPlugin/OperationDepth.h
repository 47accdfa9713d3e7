// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

// An object's operations on the stack, and whether a release waits for them.
// Host code that runs inside an operation (a slot, an event filter) may
// release the object; it then goes when the outermost operation returns, and
// until then every operation stops at its next check of released().
class OperationDepth
{
public:
    void enter() { ++m_nDepth; }
    // True when the outermost operation left and a release waits: the owner
    // goes now.
    bool leave() { return --m_nDepth == 0 && m_bReleased; }
    // True when no operation is on the stack: the owner may go at once.
    bool release()
    {
        m_bReleased = true;
        return m_nDepth == 0;
    }
    bool released() const { return m_bReleased; }

private:
    int m_nDepth = 0;
    bool m_bReleased = false;
};
