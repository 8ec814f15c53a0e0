/*
 * The bank transfer or deposit form built on OknoPrzelewu. The constructor lays out the recipient,
 * issuer, title and amount, and split payment groups. dsp_data copies fSel_Item into the fields
 * and save_data copies them back. The recipient's account is checked against the VAT white list in
 * two ways. A local check runs 150 ms after each account, NIP, MPP box or date change. An online
 * check runs before saving: czeka_przed_zapisem holds the save until the service answers and then
 * calls it again, and przed_zapisem may ask the user and records the verdict in the transfer.
 * edytuj_przelew_bankowy runs the form modally and returns the edited transfer.
 */
#include "transfers/formularz_frm.h"

#include "bialalista/bialalista.h"
#include "bialalista/ocena.h"
#include "domain/inifile.h"
#include "domain/texthelpers.h"
#include "store/datawspolne.h"
#include "transfers/dekodujadres_frm.h"
#include "transfers/kalkulator.h"
#include "ui/dialogrunner.h"
#include "ui/kwotaedit.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"
#include "ui/znaczniki.h"
#include "ui/znacznikrachunku.h"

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
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Swaps the texts of two fields; zamien_konta uses it for each recipient and issuer pair.
void zamien_teksty(QLineEdit* a, QLineEdit* b)
{
    const QString t = a->text();
    a->setText(b->text());
    b->setText(t);
}

} // namespace

// This is the public constructor. It delegates with its own print-date settings key, then binds
// function keys and turns m_pytaj_o_zmiany back on, which the delegated constructor leaves off.
Tformularz_frm::Tformularz_frm(AppContext& ctx, QWidget* parent)
    : Tformularz_frm(ctx, QStringLiteral("drukuj_date_bankowy"), parent)
{
    // Binding happens here, after the delegated constructor has run, so every button in the list
    // already exists.
    klawisze({{Qt::Key_F2, lista_kth_btn}, {Qt::Key_F3, lista_firm_wlasnych_btn}, {Qt::Key_F5, kalkulator_btn},
              {Qt::Key_F7, slownik_tytulow_btn}, {Qt::Key_F8, drukuj_btn}, {Qt::Key_F10, zapisz_btn},
              {Qt::Key_Escape, wyjscie_btn}});
    m_pytaj_o_zmiany = true;
}

