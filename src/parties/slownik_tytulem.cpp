/*
 * Adapts the shared dictionary windows to payment titles, keyed by slow_id and filtered on the
 * start of the first line, and supplies their record callbacks. The entry card has two edits, one
 * for the title and one for its continuation. dsp_data fills them from fsel_item and save_data
 * copies them back. zapisz_rekord hands the record to the store, and the store's result decides
 * whether the card closes.
 */
#include "slownik_tytulem.h"

#include "store/datawspolne.h"
#include "store/dataset.h"
#include "ui/appcontext.h"
#include "ui/dialogrunner.h"

#include <QLineEdit>

namespace {

UstawieniaSlownika ustawienia()
{
    UstawieniaSlownika u;
    u.objectName = QStringLiteral("frmSlownikTytulemMaster");
    u.caption = QStringLiteral("Słownik tytułów wpłaty");
    u.lista = TGlAdoDs_mod::ListaSlownika::Tytuly;
    u.poleKlucza = QStringLiteral("slow_id");
    u.poleFiltra = QStringLiteral("slow_tytulem");
    // Both lines are shown 300 wide and only the first is bold. klawiszeTytulow turns on the title
    // keys and use by double-click.
    u.kolumny = {{QStringLiteral("Tytułem"), QStringLiteral("slow_tytulem"), 300, true},
                 {QStringLiteral("Tytułem Cd."), QStringLiteral("slow_tytulemcd"), 300}};
    u.uzyjCaption = QStringLiteral("Użyj [CTRL+ENTER]");
    u.klawiszeTytulow = true;
    return u;
}

} // namespace

TfrmSlownikTytulemMaster::TfrmSlownikTytulemMaster(AppContext& ctx, QWidget* parent)
    : SlownikMaster(ctx, ustawienia(), parent)
{
}

int TfrmSlownikTytulemMaster::dodaj_wpis()
{
    TfrmSlownikTytulemDetail karta(m_ctx, this);
    // A default title has key 0, so both edits start empty.
    karta.set_sel_item(TSlowTyt());
    if (DialogRunner::exec(karta) != QDialog::Accepted)
        return 0;
    return karta.get_sel_item().slow_id;
}

bool TfrmSlownikTytulemMaster::edytuj_wpis(int klucz)
{
    TfrmSlownikTytulemDetail karta(m_ctx, this);
    karta.set_sel_item(m_ctx.dw->get_slowtyt_for_id(klucz));
    return DialogRunner::exec(karta) == QDialog::Accepted;
}

void TfrmSlownikTytulemMaster::usun_wpis(int klucz)
{
    m_ctx.dw->del_slowtyt_data(klucz);
}

void TfrmSlownikTytulemMaster::wybierz_wpis(int klucz)
{
    // With no rows shown the key is 0, and the picker then returns an empty title rather than
    // nullopt.
    fSelSlowTyt = klucz != 0 ? m_ctx.dw->get_slowtyt_for_id(klucz) : TSlowTyt();
}

// Only the first edit is checked for blank, so a title may be saved with an empty continuation
// line.
TfrmSlownikTytulemDetail::TfrmSlownikTytulemDetail(AppContext& ctx, QWidget* parent)
    : SlownikDetail(ctx, QStringLiteral("frmSlownikTytulemDetail"), QStringLiteral("Tytułem słownik"),
                    QStringLiteral("Tytułem"),
                    {{QStringLiteral("edtTytulem"), QStringLiteral("Tytułem"), 100},
                     {QStringLiteral("edtTytulemCd"), QStringLiteral("Tytułem cd."), 100}},
                    QStringLiteral("Wypełnij przynajmnien Tytułem"), parent)
{
}

void TfrmSlownikTytulemDetail::set_sel_item(const TSlowTyt& t)
{
    fsel_item = t;
    dsp_data();
}

void TfrmSlownikTytulemDetail::dsp_data()
{
    // For key 0 (a new title) any text the record carries is not shown, in either edit.
    pole(0)->setText(fsel_item.slow_id != 0 ? fsel_item.slow_tytulem : QString());
    pole(1)->setText(fsel_item.slow_id != 0 ? fsel_item.slow_tytulemcd : QString());
}

void TfrmSlownikTytulemDetail::save_data()
{
    // As typed: the transfer windows copy the lines exactly.
    fsel_item.slow_tytulem = pole(0)->text();
    fsel_item.slow_tytulemcd = pole(1)->text();
}

bool TfrmSlownikTytulemDetail::zapisz_rekord()
{
    // The store's result goes back unchanged; false keeps the card open with what was typed.
    return m_ctx.dw->save_slowtyt_data(fsel_item);
}
