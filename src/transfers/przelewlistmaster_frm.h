// The transfer list ("Lista przelewów"): every transfer and recurring template of kartoteka,
// filtered by dates, kind and marker, searched, summed, ticked and sorted; from it transfers
// are added, edited, cloned and deleted, markers set, and collective orders, batch prints,
// statements and exports started. The transfer windows, the print window and the export are
// reached through ctx.okna.
#pragma once

#include "domain/records.h"

#include <QDialog>
#include <QVariantList>

#include <optional>

struct AppContext;
class PrzelewListaModel;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolBar;

class TPrzelewListMaster_frm : public QDialog {
    Q_OBJECT
public:
    TPrzelewListMaster_frm(AppContext& ctx, QWidget* parent = nullptr);
    ~TPrzelewListMaster_frm() override;

    // Before showing: 0 just the list, 1 a new bank transfer at once, 2 a new ZUS transfer
    // (up to 2017), 3 a new tax transfer, 4 a new ZUS transfer (from 2018).
    void set_akcja(int wAkcja);

    // Runs the list query of the filter area and puts its rows and sums into the grid.
    void init_sql_przelew_wszystkie();
    // Transfers whose marker is the one chosen in the marker filter, whatever the other filters.
    void szukaj_wg_znacznika();
    // The search under the grid, on the whole table.
    void szukaj();
    // A click on a column title: ascending, or descending when it is sorted ascending already.
    void sortuj_grid(int kolumna);

    // Add a transfer of a kind (rodzaj_przelewu 0..3), edit the current one, delete, clone.
    void dodaj_przelew(int rodzaj_przelewu);
    void edytuj_przelew();
    void usun_przelewy();
    void klonuj_przelewy();
    // The marker of the ticked rows (or the current one), the grid refreshed in place.
    void ustaw_znacznik_zaznaczonym(int znacznik);
    // The marker of the current row only, then the list query again.
    void ustaw_znacznik_biezacemu(int znacznik);
    // The collective order and the statement of the rows: 0 the ticked ones, 1 all, 2 the
    // approved ones.
    void zbiorowka(int wybor);
    void zestawienie(int wybor);
    // "Drukuj  Zbiorczo": the ticked rows, each on its own form.
    void drukuj_zbiorczo();
    // 0 the ticked rows, 1 all rows.
    void exportuj_przelewy(int zaznaczoneWszystkie);

    PrzelewListaModel* model() const { return m_model; }
    QTableView* siatka() const { return m_grid; }
    // The shown row under the cursor, -1 when none.
    int biezacy_wiersz() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void grid_styl1();
    void wypelnij_znaczniki();
    void zmiana_okresu();
    void wczytaj(const QString& warunek, const QVariantList& binds, int ustawNaNrId);
    void ustaw_na(int nr_id, int wierszZapasowy = 0);
    void pokaz_sumy();
    void filtr_szybki();
    void zapisz_uklad();
    void wczytaj_uklad();
    void ustawienia_siatki();
    void opisy_znacznikow();
    void menu_kontekstowe(const QPoint& pos);
    // The nr_id of the ticked rows in grid order, or of the current row when none is ticked.
    QList<int> wybrane_nr_id() const;
    // The rows of a hand-over: 0 ticked ("Zaznacz jakieś przelewy" when none), 1 all shown,
    // 2 the approved ones; nullopt when nothing is to be done.
    std::optional<QList<int>> wiersze_do_przekazania(int wybor);
    // The stored transfers with these keys, in the same order.
    // The transfers of the rows, read whole; nothing when a reading failed (the user has been
    // told): a print or an export of part of them would pass for all of them.
    std::optional<QList<TPrzelew>> przelewy(const QList<int>& nr_ids);
    QString plik_ukladu() const;

    AppContext& m_ctx;
    PrzelewListaModel* m_model = nullptr;
    QTableView* m_grid = nullptr;

    QRadioButton* przelewy_btn = nullptr;
    QRadioButton* cykliczne_btn = nullptr;
    QComboBox* wszystkiezuspodatki_cmb = nullptr;
    QDateEdit* od_wszystkie_dtp = nullptr;
    QDateEdit* do_wszystkie_dtp = nullptr;
    QComboBox* schemat_okres_cmb = nullptr;
    QLineEdit* Edit3 = nullptr;
    QComboBox* filtruj_cmb = nullptr;
    QComboBox* cmbZnaczniki = nullptr;
    QLineEdit* szukaj_edt = nullptr;
    QComboBox* szukaj_wg_cmb = nullptr;
    QLabel* podsumowania_lbl = nullptr;
    QLineEdit* suma_wszystkich_edt = nullptr;
    QLineEdit* suma_zaznaczonych_edt = nullptr;
    QMenu* m_menuKontekstowe = nullptr;
    QMenu* m_menuZnaczniki = nullptr;
    QToolBar* m_pasek = nullptr;

    // The window's own state.
    QString SortPrzelew;
    QString WarunekWszystkie;
    QString _WYBIERZ_ALL_Przelew_WSZYSTKIE_SQL;
    QString m_ostatniWarunek; // the condition of the query last run, any of the four
    QVariantList m_binds;     // and its values
    TPrzelew fSelPrzelew;
    int jakaAkcja = 0;
    int rodzaj_slownika = 1;
    bool m_akcjaWykonana = false;
    bool m_wczytywanie = false;
    bool m_nieOdczytana = false; // the last reading failed: the grid is not what the database holds
};

// Opens the list modally (maximised) with the opener's action, as the main window does.
void otworz_liste_przelewow(AppContext& ctx, QWidget* owner, int akcja);