// This is the shared constructor. It builds all groups, connects the signals and sets the
// tooltips.
Tformularz_frm::Tformularz_frm(AppContext& ctx, const QString& kluczDrukujDate, QWidget* parent)
    : OknoPrzelewu(ctx, kluczDrukujDate, true, parent)
{
    // Only the multi-transfer creator comes here directly; the bank window sets it back.
    m_pytaj_o_zmiany = false;
    setObjectName(QStringLiteral("formularz_frm"));
    setWindowTitle(QStringLiteral("Przelew / Wpłata bankowa"));

    // --- recipient
    odbiorca_nazwa_edt = pole_przelewu("odbiorca_nazwa_edt");
    odbiorca_rachunek_edt = pole_przelewu("odbiorca_rachunek_edt");
    oznacz_rachunek(odbiorca_rachunek_edt);
    odb_adres_edt = pole_przelewu("odb_adres_edt");
    odbiorca_kodpocz_edt = pole_przelewu("odbiorca_kodpocz_edt");
    odbiorca_kodpocz_edt->setMaximumWidth(90);
    odb_miejscowosc = pole_przelewu("odb_miejscowosc");
    lista_kth_btn = przycisk("lista_kth_btn", QStringLiteral("Lista [F2]"));
    btnListaKontOdb = przycisk_kont("btnListaKontOdb");
    dekoduj_adres_odb_btn = przycisk("dekoduj_adres_odb_btn", QStringLiteral("Dekoduj Adres"));
    // The shortcut and id fields are hidden but still placed in the grid, in row 4. save_data
    // reads the id back from odbiorca_id.
    odb_skrot_edt = ukryte_pole_przelewu("odb_skrot_edt");
    odbiorca_id = ukryte_pole_przelewu("odbiorca_id");

    odbiorca_grp = new QGroupBox(QStringLiteral("Odbiorca"));
    odbiorca_grp->setObjectName(QStringLiteral("odbiorca_grp"));
    auto* og = new QGridLayout(odbiorca_grp);
    wiersz(og, 0, QStringLiteral("Nazwa"), odbiorca_nazwa_edt, 0, 5);
    og->addWidget(lista_kth_btn, 0, 6);
    wiersz(og, 1, QStringLiteral("Rachunek"), odbiorca_rachunek_edt, 0, 5);
    og->addWidget(btnListaKontOdb, 1, 6, Qt::AlignLeft);
    wiersz(og, 2, QStringLiteral("Adres"), odb_adres_edt);
    // Passing a column places several label and field pairs side by side on row 2: address at
    // column 0, postcode at 2 and city at 4.
    wiersz(og, 2, QStringLiteral("Kod.P."), odbiorca_kodpocz_edt, 2);
    wiersz(og, 2, QStringLiteral("Miejscowość"), odb_miejscowosc, 4);
    og->addWidget(dekoduj_adres_odb_btn, 2, 6);
    biala_lista_lbl = new QLabel;
    biala_lista_lbl->setObjectName(QStringLiteral("biala_lista_lbl"));
    biala_lista_lbl->setTextFormat(Qt::PlainText);
    og->addWidget(biala_lista_lbl, 3, 1, 1, 5);
    // The answer kept at the last save, the service's request id with it: the proof a business keeps.
    biala_lista_zapis_lbl = new QLabel;
    biala_lista_zapis_lbl->setObjectName(QStringLiteral("biala_lista_zapis_lbl"));
    biala_lista_zapis_lbl->setTextFormat(Qt::PlainText);
    biala_lista_zapis_lbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    biala_lista_zapis_lbl->setVisible(false);
    // The saved answer goes on row 5, below the hidden fields, and stays hidden until dsp_data or
    // pokaz_biala_liste finds a stored verdict.
    og->addWidget(biala_lista_zapis_lbl, 5, 1, 1, 5);
    og->addWidget(odb_skrot_edt, 4, 0);
    og->addWidget(odbiorca_id, 4, 1);
    og->setColumnStretch(1, 3);
    og->setColumnStretch(5, 2);

    // --- issuer
    wyst_adres_edt = pole_przelewu("wyst_adres_edt");
    wyst_kodp_edt = pole_przelewu("wyst_kodp_edt");
    wyst_kodp_edt->setMaximumWidth(90);
    wyst_miejscowosc_edt = pole_przelewu("wyst_miejscowosc_edt");
    dekoduj_adres_wystawiajacy_btn = przycisk("dekoduj_adres_wystawiajacy_btn", QStringLiteral("Dekoduj Adres"));
    // The hidden button still takes its place, so both groups' columns stay aligned.
    dekoduj_adres_wystawiajacy_btn->setVisible(false);
    // Keeps both groups' columns aligned.
    QSizePolicy sp = dekoduj_adres_wystawiajacy_btn->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    dekoduj_adres_wystawiajacy_btn->setSizePolicy(sp);
    wyst_skrot_edt = ukryte_pole_przelewu("wyst_skrot_edt");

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
    tytulem_edt = pole_przelewu("tytulem_edt");
    tytulemcd_edt = pole_przelewu("tytulemcd_edt");
    slownik_tytulow_btn = przycisk("slownik_tytulow_btn", QStringLiteral("[F7]"));
    dodaj_do_slownika_btn = przycisk("dodaj_do_slownika_btn", QStringLiteral("+"));
    dodaj_do_slownika_btn->setMaximumWidth(28);

    tytul_grp = new QGroupBox(QStringLiteral("Tytułem, kwota"));
    tytul_grp->setObjectName(QStringLiteral("tytul_grp"));
    auto* tg = new QGridLayout(tytul_grp);
    wiersz(tg, 0, QStringLiteral("Tytułem"), tytulem_edt);
    tg->addWidget(slownik_tytulow_btn, 0, 2);
    tg->addWidget(dodaj_do_slownika_btn, 0, 3);
    wiersz(tg, 1, QStringLiteral("Tytułem cd"), tytulemcd_edt);
    wiersz(tg, 2, QStringLiteral("Kwota"), kwota_edt);
    wiersz(tg, 3, QStringLiteral("Uwagi"), uwagi_tekst);
    tg->setColumnStretch(1, 1);

    // --- split payment
    mpp_kwota_vat_edt = new KwotaEdit;
    mpp_kwota_vat_edt->setObjectName(QStringLiteral("mpp_kwota_vat_edt"));
    mpp_kwota_vat_edt->setMaximumWidth(180);
    mpp_nip_edt = pole_przelewu("mpp_nip_edt");
    mpp_nip_edt->setMaximumWidth(160);
    oznacz_nip(mpp_nip_edt);
    mpp_nr_faktury_edt = pole_przelewu("mpp_nr_faktury_edt");
    mpp_grp = new QGroupBox(QStringLiteral("Podzielona płatność (MPP)"));
    mpp_grp->setObjectName(QStringLiteral("mpp_grp"));
    // A checkable group box disables its child fields while it is unchecked, so the VAT, NIP and
    // invoice number fields can be edited only with split payment switched on.
    mpp_grp->setCheckable(true);
    mpp_grp->setChecked(false);
    auto* mg = new QGridLayout(mpp_grp);
    wiersz(mg, 0, QStringLiteral("Kwota VAT"), mpp_kwota_vat_edt);
    wiersz(mg, 0, QStringLiteral("NIP sprzedawcy"), mpp_nip_edt, 2);
    wiersz(mg, 1, QStringLiteral("Nr faktury"), mpp_nr_faktury_edt, 0, 3);
    mg->setColumnStretch(1, 1);
    mg->setColumnStretch(3, 1);

    zamien_konta_btn = przycisk("zamien_konta_btn", QStringLiteral("Zamień konta"));
    QVBoxLayout* prawa = prawe_przyciski({zamien_konta_btn});

    lewa_kolumna = new QVBoxLayout;
    lewa_kolumna->addLayout(gorny_rzad());
    lewa_kolumna->addWidget(odbiorca_grp);
    lewa_kolumna->addWidget(wystawiajacy);
    lewa_kolumna->addWidget(tytul_grp);
    lewa_kolumna->addWidget(mpp_grp);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(lewa_kolumna, 1);
    layout->addLayout(prawa);
    // The width is fixed at 860 and the height follows the laid-out contents.
    resize(860, sizeHint().height());

    connect(lista_kth_btn, &QPushButton::clicked, this, [this] { lista_kth(); });
    connect(btnListaKontOdb, &QToolButton::clicked, this,
            [this] { lista_kont(odbiorca_id, odbiorca_rachunek_edt, TdataWspolne::RachunkiKontrahentow); });
    connect(slownik_tytulow_btn, &QPushButton::clicked, this, &Tformularz_frm::slownik_tytulow);
    connect(dodaj_do_slownika_btn, &QPushButton::clicked, this, &Tformularz_frm::dodaj_do_slownika);
    connect(zamien_konta_btn, &QPushButton::clicked, this, &Tformularz_frm::zamien_konta);
    // The answer follows the account, the NIP and the date; a short pause spares the hash chain
    // on every keystroke.
    m_bialaListaTimer = new QTimer(this);
    m_bialaListaTimer->setSingleShot(true);
    m_bialaListaTimer->setInterval(150);
    connect(m_bialaListaTimer, &QTimer::timeout, this, &Tformularz_frm::pokaz_biala_liste);
    // The no-argument start overload restarts the single-shot timer with its set interval, so a
    // burst of changes causes only one check.
    for (QLineEdit* e : {odbiorca_rachunek_edt, mpp_nip_edt})
        connect(e, &QLineEdit::textChanged, m_bialaListaTimer, qOverload<>(&QTimer::start));
    connect(mpp_grp, &QGroupBox::toggled, m_bialaListaTimer, qOverload<>(&QTimer::start));
    connect(data_edt, &QDateEdit::dateChanged, m_bialaListaTimer, qOverload<>(&QTimer::start));
    // Turning the box on proposes the recipient's NIP when none is typed yet.
    connect(mpp_grp, &QGroupBox::toggled, this, [this](bool on) {
        if (on && pusty_tekst(mpp_nip_edt->text()))
            mpp_nip_edt->setText(fSelKth.nip.trimmed());
    });
    connect(dekoduj_adres_odb_btn, &QPushButton::clicked, this, [this] { dekoduj_adres_odbiorcy(); });
    connect(dekoduj_adres_wystawiajacy_btn, &QPushButton::clicked, this, [this] { dekoduj_adres(false); });

    laduj_hint();
}

