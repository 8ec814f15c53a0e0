// "Faktury z KSeF": a generated register shown through each filter with its sums, ticking and
// sorting; files read in through "Wczytaj pliki" (once added, the second time nothing); and
// "Utwórz przelewy" on an invoice with required split payment, one paid to a factor and one
// with two accounts paid by choice with split payment: the transfers saved with the right
// accounts, amounts, titles and split payment data, not approved, and the invoices marked.
#include "testsupport.h"
#include "modulytestowe.h"

#include "domain/mpp.h"
#include "ksef/generatorfa3.h"
#include "ksef/importfaktur.h"
#include "store/datawspolne.h"
#include "transfers/fakturyksef_dialogi.h"
#include "transfers/fakturyksef_frm.h"
#include "transfers/fakturyksef_model.h"
#include "ui/dialogrunner.h"
#include "ui/filedialogservice.h"
#include "ui/messageservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBrowser>

namespace {

// The buyers' NIPs given to the generator; dodaj_firmy stores the same numbers with dashes and a
// PL prefix, so the import has to match them however they are written.
const QString Firma1 = QStringLiteral("7831916366");
const QString Firma2 = QStringLiteral("5261040828");
const QString KontoFirmy1 = QStringLiteral("56 1010 0071 2222 7831 9163 6600");
const QString NipS1 = QStringLiteral("5265877635");
const QString NipS2 = QStringLiteral("1234563218");
const QString NipS3 = QStringLiteral("9512345675");
// Seller accounts without spaces, while KontoFirmy1 and KontoFaktora keep the grouping; the checks
// below expect each back exactly as given here.
const QString KontoA = QStringLiteral("61109010140000071219812874");
const QString KontoB = QStringLiteral("83101010230000261395100000");
const QString KontoFaktora = QStringLiteral("54 1240 1037 5181 9093 7865 7975");
// The generated batch spans January to March; "today" in the middle of it.
const QDate Dzis(2026, 2, 16);

// Dereferences the parse result unchecked, so only well-formed literals may be passed; both
// "24600,00" and "24600" are used and must give equal amounts.
Money zl(const char* kwota)
{
    return *Money::parse(QString::fromLatin1(kwota));
}

// Two own companies with the generator's buyers' NIPs, written as users write them; the first
// with its default account among its accounts.
QList<int> dodaj_firmy(TdataWspolne& dw)
{
    // ID1 is read after save_my_data, which fills it; qFatal ends the whole run rather than one
    // test.
    QList<int> id;
    int i = 0;
    for (const QString& nip : {QStringLiteral("783-191-63-66"), QStringLiteral("PL 5261040828")}) {
        TPrzKth m;
        m.nazwa = QStringLiteral("Biuro %1 Sp. z o.o.").arg(++i);
        m.skrot = QStringLiteral("Biuro %1").arg(i);
        m.nip = nip;
        m.ulica = QStringLiteral("ul. Biała 1");
        m.kod = QStringLiteral("00-001");
        m.Miejscowosc = QStringLiteral("Warszawa");
        if (!dw.save_my_data(m))
            qFatal("own company not saved");
        id << m.ID1;
    }
    // Only the first company gets an account, marked default, and it is the my_konto every created
    // transfer must carry.
    TRachBank r;
    r.rach_kontrah_id = id.first();
    r.rach_domyslny = 1;
    r.rach_rachunek = KontoFirmy1;
    if (!dw.save_rachbank_data(r, TdataWspolne::RachunkiFirm))
        qFatal("account not saved");
    return id;
}

QList<WygenerowanaFakturaFA3> generowane(int liczba)
{
    // Fixed ziarno and eight sellers, for invoices addressed to the two own companies.
    OpcjeGeneratoraFA3 o;
    o.liczba = liczba;
    o.nipyNabywcow = {Firma1, Firma2};
    o.liczbaSprzedawcow = 8;
    o.ziarno = 7;
    return generuj_faktury_fa3(o);
}

// Sorted, so comparisons ignore the grid's row order.
QStringList klucze_okna(const TFakturyKsef_frm& w)
{
    QStringList k;
    for (int i = 0; i < w.model()->rowCount(); ++i)
        k << w.model()->faktura(i).klucz;
    k.sort();
    return k;
}

// A due invoice in złoty of the first own company, as the register would hold it.
TFakturaKsef faktura(int myId, const QString& nip, const QString& sprzedawca, const QString& numer, const char* kwota)
{
    TFakturaKsef f;
    // Joins the seller NIP, a fixed date part and the last six characters of the number, padded
    // with zeros; "FS 12/2026" for NipS1 gives "5265877635-20260210-2/2026-A1".
    f.numer_ksef = nip + QStringLiteral("-20260210-") + numer.right(6).rightJustified(6, u'0') + QStringLiteral("-A1");
    f.my_id = myId;
    f.nabywca_nip = Firma1;
    f.sprzedawca_nip = nip;
    f.sprzedawca_nazwa = sprzedawca;
    f.sprzedawca_adres = QStringLiteral("ul. Polna 7, 61-001 Poznań");
    f.numer = numer;
    f.data_wystawienia = Dzis.addDays(-10);
    f.waluta = QStringLiteral("PLN");
    f.brutto = zl(kwota);
    // VAT is 23/123 of the gross on raw units, rounded to two places: 24600,00 gives 4600,00,
    // 1230,00 gives 230,00 and 615,00 gives 115,00.
    f.vat = Money::fromRaw(f.brutto.raw() * 23 / 123).rounded(2);
    // Due in four days, so it falls inside the seven-day window and is not overdue.
    f.termin = Dzis.addDays(4);
    f.forma_platnosci = 6;
    f.przelewem = 1;
    f.rachunki = {{KontoA, {}, QStringLiteral("Bank A")}};
    f.rodzaj = QStringLiteral("VAT");
    // Nothing is paid yet, so the whole gross is still owed.
    f.naleznosc = f.brutto;
    f.pozostalo = f.brutto;
    return f;
}

} // namespace

