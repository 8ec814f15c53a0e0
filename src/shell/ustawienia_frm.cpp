/*
 * Builds the settings dialog with three pages and keeps its fields in step with the data module
 * m_dw for one company, m_firma, which the constructor reads before anything is loaded. The
 * workstation number is read from faktura.ini and written back there by zapisz_nr_stanowiska. Page
 * two shows the template and counter of kinds 1 to 4 and is filled at first show. Page three lists
 * the active kinds, and selecting a row fills one shared counter and template pair, which
 * przypisz_konf_dok stores for that kind and the current year. Neither save button writes page
 * two's fields.
 */
#include "ustawienia_frm.h"

#include "domain/inifile.h"
#include "store/datawspolne.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"
#include "ui/listaproxy.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <limits>

namespace {

// File, section and key are shared by wczytaj_nr_stanowiska and zapisz_nr_stanowiska, so the
// number is read from the same place it is saved to.
const QString kIni = QStringLiteral("faktura.ini");
const QString kSekcja = QStringLiteral("ustawienia");
const QString kKlucz = QStringLiteral("nrstanowiska");

// Column indexes of both the model and the proxy; the Lp item gets no text of its own in
// wczytaj_rodzaje.
enum Kolumna { Lp, Dokument };
// The role that holds dok_id on both items of a row, so the id is read from the row itself and not
// from its position, which changes with sorting.
constexpr int RolaDokId = Qt::UserRole + 1;

// The kinds shown on the page "Numeracje Dokumentów", by dok_id 1..4.
const char* const kRodzaje[4] = {"Faktura VAT", "Paragon", "Korekta Faktury", "Rachunek"};

// Counters are kept per year, named by the year's four digits.
QString biezacy_rok()
{
    // A four-digit year string; it is the year argument get_licznik_nb and set_licznik_nb take, so
    // every read and write here works on the current year only.
    return QDate::currentDate().toString(QStringLiteral("yyyy"));
}

QSpinBox* pole_licznika(const QString& objectName)
{
    auto* spin = new QSpinBox;
    spin->setObjectName(objectName);
    // QSpinBox defaults to 0..99, so without this a stored counter of 150 would show as 99 and
    // could be saved back as 99.
    spin->setRange(0, std::numeric_limits<int>::max());
    return spin;
}

// Builds a new widget on each call because a widget can have only one parent; it is placed on two
// pages.
QWidget* dostepne_znaczniki()
{
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(QStringLiteral("Dostępne Znaczniki:")));
    for (const char* linia : {"<NrFaktury> - kolejny numer dokumentu", "<RR> - rok 2 cyfry", "<RRRR> - rok 4 cyfry",
                              "<MM> - miesiąc"}) {
        auto* label = new QLabel(QString::fromUtf8(linia));
        // Plain text, so markers such as <RR> are shown as typed and not taken as rich-text tags.
        label->setTextFormat(Qt::PlainText);
        l->addWidget(label);
    }
    return box;
}

} // namespace

