// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <functional>
#include <mutex>

// The error the host recorded last, as one pair of code and message: written
// from any thread, read whole. A std::mutex: ThreadSanitizer sees the
// system's lock, not QMutex's wait inside an uninstrumented Qt. The lock is
// never held while a widget is made or host code runs.
class ErrorRecord
{
public:
    // Replaces the pair. A message's earlier translations go with it.
    void set(int code, const QString& message);
    int code() const;

    // What a dialog shows of the record: the code, and the message with its
    // translation followed as far as it goes. The record keeps what was
    // shown, so that the next show goes on from there.
    struct Shown
    {
        int code = 0;
        QString message;
    };
    // `translate` answers a text's translation, or the text itself, or
    // nothing when it may not be looked up.
    Shown translateForShow(const std::function<QString(const QString&)>& translate);

private:
    int m_nErrorCode = 0;
    QString m_strErrorMsg;
    // The message as the host gave it.
    QString m_strErrorKey;
    // What the key translated to at the last show; null before the first.
    // Another answer now means that the language changed since.
    QString m_strKeyTranslation;
    // Tells one recording from the next, even of the same pair.
    quint64 m_nSerial = 0;
    mutable std::mutex m_lock;
};
