/*
 * Shows and edits a tax (or customs) transfer for a tax office, laid out as the paper form's
 * numbered fields. The constructor builds the office group, the amount, the payer group and the
 * tax-form fields, binds function keys and proposes last month as the period. set_przelew_data
 * keeps the transfer in fSel_Item, dsp_data copies it into the controls, and save_data writes the
 * controls back into fSel_Item. The period type combo decides which period numbers the number
 * combo offers. The identifier type combo copies the chosen company's NIP, REGON or PESEL into
 * field 09, from which the tax microaccount can be computed.
 */
#include "transfers/formularz_podatki_frm.h"

#include "domain/codelists.h"
#include "domain/dateranges.h"
#include "domain/nrb.h"
#include "domain/texthelpers.h"
#include "store/datawspolne.h"
#include "ui/dialogrunner.h"
#include "ui/kwotaedit.h"
#include "ui/listy.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"
#include "ui/znacznikrachunku.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// Positions in the period type list.
enum { OkresPolrocze = 1, OkresKwartal = 2, OkresMiesiac = 3, OkresDekada = 4, OkresDzien = 5 };

// Zero-padded two-digit numbers from od to do_ inclusive, e.g. dwucyfrowe(1, 4) gives 01, 02, 03,
// 04; the list is empty when od is greater than do_.
QStringList dwucyfrowe(int od, int do_)
{
    QStringList l;
    for (int i = od; i <= do_; ++i)
        l << QStringLiteral("%1").arg(i, 2, 10, QChar(u'0'));
    return l;
}

// The period numbers a period type offers; a day (J) is typed as DDMM.
QStringList numery_okresu(int typ)
{
    // Position 0, OkresDzien and any unknown position fall to default and offer an empty list, so
    // their number is typed by hand.
    switch (typ) {
    case OkresPolrocze:
        return dwucyfrowe(1, 2);
    case OkresKwartal:
        return dwucyfrowe(1, 4);
    case OkresMiesiac:
        return dwucyfrowe(1, 12);
    case OkresDekada: {
        // Decade first, then month: 0101, 0201, 0301, 0102, ...
        QStringList l;
        // Twelve months times three decades gives 36 entries, with the month in the outer loop so
        // each month's decades stay together.
        for (const QString& mm : dwucyfrowe(1, 12))
            for (const QString& dd : dwucyfrowe(1, 3))
                l << dd + mm;
        return l;
    }
    default:
        return {};
    }
}

// A caption above its control, as on the paper form.
void nad(QVBoxLayout* l, const QString& caption, QWidget* buddy, std::initializer_list<QWidget*> rzad)
{
    auto* etykieta = new QLabel(caption);
    etykieta->setBuddy(buddy);
    l->addWidget(etykieta);
    auto* h = new QHBoxLayout;
    for (QWidget* w : rzad)
        h->addWidget(w, w == buddy ? 1 : 0);
    l->addLayout(h);
}

// Captions beside their controls in one row; a null caption adds the control alone.
QHBoxLayout* obok(std::initializer_list<std::pair<QString, QWidget*>> pary)
{
    auto* h = new QHBoxLayout;
    for (const auto& [caption, w] : pary) {
        // Only a null QString() skips the caption; an empty but non-null string would still add an
        // empty label.
        if (!caption.isNull()) {
            auto* etykieta = new QLabel(caption);
            etykieta->setBuddy(w);
            h->addWidget(etykieta);
        }
        h->addWidget(w);
    }
    return h;
}

} // namespace