// Sets the shared tooltips first, then this form's own. The literals are read as UTF-8 because
// they contain Polish letters.
void Tformularz_frm::laduj_hint()
{
    laduj_hint_wspolne();
    const std::pair<QWidget*, const char*> hinty[] = {
        {odbiorca_nazwa_edt, "Nazwa odbiorcy"},
        {lista_kth_btn, "Wybierz odbiorcę z listy"},
        {odbiorca_rachunek_edt, "Rachunek odbiorcy"},
        {wyst_nazwa_edt, "Nazwa wystawiającego"},
        {lista_firm_wlasnych_btn, "Wybierz wystawiającego z listy"},
        {wyst_rachunek_edt, "Rachunek wystawiającego"},
        {tytulem_edt, "Tytułem"},
        {tytulemcd_edt, "Tytułem Cd."},
        {zamien_konta_btn, "Zamień konta"},
        {btnListaKontOdb, "Lista kont"},
        {btnListaKontWyst, "Lista kont"},
        {slownik_tytulow_btn, "Pokaż słownik tytułów przelewów"},
        {dodaj_do_slownika_btn, "Dodaje bieżący tytuł przelewu do słownika tytułów"},
        {mpp_grp, "Przelew w mechanizmie podzielonej płatności: kwota VAT, NIP sprzedawcy i numer faktury "
                  "trafiają do tytułu przelewu"},
        {mpp_kwota_vat_edt, "Kwota VAT z faktury (nie większa od kwoty przelewu)"},
        {mpp_nip_edt, "NIP sprzedawcy (wystawcy faktury)"},
        {mpp_nr_faktury_edt, "Numer faktury"},
    };
    for (const auto& [w, hint] : hinty)
        w->setToolTip(QString::fromUtf8(hint));
}

