// Account check digits, the tax micro-account from a NIP or PESEL, and the check of an account
// number as typed.
#include "testsupport.h"

#include "domain/nrb.h"

class TestNrb : public QObject {
    Q_OBJECT
private slots:
    void cyfry_kontrolne_data();
    void cyfry_kontrolne();
    void mikrorachunek_data();
    void mikrorachunek();
    void sprawdz_rachunek_data();
    void sprawdz_rachunek();
    void mikrorachunek_przechodzi_sprawdzenie_data();
    void mikrorachunek_przechodzi_sprawdzenie();
};

// cyfry_kontrolne_nrb takes the 24 digits that follow the check digits and returns the two check
// digits as text. The ZUS row gives 83, the digits that open the same account in
// sprawdz_rachunek_data, and a single-digit result is zero-padded to "09". Anything other than 24
// digits gives an empty string.
void TestNrb::cyfry_kontrolne_data()
{
    QTest::addColumn<QString>("bban");
    QTest::addColumn<QString>("cyfry");
    QTest::newRow("bank account") << "109010140000071219812874" << "61";
    QTest::newRow("ZUS account") << "101010230000261395100000" << "83";
    QTest::newRow("one digit, zero first") << "000000000000123456789001" << "09";
    QTest::newRow("23 digits") << "10901014000007121981287" << "";
    QTest::newRow("a letter") << "10901014000007121981287A" << "";
}

void TestNrb::cyfry_kontrolne()
{
    QFETCH(QString, bban);
    QFETCH(QString, cyfry);
    QCOMPARE(cyfry_kontrolne_nrb(bban), cyfry);
}

// mikrorachunek returns the grouped 26-digit account, or nothing with the reason written to powod.
// The identifier's digits appear inside the result, as 7831916366 does in zNip.
void TestNrb::mikrorachunek_data()
{
    QTest::addColumn<QString>("identyfikator");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("rachunek"); // empty: refused
    QTest::addColumn<QString>("blad");
    const QString zNip = QStringLiteral("56 1010 0071 2222 7831 9163 6600");
    const QString zPesel = QStringLiteral("27 1010 0071 2221 4405 1401 3590");
    QTest::newRow("NIP") << "7831916366" << "N" << zNip << "";
    // Blanks and dashes are removed before the digits are counted.
    QTest::newRow("NIP with dashes and blanks") << " 783-191-63 66 " << "N" << zNip << "";
    QTest::newRow("PESEL") << "44051401359" << "P" << zPesel << "";
    QTest::newRow("PESEL with a blank") << "440514 01359" << "P" << zPesel << "";
    QTest::newRow("NIP of 9 digits") << "783191636" << "N" << "" << "NIP musi mieć 10 cyfr";
    // A leading PL, in either case and possibly followed by blanks or dashes, is stripped for type
    // N. Any other letters before the digits give the tylkoPl message. Letters inside the number,
    // or PL before a PESEL, are reported as a wrong digit count instead.
    QTest::newRow("NIP as the Polish VAT number") << "PL7831916366" << "N" << zNip << "";
    QTest::newRow("PL, blanks and dashes") << "PL 783-191-63-66" << "N" << zNip << "";
    QTest::newRow("lower-case pl") << "pl7831916366" << "N" << zNip << "";
    const QString tylkoPl =
        QStringLiteral("Przed numerem NIP może stać tylko \"PL\" (zagraniczny numer VAT nie jest NIP-em)");
    QTest::newRow("German VAT number") << "DE7831916366" << "N" << "" << tylkoPl;
    QTest::newRow("one letter") << "P7831916366" << "N" << "" << tylkoPl;
    QTest::newRow("PL and 9 digits") << "PL783191636" << "N" << "" << "NIP musi mieć 10 cyfr";
    QTest::newRow("letters inside") << "783PL1916366" << "N" << "" << "NIP musi mieć 10 cyfr";
    QTest::newRow("PL before a PESEL") << "PL44051401359" << "P" << "" << "PESEL musi mieć 11 cyfr";
    QTest::newRow("PESEL given as NIP") << "44051401359" << "N" << "" << "NIP musi mieć 10 cyfr";
    QTest::newRow("PESEL of 10 digits") << "4405140135" << "P" << "" << "PESEL musi mieć 11 cyfr";
    QTest::newRow("NIP, wrong check digit")
        << "7831916367" << "N" << "" << "NIP 7831916367 ma błędną cyfrę kontrolną";
    // As the row name says, these digits leave 10, which no single check digit can equal, so the
    // NIP is reported as having a wrong check digit.
    QTest::newRow("NIP whose digits leave 10") << "0000000030" << "N" << ""
                                               << "NIP 0000000030 ma błędną cyfrę kontrolną";
    QTest::newRow("PESEL, wrong check digit")
        << "44051401358" << "P" << "" << "PESEL 44051401358 ma błędną cyfrę kontrolną";
    const QString tylkoNipPesel =
        QStringLiteral("Mikrorachunek podatkowy wylicza się tylko z NIP lub PESEL (typ identyfikatora N lub P)");
    // The type must be exactly N or P in upper case. Anything else, empty included, gets the same
    // refusal.
    QTest::newRow("REGON") << "123456785" << "R" << "" << tylkoNipPesel;
    QTest::newRow("lower-case n") << "7831916366" << "n" << "" << tylkoNipPesel;
    QTest::newRow("no type") << "7831916366" << "" << "" << tylkoNipPesel;
}

