// The line writers of every bank layout against lines written out by hand: the Elixir-0 line
// for bank, ZUS and tax transfers, Bank Śląski's issuer account, BZ WBK's own layout, the
// account checks and their messages, grosze, characters that would split a field, and the
// split payment's line.
#include "testsupport.h"

#include "export/warianty.h"

#include <functional>

namespace {

// Expected account fields as the writers emit them: the 26 digits of the accounts that przelew()
// types with blanks, with ZUS's contribution account kept apart for kind 1.
const QString Zlec = QStringLiteral("12345678901234567890123456");
const QString Odb = QStringLiteral("98765432109876543210987654");
const QString Zus = QStringLiteral("83101010230000261395100000");

// Builds one transfer of the given kind with fixed data, so every expected line below can be
// written out by hand. Kind 1 swaps in the ZUS recipient and contribution fields, kind 2 the tax
// office fields, and any other kind keeps the plain bank transfer.
TPrzelew przelew(int rodzaj)
{
    TPrzelew p;
    p.rodzaj_przelewu = rodzaj;
    p.data = QDateTime(QDate(2017, 3, 1), QTime(0, 0));
    // The expected lines show grosze as raw / 100: 12345000 gives 123450 in the PKO BP line and
    // 1234,50 in BZ WBK's.
    p.kwota_money = Money::fromRaw(12345000); // 1234,50
    p.my_nazwa = QStringLiteral("Firma Żółć Sp. z o.o.");
    p.my_konto = QStringLiteral("12 3456 7890 1234 5678 9012 3456");
    p.my_adres_ulica = QStringLiteral("ul. Długa 5");
    p.my_adres_kodp = QStringLiteral("00-950");
    p.my_adres_miejscowosc = QStringLiteral("Łódź");
    p.dost_nazwa = QStringLiteral("Jan Kowalski");
    p.dost_konto = QStringLiteral("98 7654 3210 9876 5432 1098 7654");
    p.dost_adres_ulica = QStringLiteral("Polna 1");
    p.dost_adres_kodp = QStringLiteral("30-001");
    p.dost_adres_miejscowosc = QStringLiteral("Kraków");
    p.tytulem = QStringLiteral("Faktura 1/2017");
    p.tytulemcd = QStringLiteral("za styczeń");
    if (rodzaj == 1) {
        p.dost_nazwa = QStringLiteral("ZUS");
        p.dost_konto = QStringLiteral("83 1010 1023 0000 2613 9510 0000");
        p.zus_nipplatnik = QStringLiteral("123-456-32-18");
        p.zus_iduzup = QStringLiteral("P");
        // Padded with blanks so the expected ZUS title can show the writer trimming it to
        // 80010112345.
        p.zus_numeriduzup = QStringLiteral(" 80010112345 ");
        p.zus_typwplaty = QStringLiteral("S");
        p.zus_deklaracja1 = QStringLiteral("2017");
        p.zus_deklaracja2 = QStringLiteral("02");
        p.zus_nrdeklaracji = QStringLiteral("01");
    } else if (rodzaj == 2) {
        p.dost_nazwa = QStringLiteral("Urząd Skarbowy");
        p.us_typiduzup = QStringLiteral("N");
        // Typed with dashes; with type N the tax title carries only the digits, 1234563218.
        p.us_iduzup = QStringLiteral("123-456-32-18");
        p.us_rokokresu = QStringLiteral("17");
        p.us_typokresu = QStringLiteral("M");
        p.us_nrokresu = QStringLiteral("02");
        p.us_symbolformularza = QStringLiteral("VAT7");
        p.us_identyfikacjazobowiazania = QStringLiteral("VAT za luty");
    }
    return p;
}

// Date mode 0 takes prof_data_do_wczytania, which is why the expected lines carry 20170315 and not
// the transfer's own 1 March.
TProfilExp profil(int format)
{
    TProfilExp prof;
    prof.prof_rodzaj_formatu = format;
    prof.prof_rodzaj_daty = 0;
    prof.prof_data_do_wczytania = QDateTime(QDate(2017, 3, 15), QTime(0, 0));
    return prof;
}

// One written line and the writer's messages, split so a test can compare them in order.
struct Linia {
    QString tekst;
    QStringList komunikaty;
};

// Copies the profile and overrides its format, so the format passed in wins over the profile's
// own. A null writer yields the text "<no writer>", which fails any comparison instead of
// crashing. With no messages the list stays empty rather than holding one empty string.
Linia linia(int format, const TPrzelew& p, const TProfilExp& prof, const QString& jaknazwacd = QStringLiteral("0"))
{
    TProfilExp pr = prof;
    pr.prof_rodzaj_formatu = format;
    auto w = elixir::utworz_writer(pr, p, jaknazwacd);
    if (!w)
        return {QStringLiteral("<no writer>"), {}};
    Linia l{w->daj_linie_przelewu(), {}};
    // Splitting an empty string would give a one-element list, so the split only runs when there
    // is text.
    if (!w->lista_komunikatow().isEmpty())
        l.komunikaty = w->lista_komunikatow().split(u'\n');
    return l;
}

using Zmiana = std::function<void(TPrzelew&)>;

// Each party field holds four "|"-joined pieces: the name, an empty second name piece, then the
// street with postcode and town, then an empty piece. NazwyQ is the same pair with each field in
// double quotes.
const QString NazwyPko = QStringLiteral("Firma Żółć Sp. z o.o.||ul. Długa 5 00-950 Łódź|,Jan Kowalski||Polna 1 30-001 Kraków|");
const QString NazwyQ =
    QStringLiteral("\"Firma Żółć Sp. z o.o.||ul. Długa 5 00-950 Łódź|\",\"Jan Kowalski||Polna 1 30-001 Kraków|\"");

} // namespace

