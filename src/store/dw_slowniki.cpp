// Dictionaries and settings tables: currencies, tax form symbols, ZUS accounts, payment titles,
// export profiles, the group trees and the company data of invoices.
#include "dw_ops.h"

namespace {

// Each accessor here builds its dw::Table on first call as a function-local static, pairing the
// table name with the column list from dw_tables.cpp. Later calls return the same object, so all
// methods below share one table per name.
const dw::Table<TWaluta>& waluty()
{
    static const dw::Table<TWaluta> t(QStringLiteral("waluty"), dw::waluty());
    return t;
}

const dw::Table<TSymbolFormularzaUs>& symbole()
{
    static const dw::Table<TSymbolFormularzaUs> t(QStringLiteral("symbolformularzaus"), dw::symbole());
    return t;
}

const dw::Table<TKontaZus>& kontaZus()
{
    static const dw::Table<TKontaZus> t(QStringLiteral("konta_zus"), dw::kontaZus());
    return t;
}

const dw::Table<TSlowTyt>& slowtyt()
{
    static const dw::Table<TSlowTyt> t(QStringLiteral("tb_slowtyt"), dw::slowtyt());
    return t;
}

const dw::Table<TProfilExp>& profil()
{
    static const dw::Table<TProfilExp> t(QStringLiteral("tb_profilexp"), dw::profilexp());
    return t;
}

const dw::Table<TFirma>& firma()
{
    static const dw::Table<TFirma> t(QStringLiteral("tb_firma"), dw::firma());
    return t;
}

// The table name of a group tree is an argument: only the two trees may be named, so no
// caller can put other text into a statement. nullptr for any other name.
const dw::Table<TKanalTree>* drzewo(const QString& nazwa)
{
    // Both trees use the kanaltree() column list and differ only in table name. The match below
    // ignores letter case, so a differently cased name still gets the static table named by the
    // constant.
    static const dw::Table<TKanalTree> kontrahenci(TdataWspolne::KanalTreeKontrahenci, dw::kanaltree());
    static const dw::Table<TKanalTree> towary(TdataWspolne::KanalTreeTowary, dw::kanaltree());
    if (nazwa.compare(TdataWspolne::KanalTreeKontrahenci, Qt::CaseInsensitive) == 0)
        return &kontrahenci;
    if (nazwa.compare(TdataWspolne::KanalTreeTowary, Qt::CaseInsensitive) == 0)
        return &towary;
    return nullptr;
}

} // namespace

// ---- waluty ----

TWaluta TdataWspolne::get_waluta_for_id(int nr_id)
{
    return dw::readByKey(m_ds, waluty(), nr_id);
}

int TdataWspolne::get_waluty_list(QList<TWaluta>& lista)
{
    // The text is a static built on first call. collatePL() is appended after ORDER BY symbol, so
    // the currency symbols sort under whatever clause it returns.
    static const QString sql = waluty().select + QStringLiteral(" ORDER BY symbol") + dw::collatePL();
    return dw::readList(m_ds, waluty().cols, sql, {}, lista);
}

bool TdataWspolne::save_waluta_data(TWaluta& w)
{
    return dw::saveRecord(*this, waluty(), w);
}

bool TdataWspolne::del_waluta_data(int nr_id)
{
    return dw::deleteByKey(m_ds, waluty(), nr_id);
}

bool TdataWspolne::set_waluta_domyslna(int nr_id, int value)
{
    // Both updates run in one transaction. The first clears domyslna on every row and the second
    // writes value on nr_id. With value 1 at most one currency ends up flagged: with row 2
    // flagged, a call (5, 1) leaves only row 5 flagged. Value 0 leaves no row flagged. If either
    // update fails, the method returns before commit.
    Transaction tx(m_ds);
    if (!tx.isActive())
        return false;
    if (!m_ds.execSQL(QStringLiteral("UPDATE waluty SET domyslna = ?"), {0})
        || !m_ds.execSQL(QStringLiteral("UPDATE waluty SET domyslna = ? WHERE nr_id = ?"), {value, nr_id}))
        return false;
    return tx.commit();
}

// ---- symbolformularzaus ----

TSymbolFormularzaUs TdataWspolne::get_symbol_for_id(int nr_id)
{
    return dw::readByKey(m_ds, symbole(), nr_id);
}

int TdataWspolne::get_symbole_list(QList<TSymbolFormularzaUs>& lista)
{
    static const QString sql = symbole().select + QStringLiteral(" ORDER BY symbol") + dw::collatePL();
    return dw::readList(m_ds, symbole().cols, sql, {}, lista);
}

bool TdataWspolne::save_symbol_data(TSymbolFormularzaUs& s)
{
    return dw::saveRecord(*this, symbole(), s);
}

