/*
 * Lists the export profiles from m_ctx.dw in a grid over a proxy model. Add and edit open
 * TProfilExp_detail_frm, and after a save the list is reread with the cursor on that profile.
 * Delete asks first, then rereads. Export takes the current profile and the dialog's date choice,
 * asks about accounts missing from the white list, runs wykonaj_eksport, then shows the result and
 * any remaining messages. The current profile's name goes to ep.ini on every close and is looked
 * up again by name on the first show.
 */
#include "listaprofiliexportu.h"

#include "domain/inifile.h"
#include "export/eksport.h"
#include "komunikatyeksportu_frm.h"
#include "profilexp_detail_frm.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "ui/appcontext.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"
#include "ui/listaproxy.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Model column indexes. The Lp cell of each row is created empty.
enum Kolumna { Lp, Nazwa, Katalog };
// The Nazwa item carries prof_id under this role. biezacy_prof_id reads it back through the proxy.
constexpr int RolaId = Qt::UserRole + 1;
// The profile is remembered by name, not by id, and matched case-insensitively when the dialog is
// shown.
const QString PlikIni = QStringLiteral("ep.ini");
const QString SekcjaIni = QStringLiteral("frmListaProfiliExportu");
const QString KluczIni = QStringLiteral("domyslnyprofil");

} // namespace

TfrmListaProfiliExportu::TfrmListaProfiliExportu(AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmListaProfiliExportu"));
    setWindowTitle(QStringLiteral("Profile eksportu"));

    m_model = new QStandardItemModel(0, 3, this);
    m_proxy = new ListaNumerowana(this);
    m_proxy->setSourceModel(m_model);
    // The grid shows the proxy, so every row number used in this class is a proxy row.
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_proxy);
    grid_styl1();

    auto* dataGrp = new QGroupBox(QStringLiteral("Data przelewów"));
    dataGrp->setObjectName(QStringLiteral("gbDataPrzelewow"));
    m_ustawDate = new QRadioButton(QStringLiteral("Ustaw datę"));
    m_ustawDate->setObjectName(QStringLiteral("rbUstawDate"));
    // The date choice here, not the profile's own date settings, goes to the export run. It starts
    // as "set date" with today's date.
    m_ustawDate->setChecked(true);
    m_dataWystawienia = new QRadioButton(QStringLiteral("Data wystawienia przelewu"));
    m_dataWystawienia->setObjectName(QStringLiteral("rbDataWystawienia"));
    auto* tryb = new QButtonGroup(this);
    tryb->addButton(m_ustawDate);
    tryb->addButton(m_dataWystawienia);
    m_data = new QDateEdit(QDate::currentDate());
    m_data->setObjectName(QStringLiteral("dtpData"));
    m_data->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_data->setCalendarPopup(true);
    auto* dataLay = new QHBoxLayout(dataGrp);
    dataLay->addWidget(m_ustawDate);
    dataLay->addWidget(m_data);
    dataLay->addSpacing(16);
    dataLay->addWidget(m_dataWystawienia);
    dataLay->addStretch(1);

    auto* dodajBtn = przycisk("btnDodaj", QStringLiteral("Dodaj [CTRL+INS]"));
    auto* edytujBtn = przycisk("btnEdytuj", QStringLiteral("Edytuj [F4]"));
    auto* usunBtn = przycisk("btnUsun", QStringLiteral("Usuń [CTRL+DEL]"));
    auto* eksportujBtn = przycisk("btnEksportuj", QStringLiteral("Eksportuj [CTRL+INS]"));
    auto* wyjdzBtn = przycisk("btnWyjdz", QStringLiteral("Wyjdź [ESC]"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {dodajBtn, edytujBtn, usunBtn})
        buttons->addWidget(b);
    buttons->addSpacing(16);
    buttons->addWidget(eksportujBtn);
    buttons->addStretch(1);
    buttons->addWidget(wyjdzBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1);
    layout->addWidget(dataGrp);
    resize(640, 400);

    bez_klawiszy_dialogu(this);
    connect(dodajBtn, &QPushButton::clicked, this, &TfrmListaProfiliExportu::dodaj);
    connect(edytujBtn, &QPushButton::clicked, this, &TfrmListaProfiliExportu::edytuj);
    connect(usunBtn, &QPushButton::clicked, this, &TfrmListaProfiliExportu::usun);
    connect(eksportujBtn, &QPushButton::clicked, this, &TfrmListaProfiliExportu::eksportuj);
    connect(wyjdzBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Esc closes, Ctrl+Ins adds, Ctrl+Enter edits; the other captions name no key.
    const auto skrot = [this](const QKeySequence& k, void (TfrmListaProfiliExportu::*akcja)()) {
        connect(new QShortcut(k, this), &QShortcut::activated, this, akcja);
    };
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QDialog::reject);
    skrot(QKeySequence(Qt::CTRL | Qt::Key_Insert), &TfrmListaProfiliExportu::dodaj);
    // Return and the keypad Enter both open the editor.
    skrot(QKeySequence(Qt::CTRL | Qt::Key_Return), &TfrmListaProfiliExportu::edytuj);
    skrot(QKeySequence(Qt::CTRL | Qt::Key_Enter), &TfrmListaProfiliExportu::edytuj);

    // With id 0 the cursor goes to no particular profile. showEvent may move it later to the
    // remembered one.
    odswiez();
}

