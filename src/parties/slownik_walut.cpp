/*
 * Adapts the shared dictionary windows to currencies, keyed by nr_id and filtered on the start of
 * the symbol, and turns on the default-currency button. The second list column shows the default
 * entry as a picture. Besides the usual callbacks, which use a one-edit Twaluta_detail_frm, this
 * class overrides ustaw_domyslny, which the base class leaves empty.
 */
#include "slownik_walut.h"

#include "store/datawspolne.h"
#include "store/dataset.h"
#include "ui/appcontext.h"
#include "ui/dialogrunner.h"

#include <QLineEdit>

namespace {

UstawieniaSlownika ustawienia()
{
    UstawieniaSlownika u;
    u.objectName = QStringLiteral("waluta_master_frm");
    u.caption = QStringLiteral("Waluty");
    u.lista = TGlAdoDs_mod::ListaSlownika::Waluty;
    u.poleKlucza = QStringLiteral("nr_id");
    u.poleFiltra = QStringLiteral("symbol");
    // The second column reads the domyslna field under the title Domyślna, and obrazekDomyslnej
    // draws it as a picture.
    KolumnaSlownika domyslna{QStringLiteral("Domyślna"), QStringLiteral("domyslna"), 100};
    domyslna.obrazekDomyslnej = true;
    u.kolumny = {{QString(), QStringLiteral("symbol"), 100, true}, domyslna};
    u.przyciskDomyslna = true;
    u.uzyjCaption = QStringLiteral("Użyj [CTRL+INS]");
    u.maksymalizuj = true;
    return u;
}

} // namespace

Twaluta_master_frm::Twaluta_master_frm(AppContext& ctx, QWidget* parent)
    : SlownikMaster(ctx, ustawienia(), parent)
{
}

int Twaluta_master_frm::dodaj_wpis()
{
    // A new currency is never the default by itself.
    Twaluta_detail_frm karta(m_ctx, this);
    karta.set_sel_item(TWaluta());
    if (DialogRunner::exec(karta) != QDialog::Accepted)
        return 0;
    return karta.get_sel_item().nr_id;
}

bool Twaluta_master_frm::edytuj_wpis(int klucz)
{
    Twaluta_detail_frm karta(m_ctx, this);
    // The card starts from the symbol the store holds now, not from the grid row.
    karta.set_sel_item(m_ctx.dw->get_waluta_for_id(klucz));
    return DialogRunner::exec(karta) == QDialog::Accepted;
}

void Twaluta_master_frm::usun_wpis(int klucz)
{
    m_ctx.dw->del_waluta_data(klucz);
}

void Twaluta_master_frm::wybierz_wpis(int klucz)
{
    // Key 0 means the list showed no rows, and the choice is then an empty currency.
    fSelwaluta = klucz != 0 ? m_ctx.dw->get_waluta_for_id(klucz) : TWaluta();
}

void Twaluta_master_frm::ustaw_domyslny(int klucz)
{
    m_ctx.dw->set_waluta_domyslna(klucz, 1);
}

Twaluta_detail_frm::Twaluta_detail_frm(AppContext& ctx, QWidget* parent)
    : SlownikDetail(ctx, QStringLiteral("waluta_detail_frm"), QStringLiteral("Waluta"), QStringLiteral("Waluta"),
                    {{QStringLiteral("edtWaluta"), QStringLiteral("Waluta"), 150}},
                    QStringLiteral("Nazwa waluty nie może być pusta"), parent)
{
}

void Twaluta_detail_frm::set_sel_item(const TWaluta& w)
{
    fsel_item = w;
    // A new currency (key 0) opens with an empty edit.
    pole(0)->setText(w.nr_id != 0 ? w.symbol : QString());
}

void Twaluta_detail_frm::save_data()
{
    // As typed, a leading blank included.
    fsel_item.symbol = pole(0)->text();
}

bool Twaluta_detail_frm::zapisz_rekord()
{
    // A false result from the store keeps the card open.
    return m_ctx.dw->save_waluta_data(fsel_item);
}
