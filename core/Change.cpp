#include "Change.h"

#include "CommonUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {

struct Catalogs
{
    QString language;
    // Null entries remember that a context has no catalog, so the folders are
    // searched once and not on every text.
    QHash<QString, QPointer<QTranslator>> byContext;
};

Catalogs& catalogs()
{
    static Catalogs s;
    return s;
}

QTranslator* loadCatalog(const QString& context, const QString& language)
{
    const QLocale locale = language.isEmpty() ? QLocale() : QLocale(language);
    const QString base = CommonUtils::GetPluginLibraryPath();
    const QStringList folders = {
        base + QStringLiteral("/plugins/") + context + QStringLiteral("/translations"),
        base + QStringLiteral("/translations"),
    };

    auto* translator = new QTranslator(QCoreApplication::instance());
    for (const QString& folder : folders) {
        if (translator->load(locale, context, QStringLiteral("_"), folder))
            return translator;
    }
    for (const QString& folder : folders) {
        if (translator->load(context + QStringLiteral("_en"), folder))
            return translator;
    }
    translator->deleteLater();
    return nullptr;
}

// Installing or removing a catalog makes Qt derive the application's layout
// direction from the catalogs anew; a plugin's texts must not turn a host
// that runs right to left (or left to right) around.
template <typename Change> void keepingLayoutDirection(Change change)
{
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    const Qt::LayoutDirection direction
        = gui ? QGuiApplication::layoutDirection() : Qt::LeftToRight;
    change();
    if (gui && QGuiApplication::layoutDirection() != direction)
        QGuiApplication::setLayoutDirection(direction);
}

void ensureLoaded(const QString& context)
{
    Catalogs& s = catalogs();
    auto it = s.byContext.constFind(context);
    if (it != s.byContext.constEnd())
        return;
    QTranslator* translator = loadCatalog(context, s.language);
    if (translator)
        keepingLayoutDirection([translator] { QCoreApplication::installTranslator(translator); });
    s.byContext.insert(context, translator);
}

} // namespace

QString Change::tr(const QString& key, const QString& context)
{
    if (!QCoreApplication::instance() || key.isEmpty())
        return key;
    ensureLoaded(context);
    const QByteArray contextUtf8 = context.toUtf8();
    const QByteArray keyUtf8 = key.toUtf8();
    return QCoreApplication::translate(contextUtf8.constData(), keyUtf8.constData());
}

void Change::setLanguage(const QString& language)
{
    Catalogs& s = catalogs();
    s.language = language;
    const QStringList contexts = s.byContext.keys();
    for (const QPointer<QTranslator>& translator : qAsConst(s.byContext)) {
        if (translator) {
            keepingLayoutDirection(
                [&translator] { QCoreApplication::removeTranslator(translator); });
            translator->deleteLater();
        }
    }
    s.byContext.clear();
    if (!QCoreApplication::instance())
        return;
    for (const QString& context : contexts)
        ensureLoaded(context);
}

QString Change::language()
{
    return catalogs().language;
}

QString Change::catalogFile(const QString& context)
{
    if (!QCoreApplication::instance())
        return QString();
    ensureLoaded(context);
    const QPointer<QTranslator> translator = catalogs().byContext.value(context);
    return translator ? translator->filePath() : QString();
}
