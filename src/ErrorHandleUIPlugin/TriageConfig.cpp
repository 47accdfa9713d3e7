// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "TriageConfig.h"

#include <QIODevice>
#include <QXmlStreamReader>

namespace {

constexpr qint64 kConfigChunkBytes = 64 * 1024;

} // namespace

namespace TriageConfig {

QString readNetTriagePath(QIODevice* device)
{
    if (!device)
        return QString();

    // Fed in pieces rather than reading the device itself, so that what it
    // is given inside the element can be counted.
    QXmlStreamReader reader;
    QString result;
    bool inElement = false;
    qint64 elementBytes = 0; // from the first piece after the start tag
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Invalid) {
            if (reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                return QString();
            const QByteArray chunk = device->read(kConfigChunkBytes);
            if (chunk.isEmpty())
                return QString();
            if (inElement && (elementBytes += chunk.size()) > kMaxToolElementBytes)
                return QString();
            reader.addData(chunk);
            continue;
        }
        if (!inElement) {
            // A configuration file has no business declaring entities; refusing
            // the DTD keeps entity expansion and external references out.
            if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EndDocument)
                return QString();
            inElement = token == QXmlStreamReader::StartElement
                && reader.name() == QLatin1String("NetTriagePath");
            continue;
        }
        switch (token) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (result.size() + reader.text().size() > kMaxToolPathChars)
                return QString();
            result += reader.text();
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            break;
        case QXmlStreamReader::EndElement:
            return result;
        default:
            // What was read before the element went wrong is only part of a
            // path, and may name another file: start nothing rather than that.
            return QString();
        }
    }
}

} // namespace TriageConfig
