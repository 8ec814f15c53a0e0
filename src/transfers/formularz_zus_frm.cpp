/*
 * Shows and edits a ZUS payment of kind 1 over the shared OknoPrzelewu dialog, with the numbered
 * boxes of the ZUS form. set_przelew_data takes the record and, for a stored one, its payer
 * company. On the first show the base calls dsp_data, then pokaz_nowy for a record with no nr_id.
 * The print, save and cyclic buttons call save_data, which copies the boxes back into fSel_Item.
 * The free functions around the class work out the declaration period a transfer shows, and
 * edytuj_przelew_zus runs the window modally.
 */
#include "transfers/formularz_zus_frm.h"

#include "domain/codelists.h"
#include "domain/texthelpers.h"
#include "store/datawspolne.h"
#include "ui/dialogrunner.h"
#include "ui/kwotaedit.h"
#include "ui/listy.h"
#include "ui/windowhelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kZus = QStringLiteral("Zakład Ubezpieczeń Społecznych");

void wypelnij(QComboBox* box, const QStringList& pozycje, int wybrana)
{
    box->clear();
    box->addItems(pozycje);
    box->setCurrentIndex(wybrana);
}

} // namespace

// Going back 32 days lands in an earlier month, with the month zero-padded to two digits. For
// example, dzis 2024-03-15 gives 2024-02-12, so "2024" and "02", and dzis 2024-01-20 gives
// 2023-12-19, so "2023" and "12".
OkresDeklaracji okres_deklaracji(QDate dzis)
{
    const QDate d = dzis.addDays(-32);
    return {QString::number(d.year()), QStringLiteral("%1").arg(d.month(), 2, 10, QChar(u'0'))};
}

// Year and month fall back separately: an empty year from okres_zus takes the default year while a
// non-empty month is kept, and the reverse.
OkresDeklaracji okres_przelewu(const QString& rok, const QString& miesiac, QDate dzis)
{
    const OkresZus zapisany = okres_zus(rok, miesiac);
    const OkresDeklaracji domyslny = okres_deklaracji(dzis);
    return {zapisany.rok.isEmpty() ? domyslny.rok : zapisany.rok,
            zapisany.miesiac.isEmpty() ? domyslny.miesiac : zapisany.miesiac};
}

