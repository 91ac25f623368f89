/*
 * Loads Qt's base translations at most once per process; the application object must exist first,
 * as it owns the translator.
 */
#include "platform/qt/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void LoadSystemTranslations()
{
    static QTranslator* installed = nullptr;
    if (installed)
        return;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    // Set even when nothing was loaded, so later calls don't search again.
    installed = translator;
}
