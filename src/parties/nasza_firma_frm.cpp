/*
 * Edits the user's own company record and keeps its bank and ZUS accounts. The dialog holds the
 * record in fFirma: dsp_data copies it into the three tabs and reloads the account grid, and
 * save_data copies the typed values back. zapisz hands the record to the store and closes only
 * when that succeeds. The account buttons act on the kind picked by the radio buttons and reload
 * the grid once they act, placed on the affected account when its key is known. An account needs
 * an owner key, so adding one to a company that has no ID1 first saves the company, after asking.
 */
#include "nasza_firma_frm.h"

#include "domain/inifile.h"
#include "domain/platform.h"
#include "listakont.h"
#include "rachunekbankowy_detail.h"
#include "rachunki.h"
#include "store/datawspolne.h"
#include "ui/appcontext.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int NotatkiMax = 400;
// The grid's query of a company without a key yet finds nothing.
constexpr int BrakKlucza = -9999;

} // namespace

// Reads the address from the program section of ust_przelew.ini in the application folder; a
// missing or blank value falls back to a fixed address of the public service.
QString adres_konta_zus(const AppContext& ctx)
{
    const QString adres = czytaj_ini(ctx.folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"),
                                     QStringLiteral("adres_konta_zus"))
                              .trimmed();
    return adres.isEmpty() ? QStringLiteral("https://www.zus.pl/") : adres;
}

