/*
 * Shows one owner's accounts in a sortable grid and lets the user pick one. SiatkaRachunkow keeps
 * the accounts as read in m_lista and builds one model row per account. Each row's "Lp." item
 * carries that account's index into m_lista, so lookups through the sorting proxy still reach the
 * right record. TfrmListaKont queries the store for the owner, set and kind it was given, then
 * feeds the grid and mirrors the current account number in a label. On "Użyj " it reads the chosen
 * account again by its key. The set and kind must be given before set_ID1, because that call runs
 * the query.
 */
#include "listakont.h"

#include "rachunki.h"
#include "store/datawspolne.h"
#include "ui/appcontext.h"
#include "ui/dialogrunner.h"
#include "ui/windowhelpers.h"
#include "ui/znaczniki.h"
#include "ui/listaproxy.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// The proxy sorts by this role rather than by the shown text, so the icon-only marker column sorts
// by rach_domyslny and "Lp." sorts by read order.
constexpr int RolaSort = Qt::UserRole + 1;
// On the "Lp." item: the row's place in the list as read.
constexpr int RolaIndeks = Qt::UserRole + 2;

// A text cell whose sort value is the text itself, so text columns sort as plain strings.
QStandardItem* tekst(const QString& s)
{
    auto* item = new QStandardItem(s);
    item->setData(s, RolaSort);
    return item;
}

} // namespace

// ---- SiatkaRachunkow ----

