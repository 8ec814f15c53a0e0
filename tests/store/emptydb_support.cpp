/*
 * Passes copyEmptyDatabase straight through to kopiuj_pusty_plik_bazy and returns its result.
 */
#include "emptydb_support.h"

#include "bazatestowa.h"

bool copyEmptyDatabase(const QString& path)
{
    return kopiuj_pusty_plik_bazy(path);
}