// Needed so QTest::addColumn and QFETCH can carry the per-row change as a std::function.
Q_DECLARE_METATYPE(Zmiana)

class TestElixir : public QObject {
    Q_OBJECT
private slots:
    void linie_data();
    void linie();
    void konta_data();
    void konta();
    void kwotaWGroszach_data();
    void kwotaWGroszach();
    void tytulINazwy_data();
    void tytulINazwy();
    void znakiKolidujace_data();
    void znakiKolidujace();
    void podzielonaPlatnosc_data();
    void podzielonaPlatnosc();
};

// Whole-line expectations per bank layout (format 0 PKO BP, 1 Bank Śląski, 2 BZ WBK, 3 mBank) and
// transfer kind; each row may first alter the transfer.
void TestElixir::linie_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rodzaj");
    QTest::addColumn<Zmiana>("zmiana");
    QTest::addColumn<QString>("oczekiwana");
    const Zmiana nic = [](TPrzelew&) {};
    const QString konta = Zlec + u',' + Odb;

    // PKO BP layout: code 110, date, amount in grosze, then the issuer's bank number. That number
    // is digits 3 to 10 of the issuer account: 12345678901234567890123456 gives 34567890. The
    // recipient's bank number, 76543210, is taken the same way; classification 51 ends the line.
    QTest::newRow("PKO BP bank: no quotes at all")
        << 0 << 0 << nic
        << QStringLiteral("110,20170315,123450,34567890,0,") + konta + u',' + NazwyPko
               + QStringLiteral(",0,76543210,Faktura 1/2017 za styczeń|||,,,51,");
    QTest::newRow("mBank bank")
        << 3 << 0 << nic
        << QStringLiteral("110,20170315,123450,34567890,0,\"") + Zlec + QStringLiteral("\",\"") + Odb
               + QStringLiteral("\",") + NazwyQ
               + QStringLiteral(",0,76543210,\"Faktura 1/2017 za styczeń|||\",\"\",\"\",\"51\",\"\"");
    // Bank Śląski writes the issuer as the bank number, a dash and the last 16 digits:
    // 34567890-1234567890123456.
    QTest::newRow("Bank Śląski: issuer as bank number - 16 digits")
        << 1 << 0 << nic
        << QStringLiteral("110,20170315,123450,34567890,0,\"34567890-1234567890123456\",\"") + Odb
               + QStringLiteral("\",") + NazwyQ
               + QStringLiteral(",0,76543210,\"Faktura 1/2017 za styczeń|||\",\"\",\"\",\"51\",\"\"");
    // BZ WBK starts with the kind code (1 for a bank transfer) and keeps full accounts. It writes
    // the amount with a decimal comma and the date as dd-MM-yyyy.
    QTest::newRow("BZ WBK bank: decimal comma, | after the last field")
        << 2 << 0 << nic
        << QStringLiteral("1|") + Zlec + u'|' + Odb
               + QStringLiteral("|Jan Kowalski|Kraków|Polna 1|30-001|1234,50|1|Faktura 1/2017 za styczeń|15-03-2017|");

    const QString zusKonta = Zlec + u',' + Zus;
    const QString zusNazwy = QStringLiteral("Firma Żółć Sp. z o.o.||ul. Długa 5 00-950 Łódź|,ZUS||Polna 1 30-001 Kraków|");
    // Type 120 for ZUS. The title holds the payer's NIP digits, the ID type, the trimmed ID
    // number, the payment type, year and month 201702, the declaration number and an empty
    // decision field.
    QTest::newRow("PKO BP ZUS")
        << 0 << 1 << nic
        << QStringLiteral("120,20170315,123450,34567890,0,") + zusKonta + u',' + zusNazwy
               + QStringLiteral(",0,10101023,1234563218|P|80010112345|S|201702|01|,,,51,");
    // With payment type E the declaration period becomes 000000 and the decision number fills the
    // last part.
    QTest::newRow("PKO BP ZUS, payment type E: no declaration")
        << 0 << 1 << Zmiana([](TPrzelew& p) { p.zus_typwplaty = QStringLiteral("E"); p.zus_nrdecyzji = QStringLiteral("DEC/1"); })
        << QStringLiteral("120,20170315,123450,34567890,0,") + zusKonta + u',' + zusNazwy
               + QStringLiteral(",0,10101023,1234563218|P|80010112345|E|000000|01|DEC/1,,,51,");
    // Traced widths: "PX" keeps 1 character, the 18-digit ID keeps 14 and the 19-character
    // decision keeps 15.
    QTest::newRow("ZUS parts cut to their widths")
        << 0 << 1
        << Zmiana([](TPrzelew& p) {
               p.zus_iduzup = QStringLiteral("PX");
               p.zus_numeriduzup = QStringLiteral("123456789012345678");
               p.zus_nrdecyzji = QStringLiteral("1234567890123456789");
           })
        << QStringLiteral("120,20170315,123450,34567890,0,") + zusKonta + u',' + zusNazwy
               + QStringLiteral(",0,10101023,1234563218|P|12345678901234|S|201702|01|123456789012345,,,51,");
    // BZ WBK code 2 for ZUS; the issuer's name follows the date, and the trailing empty part is
    // the decision number.
    QTest::newRow("BZ WBK ZUS")
        << 2 << 1 << nic
        << QStringLiteral("2|") + Zlec + u'|' + Zus
               + QStringLiteral("|1234,50|15-03-2017|Firma Żółć Sp. z o.o.|1234563218|P|80010112345|S|201702|01||");

    const QString usKonta = Zlec + u',' + Odb;
    const QString usNazwy =
        QStringLiteral("Firma Żółć Sp. z o.o.||ul. Długa 5 00-950 Łódź|,Urząd Skarbowy||Polna 1 30-001 Kraków|");
    // Tax goes under code 110 with classification 71 and a /TI/…/OKR/…/SFP/…/TXT/ title. The
    // period is year, type and number run together: 17M02.
    QTest::newRow("PKO BP tax: NIP typed with dashes gives digits")
        << 0 << 2 << nic
        << QStringLiteral("110,20170315,123450,34567890,0,") + usKonta + u',' + usNazwy
               + QStringLiteral(",0,76543210,/TI/N1234563218/OKR/17M02/SFP/VAT7/TXT/VAT za luty,,,71,");
    // Type P keeps its dashes; only the surrounding blanks go.
    QTest::newRow("mBank tax: type P written as typed, trimmed")
        << 3 << 2
        << Zmiana([](TPrzelew& p) {
               p.us_typiduzup = QStringLiteral("P");
               p.us_iduzup = QStringLiteral(" 800-101-12345 ");
           })
        << QStringLiteral("110,20170315,123450,34567890,0,\"") + Zlec + QStringLiteral("\",\"") + Odb
               + QStringLiteral("\",\"Firma Żółć Sp. z o.o.||ul. Długa 5 00-950 Łódź|\",\"Urząd Skarbowy||Polna 1 30-001 Kraków|\"")
               + QStringLiteral(",0,76543210,\"/TI/P800-101-12345/OKR/17M02/SFP/VAT7/TXT/VAT za luty\",\"\",\"\",\"71\",\"\"");
    // BZ WBK code 3: tax office name and address come first, then the amount, the date and the
    // issuer, then the tax parts as separate fields.
    QTest::newRow("BZ WBK tax")
        << 2 << 2 << nic
        << QStringLiteral("3|") + Zlec + u'|' + Odb
               + QStringLiteral("|Urząd Skarbowy|Kraków|Polna 1|30-001|1234,50|15-03-2017|Firma Żółć Sp. z o.o.|N|1234563218|17|M|02|VAT7|VAT za luty|");

    // ZUS from 2018 is an ordinary transfer to the contribution account.
    QTest::newRow("PKO BP ZUS from 2018 as a bank transfer")
        << 0 << 3 << nic
        << QStringLiteral("110,20170315,123450,34567890,0,") + konta + u',' + NazwyPko
               + QStringLiteral(",0,76543210,Faktura 1/2017 za styczeń|||,,,51,");
    QTest::newRow("BZ WBK ZUS from 2018 as a bank transfer")
        << 2 << 3 << nic
        << QStringLiteral("1|") + Zlec + u'|' + Odb
               + QStringLiteral("|Jan Kowalski|Kraków|Polna 1|30-001|1234,50|1|Faktura 1/2017 za styczeń|15-03-2017|");
    // Kinds outside 0 to 3 give an empty line, and the test also expects no message for it.
    QTest::newRow("unknown kind: empty line") << 3 << 7 << nic << QString();
    QTest::newRow("unknown kind BZ WBK: empty line") << 2 << -1 << nic << QString();
}

