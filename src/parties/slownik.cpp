/*
 * Provides a general dictionary list, SlownikMaster, and a general entry form, SlownikDetail, both
 * shaped by data handed to their constructors. SlownikMaster reads rows from get_lista_slownika
 * into a QStandardItemModel behind a ListaNumerowana proxy, with an Lp column first and the
 * configured columns after it. Each row's key and filter text are stored on column 1. Buttons and
 * keys call dodaj, edytuj, usun, uzyj and domyslna, which hand the current key to dodaj_wpis,
 * edytuj_wpis, usun_wpis, wybierz_wpis and ustaw_domyslny, then reload with odswiez so that the
 * same row stays current. SlownikDetail builds one line edit per PoleWpisu and saves through
 * save_data and zapisz_rekord.
 */
#include "slownik.h"

#include "store/dataset.h"
#include "ui/appcontext.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"
#include "ui/znaczniki.h"
#include "ui/listaproxy.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Column 0 is the "Lp." column, which is why the model has one more column than the settings list
// and configured column i sits at i + 1.
constexpr int Lp = 0;
// RolaKlucz and RolaFiltr are stored on column 1 only. RolaSortu holds the value a column sorts
// by.
constexpr int RolaKlucz = Qt::UserRole + 1;
constexpr int RolaFiltr = Qt::UserRole + 2;
constexpr int RolaSortu = Qt::UserRole + 3;

// The shortcut is a child of the window, and the window is the connection's context, so the action
// never runs after the window is gone.
void skrot(QWidget* okno, const QKeySequence& klawisze, const std::function<void()>& akcja)
{
    auto* s = new QShortcut(klawisze, okno);
    QObject::connect(s, &QShortcut::activated, okno, akcja);
}

} // namespace

