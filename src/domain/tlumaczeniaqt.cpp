/*
 * Loads the Polish qtbase catalogue from Qt's translations folder into a translator owned by the
 * application; when loading or installing fails, the translator is deleted and false returned.
 */
#include "tlumaczeniaqt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool wczytaj_tlumaczenia_qt(QCoreApplication& app)
{
    auto* t = new QTranslator(&app);
    if (!t->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(t)) {
        delete t;
        return false;
    }
    return true;
}
