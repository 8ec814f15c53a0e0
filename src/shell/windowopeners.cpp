#include "windowopeners.h"

#include "frmabout.h"
#include "frmarchiwum.h"
#include "frmbazadanych.h"
#include "frmprzeniesieniedanych.h"
#include "frmuzytkownicymaster.h"
#include "ustawienia_frm.h"
#include "ui/appcontext.h"
#include "ui/dialogrunner.h"

void WindowOpeners::open(Okno okno, QWidget* owner, int akcja) const
{
    auto it = m_openers.find(okno);
    if (it != m_openers.end() && it->second)
        it->second(owner, akcja);
}

WindowOpeners okna_programu(AppContext& ctx)
{
    WindowOpeners w;
    w.set(Okno::BazaDanych, [&ctx](QWidget* owner, int) {
        TfrmBazaDanych okno(ctx.folder, owner);
        DialogRunner::exec(okno);
    });
    w.set(Okno::OProgramie, [&ctx](QWidget* owner, int) {
        frmAbout okno(ctx.folder, owner);
        DialogRunner::exec(okno);
    });
    w.set(Okno::Uzytkownicy, [&ctx](QWidget* owner, int) {
        TfrmUzytkownicyMaster okno(*ctx.ds, *ctx.dw, owner);
        DialogRunner::exec(okno);
    });
    w.set(Okno::Archiwum, [&ctx](QWidget* owner, int) { TfrmArchiwum okno(ctx.folder, *ctx.cn, owner); DialogRunner::exec(okno); });
    w.set(Okno::PrzeniesienieDanych, [&ctx](QWidget* owner, int) { TfrmPrzeniesienieDanych okno(*ctx.dw, owner); DialogRunner::exec(okno); });
    w.set(Okno::Ustawienia, [&ctx](QWidget* owner, int) { Tustawienia_frm okno(ctx.folder, *ctx.dw, owner); DialogRunner::exec(okno); });
    return w;
}
