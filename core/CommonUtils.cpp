// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "CommonUtils.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <string>
#endif

namespace {

QString environmentVariable(const char* name)
{
#ifdef Q_OS_WIN
    // The process's environment itself. The C runtime's copy, which
    // qEnvironmentVariable() reads, is taken at start and follows only that
    // runtime's own putenv: a host that sets the variable later with
    // SetEnvironmentVariableW, or with the _wputenv of another runtime (its
    // compiler need not be ours), would go unseen.
    const std::wstring wideName = QString::fromLatin1(name).toStdWString();
    QString value;
    DWORD size = 0;
    for (;;) {
        const DWORD needed = GetEnvironmentVariableW(
            wideName.c_str(), size ? reinterpret_cast<wchar_t*>(value.data()) : nullptr, size);
        if (needed == 0)
            return QString();
        if (needed < size) {
            value.truncate(int(needed));
            return value;
        }
        // Too small (or changed by another thread meanwhile): room for the
        // value and its terminating null.
        size = needed;
        value.resize(int(size));
    }
#else
    return qEnvironmentVariable(name);
#endif
}

QString withoutTrailingSeparator(QString path)
{
    // Keep a lone root ("/", "C:/") intact: stripping it would change its meaning.
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        && !(path.size() == 3 && path.at(1) == QLatin1Char(':')))
        path.chop(1);
    return path;
}

} // namespace

QString CommonUtils::GetPluginLibraryPath()
{
    const QString fromEnv = environmentVariable("CORE_PLUGIN_LIBRARY_PATH");
    if (!fromEnv.isEmpty())
        return withoutTrailingSeparator(QDir::fromNativeSeparators(fromEnv));
    return withoutTrailingSeparator(QCoreApplication::applicationDirPath());
}

void CommonUtils::MoveCentre(QDialog* dialog)
{
    if (!dialog)
        return;

    QWidget* anchor = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    QScreen* screen = anchor ? anchor->screen() : dialog->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();

    const QRect target = (anchor && anchor->isVisible()) ? anchor->frameGeometry() : available;
    if (!target.isValid())
        return;

    // The frame is known only once the window manager has framed the dialog;
    // before that the client size is the best guess.
    const QSize frame = dialog->frameGeometry().size().expandedTo(dialog->size());
    QPoint topLeft = target.center() - QPoint(frame.width() / 2, frame.height() / 2);

    if (available.isValid()) {
        topLeft.setX(qBound(available.left(), topLeft.x(),
            qMax(available.left(), available.right() - frame.width() + 1)));
        topLeft.setY(qBound(available.top(), topLeft.y(),
            qMax(available.top(), available.bottom() - frame.height() + 1)));
    }
    dialog->move(topLeft);
}
