// The payment title dictionary (tb_slowtyt): the list "Słownik tytułów wpłaty" and the entry
// window "Tytułem słownik". The transfer windows copy the chosen title's two lines.
#pragma once

#include "domain/records.h"
#include "parties/slownik.h"

class TfrmSlownikTytulemMaster : public SlownikMaster {
    Q_OBJECT
public:
    TfrmSlownikTytulemMaster(AppContext& ctx, QWidget* parent = nullptr);

    // The entry chosen with "Użyj"; valid after the window closed with OK.
    TSlowTyt get_sel_slowtyt() const { return fSelSlowTyt; }

protected:
    int dodaj_wpis() override;
    bool edytuj_wpis(int klucz) override;
    void usun_wpis(int klucz) override;
    void wybierz_wpis(int klucz) override;

private:
    TSlowTyt fSelSlowTyt;
};

class TfrmSlownikTytulemDetail : public SlownikDetail {
    Q_OBJECT
public:
    TfrmSlownikTytulemDetail(AppContext& ctx, QWidget* parent = nullptr);

    // The title to edit; key 0 for a new one.
    void set_sel_item(const TSlowTyt& t);
    // The saved title with its key; read after the window closed with OK.
    TSlowTyt get_sel_item() const { return fsel_item; }

protected:
    void save_data() override;
    bool zapisz_rekord() override;

private:
    void dsp_data();

    TSlowTyt fsel_item;
};
