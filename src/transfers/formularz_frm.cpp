#include "transfers/formularz_frm.h"

#include "domain/inifile.h"
#include "domain/texthelpers.h"
#include "store/datawspolne.h"
#include "transfers/kalkulator.h"
#include "ui/dialogrunner.h"
#include "ui/kwotaedit.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"
#include "ui/znaczniki.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kPrzelIni = QStringLiteral("przel.ini");
const QString kLokalne = QStringLiteral("lokalne");
const QString kDrukujDate = QStringLiteral("drukuj_date_bankowy");

QLineEdit* pole(const char* name)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QLineEdit* ukryte_pole(const char* name)
{
    QLineEdit* e = pole(name);
    e->setVisible(false);
    return e;
}

QCheckBox* pole_wyboru(const char* name, const QString& caption, bool checked)
{
    auto* c = new QCheckBox(caption);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(checked);
    return c;
}

QToolButton* przycisk_kont(const char* name)
{
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(b->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    return b;
}

void wiersz(QGridLayout* g, int row, const QString& caption, QWidget* w, int col = 0, int span = 1)
{
    auto* l = new QLabel(caption);
    l->setBuddy(w);
    g->addWidget(l, row, col);
    g->addWidget(w, row, col + 1, 1, span);
}

// The hidden id edit as a key: its integer value, 0 when blank or not a number.
int id_z_pola(const QLineEdit* e)
{
    bool ok = false;
    const int id = e->text().trimmed().toInt(&ok);
    return ok ? id : 0;
}

void zamien_teksty(QLineEdit* a, QLineEdit* b)
{
    const QString t = a->text();
    a->setText(b->text());
    b->setText(t);
}

} // namespace

