// Tformularz_frm: the bank transfer / cash deposit window. Edits one TPrzelew of kind 0,
// saves it into kartoteka (or as a recurring template), prints it, picks the parties, their
// accounts and a title through the windows of other subsystems (ctx.okna).
#pragma once

#include "bialalista/ocena.h"
#include "domain/dekodowanieadresu.h"
#include "transfers/oknoprzelewu.h"

#include <memory>
#include <optional>

class QGroupBox;
class BialaLista;
class KwotaEdit;
class QLabel;
class QTimer;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

class Tformularz_frm : public OknoPrzelewu {
    Q_OBJECT
public:
    explicit Tformularz_frm(AppContext& ctx, QWidget* parent = nullptr);
    ~Tformularz_frm() override;

    void set_przelew_data(const TPrzelew& p) override;
    void dsp_data() override;
    void save_data() override;
    // The chosen contractor (fSelKth) / own company (fSelNaszaFirma) with its default account.
    void dsp_kth();
    void dsp_wystawiajacy() override;
    void laduj_hint();

protected:
    // The window without its function keys: the ZUS window from 2018 is this window with another
    // recipient picker and kind; the window issuing for many contractors binds fewer keys.
    Tformularz_frm(AppContext& ctx, const QString& kluczDrukujDate, QWidget* parent);
    // "Lista [F2]": the recipient picker.
    virtual void lista_kth();
    // A stored transfer's recipient (fSelKth), after fSel_Item is set: the contractor by id or name.
    virtual void wczytaj_odbiorce();
    // "Dekoduj Adres" (recipient): the decoded address, account and both titles.
    virtual void dekoduj_adres_odbiorcy();
    // The address decoding window; on OK its name, street, postcode, town and account replace
    // the recipient's (or the issuer's) controls. The decoded fields, nullopt after Cancel.
    std::optional<DekodowanyAdres> dekoduj_adres(bool odbiorca);

    TPrzKth fSelKth;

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

    QLineEdit* wyst_adres_edt;
    QLineEdit* wyst_kodp_edt;
    QLineEdit* wyst_miejscowosc_edt;
    QPushButton* dekoduj_adres_wystawiajacy_btn;
    QLineEdit* wyst_skrot_edt;

    QLineEdit* tytulem_edt;
    QLineEdit* tytulemcd_edt;
    QPushButton* slownik_tytulow_btn;
    QPushButton* dodaj_do_slownika_btn;
    QPushButton* zamien_konta_btn;
    QGroupBox* odbiorca_grp;
    // Split payment (MPP): a checkable box with the VAT amount, the seller's NIP and the
    // invoice number. The ZUS 2018 window hides it.
    QGroupBox* mpp_grp;
    KwotaEdit* mpp_kwota_vat_edt;
    QLineEdit* mpp_nip_edt;
    QLineEdit* mpp_nr_faktury_edt;
    // The VAT white list's answer for the recipient's account, beside it.
    QLabel* biala_lista_lbl;
    QLabel* biala_lista_zapis_lbl;
    // Title, amount and notes.
    QGroupBox* tytul_grp;
    // The column of the top row and the three groups.
    QVBoxLayout* lewa_kolumna;

    // The white list's answer at save time (online too when turned on), kept in fSel_Item; the
    // question when the account is off the list at the threshold.
    bool przed_zapisem() override;
    // With the online service turned on, the save waits for its answer without blocking the
    // window (a busy sign meanwhile); one question per NIP, account and date.
    bool czeka_przed_zapisem(const std::function<void()>& ponow) override;
    // The NIP the white list is asked about: the split payment's, else the contractor card's.
    QString nip_odbiorcy() const;

private:
    void slownik_tytulow();
    void dodaj_do_slownika();
    void zamien_konta();
    // Shows the list's answer (offline) for what the controls hold now.
    void pokaz_biala_liste();

    std::unique_ptr<BialaLista> m_bialaLista; // opened once, on first use
    int m_maksWiekListy = 1;                  // read with it
    QTimer* m_bialaListaTimer;
    SprawdzenieOnline* m_sprawdzenieOnline = nullptr;
    std::optional<ZapytanieOnline> m_pytanieOnline;     // being asked, or answered
    std::optional<OdpowiedzOnline> m_odpowiedzOnline;   // to m_pytanieOnline
    std::function<void()> m_poOdpowiedzi;
};

// The bank transfer window on p, modally; the saved transfer after OK, nullopt after Cancel.
// For the slot OknaProgramu::edytuj_przelew (kind 0).
std::optional<TPrzelew> edytuj_przelew_bankowy(AppContext& ctx, QWidget* owner, const TPrzelew& p);
