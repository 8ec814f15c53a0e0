/*
 * Shows and edits one contractor card, held in m_kth, across five tabs of fields plus a grid of
 * bank accounts. dsp_data fills the controls from m_kth and reloads the accounts, and save_data
 * copies the controls back into m_kth. zapisz checks the short name, stores the card through the
 * data layer in m_ctx.dw and closes the dialog. Accounts belong to the card by its key, so they
 * are read and written straight in the database, and adding one to a card without a key first
 * saves the card. Printing and the map use the typed values without saving them.
 */
#include "kthprz_detail_frm.h"

#include "domain/platform.h"
#include "parties/rachunekbankowy_detail.h"
#include "parties/rachunki.h"
#include "store/datawspolne.h"
#include "ui/appcontext.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"
#include "ui/znaczniki.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Title of the warning shown when saving is refused.
const QString kTytulBledu = QStringLiteral("Nie można zapisać - błędne dane :");
// Minute precision: the audit fields show no seconds, and dsp_data compares the two times at this
// precision.
const QString kFormatAudytu = QStringLiteral("yyyy-MM-dd HH:mm");
// The account key is kept on the Lp cell under this role. Qt::UserRole on the default cell holds
// the default flag.
constexpr int RolaRachId = Qt::UserRole + 1;

enum KolumnaRachunku { RLp, RDomyslny, RBank, RRachunek };

// Adds a labelled line edit to the form and returns it. A maxLength of 0 or less keeps Qt's
// default limit.
QLineEdit* pole(QFormLayout* form, const char* name, const QString& caption, int maxLength = 0)
{
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    form->addRow(caption, e);
    return e;
}

// The postal code field shows its "-" even when nothing was typed.
QString kod_z_pola(const QLineEdit* e)
{
    // With the 99-999 mask, an untouched field returns only the separator, so a text of just - is
    // stored as empty. A partly typed code is kept as it stands.
    const QString t = e->text();
    return t.trimmed() == QStringLiteral("-") ? QString() : t;
}

} // namespace