// Applies the row's change to a fresh transfer and compares the whole line. A valid transfer must
// leave no messages.
void TestElixir::linie()
{
    QFETCH(int, format);
    QFETCH(int, rodzaj);
    QFETCH(Zmiana, zmiana);
    QFETCH(QString, oczekiwana);
    TPrzelew p = przelew(rodzaj);
    zmiana(p);
    const Linia l = linia(format, p, profil(format));
    QCOMPARE(l.tekst, oczekiwana);
    QVERIFY(l.komunikaty.isEmpty());
}

// Account checks. Only the start of the line up to the two account fields is compared, plus the
// exact message list.
void TestElixir::konta_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("myKonto");
    QTest::addColumn<QString>("dostKonto");
    QTest::addColumn<QString>("poczatek"); // the line up to and including the two account fields
    QTest::addColumn<QStringList>("komunikaty");
    const QString ok = QStringLiteral("12 3456 7890 1234 5678 9012 3456");
    const QString okOdb = QStringLiteral("98 7654 3210 9876 5432 1098 7654");
    const QString z25 = QStringLiteral("2345678901234567890123456");
    const QString z27 = QStringLiteral("123456789012345678901234567");
    // Each message starts with the recipient and the amount, then names the account that failed.
    const QString m = QStringLiteral("Przelew dla: Jan Kowalski na kwotę: 1234,50");
    const QString nad = m + QStringLiteral(" BŁĘDNE KONTO NADAWCY");
    const QString wys = m + QStringLiteral(" BŁĘDNE KONTO WYSTAWIAJĄCEGO");
    const QString odb = m + QStringLiteral(" BŁĘDNE KONTO ODBIORCY");

    // A leading PL, blanks and dashes are stripped before the 26-digit check.
    QTest::newRow("country letters, blanks and dashes dropped")
        << 0 << QStringLiteral(" PL12 3456-7890 1234 5678 9012 3456 ") << okOdb
        << QStringLiteral("110,20170315,123450,34567890,0,") + Zlec + u',' + Odb << QStringList{};
    // A 25-digit issuer empties both the bank number and the account field. It raises one message
    // for the sender and one for the issuer.
    QTest::newRow("issuer of 25 digits: two messages")
        << 0 << z25 << okOdb << QStringLiteral("110,20170315,123450,,0,,") + Odb << QStringList{nad, wys};
    // In mBank's layout the rejected recipient account shows as an empty quoted field.
    QTest::newRow("recipient of 27 digits: two messages")
        << 3 << ok << z27 << QStringLiteral("110,20170315,123450,34567890,0,\"") + Zlec + QStringLiteral("\",\"\"")
        << QStringList{odb, odb};
    // Messages come in a fixed order: the issuer checks first, then the two recipient checks. An
    // empty recipient account counts as wrong.
    QTest::newRow("both wrong: four messages in order")
        << 0 << z27 << QString() << QStringLiteral("110,20170315,123450,,0,,") << QStringList{nad, wys, odb, odb};
    // Bank Śląski checks the issuer once, so a 25-digit issuer gives the sender message alone.
    QTest::newRow("Bank Śląski 25 digits: empty field, no WYSTAWIAJĄCEGO")
        << 1 << z25 << okOdb << QStringLiteral("110,20170315,123450,,0,\"\",\"") + Odb + u'"' << QStringList{nad};
    // BZ WBK checks both accounts before both bank numbers, giving a different message order from
    // the other layouts.
    QTest::newRow("BZ WBK both wrong: accounts first, then bank numbers")
        << 2 << z25 << z27 << QStringLiteral("1|||") << QStringList{wys, odb, nad, odb};
}

