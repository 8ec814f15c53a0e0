// OknoPrzelewu: what every transfer window shares (bank, ZUS up to 2017, ZUS from 2018, tax).
// The record being edited; the row of date, currency, transfer/deposit, print options and
// marker; amount and notes; the issuer (own company) with its pickers; the buttons on the right
// with the save rule, the copy into the recurring file, printing and the remembered "Drukuj
// datę". Each window lays the shared controls out itself and adds its own; it supplies
// dsp_data, save_data and dsp_wystawiajacy.
#pragma once

#include <functional>

#include "domain/records.h"
#include "ui/appcontext.h"

#include <QDialog>

#include <initializer_list>
#include <utility>

class KwotaEdit;
class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;

class OknoPrzelewu : public QDialog {
    Q_OBJECT
public:
    // The record to edit (nr_id 0: a new transfer); a stored one also loads its parties.
    virtual void set_przelew_data(const TPrzelew& p) { fSel_Item = p; }
    // The record as last taken from the controls, with the nr_id a save assigned.
    TPrzelew get_sel_przelew() const { return fSel_Item; }

    // Record -> controls.
    virtual void dsp_data() = 0;
    // Controls -> record, print-only fields included.
    virtual void save_data() = 0;
    // The own company fSelNaszaFirma into the issuer controls.
    virtual void dsp_wystawiajacy() = 0;

    void done(int r) override;
    // Esc, "Wyjście" and closing the window: changes are dropped only when the user agrees.
    void reject() override;

protected:
    // kluczDrukujDate: the key of section "lokalne" in przel.ini that remembers "Drukuj datę";
    // komunikatCykliczny: "Do cyklicznych" tells the user before closing.
    OknoPrzelewu(AppContext& ctx, const QString& kluczDrukujDate, bool komunikatCykliczny, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    // Once, when a new transfer (nr_id 0) is first shown, after dsp_data: the default own
    // company, when there is one (otherwise the issuer the opener handed over stays).
    virtual void pokaz_nowy();
    // After "Lista [F3]" has shown the chosen company.
    virtual void po_wyborze_firmy() {}
    // The window's own last word before a save of fSel_Item (after the shared checks); false
    // stops the save, the window having said why.
    virtual bool przed_zapisem() { return true; }
    // Whether the save must first wait for something asked without blocking the window (after
    // the amount check and save_data); true defers it, and the window calls ponow once the
    // answer is in, which reads the controls again (what was typed meanwhile counts).
    virtual bool czeka_przed_zapisem(const std::function<void()>& ponow)
    {
        Q_UNUSED(ponow);
        return false;
    }

    // The account a chosen party shows: its default bank account of the set `zestaw`
    // (contractors' or own companies'). The windows issuing for many contractors take the
    // account kept in the party's own record instead.
    virtual QString domyslny_rachunek(const TPrzKth& strona, int zestaw) const;
    // The own company of a stored transfer: by id_my, or by the name it holds.
    void wczytaj_firme();
    // The contractor of a stored transfer: by id_kontrah, or by the name it holds.
    TPrzKth kontrahent_przelewu() const;
    // id_my to save: the chosen company's, else the hidden id when not blank, else as stored.
    int id_wystawcy() const;
    // The account list of the owner whose key idEdit holds (wlasciciel: contractors' or own
    // companies' accounts), bank accounts; the chosen number into rachunekEdit. Nothing
    // without a key.
    void lista_kont(const QLineEdit* idEdit, QLineEdit* rachunekEdit, int wlasciciel);

    // The shared top row: date, currency, the radio pair, the three check boxes, marker and "z".
    QBoxLayout* gorny_rzad();
    // The buttons on the right, "Wyjście [ESC]" at the bottom; dodatkowe go after "Kalkulator".
    QVBoxLayout* prawe_przyciski(std::initializer_list<QPushButton*> dodatkowe = {});
    // The function keys a window names, each pressing its button from any control.
    void klawisze(std::initializer_list<std::pair<Qt::Key, QAbstractButton*>> lista);
    // The hints of the shared controls.
    void laduj_hint_wspolne();

    // The shared controls from the record: amount, currency (when not blank), date, "Zatwierdź",
    // marker, the radio pair, notes.
    void dsp_wspolne();
    // The shared controls into the record: notes, amount (to 0.0001), currency, date, p_w,
    // marker, bufor, the two print switches; then the print texts of the accounts and the
    // amount from what the record now holds. Call it after the window's own fields.
    void save_wspolne();

    AppContext& m_ctx;
    // Leaving with changes asks first; a window issuing many transfers from a template does not.
    bool m_pytaj_o_zmiany = true;
    TPrzelew fSel_Item;
    TPrzKth fSelNaszaFirma; // the own company last chosen; ID1 0 when none

    // The issuer's controls every window has; "Lista [F3]" and the account button are wired.
    QLineEdit* wyst_nazwa_edt;
    QLineEdit* wyst_rachunek_edt;
    QLineEdit* wyst_id; // hidden
    QPushButton* lista_firm_wlasnych_btn;
    QToolButton* btnListaKontWyst;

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
    KwotaEdit* kwota_edt;
    QLineEdit* uwagi_tekst;

    QPushButton* drukuj_btn;
    QPushButton* zapisz_btn;
    QPushButton* kalkulator_btn;
    QPushButton* do_cyklicznych_btn;
    QPushButton* wyjscie_btn;

private:
    void lista_firm();
    void drukuj();
    void zapisz();
    void do_cyklicznych();
    // Saves fSel_Item after save_data and the copy rule; on failure the record goes back to
    // how it was so that another press behaves as the first.
    bool zapisz_rekord(const TPrzelew& przed);
    // Before a save: the split-payment fields must hold together (a warning, no save), and a
    // wrong account number is saved only when the user says so (one question, "Nie" first).
    bool mozna_zapisac();
    // Every amount edit holds an amount it accepts; otherwise it has said why.
    bool kwoty_poprawne();
    // What the named input controls show, to tell whether the user changed anything since
    // the record was shown.
    QStringList stan_kontrolek() const;

    QString m_kluczDrukujDate;
    bool m_komunikatCykliczny;
    bool m_pokazane = false;
    QStringList m_stan_poczatkowy;
};

// Control helpers of the transfer windows: an edit, a hidden edit, the account-list glyph
// button, and a caption with its control in a grid row (the control spans `span` columns).
QLineEdit* pole_przelewu(const char* name);
QLineEdit* ukryte_pole_przelewu(const char* name);
// A drop-down list; an editable one takes typed text without adding it to the list.
QComboBox* lista_przelewu(const char* name, bool edytowalna);
QToolButton* przycisk_kont(const char* name);
void wiersz(QGridLayout* g, int row, const QString& caption, QWidget* w, int col = 0, int span = 1);
// The hidden id edit as a key: its integer value, 0 when blank or not a number.
int id_z_pola(const QLineEdit* e);
