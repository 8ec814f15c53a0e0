/*
 * The contractor list window: a group tree on the left, the contractor grid in the middle and a
 * panel on the right with the current row's address and bank accounts. Picking a tree node loads
 * that group's contractors, and node 1 loads all of them. wczytaj stores the SQL condition and
 * binds, so odswiez can repeat the same read after an edit while keeping ticks. Moving rows to a
 * group by dropping them on the tree, setting markers, issuing transfers and "Użyj" all act on the
 * ticked rows, or on the current row when none is ticked. The detail card adds and edits records,
 * and the two free functions open the window either to pick one contractor or just to browse.
 */
#include "kthprz_master_frm.h"

#include "kontrahenci_model.h"
#include "kthprz_detail_frm.h"
#include "nowagrupa_frm.h"
#include "store/dataset.h"
#include "store/connection.h"
#include "store/datawspolne.h"
#include "ui/appcontext.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"
#include "ui/znaczniki.h"

#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Item data role holding a tree node's kanal_id; the drop signal, wezel and every group action
// read it back from here.
constexpr int RolaKanalId = Qt::UserRole + 1;
// Warning shown when a group action finds no current node in the tree.
const QString kBrakGalezi = QStringLiteral("Zaznacz jakąś gałąź w drzewku");
// Keys per "IN (...)" read, well under the engine's limit of bound values.
constexpr int PorcjaKluczy = 500;

// Names shown in one question at most; the rest are counted.
constexpr int NajwiecejNazw = 20;

// The account a transfer to the contractor takes, as the bank window fills it: the default account
// of its list, the one kept in its own record only when the list has none. Empty for a contractor
// deleted meanwhile too.
QString rachunek_kontrahenta(TdataWspolne& dw, int id, TPrzKth* kontrahent)
{
    // The default account from the contractor's own account list wins; the record is read only
    // when that account is blank after trimming.
    const QString konto = dw.get_rachbank_domyslny(id, 0, TdataWspolne::RachunkiKontrahentow).rach_rachunek;
    // On this early return *kontrahent is left as the caller built it, so the caller must not rely
    // on it being filled.
    if (!konto.trimmed().isEmpty())
        return konto;
    *kontrahent = dw.get_przkth_for_id(id);
    // Fallback: the account kept in the freshly read record, whose key is also what tells the
    // caller whether the contractor still exists.
    return get_konto_kth(*kontrahent).konto_rachunek;
}