Tformularz_podatki_frm::Tformularz_podatki_frm(AppContext& ctx, QWidget* parent)
    : OknoPrzelewu(ctx, QStringLiteral("drukuj_date_podatki"), false, parent)
{
    setObjectName(QStringLiteral("formularz_podatki_frm"));
    setWindowTitle(QStringLiteral("Podatki"));

    // --- the office
    odbiorca_nazwa_edt = pole_przelewu("odbiorca_nazwa_edt");
    odbiorca_nazwacd_edt = pole_przelewu("odbiorca_nazwacd_edt");
    odbiorca_rachunek_edt = pole_przelewu("odbiorca_rachunek_edt");
    oznacz_rachunek(odbiorca_rachunek_edt);
    odbiorca_kodpocz_edt = pole_przelewu("odbiorca_kodpocz_edt");
    odbiorca_kodpocz_edt->setMaximumWidth(90);
    odb_miejscowosc = pole_przelewu("odb_miejscowosc");
    lista_kth_btn = przycisk("lista_kth_btn", QStringLiteral("Lista [F2]"));
    btnListaKontOdb = przycisk_kont("btnListaKontOdb");
    mikrorachunek_btn = przycisk("mikrorachunek_btn", QStringLiteral("Mikrorachunek"));
    // The office's contractor id, hidden; save_data falls back to it when no contractor was picked
    // in this session.
    odbiorca_id = ukryte_pole_przelewu("odbiorca_id");

    auto* urzad = new QGroupBox(QStringLiteral("Urząd Skarbowy"));
    urzad->setObjectName(QStringLiteral("urzad_grp"));
    auto* ul = new QVBoxLayout(urzad);
    nad(ul, QStringLiteral("01. Nazwa organu podatkowego"), odbiorca_nazwa_edt, {odbiorca_nazwa_edt, lista_kth_btn});
    nad(ul, QStringLiteral("02. Nazwa organu podatkowego cd."), odbiorca_nazwacd_edt, {odbiorca_nazwacd_edt});
    nad(ul, QStringLiteral("03. nr rachunku bankowego organu podatkowego"), odbiorca_rachunek_edt,
        {odbiorca_rachunek_edt, btnListaKontOdb, mikrorachunek_btn});
    QHBoxLayout* adresUrzedu = obok({{QStringLiteral("Kod.P."), odbiorca_kodpocz_edt},
                                     {QStringLiteral("Miejscowość"), odb_miejscowosc},
                                     {QString(), odbiorca_id}});
    ul->addLayout(adresUrzedu);

    // --- the payer
    wyst_nazwacd_edt = pole_przelewu("wyst_nazwacd_edt");
    wyst_kodp_edt = pole_przelewu("wyst_kodp_edt");
    wyst_kodp_edt->setMaximumWidth(90);
    wyst_miejscowosc_edt = pole_przelewu("wyst_miejscowosc_edt");
    Nip_edt = pole_przelewu("Nip_edt");
    // Shows the chosen company's NIP; what is saved is "09.".
    Nip_edt->setReadOnly(true);
    Nip_edt->setMaximumWidth(140);

    auto* wystawiajacy = new QGroupBox(QStringLiteral("Wystawiający"));
    wystawiajacy->setObjectName(QStringLiteral("wystawiajacy_grp"));
    auto* wl = new QVBoxLayout(wystawiajacy);
    nad(wl, QStringLiteral("06. Nr rachunku bankowego zobowiązanego(przelew)/ kwota słownie wpłata"), wyst_rachunek_edt,
        {wyst_rachunek_edt, btnListaKontWyst});
    nad(wl, QStringLiteral("07. Nazwa i adres zobowiązanego"), wyst_nazwa_edt, {wyst_nazwa_edt, lista_firm_wlasnych_btn});
    nad(wl, QStringLiteral("08. Nazwa i adres zobowiązanego cd."), wyst_nazwacd_edt, {wyst_nazwacd_edt});
    wl->addLayout(obok({{QStringLiteral("Kod.P."), wyst_kodp_edt},
                        {QStringLiteral("Miejscowość"), wyst_miejscowosc_edt},
                        {QStringLiteral("Nip"), Nip_edt},
                        {QString(), wyst_id}}));

    // --- the tax form's own fields
    identyfikator_edt = pole_przelewu("identyfikator_edt");
    identyfikator_uzup_cmb = lista_przelewu("identyfikator_uzup_cmb", false);
    identyfikator_uzup_cmb->addItems(lista_typ_identyfikatora());
    rok_okres_edt = lista_przelewu("rok_okres_edt", true);
    rok_okres_edt->setMaximumWidth(70);
    typ_okresu_cmb = lista_przelewu("typ_okresu_cmb", false);
    typ_okresu_cmb->addItems(lista_typ_okresu());
    nr_okresu_edt = lista_przelewu("nr_okresu_edt", true);
    nr_okresu_edt->setMinimumWidth(90);
    nr_okresu_lbl = new QLabel(QStringLiteral("Nr Okresu"));
    nr_okresu_lbl->setObjectName(QStringLiteral("nr_okresu_lbl"));
    nr_okresu_lbl->setBuddy(nr_okresu_edt);
    symbol_formularza_cmb = lista_przelewu("symbol_formularza_cmb", true);
    symbol_formularza_cmb->setMinimumWidth(120);
    identyfikacja_zobowiazania_edt = pole_przelewu("identyfikacja_zobowiazania_edt");
    ComboBoxPodatekClo = lista_przelewu("ComboBoxPodatekClo", false);
    ComboBoxPodatekClo->addItems({QStringLiteral("PODATKI"), QStringLiteral("CŁO")});

    auto* zobowiazanie = new QVBoxLayout;
    zobowiazanie->addLayout(obok({{QStringLiteral("09. NIP lub ident. uzup. zobowiązanego"), identyfikator_edt},
                                  {QStringLiteral("10.Typ identyfikatora"), identyfikator_uzup_cmb}}));
    // The year and period type go without captions; the number's label is a member so that
    // zmiana_typu_okresu can retitle it for days.
    QHBoxLayout* okres = obok({{QString(), rok_okres_edt}, {QString(), typ_okresu_cmb}});
    okres->addWidget(nr_okresu_lbl);
    okres->addWidget(nr_okresu_edt);
    okres->addStretch(1);
    okres->addLayout(obok({{QStringLiteral("12.Symbol formularza"), symbol_formularza_cmb}}));
    zobowiazanie->addLayout(okres);
    zobowiazanie->addLayout(obok({{QStringLiteral("13.Identyfikacja zobowiazania"), identyfikacja_zobowiazania_edt},
                                  {QStringLiteral("PODATKI/ CŁO"), ComboBoxPodatekClo}}));
    zobowiazanie->addLayout(obok({{QStringLiteral("Uwagi"), uwagi_tekst}}));

    QHBoxLayout* kwota = obok({{QStringLiteral("05.Kwota"), kwota_edt}});
    kwota->addStretch(1);

    auto* lewa = new QVBoxLayout;
    lewa->addLayout(gorny_rzad());
    lewa->addWidget(urzad);
    lewa->addLayout(kwota);
    lewa->addWidget(wystawiajacy);
    lewa->addLayout(zobowiazanie);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(lewa, 1);
    layout->addLayout(prawe_przyciski());
    // The width is fixed at 900 and the height follows what the layouts ask for.
    resize(900, sizeHint().height());

    klawisze({{Qt::Key_F2, lista_kth_btn}, {Qt::Key_F3, lista_firm_wlasnych_btn}, {Qt::Key_F5, kalkulator_btn},
              {Qt::Key_F8, drukuj_btn}, {Qt::Key_F10, zapisz_btn}, {Qt::Key_Escape, wyjscie_btn}});

    connect(lista_kth_btn, &QPushButton::clicked, this, &Tformularz_podatki_frm::lista_kth);
    connect(btnListaKontOdb, &QToolButton::clicked, this,
            [this] { lista_kont(odbiorca_id, odbiorca_rachunek_edt, TdataWspolne::RachunkiKontrahentow); });
    connect(mikrorachunek_btn, &QPushButton::clicked, this, &Tformularz_podatki_frm::wylicz_mikrorachunek);
    connect(typ_okresu_cmb, &QComboBox::currentIndexChanged, this, &Tformularz_podatki_frm::zmiana_typu_okresu);
    connect(identyfikator_uzup_cmb, &QComboBox::currentIndexChanged, this,
            &Tformularz_podatki_frm::odswiez_identyfikator);

    // Runs before any transfer is loaded; dsp_data keeps this proposal for a new transfer whose
    // stored period type is in no row.
    proponuj_okres(QDate::currentDate());
    identyfikator_uzup_cmb->setCurrentIndex(0);
    laduj_hint();
}

