/*
 * Shows the database's own companies in a grid that can be sorted and filtered, with the bank
 * accounts of the current company in a second grid below, and lets the user add, edit, delete,
 * mark as default and pick one. odswiez reloads m_firmy in name order, rebuilds the model, brings
 * back the current row by company id and reloads the accounts, and each change ends with it. Each
 * row keeps its company's ID1 in the Lp item, and biezacy_ID1 reads it back through the proxy, so
 * every action works on a database id, not a row number. wybierz_firme returns the company taken
 * with Użyj, or nullopt when the window is closed any other way.
 */
#include "firmamaster.h"

#include "listakont.h"
#include "nasza_firma_frm.h"
#include "store/datawspolne.h"
#include "store/sqliteengine.h"
#include "ui/appcontext.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"
#include "ui/znaczniki.h"
#include "ui/listaproxy.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The enum values serve as model columns and, through the proxy, as grid columns.
enum Kolumna { Lp, Domyslna, Skrot, Nazwa, Nip, Adres };
// RolaSort holds what the proxy compares when sorting: the shown text, the load index for Lp and
// the flag for the default marker.
constexpr int RolaSort = Qt::UserRole + 1;
constexpr int RolaId = Qt::UserRole + 2;

// The item sorts by the same text it shows, because the proxy's sort role is RolaSort and an item
// without that role would have no sort value.
QStandardItem* tekst(const QString& s)
{
    auto* item = new QStandardItem(s);
    item->setData(s, RolaSort);
    return item;
}

} // namespace

TfrmFirmaMaster::TfrmFirmaMaster(AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmFirmaMaster"));
    setWindowTitle(QStringLiteral("Firma"));

    // Filter
    auto* filtrBox = new QGroupBox(QStringLiteral("Filtrowanie"));
    filtrBox->setObjectName(QStringLiteral("gbFiltrowanie"));
    auto* filtrLayout = new QHBoxLayout(filtrBox);
    auto* filtrLabel = new QLabel(QStringLiteral("Filtruj "));
    m_filtr = new QLineEdit;
    m_filtr->setObjectName(QStringLiteral("edFiltr"));
    filtrLabel->setBuddy(m_filtr);
    auto* wgLabel = new QLabel(QStringLiteral("Wg"));
    m_filtrWg = new QComboBox;
    m_filtrWg->setObjectName(QStringLiteral("cbFiltrWg"));
    m_filtrWg->addItems({QStringLiteral("Wg. Nazwy"), QStringLiteral("Wg. Nipu")});
    wgLabel->setBuddy(m_filtrWg);
    filtrLayout->addWidget(filtrLabel);
    filtrLayout->addWidget(m_filtr, 1);
    filtrLayout->addWidget(wgLabel);
    filtrLayout->addWidget(m_filtrWg);

    // Companies
    m_model = new QStandardItemModel(0, 6, this);
    // The grid shows the proxy, so row numbers taken from the grid are proxy rows and have to be
    // resolved through m_proxy, never m_model.
    m_proxy = new ListaNumerowana(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(RolaSort);
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_proxy);
    grid_styl1();

    auto* dodajAkcja = new QAction(QStringLiteral("Dodaj"), m_grid);
    dodajAkcja->setObjectName(QStringLiteral("mnDodaj"));
    auto* edytujAkcja = new QAction(QStringLiteral("Edytuj"), m_grid);
    edytujAkcja->setObjectName(QStringLiteral("mnEdytuj"));
    auto* usunAkcja = new QAction(QStringLiteral("Usuń"), m_grid);
    usunAkcja->setObjectName(QStringLiteral("mnUsun"));
    m_grid->addActions({dodajAkcja, edytujAkcja, usunAkcja});
    // The three actions added above become the grid's right-click menu.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);

    // Accounts of the current company
    m_konta = new SiatkaRachunkow({{SiatkaRachunkow::Rodzaj, 90},
                                   {SiatkaRachunkow::Bank, 150},
                                   {SiatkaRachunkow::Rachunek, 200},
                                   {SiatkaRachunkow::Opis, 200}});
    m_konta->setObjectName(QStringLiteral("DBGridKonta"));
    auto* kontaBox = new QGroupBox(QStringLiteral("Konta"));
    auto* kontaLayout = new QVBoxLayout(kontaBox);
    kontaLayout->addWidget(m_konta);

    auto* buttons = new QHBoxLayout;
    QPushButton* dodajBtn = przycisk(buttons, "btnDodaj", QStringLiteral("Dodaj [CTRL+INS]"));
    QPushButton* edytujBtn = przycisk(buttons, "btnEdytuj", QStringLiteral("Edytuj [F4]"));
    QPushButton* usunBtn = przycisk(buttons, "btnUsun", QStringLiteral("Usuń [CTRL+DEL]"));
    QPushButton* domyslnaBtn = przycisk(buttons, "btnDomyslna", QStringLiteral("Domyślna"));
    buttons->addStretch(1);
    QPushButton* uzyjBtn = przycisk(buttons, "btnUzyj", QStringLiteral("Użyj [CTRL+INS]"));
    QPushButton* wyjdzBtn = przycisk(buttons, "btnWyjdz", QStringLiteral("Wyjdź [ESC]"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filtrBox);
    layout->addWidget(m_grid, 3);
    layout->addWidget(kontaBox, 1);
    layout->addLayout(buttons);
    resize(1000, 600);

    bez_klawiszy_dialogu(this);
    // The window's own keys: Ctrl+Insert adds, F4 and Ctrl+Enter edit, Escape leaves.
    const auto skrot = [this](const QKeySequence& k, void (TfrmFirmaMaster::*slot)()) {
        auto* s = new QShortcut(k, this);
        connect(s, &QShortcut::activated, this, slot);
    };
    skrot(QKeySequence(Qt::CTRL | Qt::Key_Insert), &TfrmFirmaMaster::dodaj);
    skrot(QKeySequence(Qt::Key_F4), &TfrmFirmaMaster::edytuj);
    // Return and the keypad's Enter are different keys, so both are bound.
    skrot(QKeySequence(Qt::CTRL | Qt::Key_Return), &TfrmFirmaMaster::edytuj);
    skrot(QKeySequence(Qt::CTRL | Qt::Key_Enter), &TfrmFirmaMaster::edytuj);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QDialog::reject);

    connect(m_filtr, &QLineEdit::textChanged, this, &TfrmFirmaMaster::filtruj);
    connect(m_filtrWg, &QComboBox::currentIndexChanged, this, &TfrmFirmaMaster::filtruj);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfrmFirmaMaster::pokaz_konta);
    connect(dodajAkcja, &QAction::triggered, this, &TfrmFirmaMaster::dodaj);
    connect(edytujAkcja, &QAction::triggered, this, &TfrmFirmaMaster::edytuj);
    connect(usunAkcja, &QAction::triggered, this, &TfrmFirmaMaster::usun);
    connect(dodajBtn, &QPushButton::clicked, this, &TfrmFirmaMaster::dodaj);
    connect(edytujBtn, &QPushButton::clicked, this, &TfrmFirmaMaster::edytuj);
    connect(usunBtn, &QPushButton::clicked, this, &TfrmFirmaMaster::usun);
    connect(domyslnaBtn, &QPushButton::clicked, this, &TfrmFirmaMaster::domyslna);
    connect(uzyjBtn, &QPushButton::clicked, this, &TfrmFirmaMaster::uzyj);
    connect(wyjdzBtn, &QPushButton::clicked, this, &QDialog::reject);

    odswiez();
    m_grid->setFocus();
}

