#pragma once

#include <QCoreApplication>

// Whether Qt scales windows by itself: Qt 6 always does; Qt 5 only when the
// host turned it on before creating its application object.
inline bool qtScalesWindows()
{
#if QT_VERSION_MAJOR >= 6
    return true;
#else
    return QCoreApplication::testAttribute(Qt::AA_EnableHighDpiScaling);
#endif
}