void Tformularz_podatki_frm::laduj_hint()
{
    laduj_hint_wspolne();
    const std::pair<QWidget*, const char*> hinty[] = {
        {odbiorca_nazwa_edt, "Nazwa odbiorcy"},
        {odbiorca_nazwacd_edt, "Nazwa odbiorcy cd"},
        {lista_kth_btn, "Wybierz urząd z listy"},
        {odbiorca_rachunek_edt, "Rachunek odbiorcy"},
        {wyst_nazwa_edt, "Nazwa wystawiającego"},
        {wyst_nazwacd_edt, "Nazwa wystawiającego cd"},
        {lista_firm_wlasnych_btn, "Wybierz firmę własną z listy"},
        {wyst_rachunek_edt, "Rachunek wystawiającego"},
        {btnListaKontOdb, "Lista kont"},
        {btnListaKontWyst, "Lista kont"},
        {mikrorachunek_btn, "Wylicz mikrorachunek podatkowy z NIP lub PESEL (PIT, CIT, VAT)"},
    };
    for (const auto& [w, hint] : hinty)
        w->setToolTip(QString::fromUtf8(hint));
}

void Tformularz_podatki_frm::proponuj_okres(const QDate& dzis)
{
    // Five years ahead at least, so the list does not run out in the 2030s.
    rok_okres_edt->clear();
    // The list runs from 05 to at least 30 and to five years past the current year, capped at 99;
    // e.g. a year ending in 27 gives 27 + 5 = 32, so 05 to 32.
    rok_okres_edt->addItems(dwucyfrowe(5, qMin(99, qMax(30, dzis.year() + 5 - 2000))));
    // The proposed period is last month, so January proposes December of the year before.
    const QString rok = QStringLiteral("%1").arg(dzis.addMonths(-1).year() % 100, 2, 10, QChar(u'0'));
    // findText returns -1 when the year is not listed, and qMax turns that into the first item.
    rok_okres_edt->setCurrentIndex(qMax(0, rok_okres_edt->findText(rok)));
    typ_okresu_cmb->setCurrentIndex(OkresMiesiac);
    // Called directly as well, since setCurrentIndex emits no signal when the index is already
    // OkresMiesiac.
    zmiana_typu_okresu(OkresMiesiac);
    // Set last, because zmiana_typu_okresu restores whatever number text was there before it.
    nr_okresu_edt->setEditText(poprzedni_miesiac(dzis));
}

