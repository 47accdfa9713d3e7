// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// source -> translation of a Qt Linguist source file: what the catalog built
// from it must answer, and what the dialog must show.
inline QHash<QString, QString> readTs(const QString& path)
{
    QHash<QString, QString> result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QXmlStreamReader reader(&file);
    QString source;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("source"))
            source = reader.readElementText();
        else if (reader.name() == QLatin1String("translation"))
            result.insert(source, reader.readElementText());
    }
    return result;
}

// The plugin's own catalog for `language`, from data/translations.
inline QHash<QString, QString> sourceCatalog(const QString& language)
{
    return readTs(QStringLiteral(EH_SOURCE_DIR "/data/translations/ErrorHandleUIPlugin_") + language
        + QStringLiteral(".ts"));
}

// A text of the plugin's catalog for `language`; empty where it has none.
inline QString catalogText(const QString& language, const QString& key)
{
    return sourceCatalog(language).value(key);
}

// The sources of a Qt Linguist source file, in the order it has them.
inline QStringList tsSources(const QString& path)
{
    QStringList result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement
            && reader.name() == QLatin1String("source"))
            result << reader.readElementText();
    }
    return result;
}

// The keys of the plugin's catalog for `language`, in its order.
inline QStringList sourceCatalogKeys(const QString& language)
{
    return tsSources(QStringLiteral(EH_SOURCE_DIR "/data/translations/ErrorHandleUIPlugin_")
        + language + QStringLiteral(".ts"));
}
