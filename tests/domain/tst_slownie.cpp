// Amounts in words and digit words: the grammar of counted nouns, spacing, rounding of the grosze
// with its carry, groups above the thousands, and the three digit-word styles of the forms.
#include "testsupport.h"

#include "domain/money.h"
#include "domain/slownie.h"

#include <limits>

namespace {

// Parses an amount from the table's text. Bad text aborts the whole run rather than giving a
// misleading row. The raw value keeps four decimal places, so "1234,50" becomes 12345000.
qint64 kw(const char* text)
{
    const auto m = Money::parse(QString::fromUtf8(text));
    if (!m)
        qFatal("bad amount in test table: %s", text);
    return m->raw();
}

} // namespace

class TestSlownie : public QObject {
    Q_OBJECT
private slots:
    void kwota_slownie_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("text");

        // The traditional worked examples.
        QTest::newRow("0.00") << kw("0,00") << "zero złotych zero groszy";
        // Zero złoty is still spelled out, and the grosze are always given, even when they are
        // zero.
        QTest::newRow("0.05") << kw("0,05") << "zero złotych pięć groszy";
        QTest::newRow("1.00") << kw("1,00") << "jeden złoty zero groszy";
        // The singular "złoty" and "grosz" are used only for exactly one. So 21 takes "złotych",
        // while 1 takes "złoty".
        QTest::newRow("21.01") << kw("21,01") << "dwadzieścia jeden złotych jeden grosz";
        QTest::newRow("112.22") << kw("112,22") << "sto dwanaście złotych dwadzieścia dwa grosze";
        QTest::newRow("1000.00") << kw("1000") << "jeden tysiąc złotych zero groszy";
        QTest::newRow("2345.67") << kw("2345,67") << "dwa tysiące trzysta czterdzieści pięć złotych sześćdziesiąt siedem groszy";
        QTest::newRow("12000.10") << kw("12000,10") << "dwanaście tysięcy złotych dziesięć groszy";
        QTest::newRow("21000.00") << kw("21000") << "dwadzieścia jeden tysięcy złotych zero groszy";

        // Teens decide on the last two digits; 1 only when exactly one.
        QTest::newRow("12 000") << kw("12000") << "dwanaście tysięcy złotych zero groszy";
        // 112 ends in a teen and takes "złotych", while 122 ends in 2 outside the teens and takes
        // "złote".
        QTest::newRow("112") << kw("112") << "sto dwanaście złotych zero groszy";
        QTest::newRow("22 000") << kw("22000") << "dwadzieścia dwa tysiące złotych zero groszy";
        QTest::newRow("122") << kw("122") << "sto dwadzieścia dwa złote zero groszy";
        // The thousands group here is 101, not exactly one, so it reads "sto jeden tysięcy". The
        // noun's form is chosen per group.
        QTest::newRow("101 000") << kw("101000") << "sto jeden tysięcy złotych zero groszy";
        // The złoty form is chosen on the whole number 1001, which ends in 1 but is not one, so it
        // reads "złotych".
        QTest::newRow("1 001") << kw("1001") << "jeden tysiąc jeden złotych zero groszy";
        QTest::newRow("grosze 2") << kw("0,02") << "zero złotych dwa grosze";
        QTest::newRow("grosze 12") << kw("0,12") << "zero złotych dwanaście groszy";
        QTest::newRow("grosze 22") << kw("0,22") << "zero złotych dwadzieścia dwa grosze";
        QTest::newRow("grosze 91") << kw("0,91") << "zero złotych dziewięćdziesiąt jeden groszy";

        // No double space where a tens or hundreds word closes a group.
        QTest::newRow("20") << kw("20") << "dwadzieścia złotych zero groszy";
        QTest::newRow("300") << kw("300") << "trzysta złotych zero groszy";
        QTest::newRow("40 000") << kw("40000") << "czterdzieści tysięcy złotych zero groszy";
        // Six groups' worth of words with no doubled spaces: the closing tens word of each group
        // is followed by exactly one space.
        QTest::newRow("largest below a million") << kw("999999,99")
            << "dziewięćset dziewięćdziesiąt dziewięć tysięcy dziewięćset dziewięćdziesiąt dziewięć złotych dziewięćdziesiąt dziewięć groszy";

        // Grosze round half to even; a full hundred carries into the złoty.
        QTest::newRow("0.999 carries") << kw("0,999") << "jeden złoty zero groszy";
        // Grosze are rounded from the four raw places. 0,999 is 99,9 grosze, which rounds to 100
        // and carries into 1 złoty. 999,995 is 99,5 grosze; half to even gives 100, which carries
        // to 1000 złotych.
        QTest::newRow("999.995 carries into thousand") << kw("999,995") << "jeden tysiąc złotych zero groszy";
        // 0,125 is 12,5 grosze, and half to even gives 12. 0,135 is 13,5, which gives 14.
        QTest::newRow("half to even down") << kw("0,125") << "zero złotych dwanaście groszy";
        QTest::newRow("half to even up") << kw("0,135") << "zero złotych czternaście groszy";
        // 0,005 is 0,5 grosza, and half to even gives 0. 0,0051 is 0,51, which rounds up to 1.
        QTest::newRow("half a grosz to zero") << kw("0,005") << "zero złotych zero groszy";
        QTest::newRow("above half") << kw("0,0051") << "zero złotych jeden grosz";

