// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "Change.h"

#include "CommonUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <utility>

namespace {

struct Catalog
{
    // A child of the application, where hosts find it: they may take it off
    // (removeTranslator) or delete it when they switch their own language.
    QPointer<QTranslator> translator;
    // Whether a file was found: a null translator then means the host deleted
    // it, and it is loaded again; without a file the folders are searched once
    // and not on every text.
    bool found = false;
};

struct Catalogs
{
    QString language;
    QHash<QString, Catalog> byContext;
    // Inside our own installTranslator: the LanguageChange it sends runs host
    // code, which may call back in; nothing is installed from there, so a host
    // that takes catalogs away on every change cannot make us recurse.
    int installing = 0;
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

// Puts the catalog of `context` on the application, on top of the others as
// Qt orders them. The LanguageChange this sends runs host code, which may
// delete the translator, take it off or switch the language: nothing is used
// across it.
void install(const QString& context, const QPointer<QTranslator>& translator)
{
    Catalogs& s = catalogs();
    if (s.installing || !translator || s.byContext.value(context).translator != translator)
        return;
    ++s.installing;
    keepingLayoutDirection([&translator] {
        // Never on the list twice, should it be there after all.
        QCoreApplication::removeTranslator(translator);
        if (translator)
            QCoreApplication::installTranslator(translator);
    });
    --s.installing;
}

// The catalog of `context`, null when there is none: searched for on its
// first use (`searched` tells), loaded again once the host deleted it. Only a
// new search installs it, before its first text is looked up, so that it
// comes before the catalogs that were there.
QTranslator* catalogFor(const QString& context, bool* searched)
{
    Catalogs& s = catalogs();
    const auto it = s.byContext.constFind(context);
    const bool known = it != s.byContext.constEnd();
    *searched = !known;
    if (known && (it->translator || !it->found))
        return it->translator;
    Catalog catalog;
    catalog.translator = loadCatalog(context, s.language);
    catalog.found = !catalog.translator.isNull();
    s.byContext.insert(context, catalog);
    return catalog.translator;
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
    const QByteArray contextUtf8 = context.toUtf8();
    const QByteArray keyUtf8 = key.toUtf8();
    bool searched = false;
    QTranslator* const catalog = catalogFor(context, &searched);
    QString own;
    if (searched && catalog) {
        // Asked before it is installed: the host may delete it on the way.
        const QPointer<QTranslator> translator = catalog;
        own = translator->translate(contextUtf8.constData(), keyUtf8.constData());
        install(context, translator);
    }
    const QString text = QCoreApplication::translate(contextUtf8.constData(), keyUtf8.constData());
    // Without a translation Qt hands back a decoded copy of the key: the key
    // itself is returned instead, as given.
    if (text != key)
        return text;
    if (searched)
        return own.isNull() ? key : own;
    // None of the application's catalogs has the text. If ours has, the host
    // took it off (and may delete it later): it answers and goes back on top.
    // While the host's catalogs answer, they keep coming first.
    const QPointer<QTranslator> translator = catalogs().byContext.value(context).translator;
    if (translator)
        own = translator->translate(contextUtf8.constData(), keyUtf8.constData());
    if (own.isNull())
        return key;
    install(context, translator);
    return own;
}

void Change::setLanguage(const QString& language)
{
    Catalogs& s = catalogs();
    s.language = language;
    // Taken out first: removing a catalog runs host code, which may call back in.
    QHash<QString, Catalog> loaded;
    loaded.swap(s.byContext);
    for (const Catalog& catalog : std::as_const(loaded)) {
        const QPointer<QTranslator>& translator = catalog.translator;
        if (translator) {
            keepingLayoutDirection(
                [&translator] { QCoreApplication::removeTranslator(translator); });
        }
        // The LanguageChange of the removal may have deleted it already.
        if (translator)
            translator->deleteLater();
    }
    if (!QCoreApplication::instance())
        return;
    for (auto it = loaded.constBegin(); it != loaded.constEnd(); ++it) {
        bool searched = false;
        const QPointer<QTranslator> translator = catalogFor(it.key(), &searched);
        if (searched)
            install(it.key(), translator);
    }
}

QString Change::language()
{
    return catalogs().language;
}

QString Change::catalogFile(const QString& context)
{
    if (!QCoreApplication::instance())
        return QString();
    bool searched = false;
    const QPointer<QTranslator> translator = catalogFor(context, &searched);
    const QString file = translator ? translator->filePath() : QString();
    if (searched)
        install(context, translator);
    return file;
}
