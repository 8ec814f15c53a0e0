/*
 * Reads the two publisher addresses from the [program] section of ust_przelew.ini, trimmed so a
 * value of blanks comes back empty.
 */
#include "ustawieniaadresow.h"

#include "domain/inifile.h"
#include "domain/programfolder.h"

QString adres_wydawcy(const ProgramFolder& folder)
{
    return czytaj_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"),
                      QStringLiteral("adres_www")).trimmed();
}

QString adres_reklamy(const ProgramFolder& folder)
{
    return czytaj_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"),
                      QStringLiteral("adres_reklamy")).trimmed();
}