Tkthprz_detail_frm::Tkthprz_detail_frm(AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("kthprz_detail_frm"));
    setWindowTitle(QStringLiteral("Kontrahent -  karta"));

    m_zakladki = new QTabWidget;
    m_zakladki->setObjectName(QStringLiteral("PageControl1"));

    // ---- Podstawowe
    auto* podstawowe = new QWidget;
    auto* fp = new QFormLayout(podstawowe);
    m_skrot = pole(fp, "edtSkrot", QStringLiteral("Skrót"), 100);
    m_nazwa = pole(fp, "edtNazwa", QStringLiteral("Nazwa"), 150);
    m_adres = pole(fp, "edtAdres", QStringLiteral("Adres"), 100);
    m_kod = pole(fp, "edtKod", QStringLiteral("Kod Poczt."));
    // The mask admits digits only, in the form 99-999.
    m_kod->setInputMask(QStringLiteral("99-999"));
    m_kod->setMaximumWidth(90);
    m_miasto = pole(fp, "edtMiasto", QStringLiteral("Miasto"));
    m_nip = pole(fp, "edtNip", QStringLiteral("Nip"), 19);
    m_regon = pole(fp, "edtRegon", QStringLiteral("Regon"));
    auto* mapa = przycisk("btnMapa", QStringLiteral("Pokaż na mapie"));
    auto* wierszMapy = new QHBoxLayout;
    wierszMapy->addWidget(mapa);
    wierszMapy->addStretch(1);
    fp->addRow(QString(), wierszMapy);
    m_zakladki->addTab(podstawowe, QStringLiteral("Podstawowe"));

    // ---- Bank
    auto* bank = new QWidget;
    auto* lb = new QVBoxLayout(bank);
    auto* przyciskiRach = new QHBoxLayout;
    auto* rachDodaj = przycisk("btnRachDodaj", QStringLiteral("Dodaj"));
    auto* rachEdytuj = przycisk("btnRachEdytuj", QStringLiteral("Edytuj"));
    auto* rachUsun = przycisk("btnRachUsun", QStringLiteral("Usuń"));
    auto* rachDomyslny = przycisk("btnRachDomyslny", QStringLiteral("Ustaw domyślny"));
    for (QPushButton* b : {rachDodaj, rachEdytuj, rachUsun, rachDomyslny})
        przyciskiRach->addWidget(b);
    przyciskiRach->addStretch(1);
    // The four columns follow KolumnaRachunku, and the model is parented to the dialog.
    m_rachunkiModel = new QStandardItemModel(0, 4, this);
    m_rachunki = new QTableView;
    m_rachunki->setObjectName(QStringLiteral("gridRachunki"));
    m_rachunki->setModel(m_rachunkiModel);
    // Styled after the model is set, because the header labels and column widths act on that
    // model's columns.
    grid_styl_rachunki();
    lb->addLayout(przyciskiRach);
    lb->addWidget(m_rachunki, 1);
    m_zakladki->addTab(bank, QStringLiteral("Bank"));

    // ---- Kontakt
    auto* kontakt = new QWidget;
    auto* lk = new QVBoxLayout(kontakt);
    auto* fk = new QFormLayout;
    m_telefon1 = pole(fk, "edtTelefon1", QStringLiteral("Telefon 1"));
    m_telefon2 = pole(fk, "edtTelefon2", QStringLiteral("Telefon 2"));
    m_fax = pole(fk, "edtFax", QStringLiteral("Fax"));
    m_email = pole(fk, "edtEmail", QStringLiteral("Email"));
    m_www = pole(fk, "edtWww", QStringLiteral("WWW"));
    lk->addLayout(fk);
    auto* osoby = new QGroupBox(QStringLiteral("Kontakt - osoby"));
    osoby->setObjectName(QStringLiteral("gbOsoby"));
    auto* fo = new QFormLayout(osoby);
    m_osoba1 = pole(fo, "edtOsoba1", QStringLiteral(" Nazwisko"));
    m_telOsoba1 = pole(fo, "edtTelOsoba1", QStringLiteral("Tel.Kom."));
    m_emailOsoba1 = pole(fo, "edtEmailOsoba1", QStringLiteral("Email"));
    m_osoba2 = pole(fo, "edtOsoba2", QStringLiteral(" Nazwisko"));
    m_telOsoba2 = pole(fo, "edtTelOsoba2", QStringLiteral("Tel.Kom."));
    m_emailOsoba2 = pole(fo, "edtEmailOsoba2", QStringLiteral("Email"));
    lk->addWidget(osoby);
    lk->addStretch(1);
    m_zakladki->addTab(kontakt, QStringLiteral("Kontakt"));

    // ---- Notatki
    m_notatki = new QPlainTextEdit;
    m_notatki->setObjectName(QStringLiteral("memNotatki"));
    m_zakladki->addTab(m_notatki, QStringLiteral("Notatki"));

    // ---- Ochrona danych osobowych
    auto* odo = new QWidget;
    auto* lo = new QVBoxLayout(odo);
    m_zgodaUdostepnianie = new QCheckBox(QStringLiteral("Zgoda na udostępnianie danych"));
    m_zgodaUdostepnianie->setObjectName(QStringLiteral("chkZgodaUdostepnianie"));
    m_zgodaPrzetwarzanie = new QCheckBox(QStringLiteral("Zgoda na przetwarzanie danych w celach markretingowych"));
    m_zgodaPrzetwarzanie->setObjectName(QStringLiteral("chkZgodaPrzetwarzanie"));
    lo->addWidget(m_zgodaUdostepnianie);
    lo->addWidget(m_zgodaPrzetwarzanie);
    auto* zrodlo = new QGroupBox(QStringLiteral("Źródło danych"));
    zrodlo->setObjectName(QStringLiteral("gbZrodlo"));
    auto* fz = new QFormLayout(zrodlo);
    m_zdNazwa = pole(fz, "edtZdNazwa", QStringLiteral("Nazwa"), 50);
    m_zdAdres = pole(fz, "edtZdAdres", QStringLiteral("Adres"), 50);
    m_zdKod = pole(fz, "edtZdKod", QStringLiteral("Kod poczt."), 50);
    m_zdMiejscowosc = pole(fz, "edtZdMiejscowosc", QStringLiteral("Miejscowość"), 50);
    lo->addWidget(zrodlo);
    auto* audyt = new QGroupBox(QStringLiteral("Wprowadzanie, modyfikacja danych"));
    audyt->setObjectName(QStringLiteral("gbAudyt"));
    auto* fa = new QFormLayout(audyt);
    m_dodal = pole(fa, "edtDodal", QStringLiteral("Wprowadził"));
    m_dataDodania = pole(fa, "edtDataDodania", QStringLiteral("Data wprowadzenia"));
    m_edytowal = pole(fa, "edtEdytowal", QStringLiteral("Modyfikował"));
    m_dataEdycji = pole(fa, "edtDataEdycji", QStringLiteral("Data Modyfikacji"));
    // The audit fields are filled only by dsp_data and never read back by save_data.
    for (QLineEdit* e : {m_dodal, m_dataDodania, m_edytowal, m_dataEdycji})
        e->setReadOnly(true);
    lo->addWidget(audyt);
    auto* drukujBtn = przycisk("btnDrukuj", QStringLiteral("Drukuj [F8]"));
    auto* wiersz = new QHBoxLayout;
    wiersz->addWidget(drukujBtn);
    wiersz->addStretch(1);
    lo->addLayout(wiersz);
    lo->addStretch(1);
    m_zakladki->addTab(odo, QStringLiteral("Ochrona danych osobowych"));

    auto* zapiszBtn = przycisk("btnZapisz", QStringLiteral("Zapisz [CTRL+ENTER]"));
    auto* wyjdzBtn = przycisk("btnWyjdz", QStringLiteral("Wyjdź [ESC]"));
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    przyciski->addWidget(zapiszBtn);
    przyciski->addWidget(wyjdzBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_zakladki, 1);
    layout->addLayout(przyciski);
    resize(620, 480);

    bez_klawiszy_dialogu(this);
    // Both the main Enter and the keypad Enter save.
    for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(k, this), &QShortcut::activated, this, &Tkthprz_detail_frm::zapisz);
    // Escape closes without saving, like the Wyjdź button.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QDialog::reject);
    connect(zapiszBtn, &QPushButton::clicked, this, &Tkthprz_detail_frm::zapisz);
    connect(wyjdzBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(mapa, &QPushButton::clicked, this, &Tkthprz_detail_frm::pokaz_mape);
    connect(drukujBtn, &QPushButton::clicked, this, &Tkthprz_detail_frm::drukuj);
    connect(rachDodaj, &QPushButton::clicked, this, &Tkthprz_detail_frm::dodaj_rachunek);
    connect(rachEdytuj, &QPushButton::clicked, this, &Tkthprz_detail_frm::edytuj_rachunek);
    connect(rachUsun, &QPushButton::clicked, this, &Tkthprz_detail_frm::usun_rachunek_kth);
    connect(rachDomyslny, &QPushButton::clicked, this, &Tkthprz_detail_frm::ustaw_domyslny);

    // Fills the controls from the default m_kth until set_kthData gives the card.
    dsp_data();
}

