// The export profile list: add, edit and delete profiles, choose the date the lines carry,
// and export the transfers handed over by the transfer list. The profile last used is
// remembered in ep.ini.
#pragma once

#include "domain/records.h"

#include <QDialog>
#include <QList>

struct AppContext;
class QDateEdit;
class QRadioButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

class TfrmListaProfiliExportu : public QDialog {
    Q_OBJECT
public:
    TfrmListaProfiliExportu(AppContext& ctx, QWidget* parent = nullptr);

    // The transfers to write, in this order.
    void set_lista_przelewow(const QList<TPrzelew>& wiersze) { m_przelewy = wiersze; }
    // Reads the list again and puts the cursor on that profile (the first row if absent).
    void odswiez(int prof_id = 0);
    int biezacy_prof_id() const;
    QString biezaca_nazwa() const;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void grid_styl1();
    int biezacy_wiersz() const;
    void dodaj();
    void edytuj();
    void usun();
    void eksportuj();

    AppContext& m_ctx;
    QList<TPrzelew> m_przelewy;
    QStandardItemModel* m_model = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
    QTableView* m_grid = nullptr;
    QRadioButton* m_ustawDate = nullptr;
    QRadioButton* m_dataWystawienia = nullptr;
    QDateEdit* m_data = nullptr;
    bool m_pokazane = false;
};

// The export window over the transfers chosen in the transfer list (the slot
// OknaProgramu::eksportuj_przelewy).
void eksportuj_przelewy(AppContext& ctx, QWidget* owner, const QList<TPrzelew>& wiersze);
