/*
 * Each function builds its window on the stack, runs it modally through DialogRunner and destroys
 * it on return. Only wybierz_tytul and opisy_znacznikow report how the window closed.
 */
#include "slowniki.h"

#include "opisznacznikow.h"
#include "slownik_symboli.h"
#include "slownik_tytulem.h"
#include "slownik_walut.h"
#include "ui/dialogrunner.h"

std::optional<TSlowTyt> wybierz_tytul(AppContext& ctx, QWidget* owner)
{
    TfrmSlownikTytulemMaster okno(ctx, owner);
    // Any close other than Accepted counts as no choice.
    if (DialogRunner::exec(okno) != QDialog::Accepted)
        return std::nullopt;
    return okno.get_sel_slowtyt();
}

void slownik_tytulow(AppContext& ctx, QWidget* owner)
{
    TfrmSlownikTytulemMaster okno(ctx, owner);
    DialogRunner::exec(okno);
}

bool opisy_znacznikow(AppContext& ctx, QWidget* owner, int kategoria)
{
    TfrmOpisZnacznikow okno(ctx, owner);
    // The category is set before the run so the window opens on it.
    okno.set_rodzaj_slownika(kategoria);
    return DialogRunner::exec(okno) == QDialog::Accepted;
}

void slownik_walut(AppContext& ctx, QWidget* owner)
{
    Twaluta_master_frm okno(ctx, owner);
    DialogRunner::exec(okno);
}

void slownik_symboli(AppContext& ctx, QWidget* owner)
{
    TSymbol_form_us_master_frm okno(ctx, owner);
    DialogRunner::exec(okno);
}
