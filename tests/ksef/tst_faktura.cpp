// The FA(3) reader on hand-written invoices (valid against the ministry's schema): every element a
// payment needs, where it sits and what sits elsewhere under the same name; and the refusals, each
// naming the file, the element and its line, with nothing half-read handed back.
#include "testsupport.h"
#include "schemat_support.h"

#include "ksef/faktura.h"

#include <QBuffer>

// Registering FakturaFA3 and Stan as metatypes lets QTest::addColumn hold them in data rows and
// QFETCH take them back out in odczyt and odmowy.
Q_DECLARE_METATYPE(FakturaFA3)
Q_DECLARE_METATYPE(WynikOdczytuFA3::Stan)

using Stan = WynikOdczytuFA3::Stan;

namespace {

// The fixtures' directory is fixed at build time by BLANKOR_TEST_DATA_DIR. Nothing here checks
// that the named file exists.
QString wzorzec(const QString& nazwa)
{
    return QStringLiteral(BLANKOR_TEST_DATA_DIR "/") + nazwa;
}

// An unreadable or missing fixture comes back as an empty array rather than an error. odczyt
// catches that through its QVERIFY(!xml.isEmpty()), and odmowy through its indexOf check.
QByteArray czytaj(const QString& nazwa)
{
    QFile f(wzorzec(nazwa));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The parse result is dereferenced unchecked, so this is only given fixed, well-formed literals
// such as "2500.50".
Money zl(const char* kwota)
{
    return *Money::parse(QString::fromLatin1(kwota));
}

// This is what reading fa3_krajowa.xml must give. doZaplaty (25715) differs from kwotaNaleznosci
// (25680) because of the charges. Of the three terms, two have a date and the last has only a
// description. The first account has a SWIFT code and bank name; the second has only its number.
FakturaFA3 krajowa()
{
    FakturaFA3 f;
    f.sprzedawcaNip = QStringLiteral("5261040828");
    f.sprzedawcaNazwa = QStringLiteral("Przedsiębiorstwo Handlowo-Usługowe „Żuraw” Kowalski & Syn Sp. z o.o.");
    f.sprzedawcaKraj = QStringLiteral("PL");
    f.sprzedawcaAdres = {QStringLiteral("ul. Źródlana 12/4"), QStringLiteral("90-001 Łódź")};
    f.nabywcaNip = QStringLiteral("7831916366");
    f.kodWaluty = QStringLiteral("PLN");
    f.dataWystawienia = QDate(2026, 1, 15);
    f.numer = QStringLiteral("FV/17/01/2026");
    f.kwotaNaleznosci = zl("25680");
    f.kwotaVatWWalucie = zl("4680");
    f.kwotaVat = zl("4680");
    f.rodzaj = RodzajFakturyFA3::VAT;
    f.mpp = true;
    f.doZaplaty = zl("25715");
    f.znacznikZaplatyCzesciowej = 1;
    f.zaplatyCzesciowe = {{zl("5000"), QDate(2026, 1, 10)}, {zl("2500.50"), QDate(2026, 1, 12)}};
    f.terminy = {{QDate(2026, 2, 14), QString()},
                 {QDate(2026, 3, 16), QString()},
                 {QDate(), QStringLiteral("14 dni od dnia doręczenia faktury")}};
    f.formaPlatnosci = FormaPlatnosciFA3::Przelew;
    f.rachunki = {{QStringLiteral("61109010140000071219812874"), QStringLiteral("WBKPPLPP"), QStringLiteral("Santander Bank Polska S.A.")},
                  {QStringLiteral("56101000712222783191636600"), QString(), QString()}};
    f.rachunkiFaktora = {{QStringLiteral("84114020040004441234567890"), QString(), QStringLiteral("mBank S.A.")}};
    f.warunkiSkonta = QStringLiteral("Zapłata w ciągu 7 dni od daty wystawienia");
    f.wysokoscSkonta = QStringLiteral("2%");
    f.linkDoPlatnosci = QStringLiteral("https://platnosci.example.com/ksef?IPKSeF=123AbCdEfGhIj");
    f.ipksef = QStringLiteral("123AbCdEfGhIj");
    return f;
}

// This is what reading fa3_waluta.xml must give: an EUR invoice whose kwotaVat is the VAT in
// złoty, summed from the per-rate P_14_nW elements. It was paid in cash the day before it was
// issued.
FakturaFA3 waluta()
{
    FakturaFA3 f;
    f.sprzedawcaNip = QStringLiteral("9512345675");
    f.sprzedawcaNazwa = QStringLiteral("Hurtownia „Gęśla” Sp. j.");
    f.sprzedawcaKraj = QStringLiteral("PL");
    f.sprzedawcaAdres = {QStringLiteral("ul. Ślężna 7, 50-001 Wrocław")};
    f.nabywcaNip = QStringLiteral("7831916366");
    f.kodWaluty = QStringLiteral("EUR");
    f.dataWystawienia = QDate(2026, 2, 2);
    f.numer = QStringLiteral("2026/02/0007");
    f.kwotaNaleznosci = zl("1388");
    f.kwotaVatWWalucie = zl("238");
    f.kwotaVat = zl("1018.71"); // 984,47 + 34,24 from P_14_1W and P_14_2W
    f.zaplacono = true;
    f.dataZaplaty = QDate(2026, 2, 1);
    f.formaPlatnosci = FormaPlatnosciFA3::Gotowka;
    return f;
}

// This is what reading fa3_korekta.xml must give. The amounts are negative, and it corrects two
// invoices: the first with a KSeF number, the second with an empty one.
FakturaFA3 korekta()
{
    FakturaFA3 f;
    f.sprzedawcaNip = QStringLiteral("5261040828");
    f.sprzedawcaNazwa = QStringLiteral("Przedsiębiorstwo Handlowo-Usługowe „Żuraw” Sp. z o.o.");
    f.sprzedawcaKraj = QStringLiteral("PL");
    f.sprzedawcaAdres = {QStringLiteral("ul. Źródlana 12/4"), QStringLiteral("90-001 Łódź")};
    f.nabywcaNip = QStringLiteral("7831916366");
    f.kodWaluty = QStringLiteral("PLN");
    f.dataWystawienia = QDate(2026, 2, 3);
    f.numer = QStringLiteral("KOR/3/02/2026");
    f.kwotaNaleznosci = zl("-1230");
    f.kwotaVatWWalucie = zl("-230");
    f.kwotaVat = zl("-230");
    f.rodzaj = RodzajFakturyFA3::KOR;
    f.przyczynaKorekty = QStringLiteral("Zwrot części towaru");
    f.korygowane = {{QDate(2026, 1, 15), QStringLiteral("FV/17/01/2026"), QStringLiteral("5261040828-20260115-0A1B2C3D4E5F-7A")},
                    {QDate(2025, 12, 30), QStringLiteral("FV/250/12/2025"), QString()}};
    return f;
}

// Comparing field by field makes a failure name the field that differs. The final a == e check
// makes sure a field added to FakturaFA3 but not listed here still fails the test.
void porownaj(const FakturaFA3& a, const FakturaFA3& e)
{
    QCOMPARE(a.sprzedawcaNip, e.sprzedawcaNip);
    QCOMPARE(a.sprzedawcaNazwa, e.sprzedawcaNazwa);
    QCOMPARE(a.sprzedawcaKraj, e.sprzedawcaKraj);
    QCOMPARE(a.sprzedawcaAdres, e.sprzedawcaAdres);
    QCOMPARE(a.nabywcaNip, e.nabywcaNip);
    QCOMPARE(a.kodWaluty, e.kodWaluty);
    QCOMPARE(a.dataWystawienia, e.dataWystawienia);
    QCOMPARE(a.numer, e.numer);
    QCOMPARE(a.kwotaNaleznosci, e.kwotaNaleznosci);
    QCOMPARE(a.kwotaVatWWalucie, e.kwotaVatWWalucie);
    // kwotaVat is optional, so presence is compared first and the value only when a value is
    // expected.
    QCOMPARE(a.kwotaVat.has_value(), e.kwotaVat.has_value());
    if (e.kwotaVat)
        QCOMPARE(*a.kwotaVat, *e.kwotaVat);
    // The kinds are compared through their codes, which QCOMPARE can print on a failure.
    QCOMPARE(kod_rodzaju_faktury(a.rodzaj), kod_rodzaju_faktury(e.rodzaj));
    QCOMPARE(a.mpp, e.mpp);
    // value_or maps an absent doZaplaty to the same raw -1 on both sides, so presence and value
    // are checked in one comparison.
    QCOMPARE(a.doZaplaty.value_or(Money::fromRaw(-1)), e.doZaplaty.value_or(Money::fromRaw(-1)));
    QCOMPARE(a.przyczynaKorekty, e.przyczynaKorekty);
    QCOMPARE(a.korygowane.size(), e.korygowane.size());
    // The loop runs over the expected size only after the sizes have been found equal, so at() and
    // [] stay in range on both sides.
    for (qsizetype i = 0; i < e.korygowane.size(); ++i) {
        QCOMPARE(a.korygowane[i].dataWystawienia, e.korygowane[i].dataWystawienia);
        QCOMPARE(a.korygowane[i].numer, e.korygowane[i].numer);
        QCOMPARE(a.korygowane[i].numerKSeF, e.korygowane[i].numerKSeF);
    }
    QCOMPARE(a.zaplacono, e.zaplacono);
    QCOMPARE(a.dataZaplaty, e.dataZaplaty);
    QCOMPARE(a.znacznikZaplatyCzesciowej, e.znacznikZaplatyCzesciowej);
    QCOMPARE(a.zaplatyCzesciowe.size(), e.zaplatyCzesciowe.size());
    for (qsizetype i = 0; i < e.zaplatyCzesciowe.size(); ++i) {
        QCOMPARE(a.zaplatyCzesciowe[i].kwota, e.zaplatyCzesciowe[i].kwota);
        QCOMPARE(a.zaplatyCzesciowe[i].data, e.zaplatyCzesciowe[i].data);
    }
    QCOMPARE(a.terminy.size(), e.terminy.size());
    for (qsizetype i = 0; i < e.terminy.size(); ++i) {
        QCOMPARE(a.terminy[i].termin, e.terminy[i].termin);
        QCOMPARE(a.terminy[i].opis, e.terminy[i].opis);
    }
    // The enum is cast to int so that QCOMPARE can compare and print it.
    QCOMPARE(int(a.formaPlatnosci), int(e.formaPlatnosci));
    QCOMPARE(a.innaFormaPlatnosci, e.innaFormaPlatnosci);
    // The same check runs over both account lists, the invoice's own and the factor's, through
    // pairs of pointers.
    for (const auto& [odczytane, oczekiwane] : {std::pair{&a.rachunki, &e.rachunki}, std::pair{&a.rachunkiFaktora, &e.rachunkiFaktora}}) {
        QCOMPARE(odczytane->size(), oczekiwane->size());
        for (qsizetype i = 0; i < oczekiwane->size(); ++i) {
            QCOMPARE(odczytane->at(i).nrRB, oczekiwane->at(i).nrRB);
            QCOMPARE(odczytane->at(i).swift, oczekiwane->at(i).swift);
            QCOMPARE(odczytane->at(i).nazwaBanku, oczekiwane->at(i).nazwaBanku);
        }
    }
    QCOMPARE(a.warunkiSkonta, e.warunkiSkonta);
    QCOMPARE(a.wysokoscSkonta, e.wysokoscSkonta);
    QCOMPARE(a.linkDoPlatnosci, e.linkDoPlatnosci);
    QCOMPARE(a.ipksef, e.ipksef);
    QVERIFY(a == e); // nothing left out of the comparison above
}

// The fixture with one piece of text replaced (the first occurrence; it must be there).
QByteArray zmieniony(const QString& plik, const QByteArray& z, const QByteArray& na)
{
    // An empty z returns the fixture unchanged. A z that is not found gives an empty array, which
    // odczyt turns into a failure instead of quietly reading the unchanged file.
    QByteArray x = czytaj(plik);
    if (z.isEmpty())
        return x;
    const qsizetype i = x.indexOf(z);
    // Only the first occurrence is replaced. For example, kwoty swaps the fixture's
    // "<P_15>25680.00</P_15>" for its own amount.
    return i < 0 ? QByteArray() : x.replace(i, z.size(), na);
}

} // namespace

// The data rows work by editing fixtures: each names a file, a piece of text to find and its
// replacement. Expected results are built by adjusting krajowa(), waluta() or korekta().
class TestFaktura : public QObject {
    Q_OBJECT
private slots:
    // The fixtures are valid FA(3) documents: what the reader expects of them is the schema's.
    void wzorceZgodneZeSchematem()
    {
        // A missing xmllint or schema skips this test with the reason instead of failing it.
        if (const QString powod = brak_sprawdzenia_schematu(); !powod.isEmpty())
            QSKIP(qPrintable(powod));
        // All three fixtures are checked in one xmllint run. sprawdz_ze_schematem expects one "
        // validates" line per file, so every fixture must pass.
        const QString bledy = sprawdz_ze_schematem(
            {wzorzec(QStringLiteral("fa3_krajowa.xml")), wzorzec(QStringLiteral("fa3_waluta.xml")), wzorzec(QStringLiteral("fa3_korekta.xml"))});
        QVERIFY2(bledy.isEmpty(), qPrintable(bledy));
    }

