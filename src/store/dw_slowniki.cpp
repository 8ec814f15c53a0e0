// Dictionaries and settings tables: currencies, tax form symbols, ZUS accounts, payment titles,
// export profiles, the group trees and the company data of invoices.
#include "dw_ops.h"

namespace {

const QString kWaluty = QStringLiteral("waluty");
const QString kSymbole = QStringLiteral("symbolformularzaus");
const QString kKontaZus = QStringLiteral("konta_zus");
const QString kSlowTyt = QStringLiteral("tb_slowtyt");
const QString kProfil = QStringLiteral("tb_profilexp");
const QString kFirma = QStringLiteral("tb_firma");

// The table name of a group tree is an argument: only the two trees may be named, so no
// caller can put other text into a statement.
QString drzewo(const QString& tabela)
{
    if (tabela.compare(TdataWspolne::KanalTreeKontrahenci, Qt::CaseInsensitive) == 0)
        return TdataWspolne::KanalTreeKontrahenci;
    if (tabela.compare(TdataWspolne::KanalTreeTowary, Qt::CaseInsensitive) == 0)
        return TdataWspolne::KanalTreeTowary;
    return {};
}

} // namespace

// ---- waluty ----

TWaluta TdataWspolne::get_waluta_for_id(int nr_id)
{
    return dw::readByKey(m_ds, kWaluty, dw::waluty(), nr_id);
}

int TdataWspolne::get_waluty_list(QList<TWaluta>& lista)
{
    return dw::readList(m_ds, dw::waluty(),
                        dw::selectSql(kWaluty, dw::waluty()) + QStringLiteral(" ORDER BY symbol") + dw::collatePL(), {},
                        lista);
}

bool TdataWspolne::save_waluta_data(TWaluta& w)
{
    return dw::saveRecord(*this, kWaluty, kWaluty, dw::waluty(), w);
}

bool TdataWspolne::del_waluta_data(int nr_id)
{
    return dw::deleteByKey(m_ds, kWaluty, dw::waluty(), nr_id);
}

bool TdataWspolne::set_waluta_domyslna(int nr_id, int value)
{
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
    return dw::readByKey(m_ds, kSymbole, dw::symbole(), nr_id);
}

int TdataWspolne::get_symbole_list(QList<TSymbolFormularzaUs>& lista)
{
    return dw::readList(m_ds, dw::symbole(),
                        dw::selectSql(kSymbole, dw::symbole()) + QStringLiteral(" ORDER BY symbol") + dw::collatePL(),
                        {}, lista);
}

bool TdataWspolne::save_symbol_data(TSymbolFormularzaUs& s)
{
    return dw::saveRecord(*this, kSymbole, kSymbole, dw::symbole(), s);
}

bool TdataWspolne::del_symbol_data(int nr_id)
{
    return dw::deleteByKey(m_ds, kSymbole, dw::symbole(), nr_id);
}

// ---- konta_zus ----

int TdataWspolne::get_konta_zus_list(QList<TKontaZus>& lista)
{
    return dw::readList(m_ds, dw::kontaZus(), dw::selectSql(kKontaZus, dw::kontaZus()), {}, lista);
}

TKontaZus TdataWspolne::get_konto_zus_for_id(int nr_id)
{
    return dw::readByKey(m_ds, kKontaZus, dw::kontaZus(), nr_id);
}

// ---- tb_slowtyt ----

TSlowTyt TdataWspolne::get_slowtyt_for_id(int slow_id)
{
    return dw::readByKey(m_ds, kSlowTyt, dw::slowtyt(), slow_id);
}

bool TdataWspolne::save_slowtyt_data(TSlowTyt& t)
{
    return dw::saveRecord(*this, kSlowTyt, kSlowTyt, dw::slowtyt(), t);
}

bool TdataWspolne::del_slowtyt_data(int slow_id)
{
    return dw::deleteByKey(m_ds, kSlowTyt, dw::slowtyt(), slow_id);
}

// ---- tb_profilexp ----

TProfilExp TdataWspolne::get_profil_for_id(int prof_id)
{
    return dw::readByKey(m_ds, kProfil, dw::profilexp(), prof_id);
}

bool TdataWspolne::save_profil_data(TProfilExp& p)
{
    return dw::saveRecord(*this, kProfil, kProfil, dw::profilexp(), p);
}

bool TdataWspolne::del_profil_data(int prof_id)
{
    return dw::deleteByKey(m_ds, kProfil, dw::profilexp(), prof_id);
}

// ---- tb_kanaltree, tb_kanaltree_towary ----

int TdataWspolne::get_kanaltree_list(QList<TKanalTree>& lista, const QString& tabela)
{
    const QString t = drzewo(tabela);
    if (t.isEmpty()) {
        lista.clear();
        return 0;
    }
    return dw::readList(m_ds, dw::kanaltree(),
                        dw::selectSql(t, dw::kanaltree()) + QStringLiteral(" ORDER BY kanal_order, kanal_nazwa")
                            + dw::collatePL(),
                        {}, lista);
}

TKanalTree TdataWspolne::get_kanaltree_for_id(int kanal_id, const QString& tabela)
{
    const QString t = drzewo(tabela);
    if (t.isEmpty())
        return TKanalTree();
    return dw::readByKey(m_ds, t, dw::kanaltree(), kanal_id);
}

bool TdataWspolne::save_kanaltree_data(TKanalTree& k, const QString& tabela)
{
    const QString t = drzewo(tabela);
    if (t.isEmpty())
        return false;
    if (k.kanal_id != 0)
        return dw::saveRecord(*this, t, t, dw::kanaltree(), k);
    TKanalTree nowy = k;
    nowy.kanal_nazwa = k.kanal_nazwa.trimmed();
    if (!dw::saveRecord(*this, t, t, dw::kanaltree(), nowy))
        return false;
    k.kanal_id = nowy.kanal_id;
    return true;
}

bool TdataWspolne::del_kanaltree_data(int kanal_id, const QString& tabela)
{
    const QString t = drzewo(tabela);
    if (t.isEmpty())
        return false;
    return dw::deleteByKey(m_ds, t, dw::kanaltree(), kanal_id);
}

// ---- tb_firma ----

TFirma TdataWspolne::get_firma_data(int firma_id, int which)
{
    if (which == FirmaAktualna || firma_id == FirmaAktualna)
        return dw::readOne(m_ds, dw::firma(),
                           dw::selectWhere(kFirma, dw::firma(), QStringLiteral("WHERE firma_aktualna = ?")), {1});
    return dw::readByKey(m_ds, kFirma, dw::firma(), firma_id);
}
