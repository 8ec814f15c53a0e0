/*
 * Shows stored transfers, or the recurring templates, in a grid with a tick column and sums, and
 * runs the actions on them. Every read goes through wczytaj: the filter controls build a WHERE
 * condition with bind values in init_sql_przelew_wszystkie, while the marker search and the text
 * search replace it with their own. wczytaj keeps that condition and its binds, so the marker
 * refresh and the bulk reading in przelewy repeat the same query. Adding, editing, deleting,
 * cloning and markers change the database through the context's data layer, then read the list
 * again and put the current row back with ustaw_na. The batch actions pick nr_ids with
 * wiersze_do_przekazania and read the full records with przelewy before handing them on. The
 * header layout is restored in the constructor and saved in the destructor; set_akcja, called
 * before the window is shown, opens one new-transfer window over the list.
 */
#include "przelewlistmaster_frm.h"

#include "siatkazaznaczen.h"

#include "dialogdataklonuj.h"
#include "bialalista/ocena.h"
#include "drukujzbiorczo_frm.h"
#include "przelewmodel.h"
#include "zbiorowka_frm.h"

#include "domain/dateranges.h"
#include "domain/inifile.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/engine.h"
#include "store/sqliteengine.h"
#include "ui/appcontext.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"
#include "ui/znaczniki.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QApplication>
#include <QShortcut>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Kol = PrzelewListaModel;

// Object names of the window and the grid; plik_ukladu also uses them to find the per-user file
// that keeps the grid's header layout.
const QString kNazwaOkna = QStringLiteral("PrzelewListMaster_frm");
const QString kNazwaSiatki = QStringLiteral("DBGrid1");

using SiatkaPrzelewow = SiatkaZaznaczen<PrzelewListaModel, Kol::Zaznaczenie>;

// "Ustawienia siatki danych": which columns the grid shows.
class UstawieniaSiatki : public QDialog {
public:
    // Lists every model column as a check box showing whether the column is visible now; the grid
    // changes only through zastosuj, after OK.
    UstawieniaSiatki(QTableView* grid, QWidget* parent)
        : QDialog(parent)
        , m_grid(grid)
    {
        setObjectName(QStringLiteral("UstawieniaSiatki"));
        setWindowTitle(QStringLiteral("Ustawienia siatki danych"));
        m_lista = new QListWidget;
        m_lista->setObjectName(QStringLiteral("kolumny_lst"));
        QAbstractItemModel* m = grid->model();
        for (int k = 0; k < m->columnCount(); ++k) {
            QString tytul = m->headerData(k, Qt::Horizontal).toString();
            // A column with no header text would leave a blank row in the list: the tick column
            // gets its own caption, and any other such column is taken as the kind column.
            if (tytul.isEmpty())
                tytul = k == Kol::Zaznaczenie ? QStringLiteral("Zaznaczenie") : QStringLiteral("Rodzaj przelewu");
            auto* item = new QListWidgetItem(tytul, m_lista);
            // Enabled and checkable but not selectable, so a click only toggles the check.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(grid->isColumnHidden(k) ? Qt::Unchecked : Qt::Checked);
        }
        auto* przyciski = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        connect(przyciski, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* l = new QVBoxLayout(this);
        l->addWidget(m_lista);
        l->addWidget(przyciski);
    }
    // List item k stands for model column k, because the list was filled in model order; a column
    // moved in the header still maps by its logical index.
    void zastosuj()
    {
        for (int k = 0; k < m_lista->count(); ++k)
            m_grid->setColumnHidden(k, m_lista->item(k)->checkState() != Qt::Checked);
    }

private:
    QTableView* m_grid;
    QListWidget* m_lista;
};

// InstantPopup makes a press open the menu at once, since the button has no action of its own.
QToolButton* przycisk_z_menu(QToolBar* pasek, const QString& name, const QString& caption, QMenu* menu)
{
    auto* b = new QToolButton;
    b->setObjectName(name);
    b->setText(caption);
    b->setMenu(menu);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    pasek->addWidget(b);
    return b;
}

// Zaznaczone / Wszystkie / Zatwierdzone.
QMenu* menu_wyboru(QWidget* parent, const QString& name, bool zatwierdzone, const std::function<void(int)>& akcja)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(name);
    QStringList pozycje{QStringLiteral("Zaznaczone"), QStringLiteral("Wszystkie")};
    if (zatwierdzone)
        pozycje << QStringLiteral("Zatwierdzone");
    // The position of each entry is both its data and the number handed to akcja: 0 Zaznaczone, 1
    // Wszystkie, 2 Zatwierdzone (only when asked for). wiersze_do_przekazania reads these same
    // numbers.
    for (int i = 0; i < pozycje.size(); ++i) {
        QAction* a = menu->addAction(pozycje.at(i));
        a->setData(i);
        if (akcja)
            QObject::connect(a, &QAction::triggered, parent, [akcja, i] { akcja(i); });
    }
    return menu;
}

// The date starts as today, shows as year-month-day and opens a calendar.
QDateEdit* pole_daty(const QString& name)
{
    auto* d = new QDateEdit(QDate::currentDate());
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

} // namespace

