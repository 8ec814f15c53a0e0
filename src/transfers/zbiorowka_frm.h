// The collective payment order ("Zbiorcze polecenie przelewu"): the transfers chosen in the list
// paid as one order from the issuer's account. The window shows the rows and the issuer; the
// print window draws the order (ctx.okna.drukuj_zbiorowke).
#pragma once

#include "domain/records.h"

#include <QDialog>
#include <QList>

struct AppContext;
class ListaNumerowana;
class QDateEdit;
class QLineEdit;
class QStandardItemModel;
class QTableView;

class Tzbiorowka_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tzbiorowka_frm(AppContext& ctx, QWidget* parent = nullptr);

    // Before showing: a copy of the rows, shown in the same order.
    void set_ado_zbiorowka(const QList<TPrzelew>& rows);

    // The rows in the grid's order (the handed order until a column title is clicked): the
    // order they are numbered and printed in.
    QList<TPrzelew> wiersze() const;
    // "Drukuj [F8]": the rows and the order's texts to the print window; the window stays open.
    void drukuj();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void dsp_firma();
    void lista_firm();

    AppContext& m_ctx;
    TPrzKth fsel_item;
    QList<TPrzelew> ADODsZbiorowka;
    bool m_pokazane = false;

    QLineEdit* wyst_nazwa_edt = nullptr;
    QLineEdit* wyst_adres_edt = nullptr;
    QLineEdit* wyst_rachunek_edt = nullptr;
    QDateEdit* data_edt = nullptr;
    QStandardItemModel* m_model = nullptr;
    ListaNumerowana* m_proxy = nullptr;
    QTableView* m_grid = nullptr;
};
