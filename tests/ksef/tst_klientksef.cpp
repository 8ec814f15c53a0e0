// The KSeF client against the fake service: signing in with an RSA-OAEP-encrypted token (the fake
// decrypts it), paging, incremental runs that resume exactly where the last stopped, 429 with
// Retry-After, one refresh on 401, every failure named, cancelling that keeps what arrived, and the
// token never showing in anything the client says or sends in clear.
#include "testsupport.h"

#include "fakeksef_support.h"
#include "ksef/klientksef.h"

#include <QJsonArray>

namespace {

const QString Nip = QStringLiteral("7831916366");
// KSeF tokens hold '|' themselves; the one after them and the timestamp must still be told apart.
const QString Token = QStringLiteral("20260519-EC-2A5F0C1000-7B3D9E4F21-AB|nip-7831916366|0f3c9a1be27d4c5f8a61b0d2e4c7a9f1");

QList<WygenerowanaFakturaFA3> faktury(int ile, quint64 ziarno = 1)
{
    OpcjeGeneratoraFA3 o;
    o.liczba = ile;
    o.liczbaSprzedawcow = 5;
    o.ziarno = ziarno;
    o.nipyNabywcow = {Nip};
    return generuj_faktury_fa3(o);
}

PolaczenieKSeF polaczenie(const AtrapaKSeF& a)
{
    PolaczenieKSeF p;
    p.adres = a.adres();
    p.nip = Nip;
    p.token = Token;
    p.rozmiarStrony = 10;
    p.odstepStatusuMs = 20;
    p.limitMs = 5000;
    return p;
}

PunktPobieraniaKSeF od_wczoraj()
{
    return PunktPobieraniaKSeF::od_chwili(QDateTime::currentDateTimeUtc().addDays(-1));
}

// Everything the client said in one run.
struct Przebieg {
    QList<FakturaPobranaKSeF> faktury;
    QStringList stany;
    QList<std::pair<int, int>> postepy;
    WynikPobieraniaKSeF wynik;
    bool skonczony = false;

    QStringList numery() const
    {
        QStringList l;
        for (const FakturaPobranaKSeF& f : faktury)
            l << f.metadane.numerKSeF;
        return l;
    }
};

Przebieg uruchom(const PolaczenieKSeF& p, const PunktPobieraniaKSeF& punkt,
                 const std::function<void(KlientKSeF&, const FakturaPobranaKSeF&)>& przyFakturze = {})
{
    Przebieg r;
    KlientKSeF k;
    QEventLoop petla;
    QObject::connect(&k, &KlientKSeF::faktura, &petla, [&](const FakturaPobranaKSeF& f) {
        r.faktury << f;
        if (przyFakturze)
            przyFakturze(k, f);
    });
    QObject::connect(&k, &KlientKSeF::stan, &petla, [&](const QString& s) { r.stany << s; });
    QObject::connect(&k, &KlientKSeF::postep, &petla, [&](int z, int w) { r.postepy.append({z, w}); });
    QObject::connect(&k, &KlientKSeF::zakonczone, &petla, [&](const WynikPobieraniaKSeF& w) {
        r.wynik = w;
        r.skonczony = true;
        petla.quit();
    });
    // A hang fails the test instead of stopping the suite.
    QTimer::singleShot(60000, &petla, &QEventLoop::quit);
    if (!k.pobierz(p, punkt))
        return r;
    petla.exec();
    return r;
}

int ile_zadan(const AtrapaKSeF& a, const QString& poczatek)
{
    int n = 0;
    for (const QString& z : a.zadania)
        n += z.startsWith(poczatek);
    return n;
}

} // namespace