void TfrmListaProfiliExportu::grid_styl1()
{
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("Lp."), QStringLiteral("Nazwa profilu"), QStringLiteral("Katalog docelowy")});
    siatka_listy(m_grid);
    m_grid->setColumnWidth(Lp, 60);
    m_grid->setColumnWidth(Nazwa, 200);
    m_grid->setColumnWidth(Katalog, 250);
    m_grid->horizontalHeader()->setStretchLastSection(true);
}

void TfrmListaProfiliExportu::odswiez(int prof_id)
{
    // Column -1 clears any sort, so rows appear in the order get_profile_list returns.
    m_grid->sortByColumn(-1, Qt::AscendingOrder);
    m_model->removeRows(0, m_model->rowCount());
    QFont pogrubiona = m_grid->font();
    pogrubiona.setBold(true);
    QList<TProfilExp> profile;
    m_ctx.dw->get_profile_list(profile);
    for (const TProfilExp& p : std::as_const(profile)) {
        // The name item, in bold, is the one that stores the id.
        auto* nazwa = new QStandardItem(p.prof_nazwa);
        nazwa->setData(p.prof_id, RolaId);
        nazwa->setFont(pogrubiona);
        m_model->appendRow({new QStandardItem, nazwa, new QStandardItem(p.prof_katalog_out)});
    }
    // Puts the cursor on the row whose RolaId equals prof_id.
    ustaw_na_kluczu(m_grid, Nazwa, RolaId, prof_id, Nazwa);
}

int TfrmListaProfiliExportu::biezacy_wiersz() const
{
    const QModelIndex i = m_grid->currentIndex();
    // -1 when the grid has no current cell, for example when the list is empty.
    return i.isValid() ? i.row() : -1;
}

int TfrmListaProfiliExportu::biezacy_prof_id() const
{
    const int w = biezacy_wiersz();
    // Returns 0 when no row is current, so callers check biezacy_wiersz first.
    return w < 0 ? 0 : m_proxy->index(w, Nazwa).data(RolaId).toInt();
}

QString TfrmListaProfiliExportu::biezaca_nazwa() const
{
    const int w = biezacy_wiersz();
    return w < 0 ? QString() : m_proxy->index(w, Nazwa).data().toString();
}

void TfrmListaProfiliExportu::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The restore runs only on the first show. Later shows keep whatever the user selected.
    if (m_pokazane)
        return;
    m_pokazane = true;
    const QString zapamietany = czytaj_ini(m_ctx.folder, PlikIni, SekcjaIni, KluczIni).trimmed();
    if (zapamietany.isEmpty())
        return;
    for (int i = 0; i < m_proxy->rowCount(); ++i) {
        // The first case-insensitive match wins. If nothing matches, the cursor stays where
        // odswiez put it.
        if (m_proxy->index(i, Nazwa).data().toString().compare(zapamietany, Qt::CaseInsensitive) == 0) {
            m_grid->setCurrentIndex(m_proxy->index(i, Nazwa));
            break;
        }
    }
}

