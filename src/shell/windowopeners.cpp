/*
 * Builds the registry of windows the main window opens, and fills ctx.okna with the hooks other
 * subsystems use to open each other's windows. okna_programu first sets those hooks, then
 * registers one opener per Okno value. Every lambda holds ctx by reference, so ctx must outlive
 * both the returned registry and the hooks. Openers that build a dialog here create it on the
 * stack and run it through DialogRunner::exec, so the dialog is destroyed when exec returns.
 */
#include "windowopeners.h"

#include "frmabout.h"
#include "frmarchiwum.h"
#include "frmbazadanych.h"
#include "frmprzeniesieniedanych.h"
#include "frmuzytkownicymaster.h"
#include "ustawienia_frm.h"
#include "export_ui/listaprofiliexportu.h"
#include "parties/firmamaster.h"
#include "parties/kthprz_master_frm.h"
#include "parties/listakont.h"
#include "parties/slowniki.h"
#include "printing_ui/drukuj_frm.h"
#include "printing_ui/ustawieniaprzelew_frm.h"
#include "transfers/bialalista_frm.h"
#include "transfers/creatorformularz_frm.h"
#include "transfers/fakturyksef_frm.h"
#include "transfers/creatorformularz_zus_frm.h"
#include "transfers/formularz_frm.h"
#include "transfers/formularz_podatki_frm.h"
#include "transfers/formularz_zus_2018_frm.h"
#include "transfers/formularz_zus_frm.h"
#include "transfers/przelewlistmaster_frm.h"
#include "ui/appcontext.h"
#include "ui/dialogrunner.h"

void WindowOpeners::open(Okno okno, QWidget* owner, int akcja) const
{
    // An opener stored as an empty std::function is skipped too, so has() can report true for a
    // window that open() then ignores.
    auto it = m_openers.find(okno);
    if (it != m_openers.end() && it->second)
        it->second(owner, akcja);
}

namespace {

// Windows that windows of other subsystems open (ui/okna.h).
void polacz_okna(AppContext& ctx)
{
    OknaProgramu& o = ctx.okna;
    // The transfer kind picks the form: 0 bank, 1 ZUS, 2 tax, 3 ZUS 2018. Any other kind returns
    // nullopt, which the caller receives the same way as a cancelled edit.
    o.edytuj_przelew = [&ctx](QWidget* owner, const TPrzelew& p) -> std::optional<TPrzelew> {
        switch (p.rodzaj_przelewu) {
        case 0:
            return edytuj_przelew_bankowy(ctx, owner, p);
        case 1:
            return edytuj_przelew_zus(ctx, owner, p);
        case 2:
            return edytuj_przelew_podatkowy(ctx, owner, p);
        case 3:
            return edytuj_przelew_zus_2018(ctx, owner, p);
        default:
            return std::nullopt;
        }
    };
    o.wystaw_dla_wielu = [&ctx](QWidget* owner, const QList<TPrzKth>& lista, int rodzaj) {
        // Only kind 1 issues ZUS transfers for the whole list. Every other value, including 2 and
        // 3, issues bank transfers.
        if (rodzaj == 1)
            wystaw_przelew_zus(ctx, owner, lista);
        else
            wystaw_przelewy_bankowe(ctx, owner, lista);
    };
    // "Użyj" on an empty list closes with OK but chooses nobody: the caller keeps what it shows.
    o.wybierz_kontrahenta = [&ctx](QWidget* owner, const QString& nazwa) {
        auto k = wybierz_kontrahenta(ctx, owner, nazwa);
        return k && k->ID1 != 0 ? k : std::nullopt;
    };
    o.wybierz_firme = [&ctx](QWidget* owner, const QString& nazwa) {
        auto f = wybierz_firme(ctx, owner, nazwa);
        // Own firms follow the same rule as contractors: a result whose ID1 is 0 comes back as
        // nullopt.
        return f && f->ID1 != 0 ? f : std::nullopt;
    };
    o.wybierz_rachunek = [&ctx](QWidget* owner, int wlasciciel, int id, int zus) {
        return wybierz_rachunek(ctx, owner, wlasciciel, id, zus);
    };
    o.wybierz_tytul = [&ctx](QWidget* owner) { return wybierz_tytul(ctx, owner); };
    o.opisy_znacznikow = [&ctx](QWidget* owner, int kategoria) { return opisy_znacznikow(ctx, owner, kategoria); };
    o.slownik_walut = [&ctx](QWidget* owner) { slownik_walut(ctx, owner); };
    o.slownik_symboli = [&ctx](QWidget* owner) { slownik_symboli(ctx, owner); };
    o.drukuj_przelew = [&ctx](QWidget* owner, const TPrzelew& p) { drukuj_przelew(ctx, owner, p); };
    o.drukuj_przelewy = [&ctx](QWidget* owner, const QList<TPrzelew>& l) { drukuj_przelewy(ctx, owner, l); };
    o.drukuj_zestawienie = [&ctx](QWidget* owner, const QList<TPrzelew>& w, const TParZbiorowka& par) {
        drukuj_zestawienie(ctx, owner, w, par);
    };
    o.drukuj_zbiorowke = [&ctx](QWidget* owner, const QList<TPrzelew>& w, const TParZbiorowka& par) {
        drukuj_zbiorowke(ctx, owner, w, par);
    };
    o.drukuj_dane_osobowe = [&ctx](QWidget* owner, const QList<TPrzKth>& l) { drukuj_dane_osobowe(ctx, owner, l); };
    o.eksportuj_przelewy = [&ctx](QWidget* owner, const QList<TPrzelew>& w) { eksportuj_przelewy(ctx, owner, w); };
}

} // namespace