Tustawienia_frm::Tustawienia_frm(const ProgramFolder& folder, TdataWspolne& dw, QWidget* parent)
    : QDialog(parent)
    , m_folder(folder)
    , m_dw(dw)
{
    setObjectName(QStringLiteral("ustawienia_frm"));
    setWindowTitle(QStringLiteral("Ustawienia"));

    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("PageControl1"));

    // Page "Podstawowe": the workstation number.
    auto* podstawowe = new QWidget;
    podstawowe->setObjectName(QStringLiteral("podstawowe_tab"));
    auto* podstawoweLayout = new QVBoxLayout(podstawowe);
    m_nrStanowiska = pole_z_etykieta(podstawoweLayout, QStringLiteral("txtNrStanowiska"),
                                     QStringLiteral("Numer Stanowiska"));
    podstawoweLayout->addStretch(1);

    // Page "Numeracje Dokumentów": the four fixed kinds, for viewing.
    auto* numeracjeDok = new QWidget;
    numeracjeDok->setObjectName(QStringLiteral("numeracje_dokumentow_tab"));
    auto* liczniki = new QGroupBox(QStringLiteral("Liczniki"));
    liczniki->setObjectName(QStringLiteral("liczniki_grp"));
    auto* licznikiLayout = new QGridLayout(liczniki);
    // Row i is the kind with dok_id i + 1, which matches the order of kRodzaje and the object
    // names licznik1_spin to licznik4_spin.
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QString::fromUtf8(kRodzaje[i]));
        m_liczniki[i] = pole_licznika(QStringLiteral("licznik%1_spin").arg(i + 1));
        m_formaty[i] = new QLineEdit;
        m_formaty[i]->setObjectName(QStringLiteral("format%1_edt").arg(i + 1));
        label->setBuddy(m_liczniki[i]);
        licznikiLayout->addWidget(label, i, 0);
        licznikiLayout->addWidget(m_liczniki[i], i, 1);
        licznikiLayout->addWidget(m_formaty[i], i, 2);
    }
    // Only the template column stretches, so the template field takes any spare width.
    licznikiLayout->setColumnStretch(2, 1);
    licznikiLayout->addWidget(dostepne_znaczniki(), 4, 0, 1, 3);
    auto* numeracjeDokLayout = new QVBoxLayout(numeracjeDok);
    numeracjeDokLayout->addWidget(liczniki);
    numeracjeDokLayout->addStretch(1);

    // Page "Numeracje": every active kind, edited one at a time.
    auto* numeracje = new QWidget;
    numeracje->setObjectName(QStringLiteral("numeracje_tab"));
    // Starts with no rows; wczytaj_rodzaje fills it, and the proxy sits between it and the grid.
    m_model = new QStandardItemModel(0, 2, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Lp."), QStringLiteral("Dokument")});
    m_proxy = new ListaNumerowana(this);
    m_proxy->setSourceModel(m_model);
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("dok_grid"));
    m_grid->setModel(m_proxy);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSortingEnabled(true);
    // Column -1 keeps the order in which get_rodzdok_list gave the kinds until the user clicks a
    // header.
    m_grid->sortByColumn(-1, Qt::AscendingOrder);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(Lp, 40);

    auto* numerowanie = new QGroupBox(QStringLiteral("Numerowanie dokumentów"));
    numerowanie->setObjectName(QStringLiteral("numerowanie_grp"));
    m_nrOgolny = pole_licznika(QStringLiteral("nr_dokumentu_ogolny_spin"));
    m_formatOgolny = new QLineEdit;
    m_formatOgolny->setObjectName(QStringLiteral("format_numeru_ogolny_edt"));
    auto* przypisz = new QPushButton(QStringLiteral("Zapisz"));
    przypisz->setObjectName(QStringLiteral("przypisz_konf_dok_btn"));
    auto* numerowanieLayout = new QVBoxLayout(numerowanie);
    auto* polaRow = new QHBoxLayout;
    polaRow->addWidget(m_nrOgolny);
    polaRow->addWidget(m_formatOgolny, 1);
    numerowanieLayout->addLayout(polaRow);
    numerowanieLayout->addWidget(dostepne_znaczniki());
    numerowanieLayout->addWidget(przypisz, 0, Qt::AlignLeft);

    // Holds the dok_id of the selected row and is what przypisz_konf_dok reads. It is read-only,
    // so the target kind changes only by selecting a row.
    m_dokId = new QLineEdit;
    m_dokId->setObjectName(QStringLiteral("DBEdit1"));
    m_dokId->setReadOnly(true);
    m_dokId->setMaximumWidth(60);
    auto* akcjeRow = new QHBoxLayout;
    for (const auto& [name, caption] : {std::pair{"dodaj_btn", "[ Dodaj ]"}, std::pair{"edytuj_btn", "[ Edytuj ]"},
                                        std::pair{"usun_btn", "[Usuń]"}}) {
        // Kept for the look of the page; adding and editing kinds is not offered.
        auto* b = new QPushButton(QString::fromUtf8(caption));
        b->setObjectName(QString::fromLatin1(name));
        b->setFlat(true);
        b->setAutoDefault(false);
        akcjeRow->addWidget(b);
    }
    akcjeRow->addStretch(1);
    akcjeRow->addWidget(m_dokId);

    auto* lewa = new QVBoxLayout;
    lewa->addWidget(m_grid, 1);
    lewa->addLayout(akcjeRow);
    auto* numeracjeLayout = new QHBoxLayout(numeracje);
    numeracjeLayout->addLayout(lewa, 1);
    numeracjeLayout->addWidget(numerowanie, 1, Qt::AlignTop);

    tabs->addTab(podstawowe, QStringLiteral("Podstawowe"));
    tabs->addTab(numeracjeDok, QStringLiteral("Numeracje Dokumentów"));
    tabs->addTab(numeracje, QStringLiteral("Numeracje"));
    // The dialog opens on page two, not on the first page.
    tabs->setCurrentWidget(numeracjeDok);

    auto* saveBtn = new QPushButton(QStringLiteral("Zapisz [F11]"));
    saveBtn->setObjectName(QStringLiteral("save_btn"));
    auto* escBtn = new QPushButton(QStringLiteral("Wyjdź [ESC]"));
    escBtn->setObjectName(QStringLiteral("esc_btn"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveBtn);
    buttons->addWidget(escBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);

    // With autoDefault off, Enter in a field does not click Zapisz or Wyjdź.
    for (QPushButton* b : {przypisz, saveBtn, escBtn})
        b->setAutoDefault(false);
    // The key names in the captions are labels only.
    bez_klawiszy_dialogu(this);

    // Connected before wczytaj_rodzaje runs, so its setCurrentIndex on the first row already fills
    // the counter and template fields.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Tustawienia_frm::pokaz_wybrany_rodzaj);
    connect(przypisz, &QPushButton::clicked, this, &Tustawienia_frm::przypisz_konf_dok);
    connect(saveBtn, &QPushButton::clicked, this, &Tustawienia_frm::zapisz_nr_stanowiska);
    connect(escBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Read before the loads below, because every counter and template read and written here is
    // filtered by m_firma.
    m_firma = m_dw.get_my_for_id(0, TdataWspolne::MyDomyslna).ID1;
    wczytaj_nr_stanowiska();
    wczytaj_rodzaje();
}

void Tustawienia_frm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centring and the reloads run only on the first show, not each time the dialog is shown
    // again.
    if (m_pokazane)
        return;
    m_pokazane = true;
    // screen() can be null; when it is, the dialog stays where it was placed.
    if (screen())
        move(screen()->availableGeometry().center() - rect().center());
    // Page two's fields are filled here, at first show, and not in the constructor.
    wczytaj_liczniki();
    wczytaj_nr_stanowiska();
}