// The ini key "drukuj_date_zus" keeps this window's "Drukuj datę" switch apart from the other
// windows. With false, do_cyklicznych closes without its info message.
Tformularz_zus_frm::Tformularz_zus_frm(AppContext& ctx, QWidget* parent)
    : OknoPrzelewu(ctx, QStringLiteral("drukuj_date_zus"), false, parent)
{
    setObjectName(QStringLiteral("formularz_zus_frm"));
    setWindowTitle(QStringLiteral("Zus"));

    konta_zus_cmb = lista_przelewu("konta_zus_cmb", false);
    wyst_nazwacd_edt = pole_przelewu("wyst_nazwacd_edt");
    Nip_edt = pole_przelewu("Nip_edt");
    zus_iduzup_cmb = lista_przelewu("zus_iduzup_cmb", false);
    zus_numeriduzup_edt = pole_przelewu("zus_numeriduzup_edt");
    zus_typwplaty_cmb = lista_przelewu("zus_typwplaty_cmb", false);
    zus_nrdeklaracji_edt = pole_przelewu("zus_nrdeklaracji_edt");
    zus_nrdeklaracji_edt->setText(QStringLiteral("01"));
    // Editable: a stored period outside the lists still shows and saves as it is.
    zus_deklaracja2_cmb = lista_przelewu("zus_deklaracja2_cmb", true);
    zus_deklaracja1_cmb = lista_przelewu("zus_deklaracja1_cmb", true);
    zus_nrdecyzji_edt = pole_przelewu("zus_nrdecyzji_edt");
    // The hidden lk and bank fields carry the record's my_lk and my_bank from dsp_data to
    // save_data unchanged.
    wyst_lk_edt = ukryte_pole_przelewu("wyst_lk_edt");
    wyst_bank_edt = ukryte_pole_przelewu("wyst_bank_edt");
    // The company's ZUS account is kept out of sight; nothing reads it back.
    konta_zus_edt = ukryte_pole_przelewu("konta_zus_edt");
    btnListaKontZus = przycisk_kont("btnListaKontZus");
    // The button is built hidden and has no connection here; it only takes a place in the grid.
    btnListaKontZus->setVisible(false);

    for (QWidget* w : std::initializer_list<QWidget*>{Nip_edt, zus_numeriduzup_edt, zus_nrdeklaracji_edt,
                                                      zus_nrdecyzji_edt, zus_iduzup_cmb, zus_typwplaty_cmb})
        w->setMaximumWidth(260);
    zus_deklaracja2_cmb->setMaximumWidth(70);
    zus_deklaracja1_cmb->setMaximumWidth(90);

    // Month and year share one grid cell, month first, as the label "MM|RRRR" reads.
    auto* deklaracja = new QWidget;
    auto* dl = new QHBoxLayout(deklaracja);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(zus_deklaracja2_cmb);
    dl->addWidget(zus_deklaracja1_cmb);
    dl->addStretch(1);

    formularz_grp = new QGroupBox;
    formularz_grp->setObjectName(QStringLiteral("formularz_grp"));
    auto* g = new QGridLayout(formularz_grp);
    int r = 0;
    wiersz(g, r++, QStringLiteral("01. Nr rachunku bankowego ZUS"), konta_zus_cmb);
    wiersz(g, r++, QStringLiteral("03. Kwota"), kwota_edt);
    // The account list button sits in column 2 of the same row; r moves on only after it is
    // placed.
    wiersz(g, r, QStringLiteral("04. Nr rachunku bankowego płatnika / kwota słownie"), wyst_rachunek_edt);
    g->addWidget(btnListaKontWyst, r++, 2, Qt::AlignLeft);
    wiersz(g, r, QStringLiteral("05. Nazwa skrócona płatnika lub nazwisko i imie płatnika"), wyst_nazwa_edt);
    g->addWidget(lista_firm_wlasnych_btn, r++, 2);
    wiersz(g, r++, QStringLiteral("Nazwa skrócona płatnika lub nazwisko i imie płatnika cd"), wyst_nazwacd_edt);
    wiersz(g, r++, QStringLiteral("06. Nip płatnika"), Nip_edt);
    wiersz(g, r++, QStringLiteral("07. Typ drugiego identyfikatora"), zus_iduzup_cmb);
    wiersz(g, r++, QStringLiteral("08. Drugi identyfikator płatnika"), zus_numeriduzup_edt);
    wiersz(g, r++, QStringLiteral("09. Typ wpłaty"), zus_typwplaty_cmb);
    wiersz(g, r++, QStringLiteral("10. Nr deklaracji"), zus_nrdeklaracji_edt);
    wiersz(g, r++, QStringLiteral("11. Deklaracja MM|RRRR"), deklaracja);
    wiersz(g, r++, QStringLiteral("12. Nr.Dec/Um/Tyt."), zus_nrdecyzji_edt);
    wiersz(g, r++, QStringLiteral("Uwagi"), uwagi_tekst);
    // The hidden fields share one cell of the last row. Being invisible, they take no room, but
    // their object names still put them in the change snapshot.
    for (QWidget* w : {wyst_lk_edt, wyst_bank_edt, wyst_id, konta_zus_edt})
        g->addWidget(w, r, 1);
    g->addWidget(btnListaKontZus, r, 2);
    g->setColumnStretch(1, 1);

    auto* lewa = new QVBoxLayout;
    lewa->addLayout(gorny_rzad());
    lewa->addWidget(formularz_grp);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(lewa, 1);
    layout->addLayout(prawe_przyciski());
    resize(860, sizeHint().height());

    // Esc goes through klawisze, which first closes an open drop-down before it closes the window.
    klawisze({{Qt::Key_F3, lista_firm_wlasnych_btn}, {Qt::Key_F5, kalkulator_btn}, {Qt::Key_F8, drukuj_btn},
              {Qt::Key_F10, zapisz_btn}, {Qt::Key_Escape, wyjscie_btn}});

    // Only the user's choice refreshes "08."; showing a stored transfer keeps its identifier.
    connect(zus_iduzup_cmb, &QComboBox::activated, this, &Tformularz_zus_frm::odswiez_identyfikator);

    laduj_hint();
}

