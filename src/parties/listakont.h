// The account chooser of the transfer windows: one owner's accounts of one kind, "Użyj " hands
// the current one back. Also the account grid that the company windows show.
#pragma once

#include "domain/records.h"

#include <QDialog>
#include <QList>
#include <QTableView>

#include <optional>
#include <utility>

struct AppContext;
class QLabel;
class QSortFilterProxyModel;
class QStandardItemModel;

// A read-only grid of accounts: "Lp.", the default marker, then the chosen columns; a click on a
// column title sorts the rows in memory.
class SiatkaRachunkow : public QTableView {
    Q_OBJECT
public:
    enum Kolumna { Rodzaj, Bank, Rachunek, Opis };
    // Each column with its width.
    explicit SiatkaRachunkow(const QList<std::pair<Kolumna, int>>& kolumny, QWidget* parent = nullptr);

    // Replaces the rows and puts the cursor on the account with that key (the first row when it
    // is not listed).
    void wczytaj(const QList<TRachBank>& lista, int rach_id = 0);
    int liczba() const;
    // The current row's account as listed; an initialised record when there is none.
    TRachBank biezacy() const;

signals:
    void biezacyZmieniony();

private:
    QList<std::pair<Kolumna, int>> m_kolumny;
    QList<TRachBank> m_lista;
    QStandardItemModel* m_model = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
};

class TfrmListaKont : public QDialog {
    Q_OBJECT
public:
    explicit TfrmListaKont(AppContext& ctx, QWidget* parent = nullptr);

    // The account set: TdataWspolne::RachunkiKontrahentow or RachunkiFirm.
    void set_parametr(int zestaw);
    // The kind listed: 0 bank accounts, 1 ZUS accounts.
    void setZus(int zus) { m_zus = zus; }
    int Zus() const { return m_zus; }
    // The owner; lists its accounts of the set and kind given before.
    void set_ID1(int ID1);
    // The account chosen with "Użyj " (read again); an initialised record when the list was empty.
    TRachBank Rachunek() const { return m_rachunek; }

private:
    void odswiez();
    void uzyj();

    AppContext& m_ctx;
    int m_zestaw = 0;
    int m_zus = 0;
    int m_ID1 = 0;
    TRachBank m_rachunek;
    SiatkaRachunkow* m_grid = nullptr;
    QLabel* m_wybrane = nullptr;
};

// The chooser over one owner's accounts: wlasciciel 0 a contractor, 1 an own company; zus 0 bank
// accounts, 1 ZUS accounts. The chosen account after OK (empty number when there were none),
// nullopt after Cancel.
std::optional<TRachBank> wybierz_rachunek(AppContext& ctx, QWidget* owner, int wlasciciel, int id, int zus);
