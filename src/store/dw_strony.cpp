// Parties and their accounts: contractors (kontrach), own companies (my) and the bank
// accounts of both (tb_rachbank, tb_rachbank_my).
#include "dw_ops.h"

#include "connection.h"

#include <algorithm>
#include <iterator>

namespace {

const dw::Table<TPrzKth>& kontrach()
{
    static const dw::Table<TPrzKth> t(QStringLiteral("kontrach"), dw::kontrach());
    return t;
}

const dw::Table<TPrzKth>& my()
{
    static const dw::Table<TPrzKth> t(QStringLiteral("my"), dw::my());
    return t;
}

const dw::Table<TRachBank>& rachunki(int zestaw)
{
    // RachunkiFirm selects tb_rachbank_my. Any other zestaw value, not only RachunkiKontrahentow,
    // falls to tb_rachbank. Both tables share one column list.
    static const dw::Table<TRachBank> kontrahentow(QStringLiteral("tb_rachbank"), dw::rachbank());
    static const dw::Table<TRachBank> firm(QStringLiteral("tb_rachbank_my"), dw::rachbank());
    return zestaw == TdataWspolne::RachunkiFirm ? firm : kontrahentow;
}

// Only rach_id, rach_kontrah_id, rach_domyslny, rach_wbanku and rach_rachunek.
const dw::Table<TRachBank>& rachunkiSkrot(int zestaw)
{
    // The five columns are picked from rachbank() once. Statements and values built from these two
    // tables carry only them, so rach_zus, rach_opis and the address and title columns are left
    // out.
    static const dw::Cols<TRachBank> cols = dw::only(
        dw::rachbank(), {QStringLiteral("rach_id"), QStringLiteral("rach_kontrah_id"), QStringLiteral("rach_domyslny"),
                         QStringLiteral("rach_wbanku"), QStringLiteral("rach_rachunek")});
    static const dw::Table<TRachBank> kontrahentow(QStringLiteral("tb_rachbank"), cols);
    static const dw::Table<TRachBank> firm(QStringLiteral("tb_rachbank_my"), cols);
    return zestaw == TdataWspolne::RachunkiFirm ? firm : kontrahentow;
}

} // namespace

// ---- kontrach ----

TPrzKth TdataWspolne::get_przkth_for_id(int ID1)
{
    return dw::readByKey(m_ds, kontrach(), ID1);
}

// clause is appended as given to the kontrach select and should start with WHERE. binds fill its ?
// marks in order. This overload returns one record; the next one fills lista.
TPrzKth TdataWspolne::get_przkth_where(const QString& clause, const QVariantList& binds)
{
    return dw::readOne(m_ds, kontrach().cols, dw::selectWhere(kontrach(), clause), binds);
}

int TdataWspolne::get_przkth_where(QList<TPrzKth>& lista, const QString& clause, const QVariantList& binds)
{
    return dw::readList(m_ds, kontrach().cols, dw::selectWhere(kontrach(), clause), binds, lista);
}

bool TdataWspolne::save_przkth_data(TPrzKth& k)
{
    return dw::saveRecord(*this, kontrach(), k);
}

bool TdataWspolne::del_przkth_data(int ID1)
{
    // The party and every row of tb_rachbank whose rach_kontrah_id is ID1 are removed in one
    // transaction. If either step fails, the method returns before commit.
    Transaction tx(m_ds);
    if (!tx.isActive())
        return false;
    if (!dw::deleteByKey(m_ds, kontrach(), ID1)
        || !del_rachbank_wlasciciela(ID1, RachunkiKontrahentow))
        return false;
    return tx.commit();
}

bool TdataWspolne::set_grupa_przkth(int ID1, int grupa)
{
    // This is one UPDATE of a single column; the record is neither read nor passed through
    // saveRecord.
    return m_ds.execSQL(QStringLiteral("UPDATE kontrach SET grupa = ? WHERE ID1 = ?"), {grupa, ID1});
}

bool TdataWspolne::set_znacznik_przkth(int ID1, int znacznik)
{
    return m_ds.execSQL(QStringLiteral("UPDATE kontrach SET znacznik = ? WHERE ID1 = ?"), {znacznik, ID1});
}

// ---- my ----