void Tformularz_zus_frm::laduj_hint()
{
    // The tips shared by all transfer windows come first; the list below adds this window's own,
    // converted from UTF-8.
    laduj_hint_wspolne();
    const std::pair<QWidget*, const char*> hinty[] = {
        {wyst_nazwa_edt, "Nazwa wystawiającego"},
        {wyst_nazwacd_edt, "Nazwa wystawiającego cd"},
        {lista_firm_wlasnych_btn, "Wybierz wystawiającego z listy"},
        {wyst_rachunek_edt, "Rachunek wystawiającego"},
        {btnListaKontWyst, "Lista kont"},
        {zus_iduzup_cmb, "Rodzaj indentyfikatora uzupełniającego"},
        {zus_numeriduzup_edt, "Identyfikator uzupełniający"},
        {zus_deklaracja2_cmb, "Miesiąc"},
        {zus_deklaracja1_cmb, "Rok"},
        {zus_nrdeklaracji_edt, "Nr deklaracji"},
        {zus_nrdecyzji_edt, "Nr decyzji/ umowy/tytułu wykonawczego"},
    };
    for (const auto& [w, hint] : hinty)
        w->setToolTip(QString::fromUtf8(hint));
}

void Tformularz_zus_frm::pokaz_nowy()
{
    // The base loads the default own company and, when there is one, calls dsp_wystawiajacy.
    OknoPrzelewu::pokaz_nowy();
    if (fSelNaszaFirma.ID1 != 0)
        zus_numeriduzup_edt->setText(fSelNaszaFirma.Regon);
    // Index 1 is REGON in odswiez_identyfikator. setCurrentIndex does not emit activated, so the
    // REGON is set explicitly just above.
    zus_iduzup_cmb->setCurrentIndex(1);
}

void Tformularz_zus_frm::set_przelew_data(const TPrzelew& p)
{
    // The base version is not called; only the record is stored here.
    fSel_Item = p;
    // A stored transfer's payer, so that a new identifier type takes that company's number.
    if (p.nr_id != 0)
        wczytaj_firme();
}

void Tformularz_zus_frm::dsp_data()
{
    const TPrzelew& p = fSel_Item;
    // The payer fields show the record's own texts, not the current data of the company, so an old
    // transfer prints as it was saved.
    wyst_nazwa_edt->setText(p.my_nazwa);
    wyst_nazwacd_edt->setText(p.my_adres);
    wyst_lk_edt->setText(p.my_lk);
    wyst_bank_edt->setText(p.my_bank);
    wyst_rachunek_edt->setText(p.my_konto);
    wyst_id->setText(QString::number(p.id_my));

    QList<TKontaZus> konta;
    m_ctx.dw->get_konta_zus_list(konta);
    konta_zus_cmb->clear();
    lista_kont_zus(konta_zus_cmb, konta);
    // zus_cel is used as a row position. A value outside the list, for example 7 with five rows,
    // shows nothing chosen, and save_data then keeps the stored zus_cel.
    konta_zus_cmb->setCurrentIndex(p.zus_cel >= 0 && p.zus_cel < konta_zus_cmb->count() ? p.zus_cel : -1);

    Nip_edt->setText(p.zus_nipplatnik);
    zus_nrdeklaracji_edt->setText(p.zus_nrdeklaracji);
    zus_nrdecyzji_edt->setText(p.zus_nrdecyzji);
    zus_numeriduzup_edt->setText(p.zus_numeriduzup);
    wypelnij(zus_typwplaty_cmb, lista_typ_wplaty(), indeks_typ_wplaty(p.zus_typwplaty));
    wypelnij(zus_iduzup_cmb, lista_zus_identyfikatora(), indeks_zus_identyfikatora(p.zus_iduzup));

    // Both combos are editable, so after filling them at index 0 the period text replaces the
    // shown text even when it is not in the list, and currentText returns it on save.
    wypelnij(zus_deklaracja2_cmb, lista_miesiecy(), 0);
    wypelnij(zus_deklaracja1_cmb, lista_lat(), 0);
    const OkresDeklaracji okres = okres_przelewu(p.zus_deklaracja1, p.zus_deklaracja2, QDate::currentDate());
    zus_deklaracja1_cmb->setEditText(okres.rok);
    zus_deklaracja2_cmb->setEditText(okres.miesiac);
    // The common fields (amount, currency, date, marker, approval) come last, from the same
    // record.
    dsp_wspolne();
}