void Tustawienia_frm::wczytaj_nr_stanowiska()
{
    m_nrStanowiska->setText(czytaj_ini(m_folder, kIni, kSekcja, kKlucz, TAppIni().ini_nrstanowiska));
}

void Tustawienia_frm::wczytaj_liczniki()
{
    const QString rok = biezacy_rok();
    for (int i = 0; i < 4; ++i) {
        // For example i = 0 gives dok_id 1, the "Faktura VAT" row.
        const int dok_id = i + 1;
        m_formaty[i]->setText(m_dw.get_konfig_dok(dok_id, m_firma).konfig_nb_format);
        m_liczniki[i]->setValue(m_dw.get_licznik_nb(rok, dok_id, m_firma));
    }
}

void Tustawienia_frm::wczytaj_rodzaje()
{
    QList<TRodzDok> rodzaje;
    m_dw.get_rodzdok_list(rodzaje);
    // Clears the earlier rows, so a second call replaces the list instead of appending to it.
    m_model->removeRows(0, m_model->rowCount());
    for (const TRodzDok& r : rodzaje) {
        auto* lp = new QStandardItem;
        lp->setData(r.dok_id, RolaDokId);
        auto* nazwa = new QStandardItem(r.dok_nazwa);
        // The id is stored on both items, so a current index in either column leads to the kind.
        nazwa->setData(r.dok_id, RolaDokId);
        m_model->appendRow({lp, nazwa});
    }
    // Selecting the first row fills the fields through the currentRowChanged connection. With no
    // rows no signal fires, so pokaz_wybrany_rodzaj is called directly to clear them.
    if (m_proxy->rowCount() > 0)
        m_grid->setCurrentIndex(m_proxy->index(0, Dokument));
    else
        pokaz_wybrany_rodzaj();
}