SiatkaRachunkow::SiatkaRachunkow(const QList<std::pair<Kolumna, int>>& kolumny, QWidget* parent)
    : QTableView(parent)
    , m_kolumny(kolumny)
{
    // Two fixed columns, "Lp." and the untitled default marker, come before the chosen ones; with
    // the four columns the account windows pass, that makes six.
    m_model = new QStandardItemModel(0, 2 + int(kolumny.size()), this);
    QStringList tytuly{QStringLiteral("Lp."), QString()};
    for (const auto& [k, szer] : kolumny) {
        switch (k) {
        case Rodzaj:
            tytuly << QStringLiteral("Rodzaj");
            break;
        case Bank:
            tytuly << QStringLiteral("Bank (nazwa)");
            break;
        case Rachunek:
            tytuly << QStringLiteral("Rachunek");
            break;
        case Opis:
            tytuly << QStringLiteral("Opis");
            break;
        }
    }
    m_model->setHorizontalHeaderLabels(tytuly);
    m_proxy = new ListaNumerowana(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(RolaSort);
    setModel(m_proxy);

    siatka_listy(this);
    setColumnWidth(0, 30);
    setColumnWidth(1, 30);
    // The account column is never narrower than the width szerokosc_rachunku gives, whatever width
    // was requested; the other columns take their width as given.
    for (int i = 0; i < kolumny.size(); ++i)
        setColumnWidth(2 + i, kolumny[i].first == Rachunek ? qMax(kolumny[i].second, szerokosc_rachunku(this))
                                                           : kolumny[i].second);
    horizontalHeader()->setStretchLastSection(true);

    // Cursor moves are passed on as biezacyZmieniony, and listeners then read biezacy() again.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &SiatkaRachunkow::biezacyZmieniony);
}

void SiatkaRachunkow::wczytaj(const QList<TRachBank>& lista, int rach_id)
{
    m_lista = lista;
    m_model->removeRows(0, m_model->rowCount());
    for (int i = 0; i < lista.size(); ++i) {
        const TRachBank& r = lista[i];
        QList<QStandardItem*> row;
        auto* lp = new QStandardItem;
        // The index i is kept twice: RolaIndeks to find the record again, and RolaSort so that
        // sorting on "Lp." brings back the read order.
        lp->setData(i, RolaIndeks);
        lp->setData(i, RolaSort);
        row << lp;
        auto* marker = new QStandardItem;
        marker->setData(ikona_domyslnego(r.rach_domyslny == 1), Qt::DecorationRole);
        marker->setData(r.rach_domyslny, RolaSort);
        row << marker;
        for (const auto& [k, szer] : m_kolumny) {
            switch (k) {
            case Rodzaj:
                row << tekst(rodzaj_rachunku_tekst(r.rach_zus));
                break;
            case Bank:
                row << tekst(r.rach_wbanku);
                break;
            case Rachunek:
                row << tekst(r.rach_rachunek);
                break;
            case Opis:
                row << tekst(r.rach_opis);
                break;
            }
        }
        m_model->appendRow(row);
    }
    // The search runs over proxy rows in the order currently shown and maps each back to m_lista.
    // With no match the cursor stays on the first shown row; on an empty list no row is set.
    int wiersz = m_proxy->rowCount() > 0 ? 0 : -1;
    for (int i = 0; i < m_proxy->rowCount(); ++i) {
        const int idx = m_proxy->index(i, 0).data(RolaIndeks).toInt();
        if (m_lista[idx].rach_id == rach_id) {
            wiersz = i;
            break;
        }
    }
    if (wiersz >= 0)
        setCurrentIndex(m_proxy->index(wiersz, 0));
    // Emitted on every load, because an empty list raises no currentRowChanged and the label must
    // still follow the new rows.
    emit biezacyZmieniony();
}

int SiatkaRachunkow::liczba() const
{
    return m_proxy->rowCount();
}

TRachBank SiatkaRachunkow::biezacy() const
{
    const QModelIndex i = currentIndex();
    if (!i.isValid())
        return TRachBank();
    // The view row is read through the proxy's column 0 to get the index into m_lista; the range
    // check returns an empty record instead of reading past the list.
    const int idx = m_proxy->index(i.row(), 0).data(RolaIndeks).toInt();
    return idx >= 0 && idx < m_lista.size() ? m_lista[idx] : TRachBank();
}

// ---- TfrmListaKont ----

TfrmListaKont::TfrmListaKont(AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmListaKont"));
    setWindowTitle(QStringLiteral("Lista kont"));

    m_grid = new SiatkaRachunkow({{SiatkaRachunkow::Rodzaj, 90},
                                  {SiatkaRachunkow::Bank, 150},
                                  {SiatkaRachunkow::Rachunek, 200},
                                  {SiatkaRachunkow::Opis, 200}});
    m_grid->setObjectName(QStringLiteral("DBGrid1"));

    auto* wybraneLabel = new QLabel(QStringLiteral("Wybrane konto: "));
    m_wybrane = new QLabel;
    m_wybrane->setObjectName(QStringLiteral("lblWybraneKonto"));
    m_wybrane->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* wybraneRow = new QHBoxLayout;
    wybraneRow->addWidget(wybraneLabel);
    wybraneRow->addWidget(m_wybrane, 1);

    auto* uzyjBtn = new QPushButton(QStringLiteral("Użyj "));
    uzyjBtn->setObjectName(QStringLiteral("btnUzyj"));
    auto* wyjdzBtn = new QPushButton(QStringLiteral("Wyjdź [ESC]"));
    wyjdzBtn->setObjectName(QStringLiteral("btnWyjdz"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {uzyjBtn, wyjdzBtn}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(wybraneRow);
    layout->addLayout(buttons);
    resize(760, 360);

    bez_klawiszy_dialogu(this);
    // The label shows the current account's number, and is empty when the grid has no rows.
    connect(m_grid, &SiatkaRachunkow::biezacyZmieniony, this,
            [this] { m_wybrane->setText(m_grid->biezacy().rach_rachunek); });
    connect(uzyjBtn, &QPushButton::clicked, this, &TfrmListaKont::uzyj);
    connect(wyjdzBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmListaKont::set_parametr(int zestaw)
{
    m_zestaw = zestaw;
}

void TfrmListaKont::set_ID1(int ID1)
{
    m_ID1 = ID1;
    // The query runs at once, so set_parametr and setZus have to be called first.
    odswiez();
}

void TfrmListaKont::odswiez()
{
    QList<TRachBank> lista;
    // The binds follow the placeholders, kind first and then owner; m_zestaw selects which account
    // set the store reads.
    m_ctx.dw->get_rachbank_where(lista, QStringLiteral("WHERE rach_zus = ? AND rach_kontrah_id = ? ORDER BY rach_id"),
                                 m_zestaw, {m_zus, m_ID1});
    // No key is passed, so the cursor starts on the first row.
    m_grid->wczytaj(lista);
    m_grid->setFocus();
}

void TfrmListaKont::uzyj()
{
    // An owner without accounts still closes with OK: the caller then gets an empty number.
    if (m_grid->liczba() > 0)
        m_rachunek = m_ctx.dw->get_rachbank_for_id(m_grid->biezacy().rach_id, m_zestaw);
    accept();
}

std::optional<TRachBank> wybierz_rachunek(AppContext& ctx, QWidget* owner, int wlasciciel, int id, int zus)
{
    TfrmListaKont okno(ctx, owner);
    // The order matters here: set and kind go before set_ID1, which queries with them.
    okno.set_parametr(wlasciciel);
    okno.setZus(zus);
    okno.set_ID1(id);
    if (DialogRunner::exec(okno) != QDialog::Accepted)
        return std::nullopt;
    return okno.Rachunek();
}
