/*
 * Builds a fresh test fixture: it prepares an empty database in the temporary program folder, then
 * opens the connection, the data set and the shared-data module in that order and puts each into
 * the AppContext. Construction stops the run with qFatal if the database cannot be made or opened,
 * because no test could go on. Teardown releases the modules in reverse before removing the
 * database.
 */
#include "modulytestowe.h"

#include "bazatestowa.h"

#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/schema.h"


bool kopiuj_pusta_baze(const QString& path)
{
    return kopiuj_pusty_plik_bazy(path);
}

ModulyTestowe::ModulyTestowe()
    : folder(tpf.root())
    , ctx(folder)
{
    if (!przygotuj_baze_testowa(folder))
        qFatal("test database not made");
    cn = std::make_unique<TGlAdoCn_mod>(folder, &reporter);
    if (!cn->jest_polaczenie())
        qFatal("test database not opened");
    ds = std::make_unique<TGlAdoDs_mod>(*cn, &reporter, folder);
    dw = std::make_unique<TdataWspolne>(*ds);
    ctx.cn = cn.get();
    ctx.ds = ds.get();
    ctx.dw = dw.get();
}

ModulyTestowe::~ModulyTestowe()
{
    // dw was built over *ds and ds over *cn, so each one is released before the module it was
    // built on, and the database is removed last.
    dw.reset();
    ds.reset();
    cn.reset();
    usun_baze_testowa(folder);
}

int ModulyTestowe::dodaj_uzytkownika(const QString& login, const QString& haslo)
{
    TUzytkownicy u;
    u.uz_login = login;
    u.uz_haslo = haslo;
    if (!dw->save_uzytkownik_data(u))
        qFatal("user not saved");
    return u.uz_id;
}