void Tkthprz_detail_frm::set_kthData(const TPrzKth& k)
{
    // The card is copied; edits stay in the dialog until zapisz stores them.
    m_kth = k;
    dsp_data();
}

void Tkthprz_detail_frm::dsp_data()
{
    // A card without a key is shown from an empty TPrzKth, so whatever else m_kth holds is not
    // displayed.
    const bool jest = m_kth.ID1 != 0;
    const TPrzKth pusty;
    const TPrzKth& k = jest ? m_kth : pusty;
    m_skrot->setText(k.skrot);
    m_nazwa->setText(k.nazwa);
    m_adres->setText(k.ulica);
    m_kod->setText(k.kod);
    m_miasto->setText(k.Miejscowosc);
    m_nip->setText(k.nip);
    m_regon->setText(k.Regon);
    m_telefon1->setText(k.Telefon1);
    m_telefon2->setText(k.Telefon2);
    m_fax->setText(k.Telefax);
    m_email->setText(k.email);
    m_www->setText(k.www);
    m_osoba1->setText(k.imienazwiskoosoba1);
    m_telOsoba1->setText(k.telefonosoba1);
    m_emailOsoba1->setText(k.emailosoba1);
    m_osoba2->setText(k.imienazwiskoosoba2);
    m_telOsoba2->setText(k.telefonosoba2);
    m_emailOsoba2->setText(k.emailosoba2);
    m_notatki->setPlainText(k.notatki);
    // Only the value 1 counts as consent; any other number shows unticked.
    m_zgodaUdostepnianie->setChecked(k.giodo_zgoda_udostepnianie == 1);
    m_zgodaPrzetwarzanie->setChecked(k.giodo_zgoda_przetwarzanie == 1);
    m_zdNazwa->setText(k.giodo_zd_nazwa);
    m_zdAdres->setText(k.giodo_zd_adres);
    m_zdKod->setText(k.giodo_zd_kod_poczt);
    m_zdMiejscowosc->setText(k.giodo_zd_miejscowosc);

    // The audit fields are cleared first, so a new card shows none of the previous card's values.
    m_dodal->clear();
    m_dataDodania->clear();
    m_edytowal->clear();
    m_dataEdycji->clear();
    if (jest) {
        const QString dodano = k.dataDodania.toString(kFormatAudytu);
        const QString edytowano = k.dataEdycji.toString(kFormatAudytu);
        m_dodal->setText(k.dodal);
        m_dataDodania->setText(dodano);
        // The modification pair is shown only when it differs from the creation pair, at minute
        // precision or by user. A card edited by its author in the same minute it was added shows
        // no modification.
        if (edytowano != dodano || k.edytowal != k.dodal) {
            m_edytowal->setText(k.edytowal);
            m_dataEdycji->setText(edytowano);
        }
    }
    // The account grid follows the card, so a changed key reloads its accounts.
    odswiez_rachunki();
}