Tformularz_frm::Tformularz_frm(AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("formularz_frm"));
    setWindowTitle(QStringLiteral("Przelew / Wpłata bankowa"));

    // --- top row: date, currency, kind, print options, marker
    data_edt = new QDateEdit;
    data_edt->setObjectName(QStringLiteral("data_edt"));
    data_edt->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    data_edt->setCalendarPopup(true);
    waluta_cmb = new QComboBox;
    waluta_cmb->setObjectName(QStringLiteral("waluta_cmb"));
    waluta_cmb->setEditable(true);
    waluta_cmb->setInsertPolicy(QComboBox::NoInsert);
    waluta_cmb->setEditText(QStringLiteral("PLN"));
    przelew_rbtn = new QRadioButton(QStringLiteral("Przelew"));
    przelew_rbtn->setObjectName(QStringLiteral("przelew_rbtn"));
    przelew_rbtn->setChecked(true);
    wplata_rbtn = new QRadioButton(QStringLiteral("Wpłata"));
    wplata_rbtn->setObjectName(QStringLiteral("wplata_rbtn"));
    drukujdate_chbox = pole_wyboru("drukujdate_chbox", QStringLiteral("Drukuj datę"), false);
    drukuj_kwote_cmb = pole_wyboru("drukuj_kwote_cmb", QStringLiteral("Drukuj kwotę"), true);
    zatwierdz_check = pole_wyboru("zatwierdz_check", QStringLiteral("Zatwierdź"), true);
    zapisz_jako_nowe_check = pole_wyboru("zapisz_jako_nowe_check", QStringLiteral("Zapisz jako nowy"), false);
    znacznik_cmb = new QComboBox;
    znacznik_cmb->setObjectName(QStringLiteral("znacznik_cmb"));
    znacznik_cmb->setMinimumWidth(140);
    znaczniki_btn = przycisk("znaczniki_btn", QStringLiteral("z"));
    znaczniki_btn->setMaximumWidth(28);

    auto* gora = new QHBoxLayout;
    gora->addWidget(data_edt);
    gora->addWidget(waluta_cmb);
    gora->addSpacing(8);
    gora->addWidget(przelew_rbtn);
    gora->addWidget(wplata_rbtn);
    gora->addSpacing(8);
    gora->addWidget(drukujdate_chbox);
    gora->addWidget(drukuj_kwote_cmb);
    gora->addWidget(zatwierdz_check);
    gora->addWidget(zapisz_jako_nowe_check);
    gora->addStretch(1);
    gora->addWidget(znacznik_cmb);
    gora->addWidget(znaczniki_btn);

    // --- recipient
    odbiorca_nazwa_edt = pole("odbiorca_nazwa_edt");
    odbiorca_rachunek_edt = pole("odbiorca_rachunek_edt");
    odb_adres_edt = pole("odb_adres_edt");
    odbiorca_kodpocz_edt = pole("odbiorca_kodpocz_edt");
    odbiorca_kodpocz_edt->setMaximumWidth(90);
    odb_miejscowosc = pole("odb_miejscowosc");
    lista_kth_btn = przycisk("lista_kth_btn", QStringLiteral("Lista [F2]"));
    btnListaKontOdb = przycisk_kont("btnListaKontOdb");
    dekoduj_adres_odb_btn = przycisk("dekoduj_adres_odb_btn", QStringLiteral("Dekoduj Adres"));
    odb_skrot_edt = ukryte_pole("odb_skrot_edt");
    odbiorca_id = ukryte_pole("odbiorca_id");

    auto* odbiorca = new QGroupBox(QStringLiteral("Odbiorca"));
    odbiorca->setObjectName(QStringLiteral("odbiorca_grp"));
    auto* og = new QGridLayout(odbiorca);
    wiersz(og, 0, QStringLiteral("Nazwa"), odbiorca_nazwa_edt, 0, 5);
    og->addWidget(lista_kth_btn, 0, 6);
    wiersz(og, 1, QStringLiteral("Rachunek"), odbiorca_rachunek_edt, 0, 5);
    og->addWidget(btnListaKontOdb, 1, 6, Qt::AlignLeft);
    wiersz(og, 2, QStringLiteral("Adres"), odb_adres_edt);
    wiersz(og, 2, QStringLiteral("Kod.P."), odbiorca_kodpocz_edt, 2);
    wiersz(og, 2, QStringLiteral("Miejscowość"), odb_miejscowosc, 4);
    og->addWidget(dekoduj_adres_odb_btn, 2, 6);
    og->addWidget(odb_skrot_edt, 3, 0);
    og->addWidget(odbiorca_id, 3, 1);
    og->setColumnStretch(1, 3);
    og->setColumnStretch(5, 2);

    // --- issuer
    wyst_nazwa_edt = pole("wyst_nazwa_edt");
    wyst_rachunek_edt = pole("wyst_rachunek_edt");
    wyst_adres_edt = pole("wyst_adres_edt");
    wyst_kodp_edt = pole("wyst_kodp_edt");
    wyst_kodp_edt->setMaximumWidth(90);
    wyst_miejscowosc_edt = pole("wyst_miejscowosc_edt");
    lista_firm_wlasnych_btn = przycisk("lista_firm_wlasnych_btn", QStringLiteral("Lista [F3]"));
    btnListaKontWyst = przycisk_kont("btnListaKontWyst");
    dekoduj_adres_wystawiajacy_btn = przycisk("dekoduj_adres_wystawiajacy_btn", QStringLiteral("Dekoduj Adres"));
    dekoduj_adres_wystawiajacy_btn->setVisible(false);
    // Keeps both groups' columns aligned.
    QSizePolicy sp = dekoduj_adres_wystawiajacy_btn->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    dekoduj_adres_wystawiajacy_btn->setSizePolicy(sp);
    wyst_skrot_edt = ukryte_pole("wyst_skrot_edt");
    wyst_id = ukryte_pole("wyst_id");

    auto* wystawiajacy = new QGroupBox(QStringLiteral("Wystawiający"));
    wystawiajacy->setObjectName(QStringLiteral("wystawiajacy_grp"));
    auto* wg = new QGridLayout(wystawiajacy);
    wiersz(wg, 0, QStringLiteral("Nazwa"), wyst_nazwa_edt, 0, 5);
    wg->addWidget(lista_firm_wlasnych_btn, 0, 6);
    wiersz(wg, 1, QStringLiteral("Rachunek"), wyst_rachunek_edt, 0, 5);
    wg->addWidget(btnListaKontWyst, 1, 6, Qt::AlignLeft);
    wiersz(wg, 2, QStringLiteral("Adres"), wyst_adres_edt);
    wiersz(wg, 2, QStringLiteral("Kod.P."), wyst_kodp_edt, 2);
    wiersz(wg, 2, QStringLiteral("Miejscowość"), wyst_miejscowosc_edt, 4);
    wg->addWidget(dekoduj_adres_wystawiajacy_btn, 2, 6);
    wg->addWidget(wyst_skrot_edt, 3, 0);
    wg->addWidget(wyst_id, 3, 1);
    wg->setColumnStretch(1, 3);
    wg->setColumnStretch(5, 2);

    // --- title and amount
    tytulem_edt = pole("tytulem_edt");
    tytulemcd_edt = pole("tytulemcd_edt");
    kwota_edt = new KwotaEdit;
    kwota_edt->setObjectName(QStringLiteral("kwota_edt"));
    kwota_edt->setKalkulator(true);
    kwota_edt->setMaximumWidth(180);
    slownik_tytulow_btn = przycisk("slownik_tytulow_btn", QStringLiteral("[F7]"));
    dodaj_do_slownika_btn = przycisk("dodaj_do_slownika_btn", QStringLiteral("+"));
    dodaj_do_slownika_btn->setMaximumWidth(28);
    uwagi_tekst = pole("uwagi_tekst");
    uwagi_tekst->setMaxLength(250);

    auto* tytul = new QGroupBox(QStringLiteral("Tytułem, kwota"));
    tytul->setObjectName(QStringLiteral("tytul_grp"));
    auto* tg = new QGridLayout(tytul);
    wiersz(tg, 0, QStringLiteral("Tytułem"), tytulem_edt);
    tg->addWidget(slownik_tytulow_btn, 0, 2);
    tg->addWidget(dodaj_do_slownika_btn, 0, 3);
    wiersz(tg, 1, QStringLiteral("Tytułem cd"), tytulemcd_edt);
    wiersz(tg, 2, QStringLiteral("Kwota"), kwota_edt);
    wiersz(tg, 3, QStringLiteral("Uwagi"), uwagi_tekst);
    tg->setColumnStretch(1, 1);

    // --- buttons on the right
    drukuj_btn = przycisk("drukuj_btn", QStringLiteral("Drukuj [F8]"));
    zapisz_btn = przycisk("zapisz_btn", QStringLiteral("Zapisz [F10]"));
    kalkulator_btn = przycisk("kalkulator_btn", QStringLiteral("Kalkulator [F5]"));
    zamien_konta_btn = przycisk("zamien_konta_btn", QStringLiteral("Zamień konta"));
    do_cyklicznych_btn = przycisk("do_cyklicznych_btn", QStringLiteral("Do cyklicznych"));
    wyjscie_btn = przycisk("wyjscie_btn", QStringLiteral("Wyjście [ESC]"));
    auto* prawa = new QVBoxLayout;
    for (QPushButton* b : {drukuj_btn, zapisz_btn, kalkulator_btn, zamien_konta_btn, do_cyklicznych_btn})
        prawa->addWidget(b);
    prawa->addStretch(1);
    prawa->addWidget(wyjscie_btn);

    auto* lewa = new QVBoxLayout;
    lewa->addLayout(gora);
    lewa->addWidget(odbiorca);
    lewa->addWidget(wystawiajacy);
    lewa->addWidget(tytul);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(lewa, 1);
    layout->addLayout(prawa);
    resize(860, sizeHint().height());

    // Only the keys named on the window act; Enter presses no default button.
    bez_klawiszy_dialogu(this);
    const std::pair<Qt::Key, QPushButton*> klawisze[] = {
        {Qt::Key_F2, lista_kth_btn}, {Qt::Key_F3, lista_firm_wlasnych_btn}, {Qt::Key_F5, kalkulator_btn},
        {Qt::Key_F7, slownik_tytulow_btn}, {Qt::Key_F8, drukuj_btn}, {Qt::Key_F10, zapisz_btn},
        {Qt::Key_Escape, wyjscie_btn}};
    for (const auto& [klawisz, b] : klawisze) {
        auto* sc = new QShortcut(QKeySequence(klawisz), this);
        connect(sc, &QShortcut::activated, b, &QPushButton::click);
    }

    connect(drukuj_btn, &QPushButton::clicked, this, &Tformularz_frm::drukuj);
    connect(zapisz_btn, &QPushButton::clicked, this, &Tformularz_frm::zapisz);
    connect(do_cyklicznych_btn, &QPushButton::clicked, this, &Tformularz_frm::do_cyklicznych);
    connect(wyjscie_btn, &QPushButton::clicked, this, &QDialog::reject);
    connect(kalkulator_btn, &QPushButton::clicked, this, [this] { uruchom_kalkulator(this); });
    connect(lista_kth_btn, &QPushButton::clicked, this, &Tformularz_frm::lista_kth);
    connect(lista_firm_wlasnych_btn, &QPushButton::clicked, this, &Tformularz_frm::lista_firm);
    connect(btnListaKontOdb, &QToolButton::clicked, this,
            [this] { lista_kont(odbiorca_id, odbiorca_rachunek_edt, TdataWspolne::RachunkiKontrahentow); });
    connect(btnListaKontWyst, &QToolButton::clicked, this,
            [this] { lista_kont(wyst_id, wyst_rachunek_edt, TdataWspolne::RachunkiFirm); });
    connect(slownik_tytulow_btn, &QPushButton::clicked, this, &Tformularz_frm::slownik_tytulow);
    connect(dodaj_do_slownika_btn, &QPushButton::clicked, this, &Tformularz_frm::dodaj_do_slownika);
    connect(znaczniki_btn, &QPushButton::clicked, this, &Tformularz_frm::opisy_znacznikow);
    connect(zamien_konta_btn, &QPushButton::clicked, this, &Tformularz_frm::zamien_konta);
    // The address decoding window comes later; its buttons wait for it.

    wypelnij_znaczniki_combo(znacznik_cmb, *m_ctx.ds, 1);
    data_edt->setDate(QDate::currentDate());
    bool liczba = false;
    const int drukujDate =
        czytaj_ini(m_ctx.folder, kPrzelIni, kLokalne, kDrukujDate, QStringLiteral("0")).trimmed().toInt(&liczba);
    if (liczba)
        drukujdate_chbox->setChecked(drukujDate != 0);
    laduj_hint();
}