// The controls are built first. Then the lists are filled, the period and dates are set, the
// layout is restored and the list is read once. The filter signals are connected only after that,
// so filling the lists and setting the dates does not start extra reads.
TPrzelewListMaster_frm::TPrzelewListMaster_frm(AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(kNazwaOkna);
    setWindowTitle(QStringLiteral("Lista przelewów"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
    SortPrzelew = QStringLiteral(" order by data,nr_id  asc");

    // ---- filter area
    przelewy_btn = new QRadioButton(QStringLiteral("Przelewy"));
    przelewy_btn->setObjectName(QStringLiteral("przelewy_btn"));
    przelewy_btn->setToolTip(QStringLiteral("Zaznacz to aby w siatce pojawiły się aktualne przelewy"));
    przelewy_btn->setChecked(true);
    cykliczne_btn = new QRadioButton(QStringLiteral("Cykliczne"));
    cykliczne_btn->setObjectName(QStringLiteral("cykliczne_btn"));
    cykliczne_btn->setToolTip(QStringLiteral("Zaznacz to aby w siatce pojawiły się przelewy z kartoteki cyklicznych"));

    wszystkiezuspodatki_cmb = new QComboBox;
    wszystkiezuspodatki_cmb->setObjectName(QStringLiteral("wszystkiezuspodatki_cmb"));
    wszystkiezuspodatki_cmb->setToolTip(QStringLiteral("Odsiewa przelewy w siatce ze względu na ich rodzaj"));
    od_wszystkie_dtp = pole_daty(QStringLiteral("od_wszystkie_dtp"));
    do_wszystkie_dtp = pole_daty(QStringLiteral("do_wszystkie_dtp"));
    schemat_okres_cmb = new QComboBox;
    schemat_okres_cmb->setObjectName(QStringLiteral("schemat_okres_cmb"));

    Edit3 = new QLineEdit;
    Edit3->setObjectName(QStringLiteral("Edit3"));
    filtruj_cmb = new QComboBox;
    filtruj_cmb->setObjectName(QStringLiteral("filtruj_cmb"));

    cmbZnaczniki = new QComboBox;
    cmbZnaczniki->setObjectName(QStringLiteral("cmbZnaczniki"));
    // Keeps the marker list wide enough for about ten characters when the filter row is crowded.
    cmbZnaczniki->setMinimumContentsLength(10);
    auto* btnZnaczniki = przycisk(QStringLiteral("btnZnaczniki"), QStringLiteral("..."), QStringLiteral("Opisy znaczników"));
    // The row is crowded: a button of three dots needs no more than its text.
    btnZnaczniki->setMaximumWidth(btnZnaczniki->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    auto* btnSzukajZnacznika = przycisk(QStringLiteral("btnSzukajZnacznika"), QStringLiteral("Szukaj"));

    auto* filtry = new QHBoxLayout;
    filtry->addWidget(przelewy_btn);
    filtry->addWidget(cykliczne_btn);
    filtry->addWidget(wszystkiezuspodatki_cmb);
    filtry->addSpacing(8);
    filtry->addWidget(new QLabel(QStringLiteral("Od:")));
    filtry->addWidget(od_wszystkie_dtp);
    filtry->addWidget(new QLabel(QStringLiteral("Do:")));
    filtry->addWidget(do_wszystkie_dtp);
    filtry->addWidget(schemat_okres_cmb);
    filtry->addSpacing(8);
    filtry->addWidget(new QLabel(QStringLiteral("Filtruj ")));
    // Room for a name, however crowded the row gets.
    Edit3->setMinimumWidth(Edit3->fontMetrics().horizontalAdvance(QStringLiteral("Kowalski Jan")) + 16);
    filtry->addWidget(Edit3, 1);
    filtry->addWidget(new QLabel(QStringLiteral("Wg")));
    filtry->addWidget(filtruj_cmb);
    filtry->addSpacing(8);
    filtry->addWidget(new QLabel(QStringLiteral("Wg. znacznika")));
    filtry->addWidget(cmbZnaczniki);
    filtry->addWidget(btnZnaczniki);
    filtry->addWidget(btnSzukajZnacznika);

    // ---- toolbar
    m_pasek = new QToolBar;
    m_pasek->setObjectName(QStringLiteral("ToolBar1"));
    przycisk_z_menu(m_pasek, QStringLiteral("btnZbiorowka"), QStringLiteral("Zbiorówka"),
                    menu_wyboru(this, QStringLiteral("zbiorowka_menu"), true, [this](int w) { zbiorowka(w); }));
    przycisk_z_menu(m_pasek, QStringLiteral("btnZestawienie"), QStringLiteral("Zestawienie"),
                    menu_wyboru(this, QStringLiteral("zestawienie_menu"), true, [this](int w) { zestawienie(w); }));
    przycisk_z_menu(m_pasek, QStringLiteral("btnEksport"), QStringLiteral("Eksport"),
                    menu_wyboru(this, QStringLiteral("eksport_menu"), false, [this](int w) { exportuj_przelewy(w); }));
    m_pasek->addSeparator();
    // Icons only, taken from the style; the tooltips name the actions.
    QAction* zaznaczWszystkie = m_pasek->addAction(style()->standardIcon(QStyle::SP_DialogYesButton), QString());
    zaznaczWszystkie->setObjectName(QStringLiteral("btnZaznaczWszystkie"));
    zaznaczWszystkie->setToolTip(QStringLiteral("Zaznacz wszystkie"));
    QAction* odznaczWszystkie = m_pasek->addAction(style()->standardIcon(QStyle::SP_DialogNoButton), QString());
    odznaczWszystkie->setObjectName(QStringLiteral("btnOdznaczWszystkie"));
    odznaczWszystkie->setToolTip(QStringLiteral("Odznacz wszystkie"));
    // The toolbar's context menu: the marker of the current row by number.
    auto* menuPaska = new QMenu(this);
    menuPaska->setObjectName(QStringLiteral("znaczniki_paska_menu"));
    // Markers 0 to 20 (0 shown as "brak"). These set the marker of the current row only, unlike
    // the grid's "Znaczniki" submenu, which sets it on the ticked rows.
    for (int nr = 0; nr <= 20; ++nr) {
        QAction* a = menuPaska->addAction(ikona_znacznika(nr), nr == 0 ? QStringLiteral("brak") : QString::number(nr));
        a->setData(nr);
        connect(a, &QAction::triggered, this, [this, nr] { ustaw_znacznik_biezacemu(nr); });
    }
    // The toolbar's own context menu shows the marker menu at the clicked point, mapped to screen
    // coordinates.
    m_pasek->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pasek, &QWidget::customContextMenuRequested, this,
            [this, menuPaska](const QPoint& p) { menuPaska->popup(m_pasek->mapToGlobal(p)); });

    // ---- grid
    m_model = new PrzelewListaModel(this);
    // The grid's tick column is the model's Zaznaczenie column.
    m_grid = new SiatkaPrzelewow;
    m_grid->setObjectName(kNazwaSiatki);
    m_grid->setModel(m_model);
    grid_styl1();

    // ---- under the grid
    podsumowania_lbl = new QLabel(QStringLiteral("Podsumowania"));
    podsumowania_lbl->setObjectName(QStringLiteral("podsumowania_lbl"));
    suma_wszystkich_edt = new QLineEdit;
    suma_wszystkich_edt->setObjectName(QStringLiteral("suma_wszystkich_edt"));
    suma_wszystkich_edt->setToolTip(QStringLiteral("Suma wszystkich"));
    suma_zaznaczonych_edt = new QLineEdit;
    suma_zaznaczonych_edt->setObjectName(QStringLiteral("suma_zaznaczonych_edt"));
    suma_zaznaczonych_edt->setToolTip(QStringLiteral("Suma zaznaczonych"));
    // The sums are shown only: read-only, right-aligned and narrow.
    for (QLineEdit* e : {suma_wszystkich_edt, suma_zaznaczonych_edt}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(140);
    }
    auto* sumy = new QGroupBox;
    auto* sumyL = new QHBoxLayout(sumy);
    sumyL->addWidget(podsumowania_lbl);
    sumyL->addWidget(new QLabel(QStringLiteral("Wszystkie")));
    sumyL->addWidget(suma_wszystkich_edt);
    sumyL->addWidget(new QLabel(QStringLiteral("Zaznaczone")));
    sumyL->addWidget(suma_zaznaczonych_edt);

    szukaj_edt = new QLineEdit;
    szukaj_edt->setObjectName(QStringLiteral("szukaj_edt"));
    szukaj_wg_cmb = new QComboBox;
    szukaj_wg_cmb->setObjectName(QStringLiteral("szukaj_wg_cmb"));
    auto* btnSzukaj = przycisk(QStringLiteral("btnSzukaj"), QStringLiteral("Szukaj"));
    auto* wyszukiwanie = new QGroupBox(QStringLiteral("Wyszukiwanie"));
    auto* wyszL = new QHBoxLayout(wyszukiwanie);
    wyszL->addWidget(new QLabel(QStringLiteral("Wpisz szukany ciąg ( * działają)")));
    wyszL->addWidget(szukaj_edt, 1);
    wyszL->addWidget(szukaj_wg_cmb);
    wyszL->addWidget(btnSzukaj);

    auto* podSiatka = new QHBoxLayout;
    podSiatka->addWidget(sumy);
    podSiatka->addWidget(wyszukiwanie, 1);

    // ---- buttons
    auto* btnBankowy = przycisk(QStringLiteral("btnBankowy"), QStringLiteral("Bankowy"), QStringLiteral("Wystaw nowy przelew bankowy"));
    auto* btnZus = przycisk(QStringLiteral("btnZus"), QStringLiteral("ZUS do 2017"), QStringLiteral("Wystaw nowy przelew ZUS"));
    auto* btnZus2018 = przycisk(QStringLiteral("btnZus2018"), QStringLiteral("ZUS od 2018"));
    auto* btnPodatki = przycisk(QStringLiteral("btnPodatki"), QStringLiteral("Podatki"), QStringLiteral("Wystaw nowy przelew podatki"));
    auto* btnEdytuj = przycisk(QStringLiteral("btnEdytuj"), QStringLiteral("Edytuj [F4]"), QStringLiteral("Edytuj wybrany przelew"));
    auto* btnUsun = przycisk(QStringLiteral("btnUsun"), QStringLiteral("Usuń [CTRL+DEL]"), QStringLiteral("Usuń wybrany przelew"));
    auto* btnKlonuj = przycisk(QStringLiteral("btnKlonuj"), QStringLiteral("Klonuj "));
    auto* btnDrukujZbiorczo = przycisk(QStringLiteral("btnDrukujZbiorczo"), QStringLiteral("Drukuj  Zbiorczo"));
    auto* btnWyjdz = przycisk(QStringLiteral("btnWyjdz"), QStringLiteral("Wyjdź [ESC]"));
    auto* dol = new QHBoxLayout;
    dol->addWidget(new QLabel(QStringLiteral("Dodaj:")));
    for (QPushButton* b : {btnBankowy, btnZus, btnZus2018, btnPodatki})
        dol->addWidget(b);
    dol->addSpacing(12);
    for (QPushButton* b : {btnEdytuj, btnUsun, btnKlonuj, btnDrukujZbiorczo})
        dol->addWidget(b);
    dol->addStretch(1);
    dol->addWidget(btnWyjdz);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filtry);
    layout->addWidget(m_pasek);
    layout->addWidget(m_grid, 1);
    layout->addLayout(podSiatka);
    layout->addLayout(dol);
    resize(1200, 700);

    // ---- context menu of the grid
    m_menuKontekstowe = new QMenu(this);
    m_menuKontekstowe->setObjectName(QStringLiteral("PopupMenu1"));
    // A generic lambda, so slot may be any callable; each action gets an object name that matches
    // its menu entry.
    auto dodajAkcje = [this](const QString& name, const QString& caption, auto slot) {
        QAction* a = m_menuKontekstowe->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // Kinds: 0 bank, 1 ZUS up to 2017, 2 tax, 3 ZUS from 2018. The context menu offers the first
    // three only; the buttons below offer all four.
    dodajAkcje(QStringLiteral("Dodajbankowy1"), QStringLiteral("Dodaj bankowy"), [this] { dodaj_przelew(0); });
    dodajAkcje(QStringLiteral("DodajZUS1"), QStringLiteral("Dodaj ZUS"), [this] { dodaj_przelew(1); });
    dodajAkcje(QStringLiteral("Dodajpodatkowy1"), QStringLiteral("Dodaj podatkowy"), [this] { dodaj_przelew(2); });
    dodajAkcje(QStringLiteral("Edytuj1"), QStringLiteral("Edytuj"), [this] { edytuj_przelew(); });
    dodajAkcje(QStringLiteral("Usun1"), QStringLiteral("Usuń"), [this] { usun_przelewy(); });
    dodajAkcje(QStringLiteral("Klonuj1"), QStringLiteral("Klonuj"), [this] { klonuj_przelewy(); });
    m_menuKontekstowe->addSeparator();
    // Filled with the marker dictionary by wypelnij_znaczniki; a choice applies to the ticked
    // rows.
    m_menuZnaczniki = m_menuKontekstowe->addMenu(QStringLiteral("Znaczniki"));
    m_menuZnaczniki->setObjectName(QStringLiteral("Znaczniki1"));
    dodajAkcje(QStringLiteral("Ustawieniasiatkidanych1"), QStringLiteral("Ustawienia siatki danych"),
               [this] { ustawienia_siatki(); });
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this, &TPrzelewListMaster_frm::menu_kontekstowe);

    // ---- creation, in the program's order
    wypelnij_znaczniki();
    // The order must match the index that zakres_dat takes, because the current index is passed to
    // it as it stands.
    schemat_okres_cmb->addItems({QStringLiteral("Dzisiaj"), QStringLiteral("Wczoraj"), QStringLiteral("Ostatni tydzień"),
                                 QStringLiteral("Ostatni miesiąc"), QStringLiteral("Ten miesiąc"),
                                 QStringLiteral("Poprzedni miesiąc"), QStringLiteral("Ten rok"), QStringLiteral("Poprzedni rok")});
    // Set before its signal is connected, so the dates of "Ostatni tydzień" are set directly from
    // zakres_dat(2) below.
    schemat_okres_cmb->setCurrentIndex(2);
    const ZakresDat zakres = zakres_dat(2, QDate::currentDate());
    od_wszystkie_dtp->setDate(zakres.od);
    do_wszystkie_dtp->setDate(zakres.do_);
    // Comes after grid_styl1, so a saved header state overrides the default widths and order.
    wczytaj_uklad();
    // Index i from 1 to 4 filters by rodzaj_przelewu = i - 1; for example "Podatki" (3) gives kind
    // 2. Index 0 does not filter by kind.
    wszystkiezuspodatki_cmb->addItems({QStringLiteral("Wszystkie"), QStringLiteral("Bankowe"), QStringLiteral("Zus 2017"),
                                       QStringLiteral("Podatki"), QStringLiteral("Zus 2018")});
    filtruj_cmb->addItems({QStringLiteral("Wg. Kontrahenta"), QStringLiteral("Wg. Tytułu zapłaty"),
                           QStringLiteral("Wg. Firmy własnej ")});
    // Index 0 turns the search off; indexes 1 to 3 pick the column in szukaj's table pola.
    szukaj_wg_cmb->addItems({QStringLiteral("Nie wyszukuj"), QStringLiteral("Wg. Kontrahenta"),
                             QStringLiteral("Wg. Tytułu zapłaty"), QStringLiteral("Wg. Firmy własnej ")});
    // Ticking or unticking rows in the model refreshes the label and the two sums.
    connect(m_model, &PrzelewListaModel::zaznaczenie_zmienione, this, &TPrzelewListMaster_frm::pokaz_sumy);
    // The first read, and the only one during construction, because the filter signals are not
    // connected yet.
    init_sql_przelew_wszystkie();

    // ---- wiring
    bez_klawiszy_dialogu(this);
    // Ctrl with either Enter key, the main one or the keypad one, edits the current row.
    for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(k, this), &QShortcut::activated, this, &TPrzelewListMaster_frm::edytuj_przelew);
    // Esc first closes an open drop-down list (the period list); only then the window.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
        // A popup that is open at that moment takes the Esc. Without one, the window closes only
        // when esc_dla_listy returns false.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        else if (!esc_dla_listy())
            reject();
    });

    // Each radio button reads only when it turns on, so switching between the two reads once, not
    // twice.
    connect(przelewy_btn, &QRadioButton::toggled, this, [this](bool on) { if (on) init_sql_przelew_wszystkie(); });
    connect(cykliczne_btn, &QRadioButton::toggled, this, [this](bool on) { if (on) init_sql_przelew_wszystkie(); });
    // Any change of kind or date reads the list again from the database with the new condition.
    connect(wszystkiezuspodatki_cmb, &QComboBox::currentIndexChanged, this, [this] { init_sql_przelew_wszystkie(); });
    connect(od_wszystkie_dtp, &QDateEdit::dateChanged, this, [this] { init_sql_przelew_wszystkie(); });
    connect(do_wszystkie_dtp, &QDateEdit::dateChanged, this, [this] { init_sql_przelew_wszystkie(); });
    // The period goes through zmiana_okresu, which sets both dates with their signals blocked.
    connect(schemat_okres_cmb, &QComboBox::currentIndexChanged, this, &TPrzelewListMaster_frm::zmiana_okresu);
    // The quick filter works in the model on the rows already read; the database is not queried.
    connect(Edit3, &QLineEdit::textChanged, this, &TPrzelewListMaster_frm::filtr_szybki);
    connect(filtruj_cmb, &QComboBox::currentIndexChanged, this, &TPrzelewListMaster_frm::filtr_szybki);
    connect(btnSzukajZnacznika, &QPushButton::clicked, this, &TPrzelewListMaster_frm::szukaj_wg_znacznika);
    connect(btnZnaczniki, &QPushButton::clicked, this, &TPrzelewListMaster_frm::opisy_znacznikow);
    connect(btnSzukaj, &QPushButton::clicked, this, &TPrzelewListMaster_frm::szukaj);
    connect(zaznaczWszystkie, &QAction::triggered, m_model, &PrzelewListaModel::zaznacz_wszystkie);
    connect(odznaczWszystkie, &QAction::triggered, m_model, &PrzelewListaModel::odznacz_wszystkie);
    // Header clicks go to sortuj_grid, which sorts in the model; sorting in the view is turned off
    // in grid_styl1.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TPrzelewListMaster_frm::sortuj_grid);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { edytuj_przelew(); });

    connect(btnBankowy, &QPushButton::clicked, this, [this] { dodaj_przelew(0); });
    connect(btnZus, &QPushButton::clicked, this, [this] { dodaj_przelew(1); });
    // ZUS from 2018 is kind 3, although its button comes before the tax button, which is kind 2.
    connect(btnZus2018, &QPushButton::clicked, this, [this] { dodaj_przelew(3); });
    connect(btnPodatki, &QPushButton::clicked, this, [this] { dodaj_przelew(2); });
    connect(btnEdytuj, &QPushButton::clicked, this, &TPrzelewListMaster_frm::edytuj_przelew);
    connect(btnUsun, &QPushButton::clicked, this, &TPrzelewListMaster_frm::usun_przelewy);
    connect(btnKlonuj, &QPushButton::clicked, this, &TPrzelewListMaster_frm::klonuj_przelewy);
    connect(btnDrukujZbiorczo, &QPushButton::clicked, this, &TPrzelewListMaster_frm::drukuj_zbiorczo);
    connect(btnWyjdz, &QPushButton::clicked, this, &QDialog::reject);
}

