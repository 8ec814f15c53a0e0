/*
 * Turns the bank transfer form into a batch generator: from one filled form it writes a transfer
 * for every contractor handed over in the list. The constructor reuses the Tformularz_frm window.
 * It rewires the save button to generuj_przelewy and the print button to the printing callback,
 * and moves the title fields into two copy tabs. generuj_przelewy rereads the white-list settings,
 * builds each transfer through przelew_dla from the contractor's record plus the form, and saves
 * the whole batch in one call. wystaw_przelewy_bankowe is the entry point: it hands over the list
 * and runs the window modally.
 */
#include "transfers/creatorformularz_frm.h"

#include "domain/texthelpers.h"
#include "store/datawspolne.h"
#include "ui/dialogrunner.h"
#include "ui/kwotaedit.h"
#include "ui/messageservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The contractor placeholder: pokaz_nowy shows it, and generuj_przelewy looks for it in the
// issuer's name to learn which side the contractors take.
const QString kFirmaZListy = QStringLiteral("<firma z listy>");

} // namespace

Tcreatorformularz_frm::Tcreatorformularz_frm(AppContext& ctx, QWidget* parent)
    : Tformularz_frm(ctx, QStringLiteral("drukuj_date_bankowy"), parent)
{
    setObjectName(QStringLiteral("creatorformularz_frm"));

    // "Zapisz" becomes "Generuj przelewy"; F8 prints the record as the last run left it.
    disconnect(zapisz_btn, &QPushButton::clicked, this, nullptr);
    zapisz_btn->setObjectName(QStringLiteral("generuj_btn"));
    zapisz_btn->setText(QStringLiteral("Generuj przelewy"));
    zapisz_btn->setToolTip(QStringLiteral("Generuj przelewy"));
    connect(zapisz_btn, &QPushButton::clicked, this, &Tcreatorformularz_frm::generuj_przelewy);
    disconnect(drukuj_btn, &QPushButton::clicked, this, nullptr);
    // Prints fSel_Item, which after a successful run holds the last transfer generated; with no
    // printing callback set the button does nothing.
    connect(drukuj_btn, &QPushButton::clicked, this, [this] {
        if (m_ctx.okna.drukuj_przelew)
            m_ctx.okna.drukuj_przelew(this, fSel_Item);
    });
    // Accounts come from the parties' records, titles are typed.
    for (QWidget* w : std::initializer_list<QWidget*>{drukuj_btn, do_cyklicznych_btn, znaczniki_btn, btnListaKontOdb,
                                                      btnListaKontWyst})
        w->setVisible(false);
    drukuj_kwote_cmb->setChecked(false);

    // Title and amount on the page of the first copy; the second copy's page takes another title.
    tytulem2_edt = pole_przelewu("tytulem2_edt");
    tytulemcd2_edt = pole_przelewu("tytulemcd2_edt");
    auto* kopia1 = new QWidget;
    auto* g1 = new QGridLayout(kopia1);
    wiersz(g1, 0, QStringLiteral("Tytułem"), tytulem_edt);
    wiersz(g1, 1, QStringLiteral("Tytułem cd"), tytulemcd_edt);
    wiersz(g1, 2, QStringLiteral("Kwota"), kwota_edt);
    g1->setColumnStretch(1, 1);
    auto* kopia2 = new QWidget;
    auto* g2 = new QGridLayout(kopia2);
    wiersz(g2, 0, QStringLiteral("Tytułem"), tytulem2_edt);
    wiersz(g2, 1, QStringLiteral("Tytułem cd"), tytulemcd2_edt);
    auto* uwaga = new QLabel(QStringLiteral("wypełnij powyższe pola jeśli chcesz aby na 2 kopii był inny tytuł wpłaty"));
    uwaga->setObjectName(QStringLiteral("kopia2_lbl"));
    g2->addWidget(uwaga, 2, 1);
    g2->setColumnStretch(1, 1);
    g2->setRowStretch(3, 1);
    auto* kopie = new QTabWidget;
    kopie->setObjectName(QStringLiteral("kopie_tab"));
    kopie->addTab(kopia1, QStringLiteral("1 Kopia"));
    kopie->addTab(kopia2, QStringLiteral("2 Kopia"));

    auto* tytul = new QWidget;
    auto* tl = new QGridLayout(tytul);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->addWidget(kopie, 0, 0, 1, 2);
    wiersz(tl, 1, QStringLiteral("Uwagi"), uwagi_tekst);
    tl->setColumnStretch(1, 1);
    // The bank window's group keeps only its captions and the title dictionary buttons, unused here.
    delete lewa_kolumna->replaceWidget(tytul_grp, tytul);
    tytul_grp->setVisible(false);
    // The width is kept and the height fitted to the new tab layout.
    resize(width(), sizeHint().height());

    klawisze({{Qt::Key_F2, lista_kth_btn}, {Qt::Key_F3, lista_firm_wlasnych_btn}, {Qt::Key_F5, kalkulator_btn},
              {Qt::Key_F8, drukuj_btn}, {Qt::Key_F10, zapisz_btn}, {Qt::Key_Escape, wyjscie_btn}});
}

void Tcreatorformularz_frm::pokaz_nowy()
{
    // A blank party record carrying only the placeholder name, so the form shows which side each
    // listed contractor will take.
    fSelKth = TPrzKth();
    fSelKth.nazwa = kFirmaZListy;
    dsp_kth();
    Tformularz_frm::pokaz_nowy();
}

QString Tcreatorformularz_frm::domyslny_rachunek(const TPrzKth& strona, int zestaw) const
{
    const QString konto = Tformularz_frm::domyslny_rachunek(strona, zestaw);
    // Whitespace counts as no account: a blank result falls back to the contractor's account from
    // get_konto_kth.
    return konto.trimmed().isEmpty() ? get_konto_kth(strona).konto_rachunek : konto;
}