void Tformularz_podatki_frm::zmiana_typu_okresu(int pozycja)
{
    // What was typed stays: the list only offers.
    const QString nr = nr_okresu_edt->currentText();
    // clear() also wipes the edit text, hence the copy taken above and put back after the new
    // items.
    nr_okresu_edt->clear();
    nr_okresu_edt->addItems(numery_okresu(pozycja));
    nr_okresu_edt->setEditText(nr);
    nr_okresu_lbl->setText(pozycja == OkresDzien ? QStringLiteral("Nr Okresu DDMM") : QStringLiteral("Nr Okresu"));
}

void Tformularz_podatki_frm::odswiez_identyfikator()
{
    // Positions 0, 1 and 2 take the company's NIP, REGON and PESEL; any other position, including
    // -1 for nothing chosen, empties field 09.
    switch (identyfikator_uzup_cmb->currentIndex()) {
    case 0:
        identyfikator_edt->setText(fSelNaszaFirma.nip);
        break;
    case 1:
        identyfikator_edt->setText(fSelNaszaFirma.Regon);
        break;
    case 2:
        identyfikator_edt->setText(fSelNaszaFirma.pesel);
        break;
    default:
        identyfikator_edt->clear();
    }
}

void Tformularz_podatki_frm::set_przelew_data(const TPrzelew& p)
{
    fSel_Item = p;
    // A new transfer (nr_id 0) loads no contractor or company, so fSelKth and fSelNaszaFirma stay
    // as they were.
    if (p.nr_id == 0)
        return;
    // The office is read for the stored transfer first, then wczytaj_firme runs.
    fSelKth = kontrahent_przelewu();
    wczytaj_firme();
}

