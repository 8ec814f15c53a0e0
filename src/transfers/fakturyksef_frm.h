// "Faktury z KSeF": the register of received invoices, filtered by own company, state, payment
// date and seller, summed, sorted and ticked like the transfer list; invoices are read from
// files or downloaded from KSeF into it, and the ticked ones are paid by transfers made in one
// run (not approved, waiting in the transfer list).
#pragma once

#include "domain/records.h"
#include "ksef/przelewyzfaktur.h"

#include <QDialog>
#include <QStringList>

#include <atomic>

struct AppContext;
class FakturyKsefModel;
class PobieranieKsef;
struct WynikPobieraniaFirmy;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

class TFakturyKsef_frm : public QDialog {
    Q_OBJECT
public:
    // The payment date filter, in the order of its list.
    enum Termin { TerminWszystkie, TerminPrzeterminowane, Termin7Dni, TerminTenTydzien, TerminZakres };
    // What the main window's panel opens: the due invoices overdue, or due within 7 days.
    enum Widok { WidokWszystkie = 0, WidokPrzeterminowane = 1, Widok7Dni = 2 };

    TFakturyKsef_frm(AppContext& ctx, QWidget* parent = nullptr);
    ~TFakturyKsef_frm() override;

    void set_widok(int widok);
    // The store read again with the filters.
    void wczytaj();
    // "Wczytaj pliki": katalog false asks for a file (XML or .zip), true for a folder.
    void wczytaj_pliki(bool katalog);
    void pobierz_z_ksef();
    void token_ksef();
    void utworz_przelewy();

    FakturyKsefModel* model() const { return m_model; }
    QTableView* siatka() const { return m_grid; }
    QComboBox* firma_cmb() const { return m_firma; }
    QComboBox* stan_cmb() const { return m_stan; }
    QComboBox* termin_cmb() const { return m_termin; }
    QDateEdit* od_dtp() const { return m_od; }
    QDateEdit* do_dtp() const { return m_do; }
    QLineEdit* sprzedawca_edt() const { return m_sprzedawca; }
    QLineEdit* suma_wszystkich_edt() const { return m_sumaWszystkich; }
    QLineEdit* suma_zaznaczonych_edt() const { return m_sumaZaznaczonych; }
    QLabel* status_lbl() const { return m_status; }
    // For the tests: "today" of the filters and the transfers.
    void set_dzis(const QDate& dzis);

protected:
    void reject() override;

private:
    void pokaz_sumy();
    void zmiana_terminu();
    DaneDoPrzelewow dane_do_przelewow() const;
    void nastepna_firma();
    void pobrano(const WynikPobieraniaFirmy& wynik);
    void koniec_pobierania();
    void zajety(bool tak);

    AppContext& m_ctx;
    QDate m_dzis;
    QList<TPrzKth> m_firmy;
    FakturyKsefModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QComboBox* m_firma = nullptr;
    QComboBox* m_stan = nullptr;
    QComboBox* m_termin = nullptr;
    QDateEdit* m_od = nullptr;
    QDateEdit* m_do = nullptr;
    QLineEdit* m_sprzedawca = nullptr;
    QTimer* m_opoznienie = nullptr;
    QLabel* m_podsumowania = nullptr;
    QLineEdit* m_sumaWszystkich = nullptr;
    QLineEdit* m_sumaZaznaczonych = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_postep = nullptr;
    QPushButton* m_anulujPobieranie = nullptr;
    QList<QPushButton*> m_przyciski;

    // A KSeF download in progress: the companies still to go and what the ones done brought.
    PobieranieKsef* m_pobieranie = nullptr;
    QList<std::pair<TPrzKth, QString>> m_kolejka;
    TPrzKth m_biezacaFirma;
    QStringList m_podsumowaniePobierania; // a line per company run
    QStringList m_uwagiPobierania;        // companies skipped, the keyring's absence
    bool m_bledyPobierania = false;
    bool m_anulowano = false;
};

// Opens the register modally (maximised); widok as TFakturyKsef_frm::Widok.
void otworz_faktury_ksef(AppContext& ctx, QWidget* owner, int widok);