// The header layout is saved however the window is closed.
TPrzelewListMaster_frm::~TPrzelewListMaster_frm()
{
    zapisz_uklad();
}

// 1 to 4 opens a new transfer of kind akcja - 1 when the window is first shown; any other value
// opens nothing. Clearing the flag arms the action again.
void TPrzelewListMaster_frm::set_akcja(int wAkcja)
{
    jakaAkcja = wAkcja;
    m_akcjaWykonana = false;
}

void TPrzelewListMaster_frm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_grid->setFocus();
    // The flag keeps a later show of the window from opening the editor again. The zero-delay
    // timer lets the list appear before the editor opens over it.
    if (jakaAkcja >= 1 && jakaAkcja <= 4 && !m_akcjaWykonana) {
        m_akcjaWykonana = true;
        // Over the shown list, once.
        QTimer::singleShot(1, this, [this] { dodaj_przelew(jakaAkcja - 1); });
    }
}

// The widths follow the model's column order. The array is sized by Kol::LiczbaKolumn, so it can
// never hold more widths than there are columns.
void TPrzelewListMaster_frm::grid_styl1()
{
    wyglad_listy(m_grid);
    // Turned off so that the view does not sort on its own; header clicks are handled by
    // sortuj_grid.
    m_grid->setSortingEnabled(false);
    QHeaderView* h = m_grid->horizontalHeader();
    h->setSectionsMovable(true);
    h->setStretchLastSection(false);
    const int szerokosci[Kol::LiczbaKolumn] = {30, 30, 30, 30, 30, 90, 250, 70, 250, 250, 150, 150, 150};
    for (int k = 0; k < Kol::LiczbaKolumn; ++k)
        m_grid->setColumnWidth(k, szerokosci[k]);
    // The header's text whole, with room for the sort arrow.
    m_grid->setColumnWidth(Kol::Zatwierdzenie,
                           qMax(30, h->fontMetrics().horizontalAdvance(QStringLiteral("Zatw.")) + 24));
    // The amount column fits the widest expected amount text plus 12 pixels, and is never narrower
    // than 70.
    m_grid->setColumnWidth(Kol::Kwota, qMax(70, m_grid->fontMetrics().horizontalAdvance(QStringLiteral("99 999 999,99")) + 12));
}