void TestNrb::mikrorachunek()
{
    QFETCH(QString, identyfikator);
    QFETCH(QString, typ);
    QFETCH(QString, rachunek);
    QFETCH(QString, blad);
    QString powod;
    const std::optional<QString> wynik = ::mikrorachunek(identyfikator, typ, &powod);
    QCOMPARE(wynik.value_or(QString()), rachunek);
    QCOMPARE(powod, blad);
}

// sprawdz_rachunek gives a message and a validity flag. Empty or blank input is not valid yet
// carries no message, so an untouched field shows no error.
void TestNrb::sprawdz_rachunek_data()
{
    QTest::addColumn<QString>("rachunek");
    QTest::addColumn<QString>("komunikat"); // empty: correct, or nothing typed
    QTest::addColumn<bool>("poprawny");
    // Real sort codes of several banks, account digits drawn, both check digits right.
    QTest::newRow("NBP") << "53 1010 0071 5260 1815 9083 0166" << "" << true;
    QTest::newRow("PKO BP") << "59 1020 1026 1318 6091 3909 9603" << "" << true;
    QTest::newRow("mBank") << "64 1140 2004 0824 6281 9482 1993" << "" << true;
    QTest::newRow("Pekao") << "54 1240 1037 5181 9093 7865 7975" << "" << true;
    QTest::newRow("ING") << "41 1050 1025 4323 1948 7574 9118" << "" << true;
    QTest::newRow("Santander") << "91 1090 1014 6252 7601 8955 5979" << "" << true;
    QTest::newRow("Alior") << "26 2490 0005 7114 7104 9746 5075" << "" << true;
    // Polish numbers may be given as bare digits, with PL in any case, or grouped by blanks,
    // dashes or tabs, with blanks around them.
    QTest::newRow("ZUS, digits only") << "83101010230000261395100000" << "" << true;
    QTest::newRow("PL prefix") << "PL59102010261318609139099603" << "" << true;
    QTest::newRow("pl in lower case, grouped") << "pl 59 1020 1026 1318 6091 3909 9603" << "" << true;
    QTest::newRow("dashes, tab and blanks around") << "  59-1020-1026-1318\t6091-3909-9603 " << "" << true;

    QTest::newRow("empty") << "" << "" << false;
    QTest::newRow("only blanks") << "   " << "" << false;

    const QString suma = QStringLiteral("Błędna suma kontrolna");
    QTest::newRow("one digit changed") << "59 1020 1026 1318 6191 3909 9603" << suma << false;
    QTest::newRow("check digit changed") << "58 1020 1026 1318 6091 3909 9603" << suma << false;
    // Swapping two adjacent digits is also caught by the checksum.
    QTest::newRow("adjacent digits swapped") << "59 1020 1026 1318 6091 9309 9603" << suma << false;
    QTest::newRow("PL, one digit changed") << "PL59 1020 1026 1318 6191 3909 9603" << suma << false;
    // A digit wrong inside the sort code is named as such, though the sum fails too.
    const QString bank = QStringLiteral("Błędny numer rozliczeniowy banku");
    // When the digits of the sort code fail their own check, that message wins over the checksum
    // message. The next row changes both sort code and check digits so the whole sum is right, yet
    // the sort code is still refused.
    QTest::newRow("sort code digit changed") << "59 1023 1026 1318 6091 3909 9603" << bank << false;
    QTest::newRow("sort code wrong, sum right") << "34 1020 1027 1318 6091 3909 9603" << bank << false;

    // Counts ignore the PL prefix and separators, so partial input reports how many of the 26
    // digits are present; "pl" alone counts 0.
    QTest::newRow("25 digits") << "59 1020 1026 1318 6091 3909 960" << "Za mało cyfr: 25 z 26" << false;
    QTest::newRow("27 digits") << "59 1020 1026 1318 6091 3909 96030" << "Za dużo cyfr: 27 z 26" << false;
    QTest::newRow("PL, being typed") << "PL59 1020 1026 13" << "Za mało cyfr: 12 z 26" << false;
    QTest::newRow("PL alone") << "pl" << "Za mało cyfr: 0 z 26" << false;

    const QString znaki = QStringLiteral("Niedozwolone znaki w numerze rachunku");
    // Any letter in a Polish number, or any separator other than blank, dash or tab, gives the
    // characters message. So does a Polish letter in a foreign IBAN.
    QTest::newRow("letter O for zero") << "59 1020 1026 1318 6O91 3909 9603" << znaki << false;
    QTest::newRow("PL, then a letter") << "PL59 1020 1026 1318 6091 3909 960X" << znaki << false;
    QTest::newRow("slash") << "59/1020/1026/1318/6091/3909/9603" << znaki << false;
    QTest::newRow("IBAN, Polish letter") << "DE89 3704 0044 0532 0130 0Ł" << znaki << false;

    // Two letters followed by two digits start a foreign IBAN. Its length is checked against the
    // country, letters in the account part are allowed in either case, and a bad checksum reuses
    // the Polish checksum message.
    QTest::newRow("DE") << "DE89370400440532013000" << "" << true;
    QTest::newRow("GB, grouped") << "GB82 WEST 1234 5698 7654 32" << "" << true;
    QTest::newRow("GB, lower case") << "gb82 west 1234 5698 7654 32" << "" << true;
    QTest::newRow("FR, a letter in the account") << "FR14 2004 1010 0505 0001 3M02 606" << "" << true;
    QTest::newRow("CZ") << "CZ65 0800 0000 1920 0014 5399" << "" << true;
    QTest::newRow("UA") << "UA21 3223 1300 0002 6007 2335 6600 1" << "" << true;
    QTest::newRow("NO, the shortest") << "NO93 8601 1117 947" << "" << true;
    QTest::newRow("DE, one digit changed") << "DE89370400440532013001" << suma << false;
    QTest::newRow("GB, letters swapped") << "GB82 WETS 1234 5698 7654 32" << suma << false;
    QTest::newRow("DE, 21 characters") << "DE89 3704 0044 0532 0130 0"
                                       << "Zła długość numeru IBAN dla kraju DE: 21 zamiast 22" << false;
    QTest::newRow("LT, 22 characters") << "lt12 1000 0111 0100 1000 00"
                                       << "Zła długość numeru IBAN dla kraju LT: 22 zamiast 20" << false;
    // An unrecognised country code is named in the message.
    QTest::newRow("unknown country") << "XY12 3456 7890 1234" << "Nieznany kod kraju: XY" << false;

    // Input that starts neither with digits nor with two letters and two digits is not treated as
    // an account. Examples are a name, "DEX9", "P59" and a leading plus.
    const QString nie = QStringLiteral("To nie jest numer rachunku");
    QTest::newRow("a name") << "Jan Kowalski" << nie << false;
    QTest::newRow("two letters, then a letter") << "DEX9 3704" << nie << false;
    QTest::newRow("one letter, then digits") << "P59 1020" << nie << false;
    QTest::newRow("plus first") << "+48 600 700 800" << nie << false;
}