class TestKlientKSeF : public QObject {
    Q_OBJECT
private slots:
    // The whole road: keys, challenge, token, status in progress then done, redeem, three pages of
    // received invoices, each invoice's XML, handed over in storage order with its metadata.
    void logowanie_i_pobranie()
    {
        AtrapaKSeF a(Nip, Token);
        const QList<WygenerowanaFakturaFA3> g = faktury(25);
        a.dodaj(g);
        const Przebieg r = uruchom(polaczenie(a), od_wczoraj());
        QVERIFY(r.skonczony);
        QVERIFY2(r.wynik.ok(), qPrintable(r.wynik.komunikat));
        // The fake only lets in a token it decrypted to exactly "token|timestampMs" of its challenge.
        QVERIFY(a.odszyfrowany.startsWith(Token + u'|'));
        QCOMPARE(ile_zadan(a, QStringLiteral("GET /auth/2")), 2); // "in progress", then done
        QCOMPARE(ile_zadan(a, QStringLiteral("POST /auth/token/redeem")), 1);

        QCOMPARE(r.numery(), a.numery());
        QCOMPARE(r.wynik.pobrane, 25);
        for (qsizetype i = 0; i < g.size(); ++i) {
            const FakturaPobranaKSeF& f = r.faktury.at(i);
            QCOMPARE(f.xml, g.at(i).xml);
            QCOMPARE(f.metadane.numerFaktury, g.at(i).faktura.numer);
            QCOMPARE(f.metadane.nipSprzedawcy, g.at(i).faktura.sprzedawcaNip);
            QCOMPARE(f.metadane.kodSystemowy, QStringLiteral("FA (3)"));
            QCOMPARE(f.nipNabywcy, Nip);
            QVERIFY(f.kwotaBrutto);
            QCOMPARE(*f.kwotaBrutto, g.at(i).faktura.kwotaNaleznosci);
            QVERIFY(f.dataPrzyjecia.isValid());
        }
        // Pages of ten: offsets 0, 1, 2 of one query for the invoices the company received.
        QCOMPARE(a.filtry.size(), 3);
        QStringList strony;
        for (const QString& z : a.zadania)
            if (z.startsWith(QLatin1StringView("POST /invoices/query/metadata")))
                strony << z.section(u'?', 1);
        QCOMPARE(strony, (QStringList{QStringLiteral("sortOrder=Asc&pageOffset=0&pageSize=10"),
                                      QStringLiteral("sortOrder=Asc&pageOffset=1&pageSize=10"),
                                      QStringLiteral("sortOrder=Asc&pageOffset=2&pageSize=10")}));
        const QJsonObject zakres = a.filtry.first().value(QLatin1StringView("dateRange")).toObject();
        QCOMPARE(a.filtry.first().value(QLatin1StringView("subjectType")).toString(), QStringLiteral("Subject2"));
        QCOMPARE(zakres.value(QLatin1StringView("dateType")).toString(), QStringLiteral("PermanentStorage"));
        QCOMPARE(zakres.value(QLatin1StringView("restrictToPermanentStorageHwmDate")).toBool(), true);
        QVERIFY(!zakres.contains(QLatin1StringView("to")));
        // The next run starts at KSeF's high-water mark, exactly as KSeF wrote it.
        QCOMPARE(r.wynik.punkt.od, a.ostatnieHwm);
        QVERIFY(r.wynik.punkt.pobrane.isEmpty());
        QCOMPARE(r.postepy.first(), std::make_pair(0, -1));
        QCOMPARE(r.postepy.last(), std::make_pair(25, 25));
    }