void Tustawienia_frm::pokaz_wybrany_rodzaj()
{
    const QModelIndex biezacy = m_grid->currentIndex();
    // With no current row, m_dokId is left empty, which makes przypisz_konf_dok refuse to save.
    if (!biezacy.isValid()) {
        m_dokId->clear();
        m_formatOgolny->clear();
        m_nrOgolny->setValue(0);
        return;
    }
    // Reads the id from the name column, whichever cell of the row is current.
    const int dok_id = biezacy.siblingAtColumn(Dokument).data(RolaDokId).toInt();
    m_dokId->setText(QString::number(dok_id));
    m_formatOgolny->setText(m_dw.get_konfig_dok(dok_id, m_firma).konfig_nb_format);
    m_nrOgolny->setValue(m_dw.get_licznik_nb(biezacy_rok(), dok_id, m_firma));
}

void Tustawienia_frm::przypisz_konf_dok()
{
    bool jest = false;
    // Fails on the empty text left when no kind is selected, so nothing is written for a missing
    // dok_id.
    const int dok_id = m_dokId->text().trimmed().toInt(&jest);
    if (!jest) {
        // No kind in the grid (none is active): there is nothing to store the settings for.
        MessageService::warning(this, QStringLiteral("Nie wybrano rodzaju dokumentu - nic nie zostało zapisane."));
        return;
    }

    // The counter is stored under the current year with today's date. Its result is kept so that a
    // failure still lets the template be saved.
    bool zapisano = m_dw.set_licznik_nb(biezacy_rok(), m_nrOgolny->value(), dok_id, m_firma, QDate::currentDate());
    // Starts from the stored configuration, so only the id, company and template change and its
    // other fields are written back as they were.
    TKonfig konfig = m_dw.get_konfig_dok(dok_id, m_firma);
    konfig.konfig_id_dok = dok_id;
    konfig.konfig_mfirma_id = m_firma;
    konfig.konfig_nb_format = m_formatOgolny->text().trimmed();
    // save_konfig_data is on the left of && so it runs even when the counter failed; zapisano
    // stays true only when both writes succeeded.
    zapisano = m_dw.save_konfig_data(konfig) && zapisano;

    if (zapisano)
        MessageService::info(this, QStringLiteral("Dane zostały zapisane"));
    else
        MessageService::error(this, QStringLiteral("Nie udało się zapisać numeracji dokumentu."));
}

void Tustawienia_frm::zapisz_nr_stanowiska()
{
    // The number is written as typed, without trimming; on failure the message names the full path
    // of faktura.ini in the program folder.
    if (zapisz_ini(m_folder, kIni, kSekcja, kKlucz, m_nrStanowiska->text()))
        MessageService::info(this, QStringLiteral("Dane zostaly zapisane"));
    else
        MessageService::error(this, QStringLiteral("Nie można zapisać numeru stanowiska w pliku %1")
                                        .arg(m_folder.path(kIni)));
}