void Tformularz_frm::laduj_hint()
{
    const std::pair<QWidget*, const char*> hinty[] = {
        {drukujdate_chbox, "Zaznacz, aby na przelewie wydrukować datę"},
        {data_edt, "Data jaka pojawi się na przelewie"},
        {przelew_rbtn, "Wybierz dla przelewu"},
        {wplata_rbtn, "Wybierz dla wpłaty"},
        {waluta_cmb, "Wybierz walutę"},
        {odbiorca_nazwa_edt, "Nazwa odbiorcy"},
        {lista_kth_btn, "Wybierz odbiorcę z listy"},
        {odbiorca_rachunek_edt, "Rachunek odbiorcy"},
        {wyst_nazwa_edt, "Nazwa wystawiającego"},
        {lista_firm_wlasnych_btn, "Wybierz wystawiającego z listy"},
        {wyst_rachunek_edt, "Rachunek wystawiającego"},
        {tytulem_edt, "Tytułem"},
        {tytulemcd_edt, "Tytułem Cd."},
        {kwota_edt, "Wpisz kwotę"},
        {drukuj_kwote_cmb, "Zaznacz aby wydrukować kwotę  "},
        {zatwierdz_check, "Zaznacz aby zatwierdzić przelew"},
        {zapisz_jako_nowe_check, "Zapisz w kartotece jako nowy przelew"},
        {znacznik_cmb, "Rozwiń aby wybrać znacznik"},
        {znaczniki_btn, "Pokaż listę znaczników"},
        {drukuj_btn, "Drukuj"},
        {zapisz_btn, "Zapisz"},
        {kalkulator_btn, "Kalkulator"},
        {zamien_konta_btn, "Zamień konta"},
        {do_cyklicznych_btn, "Dodaj do cyklicznych"},
        {wyjscie_btn, "Zamknij"},
        {btnListaKontOdb, "Lista kont"},
        {btnListaKontWyst, "Lista kont"},
        {slownik_tytulow_btn, "Pokaż słownik tytułów przelewów"},
        {dodaj_do_slownika_btn, "Dodaje bieżący tytuł przelewu do słownika tytułów"},
    };
    for (const auto& [w, hint] : hinty)
        w->setToolTip(QString::fromUtf8(hint));
}