    // A wrong, revoked or rightless token ends the run at the sign-in, named as what it is, with
    // the service's own reason; nothing is listed and the point stays.
    void odmowy_logowania_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("uniewazniony");
        QTest::addColumn<QString>("nipUprawniony");
        QTest::addColumn<int>("blad");
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("powodUslugi");
        using B = WynikPobieraniaKSeF::Blad;
        QTest::newRow("błędny token") << QStringLiteral("20260519-EC-0000000000-0000000000-00|nip-7831916366|00") << false << Nip
                                      << int(B::Token) << 450 << "Nieprawidłowy token";
        QTest::newRow("unieważniony token") << Token << true << Nip << int(B::Token) << 450 << "Token unieważniony";
        QTest::newRow("bez uprawnień do firmy") << Token << false << QStringLiteral("5265877635") << int(B::Uprawnienia) << 415
                                                << "Brak przypisanych uprawnień";
    }
    void odmowy_logowania()
    {
        QFETCH(QString, token);
        QFETCH(bool, uniewazniony);
        QFETCH(QString, nipUprawniony);
        QFETCH(int, blad);
        QFETCH(int, kod);
        QFETCH(QString, powodUslugi);
        AtrapaKSeF a(Nip, Token);
        a.dodaj(faktury(3));
        a.tokenUniewazniony = uniewazniony;
        a.nipUprawniony = nipUprawniony;
        PolaczenieKSeF p = polaczenie(a);
        p.token = token;
        const PunktPobieraniaKSeF start = od_wczoraj();
        const Przebieg r = uruchom(p, start);
        QVERIFY(r.skonczony);
        QCOMPARE(int(r.wynik.blad), blad);
        QCOMPARE(r.wynik.kodUslugi, kod);
        QVERIFY2(r.wynik.komunikat.contains(powodUslugi), qPrintable(r.wynik.komunikat));
        QVERIFY(r.faktury.isEmpty());
        QCOMPARE(ile_zadan(a, QStringLiteral("POST /invoices/query/metadata")), 0);
        QVERIFY(r.wynik.punkt == start);
    }

    // Runs from the kept point: the next one brings nothing again, invoices stored since arrive on
    // the one after, and a start older than KSeF's three-month window is asked in windows.
    void przyrostowo()
    {
        AtrapaKSeF a(Nip, Token);
        const QList<WygenerowanaFakturaFA3> pierwsze = faktury(12);
        a.dodaj(pierwsze);
        const PolaczenieKSeF p = polaczenie(a);
        QStringList odebrane;
        const auto odbierz = [&](const FakturaPobranaKSeF& f, QString*) {
            odebrane << f.metadane.numerKSeF;
            return true;
        };
        // The caller keeps the point as text between runs.
        QString zachowany = PunktPobieraniaKSeF::od_chwili(QDateTime::currentDateTimeUtc().addDays(-200)).doTekstu();
        const auto kolejny = [&] {
            const std::optional<PunktPobieraniaKSeF> punkt = PunktPobieraniaKSeF::zTekstu(zachowany);
            if (!punkt)
                return WynikPobieraniaKSeF();
            const WynikPobieraniaKSeF w = pobierz_faktury_ksef(p, *punkt, odbierz);
            zachowany = w.punkt.doTekstu();
            return w;
        };

        WynikPobieraniaKSeF w = kolejny();
        QVERIFY2(w.ok(), qPrintable(w.komunikat));
        QCOMPARE(odebrane, a.numery());
        // 200 days back: two closed windows of less than three months, then the open one (two pages).
        QList<bool> zamkniete;
        for (const QJsonObject& f : std::as_const(a.filtry))
            zamkniete << f.value(QLatin1StringView("dateRange")).toObject().contains(QLatin1StringView("to"));
        QCOMPARE(zamkniete, (QList<bool>{true, true, false, false}));

        odebrane.clear();
        w = kolejny();
        QVERIFY2(w.ok(), qPrintable(w.komunikat));
        QVERIFY(odebrane.isEmpty());
        QCOMPARE(ile_zadan(a, QStringLiteral("GET /invoices/ksef/")), 12);

        const QList<WygenerowanaFakturaFA3> nowe = faktury(5, 2);
        a.dodaj(nowe);
        w = kolejny();
        QVERIFY2(w.ok(), qPrintable(w.komunikat));
        QCOMPARE(odebrane, a.numery().mid(12));
        QCOMPARE(w.pobrane, 5);

        // A start KSeF has not reached yet: nothing new, and the point stays.
        const PunktPobieraniaKSeF jutro = PunktPobieraniaKSeF::od_chwili(QDateTime::currentDateTimeUtc().addDays(1));
        odebrane.clear();
        w = pobierz_faktury_ksef(p, jutro, odbierz);
        QVERIFY2(w.ok(), qPrintable(w.komunikat));
        QVERIFY(odebrane.isEmpty());
        QVERIFY(w.punkt == jutro);
    }

    // A long way back goes window by window, each window's invoices fetched before the next is
    // listed: a failure in a later window keeps the earlier ones' invoices and the point past them.
    void okna_po_kolei()
    {
        AtrapaKSeF a(Nip, Token);
        a.dodaj(faktury(4), QDateTime::currentDateTimeUtc().addDays(-100));
        a.dodaj(faktury(3, 5));
        a.wstrzyknij(QStringLiteral("POST /invoices/query/metadata"), AtrapaKSeF::http(503, ""), 1, 2);
        const Przebieg r = uruchom(polaczenie(a), PunktPobieraniaKSeF::od_chwili(QDateTime::currentDateTimeUtc().addDays(-200)));
        QCOMPARE(int(r.wynik.blad), int(WynikPobieraniaKSeF::Blad::Usluga));
        QCOMPARE(r.numery(), a.numery().mid(0, 4));
        // Past the second window, which ended less than three months ago.
        QVERIFY(r.wynik.punkt.data() > QDateTime::currentDateTimeUtc().addDays(-30));
        QVERIFY(r.wynik.punkt.pobrane.isEmpty());

        const Przebieg dalej = uruchom(polaczenie(a), r.wynik.punkt);
        QVERIFY2(dalej.wynik.ok(), qPrintable(dalej.wynik.komunikat));
        QCOMPARE(dalej.numery(), a.numery().mid(4));
        // Two windows answered in the first run (the third failed), one in the second.
        QCOMPARE(a.filtry.size(), 3);
    }

    // The query's technical limit cuts the list; the client goes on from the last date listed and
    // brings every invoice once, even where the cut falls among invoices of the same moment.
    void lista_obcieta()
    {
        AtrapaKSeF a(Nip, Token);
        a.limitTechniczny = 20;
        a.dodaj(faktury(15));
        a.dodaj(faktury(10, 3), QDateTime::currentDateTimeUtc().addSecs(1)); // stored at one moment
        a.dodaj(faktury(6, 4));
        const Przebieg r = uruchom(polaczenie(a), od_wczoraj());
        QVERIFY2(r.wynik.ok(), qPrintable(r.wynik.komunikat));
        const QStringList numery = r.numery();
        QCOMPARE(numery.size(), 31);
        QCOMPARE(QSet<QString>(numery.cbegin(), numery.cend()).size(), 31);
        QCOMPARE(ile_zadan(a, QStringLiteral("GET /invoices/ksef/")), 31);
    }

    // 429: the call waits out Retry-After, says so, and goes on; a wait beyond the cap, or a limit
    // that never lifts, ends the run as a limit, keeping the invoices already handed over.
    void limit_429_data()
    {
        QTest::addColumn<QString>("wywolanie");
        QTest::addColumn<int>("pominac");
        QTest::addColumn<QByteArray>("retryAfter");
        QTest::addColumn<int>("ile");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("doPunktu");
        QTest::newRow("lista, 1 s") << "POST /invoices/query/metadata" << 0 << QByteArray("1") << 1 << true << 0;
        QTest::newRow("faktura, 1 s, dwa razy") << "GET /invoices/ksef/" << 2 << QByteArray("1") << 2 << true << 0;
        QTest::newRow("ponad limit czekania") << "GET /invoices/ksef/" << 2 << QByteArray("3600") << 1 << false << 2;
        QTest::newRow("bez końca") << "GET /invoices/ksef/" << 2 << QByteArray("0") << 1000 << false << 2;
    }
    void limit_429()
    {
        QFETCH(QString, wywolanie);
        QFETCH(int, pominac);
        QFETCH(QByteArray, retryAfter);
        QFETCH(int, ile);
        QFETCH(bool, ok);
        QFETCH(int, doPunktu);
        AtrapaKSeF a(Nip, Token);
        a.dodaj(faktury(5));
        const QByteArray tresc = R"({"status":{"code":429,"description":"Too Many Requests","details":["Przekroczono limit 16 żądań na minutę."]}})";
        a.wstrzyknij(wywolanie, AtrapaKSeF::http(429, tresc, {{"Retry-After", retryAfter}}), ile, pominac);
        const Przebieg r = uruchom(polaczenie(a), od_wczoraj());
        QVERIFY(r.skonczony);
        if (ok) {
            QVERIFY2(r.wynik.ok(), qPrintable(r.wynik.komunikat));
            QCOMPARE(r.numery(), a.numery());
            QVERIFY(std::any_of(r.stany.cbegin(), r.stany.cend(), [](const QString& s) { return s.contains(u"ponowienie za 1 s"); }));
            return;
        }
        QCOMPARE(int(r.wynik.blad), int(WynikPobieraniaKSeF::Blad::Limit));
        QCOMPARE(r.wynik.kodUslugi, 429);
        QCOMPARE(r.numery(), a.numery().mid(0, doPunktu));
        // The next run, the limit lifted, starts past what arrived.
        a.bezWstrzykniec();
        const Przebieg dalej = uruchom(polaczenie(a), r.wynik.punkt);
        QVERIFY2(dalej.wynik.ok(), qPrintable(dalej.wynik.komunikat));
        QCOMPARE(dalej.numery(), a.numery().mid(doPunktu));
    }

    // An access token expiring mid-run: one refresh, and the call goes on with the new token. A
    // 401 that the refresh does not cure ends the run (after the one refresh) as a sign-in failure.
    // One near its validUntil is refreshed before the call, without a 401.
    void odswiezanie_tokena()
    {
        AtrapaKSeF a(Nip, Token);
        a.dodaj(faktury(6));
        a.wygasDostepPo(3);
        Przebieg r = uruchom(polaczenie(a), od_wczoraj());
        QVERIFY2(r.wynik.ok(), qPrintable(r.wynik.komunikat));
        QCOMPARE(r.numery(), a.numery());
        QCOMPARE(a.odswiezen, 1);

        AtrapaKSeF b(Nip, Token);
        b.dodaj(faktury(6));
        const QByteArray odmowa = AtrapaKSeF::http(401, R"({"title":"Unauthorized","status":401,"detail":"Wymagane jest uwierzytelnienie."})",
                                                   {}, "application/problem+json");
        b.wstrzyknij(QStringLiteral("GET /invoices/ksef/"), odmowa, 2, 4);
        r = uruchom(polaczenie(b), od_wczoraj());
        QCOMPARE(int(r.wynik.blad), int(WynikPobieraniaKSeF::Blad::Token));
        QCOMPARE(b.odswiezen, 1);
        QCOMPARE(r.numery(), b.numery().mid(0, 4));
        QVERIFY(r.wynik.punkt.data() > od_wczoraj().data());

        // Good for 33 s, and the list waits 3 s for its limit: past the 30 s margin by then.
        AtrapaKSeF c(Nip, Token);
        c.dodaj(faktury(2));
        c.waznoscDostepuS = 33;
        c.wstrzyknij(QStringLiteral("POST /invoices/query/metadata"), AtrapaKSeF::http(429, "{}", {{"Retry-After", "3"}}));
        r = uruchom(polaczenie(c), od_wczoraj());
        QVERIFY2(r.wynik.ok(), qPrintable(r.wynik.komunikat));
        QCOMPARE(r.numery(), c.numery());
        QVERIFY(c.odswiezen >= 1);
        QCOMPARE(c.odmowDostepu, 0);
    }

    // Every other failure is named: a broken answer by its field, the service's refusal by its
    // code and description (in either of the API's error forms), no service, no answer in time.
    void bledy_data()
    {
        QTest::addColumn<QString>("wywolanie");
        QTest::addColumn<QByteArray>("odpowiedz");
        QTest::addColumn<int>("pominac");
        QTest::addColumn<int>("blad");
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("nazwane");
        QTest::addColumn<int>("pobrane");
        using B = WynikPobieraniaKSeF::Blad;
        const auto ok = [](const QByteArray& json) { return AtrapaKSeF::http(200, json); };
        QTest::newRow("wyzwanie bez timestampMs")
            << "POST /auth/challenge" << ok(R"({"challenge":"20260519-CR-0123456789-ABCDEF0123-01","clientIp":"127.0.0.1"})") << 0
            << int(B::Odpowiedz) << 0 << "timestampMs" << 0;
        QTest::newRow("bez klucza do tokena")
            << "GET /security/public-key-certificates"
            << ok(R"([{"certificate":"MIIB","publicKeyId":"x","usage":["SymmetricKeyEncryption"]}])") << 0 << int(B::Odpowiedz) << 0
            << "KsefTokenEncryption" << 0;
        QTest::newRow("tokeny bez accessToken")
            << "POST /auth/token/redeem" << ok(R"({"refreshToken":{"token":"r","validUntil":"2030-01-01T00:00:00Z"}})") << 0
            << int(B::Odpowiedz) << 0 << "accessToken.token" << 0;
        QTest::newRow("lista nie JSON") << "POST /invoices/query/metadata" << ok("<html>przerwa techniczna</html>") << 0
                                        << int(B::Odpowiedz) << 0 << "JSON" << 0;
        QTest::newRow("lista bez hasMore") << "POST /invoices/query/metadata" << ok(R"({"isTruncated":false,"invoices":[]})") << 0
                                           << int(B::Odpowiedz) << 0 << "hasMore" << 0;
        QTest::newRow("faktura bez permanentStorageDate")
            << "POST /invoices/query/metadata"
            << ok(R"({"hasMore":false,"isTruncated":false,"invoices":[{"ksefNumber":"5265877635-20260519-010080DD2B5E-26",)"
                  R"("invoiceNumber":"FV/1","seller":{"nip":"5265877635"},"invoiceHash":"mkht+3m5trnfxlTYhq3QFn74LkEO69MFNlsMAkCDSPA="}]})")
            << 0 << int(B::Odpowiedz) << 0 << "permanentStorageDate" << 0;
        QTest::newRow("faktura inna niż na liście")
            << "GET /invoices/ksef/" << AtrapaKSeF::http(200, "<Faktura/>", {}, "application/xml") << 1 << int(B::Odpowiedz) << 0
            << "invoiceHash" << 1;
        QTest::newRow("odmowa usługi") << "GET /invoices/ksef/"
                                       << AtrapaKSeF::wyjatek(21165, QStringLiteral("Faktura o podanym numerze KSeF nie jest jeszcze dostępna."))
                                       << 2 << int(B::Usluga) << 21165 << "nie jest jeszcze dostępna" << 2;
        QTest::newRow("odmowa jako problem details")
            << "POST /invoices/query/metadata"
            << AtrapaKSeF::http(400, R"({"title":"Bad Request","status":400,"detail":"Żądanie jest nieprawidłowe.",)"
                                     R"("errors":[{"code":21405,"description":"Błąd walidacji danych wejściowych.","details":["Zły zakres."]}]})",
                                {}, "application/problem+json")
            << 0 << int(B::Usluga) << 21405 << "Zły zakres." << 0;
        QTest::newRow("brak uprawnienia InvoiceRead")
            << "POST /invoices/query/metadata"
            << AtrapaKSeF::http(403, R"({"title":"Forbidden","status":403,"detail":"Brak wymaganych uprawnień.","reasonCode":"missing-permissions"})",
                                {}, "application/problem+json")
            << 0 << int(B::Uprawnienia) << 403 << "missing-permissions" << 0;
        QTest::newRow("błąd serwera") << "GET /invoices/ksef/" << AtrapaKSeF::http(503, "") << 0 << int(B::Usluga) << 503 << "503" << 0;
        QTest::newRow("brak odpowiedzi") << "GET /invoices/ksef/" << QByteArray() << 1 << int(B::CzasOczekiwania) << 0 << "czas"
                                         << 1;
        QTest::newRow("brak usługi") << "" << QByteArray() << 0 << int(B::Siec) << 0 << "Brak połączenia" << 0;
    }
    void bledy()
    {
        QFETCH(QString, wywolanie);
        QFETCH(QByteArray, odpowiedz);
        QFETCH(int, pominac);
        QFETCH(int, blad);
        QFETCH(int, kod);
        QFETCH(QString, nazwane);
        QFETCH(int, pobrane);
        AtrapaKSeF a(Nip, Token);
        a.dodaj(faktury(3));
        PolaczenieKSeF p = polaczenie(a);
        if (wywolanie.isEmpty()) {
            QTcpServer zamkniety;
            QVERIFY(zamkniety.listen(QHostAddress::LocalHost));
            p.adres = QStringLiteral("http://127.0.0.1:%1/v2").arg(zamkniety.serverPort());
        } else if (odpowiedz.isEmpty()) {
            a.milcz(QStringLiteral("GET /invoices/ksef/") + a.numery().at(pominac));
            p.limitMs = 300;
        } else {
            a.wstrzyknij(wywolanie, odpowiedz, 1, pominac);
        }
        const Przebieg r = uruchom(p, od_wczoraj());
        QVERIFY(r.skonczony);
        QCOMPARE(int(r.wynik.blad), blad);
        QCOMPARE(r.wynik.kodUslugi, kod);
        QVERIFY2(r.wynik.komunikat.contains(nazwane, Qt::CaseInsensitive), qPrintable(r.wynik.komunikat));
        QCOMPARE(r.numery(), a.numery().mid(0, pobrane));
        QCOMPARE(r.wynik.pobrane, pobrane);
    }

    // Cancelling (or the caller refusing an invoice) mid-download: what arrived stays handed
    // over, the refused one does not, and the next run brings exactly the rest, also when all the
    // invoices were stored at one moment.
    void anulowanie_data()
    {
        QTest::addColumn<bool>("anuluj");
        QTest::addColumn<int>("przekazane");
        QTest::newRow("Anuluj") << true << 3;
        QTest::newRow("odbiorca odmawia") << false << 2;
    }
    void anulowanie()
    {
        QFETCH(bool, anuluj);
        QFETCH(int, przekazane);
        AtrapaKSeF a(Nip, Token);
        a.dodaj(faktury(7), QDateTime::currentDateTimeUtc());
        const Przebieg r = uruchom(polaczenie(a), od_wczoraj(), [&](KlientKSeF& k, const FakturaPobranaKSeF&) {
            if (anuluj && a.pobranFaktur == 3)
                k.anuluj();
            if (!anuluj && a.pobranFaktur == 3)
                k.przerwij(QStringLiteral("rejestr faktur jest zablokowany"));
        });
        QVERIFY(r.skonczony);
        QCOMPARE(int(r.wynik.blad), int(anuluj ? WynikPobieraniaKSeF::Blad::Anulowano : WynikPobieraniaKSeF::Blad::Odbiorca));
        QCOMPARE(r.faktury.size(), 3);
        QCOMPARE(r.wynik.pobrane, przekazane);
        QCOMPARE(ile_zadan(a, QStringLiteral("GET /invoices/ksef/")), 3);
        QCOMPARE(r.wynik.punkt.pobrane, r.numery().mid(0, przekazane));

        const Przebieg dalej = uruchom(polaczenie(a), r.wynik.punkt);
        QVERIFY2(dalej.wynik.ok(), qPrintable(dalej.wynik.komunikat));
        QCOMPARE(dalej.numery(), a.numery().mid(przekazane));
        QCOMPARE(dalej.wynik.pominiete, przekazane);
    }

    // Cancelled while waiting out a Retry-After: it ends at once, not after the wait.
    void anulowanie_w_czasie_czekania()
    {
        AtrapaKSeF a(Nip, Token);
        a.dodaj(faktury(2));
        a.wstrzyknij(QStringLiteral("POST /invoices/query/metadata"), AtrapaKSeF::http(429, "{}", {{"Retry-After", "60"}}));
        KlientKSeF k;
        QSignalSpy koniec(&k, &KlientKSeF::zakonczone);
        QObject::connect(&k, &KlientKSeF::stan, &k, [&](const QString& s) {
            if (s.contains(u"60 s"))
                k.anuluj();
        });
        QVERIFY(k.pobierz(polaczenie(a), od_wczoraj()));
        QVERIFY(!k.pobierz(polaczenie(a), od_wczoraj()));
        QVERIFY(koniec.wait(20000));
        QCOMPARE(int(koniec.first().first().value<WynikPobieraniaKSeF>().blad), int(WynikPobieraniaKSeF::Blad::Anulowano));
        QVERIFY(!k.trwa());
    }

    // Nothing the client says holds the token or the tokens KSeF gave it, not even when the
    // service's answer echoes the token; and the KSeF token never travels in clear.
    void token_nigdy_nie_widac()
    {
        QStringList powiedziane;
        QByteArrayList wyslane;
        QStringList tokenyUslugi;
        const auto zbierz = [&](const AtrapaKSeF& a, const Przebieg& r) {
            powiedziane << r.stany << r.wynik.komunikat << r.wynik.punkt.doTekstu();
            wyslane << a.surowe;
            tokenyUslugi << a.wydaneTokeny;
        };
        {
            AtrapaKSeF a(Nip, Token);
            a.dodaj(faktury(2));
            a.wygasDostepPo(1);
            zbierz(a, uruchom(polaczenie(a), od_wczoraj()));
        }
        {
            AtrapaKSeF a(Nip, Token);
            a.tokenUniewazniony = true;
            zbierz(a, uruchom(polaczenie(a), od_wczoraj()));
        }
        {
            AtrapaKSeF a(Nip, Token);
            a.dodaj(faktury(2));
            a.wstrzyknij(QStringLiteral("POST /invoices/query/metadata"),
                         AtrapaKSeF::wyjatek(21405, QStringLiteral("Błąd walidacji danych wejściowych."),
                                             {QStringLiteral("Nieprawidłowy token: %1").arg(Token)}));
            const Przebieg r = uruchom(polaczenie(a), od_wczoraj());
            QCOMPARE(r.wynik.kodUslugi, 21405);
            zbierz(a, r);
        }
        QVERIFY(tokenyUslugi.size() >= 6);
        for (const QString& s : std::as_const(powiedziane)) {
            QVERIFY2(!s.contains(Token), qPrintable(s));
            for (const QString& t : std::as_const(tokenyUslugi))
                QVERIFY2(!s.contains(t), qPrintable(s));
        }
        for (const QByteArray& z : std::as_const(wyslane))
            QVERIFY(!z.contains(Token.toUtf8()));
    }

    // The point the caller keeps reads back as it was; anything else is refused.
    void punkt_jako_tekst()
    {
        PunktPobieraniaKSeF p;
        p.od = QStringLiteral("2026-05-19T10:15:00.1234567+00:00");
        p.pobrane = QStringList{QStringLiteral("5265877635-20260519-010080DD2B5E-26")};
        const std::optional<PunktPobieraniaKSeF> odczytany = PunktPobieraniaKSeF::zTekstu(p.doTekstu());
        QVERIFY(odczytany && *odczytany == p);
        QCOMPARE(p.data(), QDateTime(QDate(2026, 5, 19), QTime(10, 15, 0, 123), Qt::UTC));
        for (const char* zly : {"", "od=2026-05-19", R"({"od":"wczoraj"})", R"({"od":"2026-05-19T10:15:00Z","pobrane":["FV/1"]})"})
            QVERIFY2(!PunktPobieraniaKSeF::zTekstu(QString::fromUtf8(zly)), zly);
    }
};

BLANKOR_TEST_MAIN(TestKlientKSeF)
#include "tst_klientksef.moc"