void TestElixir::konta()
{
    QFETCH(int, format);
    QFETCH(QString, myKonto);
    QFETCH(QString, dostKonto);
    QFETCH(QString, poczatek);
    QFETCH(QStringList, komunikaty);
    // Starts from a bank transfer and replaces only the two accounts.
    TPrzelew p = przelew(0);
    p.my_konto = myKonto;
    p.dost_konto = dostKonto;
    const Linia l = linia(format, p, profil(format));
    // The line is printed on failure so the mismatch can be seen.
    QVERIFY2(l.tekst.startsWith(poczatek), qPrintable(l.tekst));
    QCOMPARE(l.komunikaty, komunikaty);
    // The line is written all the same, wrong bank number field empty.
    if (format != 2 && dostKonto != QStringLiteral("98 7654 3210 9876 5432 1098 7654"))
        QVERIFY2(l.tekst.contains(QStringLiteral(",0,,")), qPrintable(l.tekst));
}

// Amount conversion. Raw units are ten-thousandths of a złoty, so grosze are raw / 100, with
// halves rounded to even.
void TestElixir::kwotaWGroszach_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<QString>("grosze");
    QTest::addColumn<QString>("bzwbk");
    QTest::newRow("2.50") << qint64(25000) << "250" << "2,50";
    QTest::newRow("0.07") << qint64(700) << "7" << "0,07";
    // 50 raw is half a grosz and rounds down to the even 0; 150 raw is one and a half and rounds
    // up to 2.
    QTest::newRow("0.005 half to even down") << qint64(50) << "0" << "0,00";
    QTest::newRow("0.015 half to even up") << qint64(150) << "2" << "0,02";
    // Past the 32-bit grosze of the old program: exact.
    QTest::newRow("21 474 836,48") << qint64(214748364800) << "2147483648" << "21474836,48";
    // 1234567890123400 raw gives 12345678901234 grosze. BZ WBK's "123456789012,34" is 15
    // characters, cut to 13, which leaves "123456789012,".
    QTest::newRow("123 456 789 012,34") << qint64(1234567890123400) << "12345678901234" << "123456789012,";
}