void Tkthprz_detail_frm::save_data()
{
    m_kth.skrot = m_skrot->text();
    m_kth.nazwa = m_nazwa->text();
    m_kth.ulica = m_adres->text();
    // The postal code passes through kod_z_pola, so an untouched mask stores an empty code.
    m_kth.kod = kod_z_pola(m_kod);
    m_kth.Miejscowosc = m_miasto->text();
    m_kth.nip = m_nip->text();
    m_kth.Regon = m_regon->text();
    m_kth.Telefon1 = m_telefon1->text();
    m_kth.Telefon2 = m_telefon2->text();
    m_kth.Telefax = m_fax->text();
    m_kth.email = m_email->text();
    m_kth.www = m_www->text();
    m_kth.imienazwiskoosoba1 = m_osoba1->text();
    m_kth.telefonosoba1 = m_telOsoba1->text();
    m_kth.emailosoba1 = m_emailOsoba1->text();
    m_kth.imienazwiskoosoba2 = m_osoba2->text();
    m_kth.telefonosoba2 = m_telOsoba2->text();
    m_kth.emailosoba2 = m_emailOsoba2->text();
    m_kth.notatki = m_notatki->toPlainText();
    // Consents are stored as 1 or 0.
    m_kth.giodo_zgoda_udostepnianie = m_zgodaUdostepnianie->isChecked() ? 1 : 0;
    m_kth.giodo_zgoda_przetwarzanie = m_zgodaPrzetwarzanie->isChecked() ? 1 : 0;
    m_kth.giodo_zd_nazwa = m_zdNazwa->text();
    m_kth.giodo_zd_adres = m_zdAdres->text();
    m_kth.giodo_zd_kod_poczt = m_zdKod->text();
    m_kth.giodo_zd_miejscowosc = m_zdMiejscowosc->text();
    // The old account fields have no control; they only lose their surrounding blanks.
    m_kth.W_banku1 = m_kth.W_banku1.trimmed();
    m_kth.Rachunek1 = m_kth.Rachunek1.trimmed();
    m_kth.W_banku2 = m_kth.W_banku2.trimmed();
    m_kth.Rachunek2 = m_kth.Rachunek2.trimmed();
}

bool Tkthprz_detail_frm::zapisz_kartoteke()
{
    // A failed insert must not leave a key behind that names no row.
    TPrzKth k = m_kth;
    if (!m_ctx.dw || !m_ctx.dw->save_przkth_data(k))
        return false;
    m_kth = k;
    return true;
}

void Tkthprz_detail_frm::zapisz()
{
    // The short name is the only field checked. On refusal nothing is copied out of the controls.
    if (m_skrot->text().trimmed().isEmpty()) {
        MessageService::warning(this, QStringLiteral("Pole Skrót musi byc wypelnione"), kTytulBledu);
        return;
    }
    save_data();
    // When the save fails the dialog stays open with the user's edits.
    if (!zapisz_kartoteke())
        return;
    accept();
}