class TestFakturyKsefFrm : public QObject {
    Q_OBJECT
private slots:
    // Clears file or folder names queued by an earlier test, so a chooser in the next test sees
    // only its own.
    void init() { FileDialogService::reset(); }

    void filtry_data();
    void filtry();
    void zaznaczanieISortowanie();
    void wczytajPliki();
    void utworzPrzelewy();
};

void TestFakturyKsefFrm::filtry_data()
{
    QTest::addColumn<int>("firma");   // 0 all, 1 or 2 the own company
    QTest::addColumn<int>("stan");    // -1 all
    QTest::addColumn<int>("termin");  // TFakturyKsef_frm::Termin
    QTest::addColumn<QString>("sprzedawca");

    // Every row except "wszystkie" must both show something and hide something, as filtry checks.
    QTest::newRow("wszystkie") << 0 << -1 << int(TFakturyKsef_frm::TerminWszystkie) << "";
    QTest::newRow("do zapłaty") << 0 << int(TFakturaKsef::DoZaplaty) << int(TFakturyKsef_frm::TerminWszystkie) << "";
    QTest::newRow("nie do zapłaty") << 0 << int(TFakturaKsef::NieDoZaplaty) << int(TFakturyKsef_frm::TerminWszystkie) << "";
    QTest::newRow("druga firma") << 2 << -1 << int(TFakturyKsef_frm::TerminWszystkie) << "";
    QTest::newRow("przeterminowane") << 0 << int(TFakturaKsef::DoZaplaty) << int(TFakturyKsef_frm::TerminPrzeterminowane) << "";
    QTest::newRow("7 dni") << 0 << int(TFakturaKsef::DoZaplaty) << int(TFakturyKsef_frm::Termin7Dni) << "";
    QTest::newRow("ten tydzień") << 1 << -1 << int(TFakturyKsef_frm::TerminTenTydzien) << "";
    QTest::newRow("zakres") << 0 << -1 << int(TFakturyKsef_frm::TerminZakres) << "";
    QTest::newRow("sprzedawca po NIP") << 0 << -1 << int(TFakturyKsef_frm::TerminWszystkie) << "NIP";
    QTest::newRow("sprzedawca po nazwie") << 0 << -1 << int(TFakturyKsef_frm::TerminWszystkie) << "NAZWA";
}