void Tformularz_frm::set_przelew_data(const TPrzelew& p)
{
    fSel_Item = p;
    if (p.nr_id == 0)
        return;
    TdataWspolne& dw = *m_ctx.dw;
    fSelKth = p.id_kontrah != 0 ? dw.get_przkth_for_id(p.id_kontrah)
                                : dw.get_przkth_where(QStringLiteral("WHERE nazwa = ?"), {p.dost_nazwa});
    fSelNaszaFirma = p.id_my != 0 ? dw.get_my_for_id(p.id_my)
                                  : dw.get_my_where(QStringLiteral("WHERE mnazwa = ?"), {p.my_nazwa});
}

void Tformularz_frm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_pokazane)
        return;
    m_pokazane = true;
    wypelnij_waluty();
    dsp_data();
    if (fSel_Item.nr_id == 0) {
        fSelNaszaFirma = m_ctx.dw->get_my_for_id(0, TdataWspolne::MyDomyslna);
        // Without a default company the issuer the opener handed over stays.
        if (fSelNaszaFirma.ID1 != 0)
            dsp_wystawiajacy();
    }
}

void Tformularz_frm::wypelnij_waluty()
{
    QList<TWaluta> waluty;
    m_ctx.dw->get_waluty_list(waluty);
    if (waluty.isEmpty())
        return;
    waluta_cmb->clear();
    int wybrana = 0;
    for (int i = 0; i < waluty.size(); ++i) {
        waluta_cmb->addItem(waluty[i].symbol);
        if (waluty[i].domyslna == 1)
            wybrana = i;
    }
    waluta_cmb->setCurrentIndex(wybrana);
}

