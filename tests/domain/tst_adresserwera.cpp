// Reading libpq's URI form of a server address as users type it: passwords with the characters
// that break a URL parser, an IPv6 host, no user, no password, percent-escapes; the address
// written back without its password, and an address that cannot be read still never showing it.
#include "testsupport.h"

#include "domain/adresserwera.h"

class TestAdresSerwera : public QObject {
    Q_OBJECT

private slots:
    void odczyt_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("uzytkownik");
        QTest::addColumn<QString>("haslo"); // null: no password part
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("baza");
        QTest::addColumn<QString>("parametry"); // key=value, separated by |
        QTest::addColumn<QString>("bezHasla");

        QTest::newRow("# in the password") << "postgresql://kasia:Tajne#Haslo-4821@127.0.0.1:21567/blk" << "kasia"
                                           << "Tajne#Haslo-4821" << "127.0.0.1" << 21567 << "blk" << ""
                                           << "postgresql://kasia@127.0.0.1:21567/blk";
        QTest::newRow("? = & in the password, then a query")
            << "postgresql://kasia:a?b=c&d@serwer/blk?sslmode=require" << "kasia" << "a?b=c&d" << "serwer" << -1 << "blk"
            << "sslmode=require" << "postgresql://kasia@serwer/blk?sslmode=require";
        QTest::newRow("/ in the password") << "postgresql://kasia:a/b/../c@serwer:5432/blk" << "kasia" << "a/b/../c"
                                           << "serwer" << 5432 << "blk" << "" << "postgresql://kasia@serwer:5432/blk";
        QTest::newRow("@ in the password: the last @ ends it")
            << "postgresql://kasia:p@ss@obcy/x@serwer/blk" << "kasia" << "p@ss@obcy/x" << "serwer" << -1 << "blk" << ""
            << "postgresql://kasia@serwer/blk";
        QTest::newRow("% in the password, an escape among it")
            << "postgresql://kasia:50%zniżki%21@serwer/blk" << "kasia" << "50%zniżki!" << "serwer" << -1 << "blk" << ""
            << "postgresql://kasia@serwer/blk";
        QTest::newRow(": in the password") << "postgresql://kasia:a:b:c@serwer/blk" << "kasia" << "a:b:c" << "serwer" << -1
                                           << "blk" << "" << "postgresql://kasia@serwer/blk";
        QTest::newRow("spaces in the password, blanks around")
            << "  postgresql://kasia:z spacją w środku@serwer/blk \t" << "kasia" << "z spacją w środku" << "serwer" << -1
            << "blk" << "" << "postgresql://kasia@serwer/blk";
        QTest::newRow("IPv6 host") << "postgresql://kasia:x]@[2001:db8::1]:5433/blk" << "kasia" << "x]" << "2001:db8::1"
                                   << 5433 << "blk" << "" << "postgresql://kasia@[2001:db8::1]:5433/blk";
        QTest::newRow("no user") << "postgresql://serwer/blk" << "" << QString() << "serwer" << -1 << "blk" << ""
                                 << "postgresql://serwer/blk";
        QTest::newRow("no user, a password") << "postgresql://:Tajne@serwer/blk" << "" << "Tajne" << "serwer" << -1 << "blk"
                                             << "" << "postgresql://serwer/blk";
        QTest::newRow("no password") << "postgres://kasia@serwer:5432/blk" << "kasia" << QString() << "serwer" << 5432 << "blk"
                                     << "" << "postgres://kasia@serwer:5432/blk";
        QTest::newRow("empty password") << "postgresql://kasia:@serwer/blk" << "kasia" << "" << "serwer" << -1 << "blk" << ""
                                        << "postgresql://kasia@serwer/blk";
        QTest::newRow("escapes in every part")
            << "postgresql://ksi%C4%99gowa@serwer/baza%20firmy?options=-c%20search_path%3Dfirma&application_name=Biuro%2FA"
            << "księgowa" << QString() << "serwer" << -1 << "baza firmy" << "options=-c search_path=firma|application_name=Biuro/A"
            << "postgresql://księgowa@serwer/baza%20firmy?options=-c%20search_path%3Dfirma&application_name=Biuro%2FA";
        QTest::newRow("@ in the query, no user") << "postgresql://serwer/blk?application_name=ja@biuro" << "" << QString()
                                                 << "serwer" << -1 << "blk" << "application_name=ja@biuro"
                                                 << "postgresql://serwer/blk?application_name=ja%40biuro";
        QTest::newRow("socket folder") << "postgresql://%2Fvar%2Frun%2Fpostgresql/blk" << "" << QString()
                                       << "/var/run/postgresql" << -1 << "blk" << ""
                                       << "postgresql://%2Fvar%2Frun%2Fpostgresql/blk";
        QTest::newRow("password keyword left out") << "POSTGRESQL://kasia@serwer/blk?password=Sekret&sslmode=require"
                                                   << "kasia" << QString() << "serwer" << -1 << "blk"
                                                   << "password=Sekret|sslmode=require"
                                                   << "postgresql://kasia@serwer/blk?sslmode=require";
    }
    void odczyt()
    {
        QFETCH(QString, tekst);
        QFETCH(QString, uzytkownik);
        QFETCH(QString, haslo);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, baza);
        QFETCH(QString, parametry);
        QFETCH(QString, bezHasla);
        QVERIFY(AdresSerwera::jestAdresem(tekst));
        const AdresSerwera a = AdresSerwera::odczytaj(tekst);
        QVERIFY2(a.ok(), qPrintable(a.blad()));
        QCOMPARE(a.uzytkownik, uzytkownik);
        QCOMPARE(a.maHaslo, !haslo.isNull());
        QCOMPARE(a.haslo, haslo.isNull() ? QString() : haslo);
        QCOMPARE(a.host, host);
        QCOMPARE(a.port, port);
        QCOMPARE(a.baza, baza);
        QStringList pary;
        for (const auto& [k, v] : a.parametry)
            pary << k + u'=' + v;
        QCOMPARE(pary.join(u'|'), parametry);
        QCOMPARE(a.tekst(), bezHasla);
        QCOMPARE(adres_bez_hasla(tekst), bezHasla);
        QCOMPARE(ma_haslo(tekst), !a.haslo.isEmpty() || parametry.contains(QStringLiteral("password=")));
        // What is written back reads as the same address.
        const AdresSerwera b = AdresSerwera::odczytaj(bezHasla);
        QVERIFY2(b.ok() && !b.maHaslo, qPrintable(b.blad()));
        QCOMPARE(b.tekst(), bezHasla);
        QCOMPARE(std::tuple(b.uzytkownik, b.host, b.port, b.baza), std::tuple(a.uzytkownik, a.host, a.port, a.baza));
    }

    // Refused with a reason that never quotes the password, and shown without it.
    void nieczytelny_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("powod");
        QTest::addColumn<QString>("bezHasla");
        QTest::newRow("port not a number") << "postgresql://kasia:Tj9#x@serwer:54x2/blk" << "portu"
                                           << "postgresql://kasia@serwer:54x2/blk";
        QTest::newRow("broken escape in the database") << "postgresql://kasia:Tj9@serwer/b%zz" << "znak %"
                                                       << "postgresql://kasia@serwer/b%zz";
        QTest::newRow("NUL in the database") << "postgresql://kasia:Tj9@serwer/b%00" << "znak %"
                                             << "postgresql://kasia@serwer/b%00";
        QTest::newRow("IPv6 host not closed") << "postgresql://kasia:Tj9@[::1/blk" << "IPv6" << "postgresql://kasia@[::1/blk";
        QTest::newRow("several hosts") << "postgresql://kasia:Tj9@a,b/blk" << "nazwa serwera" << "postgresql://kasia@a,b/blk";
        QTest::newRow("/ in the user part") << "postgresql://ka/sia:Tj9@serwer/blk" << "znak @"
                                            << "postgresql://ka/sia@serwer/blk";
        QTest::newRow("keyword without value, password keyword")
            << "postgresql://serwer/blk?password=Tj9&sslmode" << "bez wartości" << "postgresql://serwer/blk?sslmode";
        QTest::newRow("another scheme") << "mysql://kasia@serwer/blk" << "postgresql://" << "mysql://kasia@serwer/blk";
    }
    void nieczytelny()
    {
        QFETCH(QString, tekst);
        QFETCH(QString, powod);
        QFETCH(QString, bezHasla);
        const AdresSerwera a = AdresSerwera::odczytaj(tekst);
        QVERIFY(!a.ok());
        QVERIFY2(a.blad().contains(powod), qPrintable(a.blad()));
        QVERIFY2(!a.blad().contains(QStringLiteral("Tj9")), qPrintable(a.blad()));
        QCOMPARE(adres_bez_hasla(tekst), bezHasla);
        QCOMPARE(ma_haslo(tekst), tekst.contains(QStringLiteral("Tj9")));
    }

    void sciezkaPliku()
    {
        QVERIFY(!AdresSerwera::jestAdresem(QStringLiteral("/srv/biuro/przDB.mdb")));
        QCOMPARE(adres_bez_hasla(QStringLiteral(" /srv/biuro:x@y/przDB.mdb ")), QStringLiteral("/srv/biuro:x@y/przDB.mdb"));
    }
};

BLANKOR_TEST_MAIN(TestAdresSerwera)
#include "tst_adresserwera.moc"
