// Transfers from received invoices: which invoices a run pays and which it leaves out with the
// reason, the account paid to, split payment, the date, the amount still due, grouping under one
// title, and the issuer and recipient filled as the bank window fills them.
#include "testsupport.h"

#include "domain/mpp.h"
#include "domain/nrb.h"
#include "ksef/przelewyzfaktur.h"

namespace {

// Every date in these tests is an offset from this fixed day, so due dates and overdue cases do
// not depend on the clock. For example, faktura() sets the due date to Dzis + 5, which is
// 2025-07-15.
const QDate Dzis(2025, 7, 10);
const QString NipSprzedawcy = QStringLiteral("5265877635");
const QString NipInny = QStringLiteral("1234563218");
// The accounts come in both spaced and compact spellings, and the plan must keep each as given:
// p.my_konto is compared with the spaced KontoFirmy unchanged. initTestCase pins that all of them
// except KontoBledne pass sprawdz_rachunek.
const QString KontoFirmy = QStringLiteral("56 1010 0071 2222 7831 9163 6600");
const QString KontoA = QStringLiteral("61109010140000071219812874");
const QString KontoB = QStringLiteral("83101010230000261395100000");
const QString KontoFaktora = QStringLiteral("54 1240 1037 5181 9093 7865 7975");
// The refusals BledneKonto and FirmaZBlednymRachunkiem rest on this account failing
// sprawdz_rachunek, which initTestCase checks before any test uses it.
const QString KontoBledne = QStringLiteral("58 1020 1026 1318 6091 3909 9603");
// This account is in a foreign format. It is accepted for an invoice in euro (waluta_obca), but an
// invoice in złoty paid to it is left out (ZagraniczneWZlotych).
const QString KontoNiemieckie = QStringLiteral("DE89370400440532013000");

// The parse result is dereferenced without a check. Callers therefore pass literals the parser
// accepts, including a grouping space: "1 000,20" + "0,10" + "5,00" must sum to 1005,30 in
// grupowanie.
Money zl(const char* kwota)
{
    return *Money::parse(QString::fromLatin1(kwota));
}

// A due invoice in złoty, paid by transfer to KontoA, as the register holds it.
TFakturaKsef faktura(const QString& numer, const char* kwota = "1230,00")
{
    TFakturaKsef f;
    // The key is the seller's NIP, a '|' and the number, and it is built from the fields as they
    // stand here. The tests match pominiete, uwagi, o.rachunki and o.mpp by this key. Changing
    // sprzedawca_nip later does not change the key.
    f.klucz = NipSprzedawcy + u'|' + numer;
    f.my_id = 1;
    f.nabywca_nip = QStringLiteral("7831916366");
    f.sprzedawca_nip = NipSprzedawcy;
    f.sprzedawca_nazwa = QStringLiteral("Hurtownia „Łąka” Sp. z o.o.");
    f.sprzedawca_adres = QStringLiteral("ul. Polna 7, 61-001 Poznań");
    f.numer = numer;
    f.data_wystawienia = Dzis.addDays(-20);
    f.waluta = QStringLiteral("PLN");
    f.brutto = zl(kwota);
    // VAT is taken as 23/123 of gross, rounded to two places. For the default 1230,00 this gives
    // exactly 230,00, the figure mpp_data relies on.
    f.vat = Money::fromRaw(f.brutto.raw() * 23 / 123).rounded(2);
    // The due date lies five days ahead, so a plain invoice is not overdue and its transfer is
    // dated on the due date itself.
    f.termin = Dzis.addDays(5);
    f.forma_platnosci = 6;
    f.przelewem = 1;
    f.rachunki = {{KontoA, {}, QStringLiteral("Bank A")}};
    f.rodzaj = QStringLiteral("VAT");
    // Nothing is paid yet, so the amount owed and the amount left both equal gross. The mpp and
    // kwota_pozostala tests lower pozostalo to show that the transfer follows what is left, not
    // the gross amount.
    f.naleznosc = f.brutto;
    f.pozostalo = f.brutto;
    return f;
}

// This struct stands in for the program's data. It holds own companies by id and contractor cards
// by NIP. It also counts contractor lookups, so a test can prove each NIP is looked up once.
struct Baza {
    QHash<int, FirmaDoPrzelewu> firmy;
    QHash<QString, TPrzKth> kontrahenci;
    int pytaniaOKontrahenta = 0;

    Baza()
    {
        // Company 1 is built first. Company 2 reuses the same object with only ID1, skrot and
        // nazwa changed, so it keeps company 1's street, postal code and town.
        TPrzKth my;
        my.ID1 = 1;
        my.skrot = QStringLiteral("Moja");
        my.nazwa = QStringLiteral("Moja Firma Sp. z o.o.");
        my.ulica = QStringLiteral("ul. Biała 1");
        my.kod = QStringLiteral("00-001");
        my.Miejscowosc = QStringLiteral("Warszawa");
        firmy.insert(1, {my, KontoFirmy});
        my.ID1 = 2;
        my.skrot = QStringLiteral("Druga");
        my.nazwa = QStringLiteral("Druga Firma");
        // Invoices with my_id 2 must be paid from this second account. grupowanie uses it to keep
        // FV/4 out of company 1's group, and odmowy uses it to keep the good invoice apart from
        // the refused one.
        firmy.insert(2, {my, QStringLiteral("41 1050 1025 4323 1948 7574 9118")});
    }