void Tcreatorformularz_frm::dekoduj_adres_odbiorcy()
{
    dekoduj_adres(true);
}

TPrzelew Tcreatorformularz_frm::przelew_dla(const TPrzKth& k, bool kontrahentWystawia)
{
    // Each call starts from an empty transfer, so no field of the previous contractor carries
    // over; fSel_Item ends up holding this one.
    fSel_Item = TPrzelew();
    TPrzelew& p = fSel_Item;
    // The contractor's key whichever side it stands on.
    p.id_kontrah = k.ID1;
    p.id_my = fSelNaszaFirma.ID1;
    // The same account goes to whichever side the contractor takes.
    const QString konto = domyslny_rachunek(k, TdataWspolne::RachunkiKontrahentow);
    // When the contractor issues, its card fills the issuer and the receiver comes from the form;
    // otherwise the form's issuer pays and the contractor receives.
    if (kontrahentWystawia) {
        p.my_nazwa = k.nazwa;
        p.my_konto = konto;
        p.my_adres_kodp = k.kod;
        p.my_adres_miejscowosc = k.Miejscowosc;
        p.my_adres_ulica = k.ulica;
        p.dost_nazwa = odbiorca_nazwa_edt->text();
        p.dost_konto = odbiorca_rachunek_edt->text();
        p.dost_adres_ulica = odb_adres_edt->text();
        p.dost_adres_kodp = odbiorca_kodpocz_edt->text();
        p.dost_adres_miejscowosc = odb_miejscowosc->text();
    } else {
        p.my_nazwa = wyst_nazwa_edt->text();
        p.my_konto = wyst_rachunek_edt->text();
        p.my_adres_kodp = wyst_kodp_edt->text();
        p.my_adres_miejscowosc = wyst_miejscowosc_edt->text();
        p.my_adres_ulica = wyst_adres_edt->text();
        p.dost_nazwa = k.nazwa;
        p.dost_konto = konto;
        p.dost_adres_ulica = k.ulica;
        p.dost_adres_kodp = k.kod;
        p.dost_adres_miejscowosc = k.Miejscowosc;
    }
    p.my_adres = get_adres_linia(p.my_adres_ulica, p.my_adres_kodp, p.my_adres_miejscowosc, m_ctx.folder);
    p.dost_adres = get_adres_linia(p.dost_adres_ulica, p.dost_adres_kodp, p.dost_adres_miejscowosc, m_ctx.folder);
    p.tytulem = tytulem_edt->text();
    p.tytulemcd = tytulemcd_edt->text();
    p.rodzaj_przelewu = 0;
    save_wspolne();
    // Paying the contractor: its card's NIP answers for its account.
    if (!kontrahentWystawia) {
        // Run after every field is filled, since the check reads p; the settings are the ones read
        // once per run in generuj_przelewy.
        const OcenaBialejListy o = ocen_przelew(m_ctx.folder, m_ustBialejListy, p, k.nip, false);
        p.wl_stan = o.stan;
        p.wl_opis = o.opis;
    }
    return p;
}

void Tcreatorformularz_frm::generuj_przelewy()
{
    // After "Zamień konta" the placeholder stands on the issuer's side.
    const bool kontrahentWystawia = wyst_nazwa_edt->text() == kFirmaZListy;
    // przelew_dla overwrites fSel_Item for each contractor, so the form's record is kept to be put
    // back if nothing is saved.
    const TPrzelew przed = fSel_Item;
    // Read once per run, so every transfer in the batch is checked against the same settings.
    m_ustBialejListy = czytaj_ustawienia_bialej_listy(m_ctx.folder);
    QList<TPrzelew> przelewy;
    QStringList pominieci;
    for (const TPrzKth& pozycja : std::as_const(fListaId)) {
        // Read again from the store rather than taken from the list, so each transfer carries the
        // contractor's current data.
        const TPrzKth k = m_ctx.dw->get_przkth_for_id(pozycja.ID1);
        // Deleted since it was ticked: a transfer to nobody would only have to be found and removed.
        if (k.ID1 == 0) {
            // Skipped ids are gathered and reported only after the save.
            pominieci << QString::number(pozycja.ID1);
            continue;
        }
        przelewy << przelew_dla(k, kontrahentWystawia);
    }
    // All or none, so that running again after a failure leaves no doubles.
    if (!m_ctx.dw->save_przelewy_data(przelewy)) {
        // Restored so that F8 prints what the form held before, not a transfer that was never
        // saved.
        fSel_Item = przed;
        MessageService::warning(this, QStringLiteral("Nie zapisano żadnego przelewu."));
        return;
    }
    // After a save, F8 prints the last transfer generated; an empty batch leaves the form's record
    // as it was.
    if (!przelewy.isEmpty())
        fSel_Item = przelewy.last();
    MessageService::info(this, QStringLiteral("Koniec"));
    // Reported after Koniec, since the other transfers were saved.
    if (!pominieci.isEmpty())
        MessageService::warning(this, QStringLiteral("Nie wygenerowano przelewów dla kontrahentów usuniętych z "
                                                     "kartoteki (pominięte id: %1).")
                                          .arg(pominieci.join(QStringLiteral(", "))));
}

void wystaw_przelewy_bankowe(AppContext& ctx, QWidget* owner, const QList<TPrzKth>& lista)
{
    // Modal and on the stack: the window lives only for this run.
    Tcreatorformularz_frm okno(ctx, owner);
    // The contractors are handed over before the window runs, since generuj_przelewy works through
    // them when clicked.
    okno.set_lista_id(lista);
    DialogRunner::exec(okno);
}