// The marker combo for searching and the grid's marker submenu both come from the dictionary
// rodzaj_slownika; a choice in the submenu goes to the ticked rows.
void TPrzelewListMaster_frm::wypelnij_znaczniki()
{
    wypelnij_znaczniki_combo(cmbZnaczniki, *m_ctx.ds, rodzaj_slownika);
    wypelnij_znaczniki_menu(m_menuZnaczniki, *m_ctx.ds, rodzaj_slownika,
                            [this](int nr) { ustaw_znacznik_zaznaczonym(nr); });
}

// The blockers keep each setDate from firing dateChanged, which would read the list once per date;
// the single read comes at the end.
void TPrzelewListMaster_frm::zmiana_okresu()
{
    const ZakresDat z = zakres_dat(schemat_okres_cmb->currentIndex(), QDate::currentDate());
    const QSignalBlocker b1(od_wszystkie_dtp), b2(do_wszystkie_dtp);
    od_wszystkie_dtp->setDate(z.od);
    do_wszystkie_dtp->setDate(z.do_);
    init_sql_przelew_wszystkie();
}

// The main filter. With "Przelewy" and "Podatki" the condition is the date part, then "AND
// cykliczne = ?", then "AND rodzaj_przelewu = ?", with binds: the date values that
// get_warunek_dat_bind appended, then 0, then 2. Templates use only "cykliczne = ?" bound to 1,
// plus the kind.
void TPrzelewListMaster_frm::init_sql_przelew_wszystkie()
{
    QVariantList binds;
    QString warunek = QStringLiteral(" WHERE ");
    if (przelewy_btn->isChecked()) {
        warunek += TGlAdoDs_mod::get_warunek_dat_bind(0, od_wszystkie_dtp->date(), do_wszystkie_dtp->date(), &binds);
        warunek += QStringLiteral(" AND cykliczne = ? ");
        binds << 0;
    } else {
        // Templates whatever their date.
        warunek += QStringLiteral(" cykliczne = ? ");
        binds << 1;
    }
    const int rodzaj = wszystkiezuspodatki_cmb->currentIndex();
    if (rodzaj >= 1 && rodzaj <= 4) {
        warunek += QStringLiteral(" AND rodzaj_przelewu = ? ");
        binds << rodzaj - 1;
    }
    WarunekWszystkie = warunek;
    // 0 here puts the current row on the first row.
    wczytaj(warunek, binds, 0);
}