// Stores the transfer to edit. A new transfer (nr_id 0) skips loading the recipient and company
// records, so fSelKth and fSelNaszaFirma keep whatever they already held.
void Tformularz_frm::set_przelew_data(const TPrzelew& p)
{
    fSel_Item = p;
    if (p.nr_id == 0)
        return;
    wczytaj_odbiorce();
    wczytaj_firme();
}

void Tformularz_frm::wczytaj_odbiorce()
{
    fSelKth = kontrahent_przelewu();
}

// Fills every field from fSel_Item, then refreshes the white list label so it matches the loaded
// account and date.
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

    tytulem_edt->setText(p.tytulem);
    tytulemcd_edt->setText(p.tytulemcd);
    mpp_nip_edt->setText(p.mpp_nip);
    mpp_kwota_vat_edt->setValue(p.mpp_kwota_vat);
    mpp_nr_faktury_edt->setText(p.mpp_nr_faktury);
    mpp_grp->setChecked(p.mpp != 0);
    dsp_wspolne();
    pokaz_biala_liste();
}

// Ticking "save as new" resets nr_id to 0 before the rest is copied.
void Tformularz_frm::save_data()
{
    TPrzelew& p = fSel_Item;
    if (zapisz_jako_nowe_check->isChecked())
        p.nr_id = 0;
    // The recipient id is taken from the picked counterparty's ID1 when it is non-zero. Otherwise
    // the existing id is kept if the hidden field is blank, or else the field is parsed. For
    // example, ID1 0 and a field holding "42" give 42.
    p.id_kontrah = fSelKth.ID1 != 0 ? fSelKth.ID1 : (pusty_tekst(odbiorca_id->text()) ? p.id_kontrah : id_z_pola(odbiorca_id));
    p.id_my = id_wystawcy();

    p.my_nazwa = wyst_nazwa_edt->text();
    p.my_skrot = wyst_skrot_edt->text();
    p.my_konto = wyst_rachunek_edt->text();
    p.my_adres_kodp = wyst_kodp_edt->text();
    p.my_adres_miejscowosc = wyst_miejscowosc_edt->text();
    p.my_adres_ulica = wyst_adres_edt->text();
    // The single address line is composed from street, postcode and city using the settings in the
    // application folder.
    p.my_adres = get_adres_linia(p.my_adres_ulica, p.my_adres_kodp, p.my_adres_miejscowosc, m_ctx.folder);

    p.dost_nazwa = odbiorca_nazwa_edt->text();
    p.dost_konto = odbiorca_rachunek_edt->text();
    p.dost_skrot = odb_skrot_edt->text();
    p.dost_adres_ulica = odb_adres_edt->text();
    p.dost_adres_kodp = odbiorca_kodpocz_edt->text();
    p.dost_adres_miejscowosc = odb_miejscowosc->text();
    p.dost_adres = get_adres_linia(p.dost_adres_ulica, p.dost_adres_kodp, p.dost_adres_miejscowosc, m_ctx.folder);

    p.tytulem = tytulem_edt->text();
    p.tytulemcd = tytulemcd_edt->text();
    // Split payment counts only when the group is both shown and checked, so a form with the group
    // hidden always saves 0.
    p.mpp = !mpp_grp->isHidden() && mpp_grp->isChecked() ? 1 : 0;
    // The fields are kept only with the flag: an unticked box leaves nothing behind.
    p.mpp_kwota_vat = p.mpp ? mpp_kwota_vat_edt->value() : Money();
    p.mpp_nip = p.mpp ? mpp_nip_edt->text().trimmed() : QString();
    p.mpp_nr_faktury = p.mpp ? mpp_nr_faktury_edt->text().trimmed() : QString();
    // A transfer saved from this form always has rodzaj_przelewu 0.
    p.rodzaj_przelewu = 0;
    save_wspolne();
}