TPrzKth TdataWspolne::get_my_for_id(int ID1, int which)
{
    // With MyDomyslna the ID1 argument is ignored, and the company flagged mdomyslnafirma = 1 is
    // read.
    if (which == MyDomyslna)
        return dw::readOne(m_ds, my().cols, dw::selectWhere(my(), QStringLiteral("WHERE mdomyslnafirma = ?")), {1});
    return dw::readByKey(m_ds, my(), ID1);
}

TPrzKth TdataWspolne::get_my_where(const QString& clause, const QVariantList& binds)
{
    return dw::readOne(m_ds, my().cols, dw::selectWhere(my(), clause), binds);
}

int TdataWspolne::get_my_where(QList<TPrzKth>& lista, const QString& clause, const QVariantList& binds)
{
    return dw::readList(m_ds, my().cols, dw::selectWhere(my(), clause), binds, lista);
}

bool TdataWspolne::save_my_data(TPrzKth& m)
{
    return dw::saveRecord(*this, my(), m);
}

bool TdataWspolne::del_my_data(int ID1)
{
    Transaction tx(m_ds);
    if (!tx.isActive())
        return false;
    if (!dw::deleteByKey(m_ds, my(), ID1) || !del_rachbank_wlasciciela(ID1, RachunkiFirm))
        return false;
    return tx.commit();
}

bool TdataWspolne::set_my_domyslna(int ID1)
{
    // Every row is cleared before ID1 is flagged, so at most one company stays the default. For
    // example, with company 3 as the default, set_my_domyslna(7) leaves only 7 flagged.
    Transaction tx(m_ds);
    if (!tx.isActive())
        return false;
    if (!m_ds.execSQL(QStringLiteral("UPDATE my SET mdomyslnafirma = ?"), {0})
        || !m_ds.execSQL(QStringLiteral("UPDATE my SET mdomyslnafirma = ? WHERE ID1 = ?"), {1, ID1}))
        return false;
    return tx.commit();
}

// ---- tb_rachbank, tb_rachbank_my ----

TRachBank TdataWspolne::get_rachbank_for_id(int rach_id, int zestaw)
{
    return dw::readByKey(m_ds, rachunki(zestaw), rach_id);
}

TRachBank TdataWspolne::get_rachbank_where(const QString& clause, int zestaw, const QVariantList& binds)
{
    return dw::readOne(m_ds, rachunki(zestaw).cols, dw::selectWhere(rachunki(zestaw), clause), binds);
}

int TdataWspolne::get_rachbank_where(QList<TRachBank>& lista, const QString& clause, int zestaw,
                                     const QVariantList& binds)
{
    return dw::readList(m_ds, rachunki(zestaw).cols, dw::selectWhere(rachunki(zestaw), clause), binds, lista);
}

TRachBank TdataWspolne::get_rachbank_domyslny(int wlasciciel, int zus, int zestaw)
{
    // The bind list follows the ? order in the clause (zus, then owner, then 1), not the order of
    // the parameters.
    return get_rachbank_where(
        QStringLiteral("WHERE rach_zus = ? AND rach_kontrah_id = ? AND rach_domyslny = ?"), zestaw,
        {zus, wlasciciel, 1});
}

bool TdataWspolne::save_rachbank_data(TRachBank& r, int zestaw)
{
    return dw::saveRecord(*this, rachunki(zestaw), r);
}

bool TdataWspolne::save_rachbank_short(TRachBank& r, int zestaw)
{
    // Only the five columns of rachunkiSkrot are passed to saveRecord.
    return dw::saveRecord(*this, rachunkiSkrot(zestaw), r);
}