void Tformularz_podatki_frm::dsp_data()
{
    const TPrzelew& p = fSel_Item;
    wyst_nazwa_edt->setText(p.my_nazwa);
    wyst_rachunek_edt->setText(p.my_konto);
    // The form's "cd." lines hold the street fields (08 for the payer, 02 for the office);
    // save_data writes them back in the same pairing.
    wyst_nazwacd_edt->setText(p.my_adres_ulica);
    wyst_kodp_edt->setText(p.my_adres_kodp);
    wyst_miejscowosc_edt->setText(p.my_adres_miejscowosc);
    wyst_id->setText(QString::number(p.id_my));

    odbiorca_id->setText(QString::number(p.id_kontrah));
    odbiorca_nazwa_edt->setText(p.dost_nazwa);
    odbiorca_rachunek_edt->setText(p.dost_konto);
    odbiorca_nazwacd_edt->setText(p.dost_adres_ulica);
    odbiorca_kodpocz_edt->setText(p.dost_adres_kodp);
    odb_miejscowosc->setText(p.dost_adres_miejscowosc);
    // The NIP shows only once a company has been chosen (nonzero ID1); otherwise the field keeps
    // its text.
    if (fSelNaszaFirma.ID1 != 0)
        Nip_edt->setText(fSelNaszaFirma.nip);
    dsp_wspolne();

    // A new transfer without a period type keeps the proposed month; a stored code in no row
    // shows nothing chosen and is kept on save.
    const int typ = indeks_typ_okresu(p.us_typokresu);
    if (typ >= 0 || p.nr_id != 0)
        typ_okresu_cmb->setCurrentIndex(typ);
    identyfikator_uzup_cmb->setCurrentIndex(indeks_typ_identyfikatora(p.us_typiduzup));
    QList<TSymbolFormularzaUs> symbole;
    // The symbol list is read afresh on each display; the stored symbol is then put in as edit
    // text, so it shows even when it is in no row.
    m_ctx.dw->get_symbole_list(symbole);
    symbol_formularza_cmb->clear();
    lista_symboli(symbol_formularza_cmb, symbole, -1);
    symbol_formularza_cmb->setEditText(p.us_symbolformularza);
    // A stored value outside the two rows shows nothing chosen, and save_data then leaves the
    // stored value untouched.
    ComboBoxPodatekClo->setCurrentIndex(p.us_podatkowy_clo >= 0 && p.us_podatkowy_clo < ComboBoxPodatekClo->count()
                                            ? p.us_podatkowy_clo
                                            : -1);
    identyfikator_edt->setText(p.us_iduzup);
    identyfikacja_zobowiazania_edt->setText(p.us_identyfikacjazobowiazania);
    // Only a stored transfer overwrites the period number and year; a new one keeps what
    // proposed_okres filled in.
    if (p.nr_id != 0) {
        nr_okresu_edt->setEditText(p.us_nrokresu);
        rok_okres_edt->setEditText(p.us_rokokresu);
    }
}

void Tformularz_podatki_frm::save_data()
{
    TPrzelew& p = fSel_Item;
    // Clearing nr_id makes the save store a new transfer instead of overwriting the one being
    // edited.
    if (zapisz_jako_nowe_check->isChecked())
        p.nr_id = 0;
    p.my_nazwa = wyst_nazwa_edt->text();
    // A contractor picked in this window wins; otherwise the hidden id field is read, and when it
    // is blank the stored id stays, e.g. ID1 0 and an empty field keep p.id_kontrah.
    p.id_kontrah = fSelKth.ID1 != 0 ? fSelKth.ID1 : (pusty_tekst(odbiorca_id->text()) ? p.id_kontrah : id_z_pola(odbiorca_id));
    p.id_my = id_wystawcy();
    p.my_adres_ulica = wyst_nazwacd_edt->text();
    p.my_adres_kodp = wyst_kodp_edt->text();
    p.my_adres_miejscowosc = wyst_miejscowosc_edt->text();
    p.my_adres = get_adres_linia(p.my_adres_ulica, p.my_adres_kodp, p.my_adres_miejscowosc, m_ctx.folder);
    p.my_konto = wyst_rachunek_edt->text();

    p.dost_nazwa = odbiorca_nazwa_edt->text();
    p.dost_konto = odbiorca_rachunek_edt->text();
    p.dost_adres_ulica = odbiorca_nazwacd_edt->text();
    p.dost_adres_kodp = odbiorca_kodpocz_edt->text();
    p.dost_adres_miejscowosc = odb_miejscowosc->text();
    p.dost_adres = get_adres_linia(p.dost_adres_ulica, p.dost_adres_kodp, p.dost_adres_miejscowosc, m_ctx.folder);

    // The stored codes are passed in so that a combo with nothing chosen keeps them, as dsp_data
    // promises.
    p.us_typiduzup = kod_typ_identyfikatora(identyfikator_uzup_cmb->currentIndex(), p.us_typiduzup);
    p.us_typokresu = kod_typ_okresu(typ_okresu_cmb->currentIndex(), p.us_typokresu);
    p.us_iduzup = identyfikator_edt->text();
    p.us_identyfikacjazobowiazania = identyfikacja_zobowiazania_edt->text();
    p.us_nrokresu = nr_okresu_edt->currentText();
    p.us_rokokresu = rok_okres_edt->currentText();
    p.us_symbolformularza = symbol_formularza_cmb->currentText();
    if (ComboBoxPodatekClo->currentIndex() >= 0)
        p.us_podatkowy_clo = ComboBoxPodatekClo->currentIndex();
    // Every save from this window marks the transfer as kind 2, after which save_wspolne runs.
    p.rodzaj_przelewu = 2;
    save_wspolne();
}