// Builds the expected keys and per-currency sums from the register by the rules the window should
// apply, then sets the window's filters and compares both.
void TestFakturyKsefFrm::filtry()
{
    QFETCH(int, firma);
    QFETCH(int, stan);
    QFETCH(int, termin);
    QFETCH(QString, sprzedawca);

    ModulyTestowe m;
    const QList<int> firmy = dodaj_firmy(*m.dw);
    QTemporaryDir dir;
    QVERIFY(zapisz_paczke_fa3(dir.path(), generowane(60)));
    const WynikImportuKsef wynik = importuj_faktury_ksef(*m.dw, {dir.path()});
    QCOMPARE(wynik.dodane, 60);
    QList<TFakturaKsef> rejestr;
    // Before any filter, the register holds exactly the 60 imported invoices.
    QCOMPARE(m.dw->get_faktury_ksef(rejestr), 60);

    // Bounds of the range filter, twenty days back to ten days ahead.
    const QDate od = Dzis.addDays(-20), do_ = Dzis.addDays(10);
    // A seller of the batch: by its NIP written with dashes, or by a piece of its name in capitals.
    const TFakturaKsef& wzor = rejestr.at(3);
    QString szukany;
    if (sprzedawca == QLatin1String("NIP"))
        szukany = wzor.sprzedawca_nip.left(3) + u'-' + wzor.sprzedawca_nip.mid(3);
    else if (sprzedawca == QLatin1String("NAZWA")) {
        // Picks the longest word of the name; on a tie the first one stays, because the comparison
        // is strict.
        for (const QString& slowo : wzor.sprzedawca_nazwa.split(u' ', Qt::SkipEmptyParts))
            if (slowo.size() > szukany.size())
                szukany = slowo;
    }

    QStringList oczekiwane;
    QMap<QString, Money> suma;
    for (const TFakturaKsef& f : std::as_const(rejestr)) {
        // firma 1 or 2 picks the first or second own company from dodaj_firmy.
        if (firma && f.my_id != firmy.at(firma - 1))
            continue;
        if (stan >= 0 && f.stan != stan)
            continue;
        const QDate t = f.termin;
        // dayOfWeek() is 1 on Monday, so this steps back to Monday. 16 February 2026 is a Monday,
        // so the week runs from the 16th to the 22nd.
        const QDate poniedzialek = Dzis.addDays(1 - Dzis.dayOfWeek());
        switch (termin) {
        // Every date filter drops invoices without a valid due date. Overdue means strictly before
        // today; the seven-day case runs from today to today plus seven, both inclusive.
        case TFakturyKsef_frm::TerminPrzeterminowane: if (!t.isValid() || t >= Dzis) continue; break;
        case TFakturyKsef_frm::Termin7Dni: if (!t.isValid() || t < Dzis || t > Dzis.addDays(7)) continue; break;
        case TFakturyKsef_frm::TerminTenTydzien: if (!t.isValid() || t < poniedzialek || t > poniedzialek.addDays(6)) continue; break;
        case TFakturyKsef_frm::TerminZakres: if (!t.isValid() || t < od || t > do_) continue; break;
        default: break;
        }
        if (sprzedawca == QLatin1String("NIP") && f.sprzedawca_nip != wzor.sprzedawca_nip)
            continue;
        if (sprzedawca == QLatin1String("NAZWA") && !f.sprzedawca_nazwa.contains(szukany, Qt::CaseInsensitive))
            continue;
        oczekiwane << f.klucz;
        // An empty currency is summed as złoty, and the amount summed is what is left to pay.
        suma[f.waluta.isEmpty() ? QStringLiteral("PLN") : f.waluta] += f.pozostalo;
    }
    oczekiwane.sort();
    // An empty expectation would pass against an empty window without testing the filter, and a
    // case that keeps the whole register would test nothing either.
    QVERIFY2(!oczekiwane.isEmpty(), "the case must show something");
    if (QByteArray(QTest::currentDataTag()) != "wszystkie")
        QVERIFY(oczekiwane.size() < rejestr.size());

    TFakturyKsef_frm w(m.ctx);
    w.set_dzis(Dzis);
    // Company 0 is looked up as data 0, the entry for all companies.
    w.firma_cmb()->setCurrentIndex(w.firma_cmb()->findData(firma ? firmy.at(firma - 1) : 0));
    w.stan_cmb()->setCurrentIndex(w.stan_cmb()->findData(stan));
    w.od_dtp()->setDate(od);
    w.do_dtp()->setDate(do_);
    // The due-date combo is set by index, which must line up with the Termin enum values.
    w.termin_cmb()->setCurrentIndex(termin);
    w.sprzedawca_edt()->setText(szukany);
    // wczytaj() applies all the filters together once they are set.
    w.wczytaj();

    QCOMPARE(klucze_okna(w), oczekiwane);
    QCOMPARE(w.suma_wszystkich_edt()->text(), sumy_walut(suma));
    // Nothing is ticked after loading, so the ticked sum is that of an empty map.
    QCOMPARE(w.suma_zaznaczonych_edt()->text(), sumy_walut({}));
    // Loading must leave the reporter with no statements.
    QVERIFY(m.reporter.statements.isEmpty());
}

