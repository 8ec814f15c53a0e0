// Invoicing tables: goods, units, categories, VAT rates, invoices and their lines, numbering
// templates, document kinds, the print preparation tables and the document number counters.
// No window of the program edits invoices; the numbering settings use the last ones.
#include "dw_ops.h"

namespace {


// Column map of prn_pos_fakt; the field marked dw::Key is the one dw::keyOf returns and saveRecord
// uses to choose INSERT or UPDATE. Built once, on the first call.
const dw::Cols<TPrnPosFakt>& prnPos()
{
    using R = TPrnPosFakt;
    static const dw::Cols<R> cols{
        {"fdruk_id", &R::fdruk_id, dw::Key},
        {"fdruk_fakt_id", &R::fdruk_fakt_id},
        {"fdruk_lp", &R::fdruk_lp},
        {"fdruk_nazwa", &R::fdruk_nazwa},
        {"fdruk_pkwiu", &R::fdruk_pkwiu},
        {"fdruk_ilosc", &R::fdruk_ilosc},
        {"fdruk_jm", &R::fdruk_jm},
        {"fdruk_cena_nt", &R::fdruk_cena_nt},
        {"fdruk_wart_nt", &R::fdruk_wart_nt},
        {"fdruk_wart_br", &R::fdruk_wart_br},
        {"fdruk_pr_vat", &R::fdruk_pr_vat},
        {"fdruk_st_vat", &R::fdruk_st_vat},
        {"fdruk_nazwa1", &R::fdruk_nazwa1},
        {"fdruk_nazwa2", &R::fdruk_nazwa2},
        {"fdruk_cena_br", &R::fdruk_cena_br},
        {"fdruk_cena_nt_rbt", &R::fdruk_cena_nt_rbt},
        {"fdruk_cena_br_rbt", &R::fdruk_cena_br_rbt},
        {"fdruk_wart_nt_rbt", &R::fdruk_wart_nt_rbt},
        {"fdruk_wart_br_rbt", &R::fdruk_wart_br_rbt},
        {"fdruk_wart_vat", &R::fdruk_wart_vat},
        {"fdruk_wart_vat_rbt", &R::fdruk_wart_vat_rbt},
        {"fdruk_rabat", &R::fdruk_rabat},
        {"stan_id", &R::stan_id},
    };
    return cols;
}

// Column map of prn_sum_fakt, sumvat_id being the key; built once on the first call.
const dw::Cols<TPrnSumFakt>& prnSum()
{
    using R = TPrnSumFakt;
    static const dw::Cols<R> cols{
        {"sumvat_id", &R::sumvat_id, dw::Key},
        {"sumvat_pr_vat", &R::sumvat_pr_vat},
        {"sumvat_netto", &R::sumvat_netto},
        {"sumvat_vat", &R::sumvat_vat},
        {"sumvat_brutto", &R::sumvat_brutto},
        {"stan_id", &R::stan_id},
    };
    return cols;
}

// Each table accessor pairs the table name with its column map from dw_ops and builds it once, on
// first use.
const dw::Table<TTowar>& towary()
{
    static const dw::Table<TTowar> t(QStringLiteral("tb_tow"), dw::towary());
    return t;
}

const dw::Table<TSvat>& svat()
{
    static const dw::Table<TSvat> t(QStringLiteral("tb_svat"), dw::svat());
    return t;
}

const dw::Table<TJm_tow>& jm()
{
    static const dw::Table<TJm_tow> t(QStringLiteral("tb_jm"), dw::jm());
    return t;
}

const dw::Table<TKtg>& ktg()
{
    static const dw::Table<TKtg> t(QStringLiteral("tb_Ktg"), dw::ktg());
    return t;
}

const dw::Table<TNagFakSprz>& doksp()
{
    static const dw::Table<TNagFakSprz> t(QStringLiteral("tb_doksp"), dw::doksp());
    return t;
}

const dw::Table<TPosFak>& pozycje()
{
    static const dw::Table<TPosFak> t(QStringLiteral("tb_doksp_pos"), dw::dokspPos());
    return t;
}

const dw::Table<TKonfig>& konfig()
{
    static const dw::Table<TKonfig> t(QStringLiteral("tb_konfig"), dw::konfig());
    return t;
}

const dw::Table<TRodzDok>& rodzdok()
{
    static const dw::Table<TRodzDok> t(QStringLiteral("tb_rodzdok"), dw::rodzdok());
    return t;
}

// The print tables take the column maps defined above.
const dw::Table<TPrnPosFakt>& prnPosTabela()
{
    static const dw::Table<TPrnPosFakt> t(QStringLiteral("prn_pos_fakt"), prnPos());
    return t;
}

const dw::Table<TPrnSumFakt>& prnSumTabela()
{
    static const dw::Table<TPrnSumFakt> t(QStringLiteral("prn_sum_fakt"), prnSum());
    return t;
}

// Inserts only: every call writes a new row.
template <class R>
bool wstaw(TdataWspolne& dw, const dw::Table<R>& t, R& r)
{
    // A key of 0 sends saveRecord down the INSERT path, which takes a new key from the table's
    // counter, so a record that came with a key still adds a row.
    dw::keyOf(r, t.cols) = 0;
    return dw::saveRecord(dw, t, r);
}

// The three columns that pick one counter; the leading blank lets it follow the table name
// directly, and all three counter methods share it so they address the same row.
const QString kLicznikWhere = QStringLiteral(" WHERE tb_nazwa = ? AND tb_rodzaj_dok = ? AND tb_mfirma_id = ?");

} // namespace