// Fills the recipient fields from the picked counterparty and proposes its default account. The
// NIP is copied only when the counterparty has one, so a NIP typed earlier survives a counterparty
// without a NIP.
void Tformularz_frm::dsp_kth()
{
    odbiorca_nazwa_edt->setText(fSelKth.nazwa);
    odb_adres_edt->setText(fSelKth.ulica);
    odbiorca_kodpocz_edt->setText(fSelKth.kod);
    odb_miejscowosc->setText(fSelKth.Miejscowosc);
    odb_skrot_edt->setText(fSelKth.skrot);
    odbiorca_id->setText(QString::number(fSelKth.ID1));
    odbiorca_rachunek_edt->setText(domyslny_rachunek(fSelKth, TdataWspolne::RachunkiKontrahentow));
    // A picked seller's NIP is the split payment's NIP.
    if (!pusty_tekst(fSelKth.nip))
        mpp_nip_edt->setText(fSelKth.nip.trimmed());
    pokaz_biala_liste();
}

Tformularz_frm::~Tformularz_frm() = default;

// The split payment NIP is used when that box is active and filled; otherwise the counterparty's
// NIP is used. Both the local and the online checks call this, so they ask about the same NIP.
QString Tformularz_frm::nip_odbiorcy() const
{
    if (!mpp_grp->isHidden() && mpp_grp->isChecked() && !pusty_tekst(mpp_nip_edt->text()))
        return mpp_nip_edt->text();
    return fSelKth.nip;
}

void Tformularz_frm::pokaz_biala_liste()
{
    // Stops any pending timer, so a direct call is not followed by a second, delayed one.
    m_bialaListaTimer->stop();
    // The busy sign of a save waiting for the service stays until the answer.
    if (biala_lista_lbl->isHidden() || (m_sprawdzenieOnline && m_sprawdzenieOnline->trwa()))
        return;
    // The answer stored with the transfer is shown only when a verdict was recorded, meaning
    // wl_stan is non-zero.
    biala_lista_zapis_lbl->setVisible(fSel_Item.wl_stan != 0);
    biala_lista_zapis_lbl->setText(QStringLiteral("Przy zapisie: ") + fSel_Item.wl_opis);
    // The list and its settings once per window: the answer follows every keystroke.
    if (!m_bialaLista) {
        m_bialaLista = std::make_unique<BialaLista>();
        m_bialaLista->otworz(m_ctx.folder);
        m_maksWiekListy = czytaj_ustawienia_bialej_listy(m_ctx.folder).maksWiekDni;
    }
    // With no account there is nothing to check, so the label is cleared and keeps its old colour.
    if (pusty_tekst(odbiorca_rachunek_edt->text())) {
        biala_lista_lbl->clear();
        return;
    }
    const SprawdzenieBialejListy s = sprawdz_na_bialej_liscie(*m_bialaLista, nip_odbiorcy(), odbiorca_rachunek_edt->text(),
                                                              data_edt->date(), m_maksWiekListy);
    using S = SprawdzenieBialejListy::Stan;
    // Green means the account is on the list, red means it is not, and grey covers any other
    // outcome.
    const QString kolor = s.stan == S::NaLiscie ? QStringLiteral("#2E7D32")
        : s.stan == S::NieMaNaLiscie            ? QStringLiteral("#C62828")
                                                : QStringLiteral("#6B7280");
    biala_lista_lbl->setStyleSheet(QStringLiteral("color: %1;").arg(kolor));
    biala_lista_lbl->setText(QStringLiteral("Biała lista VAT: ") + s.opis());
}