WindowOpeners okna_programu(AppContext& ctx)
{
    // The hooks live in ctx rather than in the returned registry, so they stay set even if the
    // registry is dropped. Calling okna_programu again reassigns them.
    polacz_okna(ctx);
    WindowOpeners w;
    // Only the transfer list and the invoice register receive akcja. The other openers ignore it,
    // matching the 0 that open() passes by default.
    w.set(Okno::ListaPrzelewow, [&ctx](QWidget* owner, int akcja) { otworz_liste_przelewow(ctx, owner, akcja); });
    w.set(Okno::FakturyKsef, [&ctx](QWidget* owner, int akcja) { otworz_faktury_ksef(ctx, owner, akcja); });
    w.set(Okno::Kontrahenci, [&ctx](QWidget* owner, int) { kartoteka_kontrahentow(ctx, owner); });
    w.set(Okno::FirmyWlasne, [&ctx](QWidget* owner, int) { firmy_wlasne(ctx, owner); });
    w.set(Okno::SlownikTytulem, [&ctx](QWidget* owner, int) { slownik_tytulow(ctx, owner); });
    w.set(Okno::UstawieniaPrzelew, [&ctx](QWidget* owner, int) { ustawienia_przelewu(ctx, owner); });
    w.set(Okno::BazaDanych, [&ctx](QWidget* owner, int) {
        TfrmBazaDanych okno(ctx.folder, owner);
        DialogRunner::exec(okno);
    });
    w.set(Okno::BialaLista, [&ctx](QWidget* owner, int) {
        TfrmBialaLista okno(ctx, owner);
        DialogRunner::exec(okno);
    });
    w.set(Okno::OProgramie, [&ctx](QWidget* owner, int) {
        frmAbout okno(ctx.folder, owner);
        DialogRunner::exec(okno);
    });
    w.set(Okno::Uzytkownicy, [&ctx](QWidget* owner, int) {
        // ctx.ds and ctx.dw are dereferenced when the window opens, not when it is registered, so
        // both must be set before the first open.
        TfrmUzytkownicyMaster okno(*ctx.ds, *ctx.dw, owner);
        DialogRunner::exec(okno);
    });
    // Takes the live connection ctx.cn so the archive window can work on the open database. It
    // must be non-null at open time.
    w.set(Okno::Archiwum, [&ctx](QWidget* owner, int) { TfrmArchiwum okno(ctx.folder, *ctx.cn, owner); DialogRunner::exec(okno); });
    w.set(Okno::PrzeniesienieDanych, [&ctx](QWidget* owner, int) { TfrmPrzeniesienieDanych okno(*ctx.dw, owner); DialogRunner::exec(okno); });
    w.set(Okno::Ustawienia, [&ctx](QWidget* owner, int) { Tustawienia_frm okno(ctx.folder, *ctx.dw, owner); DialogRunner::exec(okno); });
    return w;
}