    // An empty z reads the fixture as it is; otherwise the first occurrence of z is replaced by na
    // before reading.
    void odczyt_data()
    {
        QTest::addColumn<QString>("plik");
        QTest::addColumn<QByteArray>("z");
        QTest::addColumn<QByteArray>("na");
        QTest::addColumn<FakturaFA3>("oczekiwana");

        // Split payment, VAT of two rates, charges making DoZaplaty, partial payments (one with a
        // FormaPlatnosci of its own, not the invoice's), three terms, two accounts, the factor's
        // (a Podmiot3 NIP that is not the seller's), skonto, link and IPKSeF.
        QTest::newRow("krajowa, wszystko do płatności") << QStringLiteral("fa3_krajowa.xml") << QByteArray() << QByteArray() << krajowa();
        QTest::newRow("euro: VAT w złotych z P_14_nW, zapłacona gotówką")
            << QStringLiteral("fa3_waluta.xml") << QByteArray() << QByteArray() << waluta();
        // The seller before the correction (Podmiot1K) and P_15ZK are not the seller and the amount.
        QTest::newRow("korekta dwóch faktur, w KSeF i poza nim")
            << QStringLiteral("fa3_korekta.xml") << QByteArray() << QByteArray() << korekta();

        // With P_14_2W removed, only one rate has a VAT amount in złoty. The reader must then give
        // no kwotaVat at all rather than the partial 984.47.
        FakturaFA3 f = waluta();
        f.kwotaVat.reset();
        QTest::newRow("euro bez VAT w złotych jednej stawki")
            << QStringLiteral("fa3_waluta.xml") << QByteArray("<P_14_2W>34.24</P_14_2W>") << QByteArray() << f;
        // With the currency changed to PLN, the P_14_nW elements are ignored and kwotaVat equals
        // the VAT in the invoice's currency, 238.
        f = waluta();
        f.kodWaluty = QStringLiteral("PLN");
        f.kwotaVat = zl("238");
        QTest::newRow("złote: P_14_nW nie liczą się")
            << QStringLiteral("fa3_waluta.xml") << QByteArray("<KodWaluty>EUR") << QByteArray("<KodWaluty>PLN") << f;
        // The buyer's NIP is replaced by an EU code and VAT number, so nabywcaNip must come back
        // empty while everything else stays as krajowa().
        f = krajowa();
        f.nabywcaNip.clear();
        QTest::newRow("nabywca z numerem VAT UE zamiast NIP")
            << QStringLiteral("fa3_krajowa.xml") << QByteArray("<NIP>7831916366</NIP>")
            << QByteArray("<KodUE>DE</KodUE><NrVatUE>811569869</NrVatUE>") << f;
        // The PlatnoscInna and OpisPlatnosci pair replaces the numeric form. formaPlatnosci
        // becomes Brak and the description is carried in innaFormaPlatnosci.
        f = krajowa();
        f.formaPlatnosci = FormaPlatnosciFA3::Brak;
        f.innaFormaPlatnosci = QStringLiteral("Kompensata");
        QTest::newRow("inna forma płatności")
            << QStringLiteral("fa3_krajowa.xml") << QByteArray("<FormaPlatnosci>6</FormaPlatnosci>")
            << QByteArray("<PlatnoscInna>1</PlatnoscInna><OpisPlatnosci>Kompensata</OpisPlatnosci>") << f;
        // The whole Platnosc element is removed, which clears every payment field, the factor's
        // accounts among them. mpp and doZaplaty stay, since they are read from outside Platnosc.
        f = krajowa();
        f.znacznikZaplatyCzesciowej = 0;
        f.zaplatyCzesciowe.clear();
        f.terminy.clear();
        f.formaPlatnosci = FormaPlatnosciFA3::Brak;
        f.rachunki.clear();
        f.rachunkiFaktora.clear();
        f.warunkiSkonta.clear();
        f.wysokoscSkonta.clear();
        f.linkDoPlatnosci.clear();
        f.ipksef.clear();
        const QByteArray x = czytaj(QStringLiteral("fa3_krajowa.xml"));
        // The 11 added to the index is the length of "</Platnosc>". do_ therefore points just past
        // the closing tag, and the cut covers the element entire.
        const qsizetype od = x.indexOf("<Platnosc>"), do_ = x.indexOf("</Platnosc>") + 11;
        QTest::newRow("bez warunków płatności") << QStringLiteral("fa3_krajowa.xml") << x.mid(od, do_ - od) << QByteArray() << f;
        // Elements of the same names elsewhere in a foreign namespace are not the invoice's.
        QTest::newRow("element obcej przestrzeni nazw")
            << QStringLiteral("fa3_krajowa.xml") << QByteArray("<P_15>")
            << QByteArray("<x:P_15 xmlns:x=\"urn:inne\">1.00</x:P_15><P_15>") << krajowa();
    }

