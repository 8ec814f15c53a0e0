// Account check digits and the tax micro-account from a NIP or PESEL.
#include "testsupport.h"

#include "domain/nrb.h"

class TestNrb : public QObject {
    Q_OBJECT
private slots:
    void cyfry_kontrolne_data();
    void cyfry_kontrolne();
    void mikrorachunek_data();
    void mikrorachunek();
};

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

void TestNrb::mikrorachunek_data()
{
    QTest::addColumn<QString>("identyfikator");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("rachunek"); // empty: refused
    QTest::addColumn<QString>("blad");
    const QString zNip = QStringLiteral("56 1010 0071 2222 7831 9163 6600");
    const QString zPesel = QStringLiteral("27 1010 0071 2221 4405 1401 3590");
    QTest::newRow("NIP") << "7831916366" << "N" << zNip << "";
    QTest::newRow("NIP with dashes and blanks") << " 783-191-63 66 " << "N" << zNip << "";
    QTest::newRow("PESEL") << "44051401359" << "P" << zPesel << "";
    QTest::newRow("PESEL with a blank") << "440514 01359" << "P" << zPesel << "";
    QTest::newRow("NIP of 9 digits") << "783191636" << "N" << "" << "NIP musi mieć 10 cyfr";
    QTest::newRow("NIP with letters") << "PL7831916366" << "N" << "" << "NIP musi mieć 10 cyfr";
    QTest::newRow("PESEL given as NIP") << "44051401359" << "N" << "" << "NIP musi mieć 10 cyfr";
    QTest::newRow("PESEL of 10 digits") << "4405140135" << "P" << "" << "PESEL musi mieć 11 cyfr";
    QTest::newRow("NIP, wrong check digit")
        << "7831916367" << "N" << "" << "NIP 7831916367 ma błędną cyfrę kontrolną";
    QTest::newRow("NIP whose digits leave 10") << "0000000030" << "N" << ""
                                               << "NIP 0000000030 ma błędną cyfrę kontrolną";
    QTest::newRow("PESEL, wrong check digit")
        << "44051401358" << "P" << "" << "PESEL 44051401358 ma błędną cyfrę kontrolną";
    const QString tylkoNipPesel =
        QStringLiteral("Mikrorachunek podatkowy wylicza się tylko z NIP lub PESEL (typ identyfikatora N lub P)");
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

BLANKOR_TEST_MAIN(TestNrb)
#include "tst_nrb.moc"
