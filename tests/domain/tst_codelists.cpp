// The fixed code lists of the tax and ZUS forms: texts, codes and positions both ways.
#include "testsupport.h"

#include "domain/codelists.h"

using KodNaPozycje = int (*)(const QString&);
using PozycjaNaKod = QString (*)(int, const QString&);
Q_DECLARE_METATYPE(KodNaPozycje)
Q_DECLARE_METATYPE(PozycjaNaKod)

class TestCodeLists : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<PozycjaNaKod>("toCode");
        QTest::addColumn<KodNaPozycje>("toPosition");
        QTest::newRow("period types") << lista_typ_okresu()
                                      << QStringList{"R-Rok", "P-Półrocze", "K-Kwartał", "M-Miesiąc", "D-Dekada", "J-Dzień"}
                                      << PozycjaNaKod(kod_typ_okresu) << KodNaPozycje(indeks_typ_okresu);
        QTest::newRow("tax identifiers")
            << lista_typ_identyfikatora()
            << QStringList{"N-Nip", "R-Regon", "P-Pesel", "1-dowód osobisty", "2-paszport", "3-Inny dokument"}
            << PozycjaNaKod(kod_typ_identyfikatora) << KodNaPozycje(indeks_typ_identyfikatora);
        QTest::newRow("ZUS identifiers")
            << lista_zus_identyfikatora() << QStringList{"N-NUSP", "R-Regon", "P-Pesel", "1-Dowód odobisty", "2-Paszport"}
            << PozycjaNaKod(kod_zus_identyfikatora) << KodNaPozycje(indeks_zus_identyfikatora);
        QTest::newRow("ZUS payment types")
            << lista_typ_wplaty()
            << QStringList{"S-Składka za 1 m-c", "M-Składka dłuższa niż 2 m-c", "U-Układ ratalny", "T-Odroczenie terminu",
                           "D-Dodatkowa opłata", "E-Koszty egzekucyjne", "A-Dodatkowa opłata za błedy płatnika",
                           "B-Dodatkowa opłata "}
            << PozycjaNaKod(kod_typ_wplaty) << KodNaPozycje(indeks_typ_wplaty);
    }
    void roundTrip()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, expected);
        QFETCH(PozycjaNaKod, toCode);
        QFETCH(KodNaPozycje, toPosition);
        QCOMPARE(texts, expected);
        for (int i = 0; i < texts.size(); ++i) {
            const QString code = toCode(i, QString());
            QCOMPARE(code, texts.at(i).left(1));
            QCOMPARE(toPosition(code), i);
        }
        // Outside the list the caller's value stays.
        QCOMPARE(toCode(texts.size(), "X"), QStringLiteral("X"));
        QCOMPARE(toCode(-1, "X"), QStringLiteral("X"));
        QCOMPARE(toCode(-1, QString()), QString());
    }

    void codeToPosition_data()
    {
        QTest::addColumn<KodNaPozycje>("toPosition");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("position");
        QTest::newRow("lower-case period type") << KodNaPozycje(indeks_typ_okresu) << "m" << -1;
        QTest::newRow("empty period type") << KodNaPozycje(indeks_typ_okresu) << "" << -1;
        QTest::newRow("period type M") << KodNaPozycje(indeks_typ_okresu) << "M" << 3;
        QTest::newRow("empty payment type") << KodNaPozycje(indeks_typ_wplaty) << "" << 0;
        QTest::newRow("payment type B") << KodNaPozycje(indeks_typ_wplaty) << "B" << 7;
        QTest::newRow("tax identifier 3") << KodNaPozycje(indeks_typ_identyfikatora) << "3" << 5;
        QTest::newRow("empty tax identifier") << KodNaPozycje(indeks_typ_identyfikatora) << "" << 0;
        QTest::newRow("ZUS identifier 3") << KodNaPozycje(indeks_zus_identyfikatora) << "3" << -1;
        QTest::newRow("empty ZUS identifier") << KodNaPozycje(indeks_zus_identyfikatora) << "" << 0;
        QTest::newRow("whole text is no code") << KodNaPozycje(indeks_typ_okresu) << "M-Miesiąc" << -1;
        QTest::newRow("lower-case nip") << KodNaPozycje(indeks_typ_identyfikatora) << "n" << -1;
    }
    void codeToPosition()
    {
        QFETCH(KodNaPozycje, toPosition);
        QFETCH(QString, code);
        QFETCH(int, position);
        QCOMPARE(toPosition(code), position);
    }

    void periodLists()
    {
        const QStringList months = lista_miesiecy();
        QCOMPARE(months.size(), 12);
        QCOMPARE(months.first(), QStringLiteral("01"));
        QCOMPARE(months.last(), QStringLiteral("12"));
        const QStringList years = lista_lat();
        QCOMPARE(years.size(), 27);
        QCOMPARE(years.first(), QStringLiteral("2004"));
        QCOMPARE(years.at(14), QStringLiteral("2018"));
        QCOMPARE(years.last(), QStringLiteral("2030"));
    }
};

BLANKOR_TEST_MAIN(TestCodeLists)
#include "tst_codelists.moc"
