// Transfers: table kartoteka, record TPrzelew.
#include "dw_ops.h"

#include <algorithm>

namespace {

const dw::Table<TPrzelew>& tabela()
{
    static const dw::Table<TPrzelew> t(QStringLiteral("kartoteka"), dw::kartoteka());
    return t;
}

} // namespace

TPrzelew TdataWspolne::get_przelew_for_id(int nr_id)
{
    return dw::readByKey(m_ds, tabela(), nr_id);
}

int TdataWspolne::get_przelewy_z_dni(QList<TPrzelew>& lista, const QDate& od, const QDate& do_)
{
    static const QString sql =
        tabela().select + QStringLiteral(" WHERE data BETWEEN ? AND ? AND COALESCE(cykliczne, 0) = 0 ORDER BY data, nr_id");
    return dw::readList(m_ds, tabela().cols, sql, {od, do_}, lista);
}

TPrzelew TdataWspolne::get_przelew_from_ds(int nr_id, QSqlQuery& ds)
{
    if (!ds.isActive())
        return TPrzelew();
    // Forward from the current row; a query not yet on a row starts at its first.
    if (!ds.isValid() && (ds.at() != QSql::BeforeFirstRow || !ds.next()))
        return TPrzelew();
    // The same query read row after row (an export, batch printing): its columns are found
    // once. The same text on the same result means the same columns.
    if (!m_kolumnyZapytania)
        m_kolumnyZapytania = std::make_unique<KolumnyZapytania>();
    KolumnyZapytania& k = *m_kolumnyZapytania;
    const QString sql = ds.lastQuery();
    if (k.wynik != ds.result() || k.sql != sql || !k.czytnik) {
        k.czytnik.emplace(ds.record(), dw::kartoteka(),
                          QStringList{QStringLiteral("my_skrot"), QStringLiteral("dost_skrot"), QStringLiteral("uwagi_tekst")});
        k.nrId = k.czytnik->index(QStringLiteral("nr_id"));
        k.wynik = ds.result();
        k.sql = sql;
    }
    if (k.nrId < 0)
        return TPrzelew();
    do {
        if (dw::readInt(ds.value(k.nrId)) == nr_id) {
            TPrzelew p;
            k.czytnik->read(ds, p);
            return p;
        }
    } while (ds.next());
    return TPrzelew();
}

bool TdataWspolne::save_przelew_data(TPrzelew& p)
{
    return dw::saveRecord(*this, tabela(), p);
}

bool TdataWspolne::save_przelewy_data(QList<TPrzelew>& lista)
{
    QList<int> klucze;
    klucze.reserve(lista.size());
    for (const TPrzelew& p : lista)
        klucze << p.nr_id;
    Transaction tx(m_ds);
    bool ok = tx.isActive();
    // The new rows' keys in one block.
    const int nowe = int(std::count_if(lista.cbegin(), lista.cend(), [](const TPrzelew& p) { return p.nr_id == 0; }));
    int klucz = ok && nowe > 0 ? get_next_ids(tabela().name, nowe) : 0;
    ok = ok && (nowe == 0 || klucz > 0);
    for (qsizetype i = 0; ok && i < lista.size(); ++i) {
        TPrzelew& p = lista[i];
        if (p.nr_id != 0) {
            ok = save_przelew_data(p);
            continue;
        }
        p.nr_id = klucz++;
        ok = dw::insertWithKey(*this, tabela(), p);
    }
    if (ok && tx.commit())
        return true;
    // The keys given to rows that are no longer there go back with them.
    tx.rollback();
    for (qsizetype i = 0; i < lista.size(); ++i)
        lista[i].nr_id = klucze.at(i);
    return false;
}

bool TdataWspolne::set_znacznik_przelewu(int nr_id, int znacznik)
{
    return m_ds.execSQL(QStringLiteral("UPDATE kartoteka SET znacznik = ? WHERE nr_id = ?"), {znacznik, nr_id});
}

bool TdataWspolne::del_przelew_data(int nr_id)
{
    // The received invoices it was to pay are due again, together with the delete or not at all.
    Transaction tx(m_ds);
    return tx.isActive() && dw::deleteByKey(m_ds, tabela(), nr_id) && zwolnij_faktury_ksef_przelewu(nr_id) && tx.commit();
}