void TestFakturyKsefFrm::zaznaczanieISortowanie()
{
    ModulyTestowe m;
    dodaj_firmy(*m.dw);
    QTemporaryDir dir;
    QVERIFY(zapisz_paczke_fa3(dir.path(), generowane(30)));
    importuj_faktury_ksef(*m.dw, {dir.path()});

    TFakturyKsef_frm w(m.ctx);
    w.set_dzis(Dzis);
    // State -1 shows invoices in every state, so all 30 appear.
    w.stan_cmb()->setCurrentIndex(w.stan_cmb()->findData(-1));
    w.show();
    w.activateWindow();
    // Key clicks below go to the window, which must be active for them to reach the grid.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    FakturyKsefModel* model = w.model();
    QCOMPARE(model->rowCount(), 30);

    // By what is left to pay, then the other way round.
    QHeaderView* h = w.siatka()->horizontalHeader();
    // The header signal is emitted directly, as a click would; the first click sorts ascending,
    // the second descending.
    h->sectionClicked(FakturyKsefModel::Pozostalo);
    for (int i = 1; i < model->rowCount(); ++i)
        QVERIFY(model->faktura(i - 1).pozostalo <= model->faktura(i).pozostalo);
    h->sectionClicked(FakturyKsefModel::Pozostalo);
    for (int i = 1; i < model->rowCount(); ++i)
        QVERIFY(model->faktura(i - 1).pozostalo >= model->faktura(i).pozostalo);

    // Insert ticks and moves on, Space ticks or unticks the current row; in złoty for the sum.
    int pierwszy = -1;
    // Three PLN rows in a row keep the ticked sum in one currency.
    for (int i = 0; i + 2 < model->rowCount() && pierwszy < 0; ++i)
        if (model->faktura(i).waluta == QLatin1String("PLN") && model->faktura(i + 1).waluta == QLatin1String("PLN")
            && model->faktura(i + 2).waluta == QLatin1String("PLN"))
            pierwszy = i;
    QVERIFY(pierwszy >= 0);
    w.siatka()->setFocus();
    w.siatka()->setCurrentIndex(model->index(pierwszy, FakturyKsefModel::Termin));
    // Two Inserts tick the first two rows and leave the current row on the third.
    QTest::keyClick(&w, Qt::Key_Insert);
    QTest::keyClick(&w, Qt::Key_Insert);
    QCOMPARE(w.siatka()->currentIndex().row(), pierwszy + 2);
    // Space on the third row ticks it (3 ticked), and a second Space unticks it (2).
    QTest::keyClick(&w, Qt::Key_Space);
    QCOMPARE(model->liczba_zaznaczonych(), 3);
    QTest::keyClick(&w, Qt::Key_Space);
    QCOMPARE(model->liczba_zaznaczonych(), 2);
    QVERIFY(model->zaznaczony(pierwszy) && model->zaznaczony(pierwszy + 1) && !model->zaznaczony(pierwszy + 2));
    const Money dwie = model->faktura(pierwszy).pozostalo + model->faktura(pierwszy + 1).pozostalo;
    QCOMPARE(w.suma_zaznaczonych_edt()->text(), sumy_walut({{QStringLiteral("PLN"), dwie}}));

    // A filter that hides a ticked invoice unticks it: nothing unseen gets paid.
    const TFakturaKsef ukryta = model->faktura(pierwszy);
    // Filters by the seller of the second ticked row. The first ticked row is hidden only if its
    // seller differs, which is checked against row 0 of the filtered grid.
    w.sprzedawca_edt()->setText(model->faktura(pierwszy + 1).sprzedawca_nip);
    w.wczytaj();
    if (ukryta.sprzedawca_nip != model->faktura(0).sprzedawca_nip) {
        QCOMPARE(model->liczba_zaznaczonych(), 1);
        QCOMPARE(w.suma_zaznaczonych_edt()->text(),
                 sumy_walut({{QStringLiteral("PLN"), dwie - ukryta.pozostalo}}));
    }
    // Ctrl+A ticks every row shown, so both sums then agree.
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(model->liczba_zaznaczonych(), model->rowCount());
    QCOMPARE(w.suma_zaznaczonych_edt()->text(), w.suma_wszystkich_edt()->text());
}