// The SQL text, the condition and the binds are kept so the marker refresh and the bulk reading in
// przelewy repeat the very same query. A failed read leaves an empty model and sets
// m_nieOdczytana, which pokaz_sumy shows. ustawNaNrId picks the row to land on.
void TPrzelewListMaster_frm::wczytaj(const QString& warunek, const QVariantList& binds, int ustawNaNrId)
{
    _WYBIERZ_ALL_Przelew_WSZYSTKIE_SQL = sql_listy_przelewow(warunek);
    m_ostatniWarunek = warunek;
    m_binds = binds;
    // The old rows go first: a large list is never held twice.
    m_model->ustaw_wiersze({});
    std::optional<std::vector<WierszPrzelewu>> wiersze = wczytaj_przelewy(*m_ctx.ds, warunek, binds);
    m_nieOdczytana = !wiersze;
    m_model->ustaw_wiersze(wiersze ? std::move(*wiersze) : std::vector<WierszPrzelewu>{});
    ustaw_na(ustawNaNrId);
}

// When nr_id is 0 or missing, the fallback row is clamped to the rows there are: with 5 rows, a
// fallback of 7 gives row 4. An empty model sets nothing. The current index goes to the Data
// column.
void TPrzelewListMaster_frm::ustaw_na(int nr_id, int wierszZapasowy)
{
    if (m_model->rowCount() == 0)
        return;
    int w = nr_id ? m_model->wiersz_dla_nr_id(nr_id) : -1;
    if (w < 0)
        w = qBound(0, wierszZapasowy, m_model->rowCount() - 1);
    const QModelIndex i = m_model->index(w, Kol::Data);
    m_grid->setCurrentIndex(i);
    m_grid->scrollTo(i);
}

// -1 when there is no current index, or when it points past the rows after a shorter list was
// read.
int TPrzelewListMaster_frm::biezacy_wiersz() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() && i.row() < m_model->rowCount() ? i.row() : -1;
}

// Shows the count of ticked rows and the sums over all rows and over the ticked ones, written
// without group separators; a failed read replaces this with a warning instead.
void TPrzelewListMaster_frm::pokaz_sumy()
{
    if (m_nieOdczytana) {
        // Nothing was read: zeros here would pass for the truth.
        podsumowania_lbl->setText(QStringLiteral("Nie odczytano listy z bazy danych"));
        podsumowania_lbl->setToolTip(QStringLiteral("Zmień okres lub rodzaj przelewów, aby odczytać listę ponownie"));
        podsumowania_lbl->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
        suma_wszystkich_edt->clear();
        suma_zaznaczonych_edt->clear();
        return;
    }
    podsumowania_lbl->setStyleSheet(QString());
    podsumowania_lbl->setToolTip(QString());
    const int n = m_model->liczba_zaznaczonych();
    // With no rows ticked the label keeps its plain title.
    podsumowania_lbl->setText(n == 0 ? QStringLiteral("Podsumowania")
                                     : QStringLiteral("Podsumowania zaznaczono: ") + QString::number(n));
    suma_wszystkich_edt->setText(kwota_bez_grup(m_model->suma_wszystkich()));
    suma_zaznaczonych_edt->setText(kwota_bez_grup(m_model->suma_zaznaczonych()));
}

// An empty combo (index -1) counts as the first field. Then the current row goes to the first row,
// since the previous one may now be filtered out.
void TPrzelewListMaster_frm::filtr_szybki()
{
    m_model->filtruj(PrzelewListaModel::PoleFiltru(qMax(0, filtruj_cmb->currentIndex())), Edit3->text());
    ustaw_na(0);
}

