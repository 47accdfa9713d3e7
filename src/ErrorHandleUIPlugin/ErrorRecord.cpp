// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "ErrorRecord.h"

#include <utility>

void ErrorRecord::set(int code, const QString& message)
{
    // What it replaces is let go outside the lock: it may be large.
    QString previous = message;
    QString previousKey = message;
    QString previousTranslation;
    {
        const std::lock_guard<std::mutex> locker(m_lock);
        m_nErrorCode = code;
        m_strErrorMsg.swap(previous);
        m_strErrorKey.swap(previousKey);
        m_strKeyTranslation.swap(previousTranslation);
        ++m_nSerial;
    }
}

int ErrorRecord::code() const
{
    const std::lock_guard<std::mutex> locker(m_lock);
    return m_nErrorCode;
}

ErrorRecord::Shown ErrorRecord::translateForShow(
    const std::function<QString(const QString&)>& translate)
{
    // One pair, read whole: a worker may record the next meanwhile, and the
    // dialog shows this one. Translated outside the lock.
    int code = 0;
    QString message;
    QString key;
    QString lastKeyTranslation;
    quint64 serial = 0;
    {
        const std::lock_guard<std::mutex> locker(m_lock);
        code = m_nErrorCode;
        message = m_strErrorMsg;
        key = m_strErrorKey;
        lastKeyTranslation = m_strKeyTranslation;
        serial = m_nSerial;
    }

    // Without a translation the text itself comes back.
    const auto translates = [](const QString& translation, const QString& text) {
        return !translation.isEmpty() && translation != text;
    };
    // The stored message is translated again, so that a translation of a
    // translation is followed. It is an earlier show's text, though, and
    // after a language switch may be one of the old language: when it has no
    // translation and the key's own differs from the last show's, the key's
    // stands in. A LanguageChange that changed nothing (a catalog put back,
    // the same language again) leaves the key's translation as it was, and
    // so the message too.
    QString translated = translate(message);
    QString keyTranslation = key == message ? translated : translate(key);
    if (!translates(translated, message) && translates(keyTranslation, key)
        && keyTranslation != lastKeyTranslation)
        translated = keyTranslation;
    if (translates(translated, message))
        message = translated;

    // Kept unless a later recording came first. What it replaces is let go
    // outside the lock.
    QString previous = message;
    {
        const std::lock_guard<std::mutex> locker(m_lock);
        if (serial == m_nSerial) {
            m_strErrorMsg.swap(previous);
            m_strKeyTranslation.swap(keyTranslation);
        }
    }
    return {code, message};
}