void TestFakturyKsefFrm::wczytajPliki()
{
    ModulyTestowe m;
    dodaj_firmy(*m.dw);
    const QList<WygenerowanaFakturaFA3> faktury = generowane(12);
    QTemporaryDir dir;
    QVERIFY(zapisz_paczke_fa3(dir.path(), faktury));
    RecordingMessageService msg;

    TFakturyKsef_frm w(m.ctx);
    // Shows all states; the register is still empty, since nothing has been imported in this test.
    w.stan_cmb()->setCurrentIndex(w.stan_cmb()->findData(-1));
    QCOMPARE(w.model()->rowCount(), 0);

    // One file first, then the whole folder: the file's invoice is not added twice.
    FileDialogService::setNextFileName(dir.filePath(faktury.first().nazwaPliku));
    w.wczytaj_pliki(false);
    QCOMPARE(w.model()->rowCount(), 1);
    QCOMPARE(w.model()->faktura(0).numer_ksef, faktury.first().numerKSeF);
    FileDialogService::setNextDirectory(dir.path());
    // The folder holds all twelve: eleven are added, and the one read earlier is reported as
    // already there.
    w.wczytaj_pliki(true);
    QCOMPARE(w.model()->rowCount(), 12);
    QVERIFY2(msg.lastText().contains(QStringLiteral("Dodane do rejestru: 11")), qPrintable(msg.lastText()));
    QVERIFY(msg.lastText().contains(QStringLiteral("Już były w rejestrze: 1")));

    // Again: nothing new, and the user is told so.
    FileDialogService::setNextDirectory(dir.path());
    // Reading the same folder again adds nothing and still reports the counts.
    w.wczytaj_pliki(true);
    QCOMPARE(w.model()->rowCount(), 12);
    QVERIFY2(msg.lastText().contains(QStringLiteral("Dodane do rejestru: 0")), qPrintable(msg.lastText()));
    QVERIFY(msg.lastText().contains(QStringLiteral("Już były w rejestrze: 12")));

    // A refused file is named with its reason; a cancelled chooser does nothing.
    QFile zly(dir.filePath(QStringLiteral("zly.xml")));
    QVERIFY(zly.open(QIODevice::WriteOnly));
    zly.write("<Faktura>nie faktura");
    zly.close();
    FileDialogService::setNextFileName(zly.fileName());
    w.wczytaj_pliki(false);
    QVERIFY(msg.lastText().contains(QStringLiteral("Odrzucone: 1")));
    QVERIFY(msg.lastText().contains(QStringLiteral("zly.xml")));
    const int komunikaty = msg.entries().size();
    // An empty name is what a cancelled chooser returns: no message follows and the rows do not
    // change.
    FileDialogService::setNextFileName(QString());
    w.wczytaj_pliki(false);
    QCOMPARE(msg.entries().size(), komunikaty);
    QCOMPARE(w.model()->rowCount(), 12);
}

