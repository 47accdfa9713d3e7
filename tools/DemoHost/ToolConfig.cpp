// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "ToolConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace ToolConfig {

namespace {

#ifdef Q_OS_WIN
// Leaves a Config.xml that names the tool in the application folder, unless the file already there
// has to be kept. writeIfMissing looks at the existing file first, then for the tool, and only
// then touches the disk. The text from marker() is both written into the file and searched for
// later, so changing it would make files written before count as someone else's.
const char kToolFile[] = "NetTriage.exe";
#else
const char kToolFile[] = "NetTriage";
#endif

// What the file names, read as the plugin does: the first NetTriagePath.
QString namedTool(const QByteArray& content)
{
    QXmlStreamReader xml(content);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement
            && xml.name() == QLatin1String("NetTriagePath"))
            return xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    }
    // Reached when no such element is found or the XML breaks off. The empty name is no file, so a
    // marked Config.xml of that kind is written again.
    return QString();
}

} // namespace

QString marker()
{
    return QStringLiteral(" Written by ErrorHandleDemoHost for the NetTriage beside it. ");
}

Outcome writeIfMissing(const QString& appDir, QString* error)
{
    const QString config = appDir + QStringLiteral("/plugins/ErrorHandleUIPlugin/Config.xml");
    if (QFileInfo::exists(config)) {
        // Someone else's file, or a folder, is theirs to keep. Read and
        // closed before it is replaced: Windows replaces no open file.
        QFile existing(config);
        if (!existing.open(QIODevice::ReadOnly))
            return Outcome::Kept;
        const QByteArray content = existing.readAll();
        // Either reason is enough to keep the file: it lacks the marker, or the tool it names
        // still exists.
        if (!content.contains(marker().toUtf8()) || QFileInfo(namedTool(content)).isFile())
            return Outcome::Kept;
    }

    const QString tool = appDir + QLatin1Char('/') + QLatin1String(kToolFile);
    // Checked before the folder is made, so nothing is created when there is no tool to name.
    if (!QFileInfo(tool).isFile())
        return Outcome::NoTool;
    if (!QDir().mkpath(QFileInfo(config).path())) {
        *error
            = QStringLiteral("cannot make the folder of %1").arg(QDir::toNativeSeparators(config));
        return Outcome::Failed;
    }
    // QSaveFile writes to a temporary file and replaces the target on commit(), so a failure
    // before that leaves an earlier Config.xml intact.
    QSaveFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QDir::toNativeSeparators(config) + QStringLiteral(": ") + file.errorString();
        return Outcome::Failed;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeComment(marker());
    xml.writeStartElement(QStringLiteral("Config"));
    xml.writeTextElement(QStringLiteral("NetTriagePath"), QDir::toNativeSeparators(tool));
    xml.writeEndElement();
    xml.writeEndDocument();
    // After a write error commit() is not even called, and the temporary file is discarded.
    if (xml.hasError() || !file.commit()) {
        *error = QDir::toNativeSeparators(config) + QStringLiteral(": ") + file.errorString();
        return Outcome::Failed;
    }
    return Outcome::Written;
}

} // namespace ToolConfig
