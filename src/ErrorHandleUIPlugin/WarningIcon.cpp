// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "WarningIcon.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmapCache>

#include <cstring>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

// The image of `file` fitted into `side` x `side` pixels keeping its
// aspect, or null. PNG is asked first and alone: letting the reader guess
// loads every image-format plugin of the system, a tenth of the first dialog
// of a process. Other formats still load.
QImage readIcon(QFile* file, int side)
{
    QImageReader png(file, "png");
    png.setAutoDetectImageFormat(false);
    QImageReader any(file);
    QImageReader& reader = png.canRead() ? png : any;
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > WarningIcon::kMaxSourceSide
        || size.height() > WarningIcon::kMaxSourceSide)
        return QImage();
    const QSize fitted = size.scaled(side, side, Qt::KeepAspectRatio);
    if (fitted.width() < size.width()) {
        // Shrunk while decoding, a row at a time: no full-size copy, and
        // none of the threads Qt starts to convert a large image.
        reader.setScaledSize(fitted);
        return reader.read();
    }
    return reader.read().scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// When `info` was last written, in milliseconds since the epoch. Read from
// the file system as it is: QFileInfo's lastModified() goes through the
// local time zone and back (a time-zone check and two conversions on every
// show), and is asked only where the system call fails (a path longer than
// Windows takes without its long-path form, say).
qint64 modifiedMSecs(const QFileInfo& info)
{
    const QString path = info.absoluteFilePath();
#ifdef Q_OS_WIN
    WIN32_FILE_ATTRIBUTE_DATA data;
    const QString native = QDir::toNativeSeparators(path);
    if (!GetFileAttributesExW(
            reinterpret_cast<const wchar_t*>(native.utf16()), GetFileExInfoStandard, &data))
        return info.lastModified().toMSecsSinceEpoch();
    // 100 ns steps since 1601.
    const quint64 ticks
        = (quint64(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    return qint64(ticks / 10000) - Q_INT64_C(11644473600000);
#else
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return info.lastModified().toMSecsSinceEpoch();
    return qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
#endif
}

} // namespace

namespace WarningIcon {

// Kept for the same file (path, time, size) and density.
QPixmap pixmap(const QString& path, int logicalSide, qreal dpr)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QPixmap();
    // The density by its bits: exact, and no floating-point formatting (and
    // its library) on the first show of a process.
    quint64 dprBits = 0;
    static_assert(sizeof dprBits == sizeof dpr, "qreal is a double");
    std::memcpy(&dprBits, &dpr, sizeof dprBits);
    const QString key = QStringLiteral("ErrorHandleUIPlugin:%1:%2:%3:%4:%5")
                            .arg(info.absoluteFilePath())
                            .arg(modifiedMSecs(info))
                            .arg(info.size())
                            .arg(logicalSide)
                            .arg(dprBits, 0, 16);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QPixmap();
    QImage image = readIcon(&file, qRound(logicalSide * dpr));
    if (image.isNull())
        return QPixmap();
    QPixmap result = QPixmap::fromImage(std::move(image));
    result.setDevicePixelRatio(dpr);
    QPixmapCache::insert(key, result);
    return result;
}

} // namespace WarningIcon