// ---- tb_tow ----

TTowar TdataWspolne::get_towar_for_id(int tow_id)
{
    return dw::readByKey(m_ds, towary(), tow_id);
}

int TdataWspolne::get_towary_kategorii(QList<int>& ids, int tow_idkat)
{
    // The list is cleared first, so a failed query leaves it empty and 0 is returned.
    ids.clear();
    StatementCache::Loan q = m_ds.keptQuery(QStringLiteral("SELECT tow_id FROM tb_tow WHERE tow_idkat = ?"), {tow_idkat});
    if (!q.isActive())
        return 0;
    while (q.next())
        ids.append(dw::readInt(q.value(0)));
    return int(ids.size());
}

bool TdataWspolne::save_towar_data(TTowar& t)
{
    return dw::saveRecord(*this, towary(), t);
}

bool TdataWspolne::set_kategoria_towaru(int tow_id, int tow_idkat)
{
    return m_ds.execSQL(QStringLiteral("UPDATE tb_tow SET tow_idkat = ? WHERE tow_id = ?"), {tow_idkat, tow_id});
}

bool TdataWspolne::del_towar_data(int tow_id)
{
    return dw::deleteByKey(m_ds, towary(), tow_id);
}

// ---- tb_svat, tb_jm, tb_Ktg ----

int TdataWspolne::get_svat_list(QList<TSvat>& lista)
{
    // The SQL text is built once; svat_anul is bound to 0.
    static const QString sql = dw::selectWhere(svat(), QStringLiteral("WHERE svat_anul = ? ORDER BY svat_id"));
    return dw::readList(m_ds, svat().cols, sql, {0}, lista);
}

int TdataWspolne::get_jm_list(QList<TJm_tow>& lista)
{
    // Units are ordered by name with the collation from dw::collatePL.
    static const QString sql = jm().select + QStringLiteral(" ORDER BY jm_nazwa") + dw::collatePL();
    return dw::readList(m_ds, jm().cols, sql, {}, lista);
}

bool TdataWspolne::save_jm_data(TJm_tow& j)
{
    return dw::saveRecord(*this, jm(), j);
}

bool TdataWspolne::del_jm_data(int jm_id)
{
    return dw::deleteByKey(m_ds, jm(), jm_id);
}

int TdataWspolne::get_ktg_list(QList<TKtg>& lista)
{
    static const QString sql = ktg().select + QStringLiteral(" ORDER BY Ktg_nazwa") + dw::collatePL();
    return dw::readList(m_ds, ktg().cols, sql, {}, lista);
}

bool TdataWspolne::save_ktg_data(TKtg& k)
{
    return dw::saveRecord(*this, ktg(), k);
}

bool TdataWspolne::del_ktg_data(int Ktg_id)
{
    return dw::deleteByKey(m_ds, ktg(), Ktg_id);
}

// ---- tb_doksp, tb_doksp_pos ----

TNagFakSprz TdataWspolne::get_faktura_where(const QString& clause, const QVariantList& binds)
{
    return dw::readOne(m_ds, doksp().cols, dw::selectWhere(doksp(), clause), binds);
}

