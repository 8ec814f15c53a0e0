// One own company's download from the fake KSeF service into a real register: the invoices land
// in the register and the point in the store, a second run adds nothing, a run that fails half-way
// keeps what arrived and starts past it the next time, the window's asynchronous run refuses what
// it cannot take and goes on, the settings of the service in ust_przelew.ini, and a plan of
// transfers from the downloaded invoices saved at once.
#include "testsupport.h"

#include "fakeksef_support.h"
#include "domain/inifile.h"
#include "ksef/pobieranieksef.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/reporter.h"
#include "store/schema.h"

#include <QCryptographicHash>
#include <QSignalSpy>

#include <memory>

namespace {

const QString Nip = QStringLiteral("7831916366");
const QString Obca = QStringLiteral("9512345675"); // a buyer the program does not keep
const QString Token = QStringLiteral("20260519-EC-2A5F0C1000-7B3D9E4F21-AB|nip-7831916366|0f3c9a1be27d4c5f8a61b0d2e4c7a9f1");

QList<WygenerowanaFakturaFA3> faktury(int ile, quint64 ziarno = 1, const QStringList& nabywcy = {Nip})
{
    OpcjeGeneratoraFA3 o;
    o.liczba = ile;
    o.liczbaSprzedawcow = 3;
    o.ziarno = ziarno;
    o.nipyNabywcow = nabywcy;
    return generuj_faktury_fa3(o);
}

struct Baza {
    explicit Baza(const AtrapaKSeF& a)
    {
        QString blad;
        if (!schema::createEmptyDatabase(folder.defaultDatabasePath(), &blad))
            qFatal("no empty database: %s", qPrintable(blad));
        cn = std::make_unique<TGlAdoCn_mod>(folder, &rep);
        ds = std::make_unique<TGlAdoDs_mod>(*cn, &rep, folder);
        dw = std::make_unique<TdataWspolne>(*ds);
        firma.nazwa = QStringLiteral("Biuro Rachunkowe Żuraw");
        firma.nip = QStringLiteral("783-191-63-66");
        firma.Rachunek1 = QStringLiteral("10105000997603123456789123");
        if (!dw->save_my_data(firma) || !zapisz_ustawienia_ksef(folder, {SrodowiskoKSeF::Testowe, a.adres()}))
            qFatal("no company or settings");
    }
    QStringList rejestr()
    {
        QList<TFakturaKsef> l;
        dw->get_faktury_ksef(l);
        QStringList numery;
        for (const TFakturaKsef& f : std::as_const(l))
            numery << f.numer_ksef;
        numery.sort();
        return numery;
    }
    WynikPobieraniaFirmy pobierz(std::optional<QDate> od = std::nullopt)
    {
        return pobierz_faktury_firmy(*dw, folder, firma, Token, od);
    }

    TestProgramFolder tpf;
    ProgramFolder folder{tpf.root()};
    RecordingReporter rep;
    std::unique_ptr<TGlAdoCn_mod> cn;
    std::unique_ptr<TGlAdoDs_mod> ds;
    std::unique_ptr<TdataWspolne> dw;
    TPrzKth firma;
};

QStringList posortowane(QStringList l)
{
    l.sort();
    return l;
}

} // namespace