void Tformularz_podatki_frm::dsp_kth()
{
    odbiorca_nazwa_edt->setText(fSelKth.nazwa);
    odbiorca_nazwacd_edt->setText(fSelKth.ulica);
    odbiorca_kodpocz_edt->setText(fSelKth.kod);
    odb_miejscowosc->setText(fSelKth.Miejscowosc);
    // The account shown is the contractor's default one from the contractors' account list; the
    // name and address come from the card itself.
    odbiorca_rachunek_edt->setText(
        m_ctx.dw->get_rachbank_domyslny(fSelKth.ID1, 0, TdataWspolne::RachunkiKontrahentow).rach_rachunek);
    odbiorca_id->setText(QString::number(fSelKth.ID1));
}

void Tformularz_podatki_frm::dsp_wystawiajacy()
{
    wyst_nazwa_edt->setText(fSelNaszaFirma.nazwa);
    wyst_nazwacd_edt->setText(fSelNaszaFirma.ulica);
    wyst_kodp_edt->setText(fSelNaszaFirma.kod);
    wyst_miejscowosc_edt->setText(fSelNaszaFirma.Miejscowosc);
    wyst_rachunek_edt->setText(
        m_ctx.dw->get_rachbank_domyslny(fSelNaszaFirma.ID1, 0, TdataWspolne::RachunkiFirm).rach_rachunek);
    Nip_edt->setText(fSelNaszaFirma.nip);
    wyst_id->setText(QString::number(fSelNaszaFirma.ID1));
    odswiez_identyfikator();
}

void Tformularz_podatki_frm::lista_kth()
{
    // Without a contractor picker in ctx.okna the button does nothing; a cancelled pick leaves the
    // form unchanged.
    if (!m_ctx.okna.wybierz_kontrahenta)
        return;
    // Offices are looked for afresh, not by the name already on the form.
    if (const auto k = m_ctx.okna.wybierz_kontrahenta(this, QString())) {
        fSelKth = *k;
        dsp_kth();
    }
}

void Tformularz_podatki_frm::wylicz_mikrorachunek()
{
    QString blad;
    // The account is derived from field 09's text and the code of the chosen identifier type; on
    // failure blad holds the reason.
    const std::optional<QString> rachunek =
        mikrorachunek(identyfikator_edt->text(), kod_typ_identyfikatora(identyfikator_uzup_cmb->currentIndex()), &blad);
    if (!rachunek) {
        // The warning shows the reason, and the office account keeps its old value.
        MessageService::warning(this, blad);
        return;
    }
    odbiorca_rachunek_edt->setText(*rachunek);
}

std::optional<TPrzelew> edytuj_przelew_podatkowy(AppContext& ctx, QWidget* owner, const TPrzelew& p)
{
    // The window is modal and lives only for this call; the transfer comes back only after OK.
    Tformularz_podatki_frm okno(ctx, owner);
    okno.set_przelew_data(p);
    if (DialogRunner::exec(okno) != QDialog::Accepted)
        return std::nullopt;
    return okno.get_sel_przelew();
}
