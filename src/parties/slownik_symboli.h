// The tax form symbol dictionary (symbolformularzaus): the list "Symbol formularza Podatki" and
// the entry window "Symbol". The tax transfer window offers these symbols.
#pragma once

#include "domain/records.h"
#include "parties/slownik.h"

class TSymbol_form_us_master_frm : public SlownikMaster {
    Q_OBJECT
public:
    TSymbol_form_us_master_frm(AppContext& ctx, QWidget* parent = nullptr);

    // The symbol chosen with "Użyj"; valid after the window closed with OK.
    TSymbolFormularzaUs get_sel_symbol() const { return fSelsymbol; }

protected:
    int dodaj_wpis() override;
    bool edytuj_wpis(int klucz) override;
    void usun_wpis(int klucz) override;
    void wybierz_wpis(int klucz) override;

private:
    TSymbolFormularzaUs fSelsymbol;
};

class TSymbol_form_us_detail_frm : public SlownikDetail {
    Q_OBJECT
public:
    TSymbol_form_us_detail_frm(AppContext& ctx, QWidget* parent = nullptr);

    void set_sel_item(const TSymbolFormularzaUs& s);
    TSymbolFormularzaUs get_sel_item() const { return fsel_item; }

protected:
    void save_data() override;
    bool zapisz_rekord() override;

private:
    TSymbolFormularzaUs fsel_item;
};