    // Each row is read three ways: from bytes, from a QIODevice holding the same bytes, and, for
    // unchanged fixtures, from the file. All three must give the expected invoice.
    void odczyt()
    {
        QFETCH(QString, plik);
        QFETCH(QByteArray, z);
        QFETCH(QByteArray, na);
        QFETCH(FakturaFA3, oczekiwana);
        const QByteArray xml = zmieniony(plik, z, na);
        QVERIFY(!xml.isEmpty());
        // The second argument is the name the reader uses in its messages, here the fixture's file
        // name.
        const WynikOdczytuFA3 w = czytaj_fakture_fa3(xml, plik);
        QVERIFY2(w.ok(), qPrintable(w.blad));
        // A successful read must also carry no message, not just report ok().
        QVERIFY(w.blad.isEmpty());
        porownaj(*w.faktura, oczekiwana);
        // From a device and from the file, the same.
        QBuffer b;
        b.setData(xml);
        QVERIFY(b.open(QIODevice::ReadOnly));
        const WynikOdczytuFA3 zUrzadzenia = czytaj_fakture_fa3(&b, plik);
        QVERIFY2(zUrzadzenia.ok(), qPrintable(zUrzadzenia.blad));
        QVERIFY(*zUrzadzenia.faktura == oczekiwana);
        // Only an unchanged fixture can be read from disk, because the edited bytes exist only in
        // memory.
        if (z.isEmpty()) {
            const WynikOdczytuFA3 zPliku = czytaj_plik_faktury_fa3(wzorzec(plik));
            QVERIFY2(zPliku.ok(), qPrintable(zPliku.blad));
            QVERIFY(*zPliku.faktura == oczekiwana);
        }
    }

