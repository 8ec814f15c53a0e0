// The numbering settings window: the workstation number of this installation (faktura.ini) and,
// for each active document kind, the numbering template and this year's number counter of the
// default own company. Templates are stored as typed; nothing here expands them.
#pragma once

#include "domain/programfolder.h"

#include <QDialog>

class QLineEdit;
class QSpinBox;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class TdataWspolne;

class Tustawienia_frm : public QDialog {
    Q_OBJECT
public:
    Tustawienia_frm(const ProgramFolder& folder, TdataWspolne& dw, QWidget* parent = nullptr);

    // The company the templates and counters belong to: the default own company, 0 without one.
    int firma() const { return m_firma; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void wczytaj_nr_stanowiska();
    void wczytaj_liczniki();
    void wczytaj_rodzaje();
    void pokaz_wybrany_rodzaj();
    void przypisz_konf_dok();
    void zapisz_nr_stanowiska();

    ProgramFolder m_folder;
    TdataWspolne& m_dw;
    int m_firma = 0;
    bool m_pokazane = false;

    QLineEdit* m_nrStanowiska = nullptr;
    QSpinBox* m_liczniki[4] = {};
    QLineEdit* m_formaty[4] = {};
    QStandardItemModel* m_model = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
    QTableView* m_grid = nullptr;
    QSpinBox* m_nrOgolny = nullptr;
    QLineEdit* m_formatOgolny = nullptr;
    QLineEdit* m_dokId = nullptr;
};
