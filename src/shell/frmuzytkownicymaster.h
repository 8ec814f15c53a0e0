// The user list: every user by login, with new, edit and delete. The built-in administrator
// cannot be deleted.
#pragma once

#include <QDialog>

class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class TGlAdoDs_mod;
class TdataWspolne;

class TfrmUzytkownicyMaster : public QDialog {
    Q_OBJECT
public:
    TfrmUzytkownicyMaster(TGlAdoDs_mod& ds, TdataWspolne& dw, QWidget* parent = nullptr);

    // Reads the list again and puts the cursor on the user with this key (first row if absent).
    void odswiez(int uz_id = 0);

private:
    void grid_styl1();
    int biezacy_wiersz() const;
    int biezacy_uz_id() const;
    void nowy();
    void edytuj();
    void usun();

    TGlAdoDs_mod& m_ds;
    TdataWspolne& m_dw;
    QStandardItemModel* m_model = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
    QTableView* m_grid = nullptr;
};