void Tformularz_zus_frm::save_data()
{
    TPrzelew& p = fSel_Item;
    // A zero nr_id is what zapisz and do_cyklicznych also set to store a record as a new one.
    if (zapisz_jako_nowe_check->isChecked())
        p.nr_id = 0;
    // The issuer id comes from the chosen company, else from the hidden wyst_id, else from the
    // record.
    p.id_my = id_wystawcy();
    p.my_nazwa = wyst_nazwa_edt->text();
    // The "cd" line is the payer's second name line on the form: kept as typed.
    p.my_adres = wyst_nazwacd_edt->text();
    p.my_lk = wyst_lk_edt->text();
    p.my_bank = wyst_bank_edt->text();
    p.my_konto = wyst_rachunek_edt->text();

    // The account is the konta_zus row numbered as the position; no such row, no account.
    const int cel = konta_zus_cmb->currentIndex();
    p.dost_konto = m_ctx.dw->get_konto_zus_for_id(cel).konto_zus;
    // The title is the shown text of the chosen ZUS account row.
    p.tytulem = konta_zus_cmb->currentText();
    p.dost_nazwa = kZus;

    // The form boxes are stored trimmed, so stray spaces typed around a number are not printed.
    p.zus_nipplatnik = Nip_edt->text().trimmed();
    p.zus_deklaracja1 = zus_deklaracja1_cmb->currentText().trimmed();
    p.zus_deklaracja2 = zus_deklaracja2_cmb->currentText().trimmed();
    p.zus_nrdeklaracji = zus_nrdeklaracji_edt->text().trimmed();
    p.zus_nrdecyzji = zus_nrdecyzji_edt->text().trimmed();
    p.zus_numeriduzup = zus_numeriduzup_edt->text().trimmed();
    // A stored code in no row shows nothing chosen and is kept until the user chooses.
    p.zus_typwplaty = kod_typ_wplaty(zus_typwplaty_cmb->currentIndex(), p.zus_typwplaty);
    p.zus_iduzup = kod_zus_identyfikatora(zus_iduzup_cmb->currentIndex(), p.zus_iduzup);
    // With nothing chosen (-1) the stored position is kept.
    if (cel >= 0)
        p.zus_cel = cel;
    // Kind 1 selects this ZUS form when the transfer is printed.
    p.rodzaj_przelewu = 1;
    // save_wspolne runs last: it also fills the print texts from the fields set above.
    save_wspolne();
}

void Tformularz_zus_frm::dsp_wystawiajacy()
{
    TdataWspolne& dw = *m_ctx.dw;
    const TPrzKth& f = fSelNaszaFirma;
    wyst_nazwa_edt->setText(f.nazwa);
    // The "cd" line is filled with the company's address, joined into one line.
    wyst_nazwacd_edt->setText(get_adres_linia(f.ulica, f.kod, f.Miejscowosc, m_ctx.folder));
    wyst_rachunek_edt->setText(domyslny_rachunek(f, TdataWspolne::RachunkiFirm));
    // The flag 1 asks for the company's ZUS account, where domyslny_rachunek passes 0.
    konta_zus_edt->setText(dw.get_rachbank_domyslny(f.ID1, 1, TdataWspolne::RachunkiFirm).rach_rachunek);
    Nip_edt->setText(f.nip);
    // wyst_id feeds id_wystawcy on save and the issuer's account list button.
    wyst_id->setText(QString::number(f.ID1));
}

// Runs only when the user picks an identifier type and after a company is chosen from the list.
// Index 0 takes the NIP, 1 the REGON and 2 the PESEL, and any other index clears the box.
void Tformularz_zus_frm::odswiez_identyfikator()
{
    const TPrzKth& f = fSelNaszaFirma;
    switch (zus_iduzup_cmb->currentIndex()) {
    case 0:
        zus_numeriduzup_edt->setText(f.nip);
        break;
    case 1:
        zus_numeriduzup_edt->setText(f.Regon);
        break;
    case 2:
        zus_numeriduzup_edt->setText(f.pesel);
        break;
    default:
        zus_numeriduzup_edt->clear();
    }
}

// get_sel_przelew is read only after Accepted. zapisz and do_cyklicznych accept only after the
// record was stored, so it holds the saved record.
std::optional<TPrzelew> edytuj_przelew_zus(AppContext& ctx, QWidget* owner, const TPrzelew& p)
{
    Tformularz_zus_frm okno(ctx, owner);
    okno.set_przelew_data(p);
    if (DialogRunner::exec(okno) != QDialog::Accepted)
        return std::nullopt;
    return okno.get_sel_przelew();
}
