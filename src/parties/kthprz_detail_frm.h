// The contractor card "Kontrahent -  karta": the contractor's fields on five tabs, its bank
// accounts (kept by the default-account rules of rachunki.h) and its personal-data consents.
// "Zapisz" saves the record itself (save_przkth_data), so a save that fails keeps the card open
// with what was typed; the caller then only reloads.
#pragma once

#include "domain/records.h"

#include <QDialog>
#include <QUrl>

struct AppContext;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QStandardItemModel;
class QTabWidget;
class QTableView;

class Tkthprz_detail_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tkthprz_detail_frm(AppContext& ctx, QWidget* parent = nullptr);

    // A record with ID1 0 shows an empty card.
    void set_kthData(const TPrzKth& k);
    // After OK the saved record (its key set). After Cancel the record as handed in, unless
    // adding an account saved a new card first: then it carries its new key.
    TPrzKth get_kthData() const { return m_kth; }

    // The map search for an address: q = street + "+" + postal code + "+" + town, each part
    // percent-encoded.
    static QUrl adres_mapy(const QString& ulica, const QString& kod, const QString& miasto);

private:
    void dsp_data();
    void save_data();
    bool zapisz_kartoteke();
    void zapisz();
    void pokaz_mape();
    void drukuj();

    void grid_styl_rachunki();
    void odswiez_rachunki(int rach_id = 0);
    int biezacy_rachunek() const;
    void dodaj_rachunek();
    void edytuj_rachunek();
    void usun_rachunek_kth();
    void ustaw_domyslny();

    AppContext& m_ctx;
    TPrzKth m_kth;

    QTabWidget* m_zakladki = nullptr;
    QLineEdit* m_skrot = nullptr;
    QLineEdit* m_nazwa = nullptr;
    QLineEdit* m_adres = nullptr;
    QLineEdit* m_kod = nullptr;
    QLineEdit* m_miasto = nullptr;
    QLineEdit* m_nip = nullptr;
    QLineEdit* m_regon = nullptr;

    QTableView* m_rachunki = nullptr;
    QStandardItemModel* m_rachunkiModel = nullptr;

    QLineEdit* m_telefon1 = nullptr;
    QLineEdit* m_telefon2 = nullptr;
    QLineEdit* m_fax = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_www = nullptr;
    QLineEdit* m_osoba1 = nullptr;
    QLineEdit* m_telOsoba1 = nullptr;
    QLineEdit* m_emailOsoba1 = nullptr;
    QLineEdit* m_osoba2 = nullptr;
    QLineEdit* m_telOsoba2 = nullptr;
    QLineEdit* m_emailOsoba2 = nullptr;

    QPlainTextEdit* m_notatki = nullptr;

    QCheckBox* m_zgodaUdostepnianie = nullptr;
    QCheckBox* m_zgodaPrzetwarzanie = nullptr;
    QLineEdit* m_zdNazwa = nullptr;
    QLineEdit* m_zdAdres = nullptr;
    QLineEdit* m_zdKod = nullptr;
    QLineEdit* m_zdMiejscowosc = nullptr;
    QLineEdit* m_dodal = nullptr;
    QLineEdit* m_dataDodania = nullptr;
    QLineEdit* m_edytowal = nullptr;
    QLineEdit* m_dataEdycji = nullptr;
};
