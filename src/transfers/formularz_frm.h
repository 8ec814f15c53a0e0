// Tformularz_frm: the bank transfer / cash deposit window. Edits one TPrzelew of kind 0,
// saves it into kartoteka (or as a recurring template), prints it, picks the parties, their
// accounts and a title through the windows of other subsystems (ctx.okna).
#pragma once

#include "domain/records.h"
#include "ui/appcontext.h"

#include <QDialog>

#include <optional>

class KwotaEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class Tformularz_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tformularz_frm(AppContext& ctx, QWidget* parent = nullptr);

    // The record to edit (nr_id 0: a new transfer); a stored one also loads its parties.
    void set_przelew_data(const TPrzelew& p);
    // The record as last taken from the controls, with the nr_id a save assigned.
    TPrzelew get_sel_przelew() const { return fSel_Item; }

    // Record -> controls.
    void dsp_data();
    // Controls -> record, print-only fields included.
    void save_data();
    // The chosen contractor (fSelKth) / own company (fSelNaszaFirma) with its default account.
    void dsp_kth();
    void dsp_wystawiajacy();
    void laduj_hint();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void wypelnij_waluty();
    void drukuj();
    void zapisz();
    void do_cyklicznych();
    // Saves fSel_Item after save_data and the copy rule; on failure the record goes back to
    // how it was so that another press behaves as the first.
    bool zapisz_rekord(const TPrzelew& przed);
    void lista_kth();
    void lista_firm();
    void lista_kont(QLineEdit* idEdit, QLineEdit* rachunekEdit, int wlasciciel);
    void slownik_tytulow();
    void dodaj_do_slownika();
    void opisy_znacznikow();
    void zamien_konta();

    AppContext& m_ctx;
    TPrzelew fSel_Item;
    TPrzKth fSelKth;
    TPrzKth fSelNaszaFirma;
    bool m_pokazane = false;

    QDateEdit* data_edt;
    QComboBox* waluta_cmb;
    QRadioButton* przelew_rbtn;
    QRadioButton* wplata_rbtn;
    QCheckBox* drukujdate_chbox;
    QCheckBox* drukuj_kwote_cmb;
    QCheckBox* zatwierdz_check;
    QCheckBox* zapisz_jako_nowe_check;
    QComboBox* znacznik_cmb;
    QPushButton* znaczniki_btn;

    QLineEdit* odbiorca_nazwa_edt;
    QLineEdit* odbiorca_rachunek_edt;
    QLineEdit* odb_adres_edt;
    QLineEdit* odbiorca_kodpocz_edt;
    QLineEdit* odb_miejscowosc;
    QPushButton* lista_kth_btn;
    QToolButton* btnListaKontOdb;
    QPushButton* dekoduj_adres_odb_btn;
    QLineEdit* odb_skrot_edt;
    QLineEdit* odbiorca_id;

    QLineEdit* wyst_nazwa_edt;
    QLineEdit* wyst_rachunek_edt;
    QLineEdit* wyst_adres_edt;
    QLineEdit* wyst_kodp_edt;
    QLineEdit* wyst_miejscowosc_edt;
    QPushButton* lista_firm_wlasnych_btn;
    QToolButton* btnListaKontWyst;
    QPushButton* dekoduj_adres_wystawiajacy_btn;
    QLineEdit* wyst_skrot_edt;
    QLineEdit* wyst_id;

    QLineEdit* tytulem_edt;
    QLineEdit* tytulemcd_edt;
    KwotaEdit* kwota_edt;
    QPushButton* slownik_tytulow_btn;
    QPushButton* dodaj_do_slownika_btn;
    QLineEdit* uwagi_tekst;

    QPushButton* drukuj_btn;
    QPushButton* zapisz_btn;
    QPushButton* kalkulator_btn;
    QPushButton* zamien_konta_btn;
    QPushButton* do_cyklicznych_btn;
    QPushButton* wyjscie_btn;
};

// The bank transfer window on p, modally; the saved transfer after OK, nullopt after Cancel.
// For the slot OknaProgramu::edytuj_przelew (kind 0).
std::optional<TPrzelew> edytuj_przelew_bankowy(AppContext& ctx, QWidget* owner, const TPrzelew& p);