void TestElixir::kwotaWGroszach()
{
    QFETCH(qint64, raw);
    QFETCH(QString, grosze);
    QFETCH(QString, bzwbk);
    TPrzelew p = przelew(0);
    p.kwota_money = Money::fromRaw(raw);
    // Field 2 of the PKO BP line is the amount; field 7 of the BZ WBK line is its amount after
    // code, accounts, name, town, street and postcode.
    QCOMPARE(linia(0, p, profil(0)).tekst.section(u',', 2, 2), grosze);
    // BZ WBK: two decimals with the decimal comma, cut to 13 characters.
    QCOMPARE(linia(2, p, profil(2)).tekst.section(u'|', 7, 7), bzwbk);
}

void TestElixir::tytulINazwy_data()
{
    QTest::addColumn<Zmiana>("zmiana");
    QTest::addColumn<QString>("jaknazwacd");
    QTest::addColumn<int>("pole"); // field of the PKO BP line
    QTest::addColumn<QString>("oczekiwane");
    const QString t35 = QStringLiteral("Zapłata za fakturę nr 12/03/2017 AB");
    // The title and continuation join with a blank, then split into four 35-character pieces. A
    // 35-character title leaves the joining blank alone as piece two, so title pieces are not
    // trimmed.
    QTest::newRow("title of 35 and empty continuation")
        << Zmiana([t35](TPrzelew& p) { p.tytulem = t35; p.tytulemcd.clear(); }) << "0" << 11
        << t35 + QStringLiteral("| ||");
    // 100 a, a blank and 60 b make 161 characters. Four pieces of 35 keep 140: the third piece is
    // 30 a, a blank and 4 b, and the last 21 b are lost.
    QTest::newRow("title beyond 140 lost")
        << Zmiana([](TPrzelew& p) { p.tytulem = QString(100, u'a'); p.tytulemcd = QString(60, u'b'); }) << "0" << 11
        << QString(35, u'a') + u'|' + QString(35, u'a') + u'|' + QString(30, u'a') + u' ' + QString(4, u'b') + u'|'
               + QString(35, u'b');
    // 73 characters: the first 35 are 34 n and a blank, trimmed to 34. The second is X and 34 m,
    // and ZZZ falls beyond two name pieces.
    QTest::newRow("name beyond 70 lost, pieces trimmed")
        << Zmiana([](TPrzelew& p) { p.dost_nazwa = QString(34, u'n') + QStringLiteral(" X") + QString(34, u'm') + QStringLiteral("ZZZ"); })
        << "0" << 8
        << QString(34, u'n') + u'|' + QStringLiteral("X") + QString(34, u'm') + QStringLiteral("|Polna 1 30-001 Kraków|");
    // jaknazwacd "1" puts the postcode and town before the street in the address piece.
    QTest::newRow("address with postcode first")
        << Zmiana([](TPrzelew&) {}) << "1" << 8 << QStringLiteral("Jan Kowalski||30-001 Kraków Polna 1|");
    // A negative field number marks the date row. It checks mode 1 (the transfer's own date) and
    // mode 2 (an empty date field).
    QTest::newRow("transfer's own date with mode 1")
        << Zmiana([](TPrzelew&) {}) << "0" << -1 << QStringLiteral("20170301");
}