QUrl Tkthprz_detail_frm::adres_mapy(const QString& ulica, const QString& kod, const QString& miasto)
{
    // Each part is percent-encoded as UTF-8 and the parts are joined with +, so a blank part
    // leaves two plus signs together. Example: ulica A 1, an empty code and miasto B give
    // q=A%201++B.
    const QByteArray q = QUrl::toPercentEncoding(ulica) + '+' + QUrl::toPercentEncoding(kod) + '+'
                         + QUrl::toPercentEncoding(miasto);
    return QUrl::fromEncoded("https://maps.google.com/maps?q=" + q, QUrl::StrictMode);
}

void Tkthprz_detail_frm::pokaz_mape()
{
    // As typed; whether a browser opened is not our concern.
    otworz_dokument(QString::fromLatin1(adres_mapy(m_adres->text(), kod_z_pola(m_kod), m_miasto->text())
                                            .toEncoded()));
}

void Tkthprz_detail_frm::drukuj()
{
    // The controls are copied into m_kth without storing them, so the printout includes unsaved
    // edits. Nothing is printed when no print handler is set.
    save_data();
    if (m_ctx.okna.drukuj_dane_osobowe)
        m_ctx.okna.drukuj_dane_osobowe(this, {m_kth});
}

// ---- Accounts

void Tkthprz_detail_frm::grid_styl_rachunki()
{
    // The second header is left blank; that column shows the default-account icon.
    m_rachunkiModel->setHorizontalHeaderLabels(
        {QStringLiteral("Lp."), QString(), QStringLiteral("Bank (nazwa)"), QStringLiteral("Rachunek")});
    m_rachunki->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rachunki->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rachunki->setSelectionMode(QAbstractItemView::SingleSelection);
    m_rachunki->verticalHeader()->hide();
    m_rachunki->setColumnWidth(RLp, 30);
    m_rachunki->setColumnWidth(RDomyslny, 30);
    m_rachunki->setColumnWidth(RBank, 150);
    // The account column is at least 300 pixels wide, and wider when szerokosc_rachunku asks for
    // more.
    m_rachunki->setColumnWidth(RRachunek, qMax(300, szerokosc_rachunku(m_rachunki)));
    m_rachunki->horizontalHeader()->setStretchLastSection(true);
}

void Tkthprz_detail_frm::odswiez_rachunki(int rach_id)
{
    // Clearing first means a card without a key, or with no data layer, shows an empty grid.
    m_rachunkiModel->removeRows(0, m_rachunkiModel->rowCount());
    QList<TRachBank> lista;
    // A card without a key has no accounts (rows of owner 0 belong to nobody).
    if (m_ctx.dw && m_kth.ID1 != 0)
        m_ctx.dw->get_rachbank_where(lista, QStringLiteral("WHERE rach_kontrah_id = ?"),
                                     TdataWspolne::RachunkiKontrahentow, {m_kth.ID1});
    // The first account becomes current unless rach_id matches a row. With no accounts, no row is
    // selected.
    int biezacy = lista.isEmpty() ? -1 : 0;
    for (int i = 0; i < lista.size(); ++i) {
        const TRachBank& r = lista.at(i);
        auto* lp = new QStandardItem(QString::number(i + 1));
        // The key rides on the Lp cell because the grid shows no key column.
        lp->setData(r.rach_id, RolaRachId);
        auto* domyslny = new QStandardItem;
        domyslny->setIcon(ikona_domyslnego(r.rach_domyslny == 1));
        domyslny->setData(r.rach_domyslny, Qt::UserRole);
        m_rachunkiModel->appendRow({lp, domyslny, new QStandardItem(r.rach_wbanku), new QStandardItem(r.rach_rachunek)});
        if (r.rach_id == rach_id)
            biezacy = i;
    }
    // The current cell is set in the bank column, which selects the whole row under SelectRows.
    if (biezacy >= 0)
        m_rachunki->setCurrentIndex(m_rachunkiModel->index(biezacy, RBank));
}

int Tkthprz_detail_frm::biezacy_rachunek() const
{
    const QModelIndex i = m_rachunki->currentIndex();
    // The key is read from the Lp cell of the current row, whatever column is current. 0 means no
    // account is current.
    return i.isValid() ? m_rachunkiModel->index(i.row(), RLp).data(RolaRachId).toInt() : 0;
}

