// The contractor list "Kartoteki kontrahentow": the group tree (add, rename, delete, contractors
// dropped on a node move to it), the prefix filter, the search by field and marker, markers set
// on the ticked rows, the side panel with the current contractor's accounts, and new, edit,
// delete and "Użyj". Opened from the main window to keep the register and from the transfer
// windows to pick a counterparty.
#pragma once

#include "domain/records.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QTreeWidget>
#include <QVariantList>

#include <optional>

struct AppContext;
class KontrahenciModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QStandardItemModel;
class QTableView;

// The group tree; rows of the contractor grid dropped on a node are reported with its kanal_id.
class KthGrupyTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit KthGrupyTree(QWidget* parent = nullptr);

    // What a drop does: rows of the contractor grid dropped at `pos` (viewport coordinates) on a
    // node are reported; false when there is no node there or the data is not such rows.
    bool upusc(const QMimeData* data, const QPoint& pos);

signals:
    void upuszczono(int kanal_id);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

class Tkthprz_master_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tkthprz_master_frm(AppContext& ctx, QWidget* parent = nullptr);

    // Before showing: the list opens on the first contractor whose name equals this one,
    // letter case ignored.
    void set_wybrany_kontrahent(const QString& nazwa);
    // After OK: the contractor "Użyj" was pressed on (read again), ID1 0 when the list was empty.
    TPrzKth ret_wyb_kth() const { return fWybranyKth; }
    // After OK: the ticked contractors, in the order they were ticked.
    const QList<TPrzKth>& get_zaznaczeni_list() const { return fListaZaznaczeni; }

    // The records "Generuj Bankowy" and "Generuj ZUS" hand on: only the ID1 of each ticked row,
    // in tick order (before contractors without an account are left out at the user's word).
    QList<TPrzKth> lista_do_przelewow() const;

    // The group tree operations, as their menu items and buttons run them.
    void dodaj_katalog();
    void zmien_nazwe_katalogu();
    void usun_katalog();
    // Moves the ticked contractors (the current one when none is ticked) to the group, then
    // selects its node and lists it.
    void przenies_do_grupy(int kanal_id);
    // Sets the marker of the ticked contractors (the current one when none is ticked).
    void ustaw_znacznik(int nr);
    void szukaj();
    void nowy();
    void edytuj();
    void usun();
    void uzyj();
    void generuj_bankowy();
    void generuj_zus();

    // The kanal_id of the selected node, -1 when none.
    int idGrupy() const { return m_idGrupy; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buduj_drzewo(int zaznacz_id);
    QTreeWidgetItem* wezel(int kanal_id) const;
    void wczytaj_grupe();
    void wczytaj(const QString& warunek, const QVariantList& binds, bool zachowajZaznaczenie, int pozycjaId,
                 int pozycjaWiersz = -1);
    void odswiez(int pozycjaId, int pozycjaWiersz = -1);
    void filtruj();
    void grid_styl1();
    void wypelnij_znaczniki();
    void opisy_znacznikow();
    int biezacy_wiersz() const;
    int biezacy_id() const;
    // The ticked rows' keys, or the current row's when none is ticked.
    QList<int> zaznaczone_lub_biezacy() const;
    void ustaw_wiersz(int row);
    void pokaz_biezacego();
    // The issuing window of that transfer kind (0 bank, 1 ZUS) with the ticked contractors; for
    // bank transfers those without any account only when the user agrees.
    void generuj(int rodzaj);
    // Of the listed contractors, those a transfer would get no account for (keys, and their names
    // for the user).
    QList<int> bez_rachunku(const QList<TPrzKth>& lista, QStringList* nazwy) const;

    AppContext& m_ctx;
    TPrzKth fWybranyKth;
    QList<TPrzKth> fListaZaznaczeni;
    QString SortKth;
    QList<TKanalTree> treeList;
    int m_idGrupy = -1;
    QString wybranyKontrahent;
    // The last list query's condition, run again after every change.
    QString m_warunek;
    QVariantList m_binds;

    KthGrupyTree* m_drzewo = nullptr;
    KontrahenciModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLineEdit* m_filtr = nullptr;
    QComboBox* m_filtrPole = nullptr;
    QComboBox* m_szukajPole = nullptr;
    QLineEdit* m_szukajTekst = nullptr;
    QComboBox* m_znacznik = nullptr;
    QMenu* m_menuZnaczniki = nullptr;
    QLabel* m_panelNazwa = nullptr;
    QLabel* m_panelAdres = nullptr;
    QLabel* m_panelKod = nullptr;
    QLabel* m_panelMiejscowosc = nullptr;
    QTableView* m_konta = nullptr;
    QStandardItemModel* m_kontaModel = nullptr;
};

// The list as a picker: opened on `nazwa`; the chosen contractor after "Użyj", nullopt after
// "Wyjdź" or when "Użyj" found an empty list.
std::optional<TPrzKth> wybierz_kontrahenta(AppContext& ctx, QWidget* owner, const QString& nazwa);
// The list opened from the main window to keep the register.
void kartoteka_kontrahentow(AppContext& ctx, QWidget* owner);