void TestElixir::tytulINazwy()
{
    QFETCH(Zmiana, zmiana);
    QFETCH(QString, jaknazwacd);
    QFETCH(int, pole);
    QFETCH(QString, oczekiwane);
    TPrzelew p = przelew(0);
    zmiana(p);
    TProfilExp prof = profil(0);
    // Field 1 of the PKO BP line is the date.
    if (pole < 0) {
        prof.prof_rodzaj_daty = 1;
        QCOMPARE(linia(0, p, prof).tekst.section(u',', 1, 1), oczekiwane);
        prof.prof_rodzaj_daty = 2;
        QCOMPARE(linia(0, p, prof).tekst.section(u',', 1, 1), QString());
        return;
    }
    // Field 11 is the title and field 8 the recipient's name and address.
    QCOMPARE(linia(0, p, prof, jaknazwacd).tekst.section(u',', pole, pole), oczekiwane);
}

void TestElixir::znakiKolidujace_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<Zmiana>("zmiana");
    QTest::addColumn<QString>("fragment");
    // Characters that would split a field become blanks. In PKO BP's unquoted line a comma does,
    // so "Kowalski, Jan" gets two blanks in a row.
    QTest::newRow("PKO BP: comma in a name")
        << 0 << Zmiana([](TPrzelew& p) { p.dost_nazwa = QStringLiteral("Kowalski, Jan"); })
        << QStringLiteral(",Kowalski  Jan||Polna 1 30-001 Kraków|,");
    // In quoted layouts the comma is kept and the double quote is blanked.
    QTest::newRow("mBank: the quote in a title goes, the comma stays")
        << 3 << Zmiana([](TPrzelew& p) { p.tytulem = QStringLiteral("Umowa \"A\", rata 2"); p.tytulemcd.clear(); })
        << QStringLiteral(",\"Umowa  A , rata 2 |||\",");
    QTest::newRow("Bank Śląski: | inside a name piece")
        << 1 << Zmiana([](TPrzelew& p) { p.dost_nazwa = QStringLiteral("A|B"); })
        << QStringLiteral(",\"A B||Polna 1 30-001 Kraków|\",");
    // "|" and each of CR and LF turn into one blank each.
    QTest::newRow("PKO BP: | and a line break in a title")
        << 0 << Zmiana([](TPrzelew& p) { p.tytulem = QStringLiteral("a|b\r\nc"); p.tytulemcd.clear(); })
        << QStringLiteral(",a b  c |||,");
    // Empty ZUS ID fields stay as empty parts between the "|" separators.
    QTest::newRow("PKO BP ZUS: | inside a title part")
        << 0 << Zmiana([](TPrzelew& p) { p.rodzaj_przelewu = 1; p.zus_nipplatnik = QStringLiteral("1"); p.zus_nrdecyzji = QStringLiteral("A|B"); })
        << QStringLiteral(",1|||S|201702|01|A B,");
    QTest::newRow("BZ WBK: | in a street and a title")
        << 2
        << Zmiana([](TPrzelew& p) {
               p.dost_adres_ulica = QStringLiteral("Polna|1");
               p.tytulem = QStringLiteral("x|y");
               p.tytulemcd.clear();
           })
        << QStringLiteral("|Kraków|Polna 1|30-001|1234,50|1|x y|15-03-2017|");
}

