// The online white-list check against a fake service on the loopback address: the request it
// makes and every kind of answer, a failure never turning into "on the list".
#include "testsupport.h"

#include "bialalista/sprawdzenieonline.h"

#include "uslugatestowa.h"

class TestSprawdzenieOnline : public QObject {
    Q_OBJECT
private slots:
    void odpowiedzi_data()
    {
        QTest::addColumn<QByteArray>("odpowiedz");
        QTest::addColumn<int>("stan");
        QTest::addColumn<QString>("requestId");
        QTest::addColumn<QString>("blad");
        using S = OdpowiedzOnline::Stan;
        QTest::newRow("TAK") << UslugaTestowa::http(200, R"({"result":{"accountAssigned":"TAK","requestId":"d2v1z-8e7bk1f"}})")
                             << int(S::NaLiscie) << "d2v1z-8e7bk1f" << "";
        QTest::newRow("NIE") << UslugaTestowa::http(200, R"({"result":{"accountAssigned":"NIE","requestId":"abc-1"}})")
                             << int(S::NieMaNaLiscie) << "abc-1" << "";
        QTest::newRow("refusal with a message")
            << UslugaTestowa::http(400, R"({"code":"WL-113","message":"Pole 'NIP' ma nieprawidłową długość."})") << int(S::BrakDanych)
            << "" << "Usługa odmówiła: Pole 'NIP' ma nieprawidłową długość.";
        QTest::newRow("not JSON") << UslugaTestowa::http(200, "<html>maintenance</html>") << int(S::BrakDanych) << ""
                                  << "Nieoczekiwana odpowiedź usługi";
        QTest::newRow("server error") << UslugaTestowa::http(500, "") << int(S::BrakDanych) << "" << "*";
        QTest::newRow("no answer in time") << QByteArray() << int(S::BrakDanych) << "" << "*";
    }
    void odpowiedzi()
    {
        QFETCH(QByteArray, odpowiedz);
        QFETCH(int, stan);
        QFETCH(QString, requestId);
        QFETCH(QString, blad);
        UslugaTestowa usluga(odpowiedz);
        const OdpowiedzOnline o = sprawdz_online(usluga.adres() + u'/', QStringLiteral("783-191-63-66"),
                                                 QStringLiteral("PL 56 1010 0071 2222 7831 9163 6600"),
                                                 QDate(2026, 12, 13), 500);
        QCOMPARE(usluga.zadania,
                 QStringList{QStringLiteral("GET /api/check/nip/7831916366/bank-account/56101000712222783191636600"
                                            "?date=2026-12-13 HTTP/1.1")});
        QCOMPARE(int(o.stan), stan);
        QCOMPARE(o.requestId, requestId);
        if (blad == u"*")
            QVERIFY(!o.blad.isEmpty());
        else
            QCOMPARE(o.blad, blad);
    }

    // Nothing listening, or nothing to ask: no data, and no request for a bad NIP.
    void bez_uslugi()
    {
        quint16 port;
        {
            QTcpServer s;
            QVERIFY(s.listen(QHostAddress::LocalHost));
            port = s.serverPort();
        }
        const OdpowiedzOnline o = sprawdz_online(QStringLiteral("http://127.0.0.1:%1").arg(port),
                                                 QStringLiteral("7831916366"),
                                                 QStringLiteral("56101000712222783191636600"), QDate(2026, 12, 13), 500);
        QCOMPARE(o.stan, OdpowiedzOnline::Stan::BrakDanych);
        QVERIFY(o.blad.startsWith(QStringLiteral("Brak połączenia z usługą")));

        QCOMPARE(sprawdz_online(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("123"),
                                QStringLiteral("56101000712222783191636600"), {}, 500)
                     .blad,
                 QStringLiteral("NIP musi mieć 10 cyfr"));
        QCOMPARE(sprawdz_online(QStringLiteral("file:///etc"), QStringLiteral("7831916366"),
                                QStringLiteral("56101000712222783191636600"), {}, 500)
                     .blad,
                 QStringLiteral("Błędny adres usługi: file:///etc"));
    }

    // A service reached but silent is a timeout, not a missing connection.
    void bez_odpowiedzi()
    {
        UslugaTestowa usluga({});
        const OdpowiedzOnline o = sprawdz_online(usluga.adres(), QStringLiteral("7831916366"),
                                                 QStringLiteral("56101000712222783191636600"), QDate(2026, 12, 13), 300);
        QCOMPARE(usluga.zadania.size(), 1);
        QCOMPARE(o.stan, OdpowiedzOnline::Stan::BrakDanych);
        QVERIFY2(o.blad.contains(QStringLiteral("przekroczony czas oczekiwania")), qPrintable(o.blad));
    }
};

QTEST_GUILESS_MAIN(TestSprawdzenieOnline)
#include "tst_sprawdzenieonline.moc"
