/*
 * Adapts the shared dictionary windows to tax form symbols and supplies the record callbacks they
 * call. The list runs the symbol query, keys its rows by nr_id and filters on the start of the
 * symbol. Adding and editing open a TSymbol_form_us_detail_frm with one edit; after OK the card
 * holds the saved record. Using a row copies the stored record into fSelsymbol.
 */
#include "slownik_symboli.h"

#include "store/datawspolne.h"
#include "store/dataset.h"
#include "ui/appcontext.h"
#include "ui/dialogrunner.h"

#include <QLineEdit>

namespace {

UstawieniaSlownika ustawienia()
{
    UstawieniaSlownika u;
    u.objectName = QStringLiteral("Symbol_form_us_master_frm");
    u.caption = QStringLiteral("Symbol formularza Podatki");
    u.lista = TGlAdoDs_mod::ListaSlownika::SymboleFormularzaUs;
    u.poleKlucza = QStringLiteral("nr_id");
    u.poleFiltra = QStringLiteral("symbol");
    // One bold column with no title. Since klawiszeTytulow stays false, Ctrl+Enter edits here and
    // only the button uses.
    u.kolumny = {{QString(), QStringLiteral("symbol"), 100, true}};
    u.uzyjCaption = QStringLiteral("Użyj [CTRL+INS]");
    u.maksymalizuj = true;
    return u;
}

} // namespace

TSymbol_form_us_master_frm::TSymbol_form_us_master_frm(AppContext& ctx, QWidget* parent)
    : SlownikMaster(ctx, ustawienia(), parent)
{
}

int TSymbol_form_us_master_frm::dodaj_wpis()
{
    TSymbol_form_us_detail_frm karta(m_ctx, this);
    // A default record has key 0, so the card opens with an empty edit.
    karta.set_sel_item(TSymbolFormularzaUs());
    if (DialogRunner::exec(karta) != QDialog::Accepted)
        return 0;
    return karta.get_sel_item().nr_id;
}

bool TSymbol_form_us_master_frm::edytuj_wpis(int klucz)
{
    TSymbol_form_us_detail_frm karta(m_ctx, this);
    // The card gets the record as the store holds it now, not the grid row.
    karta.set_sel_item(m_ctx.dw->get_symbol_for_id(klucz));
    return DialogRunner::exec(karta) == QDialog::Accepted;
}

void TSymbol_form_us_master_frm::usun_wpis(int klucz)
{
    m_ctx.dw->del_symbol_data(klucz);
}

void TSymbol_form_us_master_frm::wybierz_wpis(int klucz)
{
    // Key 0 means the list showed no rows, and the choice is then an empty record.
    fSelsymbol = klucz != 0 ? m_ctx.dw->get_symbol_for_id(klucz) : TSymbolFormularzaUs();
}

TSymbol_form_us_detail_frm::TSymbol_form_us_detail_frm(AppContext& ctx, QWidget* parent)
    : SlownikDetail(ctx, QStringLiteral("Symbol_form_us_detail_frm"), QStringLiteral("Symbol"),
                    QStringLiteral("Symbol formularza"), {{QStringLiteral("edtSymbol"), QStringLiteral("Symbol"), 150}},
                    QStringLiteral("Symbol formularza nie może być pusty"), parent)
{
}

void TSymbol_form_us_detail_frm::set_sel_item(const TSymbolFormularzaUs& s)
{
    fsel_item = s;
    // With key 0 the edit stays blank even if the record carries a symbol.
    pole(0)->setText(s.nr_id != 0 ? s.symbol : QString());
}

void TSymbol_form_us_detail_frm::save_data()
{
    fsel_item.symbol = pole(0)->text();
}

bool TSymbol_form_us_detail_frm::zapisz_rekord()
{
    return m_ctx.dw->save_symbol_data(fsel_item);
}