// Side-panel label with an object name; mouse selection lets the user copy the shown name or
// address.
QLabel* etykieta(const char* name)
{
    auto* l = new QLabel;
    l->setObjectName(QLatin1String(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

// ---- KthGrupyTree

KthGrupyTree::KthGrupyTree(QWidget* parent)
    : QTreeWidget(parent)
{
    // The tree only receives drops; the grid is the drag source, configured as drag-only in
    // grid_styl1.
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DropOnly);
}

void KthGrupyTree::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags carrying the contractor model's MIME type are accepted, so files or text dragged
    // in are refused at once.
    if (event->mimeData()->hasFormat(QString::fromLatin1(KontrahenciModel::MimeType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KthGrupyTree::dragMoveEvent(QDragMoveEvent* event)
{
    // While moving, a node must also lie under the cursor, so the drop indicator appears only over
    // a group.
    if (event->mimeData()->hasFormat(QString::fromLatin1(KontrahenciModel::MimeType))
        && itemAt(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KthGrupyTree::dropEvent(QDropEvent* event)
{
    // The rows stay in the grid's model; the window moves them and lists the group again.
    if (upusc(event->mimeData(), event->position().toPoint())) {
        // Reporting a copy rather than the grid's default move keeps the dragging view from
        // removing the dragged rows from its own model.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// The payload itself is never read: only its format and the node under the point matter, and the
// window decides which contractors move. Returns false when there is no node, no data or the wrong
// format.
bool KthGrupyTree::upusc(const QMimeData* data, const QPoint& pos)
{
    QTreeWidgetItem* item = itemAt(pos);
    if (!item || !data || !data->hasFormat(QString::fromLatin1(KontrahenciModel::MimeType)))
        return false;
    // Emitted synchronously, so the group change and the reload finish before the drop is
    // accepted.
    emit upuszczono(item->data(0, RolaKanalId).toInt());
    return true;
}

// ---- Tkthprz_master_frm

Tkthprz_master_frm::Tkthprz_master_frm(AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("kthprz_master_frm"));
    setWindowTitle(QStringLiteral("Kartoteki kontrahentow"));
    setWindowState(Qt::WindowMaximized);

    // ---- Group tree with its tool bar and menu
    auto* dodajGrupe = new QToolButton;
    dodajGrupe->setObjectName(QStringLiteral("btnDodajGrupe"));
    dodajGrupe->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    dodajGrupe->setToolTip(QStringLiteral("Dodaj grupę"));
    auto* zmienGrupe = new QToolButton;
    zmienGrupe->setObjectName(QStringLiteral("btnZmienNazweGrupy"));
    zmienGrupe->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    zmienGrupe->setToolTip(QStringLiteral("Zmień nazwę grupy"));
    auto* usunGrupe = new QToolButton;
    usunGrupe->setObjectName(QStringLiteral("btnUsunGrupe"));
    usunGrupe->setText(QStringLiteral("Usuń grupę"));
    auto* pasekDrzewa = new QHBoxLayout;
    pasekDrzewa->addWidget(dodajGrupe);
    pasekDrzewa->addWidget(zmienGrupe);
    pasekDrzewa->addWidget(usunGrupe);
    pasekDrzewa->addStretch(1);

    m_drzewo = new KthGrupyTree;
    m_drzewo->setObjectName(QStringLiteral("tvGrupy"));
    m_drzewo->setHeaderHidden(true);
    // Right-clicking the tree shows exactly the three actions added to it below, with no custom
    // handler.
    m_drzewo->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* actDodaj = new QAction(QStringLiteral("Dodaj katalog"), m_drzewo);
    actDodaj->setObjectName(QStringLiteral("actDodajKatalog"));
    auto* actUsun = new QAction(QStringLiteral("Usuń katalog"), m_drzewo);
    actUsun->setObjectName(QStringLiteral("actUsunKatalog"));
    auto* actZmien = new QAction(QStringLiteral("Zmień nazwę"), m_drzewo);
    actZmien->setObjectName(QStringLiteral("actZmienNazwe"));
    m_drzewo->addActions({actDodaj, actUsun, actZmien});

    auto* lewy = new QWidget;
    auto* ll = new QVBoxLayout(lewy);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addLayout(pasekDrzewa);
    ll->addWidget(m_drzewo, 1);

    // ---- Filter and search
    m_filtr = new QLineEdit;
    m_filtr->setObjectName(QStringLiteral("edtFiltr"));
    m_filtrPole = new QComboBox;
    m_filtrPole->setObjectName(QStringLiteral("cbFiltr"));
    // The index order is the field number handed to the model's ustaw_filtr: 0 skrot, 1 name, 2
    // NIP.
    m_filtrPole->addItems({QStringLiteral("Wg. Skrótu"), QStringLiteral("Wg.Nazwy"), QStringLiteral("Wg. Nipu")});
    auto* filtrLayout = new QHBoxLayout;
    auto* filtrEtykieta = new QLabel(QStringLiteral("Filtruj"));
    filtrEtykieta->setBuddy(m_filtr);
    filtrLayout->addWidget(filtrEtykieta);
    filtrLayout->addWidget(m_filtr, 1);
    filtrLayout->addWidget(m_filtrPole);

    auto* szukajBox = new QGroupBox;
    szukajBox->setObjectName(QStringLiteral("gbSzukaj"));
    auto* sl = new QGridLayout(szukajBox);
    m_szukajPole = new QComboBox;
    m_szukajPole->setObjectName(QStringLiteral("cbSzukaj"));
    // Position 0 searches by no field; 1 to 3 by skrot, nazwa, Miejscowosc.
    m_szukajPole->addItems({QStringLiteral("Nie wyszukuj"), QStringLiteral("Wg. Skrótu"), QStringLiteral("Wg.Nazwy"),
                            QStringLiteral("Wg. Miejscowości")});
    // Searching starts on the short-name field.
    m_szukajPole->setCurrentIndex(1);
    m_szukajTekst = new QLineEdit;
    m_szukajTekst->setObjectName(QStringLiteral("edtSzukaj"));
    // Filled by wypelnij_znaczniki; index 0 means "no marker", as szukaj reads it.
    m_znacznik = new QComboBox;
    m_znacznik->setObjectName(QStringLiteral("cbZnacznik"));
    auto* opisy = new QToolButton;
    opisy->setObjectName(QStringLiteral("btnOpisyZnacznikow"));
    opisy->setText(QStringLiteral("..."));
    auto* szukajBtn = przycisk("btnSzukaj", QStringLiteral("Szukaj"));
    auto* szukajEtykieta = new QLabel(QStringLiteral("Wpisz szukany ciąg ( * działają)"));
    szukajEtykieta->setBuddy(m_szukajTekst);
    auto* znacznikEtykieta = new QLabel(QStringLiteral("Wybierz szukany znacznik"));
    znacznikEtykieta->setBuddy(m_znacznik);
    sl->addWidget(szukajEtykieta, 0, 1);
    sl->addWidget(znacznikEtykieta, 0, 2);
    sl->addWidget(m_szukajPole, 1, 0);
    sl->addWidget(m_szukajTekst, 1, 1);
    auto* znacznikLayout = new QHBoxLayout;
    znacznikLayout->addWidget(m_znacznik, 1);
    znacznikLayout->addWidget(opisy);
    sl->addLayout(znacznikLayout, 1, 2);
    sl->addWidget(szukajBtn, 1, 3);
    sl->setColumnStretch(1, 1);

    // ---- Grid
    m_model = new KontrahenciModel(this);
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    // Styling comes after setModel because it sets one width per model column.
    grid_styl1();

    auto* zaznaczWszystkie = new QToolButton;
    zaznaczWszystkie->setObjectName(QStringLiteral("btnZaznaczWszystkie"));
    zaznaczWszystkie->setText(QStringLiteral("☑"));
    zaznaczWszystkie->setToolTip(QStringLiteral("Zaznacz wszystkie pozycje"));
    auto* odznaczWszystkie = new QToolButton;
    odznaczWszystkie->setObjectName(QStringLiteral("btnOdznaczWszystkie"));
    odznaczWszystkie->setText(QStringLiteral("☐"));
    odznaczWszystkie->setToolTip(QStringLiteral("Odznacz wszystkie pozycje"));

    auto* menuGrida = new QMenu(m_grid);
    menuGrida->setObjectName(QStringLiteral("pmGrid"));
    QAction* actGDodaj = menuGrida->addAction(QStringLiteral("Dodaj"));
    actGDodaj->setObjectName(QStringLiteral("actDodaj"));
    QAction* actGEdytuj = menuGrida->addAction(QStringLiteral("Edytuj"));
    actGEdytuj->setObjectName(QStringLiteral("actEdytuj"));
    QAction* actGUsun = menuGrida->addAction(QStringLiteral("Usuń"));
    actGUsun->setObjectName(QStringLiteral("actUsun"));
    menuGrida->addSeparator();
    // The submenu's entries are created by wypelnij_znaczniki_menu, each calling ustaw_znacznik
    // with its number.
    m_menuZnaczniki = menuGrida->addMenu(QStringLiteral("Znaczniki"));
    m_menuZnaczniki->setObjectName(QStringLiteral("pmZnaczniki"));
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request position is in viewport coordinates for an item view, hence mapping through the
    // viewport before popping up.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, menuGrida](const QPoint& p) { menuGrida->popup(m_grid->viewport()->mapToGlobal(p)); });

    auto* srodek = new QWidget;
    auto* sr = new QVBoxLayout(srodek);
    sr->setContentsMargins(0, 0, 0, 0);
    sr->addLayout(filtrLayout);
    sr->addWidget(szukajBox);
    auto* zaznaczanie = new QHBoxLayout;
    zaznaczanie->addWidget(zaznaczWszystkie);
    zaznaczanie->addWidget(odznaczWszystkie);
    zaznaczanie->addStretch(1);
    sr->addLayout(zaznaczanie);
    sr->addWidget(m_grid, 1);

    // ---- Side panel
    auto* prawy = new QWidget;
    auto* pl = new QVBoxLayout(prawy);
    pl->setContentsMargins(0, 0, 0, 0);
    m_panelNazwa = etykieta("lblNazwa");
    m_panelNazwa->setWordWrap(true);
    m_panelAdres = etykieta("lblAdres");
    m_panelKod = etykieta("lblKod");
    m_panelMiejscowosc = etykieta("lblMiejscowosc");
    pl->addWidget(m_panelNazwa);
    pl->addWidget(m_panelAdres);
    pl->addWidget(m_panelKod);
    pl->addWidget(m_panelMiejscowosc);
    pl->addWidget(new QLabel(QStringLiteral("Konta")));
    // Four columns: order number, default-account icon, account number and bank name.
    m_kontaModel = new QStandardItemModel(0, 4, this);
    m_kontaModel->setHorizontalHeaderLabels(
        {QStringLiteral("Lp."), QString(), QStringLiteral("Rachunek"), QStringLiteral("Bank (nazwa)")});
    m_konta = new QTableView;
    m_konta->setObjectName(QStringLiteral("gridKonta"));
    m_konta->setModel(m_kontaModel);
    m_konta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_konta->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_konta->verticalHeader()->hide();
    m_konta->setColumnWidth(0, 30);
    m_konta->setColumnWidth(1, 30);
    m_konta->setColumnWidth(2, 250);
    m_konta->setColumnWidth(3, 100);
    pl->addWidget(m_konta, 1);

    lewy->setMinimumWidth(150);
    prawy->setMinimumWidth(240);
    auto* podzial = new QSplitter;
    podzial->addWidget(lewy);
    podzial->addWidget(srodek);
    podzial->addWidget(prawy);
    podzial->setStretchFactor(1, 1);
    podzial->setSizes({200, 900, 300});

    // ---- Buttons
    auto* nowyBtn = przycisk("btnNowy", QStringLiteral("Nowy [INS]"));
    auto* edytujBtn = przycisk("btnEdytuj", QStringLiteral("Edytuj [F4]"));
    auto* usunBtn = przycisk("btnUsun", QStringLiteral("Usuń [DEL]"));
    auto* generujBtn = przycisk("btnGenerujBankowy", QStringLiteral("Generuj Bankowy"),
                                QStringLiteral("Wystaw nowy przelew bankowy"));
    auto* generujZusBtn =
        przycisk("btnGenerujZus", QStringLiteral("Generuj ZUS"), QStringLiteral("Wystaw nowy przelew ZUS"));
    auto* uzyjBtn = przycisk("btnUzyj", QStringLiteral("Użyj [CTRL+ENTER]"));
    auto* wyjdzBtn = przycisk("btnWyjdz", QStringLiteral("Wyjdź [ESC]"));
    auto* przyciski = new QHBoxLayout;
    for (QPushButton* b : {nowyBtn, edytujBtn, usunBtn, generujBtn, generujZusBtn})
        przyciski->addWidget(b);
    przyciski->addStretch(1);
    przyciski->addWidget(uzyjBtn);
    przyciski->addWidget(wyjdzBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(podzial, 1);
    layout->addLayout(przyciski);
    resize(1200, 700);

    // ---- Keys and signals
    bez_klawiszy_dialogu(this);
    connect(new QShortcut(QKeySequence(Qt::Key_Insert), this), &QShortcut::activated, this, &Tkthprz_master_frm::nowy);
    connect(new QShortcut(QKeySequence(Qt::Key_F4), this), &QShortcut::activated, this, &Tkthprz_master_frm::edytuj);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QDialog::reject);
    // Ctrl with either the main Return key or the keypad Enter key uses the selection.
    for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(k, this), &QShortcut::activated, this, &Tkthprz_master_frm::uzyj);

    connect(dodajGrupe, &QToolButton::clicked, this, &Tkthprz_master_frm::dodaj_katalog);
    connect(zmienGrupe, &QToolButton::clicked, this, &Tkthprz_master_frm::zmien_nazwe_katalogu);
    connect(usunGrupe, &QToolButton::clicked, this, &Tkthprz_master_frm::usun_katalog);
    connect(actDodaj, &QAction::triggered, this, &Tkthprz_master_frm::dodaj_katalog);
    connect(actZmien, &QAction::triggered, this, &Tkthprz_master_frm::zmien_nazwe_katalogu);
    connect(actUsun, &QAction::triggered, this, &Tkthprz_master_frm::usun_katalog);
    // buduj_drzewo blocks this signal while rebuilding and then calls wczytaj_grupe itself, so the
    // group is loaded once.
    connect(m_drzewo, &QTreeWidget::currentItemChanged, this, [this] { wczytaj_grupe(); });
    connect(m_drzewo, &KthGrupyTree::upuszczono, this, &Tkthprz_master_frm::przenies_do_grupy);

    // Filtering runs on every keystroke and field change, inside the model, with no database read.
    connect(m_filtr, &QLineEdit::textChanged, this, &Tkthprz_master_frm::filtruj);
    connect(m_filtrPole, &QComboBox::currentIndexChanged, this, &Tkthprz_master_frm::filtruj);
    connect(szukajBtn, &QPushButton::clicked, this, &Tkthprz_master_frm::szukaj);
    connect(opisy, &QToolButton::clicked, this, &Tkthprz_master_frm::opisy_znacznikow);

    connect(zaznaczWszystkie, &QToolButton::clicked, this, [this] { m_model->zaznacz_wszystkie(true); });
    connect(odznaczWszystkie, &QToolButton::clicked, this, [this] { m_model->zaznacz_wszystkie(false); });
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        // A quick second click on a tick box only ticks.
        if (i.column() != KontrahenciModel::Zaznacz)
            uzyj();
    });
    // Must follow setModel, which replaces the selection model; the side panel then follows each
    // current-row change.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Tkthprz_master_frm::pokaz_biezacego);
    connect(actGDodaj, &QAction::triggered, this, &Tkthprz_master_frm::nowy);
    connect(actGEdytuj, &QAction::triggered, this, &Tkthprz_master_frm::edytuj);
    connect(actGUsun, &QAction::triggered, this, &Tkthprz_master_frm::usun);

    connect(nowyBtn, &QPushButton::clicked, this, &Tkthprz_master_frm::nowy);
    connect(edytujBtn, &QPushButton::clicked, this, &Tkthprz_master_frm::edytuj);
    connect(usunBtn, &QPushButton::clicked, this, &Tkthprz_master_frm::usun);
    connect(generujBtn, &QPushButton::clicked, this, &Tkthprz_master_frm::generuj_bankowy);
    connect(generujZusBtn, &QPushButton::clicked, this, &Tkthprz_master_frm::generuj_zus);
    connect(uzyjBtn, &QPushButton::clicked, this, &Tkthprz_master_frm::uzyj);
    connect(wyjdzBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Markers are filled before the tree because building the tree already loads the grid.
    wypelnij_znaczniki();
    buduj_drzewo(1);
}

void Tkthprz_master_frm::grid_styl1()
{
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setDragEnabled(true);
    m_grid->setDragDropMode(QAbstractItemView::DragOnly);
    // The drag reports a move by default; the tree's drop handler answers with a copy so the rows
    // stay.
    m_grid->setDefaultDropAction(Qt::MoveAction);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->setAlternatingRowColors(true);
    QPalette p = m_grid->palette();
    p.setColor(QPalette::AlternateBase, QColor(240, 240, 240));
    m_grid->setPalette(p);
    // Clearing the indicator first means no column is marked as sorted when sorting is switched
    // on.
    m_grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_grid->setSortingEnabled(true);
    // One width per model column, in column order.
    const int szerokosci[] = {30, 30, 30, 150, 250, 150, 150, 150};
    for (int k = 0; k < KontrahenciModel::LiczbaKolumn; ++k)
        m_grid->setColumnWidth(k, szerokosci[k]);
    m_grid->horizontalHeader()->setStretchLastSection(true);
}

void Tkthprz_master_frm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus goes to the grid after showing, so arrow keys and shortcuts act on the list at once.
    m_grid->setFocus();
}

// Called before the window runs; the root group is already loaded by the constructor, so the name
// is looked up among all contractors. An unknown name leaves the first row current.
void Tkthprz_master_frm::set_wybrany_kontrahent(const QString& nazwa)
{
    wybranyKontrahent = nazwa;
    const int r = m_model->wiersz_dla_nazwy(nazwa);
    if (r >= 0)
        ustaw_wiersz(r);
}

// ---- Tree

void Tkthprz_master_frm::buduj_drzewo(int zaznacz_id)
{
    // Without a data layer the previous treeList is rebuilt unchanged.
    if (m_ctx.dw)
        m_ctx.dw->get_kanaltree_list(treeList, TdataWspolne::KanalTreeKontrahenci);
    // Blocked so that clearing and inserting items does not fire currentItemChanged for each
    // change.
    const QSignalBlocker blokada(m_drzewo);
    m_drzewo->clear();

    QIcon ikona;
    ikona.addPixmap(style()->standardPixmap(QStyle::SP_DirClosedIcon), QIcon::Normal);
    ikona.addPixmap(style()->standardPixmap(QStyle::SP_DirOpenIcon), QIcon::Selected);
    // Example: rows (id 1, parent -1), (id 2, parent 1), (id 3, parent 2) give 1 at the top, 2
    // under 1 and 3 under 2; a row whose parent is never placed is not shown.
    QHash<int, QList<int>> dzieci; // kanal_parent -> positions in treeList, in list order
    for (int i = 0; i < treeList.size(); ++i)
        dzieci[treeList.at(i).kanal_parent].append(i);
    // Breadth-first from the top level; a node is placed once even if the rows form a loop.
    QSet<int> umieszczone;
    // Top-level rows carry kanal_parent -1, so the queue starts from that parent with no item.
    QList<QPair<int, QTreeWidgetItem*>> kolejka{{-1, nullptr}};
    while (!kolejka.isEmpty()) {
        const auto [rodzic, element] = kolejka.takeFirst();
        for (int i : dzieci.value(rodzic)) {
            const TKanalTree& k = treeList.at(i);
            if (umieszczone.contains(k.kanal_id))
                continue;
            umieszczone.insert(k.kanal_id);
            auto* w = element ? new QTreeWidgetItem(element) : new QTreeWidgetItem(m_drzewo);
            w->setText(0, k.kanal_nazwa);
            w->setIcon(0, ikona);
            w->setData(0, RolaKanalId, k.kanal_id);
            kolejka.append({k.kanal_id, w});
        }
    }
    m_drzewo->expandAll();
    // Falls back to root node 1 when the wanted node is missing; if neither exists nothing is
    // current and wczytaj_grupe reads with group -1.
    QTreeWidgetItem* w = wezel(zaznacz_id);
    if (!w)
        w = wezel(1);
    m_drzewo->setCurrentItem(w);
    wczytaj_grupe();
}

// Walks the whole tree in iterator order and returns the first node with that key.
QTreeWidgetItem* Tkthprz_master_frm::wezel(int kanal_id) const
{
    for (QTreeWidgetItemIterator it(m_drzewo); *it; ++it)
        if ((*it)->data(0, RolaKanalId).toInt() == kanal_id)
            return *it;
    return nullptr;
}

void Tkthprz_master_frm::dodaj_katalog()
{
    QTreeWidgetItem* w = m_drzewo->currentItem();
    if (!w) {
        MessageService::warning(this, kBrakGalezi);
        return;
    }
    Tnowagrupa_frm okno(m_ctx, this);
    // The new group goes under the current node.
    okno.set_idparentgrupy(w->data(0, RolaKanalId).toInt());
    if (DialogRunner::exec(okno) != QDialog::Accepted || !m_ctx.dw)
        return;
    TKanalTree k = okno.get_tmpkanaltree();
    // A failed save leaves the tree and list untouched.
    if (!m_ctx.dw->save_kanaltree_data(k, TdataWspolne::KanalTreeKontrahenci))
        return;
    // The new node by its key: another group may carry the same name.
    buduj_drzewo(k.kanal_id);
    // The current node is the new group, or the root when it was not found.
    if (QTreeWidgetItem* nowy = m_drzewo->currentItem())
        nowy->setExpanded(true);
}

void Tkthprz_master_frm::zmien_nazwe_katalogu()
{
    QTreeWidgetItem* w = m_drzewo->currentItem();
    if (!w) {
        MessageService::warning(this, kBrakGalezi);
        return;
    }
    const int id = w->data(0, RolaKanalId).toInt();
    TKanalTree k;
    // An id absent from treeList leaves k default-built.
    for (const TKanalTree& t : treeList)
        if (t.kanal_id == id)
            k = t;
    Tnowagrupa_frm okno(m_ctx, this);
    okno.set_kanaltree(k);
    if (DialogRunner::exec(okno) != QDialog::Accepted || !m_ctx.dw)
        return;
    // Only the name changes: parent, kind and order stay.
    k.kanal_nazwa = okno.get_tmpkanaltree().kanal_nazwa;
    if (!m_ctx.dw->save_kanaltree_data(k, TdataWspolne::KanalTreeKontrahenci))
        return;
    // treeList and the item are updated in place, so the tree keeps its expansion and current node
    // without a rebuild.
    for (TKanalTree& t : treeList)
        if (t.kanal_id == id)
            t.kanal_nazwa = k.kanal_nazwa;
    w->setText(0, k.kanal_nazwa);
}

void Tkthprz_master_frm::usun_katalog()
{
    // The user is asked before any node or data layer is checked.
    if (!MessageService::question(this, QStringLiteral("Usuwanie grupy"),
                                  QStringLiteral("Czy na pewno chcesz usunąć grupę ?")))
        return;
    QTreeWidgetItem* w = m_drzewo->currentItem();
    if (!w || !m_ctx.dw)
        return;
    const int id = w->data(0, RolaKanalId).toInt();
    // Root node 1 cannot be deleted; the request returns silently.
    if (id == 1)
        return;
    // The node only: its members are then seen under the root, its children nowhere.
    m_ctx.dw->del_kanaltree_data(id, TdataWspolne::KanalTreeKontrahenci);
    buduj_drzewo(1);
}

void Tkthprz_master_frm::przenies_do_grupy(int kanal_id)
{
    // Ticked rows, or the current row when nothing is ticked.
    const QList<int> ids = zaznaczone_lub_biezacy();
    if (ids.isEmpty() || !m_ctx.dw)
        return;
    {
        // All group changes go in one transaction; a failing row returns before commit, so the
        // commit is reached only when every row succeeded.
        Transaction tx(m_ctx.dw->ds());
        if (!tx.isActive())
            return;
        for (int id : ids)
            if (!m_ctx.dw->set_grupa_przkth(id, kanal_id))
                return;
        tx.commit();
    }
    {
        // Blocked so making the target node current does not load the list a second time; the
        // explicit reload below does it once. A missing node leaves the tree as it was.
        const QSignalBlocker blokada(m_drzewo);
        if (QTreeWidgetItem* w = wezel(kanal_id))
            m_drzewo->setCurrentItem(w);
    }
    wczytaj_grupe();
}

// ---- List

void Tkthprz_master_frm::wczytaj_grupe()
{
    QTreeWidgetItem* w = m_drzewo->currentItem();
    // No current node gives -1, which then reads "grupa = -1".
    m_idGrupy = w ? w->data(0, RolaKanalId).toInt() : -1;
    // The root lists every contractor with no condition.
    if (m_idGrupy == 1)
        wczytaj(QString(), {}, false, 0);
    else
        wczytaj(QStringLiteral(" WHERE grupa = ?"), {m_idGrupy}, false, 0);
}

void Tkthprz_master_frm::wczytaj(const QString& warunek, const QVariantList& binds, bool zachowajZaznaczenie,
                                 int pozycjaId, int pozycjaWiersz)
{
    // Remembered so odswiez repeats this exact read, whether a group or a search.
    m_warunek = warunek;
    m_binds = binds;
    if (m_ctx.ds)
        m_model->wczytaj(*m_ctx.ds, warunek, binds, SortKth, zachowajZaznaczenie);
    // Row choice: by key first, then by the old position clamped to the last row, else row 0.
    // Example: position 7 in 5 rows gives row 4; in an empty list it gives -1, then 0, which
    // ustaw_wiersz ignores.
    int r = pozycjaId != 0 ? m_model->wiersz_dla_id(pozycjaId) : -1;
    if (r < 0 && pozycjaWiersz >= 0)
        r = qMin(pozycjaWiersz, m_model->rowCount() - 1);
    ustaw_wiersz(r < 0 ? 0 : r);
}

void Tkthprz_master_frm::odswiez(int pozycjaId, int pozycjaWiersz)
{
    // Ticks survive a refresh, unlike a new group or search.
    wczytaj(m_warunek, m_binds, true, pozycjaId, pozycjaWiersz);
}

void Tkthprz_master_frm::filtruj()
{
    // The current key is taken before filtering so the same contractor stays current if still
    // visible; otherwise row 0.
    const int id = biezacy_id();
    m_model->ustaw_filtr(m_filtrPole->currentIndex(), m_filtr->text());
    const int r = m_model->wiersz_dla_id(id);
    ustaw_wiersz(r < 0 ? 0 : r);
}

void Tkthprz_master_frm::szukaj()
{
    // Marker 0 means search regardless of marker.
    int znacznik = 0;
    if (m_znacznik->currentIndex() > 0)
        znacznik = m_znacznik->currentData(Qt::UserRole).toInt();
    // The connection's engine kind is passed so the builder can shape the SQL for that engine.
    const WarunekKth w = warunek_szukania(m_szukajPole->currentIndex(), m_szukajTekst->text(), znacznik,
                                           engine::kindOf(m_ctx.cn->get_glCn()));
    // A search replaces the group condition and drops ticks.
    wczytaj(w.sql, w.binds, false, 0);
}

void Tkthprz_master_frm::ustaw_wiersz(int row)
{
    // An out-of-range row leaves the grid's current index alone, but the panel is still refreshed.
    if (row >= 0 && row < m_model->rowCount()) {
        const QModelIndex i = m_model->index(row, KontrahenciModel::Skrot);
        m_grid->setCurrentIndex(i);
        m_grid->scrollTo(i);
    }
    pokaz_biezacego();
}

int Tkthprz_master_frm::biezacy_wiersz() const
{
    const QModelIndex i = m_grid->currentIndex();
    // -1 when there is no valid current index, which callers use as "no row".
    return i.isValid() && i.row() < m_model->rowCount() ? i.row() : -1;
}

int Tkthprz_master_frm::biezacy_id() const
{
    return m_model->id_wiersza(biezacy_wiersz());
}

QList<int> Tkthprz_master_frm::zaznaczone_lub_biezacy() const
{
    QList<int> ids = m_model->zaznaczone();
    // The current row is added only when there is one, so the result can be empty.
    if (ids.isEmpty() && biezacy_wiersz() >= 0)
        ids << biezacy_id();
    return ids;
}

void Tkthprz_master_frm::pokaz_biezacego()
{
    const int r = biezacy_wiersz();
    // Rows are cleared first so the panel never keeps the previous contractor's accounts.
    m_kontaModel->removeRows(0, m_kontaModel->rowCount());
    if (r < 0) {
        for (QLabel* l : {m_panelNazwa, m_panelAdres, m_panelKod, m_panelMiejscowosc})
            l->clear();
        return;
    }
    const WierszKth& w = m_model->wiersz(r);
    m_panelNazwa->setText(w.nazwa);
    m_panelAdres->setText(w.ulica);
    m_panelKod->setText(w.kod);
    m_panelMiejscowosc->setText(w.miejscowosc);
    QList<TRachBank> konta;
    if (m_ctx.dw)
        m_ctx.dw->get_rachbank_where(konta, QStringLiteral("WHERE rach_kontrah_id = ?"),
                                     TdataWspolne::RachunkiKontrahentow, {w.ID1});
    for (int i = 0; i < konta.size(); ++i) {
        const TRachBank& k = konta.at(i);
        auto* domyslny = new QStandardItem;
        // The icon marks the default account; the raw flag is kept in UserRole.
        domyslny->setIcon(ikona_domyslnego(k.rach_domyslny == 1));
        domyslny->setData(k.rach_domyslny, Qt::UserRole);
        // Lp numbers the accounts from 1 in read order.
        m_kontaModel->appendRow({new QStandardItem(QString::number(i + 1)), domyslny,
                                 new QStandardItem(k.rach_rachunek), new QStandardItem(k.rach_wbanku)});
    }
}

// ---- Markers

void Tkthprz_master_frm::wypelnij_znaczniki()
{
    if (!m_ctx.ds)
        return;
    wypelnij_znaczniki_combo(m_znacznik, *m_ctx.ds, 0);
    wypelnij_znaczniki_menu(m_menuZnaczniki, *m_ctx.ds, 0, [this](int nr) { ustaw_znacznik(nr); });
}

void Tkthprz_master_frm::opisy_znacznikow()
{
    // The hook may be unset, or the dialog may return false; either way nothing is refilled.
    if (!m_ctx.okna.opisy_znacznikow || !m_ctx.okna.opisy_znacznikow(this, 0))
        return;
    // The current key is kept while markers are refilled; the grid rows are not reread.
    const int id = biezacy_id();
    wypelnij_znaczniki();
    if (const int r = m_model->wiersz_dla_id(id); r >= 0)
        ustaw_wiersz(r);
}

void Tkthprz_master_frm::ustaw_znacznik(int nr)
{
    const QList<int> ids = zaznaczone_lub_biezacy();
    if (ids.isEmpty() || !m_ctx.dw)
        return;
    // The position, not the key, is remembered; the refresh returns the cursor to the same row
    // number.
    const int wiersz = biezacy_wiersz();
    {
        Transaction tx(m_ctx.dw->ds());
        if (!tx.isActive())
            return;
        bool ok = true;
        // Stops at the first failure, and commits only when every contractor was set.
        for (int id : ids)
            if (!(ok = m_ctx.dw->set_znacznik_przkth(id, nr)))
                break;
        if (ok)
            tx.commit();
    }
    // Refreshes even after a failure, keeping ticks, so the grid shows what the database holds.
    odswiez(0, wiersz);
}

// ---- Contractors

void Tkthprz_master_frm::nowy()
{
    if (!m_ctx.dw)
        return;
    TPrzKth k;
    // A new contractor starts in the current group, or group 0 when no node is current.
    k.grupa = m_idGrupy >= 0 ? m_idGrupy : 0;
    Tkthprz_detail_frm karta(m_ctx, this);
    karta.set_kthData(k);
    const bool ok = DialogRunner::exec(karta) == QDialog::Accepted;
    // Adding an account saves a new card before the card closes, OK or not.
    if (ok || karta.get_kthData().ID1 != 0)
        odswiez(karta.get_kthData().ID1);
}

void Tkthprz_master_frm::edytuj()
{
    if (m_model->rowCount() == 0 || biezacy_wiersz() < 0 || !m_ctx.dw)
        return;
    const int id = biezacy_id();
    Tkthprz_detail_frm karta(m_ctx, this);
    // The card gets a fresh read of the record, not the grid row's copy.
    karta.set_kthData(m_ctx.dw->get_przkth_for_id(id));
    if (DialogRunner::exec(karta) == QDialog::Accepted)
        odswiez(id);
    else
        pokaz_biezacego(); // its accounts may have changed
}

void Tkthprz_master_frm::usun()
{
    const int wiersz = biezacy_wiersz();
    if (m_model->rowCount() == 0 || wiersz < 0 || !m_ctx.dw)
        return;
    // The refresh runs even when the user declines; after a delete the cursor keeps its row
    // number, clamped to the new last row.
    if (MessageService::question(this, QStringLiteral("Usuwanie kontrahenta"),
                                 QStringLiteral("Czy na pewno chcesz usunąć kontrahenta  ?")))
        m_ctx.dw->del_przkth_data(biezacy_id());
    odswiez(0, wiersz);
}

void Tkthprz_master_frm::uzyj()
{
    // Results are reset so an earlier "Użyj" cannot leak into this one.
    fWybranyKth = TPrzKth();
    fListaZaznaczeni.clear();
    if (m_model->rowCount() > 0 && m_ctx.dw) {
        if (biezacy_wiersz() >= 0)
            fWybranyKth = m_ctx.dw->get_przkth_for_id(biezacy_id());
        // The ticked records in tick order, read a few hundred at a time.
        const QList<int> ids = m_model->zaznaczone();
        QHash<int, TPrzKth> wczytane;
        // Example: 1234 ticked keys give reads of 500, 500 and 234.
        for (int od = 0; od < ids.size(); od += PorcjaKluczy) {
            const QList<int> porcja = ids.mid(od, PorcjaKluczy);
            QStringList znaki;
            QVariantList binds;
            for (int id : porcja) {
                znaki << QStringLiteral("?");
                binds << id;
            }
            QList<TPrzKth> lista;
            // One "?" per key, joined with commas, bound in the same order.
            m_ctx.dw->get_przkth_where(lista, QStringLiteral("WHERE ID1 IN (%1)").arg(znaki.join(u',')), binds);
            for (const TPrzKth& k : lista)
                wczytane.insert(k.ID1, k);
        }
        // Tick order is restored from the key list; keys the database no longer returns are
        // dropped.
        for (int id : ids)
            if (wczytane.contains(id))
                fListaZaznaczeni << wczytane.value(id);
    }
    // Accepts even with no rows; wybierz_kontrahenta treats an empty record as no choice.
    accept();
}

QList<TPrzKth> Tkthprz_master_frm::lista_do_przelewow() const
{
    QList<TPrzKth> lista;
    for (int id : m_model->zaznaczone()) {
        TPrzKth k;
        k.ID1 = id;
        lista << k;
    }
    return lista;
}

void Tkthprz_master_frm::generuj_bankowy()
{
    generuj(0);
}

void Tkthprz_master_frm::generuj_zus()
{
    generuj(1);
}

// Returns the keys of contractors with no usable account and appends their names to nazwy, which
// must not be null; a blank name falls back to the short name.
QList<int> Tkthprz_master_frm::bez_rachunku(const QList<TPrzKth>& lista, QStringList* nazwy) const
{
    QList<int> ids;
    if (!m_ctx.dw)
        return ids;
    for (const TPrzKth& pozycja : lista) {
        TPrzKth k;
        // k is filled only when the default-account path gives nothing, so a contractor with an
        // account skips here untouched.
        if (!rachunek_kontrahenta(*m_ctx.dw, pozycja.ID1, &k).trimmed().isEmpty())
            continue;
        // Deleted since it was ticked: the issuing window leaves it out and says so.
        if (k.ID1 == 0)
            continue;
        ids << k.ID1;
        *nazwy << (k.nazwa.trimmed().isEmpty() ? k.skrot : k.nazwa);
    }
    return ids;
}

// rodzaj 0 issues bank transfers, 1 issues ZUS transfers.
void Tkthprz_master_frm::generuj(int rodzaj)
{
    // Needs ticked rows; the current row alone is not used here.
    if (m_model->zaznaczone().isEmpty()) {
        MessageService::info(this, QStringLiteral("Zaznacz jakiś kontrahentów"));
        return;
    }
    QList<TPrzKth> lista = lista_do_przelewow();
    // A bank transfer without an account is stored approved like any other, so it is asked for
    // before; the ZUS window does not use the list.
    if (rodzaj == 0) {
        QStringList nazwy;
        const QList<int> bezKonta = bez_rachunku(lista, &nazwy);
        if (!bezKonta.isEmpty()) {
            // Example: 25 names show the first 20 plus "… i jeszcze 5".
            QStringList pokaz = nazwy.mid(0, NajwiecejNazw);
            if (nazwy.size() > NajwiecejNazw)
                pokaz << QStringLiteral("… i jeszcze %1").arg(nazwy.size() - NajwiecejNazw);
            const QString tekst =
                QStringLiteral("Kontrahenci bez domyślnego rachunku bankowego:\n%1\n\n"
                               "Wygenerować przelewy także dla nich, bez numeru rachunku? Przy odpowiedzi \"Nie\" "
                               "zostaną pominięci.")
                    .arg(pokaz.join(u'\n'));
            // Answering "No" removes the contractors without an account; if that empties the list
            // nothing is issued.
            if (!MessageService::question(this, QStringLiteral("Generuj Bankowy"), tekst, MessageKind::Question, true)) {
                const QSet<int> pomin(bezKonta.cbegin(), bezKonta.cend());
                lista.removeIf([&pomin](const TPrzKth& k) { return pomin.contains(k.ID1); });
                if (lista.isEmpty())
                    return;
            }
        }
    }
    // The list stays open and as it was.
    if (m_ctx.okna.wystaw_dla_wielu)
        m_ctx.okna.wystaw_dla_wielu(this, lista, rodzaj);
}

// ---- Openers

std::optional<TPrzKth> wybierz_kontrahenta(AppContext& ctx, QWidget* owner, const QString& nazwa)
{
    // The constructor already loads the root group, so the preset name is searched among all
    // contractors.
    Tkthprz_master_frm okno(ctx, owner);
    okno.set_wybrany_kontrahent(nazwa);
    // An accept with no current row gives a record with key 0, treated the same as Cancel.
    if (DialogRunner::exec(okno) != QDialog::Accepted || okno.ret_wyb_kth().ID1 == 0)
        return std::nullopt;
    return okno.ret_wyb_kth();
}

void kartoteka_kontrahentow(AppContext& ctx, QWidget* owner)
{
    // Browse only: the dialog's result and choice are ignored.
    Tkthprz_master_frm okno(ctx, owner);
    DialogRunner::exec(okno);
}
