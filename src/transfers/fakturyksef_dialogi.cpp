/*
 * Holds two dialogs built on KSeF invoices and tokens. FakturyKsefPrzelewyDialog shows the chosen
 * invoices in a table, with a split-payment box in each row and an account chooser where an
 * invoice offers more than one account. Any change there, or in the date and grouping options,
 * rebuilds the plan through zaplanuj_przelewy_z_faktur and shows it as HTML, and m_plan keeps the
 * latest plan. TokenKsefDialog picks an own company and saves, replaces or removes its KSeF token
 * through the tokenksef functions, keyed by the company's NIP. It reads the stored state again
 * after each step.
 */
#include "fakturyksef_dialogi.h"

#include "fakturyksef_model.h"
#include "przelewmodel.h"

#include "ksef/tokenksef.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// An empty or blank code counts as PLN; any other code is trimmed and upper-cased, so " eur"
// becomes "EUR".
QString waluta(const QString& w)
{
    return w.trimmed().isEmpty() ? QStringLiteral("PLN") : w.trimmed().toUpper();
}

// Compares the normalized code, so an invoice with no currency counts as one in złoty.
bool zlotowki(const TFakturaKsef& f)
{
    return waluta(f.waluta) == QLatin1String("PLN");
}

} // namespace

// Warning shown by TokenKsefDialog once a token can only be kept in memory.
QString uwaga_bez_schowka()
{
    return QStringLiteral("Brak magazynu haseł: token będzie pamiętany tylko do zamknięcia programu");
}

// ---- FakturyKsefPrzelewyDialog