Tnasza_firma_frm::Tnasza_firma_frm(AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("nasza_firma_frm"));
    setWindowTitle(QStringLiteral("Nasza Firma"));

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("PageControl1"));

    // "Podstawowe"
    auto* podstawowe = new QWidget;
    podstawowe->setObjectName(QStringLiteral("tsPodstawowe"));
    auto* podLayout = new QVBoxLayout(podstawowe);
    m_nazwa = pole_z_etykieta(podLayout, QStringLiteral("edNazwa"), QStringLiteral("Nazwa"), 250);
    m_skrot = pole_z_etykieta(podLayout, QStringLiteral("edSkrot"), QStringLiteral("Skrót"), 250);
    auto* adres = new QGroupBox(QStringLiteral("Dane Adresowe"));
    auto* adresLayout = new QVBoxLayout(adres);
    m_miejscowosc = pole_z_etykieta(adresLayout, QStringLiteral("edMiejscowosc"), QStringLiteral("Miejscowość"), 50);
    m_kod = pole_z_etykieta(adresLayout, QStringLiteral("edKod"), QStringLiteral("Kod Pocztowy"), 6);
    m_ulica = pole_z_etykieta(adresLayout, QStringLiteral("edUlica"), QStringLiteral("Adres"), 50);
    podLayout->addWidget(adres);
    auto* ident = new QGroupBox(QStringLiteral("Dane Identyfikacyjne"));
    auto* identLayout = new QVBoxLayout(ident);
    m_regon = pole_z_etykieta(identLayout, QStringLiteral("edRegon"), QStringLiteral("Regon"), 15);
    m_pesel = pole_z_etykieta(identLayout, QStringLiteral("edPesel"), QStringLiteral("Pesel"));
    m_nip = pole_z_etykieta(identLayout, QStringLiteral("edNip"), QStringLiteral("Nip"), 13);
    podLayout->addWidget(ident);
    podLayout->addStretch(1);
    m_tabs->addTab(podstawowe, QStringLiteral("Podstawowe"));

    // "Konta"
    auto* konta = new QWidget;
    konta->setObjectName(QStringLiteral("tsKonta"));
    auto* kontaLayout = new QVBoxLayout(konta);
    auto* link = new QLabel(QStringLiteral("<a href=\"zus\">Sprawdź numer swojego konta składkowego</a>"));
    link->setObjectName(QStringLiteral("lblKontoZus"));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    kontaLayout->addWidget(link);
    auto* rodzaj = new QGroupBox;
    rodzaj->setObjectName(QStringLiteral("rgRodzajKont"));
    auto* rodzajLayout = new QHBoxLayout(rodzaj);
    m_kontaBankowe = new QRadioButton(QStringLiteral("Konta bankowe"));
    m_kontaBankowe->setObjectName(QStringLiteral("rbKontaBankowe"));
    m_kontaZus = new QRadioButton(QStringLiteral("Konta ZUS"));
    m_kontaZus->setObjectName(QStringLiteral("rbKontaZus"));
    // Bank accounts are the starting kind. The group ids 0 and 1 are the same values that
    // rodzaj_kont returns and rach_zus stores.
    m_kontaBankowe->setChecked(true);
    auto* rodzajGrupa = new QButtonGroup(this);
    rodzajGrupa->addButton(m_kontaBankowe, 0);
    rodzajGrupa->addButton(m_kontaZus, 1);
    rodzajLayout->addWidget(m_kontaBankowe);
    rodzajLayout->addWidget(m_kontaZus);
    rodzajLayout->addStretch(1);
    kontaLayout->addWidget(rodzaj);
    m_konta = new SiatkaRachunkow({{SiatkaRachunkow::Rodzaj, 90},
                                   {SiatkaRachunkow::Bank, 150},
                                   {SiatkaRachunkow::Rachunek, 200},
                                   {SiatkaRachunkow::Opis, 200}});
    m_konta->setObjectName(QStringLiteral("DBGridKonta"));
    kontaLayout->addWidget(m_konta, 1);
    auto* kontaBtns = new QHBoxLayout;
    QPushButton* dodajBtn = przycisk(kontaBtns, "btnDodajKonto", QStringLiteral("Dodaj"));
    QPushButton* edytujBtn = przycisk(kontaBtns, "btnEdytujKonto", QStringLiteral("Edytuj"));
    QPushButton* usunBtn = przycisk(kontaBtns, "btnUsunKonto", QStringLiteral("Usuń"));
    QPushButton* domyslnyBtn = przycisk(kontaBtns, "btnUstawDomyslny", QStringLiteral("Ustaw domyślny"));
    kontaBtns->addStretch(1);
    kontaLayout->addLayout(kontaBtns);
    m_tabs->addTab(konta, QStringLiteral("Konta"));

    // "Ustawienia, Uwagi, Inne"
    auto* inne = new QWidget;
    inne->setObjectName(QStringLiteral("tsInne"));
    auto* inneLayout = new QVBoxLayout(inne);
    m_www = pole_z_etykieta(inneLayout, QStringLiteral("edWww"), QStringLiteral("WWW"), 50);
    m_email = pole_z_etykieta(inneLayout, QStringLiteral("edEmail"), QStringLiteral("Email"), 50);
    auto* uwagiLabel = new QLabel(QStringLiteral("Uwagi"));
    m_notatki = new QPlainTextEdit;
    m_notatki->setObjectName(QStringLiteral("mmUwagi"));
    uwagiLabel->setBuddy(m_notatki);
    inneLayout->addWidget(uwagiLabel);
    inneLayout->addWidget(m_notatki, 1);
    m_tabs->addTab(inne, QStringLiteral("Ustawienia, Uwagi, Inne"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* zapiszBtn = przycisk(buttons, "btnZapisz", QStringLiteral("Zapisz [CTRL+ENTER]"));
    QPushButton* wyjdzBtn = przycisk(buttons, "btnWyjdz", QStringLiteral("Wyjdź [ESC]"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
    resize(720, 480);

    bez_klawiszy_dialogu(this);
    // Cutting the text raises textChanged once more, but the text is then within the limit, so
    // nothing loops. setPlainText puts the cursor at the start, hence the move to the end.
    // Example: pasting 450 characters keeps the first 400.
    connect(m_notatki, &QPlainTextEdit::textChanged, this, [this] {
        // The memo holds at most 400 characters.
        const QString t = m_notatki->toPlainText();
        if (t.size() > NotatkiMax) {
            m_notatki->setPlainText(t.left(NotatkiMax));
            m_notatki->moveCursor(QTextCursor::End);
        }
    });
    connect(link, &QLabel::linkActivated, this, &Tnasza_firma_frm::sprawdz_konto_zus);
    // Switching the kind reloads the grid for that kind, with the cursor on its first row.
    connect(rodzajGrupa, &QButtonGroup::idClicked, this, [this] { odswiez_konta(); });
    connect(dodajBtn, &QPushButton::clicked, this, &Tnasza_firma_frm::dodaj_konto);
    connect(edytujBtn, &QPushButton::clicked, this, &Tnasza_firma_frm::edytuj_konto);
    connect(usunBtn, &QPushButton::clicked, this, &Tnasza_firma_frm::usun_konto);
    connect(domyslnyBtn, &QPushButton::clicked, this, &Tnasza_firma_frm::ustaw_domyslny);
    connect(zapiszBtn, &QPushButton::clicked, this, &Tnasza_firma_frm::zapisz);
    connect(wyjdzBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Fills the controls from the record as it stands before set_sel_item replaces it.
    dsp_data();
}

void Tnasza_firma_frm::set_sel_item(const TPrzKth& firma)
{
    // Replaces the whole record, so on saving, the fields that have no control keep their values
    // from this record.
    fFirma = firma;
    dsp_data();
}

void Tnasza_firma_frm::dsp_data()
{
    m_nazwa->setText(fFirma.nazwa);
    m_skrot->setText(fFirma.skrot);
    m_miejscowosc->setText(fFirma.Miejscowosc);
    m_kod->setText(fFirma.kod);
    m_ulica->setText(fFirma.ulica);
    m_regon->setText(fFirma.Regon);
    m_pesel->setText(fFirma.pesel);
    m_nip->setText(fFirma.nip);
    m_www->setText(fFirma.www);
    m_email->setText(fFirma.email);
    m_notatki->setPlainText(fFirma.notatki);
    odswiez_konta();
}

void Tnasza_firma_frm::save_data()
{
    // The account texts, domyslnekonto and PlatnikVAT have no control and pass through.
    fFirma.nazwa = m_nazwa->text();
    fFirma.skrot = m_skrot->text();
    fFirma.Miejscowosc = m_miejscowosc->text();
    fFirma.kod = m_kod->text();
    fFirma.ulica = m_ulica->text();
    fFirma.Regon = m_regon->text();
    fFirma.pesel = m_pesel->text();
    fFirma.nip = m_nip->text();
    fFirma.www = m_www->text();
    fFirma.email = m_email->text();
    fFirma.notatki = m_notatki->toPlainText();
}

void Tnasza_firma_frm::zapisz()
{
    // The typed values go into fFirma first, so after a failed save they stay both on screen and
    // in the record.
    save_data();
    // A failed save has been shown; the window stays with what was typed.
    if (!m_ctx.dw->save_my_data(fFirma))
        return;
    accept();
}

int Tnasza_firma_frm::rodzaj_kont() const
{
    // Returns 1 for ZUS accounts and 0 for bank accounts, the same value kept in rach_zus.
    return m_kontaZus->isChecked() ? 1 : 0;
}

void Tnasza_firma_frm::odswiez_konta(int rach_id)
{
    QList<TRachBank> lista;
    // The binds follow the placeholders, owner key and then kind. An unsaved company (ID1 0) is
    // queried with BrakKlucza. rach_id only places the cursor, and 0 means the first row.
    m_ctx.dw->get_rachbank_where(lista,
                                 QStringLiteral("WHERE rach_kontrah_id = ? AND rach_zus = ? ORDER BY rach_id"),
                                 TdataWspolne::RachunkiFirm, {fFirma.ID1 != 0 ? fFirma.ID1 : BrakKlucza, rodzaj_kont()});
    m_konta->wczytaj(lista, rach_id);
}

bool Tnasza_firma_frm::zapisz_przed_dodaniem_konta()
{
    // A saved company already has its key, so nothing is asked.
    if (fFirma.ID1 != 0)
        return true;
    if (!MessageService::question(this, QStringLiteral("Zapisywanie kartoteki"),
                                  QStringLiteral("Przed dodaniem konta muszę zapisać kartotekę  - zapisać ?")))
        return false;
    // Skrót is the one field required before saving. The first tab is shown so that the focused
    // field is visible.
    if (m_skrot->text().trimmed().isEmpty()) {
        MessageService::warning(this, QStringLiteral("Przynajmniej pole Skrót musi zostać wypełnione"));
        m_tabs->setCurrentIndex(0);
        m_skrot->setFocus();
        return false;
    }
    save_data();
    if (!m_ctx.dw->save_my_data(fFirma))
        return false;
    // Shows the record again after the save and reloads the grid for it.
    dsp_data();
    return true;
}

bool Tnasza_firma_frm::edytuj_rachunek(TRachBank& r)
{
    // ZUS accounts and bank accounts have separate detail windows. Either way r changes only when
    // the window is accepted, and false tells the caller to save nothing.
    if (rodzaj_kont() == 1) {
        TfrmRachunekBankowyZusDetail okno(m_ctx, this);
        okno.set_rachbank(r);
        if (DialogRunner::exec(okno) != QDialog::Accepted)
            return false;
        r = okno.get_rachbank();
        return true;
    }
    TfrmRachunekBankowyDetail okno(m_ctx, this);
    okno.set_rachbank(r);
    if (DialogRunner::exec(okno) != QDialog::Accepted)
        return false;
    r = okno.get_rachbank();
    return true;
}

void Tnasza_firma_frm::dodaj_konto()
{
    if (!zapisz_przed_dodaniem_konta())
        return;
    // The new record gets the company as owner and the kind now shown; its key is left for the
    // store to set.
    TRachBank r;
    r.rach_kontrah_id = fFirma.ID1;
    r.rach_zus = rodzaj_kont();
    if (!edytuj_rachunek(r))
        return;
    // The only account of its kind becomes the default in the same step.
    zapisz_rachunek(*m_ctx.dw, r, TdataWspolne::RachunkiFirm);
    // The grid is reloaded on the key the record holds after saving.
    odswiez_konta(r.rach_id);
}

void Tnasza_firma_frm::edytuj_konto()
{
    // There is nothing to edit in an empty grid.
    if (m_konta->liczba() == 0)
        return;
    // Read again from the store rather than taken from the grid's copy, so the edit starts from
    // what is stored.
    TRachBank r = m_ctx.dw->get_rachbank_for_id(m_konta->biezacy().rach_id, TdataWspolne::RachunkiFirm);
    // Gone meanwhile: saving it would make a new account without an owner.
    if (r.rach_id != 0 && edytuj_rachunek(r))
        zapisz_rachunek(*m_ctx.dw, r, TdataWspolne::RachunkiFirm);
    // Runs even when editing was cancelled; with a key of 0 the cursor goes to the first row.
    odswiez_konta(r.rach_id);
}

void Tnasza_firma_frm::usun_konto()
{
    if (m_konta->liczba() == 0)
        return;
    // On confirmation the current account is removed; on refusal ustal_jedyny_domyslny still runs
    // for this company and kind.
    if (MessageService::question(this, QStringLiteral("Usuwanie rachunku"),
                                 QStringLiteral("Czy na pewno chcesz usunąć rachunek  ?")))
        usun_rachunek(*m_ctx.dw, m_konta->biezacy().rach_id, TdataWspolne::RachunkiFirm);
    else
        ustal_jedyny_domyslny(*m_ctx.dw, fFirma.ID1, TdataWspolne::RachunkiFirm, rodzaj_kont());
    // No key is given, so the cursor returns to the first row.
    odswiez_konta();
}

void Tnasza_firma_frm::ustaw_domyslny()
{
    // A default account belongs to a saved company, so an unsaved one only gets a prompt.
    if (fFirma.ID1 == 0) {
        MessageService::info(this, QStringLiteral("Zapisz bieżącą firmę"));
        return;
    }
    if (m_konta->liczba() == 0)
        return;
    const int rach_id = m_konta->biezacy().rach_id;
    // The choice applies to this company and the kind shown, and the grid then stays on the same
    // account.
    ustaw_domyslny_rachunek(*m_ctx.dw, rach_id, fFirma.ID1, TdataWspolne::RachunkiFirm, rodzaj_kont());
    odswiez_konta(rach_id);
}

void Tnasza_firma_frm::sprawdz_konto_zus()
{
    otworz_dokument(adres_konta_zus(m_ctx));
}
