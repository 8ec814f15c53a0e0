/*
 * Edits one TProfilExp kept in m_rec. dsp_data copies the record into the widgets and save_data
 * copies the widgets back. zapisz checks the name, copies the widgets back, saves through
 * m_ctx.dw, and accepts only if the save succeeds. Callers call set_sel_item before exec and read
 * get_sel_item after acceptance. The constructor shows a default-constructed record until then.
 */
#include "profilexp_detail_frm.h"

#include "domain/texthelpers.h"
#include "export/warianty.h"
#include "store/datawspolne.h"
#include "ui/appcontext.h"
#include "ui/filedialogservice.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Sets the object name and returns the same widget, so it can be created, named and assigned in
// one expression.
template <typename T>
T* nazwany(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

TProfilExp_detail_frm::TProfilExp_detail_frm(AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("ProfilExp_detail_frm"));
    setWindowTitle(QStringLiteral("Profil eksportu"));

    m_nazwa = nazwany(new QLineEdit, "edtNazwa");
    m_nazwa->setMaxLength(150);
    m_opis = nazwany(new QLineEdit, "edtOpis");
    m_opis->setMaxLength(250);
    m_katalog = nazwany(new QLineEdit, "edtKatalogOut");
    m_katalog->setMaxLength(150);
    auto* katalogBtn = nazwany(new QPushButton(QStringLiteral("...")), "btnKatalog");
    katalogBtn->setAutoDefault(false);
    katalogBtn->setFixedWidth(32);
    auto* katalogRow = new QHBoxLayout;
    katalogRow->addWidget(m_katalog, 1);
    katalogRow->addWidget(katalogBtn);

    auto* pola = new QFormLayout;
    pola->addRow(QStringLiteral("Nazwa"), m_nazwa);
    pola->addRow(QStringLiteral("Opis"), m_opis);
    pola->addRow(QStringLiteral("Katalog wyjściowy"), katalogRow);

    // File name: fixed, or the date and time of the run with an extension.
    auto* nazwaGrp = nazwany(new QGroupBox(QStringLiteral("Nazwa pliku wyjściowego")), "gbNazwaPliku");
    m_stala = nazwany(new QRadioButton(QStringLiteral("Stała")), "rbStala");
    m_generowana = nazwany(new QRadioButton(QStringLiteral("Generowana")), "rbGenerowana");
    m_nazwaStala = nazwany(new QLineEdit, "edtNazwaStala");
    m_nazwaStala->setMaxLength(150);
    m_rozszerzenie = nazwany(new QLineEdit, "edtRozszerzenie");
    m_rozszerzenie->setMaxLength(150);
    auto* trybNazwy = new QButtonGroup(this);
    trybNazwy->addButton(m_stala);
    trybNazwy->addButton(m_generowana);
    auto* nazwaForm = new QGridLayout(nazwaGrp);
    nazwaForm->addWidget(m_stala, 0, 0);
    nazwaForm->addWidget(new QLabel(QStringLiteral("Nazwa stała")), 0, 1);
    nazwaForm->addWidget(m_nazwaStala, 0, 2, 1, 2);
    nazwaForm->addWidget(m_generowana, 1, 0);
    nazwaForm->addWidget(new QLabel(QStringLiteral("Rozszerzenie")), 1, 1);
    // Shows the pattern of a generated name; m_rozszerzenie supplies what follows the dot.
    nazwaForm->addWidget(nazwany(new QLabel(QStringLiteral("YYYYMMDD_SS.")), "lblGenerowana"), 1, 2);
    nazwaForm->addWidget(m_rozszerzenie, 1, 3);
    nazwaForm->setColumnStretch(3, 1);

    m_kodowanie = nazwany(new QComboBox, "cbKodowanie");
    // The item index is the stored prof_rodzaj_kodowania code: 0 ANSI, 1 UTF-8, 2 ISO, 3 without
    // Polish letters.
    m_kodowanie->addItems({QStringLiteral("Windows 1250 (ANSI)"), QStringLiteral("UTF 8"), QStringLiteral("ISO 8859-2"),
                           QStringLiteral("Bez polskich znaków")});
    m_bank = nazwany(new QComboBox, "cbJakiBank");
    // The item index is the stored prof_rodzaj_formatu, so the order must match RodzajFormatu
    // 0..3.
    m_bank->addItems(elixir::nazwy_formatow());
    m_maks = nazwany(new QSpinBox, "edtMaksWPliku");
    // 0 means no limit, as the label beside it says.
    m_maks->setRange(0, 999999);
    auto* maksRow = new QHBoxLayout;
    maksRow->addWidget(m_maks);
    maksRow->addWidget(new QLabel(QStringLiteral("\"0\" powoduje brak limitu")));
    maksRow->addStretch(1);
    auto* pola2 = new QFormLayout;
    pola2->addRow(QStringLiteral("Kodowanie polskich liter"), m_kodowanie);
    pola2->addRow(QStringLiteral("Jaki Bank ?"), m_bank);
    pola2->addRow(QStringLiteral("Maks.ilość przelewów w pliku"), maksRow);

    auto* dataGrp = nazwany(new QGroupBox(QStringLiteral("Data przelewów")), "gbDataPrzelewow");
    m_ustawDate = nazwany(new QRadioButton(QStringLiteral("Ustaw datę")), "rbUstawDate");
    m_dataWystawienia = nazwany(new QRadioButton(QStringLiteral("Data wystawienia przelewu")), "rbDataWystawienia");
    m_data = nazwany(new QDateEdit, "dtpData");
    m_data->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_data->setCalendarPopup(true);
    auto* trybDaty = new QButtonGroup(this);
    trybDaty->addButton(m_ustawDate);
    trybDaty->addButton(m_dataWystawienia);
    auto* dataLay = new QGridLayout(dataGrp);
    dataLay->addWidget(m_ustawDate, 0, 0);
    dataLay->addWidget(m_data, 0, 1);
    dataLay->addWidget(m_dataWystawienia, 1, 0, 1, 2);
    dataLay->setColumnStretch(2, 1);

    auto* zapiszBtn = nazwany(new QPushButton(QStringLiteral("Zapisz [CTRL+ENTER]")), "btnZapisz");
    auto* wyjdzBtn = nazwany(new QPushButton(QStringLiteral("Wyjdź [ESC]")), "btnWyjdz");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Neither button becomes the default, so Enter triggers neither.
    for (QPushButton* b : {zapiszBtn, wyjdzBtn}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pola);
    layout->addWidget(nazwaGrp);
    layout->addLayout(pola2);
    layout->addWidget(dataGrp);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setMinimumWidth(520);

    bez_klawiszy_dialogu(this);
    connect(katalogBtn, &QPushButton::clicked, this, &TProfilExp_detail_frm::wybierz_katalog);
    connect(zapiszBtn, &QPushButton::clicked, this, &TProfilExp_detail_frm::zapisz);
    connect(wyjdzBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Fills the widgets from the empty m_rec until set_sel_item replaces it.
    dsp_data();
}

void TProfilExp_detail_frm::set_sel_item(const TProfilExp& profil)
{
    m_rec = profil;
    dsp_data();
}

void TProfilExp_detail_frm::dsp_data()
{
    m_nazwa->setText(m_rec.prof_nazwa);
    m_opis->setText(m_rec.prof_opis);
    m_katalog->setText(m_rec.prof_katalog_out);
    (m_rec.prof_rodzaj_nazwy_pliku == 1 ? m_generowana : m_stala)->setChecked(true);
    m_nazwaStala->setText(m_rec.prof_nazwa_stala);
    m_rozszerzenie->setText(m_rec.prof_nazwa_gen_rozsz);
    // Codes outside the lists (other programs' data) show the first item.
    const auto pozycja = [](int kod, int ile) { return kod >= 0 && kod < ile ? kod : 0; };
    m_kodowanie->setCurrentIndex(pozycja(m_rec.prof_rodzaj_kodowania, m_kodowanie->count()));
    m_bank->setCurrentIndex(pozycja(m_rec.prof_rodzaj_formatu, m_bank->count()));
    // The limit is stored as text. Text that is not a number gives 0 (no limit), and the spin box
    // clamps anything above 999999.
    m_maks->setValue(m_rec.prof_maks_w_pliku.trimmed().toInt());
    (m_rec.prof_rodzaj_daty == 1 ? m_dataWystawienia : m_ustawDate)->setChecked(true);
    // A record without a valid date shows today.
    m_data->setDate(m_rec.prof_data_do_wczytania.isValid() ? m_rec.prof_data_do_wczytania.date() : QDate::currentDate());
}

// The inverse of dsp_data. Codes are combo indexes, the limit is written back as decimal text, and
// the date is stored at midnight.
void TProfilExp_detail_frm::save_data()
{
    m_rec.prof_nazwa = m_nazwa->text();
    m_rec.prof_opis = m_opis->text();
    m_rec.prof_katalog_out = m_katalog->text();
    m_rec.prof_rodzaj_nazwy_pliku = m_generowana->isChecked() ? 1 : 0;
    m_rec.prof_nazwa_stala = m_nazwaStala->text();
    m_rec.prof_nazwa_gen_rozsz = m_rozszerzenie->text();
    m_rec.prof_rodzaj_kodowania = m_kodowanie->currentIndex();
    m_rec.prof_rodzaj_formatu = m_bank->currentIndex();
    m_rec.prof_maks_w_pliku = QString::number(m_maks->value());
    m_rec.prof_rodzaj_daty = m_dataWystawienia->isChecked() ? 1 : 0;
    m_rec.prof_data_do_wczytania = QDateTime(m_data->date(), QTime(0, 0));
}

// Only the trimmed name is checked. dodaj_linie collects the errors into one warning.
bool TProfilExp_detail_frm::kontrola()
{
    QString bledy;
    if (m_nazwa->text().trimmed().isEmpty())
        bledy = dodaj_linie(bledy, QStringLiteral("Nazwa profilu nie może być pusta"));
    if (bledy.isEmpty())
        return true;
    MessageService::warning(this, bledy, QStringLiteral("Nie można zapisać - błędne dane :"));
    return false;
}

void TProfilExp_detail_frm::wybierz_katalog()
{
    // An empty result (cancel) leaves the field as it was.
    const QString katalog = FileDialogService::existingDirectory(this, QStringLiteral("Wybierz katalog"), m_katalog->text());
    if (!katalog.isEmpty())
        m_katalog->setText(katalog_z_separatorem(katalog));
}

void TProfilExp_detail_frm::zapisz()
{
    // Validation comes before save_data, so a rejected form leaves m_rec unchanged.
    if (!kontrola())
        return;
    save_data();
    // A failed save has been shown already; stay with what was typed.
    if (!m_ctx.dw->save_profil_data(m_rec))
        return;
    accept();
}