void TestElixir::znakiKolidujace()
{
    QFETCH(int, format);
    QFETCH(Zmiana, zmiana);
    QFETCH(QString, fragment);
    TPrzelew p = przelew(0);
    // przelew(0) leaves the ZUS fields empty, so the row that switches to ZUS gets a payment type
    // and period from here.
    p.zus_typwplaty = QStringLiteral("S");
    p.zus_deklaracja1 = QStringLiteral("2017");
    p.zus_deklaracja2 = QStringLiteral("02");
    zmiana(p);
    // Layouts 1 and 3 are checked only for the fragment, since their comma count depends on what
    // the quoted fields keep.
    const QString l = linia(format, p, profil(format)).tekst;
    QVERIFY2(l.contains(fragment), qPrintable(l));
    // The line keeps its field count: 16 fields, or 11 and a trailing "|" for BZ WBK.
    if (format == 2)
        QCOMPARE(l.count(u'|'), 11);
    else if (format == 0)
        QCOMPARE(l.count(u','), 15);
}

// Split payment rows. Only the title field, the classification and the fields between and after
// them are compared.
void TestElixir::podzielonaPlatnosc_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<Zmiana>("zmiana");
    QTest::addColumn<QString>("tytul"); // the title field, without delimiters
    QTest::addColumn<QString>("klasyfikacja"); // empty: no line at all
    const Zmiana nic = [](TPrzelew&) {};
    // Exactly 35 characters: VAT 230,00, the NIP digits and the trimmed invoice number cut at "FV
    // 1". The rest of the invoice number opens the next piece.
    const QString pierwszy = QStringLiteral("/VAT/230,00/IDC/1234563218/INV/FV 1");

    // The second piece is "/2017", the /TXT/ marker and the 25-character title, 35 in all. The
    // last two pieces stay empty.
    QTest::newRow("Bank Śląski: VAT, NIP, invoice, then title and continuation")
        << 1 << nic << pierwszy + QStringLiteral("|/2017/TXT/Faktura 1/2017 za styczeń||") << "53";
    // No delimiters: the separator and "|" inside the pieces become blanks, the VAT's comma too.
    QTest::newRow("PKO BP: comma and | of the pieces blanks")
        << 0 << Zmiana([](TPrzelew& p) { p.tytulem = QStringLiteral("Faktura|1/2017"); })
        << QStringLiteral("/VAT/230 00/IDC/1234563218/INV/FV 1|/2017/TXT/Faktura 1/2017 za styczeń||") << "53";
    QTest::newRow("mBank: the quote goes, the comma stays")
        << 3 << Zmiana([](TPrzelew& p) { p.tytulemcd = QStringLiteral("\"raty\""); })
        << pierwszy + QStringLiteral("|/2017/TXT/Faktura 1/2017  raty ||") << "53";
    // After the 10 characters "/2017/TXT/" there is room for 25 a, then two more pieces of 35 a.
    // The remaining 15 a and all 60 b are lost.
    QTest::newRow("mBank: beyond 140 characters lost")
        << 3 << Zmiana([](TPrzelew& p) { p.tytulem = QString(100, u'a'); p.tytulemcd = QString(60, u'b'); })
        << pierwszy + QStringLiteral("|/2017/TXT/") + QString(25, u'a') + u'|' + QString(35, u'a') + u'|' + QString(35, u'a')
        << "53";
    // Only bank transfers go as split payments.
    QTest::newRow("ZUS from 2018 with the flag: ordinary")
        << 0 << Zmiana([](TPrzelew& p) { p.rodzaj_przelewu = 3; }) << QStringLiteral("Faktura 1/2017 za styczeń|||")
        << "51";
    // The whole transfer is rebuilt as tax, so the mpp fields set before the change are discarded
    // and only the flag is set again.
    QTest::newRow("tax with the flag: ordinary")
        << 0 << Zmiana([](TPrzelew& p) { p = przelew(2); p.mpp = 1; })
        << QStringLiteral("/TI/N1234563218/OKR/17M02/SFP/VAT7/TXT/VAT za luty") << "71";
    // Split payment is for złoty only and needs VAT: such a transfer goes neither as one nor as
    // an ordinary transfer (the run says why it left it out).
    QTest::newRow("mBank: in EUR, no line") << 3 << Zmiana([](TPrzelew& p) { p.waluta = QStringLiteral("EUR"); })
                                            << QString() << QString();
    QTest::newRow("Bank Śląski: VAT 0,00, no line") << 1 << Zmiana([](TPrzelew& p) { p.mpp_kwota_vat = Money(); })
                                                    << QString() << QString();
    // 49 raw is under half a grosz, so the VAT rounds to 0,00 and the transfer is left out.
    QTest::newRow("PKO BP: VAT rounding to 0,00, no line")
        << 0 << Zmiana([](TPrzelew& p) { p.mpp_kwota_vat = Money::fromRaw(49); }) << QString() << QString();
    // The currency is trimmed and compared without case, so " pln " counts as złoty.
    QTest::newRow("mBank: in pln, any case")
        << 3 << Zmiana([](TPrzelew& p) { p.waluta = QStringLiteral(" pln "); })
        << pierwszy + QStringLiteral("|/2017/TXT/Faktura 1/2017 za styczeń||") << "53";
}