void Tformularz_frm::dsp_data()
{
    const TPrzelew& p = fSel_Item;
    wyst_nazwa_edt->setText(p.my_nazwa);
    wyst_skrot_edt->setText(p.my_skrot);
    wyst_rachunek_edt->setText(p.my_konto);
    wyst_id->setText(QString::number(p.id_my));
    wyst_adres_edt->setText(p.my_adres_ulica);
    wyst_kodp_edt->setText(p.my_adres_kodp);
    wyst_miejscowosc_edt->setText(p.my_adres_miejscowosc);

    odbiorca_nazwa_edt->setText(p.dost_nazwa);
    odbiorca_rachunek_edt->setText(p.dost_konto);
    odb_skrot_edt->setText(p.dost_skrot);
    odbiorca_id->setText(QString::number(p.id_kontrah));
    odb_adres_edt->setText(p.dost_adres_ulica);
    odbiorca_kodpocz_edt->setText(p.dost_adres_kodp);
    odb_miejscowosc->setText(p.dost_adres_miejscowosc);

    uwagi_tekst->setText(p.uwagi_tekst);
    tytulem_edt->setText(p.tytulem);
    tytulemcd_edt->setText(p.tytulemcd);
    kwota_edt->setValue(p.kwota_money);
    if (!pusty_tekst(p.waluta))
        waluta_cmb->setEditText(p.waluta);
    data_edt->setDate(p.data.date());
    zatwierdz_check->setChecked(p.bufor == 0);
    // A marker beyond the described ones shows blank and is kept as it is (see save_data).
    znacznik_cmb->setCurrentIndex(p.znacznik >= 0 && p.znacznik < znacznik_cmb->count() ? p.znacznik : -1);
    if (p.p_w == 0)
        przelew_rbtn->setChecked(true);
    else if (p.p_w == 1)
        wplata_rbtn->setChecked(true);
}