bool TdataWspolne::del_symbol_data(int nr_id)
{
    return dw::deleteByKey(m_ds, symbole(), nr_id);
}

// ---- konta_zus ----

int TdataWspolne::get_konta_zus_list(QList<TKontaZus>& lista)
{
    // Unlike the other lists, konta_zus is read without ORDER BY, so rows come in whatever order
    // the database returns.
    return dw::readList(m_ds, kontaZus().cols, kontaZus().select, {}, lista);
}

TKontaZus TdataWspolne::get_konto_zus_for_id(int nr_id)
{
    return dw::readByKey(m_ds, kontaZus(), nr_id);
}

// ---- tb_slowtyt ----

TSlowTyt TdataWspolne::get_slowtyt_for_id(int slow_id)
{
    return dw::readByKey(m_ds, slowtyt(), slow_id);
}

bool TdataWspolne::save_slowtyt_data(TSlowTyt& t)
{
    return dw::saveRecord(*this, slowtyt(), t);
}

bool TdataWspolne::del_slowtyt_data(int slow_id)
{
    return dw::deleteByKey(m_ds, slowtyt(), slow_id);
}

// ---- tb_profilexp ----

TProfilExp TdataWspolne::get_profil_for_id(int prof_id)
{
    return dw::readByKey(m_ds, profil(), prof_id);
}

int TdataWspolne::get_profile_list(QList<TProfilExp>& lista)
{
    // Profiles are sorted by key, not by name, and collatePL() is not appended.
    static const QString sql = profil().select + QStringLiteral(" ORDER BY prof_id");
    return dw::readList(m_ds, profil().cols, sql, {}, lista);
}

bool TdataWspolne::save_profil_data(TProfilExp& p)
{
    return dw::saveRecord(*this, profil(), p);
}

bool TdataWspolne::del_profil_data(int prof_id)
{
    return dw::deleteByKey(m_ds, profil(), prof_id);
}

// ---- tb_kanaltree, tb_kanaltree_towary ----

int TdataWspolne::get_kanaltree_list(QList<TKanalTree>& lista, const QString& tabela)
{
    // An unknown table name empties the list and returns 0, so the caller never keeps rows from an
    // earlier call.
    const dw::Table<TKanalTree>* t = drzewo(tabela);
    if (!t) {
        lista.clear();
        return 0;
    }
    // Rows are ordered by kanal_order, and rows with equal order are ordered by name under
    // collatePL().
    return dw::readList(m_ds, t->cols, t->select + QStringLiteral(" ORDER BY kanal_order, kanal_nazwa") + dw::collatePL(),
                        {}, lista);
}

TKanalTree TdataWspolne::get_kanaltree_for_id(int kanal_id, const QString& tabela)
{
    const dw::Table<TKanalTree>* t = drzewo(tabela);
    if (!t)
        return TKanalTree();
    return dw::readByKey(m_ds, *t, kanal_id);
}

bool TdataWspolne::save_kanaltree_data(TKanalTree& k, const QString& tabela)
{
    const dw::Table<TKanalTree>* t = drzewo(tabela);
    if (!t)
        return false;
    // A nonzero kanal_id is passed to saveRecord as it stands, with the name not trimmed.
    if (k.kanal_id != 0)
        return dw::saveRecord(*this, *t, k);
    // A new node is saved from a copy whose name is trimmed, and only the key is copied back. For
    // example, " Hurt " with kanal_id 0 is stored as "Hurt", and k gets the new kanal_id but keeps
    // " Hurt ". On failure k is left untouched.
    TKanalTree nowy = k;
    nowy.kanal_nazwa = k.kanal_nazwa.trimmed();
    if (!dw::saveRecord(*this, *t, nowy))
        return false;
    k.kanal_id = nowy.kanal_id;
    return true;
}

bool TdataWspolne::del_kanaltree_data(int kanal_id, const QString& tabela)
{
    const dw::Table<TKanalTree>* t = drzewo(tabela);
    if (!t)
        return false;
    return dw::deleteByKey(m_ds, *t, kanal_id);
}

// ---- tb_firma ----

TFirma TdataWspolne::get_firma_data(int firma_id, int which)
{
    // If either argument equals FirmaAktualna, the row with firma_aktualna = 1 is read and the id
    // is ignored. Otherwise the row is read by firma_id.
    if (which == FirmaAktualna || firma_id == FirmaAktualna)
        return dw::readOne(m_ds, firma().cols, dw::selectWhere(firma(), QStringLiteral("WHERE firma_aktualna = ?")), {1});
    return dw::readByKey(m_ds, firma(), firma_id);
}