void Tkthprz_detail_frm::dodaj_rachunek()
{
    if (!m_ctx.dw)
        return;
    // Accounts need an owner key, so a new card must be saved first. The user may decline, and an
    // empty short name stops before anything is saved.
    if (m_kth.ID1 == 0) {
        if (!MessageService::question(this, QStringLiteral("Zapisywanie kartoteki"),
                                      QStringLiteral("Przed dodaniem konta muszę zapisać kartotekę kontrahenta - zapisać ?")))
            return;
        if (m_skrot->text().trimmed().isEmpty()) {
            MessageService::warning(this, QStringLiteral("Przynajmniej pole Skrót musi zostać wypełnione"));
            m_zakladki->setCurrentIndex(0);
            m_skrot->setFocus();
            return;
        }
        save_data();
        if (!zapisz_kartoteke())
            return;
        // Shows the card again, so the audit fields and the account grid reflect the new key.
        dsp_data();
    }
    TRachBank nowy;
    // The account dialog starts with its owner already set to this card.
    nowy.rach_kontrah_id = m_kth.ID1;
    TfrmRachunekBankowyDetail okno(m_ctx, this);
    okno.set_rachbank(nowy);
    if (DialogRunner::exec(okno) != QDialog::Accepted)
        return;
    TRachBank r = okno.get_rachbank();
    // The owner is set again after the dialog, so the account stays with this card whatever the
    // dialog returns.
    r.rach_kontrah_id = m_kth.ID1;
    zapisz_rachunek(*m_ctx.dw, r, TdataWspolne::RachunkiKontrahentow);
    // Reloads the grid and makes the saved account current when its key matches a row; otherwise
    // the first row is current.
    odswiez_rachunki(r.rach_id);
}

void Tkthprz_detail_frm::edytuj_rachunek()
{
    const int id = biezacy_rachunek();
    // Nothing happens without a data layer or a current account.
    if (!m_ctx.dw || m_rachunkiModel->rowCount() == 0 || id == 0)
        return;
    // The account is read again from the database by key, rather than from the grid cells, which
    // hold only the bank and the number.
    TRachBank r = m_ctx.dw->get_rachbank_for_id(id, TdataWspolne::RachunkiKontrahentow);
    r.rach_kontrah_id = m_kth.ID1;
    TfrmRachunekBankowyDetail okno(m_ctx, this);
    okno.set_rachbank(r);
    if (DialogRunner::exec(okno) != QDialog::Accepted)
        return;
    r = okno.get_rachbank();
    r.rach_kontrah_id = m_kth.ID1;
    zapisz_rachunek(*m_ctx.dw, r, TdataWspolne::RachunkiKontrahentow);
    // The edited account stays current after the reload.
    odswiez_rachunki(id);
}

void Tkthprz_detail_frm::usun_rachunek_kth()
{
    const int id = biezacy_rachunek();
    if (!m_ctx.dw || m_rachunkiModel->rowCount() == 0 || id == 0)
        return;
    if (MessageService::question(this, QStringLiteral("Usuwanie rachunku"),
                                 QStringLiteral("Czy na pewno chcesz usunąć rachunek  ?")))
        usun_rachunek(*m_ctx.dw, id, TdataWspolne::RachunkiKontrahentow);
    else
        ustal_jedyny_domyslny(*m_ctx.dw, m_kth.ID1, TdataWspolne::RachunkiKontrahentow);
    // After a delete the old key matches no row, so the first account becomes current.
    odswiez_rachunki(id);
}

void Tkthprz_detail_frm::ustaw_domyslny()
{
    if (!m_ctx.dw)
        return;
    // A default account is tied to the owner key, so an unsaved card is refused with a notice.
    if (m_kth.ID1 == 0) {
        MessageService::info(this, QStringLiteral("Zapisz bieżącą firmę"));
        return;
    }
    const int id = biezacy_rachunek();
    if (id == 0)
        return;
    // The data layer sets this account as the card's default, and the reload moves the default
    // icon to it.
    ustaw_domyslny_rachunek(*m_ctx.dw, id, m_kth.ID1, TdataWspolne::RachunkiKontrahentow);
    odswiez_rachunki(id);
}
