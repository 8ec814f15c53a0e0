// Tformularz_podatki_frm: the payment to a tax or customs office (a TPrzelew of kind 2),
// printed on the tax form. The office is an ordinary contractor; the window adds the fields of
// the tax form (identifier and its type, period, form symbol, liability, tax or duty) and the
// tax micro-account worked out from the identifier. It keeps the record's titles as they are.
#pragma once

#include "transfers/oknoprzelewu.h"

#include <optional>

class QComboBox;
class QDate;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class Tformularz_podatki_frm : public OknoPrzelewu {
    Q_OBJECT
public:
    explicit Tformularz_podatki_frm(AppContext& ctx, QWidget* parent = nullptr);

    void set_przelew_data(const TPrzelew& p) override;
    void dsp_data() override;
    void save_data() override;
    // The chosen office (fSelKth) / own company (fSelNaszaFirma) with its default account.
    void dsp_kth();
    void dsp_wystawiajacy() override;
    void laduj_hint();
    // The period a new transfer proposes on the day `dzis`: the month before it (year and
    // number), on a year list that reaches five years past `dzis`. Made with today's date.
    void proponuj_okres(const QDate& dzis);

protected:

private:
    void lista_kth();
    void zmiana_typu_okresu(int pozycja);
    void odswiez_identyfikator();
    void wylicz_mikrorachunek();

    TPrzKth fSelKth;

    QLineEdit* odbiorca_nazwa_edt;
    QLineEdit* odbiorca_nazwacd_edt;
    QLineEdit* odbiorca_rachunek_edt;
    QLineEdit* odbiorca_kodpocz_edt;
    QLineEdit* odb_miejscowosc;
    QPushButton* lista_kth_btn;
    QToolButton* btnListaKontOdb;
    QPushButton* mikrorachunek_btn;
    QLineEdit* odbiorca_id;

    QLineEdit* wyst_nazwacd_edt;
    QLineEdit* wyst_kodp_edt;
    QLineEdit* wyst_miejscowosc_edt;
    QLineEdit* Nip_edt;

    QLineEdit* identyfikator_edt;
    QComboBox* identyfikator_uzup_cmb;
    QComboBox* rok_okres_edt;
    QComboBox* typ_okresu_cmb;
    QComboBox* nr_okresu_edt;
    QLabel* nr_okresu_lbl;
    QComboBox* symbol_formularza_cmb;
    QLineEdit* identyfikacja_zobowiazania_edt;
    QComboBox* ComboBoxPodatekClo;
};

// The tax transfer window on p, modally; the saved transfer after OK, nullopt after Cancel.
// For the slot OknaProgramu::edytuj_przelew (kind 2).
std::optional<TPrzelew> edytuj_przelew_podatkowy(AppContext& ctx, QWidget* owner, const TPrzelew& p);
