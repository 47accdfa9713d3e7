// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "BoundedText.h"

namespace BoundedText {

QString cut(const QString& text, int max)
{
    if (text.size() <= max)
        return text;
    int length = max - 1;
    // With `max` 2000, a pair at indexes 1998 and 1999 is dropped whole, leaving 1998 characters
    // plus the ellipsis.
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length) + QChar(0x2026);
}

} // namespace BoundedText