void TdataWspolne::save_rachbanki_short(QList<TRachBank>& rows, int zestaw)
{
    // An empty list returns before get_next_id, so no key is taken.
    if (rows.isEmpty())
        return;
    const dw::Table<TRachBank>& t = rachunkiSkrot(zestaw);
    const QString& tabela = t.name;
    // get_next_id gives the first key of the batch. Zero or less stops the method before any
    // insert and before tb_key is touched.
    int next = get_next_id(tabela);
    if (next <= 0)
        return;
    const dw::Cols<TRachBank>& cols = t.cols;
    const QString& insert = t.insert;
    // One stamp and one prepared insert serve every row. Values are bound by position, so the
    // order of cols must match the ? order of insert.
    const dw::Stamp stamp = dw::stampNow(m_ds);
    QSqlQuery q(m_ds.connection().get_glCn());
    const bool prepared = q.prepare(insert);
    // Keys are given in list order, and only a successful insert advances next; a failed row gets
    // rach_id 0 and its key goes to the following row. For example, with next at 10 and three rows
    // where the second fails, the ids are 10, 0 and 11, and tb_key is set to 12. If prepare
    // failed, every row ends with 0 and each failure is reported.
    for (TRachBank& r : rows) {
        r.rach_id = next;
        const dw::Values values = dw::insertValues(r, cols, stamp);
        for (qsizetype i = 0; i < values.size(); ++i)
            q.bindValue(int(i), values.at(i));
        if (prepared && q.exec()) {
            ++next;
        } else {
            r.rach_id = 0;
            m_ds.reportFailure(insert, q.lastError());
        }
    }
    // get_next_id has taken one key already; the counter moves past every key used.
    m_ds.execSQL(QStringLiteral("UPDATE tb_key SET tb_nr = ? WHERE tb_nazwa = ?"), {next, tabela});
}

int TdataWspolne::get_wlasciciele_rachunkow(QList<TPrzKth>& lista, int zestaw)
{
    // The parties have dozens of other columns and an old file thousands of parties.
    const bool firmy = zestaw == RachunkiFirm;
    const dw::Cols<TPrzKth>& wszystkie = firmy ? dw::my() : dw::kontrach();
    // The six fields keep the order of the full column list, not the order written here. Because
    // my() maps its m-prefixed columns onto the same TPrzKth members, one member list serves both
    // tables.
    const dw::Col<TPrzKth>::Member potrzebne[] = {&TPrzKth::ID1,       &TPrzKth::W_banku1, &TPrzKth::Rachunek1,
                                                  &TPrzKth::W_banku2,  &TPrzKth::Rachunek2, &TPrzKth::domyslnekonto};
    dw::Cols<TPrzKth> cols;
    for (const dw::Col<TPrzKth>& c : wszystkie)
        if (std::find(std::begin(potrzebne), std::end(potrzebne), c.member) != std::end(potrzebne))
            cols.push_back(c);
    return dw::readList(m_ds, cols, dw::selectSql(firmy ? my().name : kontrach().name, cols) + u' ', {}, lista);
}

bool TdataWspolne::del_rachbank_data(int rach_id, int zestaw)
{
    return dw::deleteByKey(m_ds, rachunki(zestaw), rach_id);
}

bool TdataWspolne::del_rachbank_wlasciciela(int wlasciciel, int zestaw)
{
    // The table name comes from rachunki(), so only the two account tables can appear in the
    // statement. Every account of the owner is deleted.
    return m_ds.execSQL(QStringLiteral("DELETE FROM ") + rachunki(zestaw).name
                            + QStringLiteral(" WHERE rach_kontrah_id = ?"),
                        {wlasciciel});
}

bool TdataWspolne::set_rachbank_domyslny(int rach_id, int wlasciciel, int zestaw)
{
    const QString tabela = rachunki(zestaw).name;
    Transaction tx(m_ds);
    if (!tx.isActive())
        return false;
    // The default flag is cleared on all of the owner's accounts and then set on rach_id, both in
    // one transaction.
    if (!m_ds.execSQL(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET rach_domyslny = ? WHERE rach_kontrah_id = ?"),
                      {0, wlasciciel})
        || !m_ds.execSQL(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET rach_domyslny = ? WHERE rach_id = ?"),
                         {1, rach_id}))
        return false;
    return tx.commit();
}

bool TdataWspolne::set_rachbank_domyslny_zus(int rach_id, int wlasciciel, int zestaw, int zus)
{
    const QString tabela = rachunki(zestaw).name;
    Transaction tx(m_ds);
    if (!tx.isActive())
        return false;
    // Only the owner's accounts with the same rach_zus value are cleared, so a default under
    // another rach_zus value stays. For example, if owner 5 has defaults under rach_zus 0 and 1, a
    // call with zus 1 moves only the rach_zus 1 default to rach_id.
    if (!m_ds.execSQL(QStringLiteral("UPDATE ") + tabela
                          + QStringLiteral(" SET rach_domyslny = ? WHERE rach_kontrah_id = ? AND rach_zus = ?"),
                      {0, wlasciciel, zus})
        || !m_ds.execSQL(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET rach_domyslny = ? WHERE rach_id = ?"),
                         {1, rach_id}))
        return false;
    return tx.commit();
}