    DaneDoPrzelewow dane()
    {
        DaneDoPrzelewow d;
        // An id that is not in the hash yields nullopt. The BezFirmy refusal reaches this by
        // setting my_id to 9.
        d.firma = [this](int id) -> std::optional<FirmaDoPrzelewu> {
            if (!firmy.contains(id))
                return std::nullopt;
            return firmy.value(id);
        };
        d.kontrahent = [this](const QString& nip) -> std::optional<TPrzKth> {
            // The counter rises before the lookup, so misses count too. In
            // nowy_kontrahent_ze_sprzedawcy no NIP has a card, yet four invoices from two NIPs
            // must leave the count at 2.
            ++pytaniaOKontrahenta;
            if (!kontrahenci.contains(nip))
                return std::nullopt;
            return kontrahenci.value(nip);
        };
        return d;
    }

    // This adds the only contractor card, with ID1 77, for NipSprzedawcy. Tests that call it
    // expect id_kontrah 77 and the card's name and address in place of the invoice's seller
    // fields.
    void dodaj_kontrahenta()
    {
        TPrzKth k;
        k.ID1 = 77;
        k.skrot = QStringLiteral("Łąka");
        k.nazwa = QStringLiteral("Hurtownia Łąka");
        k.ulica = QStringLiteral("ul. Leśna 2");
        k.kod = QStringLiteral("61-002");
        k.Miejscowosc = QStringLiteral("Poznań");
        k.nip = NipSprzedawcy;
        kontrahenci.insert(NipSprzedawcy, k);
    }
};

// Only today's date is set here. Each test sets grupuj, przeterminowaneNaDzis, mpp or rachunki
// itself when its outcome depends on them.
OpcjePrzelewowZFaktur opcje()
{
    OpcjePrzelewowZFaktur o;
    o.dzis = Dzis;
    return o;
}

// This joins one "number: reason" line per left-out invoice. A failing QVERIFY2 then shows why the
// plan skipped something.
QString powody(const PlanPrzelewowZFaktur& plan)
{
    QStringList l;
    for (const FakturaPominieta& p : plan.pominiete)
        l << p.numer + QStringLiteral(": ") + p.powod;
    return l.join(u'\n');
}

// The plan must hold one transfer: it is p.
#define JEDYNY(plan, p)                                                 \
    QVERIFY2((plan).przelewy.size() == 1, qPrintable(powody(plan)));  \
    const TPrzelew& p = (plan).przelewy.first().przelew

// Each value names one change that odmowy applies to an otherwise payable invoice so that the plan
// must leave it out with a reason.
enum class Zmiana {
    Gotowka,
    InnaForma,
    NicNiePozostalo,
    Zaplacona,
    PrzelewJuzJest,
    NieDoZaplaty,
    BezRachunku,
    BledneKonto,
    ZagraniczneWZlotych,
    BezFirmy,
    FirmaBezRachunku,
    FirmaZBlednymRachunkiem,
    MppWEuro,
    MppBezVat,
};

} // namespace
// Registering the enum lets Zmiana serve as a QTest data column read with QFETCH.
Q_DECLARE_METATYPE(Zmiana)

