// The own-company window: the company's data and its bank and ZUS accounts. Unlike the contractor
// card it saves the company itself.
#pragma once

#include "domain/records.h"

#include <QDialog>

struct AppContext;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class SiatkaRachunkow;

class Tnasza_firma_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tnasza_firma_frm(AppContext& ctx, QWidget* parent = nullptr);

    void set_sel_item(const TPrzKth& firma);
    // After OK the saved company; after Cancel the company as last saved here (ID1 set once the
    // window saved it to add an account).
    TPrzKth get_sel_item() const { return fFirma; }

private:
    void dsp_data();
    void save_data();
    void zapisz();
    int rodzaj_kont() const;
    void odswiez_konta(int rach_id = 0);
    bool zapisz_przed_dodaniem_konta();
    // The account window of the kind shown; true after OK with the edited record in `r`.
    bool edytuj_rachunek(TRachBank& r);
    void dodaj_konto();
    void edytuj_konto();
    void usun_konto();
    void ustaw_domyslny();
    void sprawdz_konto_zus();

    AppContext& m_ctx;
    TPrzKth fFirma;
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_nazwa = nullptr;
    QLineEdit* m_skrot = nullptr;
    QLineEdit* m_miejscowosc = nullptr;
    QLineEdit* m_kod = nullptr;
    QLineEdit* m_ulica = nullptr;
    QLineEdit* m_regon = nullptr;
    QLineEdit* m_pesel = nullptr;
    QLineEdit* m_nip = nullptr;
    QLineEdit* m_www = nullptr;
    QLineEdit* m_email = nullptr;
    QPlainTextEdit* m_notatki = nullptr;
    QRadioButton* m_kontaBankowe = nullptr;
    QRadioButton* m_kontaZus = nullptr;
    SiatkaRachunkow* m_konta = nullptr;
};

// The address behind "Sprawdź numer swojego konta składkowego": ust_przelew.ini [program]
// adres_konta_zus, by default the institution's home page.
QString adres_konta_zus(const AppContext& ctx);