void TestNrb::sprawdz_rachunek()
{
    QFETCH(QString, rachunek);
    QFETCH(QString, komunikat);
    QFETCH(bool, poprawny);
    const SprawdzenieRachunku s = ::sprawdz_rachunek(rachunek);
    QCOMPARE(s.komunikat(), komunikat);
    QCOMPARE(s.poprawny(), poprawny);
}

// Every generated micro-account, four from NIPs and four from PESELs, must pass the full account
// check.
void TestNrb::mikrorachunek_przechodzi_sprawdzenie_data()
{
    QTest::addColumn<QString>("identyfikator");
    QTest::addColumn<QString>("typ");
    for (const char* nip : {"7831916366", "4982597911", "1748337883", "8623286018"})
        QTest::newRow(nip) << nip << "N";
    for (const char* pesel : {"44051401359", "90010112349", "02211509875", "75123100014"})
        QTest::newRow(pesel) << pesel << "P";
}

void TestNrb::mikrorachunek_przechodzi_sprawdzenie()
{
    QFETCH(QString, identyfikator);
    QFETCH(QString, typ);
    const std::optional<QString> rachunek = ::mikrorachunek(identyfikator, typ);
    QVERIFY(rachunek);
    const SprawdzenieRachunku s = ::sprawdz_rachunek(*rachunek);
    // On failure the account and the check's message are printed together.
    QVERIFY2(s.poprawny(), qPrintable(*rachunek + u' ' + s.komunikat()));
}

BLANKOR_TEST_MAIN(TestNrb)
#include "tst_nrb.moc"
