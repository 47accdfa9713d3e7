// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <initializer_list>

// The named environment variables as they were when it was made; restore()
// (and the destructor) puts each back, unsetting those that were unset, so
// a case that points them elsewhere cannot leak into the next.
class SavedEnvironment
{
public:
    SavedEnvironment(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            m_saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    }
    ~SavedEnvironment() { restore(); }
    SavedEnvironment(const SavedEnvironment&) = delete;
    SavedEnvironment& operator=(const SavedEnvironment&) = delete;

    void restore() const
    {
        for (const Variable& variable : m_saved) {
            if (variable.wasSet)
                qputenv(variable.name, variable.value);
            else
                qunsetenv(variable.name);
        }
    }

private:
    struct Variable
    {
        const char* name;
        bool wasSet;
        QByteArray value;
    };
    QList<Variable> m_saved;
};
