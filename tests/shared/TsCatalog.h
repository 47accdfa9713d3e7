#pragma once

#include <QFile>
#include <QHash>
#include <QString>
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