// Returns false, letting the save go ahead, when no online question applies or when this exact
// question already has an answer. Otherwise it stores ponow, the save to run again, and returns
// true. A new question clears the old answer before it is sent.
bool Tformularz_frm::czeka_przed_zapisem(const std::function<void()>& ponow)
{
    const std::optional<ZapytanieOnline> z = zapytanie_online(m_ctx.folder, czytaj_ustawienia_bialej_listy(m_ctx.folder),
                                                              fSel_Item, nip_odbiorcy());
    if (!z || (m_pytanieOnline == z && m_odpowiedzOnline))
        return false;
    m_poOdpowiedzi = ponow;
    // A second F10 while the same question is out waits for the same answer.
    if (m_pytanieOnline == z && m_sprawdzenieOnline && m_sprawdzenieOnline->trwa())
        return true;
    m_pytanieOnline = z;
    m_odpowiedzOnline.reset();
    // The checker is created and connected once per window and reused for later questions.
    if (!m_sprawdzenieOnline) {
        m_sprawdzenieOnline = new SprawdzenieOnline(this);
        connect(m_sprawdzenieOnline, &SprawdzenieOnline::gotowe, this, [this](const OdpowiedzOnline& o) {
            m_odpowiedzOnline = o;
            unsetCursor();
            pokaz_biala_liste();
            // std::exchange empties m_poOdpowiedzi before calling it, so the save runs at most
            // once per answer and a save that waits again can store a new callback. A window
            // already closed drops the save.
            if (isVisible() && m_poOdpowiedzi)
                std::exchange(m_poOdpowiedzi, {})();
        });
    }
    // The busy cursor stays until the gotowe handler calls unsetCursor.
    setCursor(Qt::BusyCursor);
    // In the line the list's answer takes, so that nothing moves under the user's mouse.
    biala_lista_lbl->setStyleSheet(QString());
    biala_lista_lbl->setText(QStringLiteral("Sprawdzanie rachunku w usłudze MF… Przelew zostanie zapisany po odpowiedzi."));
    m_sprawdzenieOnline->zacznij(z->adres, z->nip, z->rachunek, z->data);
    return true;
}

// Uses the online answer only when the current question equals the one asked and an answer has
// arrived; otherwise the verdict is worked out without it. Declining the warning returns false and
// writes nothing. On success the verdict, its description and the request id are stored in the
// transfer, and the saved answer label shows them later.
bool Tformularz_frm::przed_zapisem()
{
    const UstawieniaBialejListy u = czytaj_ustawienia_bialej_listy(m_ctx.folder);
    // The online answer was fetched by czeka_przed_zapisem for exactly this question.
    const std::optional<ZapytanieOnline> z = zapytanie_online(m_ctx.folder, u, fSel_Item, nip_odbiorcy());
    const OcenaBialejListy o = z && m_pytanieOnline == z && m_odpowiedzOnline
        ? ocen_przelew(m_ctx.folder, u, fSel_Item, nip_odbiorcy(), *m_odpowiedzOnline)
        : ocen_przelew(m_ctx.folder, u, fSel_Item, nip_odbiorcy(), false);
    // The threshold is shown with two decimals and a comma, for example "15000,00".
    if (pytac_przed_zapisem(u, fSel_Item, o)
        && !MessageService::question(this, {},
                                     QStringLiteral("Rachunek odbiorcy nie figuruje na białej liście podatników VAT (%1), "
                                                    "a kwota przelewu wynosi co najmniej %2 zł. Zapisać mimo to?")
                                         .arg(o.opis, u.prog.toString(2, u',')),
                                     MessageKind::Warning, true))
        return false;
    fSel_Item.wl_stan = o.stan;
    fSel_Item.wl_opis = o.opis;
    fSel_Item.wl_request_id = o.requestId;
    return true;
}

