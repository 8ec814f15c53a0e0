// The currency dictionary (waluty): the list "Waluty" with the default-currency switch and the
// entry window "Waluta". The transfer windows offer these symbols, the default one first.
#pragma once

#include "domain/records.h"
#include "parties/slownik.h"

class Twaluta_master_frm : public SlownikMaster {
    Q_OBJECT
public:
    Twaluta_master_frm(AppContext& ctx, QWidget* parent = nullptr);

    // The currency chosen with "Użyj"; valid after the window closed with OK.
    TWaluta get_sel_waluta() const { return fSelwaluta; }

protected:
    int dodaj_wpis() override;
    bool edytuj_wpis(int klucz) override;
    void usun_wpis(int klucz) override;
    void wybierz_wpis(int klucz) override;
    // Makes that currency the only default one.
    void ustaw_domyslny(int klucz) override;

private:
    TWaluta fSelwaluta;
};

class Twaluta_detail_frm : public SlownikDetail {
    Q_OBJECT
public:
    Twaluta_detail_frm(AppContext& ctx, QWidget* parent = nullptr);

    void set_sel_item(const TWaluta& w);
    TWaluta get_sel_item() const { return fsel_item; }

protected:
    void save_data() override;
    bool zapisz_rekord() override;

private:
    TWaluta fsel_item;
};
