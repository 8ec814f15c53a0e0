/*
 * Lists users in a grid and opens the user card to add or edit one. Rows from the user list query
 * go into a QStandardItemModel, with each user's id and uz_aktywny stored as extra roles on the
 * Login item. A ListaNumerowana proxy sits between the model and the view, and every row lookup
 * goes through the proxy index, so it follows the view's order. After each change, odswiez reloads
 * the whole list.
 */
#include "frmuzytkownicymaster.h"

#include "frmuzytkownicydetail.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"
#include "ui/listaproxy.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The column order matches the header labels set in grid_styl1.
enum Kolumna { Lp, Login, Imie, Nazwisko };
// Both roles sit on the Login item only, so every lookup reads column Login.
constexpr int RolaId = Qt::UserRole + 1;
constexpr int RolaAktywny = Qt::UserRole + 2;

} // namespace

TfrmUzytkownicyMaster::TfrmUzytkownicyMaster(TGlAdoDs_mod& ds, TdataWspolne& dw, QWidget* parent)
    : QDialog(parent)
    , m_ds(ds)
    , m_dw(dw)
{
    setObjectName(QStringLiteral("frmUzytkownicyMaster"));
    setWindowTitle(QStringLiteral("Użytkownicy"));

    // Starts with no rows and four columns, one per Kolumna value.
    m_model = new QStandardItemModel(0, 4, this);
    m_proxy = new ListaNumerowana(this);
    m_proxy->setSourceModel(m_model);

    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_proxy);
    grid_styl1();

    auto* nowyBtn = new QPushButton(QStringLiteral("Nowy [INS]"));
    nowyBtn->setObjectName(QStringLiteral("btnNowy"));
    auto* edytujBtn = new QPushButton(QStringLiteral("Edytuj [F4]"));
    edytujBtn->setObjectName(QStringLiteral("btnEdytuj"));
    auto* usunBtn = new QPushButton(QStringLiteral("Usuń [DEL]"));
    usunBtn->setObjectName(QStringLiteral("btnUsun"));
    auto* wyjdzBtn = new QPushButton(QStringLiteral("Wyjdź [ESC]"));
    wyjdzBtn->setObjectName(QStringLiteral("btnWyjdz"));

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {nowyBtn, edytujBtn, usunBtn}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    wyjdzBtn->setAutoDefault(false);
    buttons->addWidget(wyjdzBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1);
    resize(560, 380);

    bez_klawiszy_dialogu(this);
    connect(nowyBtn, &QPushButton::clicked, this, &TfrmUzytkownicyMaster::nowy);
    connect(edytujBtn, &QPushButton::clicked, this, &TfrmUzytkownicyMaster::edytuj);
    connect(usunBtn, &QPushButton::clicked, this, &TfrmUzytkownicyMaster::usun);
    connect(wyjdzBtn, &QPushButton::clicked, this, &QDialog::reject);

    odswiez();
}

void TfrmUzytkownicyMaster::grid_styl1()
{
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("Lp."), QStringLiteral("Login"), QStringLiteral("Imie"), QStringLiteral("Nazwisko")});
    // Rows come in login order; a click on a column title sorts by that column.
    siatka_listy(m_grid);
    m_grid->setColumnWidth(Lp, 30);
    m_grid->setColumnWidth(Login, 150);
    m_grid->setColumnWidth(Imie, 150);
    m_grid->setColumnWidth(Nazwisko, 150);
    m_grid->horizontalHeader()->setStretchLastSection(true);
}

void TfrmUzytkownicyMaster::odswiez(int uz_id)
{
    // Drops any column sort the user chose, so the reloaded rows keep the query's order.
    m_grid->sortByColumn(-1, Qt::AscendingOrder);
    m_model->removeRows(0, m_model->rowCount());
    // A missing or inactive query leaves the grid empty rather than failing.
    if (auto q = m_ds.get_lista_slownika(TGlAdoDs_mod::ListaSlownika::Uzytkownicy); q && q->isActive()) {
        while (q->next()) {
            const QSqlRecord r = q->record();
            QList<QStandardItem*> row;
            // The Lp item is left empty in the model.
            row << new QStandardItem;
            auto* login = new QStandardItem(r.value(QStringLiteral("uz_login")).toString());
            login->setData(r.value(QStringLiteral("uz_id")).toInt(), RolaId);
            login->setData(r.value(QStringLiteral("uz_aktywny")).toInt(), RolaAktywny);
            row << login;
            row << new QStandardItem(r.value(QStringLiteral("uz_imie")).toString());
            row << new QStandardItem(r.value(QStringLiteral("uz_nazwisko")).toString());
            m_model->appendRow(row);
        }
    }
    // Callers pass the id of the user just added or edited, so the grid returns to that user.
    ustaw_na_kluczu(m_grid, Login, RolaId, uz_id, Login);
}

int TfrmUzytkownicyMaster::biezacy_wiersz() const
{
    const QModelIndex i = m_grid->currentIndex();
    // -1 when the view has no current row.
    return i.isValid() ? i.row() : -1;
}

int TfrmUzytkownicyMaster::biezacy_uz_id() const
{
    const int w = biezacy_wiersz();
    // The id comes from the proxy row the view shows, so it is right under any sort. It is 0 when
    // there is no current row.
    return w < 0 ? 0 : m_proxy->index(w, Login).data(RolaId).toInt();
}

void TfrmUzytkownicyMaster::nowy()
{
    TfrmUzytkownicyDetail karta(m_dw, this);
    // An empty record has uz_id 0, which makes the card run its duplicate-login check.
    karta.set_sel_item(TUzytkownicy());
    if (DialogRunner::exec(karta) == QDialog::Accepted)
        odswiez(karta.get_sel_item().uz_id);
}

void TfrmUzytkownicyMaster::edytuj()
{
    if (m_proxy->rowCount() == 0 || biezacy_wiersz() < 0)
        return;
    const int id = biezacy_uz_id();
    TfrmUzytkownicyDetail karta(m_dw, this);
    // The record is read fresh from the database by id rather than built from the grid's cells.
    karta.set_sel_item(m_dw.get_uzytkownik_for_id(id));
    if (DialogRunner::exec(karta) == QDialog::Accepted)
        odswiez(id);
}

void TfrmUzytkownicyMaster::usun()
{
    const int w = biezacy_wiersz();
    if (m_proxy->rowCount() == 0 || w < 0)
        return;
    // uz_aktywny 1 marks the built-in administrator. The same value locks the login in the user
    // card.
    if (m_proxy->index(w, Login).data(RolaAktywny).toInt() == 1) {
        MessageService::warning(this, QStringLiteral("Nie można usunąć użytkownika Admin"));
        return;
    }
    if (!MessageService::question(this, QStringLiteral("Usuwanie użytkownika"),
                                  QStringLiteral("Czy usunąć użytkownika ?")))
        return;
    m_dw.del_uzytkownik_data(biezacy_uz_id());
    // Reloaded without an id after the deletion.
    odswiez();
}
