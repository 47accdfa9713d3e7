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

// Whether `key` reaches the catalogs whole: they are searched by a
// NUL-terminated UTF-8 copy, which ends at an embedded NUL and turns a lone
// surrogate into "?" (and so could match another key).
bool lookableKey(const QString& key)
{
    const int size = key.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = key.at(i);
        if (c.isNull())
            return false;
        if (c.isHighSurrogate()) {
            if (i + 1 >= size || !key.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

} // namespace

QString Change::tr(const QString& key, const QString& context)
{
    if (!QCoreApplication::instance() || key.isEmpty() || !lookableKey(key))
        return key;
    ensureLoaded(context);
    const QByteArray contextUtf8 = context.toUtf8();
    const QByteArray keyUtf8 = key.toUtf8();
    const QString text = QCoreApplication::translate(contextUtf8.constData(), keyUtf8.constData());
    // Without a translation Qt hands back a decoded copy of the key: the key
    // itself is returned instead, as given.
    return text == key ? key : text;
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