int TdataWspolne::get_faktury_list(QList<TNagFakSprz>& lista)
{
    lista.clear();
    // An invoice whose buyer was deleted is still listed (with an empty buyer).
    const QString sql = QStringLiteral("SELECT ") + dw::columnList(dw::doksp(), doksp().name) + QStringLiteral(", ")
        + dw::columnList(dw::kontrach(), QStringLiteral("kontrach"))
        + QStringLiteral(" FROM tb_doksp LEFT JOIN kontrach ON kontrach.ID1 = tb_doksp.doksp_idkth"
                         " ORDER BY tb_doksp.doksp_id");
    // No data set or an inactive one means the query failed: 0 with the list already cleared.
    auto q = m_ds.get_DataSet(sql);
    if (!q || !q->isActive())
        return 0;
    // Two readers over the same row, one filling the invoice from the tb_doksp columns, the other
    // its nabywca from the kontrach columns.
    const dw::RowReader<TNagFakSprz> faktura(q->record(), dw::doksp());
    const dw::RowReader<TPrzKth> nabywca(q->record(), dw::kontrach());
    while (q->next()) {
        TNagFakSprz f;
        faktura.read(*q, f);
        nabywca.read(*q, f.nabywca);
        lista.append(f);
    }
    return int(lista.size());
}

bool TdataWspolne::save_faktura_data(TNagFakSprz& f)
{
    return dw::saveRecord(*this, doksp(), f);
}

bool TdataWspolne::del_faktura_data(int doksp_id)
{
    // The lines go first, then the header; returning before tx.commit() is what keeps a half-done
    // delete from staying.
    Transaction tx(m_ds);
    if (!tx.isActive())
        return false;
    if (!m_ds.execSQL(QStringLiteral("DELETE FROM tb_doksp_pos WHERE posf_doksp_id = ?"), {doksp_id})
        || !dw::deleteByKey(m_ds, doksp(), doksp_id))
        return false;
    return tx.commit();
}

TPosFak TdataWspolne::get_pozycja_faktury(int posf_id)
{
    return dw::readByKey(m_ds, pozycje(), posf_id);
}

int TdataWspolne::get_pozycje_faktury(QList<TPosFak>& lista, int doksp_id)
{
    static const QString sql = dw::selectWhere(pozycje(), QStringLiteral("WHERE posf_doksp_id = ? ORDER BY posf_id"));
    return dw::readList(m_ds, pozycje().cols, sql, {doksp_id}, lista);
}

bool TdataWspolne::save_pozycja_faktury(TPosFak& p)
{
    return dw::saveRecord(*this, pozycje(), p);
}

bool TdataWspolne::del_pozycja_faktury(int posf_id)
{
    return dw::deleteByKey(m_ds, pozycje(), posf_id);
}

// ---- tb_konfig, tb_rodzdok ----

TKonfig TdataWspolne::get_konfig_for_id(int konfig_id)
{
    return dw::readByKey(m_ds, konfig(), konfig_id);
}

TKonfig TdataWspolne::get_konfig_dok(int konfig_id_dok, int konfig_mfirma_id)
{
    static const QString sql = dw::selectWhere(konfig(), QStringLiteral("WHERE konfig_id_dok = ? AND konfig_mfirma_id = ?"));
    // Should several rows match the document kind and company, readOne keeps the last one.
    return dw::readOne(m_ds, konfig().cols, sql, {konfig_id_dok, konfig_mfirma_id});
}

bool TdataWspolne::save_konfig_data(TKonfig& k)
{
    return dw::saveRecord(*this, konfig(), k);
}

int TdataWspolne::get_rodzdok_list(QList<TRodzDok>& lista)
{
    static const QString sql = dw::selectWhere(rodzdok(), QStringLiteral("WHERE dok_aktywny = ? ORDER BY dok_id"));
    // Only kinds with dok_aktywny bound to 1.
    return dw::readList(m_ds, rodzdok().cols, sql, {1}, lista);
}

TRodzDok TdataWspolne::get_rodzdok_for_id(int dok_id)
{
    return dw::readByKey(m_ds, rodzdok(), dok_id);
}

// ---- prn_pos_fakt, prn_sum_fakt ----

bool TdataWspolne::save_prn_pos_fakt(TPrnPosFakt& p)
{
    // Each call adds a print line, whatever key the record held.
    return wstaw(*this, prnPosTabela(), p);
}