    // Amounts are exact, as TKwotowy writes them: a dot, at most two decimals.
    void kwoty_data()
    {
        QTest::addColumn<QByteArray>("tekst");
        QTest::addColumn<QString>("kwota"); // empty: refused

        QTest::newRow("całe złote") << QByteArray("100") << QStringLiteral("100,00");
        QTest::newRow("jedno miejsce") << QByteArray("0.5") << QStringLiteral("0,50");
        QTest::newRow("ujemna") << QByteArray("-12.34") << QStringLiteral("-12,34");
        QTest::newRow("odstępy wokół") << QByteArray("\n   12.30  ") << QStringLiteral("12,30");
        QTest::newRow("duża") << QByteArray("12345678901234.99") << QStringLiteral("12345678901234,99");
        QTest::newRow("grosz, którego double nie trafia") << QByteArray("0.29") << QStringLiteral("0,29");
        QTest::newRow("przecinek") << QByteArray("1,50") << QString();
        QTest::newRow("trzy miejsca") << QByteArray("12.345") << QString();
        QTest::newRow("wykładnik") << QByteArray("1e3") << QString();
        QTest::newRow("pusta") << QByteArray("") << QString();
        QTest::newRow("sama kropka na końcu") << QByteArray("12.") << QString();
        QTest::newRow("bez części całkowitej") << QByteArray(".5") << QString();
        QTest::newRow("plus") << QByteArray("+5") << QString();
        QTest::newRow("odstęp w środku") << QByteArray("1 000.00") << QString();
        // A 15-digit whole part is refused while the 14-digit one above is read, which puts the
        // limit between the two.
        QTest::newRow("za duża dla kwoty") << QByteArray("999999999999999.00") << QString();
    }

