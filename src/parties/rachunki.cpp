/*
 * Applies the default-account rules through TdataWspolne. zapisz_rachunek and usun_rachunek each
 * open one Transaction, do their write, then apply ustaw_domyslny_rachunek or
 * ustal_jedyny_domyslny and commit. Any failed step returns false without committing. zestaw picks
 * the account table, and only RachunkiFirm splits an owner's accounts by rach_zus.
 */
#include "rachunki.h"

#include "store/dataset.h"
#include "store/datawspolne.h"

namespace {

bool firmy(int zestaw)
{
    return zestaw == TdataWspolne::RachunkiFirm;
}

// The accounts among which one is the default: all of a contractor's, or an own company's
// accounts of one kind.
int rachunki_grupy(TdataWspolne& dw, QList<TRachBank>& lista, int wlasciciel, int zestaw, int zus)
{
    // An own company's group is one owner and one kind. A contractor's group is all of the owner's
    // accounts, with zus ignored. The returned count drives ustal_jedyny_domyslny.
    if (firmy(zestaw))
        return dw.get_rachbank_where(lista, QStringLiteral("WHERE rach_kontrah_id = ? AND rach_zus = ?"), zestaw,
                                     {wlasciciel, zus});
    return dw.get_rachbank_where(lista, QStringLiteral("WHERE rach_kontrah_id = ?"), zestaw, {wlasciciel});
}

} // namespace

QString rodzaj_rachunku_tekst(int rach_zus)
{
    switch (rach_zus) {
    case 0:
        return QStringLiteral("Bankowy");
    case 1:
        return QStringLiteral("ZUS");
    default:
        return QStringLiteral(" ");
    }
}

bool ustaw_domyslny_rachunek(TdataWspolne& dw, int rach_id, int wlasciciel, int zestaw, int zus)
{
    if (firmy(zestaw))
        return dw.set_rachbank_domyslny_zus(rach_id, wlasciciel, zestaw, zus);
    return dw.set_rachbank_domyslny(rach_id, wlasciciel, zestaw);
}

bool ustal_jedyny_domyslny(TdataWspolne& dw, int wlasciciel, int zestaw, int zus)
{
    QList<TRachBank> lista;
    // With zero accounts (the last one was deleted) or with two or more, nothing changes. A single
    // account that is already the default needs no write either.
    if (rachunki_grupy(dw, lista, wlasciciel, zestaw, zus) != 1 || lista.front().rach_domyslny == 1)
        return true;
    return ustaw_domyslny_rachunek(dw, lista.front().rach_id, wlasciciel, zestaw, zus);
}

bool zapisz_rachunek(TdataWspolne& dw, TRachBank& r, int zestaw)
{
    // This is decided before the save, because save_rachbank_data gives a new account its key.
    const bool nowy = r.rach_id == 0;
    const auto wycofaj = [&] {
        // The row was rolled back with everything else: its key names nothing.
        if (nowy)
            r.rach_id = 0;
        return false;
    };
    Transaction tx(dw.ds());
    if (!tx.isActive())
        return false;
    if (!dw.save_rachbank_data(r, zestaw))
        return wycofaj();
    // rach_id is read after the save, so a new account already has its key here.
    if (r.rach_domyslny == 1 && !ustaw_domyslny_rachunek(dw, r.rach_id, r.rach_kontrah_id, zestaw, r.rach_zus))
        return wycofaj();
    if (nowy && !ustal_jedyny_domyslny(dw, r.rach_kontrah_id, zestaw, r.rach_zus))
        return wycofaj();
    if (!tx.commit())
        return wycofaj();
    // After the commit the flag is read back from the table, because ustal_jedyny_domyslny may
    // have made the new account the default while r still holds the value it was saved with.
    if (nowy)
        r.rach_domyslny = dw.get_rachbank_for_id(r.rach_id, zestaw).rach_domyslny;
    return true;
}

bool usun_rachunek(TdataWspolne& dw, int rach_id, int zestaw)
{
    Transaction tx(dw.ds());
    if (!tx.isActive())
        return false;
    // The account is read before deletion to learn its owner and kind. A result with rach_id 0
    // skips the default rule.
    const TRachBank r = dw.get_rachbank_for_id(rach_id, zestaw);
    if (!dw.del_rachbank_data(rach_id, zestaw))
        return false;
    if (r.rach_id != 0 && !ustal_jedyny_domyslny(dw, r.rach_kontrah_id, zestaw, r.rach_zus))
        return false;
    return tx.commit();
}
