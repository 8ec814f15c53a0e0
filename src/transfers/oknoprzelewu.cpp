/*
 * Provides the shared dialog under every transfer window, together with small factories for the
 * named fields those windows build. A derived window creates its fields, places them around
 * gorny_rzad and prawe_przyciski, and overrides dsp_data and save_data. On the first show the
 * currencies are loaded, the record is displayed, a new record gets the default company, and a
 * snapshot of the controls is taken to detect unsaved changes when closing. Print, Save and
 * Add-to-cyclic check the amounts, call save_data into fSel_Item, and then validate and store it,
 * putting the old record back on refusal.
 */
#include "transfers/oknoprzelewu.h"

#include "domain/inifile.h"
#include "domain/mpp.h"
#include "domain/nrb.h"
#include "domain/texthelpers.h"
#include "store/datawspolne.h"
#include "transfers/kalkulator.h"
#include "ui/kwotaedit.h"
#include "ui/listy.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"
#include "ui/znacznikrachunku.h"
#include "ui/znaczniki.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QGridLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The "lokalne" section of przel.ini holds each window's print-date switch under its own key.
const QString kPrzelIni = QStringLiteral("przel.ini");
const QString kLokalne = QStringLiteral("lokalne");

QCheckBox* pole_wyboru(const char* name, const QString& caption, bool checked)
{
    auto* c = new QCheckBox(caption);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(checked);
    return c;
}

} // namespace

// The object name matters beyond lookup: stan_kontrolek skips widgets with an empty name.
QLineEdit* pole_przelewu(const char* name)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QLineEdit* ukryte_pole_przelewu(const char* name)
{
    QLineEdit* e = pole_przelewu(name);
    e->setVisible(false);
    return e;
}

// NoInsert stops typed text from being added as a list item; currentText still returns what was
// typed.
QComboBox* lista_przelewu(const char* name, bool edytowalna)
{
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    if (edytowalna) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    return c;
}