void Tformularz_frm::save_data()
{
    TPrzelew& p = fSel_Item;
    if (zapisz_jako_nowe_check->isChecked())
        p.nr_id = 0;
    p.id_kontrah = fSelKth.ID1 != 0 ? fSelKth.ID1 : (pusty_tekst(odbiorca_id->text()) ? p.id_kontrah : id_z_pola(odbiorca_id));
    p.id_my = fSelNaszaFirma.ID1 != 0 ? fSelNaszaFirma.ID1 : (pusty_tekst(wyst_id->text()) ? p.id_my : id_z_pola(wyst_id));

    p.my_nazwa = wyst_nazwa_edt->text();
    p.my_skrot = wyst_skrot_edt->text();
    p.my_konto = wyst_rachunek_edt->text();
    p.my_adres_kodp = wyst_kodp_edt->text();
    p.my_adres_miejscowosc = wyst_miejscowosc_edt->text();
    p.my_adres_ulica = wyst_adres_edt->text();
    p.my_adres = get_adres_linia(p.my_adres_ulica, p.my_adres_kodp, p.my_adres_miejscowosc, m_ctx.folder);

    p.dost_nazwa = odbiorca_nazwa_edt->text();
    p.dost_konto = odbiorca_rachunek_edt->text();
    p.dost_skrot = odb_skrot_edt->text();
    p.uwagi_tekst = uwagi_tekst->text();
    p.dost_adres_ulica = odb_adres_edt->text();
    p.dost_adres_kodp = odbiorca_kodpocz_edt->text();
    p.dost_adres_miejscowosc = odb_miejscowosc->text();
    p.dost_adres = get_adres_linia(p.dost_adres_ulica, p.dost_adres_kodp, p.dost_adres_miejscowosc, m_ctx.folder);

    p.tytulem = tytulem_edt->text();
    p.tytulemcd = tytulemcd_edt->text();
    p.kwota_money = kwota_edt->value().rounded(4);
    p.waluta = waluta_cmb->currentText();
    p.data = p.data.isValid() ? QDateTime(data_edt->date(), p.data.time()) : data_edt->date().startOfDay();
    p.p_w = wplata_rbtn->isChecked() ? 1 : 0;
    p.rodzaj_przelewu = 0;

    p.my_konto_na_wydruk = formatuj_rachunek(p.my_konto, 0);
    p.dost_konto_na_wydruk = formatuj_rachunek(p.dost_konto, 0);
    p.my_konto_na_wydruk_tylko_cyfry = formatuj_rachunek(p.my_konto, 1);
    p.dost_konto_na_wydruk_tylko_cyfry = formatuj_rachunek(p.dost_konto, 1);
    p.kwota_na_wydruk = formatuj_kwote_wydruk(p.kwota_money);

    if (znacznik_cmb->currentIndex() >= 0)
        p.znacznik = znacznik_cmb->currentIndex();
    p.bufor = zatwierdz_check->isChecked() ? 0 : 1;
    p.drukuj_kwote = drukuj_kwote_cmb->isChecked() ? 1 : 0;
    p.drukuj_date = drukujdate_chbox->isChecked() ? 1 : 0;
}

void Tformularz_frm::dsp_kth()
{
    odbiorca_nazwa_edt->setText(fSelKth.nazwa);
    odb_adres_edt->setText(fSelKth.ulica);
    odbiorca_kodpocz_edt->setText(fSelKth.kod);
    odb_miejscowosc->setText(fSelKth.Miejscowosc);
    odb_skrot_edt->setText(fSelKth.skrot);
    odbiorca_id->setText(QString::number(fSelKth.ID1));
    odbiorca_rachunek_edt->setText(
        m_ctx.dw->get_rachbank_domyslny(fSelKth.ID1, 0, TdataWspolne::RachunkiKontrahentow).rach_rachunek);
}

void Tformularz_frm::dsp_wystawiajacy()
{
    wyst_nazwa_edt->setText(fSelNaszaFirma.nazwa);
    wyst_adres_edt->setText(fSelNaszaFirma.ulica);
    wyst_kodp_edt->setText(fSelNaszaFirma.kod);
    wyst_miejscowosc_edt->setText(fSelNaszaFirma.Miejscowosc);
    wyst_skrot_edt->setText(fSelNaszaFirma.skrot);
    wyst_id->setText(QString::number(fSelNaszaFirma.ID1));
    wyst_rachunek_edt->setText(
        m_ctx.dw->get_rachbank_domyslny(fSelNaszaFirma.ID1, 0, TdataWspolne::RachunkiFirm).rach_rachunek);
}

void Tformularz_frm::drukuj()
{
    save_data();
    if (m_ctx.okna.drukuj_przelew)
        m_ctx.okna.drukuj_przelew(this, fSel_Item);
}