// Fills the issuer fields from the picked own company, with that company's default account.
void Tformularz_frm::dsp_wystawiajacy()
{
    wyst_nazwa_edt->setText(fSelNaszaFirma.nazwa);
    wyst_adres_edt->setText(fSelNaszaFirma.ulica);
    wyst_kodp_edt->setText(fSelNaszaFirma.kod);
    wyst_miejscowosc_edt->setText(fSelNaszaFirma.Miejscowosc);
    wyst_skrot_edt->setText(fSelNaszaFirma.skrot);
    wyst_id->setText(QString::number(fSelNaszaFirma.ID1));
    wyst_rachunek_edt->setText(domyslny_rachunek(fSelNaszaFirma, TdataWspolne::RachunkiFirm));
}

// Does nothing when no picker is registered. The typed name is passed to the picker, and
// cancelling it leaves every field as it was.
void Tformularz_frm::lista_kth()
{
    if (!m_ctx.okna.wybierz_kontrahenta)
        return;
    if (const auto k = m_ctx.okna.wybierz_kontrahenta(this, odbiorca_nazwa_edt->text())) {
        fSelKth = *k;
        dsp_kth();
    }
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

// Only the first title line is required. The success message appears only when the store reports
// the save succeeded.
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

// For the recipient, the decoded title lines are also copied into the title fields.
void Tformularz_frm::dekoduj_adres_odbiorcy()
{
    if (const auto a = dekoduj_adres(true)) {
        tytulem_edt->setText(a->tytulem);
        tytulemcd_edt->setText(a->tytulemcd);
    }
}

// Cancelling returns an empty result and leaves the fields untouched. Each ternary picks the
// recipient's or the issuer's field for the same piece of data.
std::optional<DekodowanyAdres> Tformularz_frm::dekoduj_adres(bool odbiorca)
{
    const std::optional<DekodowanyAdres> a = dekoduj_adres_okno(this);
    if (!a)
        return a;
    (odbiorca ? odbiorca_nazwa_edt : wyst_nazwa_edt)->setText(a->nazwa);
    (odbiorca ? odb_adres_edt : wyst_adres_edt)->setText(a->adres);
    (odbiorca ? odbiorca_kodpocz_edt : wyst_kodp_edt)->setText(a->kodp);
    (odbiorca ? odb_miejscowosc : wyst_miejscowosc_edt)->setText(a->miejscowosc);
    (odbiorca ? odbiorca_rachunek_edt : wyst_rachunek_edt)->setText(a->rachunek);
    return a;
}

// Only the visible name, address, postcode, city and account texts are swapped. The hidden
// shortcut and id fields and fSelKth stay as they were.
void Tformularz_frm::zamien_konta()
{
    zamien_teksty(odbiorca_nazwa_edt, wyst_nazwa_edt);
    zamien_teksty(odb_adres_edt, wyst_adres_edt);
    zamien_teksty(odbiorca_kodpocz_edt, wyst_kodp_edt);
    zamien_teksty(odb_miejscowosc, wyst_miejscowosc_edt);
    zamien_teksty(odbiorca_rachunek_edt, wyst_rachunek_edt);
}

// Runs the form modally and returns the edited transfer only when it is accepted; any other result
// returns nullopt.
std::optional<TPrzelew> edytuj_przelew_bankowy(AppContext& ctx, QWidget* owner, const TPrzelew& p)
{
    Tformularz_frm okno(ctx, owner);
    okno.set_przelew_data(p);
    if (DialogRunner::exec(okno) != QDialog::Accepted)
        return std::nullopt;
    return okno.get_sel_przelew();
}