    // The text is put into the krajowa fixture's P_15. A refusal must be BlednaWartosc at Fa/P_15
    // with no invoice; an accepted text must give exactly the expected kwotaNaleznosci.
    void kwoty()
    {
        QFETCH(QByteArray, tekst);
        QFETCH(QString, kwota);
        const QByteArray xml = zmieniony(QStringLiteral("fa3_krajowa.xml"), "<P_15>25680.00</P_15>", "<P_15>" + tekst + "</P_15>");
        const WynikOdczytuFA3 w = czytaj_fakture_fa3(xml, QStringLiteral("f.xml"));
        if (kwota.isEmpty()) {
            QCOMPARE(w.stan, Stan::BlednaWartosc);
            QCOMPARE(w.element, QStringLiteral("Fa/P_15"));
            QVERIFY(!w.faktura);
        } else {
            QVERIFY2(w.ok(), qPrintable(w.blad));
            QCOMPARE(w.faktura->kwotaNaleznosci.toString(), kwota);
        }
    }

    // Every refusal names the file, the element at fault and its line, and hands back no invoice.
    // The line expected is that of `wiersz` (searched from the changed line on), the element's start or,
    // for a missing one, the end of the part that should hold it.
    void odmowy_data()
    {
        QTest::addColumn<QString>("plik");
        QTest::addColumn<QByteArray>("z");
        QTest::addColumn<QByteArray>("na");
        QTest::addColumn<Stan>("stan");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QByteArray>("wiersz"); // empty: no line
        QTest::addColumn<QString>("tresc");     // what the message must say the file is, if anything

        const QString k = QStringLiteral("fa3_krajowa.xml");
        // This is the FA(3) namespace the fixtures use. Rows swap it out or remove it to make the
        // document something other than FA(3).
        const QByteArray ns = "http://crd.gov.pl/wzor/2025/06/25/13775/";
        QTest::newRow("FA(2)") << k << ns << QByteArray("http://crd.gov.pl/wzor/2023/06/29/12648/") << Stan::InnyDokument
                               << QStringLiteral("Faktura") << QByteArray("<Faktura") << QStringLiteral("FA(2)");
        // The namespace and kodSystemowy are changed together, and the message must quote the "FA
        // (9)" it found. z must match the fixture's exact indentation between the elements.
        QTest::newRow("inna wersja faktury")
            << k << QByteArray(ns + "\">\n  <Naglowek>\n    <KodFormularza kodSystemowy=\"FA (3)\"")
            << QByteArray("http://crd.gov.pl/wzor/2099/01/01/99999/\">\n  <Naglowek>\n    <KodFormularza kodSystemowy=\"FA (9)\"")
            << Stan::InnyDokument << QStringLiteral("Faktura") << QByteArray("<Faktura") << QStringLiteral("FA (9)");
        // With no namespace at all the root is still refused as another document. No particular
        // wording is required.
        QTest::newRow("faktura bez przestrzeni nazw") << k << QByteArray(" xmlns=\"" + ns + "\"") << QByteArray()
                                                      << Stan::InnyDokument << QStringLiteral("Faktura") << QByteArray("<Faktura")
                                                      << QString();
        // z is the whole fixture, so the replacement is the entire document. The line expected is
        // that of its root element, AuthTokenRequest.
        QTest::newRow("inny dokument XML")
            << k << czytaj(k) << QByteArray("<?xml version=\"1.0\"?>\n<AuthTokenRequest xmlns=\"http://ksef.mf.gov.pl/auth/token/2.0\">"
                                            "<Challenge>20250625-CR-20F5EE4000-DA48AE4124-46</Challenge></AuthTokenRequest>")
            << Stan::InnyDokument << QStringLiteral("AuthTokenRequest") << QByteArray("<AuthTokenRequest")
            << QStringLiteral("AuthTokenRequest");
        QTest::newRow("nieznany dokument") << k << czytaj(k) << QByteArray("<Wyciag xmlns=\"urn:bank\"/>") << Stan::InnyDokument
                                           << QStringLiteral("Wyciag") << QByteArray("<Wyciag") << QStringLiteral("Wyciag");
        // Plain text is NieXml with no element named, and its line is the first line.
        QTest::newRow("nie XML") << k << czytaj(k) << QByteArray("Faktura FV/17/01/2026\nzapłacić do 14 lutego")
                                 << Stan::NieXml << QString() << QByteArray("Faktura FV") << QString();
        // A PDF gives no line (wiersz 0), but the message must say it is a PDF.
        QTest::newRow("PDF") << k << czytaj(k) << QByteArray("%PDF-1.7\n%\xe2\xe3\xcf\xd3\n1 0 obj") << Stan::NieXml << QString()
                             << QByteArray() << QStringLiteral("PDF");
        // Replacing the whole fixture with nothing leaves an empty document, which is NieXml with
        // no line.
        QTest::newRow("pusty") << k << czytaj(k) << QByteArray() << Stan::NieXml << QString() << QByteArray() << QString();
        // Everything from "<Platnosc>" to the end becomes "<Plat", so the document breaks off
        // mid-tag. The line expected is that of the cut.
        QTest::newRow("urwany") << k << czytaj(k).mid(czytaj(k).indexOf("<Platnosc>")) << QByteArray("<Plat")
                                << Stan::NieXml << QString() << QByteArray("<Plat") << QString();
        // A second root element after the invoice makes the bytes invalid XML. The error is
        // expected at the line of that second root.
        QTest::newRow("coś po dokumencie") << k << QByteArray("</Faktura>") << QByteArray("</Faktura>\n<Faktura/>")
                                           << Stan::NieXml << QString() << QByteArray("<Faktura/>") << QString();
        // For a missing element, the line expected is that of the closing tag of the part that
        // should hold it. Here that is the "</Fa>" after the removed P_15.
        QTest::newRow("brak P_15") << k << QByteArray("<P_15>25680.00</P_15>") << QByteArray() << Stan::Niekompletna
                                   << QStringLiteral("Fa/P_15") << QByteArray("</Fa>") << QString();
        QTest::newRow("brak P_2") << k << QByteArray("<P_2>FV/17/01/2026</P_2>") << QByteArray() << Stan::Niekompletna
                                  << QStringLiteral("Fa/P_2") << QByteArray("</Fa>") << QString();
        // The first "<NIP>5261040828</NIP>" is the seller's in Podmiot1. Its absence is reported
        // at the next "</DaneIdentyfikacyjne>".
        QTest::newRow("brak NIP sprzedawcy") << k << QByteArray("<NIP>5261040828</NIP>") << QByteArray() << Stan::Niekompletna
                                             << QStringLiteral("Podmiot1/DaneIdentyfikacyjne/NIP")
                                             << QByteArray("</DaneIdentyfikacyjne>") << QString();
        QTest::newRow("brak rodzaju faktury") << k << QByteArray("<RodzajFaktury>VAT</RodzajFaktury>") << QByteArray()
                                              << Stan::Niekompletna << QStringLiteral("Fa/RodzajFaktury") << QByteArray("</Fa>")
                                              << QString();
        QTest::newRow("brak P_18A") << k << QByteArray("<P_18A>1</P_18A>") << QByteArray() << Stan::Niekompletna
                                    << QStringLiteral("Fa/Adnotacje/P_18A") << QByteArray("</Adnotacje>") << QString();
        // The cut runs from "<Podmiot2>" up to "<Podmiot3>". Podmiot2 belongs to the root, so the
        // line expected is that of "</Faktura>".
        QTest::newRow("brak Podmiot2") << k << czytaj(k).mid(czytaj(k).indexOf("<Podmiot2>"), czytaj(k).indexOf("<Podmiot3>") - czytaj(k).indexOf("<Podmiot2>"))
                                       << QByteArray() << Stan::Niekompletna << QStringLiteral("Podmiot2")
                                       << QByteArray("</Faktura>") << QString();
        // This is the second account, the one without a SWIFT code. Because the search starts at
        // the changed line, the "</RachunekBankowy>" found is that account's, not the first one's.
        QTest::newRow("rachunek bez numeru") << k << QByteArray("<NrRB>56101000712222783191636600</NrRB>") << QByteArray()
                                             << Stan::Niekompletna << QStringLiteral("Fa/Platnosc/RachunekBankowy/NrRB")
                                             << QByteArray("</RachunekBankowy>") << QString();
        // The fixture writes this amount as 2500.5, while krajowa() expects 2500.50. The reader
        // therefore reads a single decimal as a whole amount.
        QTest::newRow("zapłata częściowa bez kwoty")
            << k << QByteArray("<KwotaZaplatyCzesciowej>2500.5</KwotaZaplatyCzesciowej>") << QByteArray() << Stan::Niekompletna
            << QStringLiteral("Fa/Platnosc/ZaplataCzesciowa/KwotaZaplatyCzesciowej") << QByteArray("</ZaplataCzesciowa>") << QString();
        // Removing the NrKSeFN marker is reported under the name NrKSeFFaKorygowanej, at the end
        // of that DaneFaKorygowanej.
        QTest::newRow("korekta bez znacznika KSeF") << QStringLiteral("fa3_korekta.xml") << QByteArray("<NrKSeFN>1</NrKSeFN>")
                                                    << QByteArray() << Stan::Niekompletna
                                                    << QStringLiteral("Fa/DaneFaKorygowanej/NrKSeFFaKorygowanej")
                                                    << QByteArray("</DaneFaKorygowanej>") << QString();
        // A repeated P_15 counts as Niekompletna, not BlednaWartosc, and is placed at the line of
        // the second occurrence.
        QTest::newRow("podwójne P_15") << k << QByteArray("<P_15>25680.00</P_15>")
                                       << QByteArray("<P_15>25680.00</P_15>\n    <P_15>2568.00</P_15>") << Stan::Niekompletna
                                       << QStringLiteral("Fa/P_15") << QByteArray("<P_15>2568.00") << QString();
        // A NIP differing from the fixture's in its last digit is refused, as is one a digit
        // short. Each is placed at the line of the changed NIP.
        QTest::newRow("błędny NIP sprzedawcy") << k << QByteArray("<NIP>5261040828") << QByteArray("<NIP>5261040827")
                                               << Stan::BlednaWartosc << QStringLiteral("Podmiot1/DaneIdentyfikacyjne/NIP")
                                               << QByteArray("<NIP>5261040827") << QString();
        QTest::newRow("NIP sprzedawcy za krótki") << k << QByteArray("<NIP>5261040828") << QByteArray("<NIP>526104082")
                                                  << Stan::BlednaWartosc << QStringLiteral("Podmiot1/DaneIdentyfikacyjne/NIP")
                                                  << QByteArray("<NIP>526104082") << QString();
        QTest::newRow("błędny NIP nabywcy") << k << QByteArray("<NIP>7831916366") << QByteArray("<NIP>7831916367")
                                            << Stan::BlednaWartosc << QStringLiteral("Podmiot2/DaneIdentyfikacyjne/NIP")
                                            << QByteArray("<NIP>7831916367") << QString();
        // 30 February has the right form but is no date, so it is refused.
        QTest::newRow("data spoza kalendarza") << k << QByteArray("<P_1>2026-01-15") << QByteArray("<P_1>2026-02-30")
                                               << Stan::BlednaWartosc << QStringLiteral("Fa/P_1") << QByteArray("<P_1>") << QString();
        // A day.month.year date is refused; only the form the fixtures use is read.
        QTest::newRow("data w innym zapisie") << k << QByteArray("<Termin>2026-02-14") << QByteArray("<Termin>14.02.2026")
                                              << Stan::BlednaWartosc << QStringLiteral("Fa/Platnosc/TerminPlatnosci/Termin")
                                              << QByteArray("<Termin>14.02") << QString();
        QTest::newRow("nieznany rodzaj faktury") << k << QByteArray("<RodzajFaktury>VAT") << QByteArray("<RodzajFaktury>FV")
                                                 << Stan::BlednaWartosc << QStringLiteral("Fa/RodzajFaktury")
                                                 << QByteArray("<RodzajFaktury>") << QString();
        QTest::newRow("znacznik MPP 3") << k << QByteArray("<P_18A>1") << QByteArray("<P_18A>3") << Stan::BlednaWartosc
                                        << QStringLiteral("Fa/Adnotacje/P_18A") << QByteArray("<P_18A>") << QString();
        QTest::newRow("forma płatności 9") << k << QByteArray("<FormaPlatnosci>6") << QByteArray("<FormaPlatnosci>9")
                                           << Stan::BlednaWartosc << QStringLiteral("Fa/Platnosc/FormaPlatnosci")
                                           << QByteArray("<FormaPlatnosci>9") << QString();
        // The first "984.47" in fa3_waluta.xml is P_14_1W's value. Writing it with a comma must be
        // refused there.
        QTest::newRow("kwota VAT w złotych z przecinkiem") << QStringLiteral("fa3_waluta.xml") << QByteArray("984.47")
                                                          << QByteArray("984,47") << Stan::BlednaWartosc
                                                          << QStringLiteral("Fa/P_14_1W") << QByteArray("<P_14_1W>") << QString();
        // The currency code is case-sensitive, so "pln" is refused.
        QTest::newRow("kod waluty małymi") << k << QByteArray("<KodWaluty>PLN") << QByteArray("<KodWaluty>pln")
                                           << Stan::BlednaWartosc << QStringLiteral("Fa/KodWaluty") << QByteArray("<KodWaluty>")
                                           << QString();
        // An amount element holding child elements instead of text is a bad value, not a missing
        // one.
        QTest::newRow("elementy zamiast kwoty") << k << QByteArray("<P_15>25680.00</P_15>")
                                                << QByteArray("<P_15><Kwota>25680.00</Kwota></P_15>") << Stan::BlednaWartosc
                                                << QStringLiteral("Fa/P_15") << QByteArray("<P_15>") << QString();
    }