class TestPrzelewyZFaktur : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // This guards the fixtures: a good account that failed validation would make later tests
        // fail for a reason unrelated to what they check.
        for (const QString& k : {KontoFirmy, KontoA, KontoB, KontoFaktora, KontoNiemieckie})
            QVERIFY2(sprawdz_rachunek(k).poprawny(), qPrintable(k));
        QVERIFY(!sprawdz_rachunek(KontoBledne).poprawny());
    }

    void przelew_z_faktury_kontrahenta()
    {
        Baza baza;
        baza.dodaj_kontrahenta();
        TFakturaKsef f = faktura(QStringLiteral("FV/2025/07/15"));
        DaneDoPrzelewow dane = baza.dane();
        // The test sets jaknazwacd to "1" and still expects a one-row title with tytulemcd empty.
        dane.jaknazwacd = QStringLiteral("1");
        // Ticked twice, paid once.
        const PlanPrzelewowZFaktur plan = zaplanuj_przelewy_z_faktur({f, f}, opcje(), dane);
        QVERIFY2(plan.pominiete.isEmpty(), qPrintable(powody(plan)));
        JEDYNY(plan, p);
        // A planned transfer is not saved yet. zapisz_plan_przelewow gives it an id above zero,
        // and a refused save leaves it at 0, as tst_pobieranieksef checks.
        QCOMPARE(p.nr_id, 0);
        QCOMPARE(p.rodzaj_przelewu, 0);
        QCOMPARE(p.p_w, 0);
        QCOMPARE(p.bufor, 1);
        QCOMPARE(p.id_my, 1);
        QCOMPARE(p.my_nazwa, QStringLiteral("Moja Firma Sp. z o.o."));
        QCOMPARE(p.my_skrot, QStringLiteral("Moja"));
        QCOMPARE(p.my_konto, KontoFirmy);
        QCOMPARE(p.my_adres_ulica, QStringLiteral("ul. Biała 1"));
        QCOMPARE(p.my_adres_kodp, QStringLiteral("00-001"));
        QCOMPARE(p.my_adres_miejscowosc, QStringLiteral("Warszawa"));
        // The full address is assembled as postal code, town, then street: "00-001" + " Warszawa"
        // + " ul. Biała 1".
        QCOMPARE(p.my_adres, QStringLiteral("00-001 Warszawa ul. Biała 1"));
        // The contractor card's name and address, the invoice's account.
        QCOMPARE(p.id_kontrah, 77);
        QCOMPARE(p.dost_nazwa, QStringLiteral("Hurtownia Łąka"));
        QCOMPARE(p.dost_skrot, QStringLiteral("Łąka"));
        QCOMPARE(p.dost_adres_ulica, QStringLiteral("ul. Leśna 2"));
        QCOMPARE(p.dost_adres, QStringLiteral("61-002 Poznań ul. Leśna 2"));
        QCOMPARE(p.dost_konto, KontoA);
        QCOMPARE(p.waluta, QStringLiteral("PLN"));
        QCOMPARE(p.kwota_money, zl("1230"));
        // The printed amount has two asterisks before it and a decimal comma, so 1230 becomes
        // "**1230,00".
        QCOMPARE(p.kwota_na_wydruk, QStringLiteral("**1230,00"));
        // The due date is in the future (Dzis + 5), so it is used as the transfer date unchanged.
        QCOMPARE(p.data.date(), f.termin);
        // "Faktura nr " plus the number is 26 characters. That fits one 35-character row, so
        // tytulemcd stays empty.
        QCOMPARE(p.tytulem, QStringLiteral("Faktura nr FV/2025/07/15"));
        QCOMPARE(p.tytulemcd, QString());
        QCOMPARE(p.mpp, 0);
        QCOMPARE(p.wl_stan, 0);
        QCOMPARE(plan.przelewy.first().faktury, QStringList{f.klucz});
        QCOMPARE(plan.przelewy.first().nipOdbiorcy, NipSprzedawcy);
        // A value of -1 means the recipient already has a card. Otherwise the value is an index
        // into plan.nowiKontrahenci.
        QCOMPARE(plan.przelewy.first().nowyKontrahent, -1);
        QVERIFY(plan.nowiKontrahenci.isEmpty());
        QVERIFY(plan.uwagi.isEmpty());
    }

    void nowy_kontrahent_ze_sprzedawcy()
    {
        Baza baza;
        TFakturaKsef a = faktura(QStringLiteral("A/1"));
        TFakturaKsef b = faktura(QStringLiteral("A/2"));
        // Invoice b has a different account but the same seller. Both accounts land on that
        // seller's one new card.
        b.rachunki = {{KontoB, {}, QStringLiteral("Bank B")}};
        // Paid to a factor: the seller's own account is the card's, not the factor's.
        TFakturaKsef c = faktura(QStringLiteral("A/3"));
        // The transfer for c goes to the factor's account (checked below). The card collects only
        // the seller's own accounts: KontoA from a and c, stored once, plus KontoB, which makes
        // two.
        c.rachunki_faktora = {{KontoFaktora, {}, {}}};
        TFakturaKsef d = faktura(QStringLiteral("D/1"));
        d.sprzedawca_nip = NipInny;
        // Runs of blanks in the seller's name collapse, and the ends are trimmed, so the card's
        // name is "Handel Zagraniczny".
        d.sprzedawca_nazwa = QStringLiteral("  Handel   Zagraniczny ");
        d.sprzedawca_adres = QStringLiteral("Hauptstraße 1, 10115 Berlin");
        const PlanPrzelewowZFaktur plan = zaplanuj_przelewy_z_faktur({a, b, c, d}, opcje(), baza.dane());
        QVERIFY2(plan.pominiete.isEmpty(), qPrintable(powody(plan)));
        QCOMPARE(plan.przelewy.size(), 4);
        // Each NIP asked once.
        QCOMPARE(baza.pytaniaOKontrahenta, 2);

        QCOMPARE(plan.nowiKontrahenci.size(), 2);
        const NowyKontrahent& n = plan.nowiKontrahenci.at(0);
        // The new card has no id until the plan is saved. After saving, each transfer's id_kontrah
        // equals the saved card's ID1.
        QCOMPARE(n.kontrahent.ID1, 0);
        QCOMPARE(n.kontrahent.nazwa, QStringLiteral("Hurtownia „Łąka” Sp. z o.o."));
        QCOMPARE(n.kontrahent.skrot, n.kontrahent.nazwa);
        QCOMPARE(n.kontrahent.nip, NipSprzedawcy);
        QCOMPARE(n.kontrahent.ulica, QStringLiteral("ul. Polna 7"));
        QCOMPARE(n.kontrahent.kod, QStringLiteral("61-001"));
        QCOMPARE(n.kontrahent.Miejscowosc, QStringLiteral("Poznań"));
        QCOMPARE(n.rachunki.size(), 2);
        QCOMPARE(n.rachunki.at(0).rach_rachunek, KontoA);
        QCOMPARE(n.rachunki.at(0).rach_wbanku, QStringLiteral("Bank A"));
        // The first account seen becomes the default (1), and later ones get 0.
        QCOMPARE(n.rachunki.at(0).rach_domyslny, 1);
        QCOMPARE(n.rachunki.at(1).rach_rachunek, KontoB);
        QCOMPARE(n.rachunki.at(1).rach_domyslny, 0);
        const NowyKontrahent& m = plan.nowiKontrahenci.at(1);
        QCOMPARE(m.kontrahent.nazwa, QStringLiteral("Handel Zagraniczny"));
        // "10115 Berlin" has no postal code in the NN-NNN form. The kod field stays empty and the
        // whole remainder goes to the town.
        QCOMPARE(m.kontrahent.ulica, QStringLiteral("Hauptstraße 1"));
        QCOMPARE(m.kontrahent.kod, QString());
        QCOMPARE(m.kontrahent.Miejscowosc, QStringLiteral("10115 Berlin"));

        // The first three transfers go to the one seller without a card. All point to new card 0,
        // carry id_kontrah 0 until saved, and take their name and postal code from that card.
        for (int i = 0; i < 3; ++i) {
            const PrzelewZFaktur& z = plan.przelewy.at(i);
            QCOMPARE(z.nowyKontrahent, 0);
            QCOMPARE(z.przelew.id_kontrah, 0);
            QCOMPARE(z.przelew.dost_nazwa, n.kontrahent.nazwa);
            QCOMPARE(z.przelew.dost_adres_kodp, QStringLiteral("61-001"));
        }
        QCOMPARE(plan.przelewy.at(2).przelew.dost_konto, KontoFaktora);
        QCOMPARE(plan.przelewy.at(3).nowyKontrahent, 1);
    }

    void adres_sprzedawcy_data()
    {
        QTest::addColumn<QString>("adres");
        QTest::addColumn<QString>("ulica");
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("miejscowosc");
        // A postal code in the NN-NNN form is found wherever it sits: after the street, before the
        // town, at the very start, or after the town. Everything else is split at commas into
        // street and town.
        QTest::newRow("ulica, kod i miasto") << "ul. Polna 7, 61-001 Poznań" << "ul. Polna 7" << "61-001" << "Poznań";
        QTest::newRow("przecinek w ulicy") << "ul. Polna 7, lok. 3, 61-001 Poznań" << "ul. Polna 7, lok. 3" << "61-001" << "Poznań";
        QTest::newRow("kod na początku") << "61-001 Poznań, ul. Polna 7" << "ul. Polna 7" << "61-001" << "Poznań";
        QTest::newRow("kod po mieście") << "Polna 7, Poznań 61-001" << "Polna 7" << "61-001" << "Poznań";
        // Without a recognised code, the first comma part is the street and all the rest, country
        // included, is the town.
        QTest::newRow("bez kodu") << "Rue de Rivoli 1, 75001 Paris, France" << "Rue de Rivoli 1" << "" << "75001 Paris, France";
        QTest::newRow("jedna linia") << "Kolonia 12" << "Kolonia 12" << "" << "";
        QTest::newRow("pusty") << "" << "" << "" << "";
    }

    void adres_sprzedawcy()
    {
        QFETCH(QString, adres);
        Baza baza;
        TFakturaKsef f = faktura(QStringLiteral("1"));
        f.sprzedawca_adres = adres;
        // No card exists here, so exactly one new contractor is proposed. The transfer's street
        // must match that card's street.
        const PlanPrzelewowZFaktur plan = zaplanuj_przelewy_z_faktur({f}, opcje(), baza.dane());
        QCOMPARE(plan.nowiKontrahenci.size(), 1);
        const TPrzKth& k = plan.nowiKontrahenci.first().kontrahent;
        QTEST(k.ulica, "ulica");
        QTEST(k.kod, "kod");
        QTEST(k.Miejscowosc, "miejscowosc");
        JEDYNY(plan, p);
        QCOMPARE(p.dost_adres_ulica, k.ulica);
    }

    void rachunek_data()
    {
        QTest::addColumn<QStringList>("rachunki");
        QTest::addColumn<QStringList>("faktora");
        QTest::addColumn<QString>("wybrany"); // a null string: no choice
        QTest::addColumn<QString>("oczekiwany"); // empty: the invoice is left out
        QTest::addColumn<int>("doWyboru");
        // The rows cover several rules. A lone account is used. A factor's account wins over the
        // seller's. Several accounts with no choice leave the invoice out. A choice matches
        // despite spaces or a "PL" prefix. A choice that is not on the invoice leaves it out. With
        // factor accounts present, the choice must be one of them.
        QTest::newRow("jeden") << QStringList{KontoA} << QStringList{} << QString() << KontoA << 1;
        QTest::newRow("faktora wygrywa") << QStringList{KontoA} << QStringList{KontoFaktora} << QString() << KontoFaktora << 1;
        QTest::newRow("kilka bez wyboru") << QStringList{KontoA, KontoB} << QStringList{} << QString() << QString() << 2;
        QTest::newRow("kilka, wybrany") << QStringList{KontoA, KontoB} << QStringList{} << KontoB << KontoB << 2;
        QTest::newRow("wybrany inaczej zapisany") << QStringList{KontoA, KontoB} << QStringList{}
                                                  << "PL83 1010 1023 0000 2613 9510 0000" << KontoB << 2;
        QTest::newRow("wybrany spoza faktury") << QStringList{KontoA, KontoB} << QStringList{} << KontoFirmy << QString() << 2;
        QTest::newRow("wybór spośród faktora") << QStringList{KontoA} << QStringList{KontoB, KontoFaktora} << KontoFaktora
                                               << KontoFaktora << 2;
        QTest::newRow("własny przy faktorze") << QStringList{KontoA} << QStringList{KontoB, KontoFaktora} << KontoA
                                              << QString() << 2;
        // The same account in two spellings counts as one, so there is nothing to choose: doWyboru
        // is 1 and the account is paid.
        QTest::newRow("ten sam dwa razy") << QStringList{KontoA, "PL" + KontoA} << QStringList{} << QString() << KontoA << 1;
        QTest::newRow("brak") << QStringList{} << QStringList{} << QString() << QString() << 0;
    }

    void rachunek()
    {
        QFETCH(QStringList, rachunki);
        QFETCH(QStringList, faktora);
        QFETCH(QString, wybrany);
        QFETCH(QString, oczekiwany);
        Baza baza;
        TFakturaKsef f = faktura(QStringLiteral("1"));
        f.rachunki.clear();
        for (const QString& r : rachunki)
            f.rachunki.append({r, {}, {}});
        for (const QString& r : faktora)
            f.rachunki_faktora.append({r, {}, {}});
        OpcjePrzelewowZFaktur o = opcje();
        // A null string adds no entry, so the plan gets no choice at all. That differs from
        // passing a chosen account.
        if (!wybrany.isNull())
            o.rachunki.insert(f.klucz, wybrany);
        const PlanPrzelewowZFaktur plan = zaplanuj_przelewy_z_faktur({f}, o, baza.dane());
        // When the expected account is empty, the invoice is left out and its seller is not
        // proposed as a new contractor.
        if (oczekiwany.isEmpty()) {
            QVERIFY(plan.przelewy.isEmpty());
            QCOMPARE(plan.pominiete.size(), 1);
            QCOMPARE(plan.pominiete.first().klucz, f.klucz);
            QVERIFY(plan.nowiKontrahenci.isEmpty());
        } else {
            JEDYNY(plan, p);
            QCOMPARE(p.dost_konto, oczekiwany);
        }
        // The window asks to pick when there is more than one.
        QTEST(int(rachunki_do_wyboru(f).size()), "doWyboru");
    }

    void odmowy_data()
    {
        QTest::addColumn<Zmiana>("zmiana");
        QTest::newRow("gotówka") << Zmiana::Gotowka;
        QTest::newRow("inna forma") << Zmiana::InnaForma;
        QTest::newRow("nic nie pozostało") << Zmiana::NicNiePozostalo;
        QTest::newRow("zapłacona") << Zmiana::Zaplacona;
        QTest::newRow("przelew już jest") << Zmiana::PrzelewJuzJest;
        QTest::newRow("nie do zapłaty") << Zmiana::NieDoZaplaty;
        QTest::newRow("bez rachunku") << Zmiana::BezRachunku;
        QTest::newRow("błędne konto") << Zmiana::BledneKonto;
        QTest::newRow("zagraniczne w złotych") << Zmiana::ZagraniczneWZlotych;
        QTest::newRow("nieznana firma") << Zmiana::BezFirmy;
        QTest::newRow("firma bez rachunku") << Zmiana::FirmaBezRachunku;
        QTest::newRow("firma z błędnym rachunkiem") << Zmiana::FirmaZBlednymRachunkiem;
        QTest::newRow("MPP w euro") << Zmiana::MppWEuro;
        QTest::newRow("MPP bez VAT") << Zmiana::MppBezVat;
    }

    void odmowy()
    {
        QFETCH(Zmiana, zmiana);
        Baza baza;
        TFakturaKsef f = faktura(QStringLiteral("Z/1"));
        switch (zmiana) {
        case Zmiana::Gotowka:
            // Cash is described by three fields at once: payment form, the przelewem flag and the
            // NieDoZaplaty state.
            f.forma_platnosci = 1;
            f.przelewem = 0;
            f.stan = TFakturaKsef::NieDoZaplaty;
            break;
        case Zmiana::InnaForma:
            // Another payment form is given here by a description ("kompensata") rather than by
            // transfer.
            f.forma_platnosci = 0;
            f.opis_platnosci = QStringLiteral("kompensata");
            f.przelewem = 0;
            break;
        case Zmiana::NicNiePozostalo:
            // The paid amount equals the amount owed, so nothing is left to pay even though the
            // state is unchanged.
            f.zaplacono = f.naleznosc;
            f.pozostalo = Money();
            break;
        case Zmiana::Zaplacona:
            f.stan = TFakturaKsef::Zaplacona;
            f.data_zaplaty = Dzis;
            break;
        case Zmiana::PrzelewJuzJest:
            // A transfer already exists (przelew_id 12), so the invoice must not get a second one.
            f.stan = TFakturaKsef::PrzelewPrzygotowany;
            f.przelew_id = 12;
            break;
        case Zmiana::NieDoZaplaty: f.stan = TFakturaKsef::NieDoZaplaty; break;
        case Zmiana::BezRachunku: f.rachunki.clear(); break;
        case Zmiana::BledneKonto: f.rachunki = {{KontoBledne, {}, {}}}; break;
        // The invoice is in złoty but its only account is foreign, so it is refused. In
        // waluta_obca, an invoice in euro to the same account is accepted.
        case Zmiana::ZagraniczneWZlotych: f.rachunki = {{KontoNiemieckie, {}, {}}}; break;
        case Zmiana::BezFirmy: f.my_id = 9; break;
        // An account made only of blanks counts as no account for the company.
        case Zmiana::FirmaBezRachunku: baza.firmy[1].rachunek = QStringLiteral("  "); break;
        case Zmiana::FirmaZBlednymRachunkiem: baza.firmy[1].rachunek = KontoBledne; break;
        // Split payment is required in euro, and this is refused. In mpp_data, a split payment
        // that is only chosen for an invoice in euro just drops MPP instead.
        case Zmiana::MppWEuro:
            f.waluta = QStringLiteral("EUR");
            f.mpp = 1;
            f.rachunki = {{KontoNiemieckie, {}, {}}};
            break;
        case Zmiana::MppBezVat:
            f.mpp = 1;
            // A required split payment with no VAT is refused.
            f.vat = Money();
            break;
        }
        // Beside an invoice that is paid: one refusal stops only its own invoice.
        TFakturaKsef dobra = faktura(QStringLiteral("OK/1"));
        // The good invoice has another seller and another own company, so it cannot be grouped
        // with the refused one or share its lookups.
        dobra.sprzedawca_nip = NipInny;
        dobra.my_id = 2;
        const PlanPrzelewowZFaktur plan = zaplanuj_przelewy_z_faktur({f, dobra}, opcje(), baza.dane());
        QCOMPARE(plan.pominiete.size(), 1);
        QCOMPARE(plan.pominiete.first().klucz, f.klucz);
        QCOMPARE(plan.pominiete.first().numer, f.numer);
        QCOMPARE(plan.pominiete.first().sprzedawca, f.sprzedawca_nazwa);
        QVERIFY(!plan.pominiete.first().powod.isEmpty());
        QCOMPARE(plan.przelewy.size(), 1);
        QCOMPARE(plan.przelewy.first().faktury, QStringList{dobra.klucz});
        // The left-out seller is not added.
        QCOMPARE(plan.nowiKontrahenci.size(), 1);
        QCOMPARE(plan.nowiKontrahenci.first().kontrahent.nip, NipInny);
        for (const UwagaDoPrzelewu& u : plan.uwagi)
            QVERIFY2(u.klucz != f.klucz, qPrintable(u.tresc));
    }

    void mpp_data()
    {
        QTest::addColumn<QString>("waluta");
        QTest::addColumn<bool>("wymagana");
        QTest::addColumn<bool>("wybrana");
        QTest::addColumn<QString>("pozostalo");
        QTest::addColumn<bool>("mpp");
        QTest::addColumn<QString>("vat");
        // brutto 1230,00, VAT 230,00 in złoty.
        QTest::newRow("P_18A") << "PLN" << true << false << "1230,00" << true << "230,00";
        QTest::newRow("P_18A i wybrana") << "PLN" << true << true << "1230,00" << true << "230,00";
        // Currency is compared regardless of case: a chosen split payment in "pln" still applies.
        QTest::newRow("wybrana") << "pln" << false << true << "1230,00" << true << "230,00";
        QTest::newRow("bez") << "PLN" << false << false << "1230,00" << false << "0";
        // A split payment that is chosen but not required, for an invoice in euro, is dropped
        // rather than refused.
        QTest::newRow("wybrana w euro") << "EUR" << false << true << "1230,00" << false << "0";
        QTest::newRow("część zapłacona") << "PLN" << true << false << "1000,00" << true << "230,00";
        QTest::newRow("zostało mniej niż VAT") << "PLN" << true << false << "100,50" << true << "100,50";
    }

    void mpp()
    {
        QFETCH(QString, waluta);
        QFETCH(bool, wymagana);
        QFETCH(bool, wybrana);
        QFETCH(QString, pozostalo);
        QFETCH(bool, mpp);
        QFETCH(QString, vat);
        Baza baza;
        TFakturaKsef f = faktura(QStringLiteral("FS 12/2025"), "1230,00");
        f.waluta = waluta;
        f.mpp = wymagana ? 1 : 0;
        f.vat = zl("230,00");
        f.pozostalo = *Money::parse(pozostalo);
        // The paid amount is kept consistent with what is left: 1230,00 - 1000,00 = 230,00 paid.
        f.zaplacono = f.naleznosc - f.pozostalo;
        if (waluta != u"PLN" && waluta != u"pln")
            f.rachunki = {{KontoNiemieckie, {}, {}}};
        OpcjePrzelewowZFaktur o = opcje();
        if (wybrana)
            o.mpp.insert(f.klucz);
        const PlanPrzelewowZFaktur plan = zaplanuj_przelewy_z_faktur({f}, o, baza.dane());
        JEDYNY(plan, p);
        QCOMPARE(p.mpp, mpp ? 1 : 0);
        // In every row the transfer amount is what is left, never the gross amount.
        QCOMPARE(p.kwota_money, f.pozostalo);
        QCOMPARE(p.mpp_kwota_vat, *Money::parse(vat));
        QCOMPARE(p.mpp_nip, mpp ? NipSprzedawcy : QString());
        QCOMPARE(p.mpp_nr_faktury, mpp ? f.numer : QString());
        // The plan's MPP fields must pass the same check that blad_mpp applies to any transfer.
        QVERIFY(blad_mpp(p).isEmpty());
        // The title as the bank reads it for a split payment.
        if (mpp)
            QCOMPARE(tytul_mpp(p), QStringLiteral("/VAT/%1/IDC/5265877635/INV/FS 12/2025/TXT/Faktura nr FS 12/2025")
                                       .arg(p.mpp_kwota_vat.toString(2, u',')));
    }

    void daty_data()
    {
        QTest::addColumn<QDate>("termin");
        QTest::addColumn<bool>("naDzis");
        QTest::addColumn<QDate>("data");
        // A future due date is used as is. An overdue one becomes today only when
        // przeterminowaneNaDzis is set, otherwise it stays in the past. With no due date at all,
        // the transfer is dated today.
        QTest::newRow("przyszły") << Dzis.addDays(3) << true << Dzis.addDays(3);
        QTest::newRow("przyszły, bez zmiany") << Dzis.addDays(3) << false << Dzis.addDays(3);
        QTest::newRow("dziś") << Dzis << true << Dzis;
        QTest::newRow("po terminie na dziś") << Dzis.addDays(-4) << true << Dzis;
        QTest::newRow("po terminie z terminem") << Dzis.addDays(-4) << false << Dzis.addDays(-4);
        QTest::newRow("bez terminu") << QDate() << false << Dzis;
    }

    void daty()
    {
        QFETCH(QDate, termin);
        QFETCH(bool, naDzis);
        Baza baza;
        TFakturaKsef f = faktura(QStringLiteral("1"));
        f.termin = termin;
        OpcjePrzelewowZFaktur o = opcje();
        o.przeterminowaneNaDzis = naDzis;
        const PlanPrzelewowZFaktur plan = zaplanuj_przelewy_z_faktur({f}, o, baza.dane());
        JEDYNY(plan, p);
        QTEST(p.data.date(), "data");
    }

    void kwota_pozostala()
    {
        Baza baza;
        // Asked 1230,00 (DoZaplaty), 200,00 paid in part, a correction lowered it by 30,01.
        TFakturaKsef f = faktura(QStringLiteral("1"), "1230,00");
        f.zaplacono = zl("200,00");
        f.korekty = zl("-30,01");
        // pozostalo is 1230,00 - 200,00 - 30,01 = 999,99, and the transfer takes this figure as it
        // stands.
        f.pozostalo = zl("999,99");
        // A correction that raises what is asked is paid by its own difference.
        TFakturaKsef k = faktura(QStringLiteral("1/K"), "12,30");
        // The correction raises the amount owed by 12,30. It is paid as its own transfer and is
        // not merged with invoice 1.
        k.rodzaj = QStringLiteral("KOR");
        k.kor_numer = QStringLiteral("1");
        const PlanPrzelewowZFaktur plan = zaplanuj_przelewy_z_faktur({f, k}, opcje(), baza.dane());
        QCOMPARE(plan.przelewy.size(), 2);
        QCOMPARE(plan.przelewy.at(0).przelew.kwota_money, zl("999,99"));
        QCOMPARE(plan.przelewy.at(1).przelew.kwota_money, zl("12,30"));
    }

    // Only FV/1, FV/2 and FV/8 share everything: company, seller, account, currency and no split
    // payment. FV/3 needs MPP, FV/4 has company 2, FV/5 is in euro, FV/6 uses KontoB, FV/7 has MPP
    // chosen, and FV/9 has another seller.
    void grupowanie()
    {
        Baza baza;
        baza.dodaj_kontrahenta();
        QList<TFakturaKsef> lista;
        lista << faktura(QStringLiteral("FV/1"), "0,10");
        lista.last().termin = Dzis.addDays(9);
        lista << faktura(QStringLiteral("FV/2"), "1 000,20");
        lista.last().termin = Dzis.addDays(2);
        TFakturaKsef mpp = faktura(QStringLiteral("FV/3"));
        mpp.mpp = 1;
        lista << mpp;
        TFakturaKsef innaFirma = faktura(QStringLiteral("FV/4"));
        innaFirma.my_id = 2;
        lista << innaFirma;
        TFakturaKsef euro = faktura(QStringLiteral("FV/5"));
        euro.waluta = QStringLiteral("EUR");
        lista << euro;
        TFakturaKsef innyRachunek = faktura(QStringLiteral("FV/6"));
        innyRachunek.rachunki = {{KontoB, {}, {}}};
        lista << innyRachunek;
        TFakturaKsef wybranaMpp = faktura(QStringLiteral("FV/7"));
        lista << wybranaMpp;
        lista << faktura(QStringLiteral("FV/8"), "5,00");
        TFakturaKsef innySprzedawca = faktura(QStringLiteral("FV/9"));
        innySprzedawca.sprzedawca_nip = NipInny;
        lista << innySprzedawca;

        OpcjePrzelewowZFaktur o = opcje();
        o.grupuj = true;
        o.mpp.insert(wybranaMpp.klucz);
        const PlanPrzelewowZFaktur plan = zaplanuj_przelewy_z_faktur(lista, o, baza.dane());
        QVERIFY2(plan.pominiete.isEmpty(), qPrintable(powody(plan)));
        QStringList tytuly;
        for (const PrzelewZFaktur& z : plan.przelewy)
            tytuly << z.przelew.tytulem;
        // The group comes first, then each remaining invoice in input order.
        QCOMPARE(tytuly, (QStringList{"Faktury nr FV/1, FV/2, FV/8", "Faktura nr FV/3", "Faktura nr FV/4",
                                      "Faktura nr FV/5", "Faktura nr FV/6", "Faktura nr FV/7", "Faktura nr FV/9"}));
        const PrzelewZFaktur& g = plan.przelewy.first();
        QCOMPARE(g.faktury, (QStringList{lista.at(0).klucz, lista.at(1).klucz, lista.at(7).klucz}));
        QCOMPARE(g.numery, (QStringList{"FV/1", "FV/2", "FV/8"}));
        // The group's amount is the sum of what is left: 0,10 + 1000,20 + 5,00 = 1005,30.
        QCOMPARE(g.przelew.kwota_money, zl("1005,30"));
        QCOMPARE(g.przelew.mpp, 0);
        // The earliest due date, so that none is paid late.
        QCOMPARE(g.przelew.data.date(), Dzis.addDays(2));
        QCOMPARE(g.przelew.id_kontrah, 77);
        QCOMPARE(plan.przelewy.at(1).przelew.mpp, 1);
        QCOMPARE(plan.przelewy.at(2).przelew.id_my, 2);
        QCOMPARE(plan.przelewy.at(3).przelew.waluta, QStringLiteral("EUR"));
        QCOMPARE(plan.przelewy.at(5).przelew.mpp, 1);

        o.grupuj = false;
        // Without grouping, each of the nine invoices becomes its own transfer.
        QCOMPARE(zaplanuj_przelewy_z_faktur(lista, o, baza.dane()).przelewy.size(), lista.size());
    }

    void grupa_ponad_dwa_wiersze()
    {
        // Three numbers of 17 characters do not fit two rows of 35: the group is paid by
        // transfers of two, two and one, in order.
        Baza baza;
        QList<TFakturaKsef> lista;
        QStringList klucze;
        for (int i = 1; i <= 5; ++i) {
            // Each number is zero-padded to six digits (1 becomes "000001"), which makes every
            // number 17 characters long.
            lista << faktura(QStringLiteral("FV/2025/06/%1").arg(i, 6, 10, QLatin1Char('0')), "100,00");
            klucze << lista.last().klucz;
        }
        OpcjePrzelewowZFaktur o = opcje();
        o.grupuj = true;
        const PlanPrzelewowZFaktur plan = zaplanuj_przelewy_z_faktur(lista, o, baza.dane());
        QCOMPARE(plan.przelewy.size(), 3);
        QCOMPARE(plan.przelewy.at(0).faktury, klucze.mid(0, 2));
        QCOMPARE(plan.przelewy.at(1).faktury, klucze.mid(2, 2));
        QCOMPARE(plan.przelewy.at(2).faktury, klucze.mid(4));
        QCOMPARE(plan.przelewy.at(0).przelew.kwota_money, zl("200"));
        // "Faktury nr " + 17 characters + "," makes 29 and fits row one. Row two holds one number,
        // because two numbers with ", " between them would need 36 characters.
        QCOMPARE(plan.przelewy.at(0).przelew.tytulem, QStringLiteral("Faktury nr FV/2025/06/000001,"));
        QCOMPARE(plan.przelewy.at(0).przelew.tytulemcd, QStringLiteral("FV/2025/06/000002"));
        QCOMPARE(plan.przelewy.at(2).przelew.tytulem, QStringLiteral("Faktura nr FV/2025/06/000005"));
        QCOMPARE(plan.przelewy.at(2).przelew.tytulemcd, QString());
        // One seller, one new contractor for all three.
        QCOMPARE(plan.nowiKontrahenci.size(), 1);
        for (const PrzelewZFaktur& z : plan.przelewy)
            QCOMPARE(z.nowyKontrahent, 0);
    }

    void tytul_w_wierszach_data()
    {
        QTest::addColumn<QStringList>("numery");
        QTest::addColumn<QString>("tytulem");
        QTest::addColumn<QString>("tytulemcd");
        // "Faktura nr " is 11 characters, so a 24-character number fills the 35-character row
        // exactly. With 25 characters, the whole number moves to the second row.
        QTest::newRow("krótki") << QStringList{"1/2025"} << "Faktura nr 1/2025" << "";
        QTest::newRow("dokładnie 35") << QStringList{QString(24, u'X')} << "Faktura nr " + QString(24, u'X') << "";
        QTest::newRow("36") << QStringList{QString(25, u'X')} << "Faktura nr" << QString(25, u'X');
        // A number with blanks is broken at a blank. "Faktura nr FAKTURA VAT NR 0001 Z" is 32
        // characters, and adding " DNIA" would reach 37.
        QTest::newRow("numer z odstępami") << QStringList{"FAKTURA VAT NR 0001 Z DNIA 2025-07-01"}
                                           << "Faktura nr FAKTURA VAT NR 0001 Z" << "DNIA 2025-07-01";
        // Too long for two rows: kept whole, the exports carry up to four lines.
        QTest::newRow("numer ponad wiersz") << QStringList{QString(40, u'7')} << "Faktura nr" << QString(40, u'7');
        // "Faktury nr FV/2025/0001," is 24 characters. Adding " FV/2025/0002," would make 38, so
        // the second row takes the rest, which is 26 characters.
        QTest::newRow("grupa w dwóch wierszach") << QStringList{"FV/2025/0001", "FV/2025/0002", "FV/2025/0003"}
                                                 << "Faktury nr FV/2025/0001," << "FV/2025/0002, FV/2025/0003";
    }

    void tytul_w_wierszach()
    {
        QFETCH(QStringList, numery);
        QFETCH(QString, tytulem);
        QFETCH(QString, tytulemcd);
        Baza baza;
        QList<TFakturaKsef> lista;
        for (const QString& n : numery)
            lista << faktura(n);
        OpcjePrzelewowZFaktur o = opcje();
        o.grupuj = true;
        const PlanPrzelewowZFaktur plan = zaplanuj_przelewy_z_faktur(lista, o, baza.dane());
        JEDYNY(plan, p);
        QCOMPARE(p.tytulem, tytulem);
        QCOMPARE(p.tytulemcd, tytulemcd);
        // Joined with a blank, as the split payment's title and the exports join them.
        QCOMPARE((p.tytulem + u' ' + p.tytulemcd).trimmed(),
                 (numery.size() == 1 ? "Faktura nr " : "Faktury nr ") + numery.join(QStringLiteral(", ")));
    }

    void waluta_obca()
    {
        Baza baza;
        TFakturaKsef niemiecki = faktura(QStringLiteral("RE-1"));
        niemiecki.waluta = QStringLiteral("EUR");
        // The foreign account comes with a BIC. The second invoice in euro keeps the Polish
        // KontoA, and both are accepted.
        niemiecki.rachunki = {{KontoNiemieckie, QStringLiteral("COBADEFFXXX"), {}}};
        TFakturaKsef polski = faktura(QStringLiteral("RE-2"));
        polski.waluta = QStringLiteral("EUR");
        const PlanPrzelewowZFaktur plan = zaplanuj_przelewy_z_faktur({niemiecki, polski}, opcje(), baza.dane());
        QVERIFY2(plan.pominiete.isEmpty(), qPrintable(powody(plan)));
        QCOMPARE(plan.przelewy.size(), 2);
        QCOMPARE(plan.przelewy.at(0).przelew.waluta, QStringLiteral("EUR"));
        QCOMPARE(plan.przelewy.at(0).przelew.dost_konto, KontoNiemieckie);
        QCOMPARE(plan.przelewy.at(1).przelew.dost_konto, KontoA);
        // Each made, each with a word for the user.
        QStringList uwagi;
        for (const UwagaDoPrzelewu& u : plan.uwagi)
            uwagi << u.klucz;
        // There is one note per transfer in euro, in input order, keyed by the invoice.
        QCOMPARE(uwagi, (QStringList{niemiecki.klucz, polski.klucz}));
    }
};

BLANKOR_TEST_MAIN(TestPrzelewyZFaktur)
#include "tst_przelewyzfaktur.moc"