void TfrmFirmaMaster::grid_styl1()
{
    // The Domyslna column has no title because it shows only an icon.
    m_model->setHorizontalHeaderLabels({QStringLiteral("Lp."), QString(), QStringLiteral("Skrót"),
                                        QStringLiteral("Nazwa"), QStringLiteral("Nip"), QStringLiteral("Adres")});
    // Rows come by name; a click on a column title sorts the loaded rows by that column.
    siatka_listy(m_grid);
    m_grid->setColumnWidth(Lp, 60);
    m_grid->setColumnWidth(Domyslna, 60);
    m_grid->setColumnWidth(Skrot, 150);
    m_grid->setColumnWidth(Nazwa, 250);
    m_grid->setColumnWidth(Nip, 250);
    m_grid->setColumnWidth(Adres, 250);
    m_grid->horizontalHeader()->setStretchLastSection(true);
}

// The match is the first name equal to nazwa ignoring case, in the proxy's present order; with no
// match the current row stays as it is.
void TfrmFirmaMaster::set_wybrana_firma(const QString& nazwa)
{
    wybranaFirma = nazwa;
    for (int i = 0; i < m_proxy->rowCount(); ++i) {
        if (m_proxy->index(i, Nazwa).data().toString().compare(nazwa, Qt::CaseInsensitive) == 0) {
            m_grid->setCurrentIndex(m_proxy->index(i, Nazwa));
            break;
        }
    }
    m_grid->setFocus();
}

void TfrmFirmaMaster::odswiez(int ID1)
{
    // Clearing the sort column puts rows back in the order the query returns, which the Lp sort
    // values below follow.
    m_grid->sortByColumn(-1, Qt::AscendingOrder);
    // Companies are ordered by name under the engine's collation named by sqliteengine::Collation.
    m_ctx.dw->get_my_where(m_firmy, QStringLiteral("ORDER BY mnazwa COLLATE %1 ASC").arg(QLatin1String(sqliteengine::Collation)));
    m_model->removeRows(0, m_model->rowCount());
    for (int i = 0; i < m_firmy.size(); ++i) {
        const TPrzKth& f = m_firmy[i];
        QList<QStandardItem*> row;
        auto* lp = new QStandardItem;
        // The load index as sort value means sorting by Lp brings back the name order; only this
        // item carries the company id.
        lp->setData(i, RolaSort);
        lp->setData(f.ID1, RolaId);
        row << lp;
        auto* marker = new QStandardItem;
        // A flag of 1 marks the default company; sorting by this column gathers it apart from the
        // rest.
        marker->setData(ikona_domyslnego(f.domyslnaFirma == 1), Qt::DecorationRole);
        marker->setData(f.domyslnaFirma, RolaSort);
        row << marker << tekst(f.skrot) << tekst(f.nazwa) << tekst(f.nip) << tekst(f.ulica);
        m_model->appendRow(row);
    }
    // The row of company ID1 becomes current again even though every row was just rebuilt.
    ustaw_na_kluczu(m_grid, Lp, RolaId, ID1, Nazwa);
    // Accounts are reloaded even when the same company stays current, since an edit may have
    // changed them.
    pokaz_konta();
}