// Replaces the whole condition: the dates, the kind and the choice between transfers and templates
// no longer apply, so the list shows every record with that marker.
void TPrzelewListMaster_frm::szukaj_wg_znacznika()
{
    // The position in the list is the stored marker, as the transfer windows store it.
    wczytaj(QStringLiteral(" WHERE znacznik = ? "), {qMax(0, cmbZnaczniki->currentIndex())}, 0);
}

// Stars choose the match. "*abc*" gives LIKE '%abc%', "*abc" gives '%abc', "ab*c" gives 'abc%'
// once the stars are removed, and "abc" is compared for equality. A lone "*" has one character and
// a star first, so it becomes '%', which matches every non-null value.
void TPrzelewListMaster_frm::szukaj()
{
    const QString tekst = szukaj_edt->text().trimmed();
    if (tekst.isEmpty()) {
        MessageService::info(this, QStringLiteral("Wpisz jakieś słowo wyszukiwania"));
        return;
    }
    enum { Rowne, KonczySie, ZaczynaSie, Zawiera } rodzaj = Rowne;
    const qsizetype gwiazdka = tekst.indexOf(u'*');
    if (tekst.size() > 1 && tekst.startsWith(u'*') && tekst.endsWith(u'*'))
        rodzaj = Zawiera;
    else if (gwiazdka == 0)
        rodzaj = KonczySie;
    else if (gwiazdka > 0)
        rodzaj = ZaczynaSie;
    QString wzor = tekst;
    wzor.remove(u'*');

    // pola[i] is the column for szukaj_wg_cmb index i. Entry 0 stands for "Nie wyszukuj" and is
    // refused below before the table is read.
    static const char* const pola[] = {nullptr, "dost_nazwa", "tytulem", "my_nazwa"};
    const int wg = szukaj_wg_cmb->currentIndex();
    if (wg < 1 || wg > 3) {
        MessageService::info(this, QStringLiteral("Wybrano \"Nie wyszukuj\" - zmień kryteria"));
        return;
    }
    // The user's text is a value, never SQL; in a pattern its own % and _ are plain characters.
    const QString pole = QLatin1String(pola[wg]);
    QString warunek;
    QVariant wartosc;
    // Equality uses the collation that sqliteengine::Collation names.
    if (rodzaj == Rowne) {
        warunek = QStringLiteral(" WHERE ") + pole + QStringLiteral(" = ? COLLATE ") + QLatin1String(sqliteengine::Collation);
        wartosc = wzor;
    } else {
        QString dosl = wzor;
        // Backslashes are doubled first, so the backslashes then put before % and _ are not
        // doubled again: "50%_x" becomes "50\%\_x".
        dosl.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
        const QString w = rodzaj == KonczySie ? u'%' + dosl : rodzaj == ZaczynaSie ? dosl + u'%' : u'%' + dosl + u'%';
        // likeNoCase builds the case-insensitive LIKE of the column for the engine kind of the
        // current connection; the pattern itself is bound as a value.
        warunek = QStringLiteral(" WHERE ") + engine::likeNoCase(engine::kindOf(m_ctx.cn->get_glCn()), pole) + u' ';
        wartosc = w;
    }
    // Like the marker search, this replaces the main filter, so the dates and the kind do not
    // apply.
    wczytaj(warunek, {wartosc}, 0);
}

// Clicks on the columns before Kol::Rodzaj are ignored. A second click on the column already
// sorted ascending sorts it descending; a click on any other column, or on a descending one, sorts
// ascending. The current row is then scrolled into view.
void TPrzelewListMaster_frm::sortuj_grid(int kolumna)
{
    if (kolumna < Kol::Rodzaj || kolumna >= Kol::LiczbaKolumn)
        return;
    const Qt::SortOrder porzadek = m_model->kolumna_sortu() == kolumna && m_model->porzadek_sortu() == Qt::AscendingOrder
        ? Qt::DescendingOrder
        : Qt::AscendingOrder;
    m_model->sortuj(kolumna, porzadek);
    const QModelIndex i = m_grid->currentIndex();
    if (i.isValid())
        m_grid->scrollTo(i);
}

// The ticked rows that the quick filter leaves visible. Without any, the current row; with
// neither, the list is empty.
QList<int> TPrzelewListMaster_frm::wybrane_nr_id() const
{
    QList<int> ids;
    const std::vector<int> z = m_model->zaznaczone_widoczne();
    for (int w : z)
        ids << m_model->nr_id(w);
    if (ids.isEmpty() && biezacy_wiersz() >= 0)
        ids << m_model->nr_id(biezacy_wiersz());
    return ids;
}

// The editor gets a new record (nr_id 0) of the chosen kind and returns the saved record, or
// nothing when the user cancels. The context may have no editor set, in which case nothing
// happens. After a save the list is read again and lands on the new nr_id.
void TPrzelewListMaster_frm::dodaj_przelew(int rodzaj_przelewu)
{
    if (!m_ctx.okna.edytuj_przelew)
        return;
    TPrzelew p;
    p.rodzaj_przelewu = rodzaj_przelewu;
    const std::optional<TPrzelew> zapisany = m_ctx.okna.edytuj_przelew(this, p);
    if (!zapisany)
        return;
    init_sql_przelew_wszystkie();
    ustaw_na(zapisany->nr_id);
}

// The record is read fresh from the database. A rise in the failure counter means the read failed,
// which differs from nr_id 0: the row is no longer there, and the list is reread. Kinds outside 0
// to 3 open no editor. After a save the list lands on the same nr_id, or near the old row.
void TPrzelewListMaster_frm::edytuj_przelew()
{
    const int w = biezacy_wiersz();
    if (m_model->rowCount() == 0 || w < 0 || !m_ctx.okna.edytuj_przelew)
        return;
    const int id = m_model->nr_id(w);
    const quint64 bledyPrzed = m_ctx.ds->failures();
    const TPrzelew p = m_ctx.dw->get_przelew_for_id(id);
    if (m_ctx.ds->failures() != bledyPrzed)
        return; // the user has been told why
    if (p.nr_id == 0) {
        MessageService::info(this, QStringLiteral("Tego przelewu nie ma już w bazie danych (usunięto go na innym stanowisku)."));
        init_sql_przelew_wszystkie();
        ustaw_na(0, w);
        return;
    }
    if (p.rodzaj_przelewu < 0 || p.rodzaj_przelewu > 3)
        return;
    if (!m_ctx.okna.edytuj_przelew(this, p))
        return;
    init_sql_przelew_wszystkie();
    ustaw_na(id, w);
}