class TestPobieranieKsef : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The fake's sign-in is polled once a second; no "in progress" answer keeps runs short.
        m_a = std::make_unique<AtrapaKSeF>(Nip, Token);
        m_a->statusowWToku = 0;
    }

    void ustawienia()
    {
        TestProgramFolder tpf;
        const ProgramFolder folder(tpf.root());
        UstawieniaKsef u = czytaj_ustawienia_ksef(folder);
        QCOMPARE(int(u.srodowisko), int(SrodowiskoKSeF::Produkcyjne));
        QCOMPARE(u.adres, QString());
        QVERIFY(zapisz_ustawienia_ksef(folder, {SrodowiskoKSeF::Demo, QStringLiteral("https://proxy.example/v2")}));
        u = czytaj_ustawienia_ksef(folder);
        QCOMPARE(int(u.srodowisko), int(SrodowiskoKSeF::Demo));
        QCOMPARE(u.adres, QStringLiteral("https://proxy.example/v2"));
        // An environment the program does not know is the production one, never a guess.
        QVERIFY(zapisz_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("ksef"), QStringLiteral("srodowisko"),
                           QStringLiteral("lokalne")));
        QCOMPARE(int(czytaj_ustawienia_ksef(folder).srodowisko), int(SrodowiskoKSeF::Produkcyjne));
    }

    // New invoices into the register, the point kept; again: nothing new; more later: only those.
    void pobieraTylkoNowe()
    {
        Baza b(*m_a);
        m_a->dodaj(faktury(6));
        WynikPobieraniaFirmy w = b.pobierz();
        QVERIFY2(w.ok(), qPrintable(w.opis()));
        QCOMPARE(w.nowe, 6);
        QCOMPARE(b.rejestr(), posortowane(m_a->numery()));
        QList<TFakturaKsef> l;
        b.dw->get_faktury_ksef(l, FiltrFakturKsef{b.firma.ID1});
        QCOMPARE(l.size(), 6);
        QCOMPARE(b.dw->get_punkt_ksef(b.firma.ID1), w.klient.punkt.doTekstu());

        w = b.pobierz();
        QVERIFY2(w.ok(), qPrintable(w.opis()));
        QCOMPARE(w.nowe + w.juzByly + w.odrzucone, 0);

        m_a->dodaj(faktury(3, 2));
        w = b.pobierz();
        QCOMPARE(w.nowe, 3);
        QCOMPARE(b.rejestr(), posortowane(m_a->numery()));

        // From a day given, what is there already is only counted.
        w = b.pobierz(QDate::currentDate().addDays(-1));
        QVERIFY2(w.ok(), qPrintable(w.opis()));
        QCOMPARE(w.nowe, 0);
        QCOMPARE(w.juzByly, 9);
        QCOMPARE(b.rep.statements, QStringList());
    }

    // A run that fails keeps what arrived and its point; the next one brings only the rest.
    void awariaZachowujePobrane_data()
    {
        QTest::addColumn<QString>("wywolanie");
        QTest::addColumn<QByteArray>("odpowiedz");
        QTest::addColumn<int>("ile");
        QTest::addColumn<int>("pominac");
        QTest::addColumn<bool>("uniewazniony");
        QTest::addColumn<int>("blad");
        QTest::addColumn<int>("pobrane");
        using B = WynikPobieraniaKSeF::Blad;
        const QByteArray nieWpuszcza = AtrapaKSeF::http(401, R"({"title":"Unauthorized","status":401})", {}, "application/problem+json");
        QTest::newRow("429 beyond the wait") << "GET /invoices/ksef/" << AtrapaKSeF::http(429, "{}", {{"Retry-After", "3600"}})
                                             << 1 << 2 << false << int(B::Limit) << 2;
        QTest::newRow("401 mid-run") << "GET /invoices/ksef/" << nieWpuszcza << 2 << 3 << false << int(B::Token) << 3;
        QTest::newRow("token revoked") << QString() << QByteArray() << 0 << 0 << true << int(B::Token) << 0;
    }
    void awariaZachowujePobrane()
    {
        QFETCH(QString, wywolanie);
        QFETCH(QByteArray, odpowiedz);
        QFETCH(int, ile);
        QFETCH(int, pominac);
        QFETCH(bool, uniewazniony);
        QFETCH(int, blad);
        QFETCH(int, pobrane);
        Baza b(*m_a);
        m_a->dodaj(faktury(5));
        if (!wywolanie.isEmpty())
            m_a->wstrzyknij(wywolanie, odpowiedz, ile, pominac);
        m_a->tokenUniewazniony = uniewazniony;

        WynikPobieraniaFirmy w = b.pobierz();
        QCOMPARE(int(w.klient.blad), blad);
        QVERIFY(!w.ok());
        QCOMPARE(w.nowe, pobrane);
        QCOMPARE(b.rejestr(), posortowane(m_a->numery().mid(0, pobrane)));
        QVERIFY(!b.dw->get_punkt_ksef(b.firma.ID1).isEmpty());
        QVERIFY(w.opis().contains(w.klient.komunikat));
        QVERIFY(!w.opis().contains(Token));

        m_a->bezWstrzykniec();
        m_a->tokenUniewazniony = false;
        w = b.pobierz();
        QVERIFY2(w.ok(), qPrintable(w.opis()));
        QCOMPARE(w.nowe, 5 - pobrane);
        QCOMPARE(w.juzByly, 0);
        QCOMPARE(b.rejestr(), posortowane(m_a->numery()));
    }

    // The window's run: its signals, an invoice it cannot read and one for none of the own
    // companies refused with a reason, the others taken, and the run going past both.
    void przebiegOkna()
    {
        Baza b(*m_a);
        QList<WygenerowanaFakturaFA3> g = faktury(4, 3, {Nip, Obca});
        g[2].xml = g[2].xml.left(300);
        g[2].metadane.insert(QStringLiteral("invoiceHash"),
                             QString::fromLatin1(QCryptographicHash::hash(g[2].xml, QCryptographicHash::Sha256).toBase64()));
        m_a->dodaj(g);
        PobieranieKsef p(*b.dw, b.folder);
        QSignalSpy koniec(&p, &PobieranieKsef::zakonczone);
        QSignalSpy stany(&p, &PobieranieKsef::stan);
        p.zacznij(b.firma, Token);
        QVERIFY(koniec.wait(60000));
        const WynikPobieraniaFirmy w = koniec.first().first().value<WynikPobieraniaFirmy>();
        QVERIFY2(w.ok(), qPrintable(w.opis()));
        QCOMPARE(w.nowe, 1);
        QCOMPARE(w.odrzucone, 3);
        QCOMPARE(w.odrzuconeOpisy.size(), 3);
        QVERIFY(w.odrzuconeOpisy.join(u'\n').contains(Obca));
        QCOMPARE(b.rejestr(), QStringList{g[0].numerKSeF});
        QVERIFY(!stany.isEmpty());

        // Refused invoices are not asked for again.
        const WynikPobieraniaFirmy dalej = b.pobierz();
        QCOMPARE(dalej.nowe + dalej.odrzucone, 0);
    }

    // The downloaded invoices paid by one plan: transfers, new contractors and the invoices'
    // states in one go; the same plan again is refused whole.
    void planZPobranych()
    {
        Baza b(*m_a);
        m_a->dodaj(faktury(8));
        QVERIFY(b.pobierz().ok());
        QList<TFakturaKsef> due;
        FiltrFakturKsef filtr;
        filtr.stan = TFakturaKsef::DoZaplaty;
        QVERIFY(b.dw->get_faktury_ksef(due, filtr) > 0);
        DaneDoPrzelewow dane;
        dane.firma = [&](int myId) -> std::optional<FirmaDoPrzelewu> {
            if (myId != b.firma.ID1)
                return std::nullopt;
            return FirmaDoPrzelewu{b.firma, b.firma.Rachunek1};
        };
        dane.kontrahent = [](const QString&) { return std::optional<TPrzKth>(); };
        OpcjePrzelewowZFaktur o;
        o.dzis = QDate(2026, 1, 20);
        o.grupuj = true;
        PlanPrzelewowZFaktur plan = zaplanuj_przelewy_z_faktur(due, o, dane);
        QVERIFY(!plan.przelewy.isEmpty());
        QVERIFY(!plan.nowiKontrahenci.isEmpty());

        const PlanPrzelewowZFaktur przed = plan;
        QVERIFY(zapisz_plan_przelewow(*b.dw, plan));
        QCOMPARE(b.rep.statements, QStringList());
        for (const PrzelewZFaktur& z : std::as_const(plan.przelewy)) {
            QVERIFY(z.przelew.nr_id > 0);
            const TPrzelew zapisany = b.dw->get_przelew_for_id(z.przelew.nr_id);
            QCOMPARE(zapisany.kwota_money, z.przelew.kwota_money);
            QVERIFY(zapisany.id_kontrah > 0);
            if (z.nowyKontrahent >= 0)
                QCOMPARE(zapisany.id_kontrah, plan.nowiKontrahenci.at(z.nowyKontrahent).kontrahent.ID1);
            for (const QString& k : z.faktury) {
                QCOMPARE(b.dw->get_faktura_ksef(k).stan, TFakturaKsef::PrzelewPrzygotowany);
                QCOMPARE(b.dw->get_faktura_ksef(k).przelew_id, z.przelew.nr_id);
            }
        }

        plan = przed;
        QVERIFY(!zapisz_plan_przelewow(*b.dw, plan));
        QVERIFY(!b.rep.statements.isEmpty());
        for (const PrzelewZFaktur& z : std::as_const(plan.przelewy))
            QCOMPARE(z.przelew.nr_id, 0);
    }

private:
    std::unique_ptr<AtrapaKSeF> m_a;
};

BLANKOR_TEST_MAIN(TestPobieranieKsef)
#include "tst_pobieranieksef.moc"