        // Millions and above follow the grammar of the thousands.
        QTest::newRow("1 000 000") << kw("1000000") << "jeden milion złotych zero groszy";
        // Millions take the same three noun forms as thousands: milion, miliony (2–4 outside the
        // teens) and milionów.
        QTest::newRow("2 000 000") << kw("2000000") << "dwa miliony złotych zero groszy";
        QTest::newRow("5 000 000") << kw("5000000") << "pięć milionów złotych zero groszy";
        QTest::newRow("12 000 000") << kw("12000000") << "dwanaście milionów złotych zero groszy";
        QTest::newRow("21 000 000") << kw("21000000") << "dwadzieścia jeden milionów złotych zero groszy";
        QTest::newRow("22 000 000") << kw("22000000") << "dwadzieścia dwa miliony złotych zero groszy";
        QTest::newRow("1 001 000") << kw("1001000") << "jeden milion jeden tysiąc złotych zero groszy";
        QTest::newRow("1 234 567,89") << kw("1234567,89")
            << "jeden milion dwieście trzydzieści cztery tysiące pięćset sześćdziesiąt siedem złotych osiemdziesiąt dziewięć groszy";
        QTest::newRow("1 000 000 000") << kw("1000000000") << "jeden miliard złotych zero groszy";
        // Empty groups in between produce no words at all.
        QTest::newRow("3 000 000 002") << kw("3000000002") << "trzy miliardy dwa złote zero groszy";
        // The largest raw value 9223372036854775807, read with four places, is 922 337 203 685 477
        // złotych. Its fraction 0,5807 rounds to 58 grosze.
        QTest::newRow("largest amount") << std::numeric_limits<qint64>::max()
            << "dziewięćset dwadzieścia dwa biliony trzysta trzydzieści siedem miliardów dwieście trzy miliony "
               "sześćset osiemdziesiąt pięć tysięcy czterysta siedemdziesiąt siedem złotych pięćdziesiąt osiem groszy";