bool TdataWspolne::del_prn_pos_fakt(int stan_id)
{
    // Clears every line of that workstation; the summary table has its own delete.
    return m_ds.execSQL(QStringLiteral("DELETE FROM prn_pos_fakt WHERE stan_id = ?"), {stan_id});
}

bool TdataWspolne::save_prn_sum_fakt(TPrnSumFakt& s)
{
    return wstaw(*this, prnSumTabela(), s);
}

bool TdataWspolne::del_prn_sum_fakt(int stan_id)
{
    return m_ds.execSQL(QStringLiteral("DELETE FROM prn_sum_fakt WHERE stan_id = ?"), {stan_id});
}

// ---- tb_licznik_nb ----

int TdataWspolne::get_next_nb(const QString& nazwa, int rodzaj_dok, int mfirma_id, const QDate& data)
{
    // Reading and moving the counter happen in one transaction, so two callers never get the same
    // number.
    Transaction tx(m_ds);
    if (!tx.isActive())
        return 0;
    auto q = dw::queryForWrite(m_ds, QStringLiteral("SELECT tb_nr FROM tb_licznik_nb") + kLicznikWhere,
                               {nazwa, rodzaj_dok, mfirma_id});
    // No statement means the read failed: 0, never a valid number.
    if (!q.hasStatement())
        return 0;
    const bool found = q.next();
    // A stored 0 or less (or NULL, read as 0) yields 1; a stored 5 returns 5 and writes 6, a
    // missing counter returns 1 and is created holding 2.
    const int n = found ? qMax(1, dw::readInt(q.value(0))) : 1;
    // The read statement is given back before the write runs on the same connection.
    q.release();
    // tb_data is written only when the counter is created; an update leaves it as it was.
    const bool ok = found
        ? m_ds.execSQL(QStringLiteral("UPDATE tb_licznik_nb SET tb_nr = ?") + kLicznikWhere,
                       {n + 1, nazwa, rodzaj_dok, mfirma_id})
        : m_ds.execSQL(QStringLiteral("INSERT INTO tb_licznik_nb (tb_nazwa, tb_nr, tb_data, tb_rodzaj_dok, tb_mfirma_id)"
                                      " VALUES (?, ?, ?, ?, ?)"),
                       {nazwa, 2, data, rodzaj_dok, mfirma_id});
    // Since n is always at least 1, 0 tells the caller that the write or the commit failed.
    if (!ok || !tx.commit())
        return 0;
    return n;
}

// Stores wartosc as the next number to hand out: after setting 10, get_next_nb returns 10 and
// leaves 11.
bool TdataWspolne::set_licznik_nb(const QString& nazwa, int wartosc, int rodzaj_dok, int mfirma_id, const QDate& data)
{
    Transaction tx(m_ds);
    if (!tx.isActive())
        return false;
    auto q = dw::queryForWrite(m_ds, QStringLiteral("SELECT tb_nr FROM tb_licznik_nb") + kLicznikWhere,
                               {nazwa, rodzaj_dok, mfirma_id});
    if (!q.hasStatement())
        return false;
    // Only whether the counter exists matters here, to pick UPDATE or INSERT.
    const bool found = q.next();
    q.release();
    const bool ok = found
        ? m_ds.execSQL(QStringLiteral("UPDATE tb_licznik_nb SET tb_nr = ?") + kLicznikWhere,
                       {wartosc, nazwa, rodzaj_dok, mfirma_id})
        : m_ds.execSQL(QStringLiteral("INSERT INTO tb_licznik_nb (tb_nazwa, tb_nr, tb_data, tb_rodzaj_dok, tb_mfirma_id)"
                                      " VALUES (?, ?, ?, ?, ?)"),
                       {nazwa, wartosc, data, rodzaj_dok, mfirma_id});
    return ok && tx.commit();
}

// A read only, without a transaction; the counter stays as it is.
int TdataWspolne::get_licznik_nb(const QString& nazwa, int rodzaj_dok, int mfirma_id)
{
    StatementCache::Loan q = m_ds.keptQuery(QStringLiteral("SELECT tb_nr FROM tb_licznik_nb") + kLicznikWhere,
                                            {nazwa, rodzaj_dok, mfirma_id});
    if (!q.isActive())
        return 0;
    int n = 0;
    // With duplicate counter rows the last one read wins; no row or a failed query gives 0.
    while (q.next())
        n = dw::readInt(q.value(0));
    return n;
}
