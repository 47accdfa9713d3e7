// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

// A temporary application folder for the plugin to read its data from
// (activate() points CORE_PLUGIN_LIBRARY_PATH at it). The argument recorder
// stands in for the diagnostic tool and writes to recordFile().
// EH_APP_DIR, EH_RECORDARGS_PATH and EH_EXE_SUFFIX are given by the build.
class AppFolder
{
public:
    enum class Contents
    {
        Empty, // just the plugin data folder
        CopyOfBuild, // the build's warning.png, Config.xml and catalogs
    };

    // `below`: the folder is that path inside the temporary one (a deep one,
    // say), rather than the temporary folder itself.
    explicit AppFolder(Contents contents = Contents::Empty, const QString& below = QString())
        : m_root(below.isEmpty() ? m_dir.path() : m_dir.path() + QLatin1Char('/') + below)
    {
        m_ok = m_dir.isValid() && QDir().mkpath(dataFile(QStringLiteral("translations")));
        if (contents == Contents::CopyOfBuild)
            m_ok = m_ok && copyBuildData();
    }

    bool isValid() const { return m_ok; }
    QString path() const { return m_root; }
    QString dataDir() const { return m_root + QStringLiteral("/plugins/ErrorHandleUIPlugin"); }
    QString dataFile(const QString& name) const { return dataDir() + QLatin1Char('/') + name; }
    QString configFile() const { return dataFile(QStringLiteral("Config.xml")); }
    QString recordFile() const { return m_root + QStringLiteral("/args.txt"); }

    bool write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(dataFile(name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(bytes) == bytes.size();
    }
    bool remove(const QString& name) const { return QFile::remove(dataFile(name)); }

    // Config.xml naming `tool`, written by an XML writer so any path is escaped.
    bool writeConfig(const QString& tool) const
    {
        QFile file(configFile());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        QXmlStreamWriter xml(&file);
        xml.writeStartDocument();
        xml.writeStartElement(QStringLiteral("Config"));
        xml.writeTextElement(QStringLiteral("NetTriagePath"), tool);
        xml.writeEndElement();
        xml.writeEndDocument();
        return !xml.hasError() && file.error() == QFile::NoError;
    }
    bool useRecorder() const { return writeConfig(QStringLiteral(EH_RECORDARGS_PATH)); }

    // A copy of the recorder at `relativePath` below this folder, with the
    // platform's executable suffix.
    QString copyRecorder(const QString& relativePath) const
    {
        const QString target = QDir(m_root).filePath(relativePath + QStringLiteral(EH_EXE_SUFFIX));
        if (!QDir().mkpath(QFileInfo(target).path()))
            return QString();
        if (!QFile::copy(QStringLiteral(EH_RECORDARGS_PATH), target))
            return QString();
        return target;
    }

    // At `relativePath`, with the executable suffix, a file of a kind that
    // Rows::notAPrograms() names; empty if it could not be made.
    QString writeNotAProgram(const QString& kind, const QString& relativePath) const
    {
        if (kind == QLatin1String("noexec")) {
            const QString copy = copyRecorder(relativePath);
            const bool ok = !copy.isEmpty()
                && QFile::setPermissions(copy,
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
            return ok ? copy : QString();
        }
        const QString target = QDir(m_root).filePath(relativePath + QStringLiteral(EH_EXE_SUFFIX));
        // No "#!" line: that would make a program of it on Unix.
        const QByteArray content = kind == QLatin1String("text")
            ? QByteArrayLiteral("NetTriage was moved; ask your administrator.\r\n")
            : QByteArray();
        QFile file(target);
        if (!QDir().mkpath(QFileInfo(target).path()) || !file.open(QIODevice::WriteOnly)
            || file.write(content) != content.size())
            return QString();
        file.close();
        const bool ok = QFile::setPermissions(target,
            file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                | QFileDevice::ExeOther);
        return ok ? target : QString();
    }

    // The plugin's library beside its data, as an installation has it.
    bool copyPlugin() const
    {
        const QString plugin = QStringLiteral(EH_PLUGIN_PATH);
        return QFile::copy(plugin, dataFile(QFileInfo(plugin).fileName()));
    }

    void activate() const
    {
        qputenv("CORE_PLUGIN_LIBRARY_PATH", QFile::encodeName(path()));
        qputenv("RECORD_ARGS_FILE", QFile::encodeName(recordFile()));
    }

    // The usual start of a case: Config.xml names the recorder and the
    // plugin reads this folder. False when the folder could not be made.
    bool activateWithRecorder() const
    {
        if (!isValid() || !useRecorder())
            return false;
        activate();
        return true;
    }

    // There and readable: the recorder renames its finished file into place,
    // and on Windows the rename holds the file for a moment after it shows,
    // when it cannot be opened yet.
    bool recorded() const
    {
        QFile file(recordFile());
        return file.open(QIODevice::ReadOnly);
    }
    QByteArray recordedArgs() const { return readAll(recordFile()); }

    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    bool copyBuildData() const
    {
        const QString from = QStringLiteral(EH_APP_DIR "/plugins/ErrorHandleUIPlugin");
        for (const QString& name : {QStringLiteral("warning.png"), QStringLiteral("Config.xml")}) {
            if (!QFile::copy(from + QLatin1Char('/') + name, dataFile(name)))
                return false;
        }
        const QDir catalogs(from + QStringLiteral("/translations"));
        for (const QString& name : catalogs.entryList({QStringLiteral("*.qm")}, QDir::Files)) {
            if (!QFile::copy(
                    catalogs.filePath(name), dataFile(QStringLiteral("translations/") + name)))
                return false;
        }
        return true;
    }

    QTemporaryDir m_dir;
    QString m_root;
    bool m_ok = false;
};

// The application folder a suite's plugin reads its data from: the one the
// environment names (CTest sets it), else the build's. Written back to the
// environment, so that a test that points it elsewhere can put it back.
inline QByteArray pinAppDir()
{
    QByteArray dir = qgetenv("CORE_PLUGIN_LIBRARY_PATH");
    if (dir.isEmpty())
        dir = QByteArrayLiteral(EH_APP_DIR);
    qputenv("CORE_PLUGIN_LIBRARY_PATH", dir);
    return dir;
}