    // The replacement is made here rather than through zmieniony, because its position gdzie is
    // needed to find the expected line.
    void odmowy()
    {
        QFETCH(QString, plik);
        QFETCH(QByteArray, z);
        QFETCH(QByteArray, na);
        QFETCH(Stan, stan);
        QFETCH(QString, element);
        QFETCH(QByteArray, wiersz);
        QFETCH(QString, tresc);
        const QByteArray oryginal = czytaj(plik);
        const qsizetype gdzie = oryginal.indexOf(z);
        // z must be non-empty and present, so a fixture edited so that the row no longer applies
        // fails here instead of testing nothing.
        QVERIFY(gdzie >= 0 && !z.isEmpty());
        const QByteArray xml = QByteArray(oryginal).replace(gdzie, z.size(), na);

        const WynikOdczytuFA3 w = czytaj_fakture_fa3(xml, QStringLiteral("FV-17.xml"));
        QCOMPARE(w.stan, stan);
        QVERIFY(!w.faktura);
        QCOMPARE(w.element, element);
        // The message must begin with the name given to the reader, and name the element whenever
        // one is expected.
        QVERIFY2(w.blad.startsWith(QStringLiteral("FV-17.xml")), qPrintable(w.blad));
        if (!element.isEmpty())
            QVERIFY2(w.blad.contains(element), qPrintable(w.blad));
        if (!tresc.isEmpty())
            QVERIFY2(w.blad.contains(tresc), qPrintable(w.blad));
        if (wiersz.isEmpty()) {
            QCOMPARE(w.wiersz, qint64(0));
        } else {
            // The search for wiersz starts at the beginning of the line where the change begins,
            // so an earlier occurrence of the same tag is never taken.
            const qsizetype i = xml.indexOf(wiersz, xml.lastIndexOf('\n', gdzie) + 1);
            QVERIFY(i >= 0);
            QCOMPARE(w.wiersz, qint64(xml.left(i).count('\n') + 1));
            QVERIFY2(w.blad.contains(QStringLiteral("wiersz %1").arg(w.wiersz)), qPrintable(w.blad));
        }
    }

    // A missing file is NieXml. Its message starts with the bare file name, not the full path that
    // wzorzec gave the reader.
    void brakPliku()
    {
        const WynikOdczytuFA3 w = czytaj_plik_faktury_fa3(wzorzec(QStringLiteral("nie-ma-takiej.xml")));
        QCOMPARE(w.stan, Stan::NieXml);
        QVERIFY(!w.faktura);
        QVERIFY2(w.blad.startsWith(QStringLiteral("nie-ma-takiej.xml")), qPrintable(w.blad));
    }
};

BLANKOR_TEST_MAIN(TestFaktura)
#include "tst_faktura.moc"
