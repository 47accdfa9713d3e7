// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include "core_export.h"

#include <QString>

// Texts of the application and its plugins, through Qt's translation system.
//
// The catalog of a context is looked up on its first use as
// "<plugin library path>/plugins/<context>/translations/<context>_<lang>.qm",
// then "<plugin library path>/translations/<context>_<lang>.qm", for the
// user-interface language, falling back to English, and installed into the
// application. Catalogs the host installs itself apply as well, in Qt's order.
// A catalog the host takes away (deletes, or removes from the application) is
// loaded again on its next use, and installed again once a text of it is
// needed that no other catalog has.
class CORE_EXPORT Change
{
public:
    // The text for `key` in `context`; the key itself, untouched, when no catalog has one
    // or when it cannot be looked up whole (an embedded NUL, a lone surrogate).
    static QString tr(const QString& key, const QString& context);

    // Chooses the user-interface language as a BCP 47 name ("de", "ar-EG");
    // empty means the system's. Catalogs already loaded are loaded anew.
    static void setLanguage(const QString& language);
    static QString language();

    // The catalog file in use for `context`, empty when none was found.
    static QString catalogFile(const QString& context);
};