        // Negative amounts: the words of the magnitude after "minus".
        QTest::newRow("negative") << kw("-21,01") << "minus dwadzieścia jeden złotych jeden grosz";
        // The sign is decided after rounding, so an amount that rounds to zero gets no "minus".
        QTest::newRow("negative rounding to zero") << kw("-0,004") << "zero złotych zero groszy";
        // This magnitude is one more than qint64 can hold, yet the words match the largest amount,
        // because 0,5808 also rounds to 58 grosze.
        QTest::newRow("most negative amount") << std::numeric_limits<qint64>::min()
            << "minus dziewięćset dwadzieścia dwa biliony trzysta trzydzieści siedem miliardów dwieście trzy miliony "
               "sześćset osiemdziesiąt pięć tysięcy czterysta siedemdziesiąt siedem złotych pięćdziesiąt osiem groszy";
    }
    void kwota_slownie()
    {
        QFETCH(qint64, raw);
        QFETCH(QString, text);
        // The slot has the same name as the free function and hides it inside the class, so the
        // global qualifier is needed. The same applies to the slots below.
        QCOMPARE(::kwota_slownie(Money::fromRaw(raw)), text);
    }

    // The building blocks end every word with one space; out-of-range input gives nothing.
    void liczba_slownie_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("text");
        // Zero gives no words here, unlike the "zero" that kwota_slownie writes.
        QTest::newRow("zero") << qint64(0) << "";
        QTest::newRow("20") << qint64(20) << "dwadzieścia ";
        QTest::newRow("thousand") << qint64(1000) << "jeden tysiąc ";
        QTest::newRow("million and one") << qint64(1000001) << "jeden milion jeden ";
        QTest::newRow("negative") << qint64(-5) << "minus pięć ";
        // As a plain integer, the largest qint64 reaches groups beyond those of the largest
        // amount: trylion and biliard.
        QTest::newRow("largest") << std::numeric_limits<qint64>::max()
            << "dziewięć trylionów dwieście dwadzieścia trzy biliardy trzysta siedemdziesiąt dwa biliony "
               "trzydzieści sześć miliardów osiemset pięćdziesiąt cztery miliony siedemset siedemdziesiąt "
               "pięć tysięcy osiemset siedem ";
    }
    void liczba_slownie()
    {
        QFETCH(qint64, n);
        QFETCH(QString, text);
        QCOMPARE(::liczba_slownie(n), text);
    }

    void trzy_cyfry_slownie_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        // Only 0 to 999 are spelled. Zero, 1000 and negative numbers all give an empty text.
        QTest::newRow("zero") << 0 << "";
        QTest::newRow("teen after hundred") << 115 << "sto piętnaście ";
        QTest::newRow("tens only") << 90 << "dziewięćdziesiąt ";
        QTest::newRow("all three") << 847 << "osiemset czterdzieści siedem ";
        QTest::newRow("above range") << 1000 << "";
        QTest::newRow("negative") << -1 << "";
    }
    void trzy_cyfry_slownie()
    {
        QFETCH(int, n);
        QFETCH(QString, text);
        QCOMPARE(::trzy_cyfry_slownie(n), text);
    }

    // Only the last two digits decide the form. 1 alone gives the singular; a last digit of 2–4
    // outside 12–14 gives złote and grosze; everything else, including 113 and 21, gives złotych
    // and groszy.
    void formy_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("zlotych");
        QTest::addColumn<QString>("groszy");
        QTest::newRow("1") << qint64(1) << "złoty" << "grosz";
        QTest::newRow("4") << qint64(4) << "złote" << "grosze";
        QTest::newRow("5") << qint64(5) << "złotych" << "groszy";
        QTest::newRow("11") << qint64(11) << "złotych" << "groszy";
        QTest::newRow("14") << qint64(14) << "złotych" << "groszy";
        QTest::newRow("21") << qint64(21) << "złotych" << "groszy";
        QTest::newRow("23") << qint64(23) << "złote" << "grosze";
        QTest::newRow("113") << qint64(113) << "złotych" << "groszy";
        // 1 000 002 ends in 02, so it takes "złote" despite its size.
        QTest::newRow("1 000 002") << qint64(1000002) << "złote" << "grosze";
    }
    void formy()
    {
        QFETCH(qint64, n);
        QFETCH(QString, zlotych);
        QFETCH(QString, groszy);
        QCOMPARE(forma_zlotych(n), zlotych);
        QCOMPARE(forma_groszy(n), groszy);
    }

    void kwota_cyframi_slownie_data()
    {
        QTest::addColumn<int>("styl");
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("text");
        // For 1234,50: style 0 writes each złoty digit's word followed by "*", then "zł", then
        // both grosze digits, then "gr". Style 1 gives the grosze as " 50/100 gr". Style 2 drops
        // both unit words.
        QTest::newRow("style 0") << 0 << kw("1234,50") << "jed*dwa*trz*czt*zł pie*zer*gr";
        QTest::newRow("style 1") << 1 << kw("1234,50") << "jed*dwa*trz*czt* 50/100 gr";
        QTest::newRow("style 2") << 2 << kw("1234,50") << "jed*dwa*trz*czt* pie*zer*";
        // Zero złoty still gets one digit word. The grosze always take two digits, so 7 grosze
        // reads as zero and seven.
        QTest::newRow("zero złoty style 0") << 0 << kw("0,07") << "zer*zł zer*sie*gr";
        QTest::newRow("zero złoty style 1") << 1 << kw("0,07") << "zer* 07/100 gr";
        QTest::newRow("zero złoty style 2") << 2 << kw("0,07") << "zer* zer*sie*";
        QTest::newRow("every digit") << 0 << kw("9876543210")
            << "dzi*osi*sie*sze*pie*czt*trz*dwa*jed*zer*zł zer*zer*gr";
        // Rounding and carry follow the same rule as the amount in words: 0,999 becomes 1 złoty 00
        // grosze.
        QTest::newRow("rounds with carry") << 0 << kw("0,999") << "jed*zł zer*zer*gr";
        QTest::newRow("rounds half to even") << 1 << kw("0,125") << "zer* 12/100 gr";
        QTest::newRow("negative") << 0 << kw("-12,30") << "minus jed*dwa*zł trz*zer*gr";
        // Any style other than 0, 1 and 2 gives an empty text.
        QTest::newRow("unknown style") << 3 << kw("1") << "";
        QTest::newRow("negative style") << -1 << kw("1") << "";
    }
    void kwota_cyframi_slownie()
    {
        QFETCH(int, styl);
        QFETCH(qint64, raw);
        QFETCH(QString, text);
        QCOMPARE(::kwota_cyframi_slownie(styl, Money::fromRaw(raw)), text);
    }

    void cyfra_slownie_data()
    {
        QTest::addColumn<int>("cyfra");
        QTest::addColumn<QString>("text");
        // Index i holds the word expected for digit i.
        const char* words[] = {"zer", "jed", "dwa", "trz", "czt", "pie", "sze", "sie", "osi", "dzi"};
        for (int i = 0; i < 10; ++i)
            QTest::addRow("%d", i) << i << QString::fromLatin1(words[i]);
        // Values outside 0 to 9 give an empty text.
        QTest::newRow("10") << 10 << "";
        QTest::newRow("-1") << -1 << "";
    }
    void cyfra_slownie()
    {
        QFETCH(int, cyfra);
        QFETCH(QString, text);
        QCOMPARE(::cyfra_slownie(cyfra), text);
    }
};

BLANKOR_TEST_MAIN(TestSlownie)
#include "tst_slownie.moc"