SlownikMaster::SlownikMaster(AppContext& ctx, const UstawieniaSlownika& ust, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_ust(ust)
{
    setObjectName(ust.objectName);
    setWindowTitle(ust.caption);

    m_model = new QStandardItemModel(0, int(ust.kolumny.size()) + 1, this);
    m_proxy = new ListaNumerowana(this);
    m_proxy->setSourceModel(m_model);
    // Sorting uses RolaSortu, not the displayed text, so icon columns sort by their 0 or 1.
    m_proxy->setSortRole(RolaSortu);

    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_proxy);
    grid_styl1();

    auto* filtrowanie = new QGroupBox(QStringLiteral("Filtrowanie"));
    filtrowanie->setObjectName(QStringLiteral("Filtrowanie_grp"));
    auto* filtrLayout = new QHBoxLayout(filtrowanie);
    auto* filtrLabel = new QLabel(QStringLiteral("Filtruj "));
    m_filtr = new QLineEdit;
    m_filtr->setObjectName(QStringLiteral("edtFiltr"));
    filtrLabel->setBuddy(m_filtr);
    filtrLayout->addWidget(filtrLabel);
    filtrLayout->addWidget(m_filtr, 1);

    auto* dodajBtn = przycisk(QStringLiteral("btnDodaj"), QStringLiteral("Dodaj [CTRL+INS]"));
    auto* edytujBtn = przycisk(QStringLiteral("btnEdytuj"), QStringLiteral("Edytuj [F4]"));
    auto* usunBtn = przycisk(QStringLiteral("btnUsun"), QStringLiteral("Usuń [CTRL+DEL]"));
    auto* wyjdzBtn = przycisk(QStringLiteral("btnWyjdz"), QStringLiteral("Wyjdź [ESC]"));
    auto* uzyjBtn = przycisk(QStringLiteral("btnUzyj"), ust.uzyjCaption);
    auto* przyciski = new QHBoxLayout;
    for (QPushButton* b : {dodajBtn, edytujBtn, usunBtn})
        przyciski->addWidget(b);
    // The "Domyślna" button exists only when the settings ask for it.
    if (ust.przyciskDomyslna) {
        auto* domyslnaBtn = przycisk(QStringLiteral("btnDomyslna"), QStringLiteral("Domyślna"));
        przyciski->addWidget(domyslnaBtn);
        connect(domyslnaBtn, &QPushButton::clicked, this, &SlownikMaster::domyslna);
    }
    przyciski->addStretch(1);
    przyciski->addWidget(uzyjBtn);
    przyciski->addWidget(wyjdzBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filtrowanie);
    layout->addWidget(m_grid, 1);
    layout->addLayout(przyciski);
    // The width is 60 for Lp plus the configured column widths plus a 60 margin, with at least
    // 480. For example, columns of 200 and 150 give 60 + 350 + 60 = 470, so 480 is used.
    int szerokosc = 60;
    for (const KolumnaSlownika& k : ust.kolumny)
        szerokosc += k.szerokosc;
    resize(qMax(480, szerokosc + 60), 420);
    if (ust.maksymalizuj)
        setWindowState(Qt::WindowMaximized);

    connect(dodajBtn, &QPushButton::clicked, this, &SlownikMaster::dodaj);
    connect(edytujBtn, &QPushButton::clicked, this, &SlownikMaster::edytuj);
    connect(usunBtn, &QPushButton::clicked, this, &SlownikMaster::usun);
    connect(uzyjBtn, &QPushButton::clicked, this, &SlownikMaster::uzyj);
    connect(wyjdzBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_filtr, &QLineEdit::textChanged, this, &SlownikMaster::filtruj);

    // The keys the window names, and only those; the captions' key names are labels.
    bez_klawiszy_dialogu(this);
    skrot(this, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    skrot(this, QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { dodaj(); });
    // With klawiszeTytulow, Ctrl+F4 edits, and Ctrl+Enter or a double click uses the row.
    // Otherwise Ctrl+Enter edits and a double click does nothing.
    if (ust.klawiszeTytulow) {
        skrot(this, QKeySequence(Qt::CTRL | Qt::Key_F4), [this] { edytuj(); });
        skrot(this, QKeySequence(Qt::CTRL | Qt::Key_Return), [this] { uzyj(); });
        skrot(this, QKeySequence(Qt::CTRL | Qt::Key_Enter), [this] { uzyj(); });
        connect(m_grid, &QTableView::doubleClicked, this, &SlownikMaster::uzyj);
    } else {
        skrot(this, QKeySequence(Qt::CTRL | Qt::Key_Return), [this] { edytuj(); });
        skrot(this, QKeySequence(Qt::CTRL | Qt::Key_Enter), [this] { edytuj(); });
    }

    // The list is filled at once. With no key named, the first row becomes current.
    odswiez();
}

void SlownikMaster::grid_styl1()
{
    QStringList tytuly{QStringLiteral("Lp.")};
    for (const KolumnaSlownika& k : m_ust.kolumny)
        tytuly << k.tytul;
    m_model->setHorizontalHeaderLabels(tytuly);
    // The list is read-only; changes go through the add and edit hooks.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows come in the query's order; a click on a column title sorts by that column.
    m_grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_grid->setSortingEnabled(true);
    m_grid->verticalHeader()->hide();
    m_grid->setAlternatingRowColors(true);
    m_grid->setColumnWidth(Lp, 60);
    for (int i = 0; i < m_ust.kolumny.size(); ++i)
        m_grid->setColumnWidth(i + 1, m_ust.kolumny[i].szerokosc);
}

void SlownikMaster::odswiez(int klucz)
{
    // Resetting the sort before reloading brings back the query's order and drops any sort chosen
    // by clicking a title.
    m_grid->sortByColumn(-1, Qt::AscendingOrder);
    m_model->removeRows(0, m_model->rowCount());
    if (m_ctx.ds) {
        // With no dataset, or a query that is not active, the list is empty.
        if (auto q = m_ctx.ds->get_lista_slownika(m_ust.lista); q && q->isActive()) {
            QFont pogrubiona = m_grid->font();
            pogrubiona.setBold(true);
            while (q->next()) {
                const QSqlRecord r = q->record();
                const int id = r.value(m_ust.poleKlucza).toInt();
                // The Lp cell is left empty.
                QList<QStandardItem*> wiersz{new QStandardItem};
                for (const KolumnaSlownika& k : m_ust.kolumny) {
                    auto* item = new QStandardItem;
                    const QVariant v = r.value(k.pole);
                    // The default-flag column shows an icon chosen by value 1, and sorts by the
                    // number.
                    if (k.obrazekDomyslnej) {
                        item->setData(ikona_domyslnego(v.toInt() == 1), Qt::DecorationRole);
                        item->setData(v.toInt(), RolaSortu);
                    } else {
                        item->setText(v.toString());
                        item->setData(v.toString(), RolaSortu);
                    }
                    if (k.pogrubiona)
                        item->setFont(pogrubiona);
                    wiersz << item;
                }
                // The key and filter text ride on the first configured column, which biezacy_klucz
                // and filtruj both read.
                wiersz[1]->setData(id, RolaKlucz);
                wiersz[1]->setData(r.value(m_ust.poleFiltra).toString(), RolaFiltr);
                m_model->appendRow(wiersz);
            }
        }
    }
    // The search runs over proxy rows, so filter and sort are respected. If a new key 17 is hidden
    // by the filter, the first visible row becomes current instead.
    int biezacy = m_proxy->rowCount() > 0 ? 0 : -1;
    for (int i = 0; klucz != 0 && i < m_proxy->rowCount(); ++i) {
        if (m_proxy->index(i, 1).data(RolaKlucz).toInt() == klucz) {
            biezacy = i;
            break;
        }
    }
    if (biezacy >= 0)
        m_grid->setCurrentIndex(m_proxy->index(biezacy, 1));
}

int SlownikMaster::biezacy_klucz() const
{
    // Key 0 means "none" to every caller: edytuj, usun and domyslna then do nothing, and uzyj
    // passes 0 on.
    if (m_proxy->rowCount() == 0)
        return 0;
    const QModelIndex i = m_grid->currentIndex();
    if (!i.isValid())
        return 0;
    // The key is taken from column 1 of the current row, whichever column the cursor is in.
    return m_proxy->index(i.row(), 1).data(RolaKlucz).toInt();
}

void SlownikMaster::filtruj(const QString& tekst)
{
    // On the rows read, no query: the text is taken literally (an apostrophe or a "%" is just
    // a character).
    m_proxy->filtruj_poczatkiem(1, tekst.trimmed(), RolaFiltr);
    // If the filter removed the current row, the first remaining row takes its place.
    if (m_proxy->rowCount() > 0 && !m_grid->currentIndex().isValid())
        m_grid->setCurrentIndex(m_proxy->index(0, 1));
}

void SlownikMaster::dodaj()
{
    // dodaj_wpis returns the new key, and 0 means nothing was added, so no reload.
    const int klucz = dodaj_wpis();
    if (klucz != 0)
        odswiez(klucz);
}

void SlownikMaster::edytuj()
{
    const int klucz = biezacy_klucz();
    if (klucz == 0)
        return;
    // The list reloads only when the edit reports a change.
    if (edytuj_wpis(klucz))
        odswiez(klucz);
}

void SlownikMaster::usun()
{
    const int klucz = biezacy_klucz();
    if (klucz == 0)
        return;
    if (!MessageService::question(this, QStringLiteral("Usuwanie kartoteki"),
                                  QStringLiteral("Czy na pewno chcesz usunąć kartotekę ?")))
        return;
    // usun_wpis's result is not checked; the list reloads either way and the first row becomes
    // current.
    usun_wpis(klucz);
    odswiez();
}

void SlownikMaster::uzyj()
{
    // An empty or fully filtered list hands back an empty entry.
    wybierz_wpis(biezacy_klucz());
    // The dialog closes with OK even when the key was 0.
    accept();
}

void SlownikMaster::domyslna()
{
    const int klucz = biezacy_klucz();
    if (klucz == 0)
        return;
    // The reload keeps this row current, and its default icon shows the change.
    ustaw_domyslny(klucz);
    odswiez(klucz);
}

SlownikDetail::SlownikDetail(AppContext& ctx, const QString& objectName, const QString& caption, const QString& strona,
                             const QList<PoleWpisu>& pola, const QString& komunikat, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_komunikat(komunikat)
{
    setObjectName(objectName);
    setWindowTitle(caption);

    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    tabs->addTab(page, strona);
    auto* fields = new QVBoxLayout(page);
    for (const PoleWpisu& p : pola) {
        QLineEdit* e = pole_z_etykieta(fields, p.objectName, p.caption);
        // Each field gets its own length limit from its PoleWpisu.
        e->setMaxLength(p.maxLength);
        m_pola << e;
    }
    fields->addStretch(1);

    auto* zapiszBtn = new QPushButton(QStringLiteral("Zapisz [CTRL+ENTER]"));
    zapiszBtn->setObjectName(QStringLiteral("btnZapisz"));
    auto* wyjdzBtn = new QPushButton(QStringLiteral("Wyjdź [ESC]"));
    wyjdzBtn->setObjectName(QStringLiteral("btnWyjdz"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(zapiszBtn);
    buttons->addWidget(wyjdzBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    // With auto-default off neither button becomes the default, so Enter in a field presses
    // nothing.
    for (QPushButton* b : {zapiszBtn, wyjdzBtn})
        b->setAutoDefault(false);
    bez_klawiszy_dialogu(this);
    skrot(this, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    skrot(this, QKeySequence(Qt::CTRL | Qt::Key_Return), [this] { zapisz(); });
    skrot(this, QKeySequence(Qt::CTRL | Qt::Key_Enter), [this] { zapisz(); });
    connect(zapiszBtn, &QPushButton::clicked, this, &SlownikDetail::zapisz);
    connect(wyjdzBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void SlownikDetail::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show centres the window and focuses the first field; showing it again later
    // leaves its place alone.
    if (m_pokazane)
        return;
    m_pokazane = true;
    if (screen())
        move(screen()->availableGeometry().center() - rect().center());
    if (!m_pola.isEmpty())
        m_pola.first()->setFocus();
}

void SlownikDetail::zapisz()
{
    // Only the first field is required; the others may stay empty. A name of spaces only counts as
    // empty.
    if (m_pola.first()->text().trimmed().isEmpty()) {
        MessageService::warning(this, m_komunikat, QStringLiteral("Nie można zapisać - błędne dane :"));
        return;
    }
    // The typed values go into the record before zapisz_rekord writes it.
    save_data();
    // A failed save has been shown already; stay with what was typed.
    if (!zapisz_rekord())
        return;
    accept();
}