void TfrmListaProfiliExportu::done(int r)
{
    // Accept, reject and Esc all pass through done, so the name is saved on every close. With no
    // row it saves an empty string, and the next first show then restores nothing.
    zapisz_ini(m_ctx.folder, PlikIni, SekcjaIni, KluczIni, biezaca_nazwa());
    QDialog::done(r);
}

void TfrmListaProfiliExportu::dodaj()
{
    TProfilExp nowy;
    // A new profile's date defaults to today at midnight.
    nowy.prof_data_do_wczytania = QDateTime(QDate::currentDate(), QTime(0, 0));
    TProfilExp_detail_frm karta(m_ctx, this);
    karta.set_sel_item(nowy);
    if (DialogRunner::exec(karta) == QDialog::Accepted)
        odswiez(karta.get_sel_item().prof_id);
}

void TfrmListaProfiliExportu::edytuj()
{
    if (m_proxy->rowCount() == 0 || biezacy_wiersz() < 0)
        return;
    const int id = biezacy_prof_id();
    TProfilExp_detail_frm karta(m_ctx, this);
    // Edits a fresh copy from the store, not the grid's text.
    karta.set_sel_item(m_ctx.dw->get_profil_for_id(id));
    if (DialogRunner::exec(karta) == QDialog::Accepted)
        odswiez(id);
}

void TfrmListaProfiliExportu::usun()
{
    if (m_proxy->rowCount() == 0 || biezacy_wiersz() < 0)
        return;
    if (!MessageService::question(this, QStringLiteral("Usuwanie kartoteki"),
                                  QStringLiteral("Czy na pewno chcesz usunąć kartotekę ?")))
        return;
    // After a delete the list is reread without an id to land on.
    m_ctx.dw->del_profil_data(biezacy_prof_id());
    odswiez();
}

void TfrmListaProfiliExportu::eksportuj()
{
    if (m_proxy->rowCount() == 0 || biezacy_wiersz() < 0)
        return;
    // The profile is reread from the store, so unsaved grid contents play no part.
    const TProfilExp profil = m_ctx.dw->get_profil_for_id(biezacy_prof_id());
    const WyborDaty wybor{m_ustawDate->isChecked() ? WyborDaty::UstawDate : WyborDaty::DataWystawienia, m_data->date()};
    // Asked before anything is written; the lines are not repeated among the messages after.
    const QStringList pozaLista = przelewy_poza_biala_lista(m_przelewy, profil, wybor, m_ctx.folder);
    if (!pozaLista.isEmpty()
        && !MessageService::question(this, {},
                                     QStringLiteral("Rachunki odbiorców tych przelewów nie figurują na białej liście "
                                                    "podatników VAT:\n%1\n\nZapisać plik mimo to?")
                                         .arg(pozaLista.join(u'\n')),
                                     MessageKind::Warning, true))
        return;
    WynikEksportu wynik = wykonaj_eksport(m_przelewy, profil, wybor, m_ctx.folder);
    // removeOne drops one copy of each line the user already saw, so those lines do not appear
    // twice.
    for (const QString& l : pozaLista)
        wynik.komunikaty.removeOne(l);
    if (wynik.ok) {
        QString tekst = QStringLiteral("Zapisano");
        // A split export says where each part went.
        if (wynik.pliki.size() > 1)
            for (const QString& p : wynik.pliki)
                tekst += u'\n' + QDir::toNativeSeparators(p);
        MessageService::info(this, tekst);
    } else {
        MessageService::error(this, wynik.blad);
    }
    // Messages are shown after a failure too.
    if (!wynik.komunikaty.isEmpty()) {
        TfrmKomunikatyEksportu komunikaty(wynik.komunikaty, this);
        DialogRunner::exec(komunikaty);
    }
}

void eksportuj_przelewy(AppContext& ctx, QWidget* owner, const QList<TPrzelew>& wiersze)
{
    // The transfers are set after the constructor has already filled the profile list; they are
    // read only when exporting.
    TfrmListaProfiliExportu okno(ctx, owner);
    okno.set_lista_przelewow(wiersze);
    DialogRunner::exec(okno);
}