void TestFakturyKsefFrm::utworzPrzelewy()
{
    ModulyTestowe m;
    const QList<int> firmy = dodaj_firmy(*m.dw);
    const int my = firmy.first();
    // The first seller is a contractor already (its NIP written with a prefix and dashes).
    TPrzKth s1;
    s1.nazwa = QStringLiteral("Hurtownia Łąka");
    s1.skrot = QStringLiteral("Łąka");
    // The NIP with a prefix and dashes must still match NipS1, so the transfer goes to this
    // contractor, as checked against s1.ID1.
    s1.nip = QStringLiteral("PL 526-587-76-35");
    s1.ulica = QStringLiteral("ul. Leśna 2");
    s1.kod = QStringLiteral("61-002");
    s1.Miejscowosc = QStringLiteral("Poznań");
    QVERIFY(m.dw->save_przkth_data(s1));

    // Split payment required; paid to a factor; two accounts, paid by split payment by choice.
    TFakturaKsef mpp = faktura(my, NipS1, QStringLiteral("Hurtownia „Łąka” Sp. z o.o."), QStringLiteral("FS 12/2026"), "24600,00");
    mpp.mpp = 1;
    // Overdue, so its transfer is dated today, while the factor's transfer keeps its due date.
    mpp.termin = Dzis.addDays(-3); // overdue: dated today
    TFakturaKsef faktor = faktura(my, NipS2, QStringLiteral("Drukarnia Wrzos"), QStringLiteral("FV/2026/02/7"), "1230,00");
    faktor.rachunki_faktora = {{KontoFaktora, {}, {}}};
    TFakturaKsef dwa = faktura(my, NipS3, QStringLiteral("Serwis Dąb"), QStringLiteral("77/2026"), "615,00");
    dwa.rachunki = {{KontoA, {}, QStringLiteral("Bank A")}, {KontoB, {}, QStringLiteral("Bank B")}};
    // Saved but never ticked, so it stays due and is the one row left afterwards.
    TFakturaKsef zostaje = faktura(my, NipS3, QStringLiteral("Serwis Dąb"), QStringLiteral("78/2026"), "100,00");
    for (TFakturaKsef* f : {&mpp, &faktor, &dwa, &zostaje})
        QCOMPARE(m.dw->zapisz_fakture_ksef(*f), ZapisFakturyKsef::Dodana);

    RecordingMessageService msg;
    ScriptedDialogRunner runner;
    TFakturyKsef_frm w(m.ctx);
    w.set_dzis(Dzis);
    // All four are due and shown without changing the state filter.
    QCOMPARE(w.model()->rowCount(), 4);
    // przelacz() toggles the tick on the row found by key.
    for (const TFakturaKsef* f : {&mpp, &faktor, &dwa})
        w.model()->przelacz(w.model()->wiersz_dla_klucza(f->klucz));

    QString podglad;
    // In the dialog, the required split payment is ticked and locked. The factor's row offers no
    // account choice; the two-account row does, and there KontoB is picked and split payment
    // ticked by choice.
    runner.expect([&](QDialog& d) {
        auto* p = qobject_cast<FakturyKsefPrzelewyDialog*>(&d);
        QVERIFY(p);
        const int r = p->wiersz(dwa.klucz);
        QVERIFY(p->mpp(p->wiersz(mpp.klucz))->isChecked());
        QVERIFY(!p->mpp(p->wiersz(mpp.klucz))->isEnabled());
        QVERIFY(!p->rachunek(p->wiersz(faktor.klucz)));
        QVERIFY(p->rachunek(r));
        p->rachunek(r)->setCurrentIndex(p->rachunek(r)->findData(KontoB));
        p->mpp(r)->setChecked(true);
        podglad = p->podglad()->toPlainText();
        QVERIFY(p->utworz()->isEnabled());
        p->utworz()->click();
    });
    // Opens the dialog through the runner, which plays the script above.
    w.utworz_przelewy();
    // The script was used up, so the dialog was opened.
    QCOMPARE(runner.pending(), 0);
    QVERIFY2(podglad.contains(QStringLiteral("Przelewy do utworzenia: 3")), qPrintable(podglad));
    QVERIFY2(m.reporter.statements.isEmpty(), qPrintable(m.reporter.engineErrors.join(u'\n')));

    QList<TPrzelew> przelewy;
    // Exactly three transfers are made, one for each ticked invoice.
    QCOMPARE(m.dw->get_przelewy_z_dni(przelewy, Dzis.addDays(-30), Dzis.addDays(30)), 3);
    QHash<QString, TPrzelew> wg_konta;
    // Each transfer goes to a different account, so they are keyed by recipient account.
    for (const TPrzelew& p : przelewy) {
        QCOMPARE(p.bufor, 1);
        QCOMPARE(p.id_my, my);
        QCOMPARE(p.my_konto, KontoFirmy1);
        wg_konta.insert(p.dost_konto, p);
    }
    const TPrzelew p1 = wg_konta.value(KontoA);
    QCOMPARE(p1.id_kontrah, s1.ID1);
    QCOMPARE(p1.dost_nazwa, s1.nazwa);
    QCOMPARE(p1.kwota_money, zl("24600"));
    QCOMPARE(p1.data.date(), Dzis);
    QCOMPARE(p1.mpp, 1);
    // The split payment amount is the invoice's VAT, here 4600,00 from a gross of 24600,00.
    QCOMPARE(p1.mpp_kwota_vat, *mpp.vat);
    QCOMPARE(p1.mpp_nip, NipS1);
    QCOMPARE(p1.mpp_nr_faktury, mpp.numer);
    // With that VAT the title reads /VAT/4600,00/IDC/5265877635/INV/FS 12/2026/TXT/Faktura nr FS
    // 12/2026.
    QCOMPARE(tytul_mpp(p1), QStringLiteral("/VAT/%1/IDC/%2/INV/FS 12/2026/TXT/Faktura nr FS 12/2026")
                                .arg(mpp.vat->toString(2, u','), NipS1));

    const TPrzelew p2 = wg_konta.value(KontoFaktora);
    QCOMPARE(p2.kwota_money, zl("1230"));
    QCOMPARE(p2.tytulem, QStringLiteral("Faktura nr FV/2026/02/7"));
    QCOMPARE(p2.mpp, 0);
    QCOMPARE(p2.data.date(), faktor.termin);
    // A seller new to the contractors is added with its own account, not the factor's.
    const TPrzKth s2 = m.dw->get_przkth_for_id(p2.id_kontrah);
    QCOMPARE(s2.nip, NipS2);
    QCOMPARE(m.dw->get_rachbank_domyslny(s2.ID1, 0, TdataWspolne::RachunkiKontrahentow).rach_rachunek, KontoA);

    const TPrzelew p3 = wg_konta.value(KontoB);
    QCOMPARE(p3.kwota_money, zl("615"));
    QCOMPARE(p3.mpp, 1);
    QCOMPARE(p3.mpp_kwota_vat, *dwa.vat);
    QCOMPARE(p3.mpp_nr_faktury, dwa.numer);

    // The invoices wait for their transfers; the one not ticked is due still.
    for (const auto& [f, p] : {std::pair{mpp, p1}, std::pair{faktor, p2}, std::pair{dwa, p3}}) {
        const TFakturaKsef z = m.dw->get_faktura_ksef(f.klucz);
        QCOMPARE(z.stan, TFakturaKsef::PrzelewPrzygotowany);
        QCOMPARE(z.przelew_id, p.nr_id);
    }
    QCOMPARE(m.dw->get_faktura_ksef(zostaje.klucz).stan, TFakturaKsef::DoZaplaty);
    // The window shows what is due now, nothing ticked.
    QCOMPARE(w.model()->rowCount(), 1);
    QCOMPARE(w.model()->liczba_zaznaczonych(), 0);
    QVERIFY(msg.lastText().contains(QStringLiteral("Utworzono przelewy: 3")));

    // The same invoices ticked again from "all states" are refused with their reason; nothing is made.
    w.stan_cmb()->setCurrentIndex(w.stan_cmb()->findData(-1));
    w.model()->przelacz(w.model()->wiersz_dla_klucza(mpp.klucz));
    runner.expect([&](QDialog& d) {
        auto* p = qobject_cast<FakturyKsefPrzelewyDialog*>(&d);
        QVERIFY(p);
        QVERIFY(!p->utworz()->isEnabled());
        // The plan skips that invoice, so there is nothing to create and the create button stays
        // off; the dialog is then rejected.
        QCOMPARE(p->plan().pominiete.size(), 1);
        d.reject();
    });
    w.utworz_przelewy();
    // The number of transfers is still three.
    QCOMPARE(m.dw->get_przelewy_z_dni(przelewy, Dzis.addDays(-30), Dzis.addDays(30)), 3);
}

BLANKOR_TEST_MAIN(TestFakturyKsefFrm)
#include "tst_fakturyksef_frm.moc"