QToolButton* przycisk_kont(const char* name)
{
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(b->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    return b;
}

// The label sits in column col and the widget in col+1, spanning span columns. The buddy link lets
// the label's shortcut move focus to the widget.
void wiersz(QGridLayout* g, int row, const QString& caption, QWidget* w, int col, int span)
{
    auto* l = new QLabel(caption);
    l->setBuddy(w);
    g->addWidget(l, row, col);
    g->addWidget(w, row, col + 1, 1, span);
}

// Text that is not an integer yields 0. For example, " 12 " gives 12, while "" and "abc" give 0,
// and callers treat 0 or less as no id.
int id_z_pola(const QLineEdit* e)
{
    bool ok = false;
    const int id = e->text().trimmed().toInt(&ok);
    return ok ? id : 0;
}

// kluczDrukujDate names this window's przel.ini key; komunikatCykliczny decides whether
// do_cyklicznych shows its info message.
OknoPrzelewu::OknoPrzelewu(AppContext& ctx, const QString& kluczDrukujDate, bool komunikatCykliczny, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_kluczDrukujDate(kluczDrukujDate)
    , m_komunikatCykliczny(komunikatCykliczny)
{
    data_edt = new QDateEdit;
    data_edt->setObjectName(QStringLiteral("data_edt"));
    data_edt->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    data_edt->setCalendarPopup(true);
    waluta_cmb = new QComboBox;
    waluta_cmb->setObjectName(QStringLiteral("waluta_cmb"));
    // PLN shows until the currency list and the record's own currency are filled on the first
    // show.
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
    znaczniki_btn = przycisk(QStringLiteral("znaczniki_btn"), QStringLiteral("z"));
    znaczniki_btn->setMaximumWidth(28);

    kwota_edt = new KwotaEdit;
    kwota_edt->setObjectName(QStringLiteral("kwota_edt"));
    kwota_edt->setKalkulator(true);
    kwota_edt->setMaximumWidth(180);
    uwagi_tekst = pole_przelewu("uwagi_tekst");
    uwagi_tekst->setMaxLength(250);

    wyst_nazwa_edt = pole_przelewu("wyst_nazwa_edt");
    wyst_rachunek_edt = pole_przelewu("wyst_rachunek_edt");
    oznacz_rachunek(wyst_rachunek_edt);
    // The hidden id of the issuer, read by id_wystawcy and by the issuer's account list button.
    wyst_id = ukryte_pole_przelewu("wyst_id");
    lista_firm_wlasnych_btn = przycisk(QStringLiteral("lista_firm_wlasnych_btn"), QStringLiteral("Lista [F3]"));
    btnListaKontWyst = przycisk_kont("btnListaKontWyst");

    drukuj_btn = przycisk(QStringLiteral("drukuj_btn"), QStringLiteral("Drukuj [F8]"));
    zapisz_btn = przycisk(QStringLiteral("zapisz_btn"), QStringLiteral("Zapisz [F10]"));
    kalkulator_btn = przycisk(QStringLiteral("kalkulator_btn"), QStringLiteral("Kalkulator [F5]"));
    do_cyklicznych_btn = przycisk(QStringLiteral("do_cyklicznych_btn"), QStringLiteral("Do cyklicznych"));
    wyjscie_btn = przycisk(QStringLiteral("wyjscie_btn"), QStringLiteral("Wyjście [ESC]"));

    // Only the keys named on the window act; Enter presses no default button.
    bez_klawiszy_dialogu(this);

    connect(drukuj_btn, &QPushButton::clicked, this, &OknoPrzelewu::drukuj);
    connect(zapisz_btn, &QPushButton::clicked, this, &OknoPrzelewu::zapisz);
    connect(do_cyklicznych_btn, &QPushButton::clicked, this, &OknoPrzelewu::do_cyklicznych);
    // Exit goes through reject, so unsaved changes are asked about.
    connect(wyjscie_btn, &QPushButton::clicked, this, &QDialog::reject);
    connect(kalkulator_btn, &QPushButton::clicked, this, [this] { uruchom_kalkulator(this); });
    connect(lista_firm_wlasnych_btn, &QPushButton::clicked, this, &OknoPrzelewu::lista_firm);
    connect(btnListaKontWyst, &QToolButton::clicked, this,
            [this] { lista_kont(wyst_id, wyst_rachunek_edt, TdataWspolne::RachunkiFirm); });
    connect(znaczniki_btn, &QPushButton::clicked, this, [this] {
        // The marker description window is optional; without its callback the button does nothing.
        if (m_ctx.okna.opisy_znacznikow)
            m_ctx.okna.opisy_znacznikow(this, 1);
    });

    wypelnij_znaczniki_combo(znacznik_cmb, *m_ctx.ds, 1);
    // Today's date shows until dsp_wspolne puts in the record's date.
    data_edt->setDate(QDate::currentDate());
    bool liczba = false;
    // Only an integer value changes the checkbox. For example, "1" checks it, "0" unchecks it, and
    // "x" leaves it unchecked as built.
    const int drukujDate =
        czytaj_ini(m_ctx.folder, kPrzelIni, kLokalne, m_kluczDrukujDate, QStringLiteral("0")).trimmed().toInt(&liczba);
    if (liczba)
        drukujdate_chbox->setChecked(drukujDate != 0);
}

// Returns a new layout that the caller must add. The widgets themselves are the ones made in the
// constructor.
QBoxLayout* OknoPrzelewu::gorny_rzad()
{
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
    return gora;
}

// The window's extra buttons go between Kalkulator and Do cyklicznych, and Exit is pushed to the
// bottom by the stretch.
QVBoxLayout* OknoPrzelewu::prawe_przyciski(std::initializer_list<QPushButton*> dodatkowe)
{
    auto* prawa = new QVBoxLayout;
    for (QPushButton* b : {drukuj_btn, zapisz_btn, kalkulator_btn})
        prawa->addWidget(b);
    for (QPushButton* b : dodatkowe)
        prawa->addWidget(b);
    prawa->addWidget(do_cyklicznych_btn);
    prawa->addStretch(1);
    prawa->addWidget(wyjscie_btn);
    return prawa;
}

// Each shortcut belongs to the window and is connected with the button as context, so it stops
// acting once the button is gone.
void OknoPrzelewu::klawisze(std::initializer_list<std::pair<Qt::Key, QAbstractButton*>> lista)
{
    for (const auto& [klawisz, b] : lista) {
        auto* sc = new QShortcut(QKeySequence(klawisz), this);
        if (klawisz == Qt::Key_Escape) {
            // Esc first closes an open drop-down list (or calendar); only then the window.
            connect(sc, &QShortcut::activated, b, [b] {
                if (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
                else if (!esc_dla_listy())
                    b->click();
            });
        } else {
            connect(sc, &QShortcut::activated, b, &QAbstractButton::click);
        }
    }
}

void OknoPrzelewu::laduj_hint_wspolne()
{
    const std::pair<QWidget*, const char*> hinty[] = {
        {drukujdate_chbox, "Zaznacz, aby na przelewie wydrukować datę"},
        {data_edt, "Data jaka pojawi się na przelewie"},
        {przelew_rbtn, "Wybierz dla przelewu"},
        {wplata_rbtn, "Wybierz dla wpłaty"},
        {waluta_cmb, "Wybierz walutę"},
        {kwota_edt, "Wpisz kwotę"},
        {drukuj_kwote_cmb, "Zaznacz aby wydrukować kwotę  "},
        {zatwierdz_check, "Zaznacz aby zatwierdzić przelew"},
        {zapisz_jako_nowe_check, "Zapisz w kartotece jako nowy przelew"},
        {znacznik_cmb, "Rozwiń aby wybrać znacznik"},
        {znaczniki_btn, "Pokaż listę znaczników"},
        {drukuj_btn, "Drukuj"},
        {zapisz_btn, "Zapisz"},
        {kalkulator_btn, "Kalkulator"},
        {do_cyklicznych_btn, "Dodaj do cyklicznych"},
        {wyjscie_btn, "Zamknij"},
    };
    for (const auto& [w, hint] : hinty)
        w->setToolTip(QString::fromUtf8(hint));
}

void OknoPrzelewu::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Showing again, for example after a dialog is hidden and reshown, must not reload the record
    // over the user's edits.
    if (m_pokazane)
        return;
    m_pokazane = true;
    // Filled once, before the record, so an edited transfer keeps its own currency.
    QList<TWaluta> waluty;
    m_ctx.dw->get_waluty_list(waluty);
    lista_walut(waluta_cmb, waluty);
    // The order matters: the list first, then the record, whose currency dsp_wspolne writes over
    // the list's text, then the new-record defaults.
    dsp_data();
    if (fSel_Item.nr_id == 0)
        pokaz_nowy();
    // The snapshot is taken after the defaults, so the values filled in automatically do not count
    // as changes.
    m_stan_poczatkowy = stan_kontrolek();
}

QStringList OknoPrzelewu::stan_kontrolek() const
{
    // Builds one "name=value" string per named control, in findChildren order. The result is only
    // compared with the snapshot from showEvent.
    QStringList stan;
    for (const QWidget* w : findChildren<QWidget*>()) {
        // The print switches and "Zapisz jako nowy" are not part of the stored transfer.
        if (w->objectName().isEmpty() || w == drukujdate_chbox || w == drukuj_kwote_cmb
            || w == zapisz_jako_nowe_check)
            continue;
        const QString n = w->objectName() + u'=';
        // KwotaEdit is tested before the QLineEdit branch, because kwoty_poprawne finds it among
        // the window's QLineEdit children.
        if (const auto* k = dynamic_cast<const KwotaEdit*>(w))
            stan << n + QString::number(k->value().raw()); // not its text: focus regroups it
        else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            // The edit inside a combo box or a date edit speaks for its owner.
            if (!qobject_cast<const QComboBox*>(w->parentWidget())
                && !qobject_cast<const QAbstractSpinBox*>(w->parentWidget()))
                stan << n + e->text();
        } else if (const auto* c = qobject_cast<const QComboBox*>(w))
            stan << n + QString::number(c->currentIndex()) + u' ' + c->currentText();
        else if (const auto* d = qobject_cast<const QAbstractSpinBox*>(w))
            stan << n + d->text();
        else if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
            stan << n + QString::number(b->isChecked());
        else if (const auto* t = qobject_cast<const QPlainTextEdit*>(w))
            stan << n + t->toPlainText();
    }
    return stan;
}

void OknoPrzelewu::reject()
{
    // The question comes only when asking is switched on, the window has been shown, and the
    // controls differ from the snapshot. Answering no keeps the window open.
    if (m_pytaj_o_zmiany && m_pokazane && stan_kontrolek() != m_stan_poczatkowy
        && !MessageService::question(this, {}, QStringLiteral("Zamknąć okno bez zapisania zmian?"),
                                     MessageKind::Question, true))
        return;
    QDialog::reject();
}

void OknoPrzelewu::pokaz_nowy()
{
    // Id 0 with MyDomyslna asks for the default own company. With none (ID1 0), the issuer fields
    // stay as dsp_data left them.
    fSelNaszaFirma = m_ctx.dw->get_my_for_id(0, TdataWspolne::MyDomyslna);
    if (fSelNaszaFirma.ID1 != 0)
        dsp_wystawiajacy();
}

QString OknoPrzelewu::domyslny_rachunek(const TPrzKth& strona, int zestaw) const
{
    // Flag 0 selects the ordinary default account, where the ZUS windows pass 1.
    return m_ctx.dw->get_rachbank_domyslny(strona.ID1, 0, zestaw).rach_rachunek;
}

void OknoPrzelewu::wczytaj_firme()
{
    const TPrzelew& p = fSel_Item;
    TdataWspolne& dw = *m_ctx.dw;
    // A record without an id_my falls back to a company with the same stored name.
    fSelNaszaFirma = p.id_my != 0 ? dw.get_my_for_id(p.id_my)
                                  : dw.get_my_where(QStringLiteral("WHERE mnazwa = ?"), {p.my_nazwa});
}

TPrzKth OknoPrzelewu::kontrahent_przelewu() const
{
    const TPrzelew& p = fSel_Item;
    TdataWspolne& dw = *m_ctx.dw;
    // Same fallback as wczytaj_firme: by id, else by the stored recipient name.
    return p.id_kontrah != 0 ? dw.get_przkth_for_id(p.id_kontrah)
                             : dw.get_przkth_where(QStringLiteral("WHERE nazwa = ?"), {p.dost_nazwa});
}

int OknoPrzelewu::id_wystawcy() const
{
    if (fSelNaszaFirma.ID1 != 0)
        return fSelNaszaFirma.ID1;
    // An empty hidden field means the record's own id_my is kept.
    return pusty_tekst(wyst_id->text()) ? fSel_Item.id_my : id_z_pola(wyst_id);
}

void OknoPrzelewu::lista_firm()
{
    if (!m_ctx.okna.wybierz_firme)
        return;
    // A cancelled choice changes nothing. After a pick, the fields are shown first and then
    // po_wyborze_firmy lets the window react, for example ZUS refreshing "08.".
    if (const auto f = m_ctx.okna.wybierz_firme(this, wyst_nazwa_edt->text())) {
        fSelNaszaFirma = *f;
        dsp_wystawiajacy();
        po_wyborze_firmy();
    }
}

void OknoPrzelewu::lista_kont(const QLineEdit* idEdit, QLineEdit* rachunekEdit, int wlasciciel)
{
    const int id = id_z_pola(idEdit);
    // Without a positive owner id in the hidden field, or without the picker callback, the button
    // does nothing.
    if (id <= 0 || !m_ctx.okna.wybierz_rachunek)
        return;
    if (const auto r = m_ctx.okna.wybierz_rachunek(this, wlasciciel, id, 0))
        rachunekEdit->setText(r->rach_rachunek);
}

void OknoPrzelewu::dsp_wspolne()
{
    const TPrzelew& p = fSel_Item;
    uwagi_tekst->setText(p.uwagi_tekst);
    kwota_edt->setValue(p.kwota_money);
    // An empty stored currency leaves the currency already shown.
    if (!pusty_tekst(p.waluta))
        waluta_cmb->setEditText(p.waluta);
    data_edt->setDate(p.data.date());
    // bufor 0 means approved. p_w values other than 0 and 1 below leave the radio buttons as they
    // are.
    zatwierdz_check->setChecked(p.bufor == 0);
    // A marker beyond the described ones shows blank and is kept as it is (see save_wspolne).
    znacznik_cmb->setCurrentIndex(p.znacznik >= 0 && p.znacznik < znacznik_cmb->count() ? p.znacznik : -1);
    if (p.p_w == 0)
        przelew_rbtn->setChecked(true);
    else if (p.p_w == 1)
        wplata_rbtn->setChecked(true);
}

void OknoPrzelewu::save_wspolne()
{
    TPrzelew& p = fSel_Item;
    p.uwagi_tekst = uwagi_tekst->text();
    // The amount is rounded to 4 decimal places before it is stored.
    p.kwota_money = kwota_edt->value().rounded(4);
    p.waluta = waluta_cmb->currentText();
    // An edited record keeps its time of day and takes only the new date; a record without a valid
    // date gets midnight.
    p.data = p.data.isValid() ? QDateTime(data_edt->date(), p.data.time()) : data_edt->date().startOfDay();
    p.p_w = wplata_rbtn->isChecked() ? 1 : 0;

    // Called after the fields above are in p, so the print texts are built from what is being
    // saved.
    uzupelnij_teksty_wydruku(p);

    if (znacznik_cmb->currentIndex() >= 0)
        p.znacznik = znacznik_cmb->currentIndex();
    p.bufor = zatwierdz_check->isChecked() ? 0 : 1;
    p.drukuj_kwote = drukuj_kwote_cmb->isChecked() ? 1 : 0;
    p.drukuj_date = drukujdate_chbox->isChecked() ? 1 : 0;
}

bool OknoPrzelewu::kwoty_poprawne()
{
    // Stops at the first amount field whose sprawdz fails.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (auto* k = dynamic_cast<KwotaEdit*>(e); k && !k->sprawdz())
            return false;
    return true;
}

void OknoPrzelewu::drukuj()
{
    if (!kwoty_poprawne())
        return;
    // Printing only copies the fields into fSel_Item; nothing is stored in the database.
    save_data();
    // The print kind follows rodzaj_przelewu.
    if (m_ctx.okna.drukuj_przelew)
        m_ctx.okna.drukuj_przelew(this, fSel_Item);
}

bool OknoPrzelewu::mozna_zapisac()
{
    // A split-payment error blocks saving outright, while the account errors below can be
    // overridden by the user.
    if (const QString blad = blad_mpp(fSel_Item); !blad.isEmpty()) {
        MessageService::warning(this, blad);
        return false;
    }
    QStringList bledy;
    const auto sprawdz = [&bledy](const QString& konto, const QString& czyj) {
        const SprawdzenieRachunku s = sprawdz_rachunek(konto);
        // Empty numbers are not errors. For example, a bad recipient account with an empty issuer
        // account on a transfer gives one message and the question.
        if (!s.poprawny() && s.stan != SprawdzenieRachunku::Stan::Pusty)
            bledy << QStringLiteral("Numer rachunku %1 jest błędny (%2).").arg(czyj, s.komunikat());
    };
    sprawdz(fSel_Item.dost_konto, QStringLiteral("odbiorcy"));
    // A cash deposit's issuer field holds the amount in words, not an account.
    if (fSel_Item.p_w == 0)
        sprawdz(fSel_Item.my_konto, QStringLiteral("wystawiającego"));
    if (bledy.isEmpty())
        return true;
    return MessageService::question(this, {}, bledy.join(u' ') + QStringLiteral(" Zapisać mimo to?"),
                                    MessageKind::Warning, true);
}

bool OknoPrzelewu::zapisz_rekord(const TPrzelew& przed)
{
    // The checks short-circuit: the hook and the database write run only when the earlier steps
    // passed.
    if (mozna_zapisac() && przed_zapisem() && m_ctx.dw->save_przelew_data(fSel_Item))
        return true;
    // The failed statement or the refusal has been shown; the user keeps what was typed and may
    // try again.
    fSel_Item = przed;
    return false;
}

void OknoPrzelewu::zapisz()
{
    if (!kwoty_poprawne())
        return;
    // The copy taken before save_data lets every refusal or wait below put the record back as it
    // was.
    const TPrzelew przed = fSel_Item;
    save_data();
    // A template stays; an ordinary transfer is made from it.
    if (fSel_Item.cykliczne == 1) {
        fSel_Item.cykliczne = 0;
        fSel_Item.nr_id = 0;
    }
    // A true result ends this attempt with the record restored; zapisz itself is handed over to
    // run again.
    if (czeka_przed_zapisem([this] { zapisz(); })) {
        fSel_Item = przed;
        return;
    }
    // The window closes only after the record was stored.
    if (zapisz_rekord(przed))
        accept();
}

void OknoPrzelewu::do_cyklicznych()
{
    if (!kwoty_poprawne())
        return;
    const TPrzelew przed = fSel_Item;
    save_data();
    // An ordinary transfer stays; a new template is made from it.
    if (fSel_Item.cykliczne == 0) {
        fSel_Item.cykliczne = 1;
        fSel_Item.nr_id = 0;
    }
    if (czeka_przed_zapisem([this] { do_cyklicznych(); })) {
        fSel_Item = przed;
        return;
    }
    if (!zapisz_rekord(przed))
        return;
    // The info message appears only when the window was built with komunikatCykliczny true.
    if (m_komunikatCykliczny)
        MessageService::info(this, QStringLiteral("Przelew został dodany do cyklicznych"));
    accept();
}

void OknoPrzelewu::done(int r)
{
    // Remembered whatever the way out.
    zapisz_ini(m_ctx.folder, kPrzelIni, kLokalne, m_kluczDrukujDate,
               drukujdate_chbox->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    QDialog::done(r);
}