void TfrmFirmaMaster::filtruj()
{
    // The name (or NIP) begins with the text, taken literally: an apostrophe or a "%" is just
    // a character.
    const int kolumna = m_filtrWg->currentIndex() == 1 ? Nip : Nazwa;
    m_proxy->filtruj_poczatkiem(kolumna, m_filtr->text().trimmed());
    // When the filter has hidden the current row, the first remaining row becomes current; with no
    // rows left there is none, and the account grid empties.
    if (!m_grid->currentIndex().isValid() && m_proxy->rowCount() > 0)
        m_grid->setCurrentIndex(m_proxy->index(0, Nazwa));
    pokaz_konta();
}

int TfrmFirmaMaster::biezacy_ID1() const
{
    const QModelIndex i = m_grid->currentIndex();
    // The id is read from the Lp column of the cursor's row whatever column the cursor is in: with
    // the cursor in Nip of proxy row 3, index(3, Lp) gives the id; 0 means no current row.
    return i.isValid() ? m_proxy->index(i.row(), Lp).data(RolaId).toInt() : 0;
}

void TfrmFirmaMaster::pokaz_konta()
{
    QList<TRachBank> lista;
    const int ID1 = biezacy_ID1();
    // With no company no query runs and an empty list clears the account grid; ID1 is passed as a
    // bound parameter.
    if (ID1 != 0)
        m_ctx.dw->get_rachbank_where(lista, QStringLiteral("WHERE rach_kontrah_id = ? ORDER BY rach_id"),
                                     TdataWspolne::RachunkiFirm, {ID1});
    m_konta->wczytaj(lista);
}

void TfrmFirmaMaster::dodaj()
{
    Tnasza_firma_frm okno(m_ctx, this);
    // An empty record makes the window create a company, whose new ID1 is read back afterwards to
    // select it.
    okno.set_sel_item(TPrzKth());
    DialogRunner::exec(okno);
    // Also after Cancel: the window may have saved the company to give it an account.
    odswiez(okno.get_sel_item().ID1);
}

void TfrmFirmaMaster::edytuj()
{
    // Edit, delete and default need a current row; without one the action does nothing.
    if (m_proxy->rowCount() == 0 || !m_grid->currentIndex().isValid())
        return;
    const int ID1 = biezacy_ID1();
    Tnasza_firma_frm okno(m_ctx, this);
    // The company is read afresh from the database by id rather than taken from m_firmy.
    okno.set_sel_item(m_ctx.dw->get_my_for_id(ID1));
    DialogRunner::exec(okno);
    // Account changes are stored whether or not the company was saved.
    odswiez(ID1);
}

void TfrmFirmaMaster::usun()
{
    if (m_proxy->rowCount() == 0 || !m_grid->currentIndex().isValid())
        return;
    if (!MessageService::question(this, QStringLiteral("Usuwanie kartoteki"),
                                  QStringLiteral("Czy na pewno chcesz usunąć kartotekę ?")))
        return;
    // The company and its accounts go together or not at all.
    m_ctx.dw->del_my_data(biezacy_ID1());
    // The deleted company has no row to return to, so no id is passed.
    odswiez();
}

void TfrmFirmaMaster::domyslna()
{
    if (m_proxy->rowCount() == 0 || !m_grid->currentIndex().isValid())
        return;
    if (!MessageService::question(this, QStringLiteral("Ustawienia"),
                                  QStringLiteral("Czy na pewno chcesz ustawić aktywną firmę ?")))
        return;
    const int ID1 = biezacy_ID1();
    // The reload redraws the default marker of every row from the database.
    m_ctx.dw->set_my_domyslna(ID1);
    odswiez(ID1);
}

void TfrmFirmaMaster::uzyj()
{
    // Without a current row fSelFirma is left as it was, but the window is still accepted.
    if (m_proxy->rowCount() > 0 && m_grid->currentIndex().isValid())
        fSelFirma = m_ctx.dw->get_my_for_id(biezacy_ID1());
    accept();
}

std::optional<TPrzKth> wybierz_firme(AppContext& ctx, QWidget* owner, const QString& nazwa)
{
    TfrmFirmaMaster okno(ctx, owner);
    // The constructor has already loaded the grid, so the name can be looked up at once.
    okno.set_wybrana_firma(nazwa);
    if (DialogRunner::exec(okno) != QDialog::Accepted)
        return std::nullopt;
    return okno.get_sel_firma();
}

void firmy_wlasne(AppContext& ctx, QWidget* owner)
{
    TfrmFirmaMaster okno(ctx, owner);
    DialogRunner::exec(okno);
}