// Deletes the ticked rows, or else the current one, after a question. The list is read again
// whether the deletion was committed or not, so it shows what the database holds; the old row
// number keeps the position close to where it was.
void TPrzelewListMaster_frm::usun_przelewy()
{
    if (m_model->rowCount() == 0)
        return;
    if (!MessageService::question(this, QStringLiteral("Usuwanie kartoteki"), QStringLiteral("Czy na pewno chcesz usunąć kartoteki ?")))
        return;
    const int w = biezacy_wiersz();
    const QList<int> ids = wybrane_nr_id();
    {
        // All of them or, when one fails (shown to the user), none.
        Transaction tx(*m_ctx.ds);
        bool ok = tx.isActive();
        for (int id : ids) {
            if (!ok)
                break;
            ok = m_ctx.dw->del_przelew_data(id);
        }
        if (ok)
            tx.commit();
    }
    init_sql_przelew_wszystkie();
    ustaw_na(0, w);
}

// Each copy gets nr_id 0, so the save inserts it. Records that are gone meanwhile are skipped, and
// a read failure stops the whole cloning. The list then lands on the nr_id the last copy holds
// after the save, or on the first row when nothing was saved.
void TPrzelewListMaster_frm::klonuj_przelewy()
{
    if (m_model->rowCount() == 0)
        return;
    TfrmDialogDataKlonuj dlg(this);
    if (DialogRunner::exec(dlg) != QDialog::Accepted)
        return;
    const bool nowa = dlg.nowa_data();
    const QDate data = dlg.data();
    const QList<int> ids = wybrane_nr_id();
    // The white-list settings are read once for all the copies.
    const UstawieniaBialejListy ustBialejListy = czytaj_ustawienia_bialej_listy(m_ctx.folder);
    QList<TPrzelew> klony;
    const quint64 bledyPrzed = m_ctx.ds->failures();
    for (int id : ids) {
        TPrzelew p = m_ctx.dw->get_przelew_for_id(id);
        if (m_ctx.ds->failures() != bledyPrzed)
            return; // cloning part of them would pass for all (the user has been told)
        if (p.nr_id == 0)
            continue; // gone meanwhile
        if (nowa) {
            p.data = QDateTime(data, QTime(0, 0));
            // The kept white-list answer was for the old date; the list answers for the new one.
            const OcenaBialejListy o = ocen_przelew(m_ctx.folder, ustBialejListy, p,
                                                    m_ctx.dw->get_przkth_for_id(p.id_kontrah).nip, false);
            p.wl_stan = o.stan;
            p.wl_opis = o.opis;
            p.wl_request_id.clear();
        }
        p.nr_id = 0;
        klony << p;
    }
    // All of them or none, in one go.
    const int ostatni = !klony.isEmpty() && m_ctx.dw->save_przelewy_data(klony) ? klony.last().nr_id : 0;
    init_sql_przelew_wszystkie();
    ustaw_na(ostatni);
}

// Every marker is set in one transaction, or none is. The refresh repeats the last query rather
// than init_sql_przelew_wszystkie, so a search or marker result stays on screen with its ticks.
void TPrzelewListMaster_frm::ustaw_znacznik_zaznaczonym(int znacznik)
{
    if (m_model->rowCount() == 0)
        return;
    const int w = biezacy_wiersz();
    const QList<int> ids = wybrane_nr_id();
    {
        Transaction tx(*m_ctx.ds);
        bool ok = tx.isActive();
        for (int id : ids) {
            if (!ok)
                break;
            ok = m_ctx.dw->set_znacznik_przelewu(id, znacznik);
        }
        if (ok)
            tx.commit();
    }
    // Read again in place: same query, same row number, the ticks kept. A failed reading
    // leaves the rows as they were (the user has been told).
    if (std::optional<std::vector<WierszPrzelewu>> wiersze = wczytaj_przelewy(*m_ctx.ds, m_ostatniWarunek, m_binds))
        m_model->odswiez_wiersze(std::move(*wiersze));
    if (w >= 0)
        ustaw_na(0, w);
}

// One update with no transaction. The reload goes through the main filter, so a search or marker
// result shown before gives way to the filtered list.
void TPrzelewListMaster_frm::ustaw_znacznik_biezacemu(int znacznik)
{
    const int w = biezacy_wiersz();
    if (w < 0)
        return;
    const int id = m_model->nr_id(w);
    m_ctx.dw->set_znacznik_przelewu(id, znacznik);
    init_sql_przelew_wszystkie();
    ustaw_na(id, w);
}

// wybor 0 takes the ticked visible rows and says so when there are none. wybor 1 takes every row
// of the model. wybor 2 takes the rows whose bufor is 0 ("Zatwierdzone"). nullopt when the model
// is empty or no row qualifies.
std::optional<QList<int>> TPrzelewListMaster_frm::wiersze_do_przekazania(int wybor)
{
    if (m_model->rowCount() == 0)
        return std::nullopt;
    QList<int> ids;
    if (wybor == 0) {
        for (int w : m_model->zaznaczone_widoczne())
            ids << m_model->nr_id(w);
        if (ids.isEmpty()) {
            MessageService::info(this, QStringLiteral("Zaznacz jakieś przelewy"));
            return std::nullopt;
        }
        return ids;
    }
    for (int w = 0; w < m_model->rowCount(); ++w)
        if (wybor == 1 || m_model->wiersz(w).bufor == 0)
            ids << m_model->nr_id(w);
    if (ids.isEmpty())
        return std::nullopt;
    return ids;
}

// Reads the full records in the order of nr_ids and skips ids that are gone. nullopt means any
// read failed, so no caller goes on with part of a list.
std::optional<QList<TPrzelew>> TPrzelewListMaster_frm::przelewy(const QList<int>& nr_ids)
{
    QList<TPrzelew> wynik;
    wynik.reserve(nr_ids.size());
    const quint64 bledyPrzed = m_ctx.ds->failures();
    // 100 ids are read with 100 queries; from 101 ids one pass of the last list query is used
    // instead, and it keeps only the wanted ids that this query returns.
    constexpr int PojedynczoNajwyzej = 100;
    if (nr_ids.size() <= PojedynczoNajwyzej) {
        for (int id : nr_ids) {
            const TPrzelew p = m_ctx.dw->get_przelew_for_id(id);
            if (m_ctx.ds->failures() != bledyPrzed)
                return std::nullopt;
            if (p.nr_id != 0)
                wynik << p;
        }
        return wynik;
    }
    // Many rows: one pass over the current query instead of a query per row.
    QHash<int, TPrzelew> wg;
    const QSet<int> chciane(nr_ids.cbegin(), nr_ids.cend());
    auto q = m_ctx.ds->get_przelewy_listy(m_ostatniWarunek, m_binds);
    if (!q || !q->isActive())
        return std::nullopt;
    {
        const QSqlRecord r = q->record();
        const int iId = r.indexOf(QStringLiteral("nr_id")), iMySkrot = r.indexOf(QStringLiteral("my_skrot")),
                  iDostSkrot = r.indexOf(QStringLiteral("dost_skrot")), iUwagi = r.indexOf(QStringLiteral("uwagi_tekst"));
        while (q->next()) {
            const int id = q->value(iId).toInt();
            if (!chciane.contains(id))
                continue;
            // The shortcut names and the notes are taken from the list query's own columns as
            // well.
            TPrzelew p = m_ctx.dw->get_przelew_from_ds(id, *q);
            p.my_skrot = q->value(iMySkrot).toString();
            p.dost_skrot = q->value(iDostSkrot).toString();
            p.uwagi_tekst = q->value(iUwagi).toString();
            wg.insert(id, p);
        }
        // A query that stopped partway would give a short list that looks complete, so that is a
        // failure too.
        if (!m_ctx.ds->readComplete(*q, q->lastQuery()))
            return std::nullopt;
    }
    // The result follows the order of nr_ids, not the order of the query.
    for (int id : nr_ids) {
        auto it = wg.constFind(id);
        if (it != wg.constEnd())
            wynik << *it;
    }
    return wynik;
}