void TestElixir::podzielonaPlatnosc()
{
    QFETCH(int, format);
    QFETCH(Zmiana, zmiana);
    QFETCH(QString, tytul);
    QFETCH(QString, klasyfikacja);
    TPrzelew p = przelew(0);
    p.mpp = 1;
    // 2300000 raw is VAT 230,00; the NIP and the padded invoice number feed the first title piece.
    p.mpp_kwota_vat = Money::fromRaw(2300000);
    p.mpp_nip = QStringLiteral("123-456-32-18");
    p.mpp_nr_faktury = QStringLiteral(" FV 1/2017 ");
    zmiana(p);
    const Linia l = linia(format, p, profil(format));
    QVERIFY(l.komunikaty.isEmpty());
    // An empty classification in the row means no line is expected at all.
    if (klasyfikacja.isEmpty()) {
        QCOMPARE(l.tekst, QString());
        return;
    }
    // The title field and everything after it: three empty fields, the classification, one more.
    const QString q = format == 0 ? QString() : QStringLiteral("\"");
    // Mirrors the tail of the full lines: the title, two empty fields, the classification and a
    // last empty field.
    const QString ogon = u',' + q + tytul + q + u',' + q + q + u',' + q + q + u',' + q + klasyfikacja + q + u',' + q + q;
    QVERIFY2(l.tekst.endsWith(ogon), qPrintable(l.tekst));
}

BLANKOR_TEST_MAIN(TestElixir)
#include "tst_elixir.moc"