bool Tformularz_frm::zapisz_rekord(const TPrzelew& przed)
{
    if (m_ctx.dw->save_przelew_data(fSel_Item))
        return true;
    // The failed statement has been shown; the user keeps what was typed and may try again.
    fSel_Item = przed;
    return false;
}

void Tformularz_frm::zapisz()
{
    const TPrzelew przed = fSel_Item;
    save_data();
    // A template stays; an ordinary transfer is made from it.
    if (fSel_Item.cykliczne == 1) {
        fSel_Item.cykliczne = 0;
        fSel_Item.nr_id = 0;
    }
    if (zapisz_rekord(przed))
        accept();
}

void Tformularz_frm::do_cyklicznych()
{
    const TPrzelew przed = fSel_Item;
    save_data();
    // An ordinary transfer stays; a new template is made from it.
    if (fSel_Item.cykliczne == 0) {
        fSel_Item.cykliczne = 1;
        fSel_Item.nr_id = 0;
    }
    if (!zapisz_rekord(przed))
        return;
    MessageService::info(this, QStringLiteral("Przelew został dodany do cyklicznych"));
    accept();
}

void Tformularz_frm::lista_kth()
{
    if (!m_ctx.okna.wybierz_kontrahenta)
        return;
    if (const auto k = m_ctx.okna.wybierz_kontrahenta(this, odbiorca_nazwa_edt->text())) {
        fSelKth = *k;
        dsp_kth();
    }
}

void Tformularz_frm::lista_firm()
{
    if (!m_ctx.okna.wybierz_firme)
        return;
    if (const auto f = m_ctx.okna.wybierz_firme(this, wyst_nazwa_edt->text())) {
        fSelNaszaFirma = *f;
        dsp_wystawiajacy();
    }
}

void Tformularz_frm::lista_kont(QLineEdit* idEdit, QLineEdit* rachunekEdit, int wlasciciel)
{
    const int id = id_z_pola(idEdit);
    if (id <= 0 || !m_ctx.okna.wybierz_rachunek)
        return;
    if (const auto r = m_ctx.okna.wybierz_rachunek(this, wlasciciel, id, 0))
        rachunekEdit->setText(r->rach_rachunek);
}

void Tformularz_frm::slownik_tytulow()
{
    if (!m_ctx.okna.wybierz_tytul)
        return;
    if (const auto t = m_ctx.okna.wybierz_tytul(this)) {
        tytulem_edt->setText(t->slow_tytulem);
        tytulemcd_edt->setText(t->slow_tytulemcd);
    }
}

void Tformularz_frm::dodaj_do_slownika()
{
    if (pusty_tekst(tytulem_edt->text())) {
        MessageService::warning(this, QStringLiteral("Przynajmniej Tytułem musi być wypełnione"));
        return;
    }
    TSlowTyt t;
    t.slow_tytulem = tytulem_edt->text();
    t.slow_tytulemcd = tytulemcd_edt->text();
    if (m_ctx.dw->save_slowtyt_data(t))
        MessageService::info(this, QStringLiteral("Tytuł został dodany do słownika"));
}

void Tformularz_frm::opisy_znacznikow()
{
    if (m_ctx.okna.opisy_znacznikow)
        m_ctx.okna.opisy_znacznikow(this, 1);
}

void Tformularz_frm::zamien_konta()
{
    zamien_teksty(odbiorca_nazwa_edt, wyst_nazwa_edt);
    zamien_teksty(odb_adres_edt, wyst_adres_edt);
    zamien_teksty(odbiorca_kodpocz_edt, wyst_kodp_edt);
    zamien_teksty(odb_miejscowosc, wyst_miejscowosc_edt);
    zamien_teksty(odbiorca_rachunek_edt, wyst_rachunek_edt);
}

void Tformularz_frm::done(int r)
{
    // Remembered whatever the way out.
    zapisz_ini(m_ctx.folder, kPrzelIni, kLokalne, kDrukujDate,
               drukujdate_chbox->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    QDialog::done(r);
}

std::optional<TPrzelew> edytuj_przelew_bankowy(AppContext& ctx, QWidget* owner, const TPrzelew& p)
{
    Tformularz_frm okno(ctx, owner);
    okno.set_przelew_data(p);
    if (DialogRunner::exec(okno) != QDialog::Accepted)
        return std::nullopt;
    return okno.get_sel_przelew();
}