FakturyKsefPrzelewyDialog::FakturyKsefPrzelewyDialog(const QList<TFakturaKsef>& faktury, DaneDoPrzelewow dane,
                                                     const QDate& dzis, QWidget* parent)
    : QDialog(parent)
    , m_faktury(faktury)
    , m_dane(std::move(dane))
    , m_dzis(dzis)
{
    setObjectName(QStringLiteral("FakturyKsefPrzelewy"));
    setWindowTitle(QStringLiteral("Utwórz przelewy z faktur"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    auto* daty = new QGroupBox(QStringLiteral("Faktury po terminie płatności"));
    m_naDzis = new QRadioButton(QStringLiteral("przelew z datą dzisiejszą"));
    m_naDzis->setObjectName(QStringLiteral("na_dzis_rb"));
    m_naTermin = new QRadioButton(QStringLiteral("przelew z datą terminu płatności"));
    m_naTermin->setObjectName(QStringLiteral("na_termin_rb"));
    // By default, overdue invoices get today's date.
    m_naDzis->setChecked(true);
    auto* datyL = new QHBoxLayout(daty);
    datyL->addWidget(m_naDzis);
    datyL->addWidget(m_naTermin);
    datyL->addStretch(1);

    m_grupuj = new QCheckBox(QStringLiteral("Faktury jednego sprzedawcy bez podzielonej płatności jednym przelewem"));
    m_grupuj->setObjectName(QStringLiteral("grupuj_chk"));

    // One row per invoice in m_faktury order: row i is m_faktury.at(i), and mpp, rachunek and
    // opcje all rely on that.
    m_tabela = new QTableWidget(int(m_faktury.size()), LiczbaKolumn);
    m_tabela->setObjectName(QStringLiteral("faktury_tbl"));
    m_tabela->setHorizontalHeaderLabels({QStringLiteral("MPP"), QStringLiteral("Numer faktury"),
                                         QStringLiteral("Sprzedawca"), QStringLiteral("Do zapłaty"),
                                         QStringLiteral("Rachunek")});
    m_tabela->verticalHeader()->hide();
    m_tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabela->horizontalHeader()->setSectionResizeMode(KolSprzedawca, QHeaderView::Stretch);
    for (int i = 0; i < m_faktury.size(); ++i) {
        const TFakturaKsef& f = m_faktury.at(i);
        auto* mpp = new QCheckBox;
        // Required split payment stays ticked; a foreign currency is never paid so.
        mpp->setChecked(f.mpp != 0);
        // The box can be changed only for a złoty invoice that does not require split payment. A
        // foreign-currency invoice stays unticked and locked.
        mpp->setEnabled(f.mpp == 0 && zlotowki(f));
        mpp->setToolTip(f.mpp ? QStringLiteral("Faktura wymaga podzielonej płatności")
                              : zlotowki(f) ? QStringLiteral("Zapłać tę fakturę podzieloną płatnością")
                                            : QStringLiteral("Podzielona płatność tylko w złotych"));
        // The checkbox sits in a zero-margin holder that centres it, which is why mpp() looks it
        // up with findChild.
        auto* komorka = new QWidget;
        auto* kl = new QHBoxLayout(komorka);
        kl->setContentsMargins(0, 0, 0, 0);
        kl->setAlignment(Qt::AlignCenter);
        kl->addWidget(mpp);
        m_tabela->setCellWidget(i, KolMpp, komorka);
        connect(mpp, &QCheckBox::toggled, this, &FakturyKsefPrzelewyDialog::przelicz);

        m_tabela->setItem(i, KolNumer, new QTableWidgetItem(f.numer));
        m_tabela->setItem(i, KolSprzedawca, new QTableWidgetItem(f.sprzedawca_nazwa));
        // Shows the amount still left to pay, in groups, with its normalized currency.
        auto* kwota = new QTableWidgetItem(kwota_z_grupami(f.pozostalo) + u' ' + waluta(f.waluta));
        kwota->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_tabela->setItem(i, KolKwota, kwota);
        const QList<TRachunekKsef> rachunki = rachunki_do_wyboru(f);
        // A chooser appears only with two or more accounts. The item data is the bare number, so
        // opcje gets it without the bank name.
        if (rachunki.size() > 1) {
            auto* wybor = new QComboBox;
            for (const TRachunekKsef& r : rachunki)
                wybor->addItem(r.bank.isEmpty() ? r.numer : r.numer + QStringLiteral("  (") + r.bank + u')', r.numer);
            m_tabela->setCellWidget(i, KolRachunek, wybor);
            connect(wybor, &QComboBox::currentIndexChanged, this, &FakturyKsefPrzelewyDialog::przelicz);
        } else {
            // With one account or none the cell is plain text, empty when there is none. opcje
            // adds no account choice for such a row.
            m_tabela->setItem(i, KolRachunek, new QTableWidgetItem(rachunki.isEmpty() ? QString() : rachunki.first().numer));
        }
    }
    m_tabela->resizeColumnsToContents();
    m_tabela->horizontalHeader()->setSectionResizeMode(KolSprzedawca, QHeaderView::Stretch);

    m_podglad = new QTextBrowser;
    m_podglad->setObjectName(QStringLiteral("podglad_txt"));
    // Links are not followed, so a click cannot replace the preview.
    m_podglad->setOpenLinks(false);

    auto* przyciski = new QDialogButtonBox;
    // Enabled or disabled by przelicz, depending on whether the plan holds any transfer.
    m_utworz = przyciski->addButton(QStringLiteral("Utwórz przelewy"), QDialogButtonBox::AcceptRole);
    m_utworz->setObjectName(QStringLiteral("utworz_btn"));
    QPushButton* anuluj = przyciski->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    anuluj->setObjectName(QStringLiteral("anuluj_btn"));
    connect(przyciski, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* l = new QVBoxLayout(this);
    l->addWidget(daty);
    l->addWidget(m_grupuj);
    l->addWidget(new QLabel(QStringLiteral("Zaznaczone faktury (MPP: zapłać podzieloną płatnością; rachunek: gdy faktura podaje kilka)")));
    l->addWidget(m_tabela, 2);
    l->addWidget(new QLabel(QStringLiteral("Co powstanie:")));
    l->addWidget(m_podglad, 3);
    l->addWidget(przyciski);
    resize(980, 680);

    connect(m_naDzis, &QRadioButton::toggled, this, &FakturyKsefPrzelewyDialog::przelicz);
    connect(m_grupuj, &QCheckBox::toggled, this, &FakturyKsefPrzelewyDialog::przelicz);
    // First run, so the preview and the button match the table before the dialog is shown.
    przelicz();
}

int FakturyKsefPrzelewyDialog::wiersz(const QString& klucz) const
{
    // Linear search over the invoices; the first match wins, and -1 means no invoice has that key.
    for (int i = 0; i < m_faktury.size(); ++i)
        if (m_faktury.at(i).klucz == klucz)
            return i;
    return -1;
}

QCheckBox* FakturyKsefPrzelewyDialog::mpp(int wiersz) const
{
    QWidget* w = m_tabela->cellWidget(wiersz, KolMpp);
    // nullptr when the cell holds no widget.
    return w ? w->findChild<QCheckBox*>() : nullptr;
}

QComboBox* FakturyKsefPrzelewyDialog::rachunek(int wiersz) const
{
    // nullptr for rows that hold a text item instead of a chooser.
    return qobject_cast<QComboBox*>(m_tabela->cellWidget(wiersz, KolRachunek));
}

OpcjePrzelewowZFaktur FakturyKsefPrzelewyDialog::opcje() const
{
    OpcjePrzelewowZFaktur o;
    o.dzis = m_dzis;
    o.przeterminowaneNaDzis = m_naDzis->isChecked();
    o.grupuj = m_grupuj->isChecked();
    for (int i = 0; i < m_faktury.size(); ++i) {
        const TFakturaKsef& f = m_faktury.at(i);
        // o.mpp holds only choices made in the boxes that can be changed. Invoices that require
        // split payment never enter it.
        if (f.mpp == 0 && mpp(i) && mpp(i)->isChecked())
            o.mpp.insert(f.klucz);
        // Only rows with a chooser add an entry, keyed by the invoice key.
        if (QComboBox* r = rachunek(i))
            o.rachunki.insert(f.klucz, r->currentData().toString());
    }
    return o;
}

void FakturyKsefPrzelewyDialog::przelicz()
{
    // The plan is always rebuilt from scratch from the current table and options.
    m_plan = zaplanuj_przelewy_z_faktur(m_faktury, opcje(), m_dane);
    // Amounts are added per normalized currency, so PLN and EUR totals stay apart. For example,
    // 100 and 50 PLN and 20 EUR give two totals, 150 PLN and 20 EUR.
    QMap<QString, Money> suma;
    for (const PrzelewZFaktur& z : std::as_const(m_plan.przelewy))
        suma[waluta(z.przelew.waluta)] += z.przelew.kwota_money;

    QString html;
    html += QStringLiteral("<p><b>Przelewy do utworzenia: %1</b>").arg(m_plan.przelewy.size());
    if (!m_plan.przelewy.isEmpty())
        html += QStringLiteral("<b> na kwotę %1</b>").arg(sumy_walut(suma).toHtmlEscaped());
    html += QStringLiteral(" (niezatwierdzone, trafią do listy przelewów)</p>");
    if (!m_plan.przelewy.isEmpty()) {
        html += QStringLiteral("<table cellspacing='0' cellpadding='3'>");
        for (const PrzelewZFaktur& z : std::as_const(m_plan.przelewy)) {
            const TPrzelew& p = z.przelew;
            // Names and titles are HTML-escaped; the date and amount are formatted by the code
            // itself.
            html += QStringLiteral("<tr><td>%1</td><td>%2</td><td align='right'>&nbsp;&nbsp;%3 %4&nbsp;&nbsp;</td><td>%5%6</td></tr>")
                        .arg(p.data.date().toString(QStringLiteral("yyyy-MM-dd")), p.dost_nazwa.toHtmlEscaped(),
                             kwota_z_grupami(p.kwota_money), waluta(p.waluta),
                             p.mpp ? QStringLiteral("<b>MPP</b> ") : QString(), p.tytulem.toHtmlEscaped());
        }
        html += QStringLiteral("</table>");
    }
    if (!m_plan.nowiKontrahenci.isEmpty()) {
        QStringList nazwy;
        for (const NowyKontrahent& n : std::as_const(m_plan.nowiKontrahenci))
            nazwy << n.kontrahent.nazwa.toHtmlEscaped();
        html += QStringLiteral("<p>Nowi kontrahenci w kartotece: %1</p>").arg(nazwy.join(QStringLiteral(", ")));
    }
    if (!m_plan.pominiete.isEmpty()) {
        html += QStringLiteral("<p style='color:#b00000'><b>Pominięte faktury: %1</b></p><ul>").arg(m_plan.pominiete.size());
        for (const FakturaPominieta& p : std::as_const(m_plan.pominiete))
            html += QStringLiteral("<li>%1 (%2): %3</li>")
                        .arg(p.numer.toHtmlEscaped(), p.sprzedawca.toHtmlEscaped(), p.powod.toHtmlEscaped());
        html += QStringLiteral("</ul>");
    }
    if (!m_plan.uwagi.isEmpty()) {
        html += QStringLiteral("<p><b>Uwagi:</b></p><ul>");
        for (const UwagaDoPrzelewu& u : std::as_const(m_plan.uwagi))
            html += QStringLiteral("<li>%1: %2</li>").arg(u.numer.toHtmlEscaped(), u.tresc.toHtmlEscaped());
        html += QStringLiteral("</ul>");
    }
    m_podglad->setHtml(html);
    // An empty plan disables the accept button, so the dialog cannot be accepted with nothing to
    // create.
    m_utworz->setEnabled(!m_plan.przelewy.isEmpty());
}

// ---- TokenKsefDialog

TokenKsefDialog::TokenKsefDialog(const QList<TPrzKth>& firmy, int wybrana, QWidget* parent)
    : QDialog(parent)
    , m_firmy(firmy)
{
    setObjectName(QStringLiteral("TokenKsef"));
    setWindowTitle(QStringLiteral("Token KSeF"));

    m_firma = new QComboBox;
    m_firma->setObjectName(QStringLiteral("firma_cmb"));
    for (const TPrzKth& f : m_firmy)
        m_firma->addItem(QStringLiteral("%1 (NIP %2)").arg(f.nazwa, f.nip), f.ID1);
    const int i = m_firma->findData(wybrana);
    m_firma->setCurrentIndex(i >= 0 ? i : 0);

    m_token = new QLineEdit;
    m_token->setObjectName(QStringLiteral("token_edt"));
    // Password echo keeps the pasted token off the screen.
    m_token->setEchoMode(QLineEdit::Password);
    m_token->setPlaceholderText(QStringLiteral("wklej token wygenerowany w KSeF"));
    m_token->setMinimumWidth(420);

    m_stan = new QLabel;
    m_stan->setObjectName(QStringLiteral("stan_lbl"));
    m_uwaga = new QLabel(uwaga_bez_schowka());
    m_uwaga->setObjectName(QStringLiteral("uwaga_lbl"));
    m_uwaga->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_uwaga->setWordWrap(true);
    // Stays hidden until a read or a save reports that no password store is available.
    m_uwaga->hide();

    auto* forma = new QFormLayout;
    forma->addRow(QStringLiteral("Firma własna:"), m_firma);
    forma->addRow(QStringLiteral("Token KSeF:"), m_token);
    forma->addRow(QString(), m_stan);

    auto* zapisz = przycisk(QStringLiteral("zapisz_btn"), QStringLiteral("Zapisz token"));
    m_usun = przycisk(QStringLiteral("usun_btn"), QStringLiteral("Usuń token"));
    auto* zamknij = przycisk(QStringLiteral("zamknij_btn"), QStringLiteral("Zamknij"));
    auto* dol = new QHBoxLayout;
    dol->addWidget(zapisz);
    dol->addWidget(m_usun);
    dol->addStretch(1);
    dol->addWidget(zamknij);

    auto* l = new QVBoxLayout(this);
    l->addLayout(forma);
    l->addWidget(m_uwaga);
    l->addLayout(dol);

    connect(zapisz, &QPushButton::clicked, this, &TokenKsefDialog::zapisz);
    connect(m_usun, &QPushButton::clicked, this, &TokenKsefDialog::usun);
    connect(zamknij, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_firma, &QComboBox::currentIndexChanged, this, &TokenKsefDialog::pokaz_stan);
    pokaz_stan();
}

QString TokenKsefDialog::nip() const
{
    const int i = m_firma->currentIndex();
    // Combo rows line up with m_firmy, so the index picks the company directly; an index out of
    // range gives an empty string.
    return i >= 0 && i < m_firmy.size() ? m_firmy.at(i).nip : QString();
}

void TokenKsefDialog::pokaz_stan()
{
    // Clearing the input on every switch keeps a token typed for one company from being saved for
    // another.
    m_token->clear();
    const OdczytTokenuKsef o = czytaj_token_ksef(nip());
    // Once set, this stays set: after any report of a missing store, the warning remains for the
    // life of the dialog.
    m_bezSchowka = m_bezSchowka || o.bezSchowka;
    m_uwaga->setVisible(m_bezSchowka);
    // A read error is shown instead of the token state.
    if (!o.blad.isEmpty())
        m_stan->setText(o.blad);
    else if (o.token)
        m_stan->setText(o.bezSchowka ? QStringLiteral("Token jest pamiętany do zamknięcia programu. Wpisz nowy, aby go zastąpić.")
                                     : QStringLiteral("Token jest zapisany w magazynie haseł. Wpisz nowy, aby go zastąpić."));
    else
        m_stan->setText(QStringLiteral("Ta firma nie ma tokenu KSeF."));
    // Removing is possible only when a token was actually read.
    m_usun->setEnabled(o.token.has_value());
}

void TokenKsefDialog::zapisz()
{
    // Surrounding whitespace is dropped; blank input only warns and puts the focus back in the
    // edit.
    const QString t = m_token->text().trimmed();
    if (t.isEmpty()) {
        MessageService::warning(this, QStringLiteral("Wpisz token KSeF."));
        m_token->setFocus();
        return;
    }
    const ZapisTokenuKsef z = zapisz_token_ksef(nip(), t);
    // The typed token is cleared whether or not the save worked.
    m_token->clear();
    if (!z.zapisany) {
        MessageService::error(this, QStringLiteral("Nie zapisano tokenu KSeF: %1").arg(z.blad));
        return;
    }
    m_bezSchowka = m_bezSchowka || z.bezSchowka;
    // Reads the token again, so the label shows where it is now kept.
    pokaz_stan();
}

void TokenKsefDialog::usun()
{
    // Asks first; declining leaves the token untouched.
    if (!MessageService::question(this, QStringLiteral("Token KSeF"),
                                  QStringLiteral("Usunąć token KSeF firmy %1?").arg(m_firma->currentText()),
                                  MessageKind::Question, true))
        return;
    QString blad;
    if (!usun_token_ksef(nip(), &blad))
        MessageService::error(this, QStringLiteral("Nie usunięto tokenu KSeF: %1").arg(blad));
    // Reads the state again after both success and failure.
    pokaz_stan();
}