// The period printed comes from the date fields even when a search has replaced the filter. The
// count and the sum cover only the records actually read, so rows deleted meanwhile are left out
// of both.
void TPrzelewListMaster_frm::zestawienie(int wybor)
{
    if (!m_ctx.okna.drukuj_zestawienie)
        return;
    const std::optional<QList<int>> ids = wiersze_do_przekazania(wybor);
    if (!ids)
        return;
    const std::optional<QList<TPrzelew>> odczytane = przelewy(*ids);
    if (!odczytane)
        return;
    const QList<TPrzelew>& wiersze = *odczytane;
    Money suma;
    for (const TPrzelew& p : wiersze)
        suma += p.kwota_money;
    TParZbiorowka par;
    par.par_data_od = od_wszystkie_dtp->date().toString(QStringLiteral("yyyy-MM-dd"));
    par.par_data_do = do_wszystkie_dtp->date().toString(QStringLiteral("yyyy-MM-dd"));
    par.par_sztuk = QString::number(wiersze.size());
    par.par_suma = kwota_bez_grup(suma);
    m_ctx.okna.drukuj_zestawienie(this, wiersze, par);
}

// The chosen records go to the collective-transfer window, which runs modally over the list.
void TPrzelewListMaster_frm::zbiorowka(int wybor)
{
    const std::optional<QList<int>> ids = wiersze_do_przekazania(wybor);
    if (!ids)
        return;
    const std::optional<QList<TPrzelew>> odczytane = przelewy(*ids);
    if (!odczytane)
        return;
    Tzbiorowka_frm okno(m_ctx, this);
    okno.set_ado_zbiorowka(*odczytane);
    DialogRunner::exec(okno);
}

// Collective printing always takes the ticked rows (choice 0).
void TPrzelewListMaster_frm::drukuj_zbiorczo()
{
    const std::optional<QList<int>> ids = wiersze_do_przekazania(0);
    if (!ids)
        return;
    const std::optional<QList<TPrzelew>> odczytane = przelewy(*ids);
    if (!odczytane)
        return;
    TfrmDrukujZbiorczo okno(m_ctx, this);
    okno.set_lista_przelewow(*odczytane);
    DialogRunner::exec(okno);
}

// The export menu has two entries: 0 takes the ticked rows, and any other value takes all rows.
void TPrzelewListMaster_frm::exportuj_przelewy(int zaznaczoneWszystkie)
{
    if (!m_ctx.okna.eksportuj_przelewy)
        return;
    const std::optional<QList<int>> ids = wiersze_do_przekazania(zaznaczoneWszystkie == 0 ? 0 : 1);
    if (!ids)
        return;
    const std::optional<QList<TPrzelew>> odczytane = przelewy(*ids);
    if (!odczytane)
        return;
    m_ctx.okna.eksportuj_przelewy(this, *odczytane);
}

// The lists are refilled only when the dictionary editor returns true. The old position is kept
// but clamped: position 5 in a list that now has 3 entries becomes 2.
void TPrzelewListMaster_frm::opisy_znacznikow()
{
    if (!m_ctx.okna.opisy_znacznikow || !m_ctx.okna.opisy_znacznikow(this, rodzaj_slownika))
        return;
    const int poz = cmbZnaczniki->currentIndex();
    wypelnij_znaczniki();
    cmbZnaczniki->setCurrentIndex(qMin(poz, cmbZnaczniki->count() - 1));
}

// The grid reports the point in viewport coordinates, so it is mapped from the viewport and not
// from the grid.
void TPrzelewListMaster_frm::menu_kontekstowe(const QPoint& pos)
{
    m_menuKontekstowe->popup(m_grid->viewport()->mapToGlobal(pos));
}

// Cancel leaves the columns as they are.
void TPrzelewListMaster_frm::ustawienia_siatki()
{
    UstawieniaSiatki dlg(m_grid, this);
    if (DialogRunner::exec(dlg) == QDialog::Accepted)
        dlg.zastosuj();
}

// The file belongs to the logged-in user, the window and the grid, so each user keeps an own
// layout.
QString TPrzelewListMaster_frm::plik_ukladu() const
{
    return m_ctx.ds->get_plik_ukladu_grida(m_ctx.ds->get_login_zalogowanego(), kNazwaOkna, kNazwaSiatki);
}

// The layout (order, widths, hidden columns) is the header's own state in one key; a file that
// cannot be read or written is ignored.
void TPrzelewListMaster_frm::wczytaj_uklad()
{
    const QString stan = czytaj_ini_plik(plik_ukladu(), QStringLiteral("uklad"), QStringLiteral("naglowek"));
    if (!stan.isEmpty())
        m_grid->horizontalHeader()->restoreState(QByteArray::fromBase64(stan.toLatin1()));
}

// Writes the header state as Base64 text under the key that wczytaj_uklad reads.
void TPrzelewListMaster_frm::zapisz_uklad()
{
    zapisz_ini_plik(plik_ukladu(), QStringLiteral("uklad"), QStringLiteral("naglowek"),
                    QString::fromLatin1(m_grid->horizontalHeader()->saveState().toBase64()));
}

// Opens the list modally; an akcja from 1 to 4 also opens a new transfer of kind akcja - 1 over it
// when it first shows.
void otworz_liste_przelewow(AppContext& ctx, QWidget* owner, int akcja)
{
    TPrzelewListMaster_frm okno(ctx, owner);
    okno.set_akcja(akcja);
    DialogRunner::exec(okno);
}
