// The register of received invoices (tb_faktury_ksef) on both engines: what is left to pay and
// the state an invoice starts in, saving the same invoice again changing nothing, corrections
// lowering what is due whichever arrives first, a transfer prepared and deleted (the invoices due
// again in the same transaction as the delete), the list's filters, the own companies by NIP,
// transfers made from invoices in one transaction (all or none), and where each own company's next
// KSeF download starts.
#include "testsupport.h"

#include "bazatestowa.h"

#include "domain/programfolder.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/reporter.h"

#include <QSqlQuery>

#include <memory>

namespace {

// Builds a fresh test database for each test, then the connection, the dataset on it and the
// shared-data layer on the dataset, in that order.
struct Baza {
    Baza()
    {
        // qFatal aborts the whole test program, not just the current test.
        if (!przygotuj_baze_testowa(folder))
            qFatal("no empty database");
        cn = std::make_unique<TGlAdoCn_mod>(folder, &rep);
        ds = std::make_unique<TGlAdoDs_mod>(*cn, &rep, folder);
        dw = std::make_unique<TdataWspolne>(*ds);
    }
    // The explicit resets run inside the destructor body, so the objects holding references to cn
    // and ds are gone before the database files are deleted. Left to member destruction, they
    // would outlive usun_baze_testowa.
    ~Baza()
    {
        dw.reset();
        ds.reset();
        cn.reset();
        usun_baze_testowa(folder);
    }
    // The engine kind is passed to odmowa and bez_odmowy, which build statements for that engine.
    engine::Kind silnik() const { return engine::kindOf(cn->get_glCn()); }
    // Runs a raw statement on the same connection, outside the store layer, and returns whether it
    // executed.
    bool sql(const QString& s)
    {
        QSqlQuery q(cn->get_glCn());
        return q.exec(s);
    }
    TFakturaKsef f(const QString& klucz) { return dw->get_faktura_ksef(klucz); }

    TestProgramFolder tpf;
    // This works only because tpf is declared, and so constructed, before folder.
    ProgramFolder folder{tpf.root()};
    // Collects what the store reports; tests expect an empty statements list after success and a
    // non-empty one after a refused run.
    RecordingReporter rep;
    std::unique_ptr<TGlAdoCn_mod> cn;
    std::unique_ptr<TGlAdoDs_mod> ds;
    std::unique_ptr<TdataWspolne> dw;
};

// The seller NIP used both by faktura and by klucz, so computed keys match those of saved
// invoices.
const QString Sprzedawca = QStringLiteral("5261040828");

Money zl(qint64 zlote)
{
    return Money::fromUnits(zlote);
}

// An invoice of 1 000 zł to pay by transfer by 2026-02-15, or a correction of `numer`.
TFakturaKsef faktura(const QString& numer, Money brutto = zl(1000), const QString& korygowana = {})
{
    TFakturaKsef f;
    f.my_id = 1;
    f.nabywca_nip = QStringLiteral("7831916366");
    f.sprzedawca_nip = Sprzedawca;
    f.sprzedawca_nazwa = QStringLiteral("Hurtownia „Łąka” Sp. z o.o.");
    f.sprzedawca_adres = QStringLiteral("ul. Łąkowa 5, 90-001 Łódź");
    f.numer = numer;
    f.data_wystawienia = QDate(2026, 1, 15);
    f.waluta = QStringLiteral("PLN");
    f.brutto = brutto;
    // VAT is taken as 23/123 of the gross amount and rounded to two places; for 1 000 zł this is
    // about 186.99 zł.
    f.vat = Money::fromRaw(brutto.raw() * 23 / 123).rounded(2);
    f.termin = QDate(2026, 2, 15);
    f.forma_platnosci = 6;
    // Payment by transfer; stanPoczatkowy's cash row sets this to 0 and gets NieDoZaplaty.
    f.przelewem = 1;
    f.rachunki = {{QStringLiteral("61109010140000071219812874"), QString(), QStringLiteral("Santander Bank Polska S.A.")}};
    f.rodzaj = korygowana.isEmpty() ? QStringLiteral("VAT") : QStringLiteral("KOR");
    f.kor_numer = korygowana;
    // What is due starts equal to the gross amount; the "a charge on top" row raises it on its
    // own.
    f.naleznosc = brutto;
    // Each invoice gets a distinct XML body built from its number.
    f.xml = "<Faktura>" + numer.toUtf8() + "</Faktura>";
    return f;
}

// This is the key that saving assigns to an invoice without a KSeF number, used to look invoices
// up by number.
QString klucz(const QString& numer)
{
    return TdataWspolne::klucz_faktury_ksef(QString(), Sprzedawca, numer);
}

} // namespace

// Both types are registered so they can be QTest data columns.
Q_DECLARE_METATYPE(TFakturaKsef)
Q_DECLARE_METATYPE(FiltrFakturKsef)

class TestRejestrFaktur : public QObject {
    Q_OBJECT

private slots:
    // Everything saved reads back, the XML whole although stored compressed.
    void zapisanaWracaCala()
    {
        Baza b;
        TFakturaKsef f = faktura(QStringLiteral("FV/1/01/2026"));
        f.numer_ksef = QStringLiteral("5261040828-20260115-0A1B2C3D4E5F-1A");
        f.waluta = QStringLiteral("EUR");
        f.vat.reset();
        f.mpp = 1;
        f.rachunki << TRachunekKsef{QStringLiteral("PL61109010140000071219812874"), QStringLiteral("WBKPPLPP"), QString()};
        f.rachunki_faktora = {{QStringLiteral("10105000997603123456789123"), QStringLiteral("INGBPLPW"), QStringLiteral("ING")}};
        // A 20 000-byte body checks that compression and decompression give the same bytes back.
        f.xml = QByteArray(20000, 'x');
        QCOMPARE(b.dw->zapisz_fakture_ksef(f), ZapisFakturyKsef::Dodana);
        // Saving fills f.klucz in place, and when a KSeF number is present the key is that number.
        QCOMPARE(f.klucz, f.numer_ksef);

        const TFakturaKsef r = b.f(f.klucz);
        QCOMPARE(r.numer_ksef, f.numer_ksef);
        QCOMPARE(r.sprzedawca_nazwa, f.sprzedawca_nazwa);
        QCOMPARE(r.data_wystawienia, f.data_wystawienia);
        QCOMPARE(r.termin, f.termin);
        QCOMPARE(r.brutto, zl(1000));
        QVERIFY(!r.vat);
        QCOMPARE(r.mpp, 1);
        QCOMPARE(r.rachunki, f.rachunki);
        QCOMPARE(r.rachunki_faktora, f.rachunki_faktora);
        // When factor accounts exist, they are the ones to pay to, not the seller's own accounts.
        QCOMPARE(r.rachunkiDoZaplaty(), f.rachunki_faktora);
        QCOMPARE(r.xml, f.xml);
        QCOMPARE(r.stan, TFakturaKsef::DoZaplaty);
        QCOMPARE(r.pozostalo, zl(1000));
        QCOMPARE(b.rep.statements, QStringList());
    }

    // In this table, a fully paid invoice (1 000 of 1 000) has nothing left and is not due, while
    // 400 paid leaves 600 due. A due amount of 1035 overrides the gross 1000. A lowering
    // correction of -200 is not due, with nothing left, and a raising one of 50 is due for 50.
    void stanPoczatkowy_data()
    {
        QTest::addColumn<TFakturaKsef>("f");
        QTest::addColumn<int>("stan");
        QTest::addColumn<Money>("pozostalo");
        TFakturaKsef f = faktura(QStringLiteral("FV/1"));
        QTest::newRow("transfer") << f << TFakturaKsef::DoZaplaty << zl(1000);
        f.przelewem = 0;
        QTest::newRow("cash") << f << TFakturaKsef::NieDoZaplaty << zl(1000);
        f = faktura(QStringLiteral("FV/1"));
        f.zaplacono = zl(1000);
        QTest::newRow("paid before it was issued") << f << TFakturaKsef::NieDoZaplaty << Money();
        f.zaplacono = zl(400);
        QTest::newRow("paid in part") << f << TFakturaKsef::DoZaplaty << zl(600);
        f = faktura(QStringLiteral("FV/1"));
        f.naleznosc = zl(1035);
        QTest::newRow("a charge on top") << f << TFakturaKsef::DoZaplaty << zl(1035);
        QTest::newRow("lowering correction") << faktura(QStringLiteral("KOR/1"), zl(-200), QStringLiteral("FV/9"))
                                             << TFakturaKsef::NieDoZaplaty << Money();
        QTest::newRow("raising correction") << faktura(QStringLiteral("KOR/1"), zl(50), QStringLiteral("FV/9"))
                                            << TFakturaKsef::DoZaplaty << zl(50);
    }
    void stanPoczatkowy()
    {
        QFETCH(TFakturaKsef, f);
        QFETCH(int, stan);
        QFETCH(Money, pozostalo);
        Baza b;
        // The Zaplacona set here must be ignored, since saving computes the state itself.
        f.stan = TFakturaKsef::Zaplacona; // what the caller brings is not taken
        QCOMPARE(b.dw->zapisz_fakture_ksef(f), ZapisFakturyKsef::Dodana);
        const TFakturaKsef r = b.f(f.klucz);
        QCOMPARE(r.stan, stan);
        QCOMPARE(r.pozostalo, pozostalo);
    }

    // The same invoice again, by its key or by the seller's NIP and number (with and without
    // its KSeF number): nothing changes.
    void drugiRazNicNieZmienia_data()
    {
        QTest::addColumn<QString>("pierwszyKsef");
        QTest::addColumn<QString>("drugiKsef");
        const QString ksef = QStringLiteral("5261040828-20260115-0A1B2C3D4E5F-1A");
        QTest::newRow("same KSeF number") << ksef << ksef;
        QTest::newRow("without, then with") << QString() << ksef;
        QTest::newRow("with, then without") << ksef << QString();
        QTest::newRow("without, twice") << QString() << QString();
    }
    void drugiRazNicNieZmienia()
    {
        QFETCH(QString, pierwszyKsef);
        QFETCH(QString, drugiKsef);
        Baza b;
        TFakturaKsef f = faktura(QStringLiteral("FV/1"));
        f.numer_ksef = pierwszyKsef;
        QCOMPARE(b.dw->zapisz_fakture_ksef(f), ZapisFakturyKsef::Dodana);
        // Giving the invoice transfer 77 before the second save means any overwrite would show as
        // a lost state or transfer id.
        QVERIFY(b.dw->set_przelew_faktur_ksef({f.klucz}, 77));

        // The second copy has a different gross amount of 5 zł, so an overwrite would also show in
        // brutto.
        TFakturaKsef znowu = faktura(QStringLiteral("FV/1"), zl(5));
        znowu.numer_ksef = drugiKsef;
        QCOMPARE(b.dw->zapisz_fakture_ksef(znowu), ZapisFakturyKsef::JuzJest);
        QList<TFakturaKsef> lista;
        // get_faktury_ksef returns the number of rows it filled in.
        QCOMPARE(b.dw->get_faktury_ksef(lista), 1);
        QCOMPARE(lista.first().klucz, f.klucz);
        QCOMPARE(lista.first().brutto, zl(1000));
        QCOMPARE(lista.first().stan, TFakturaKsef::PrzelewPrzygotowany);
        QCOMPARE(lista.first().przelew_id, 77);
        QCOMPARE(b.rep.statements, QStringList());
    }

    // A correction lowers what its invoice has left, whichever came first; one that takes all
    // makes the invoice not due; one that raises is paid on its own and leaves its invoice alone.
    void korektaObnizaNaleznosc_data()
    {
        QTest::addColumn<bool>("korektaPierwsza");
        QTest::newRow("invoice first") << false;
        QTest::newRow("correction first") << true;
    }
    // FV/1 at 1000 gets corrections -300 and +120, but only the lowering one counts, so korekty is
    // -300 and 700 is left. FV/2 at 500 minus 500 leaves 0, which makes it not due. Reversing the
    // list saves every correction before its invoice.
    void korektaObnizaNaleznosc()
    {
        QFETCH(bool, korektaPierwsza);
        Baza b;
        QList<TFakturaKsef> wszystkie{faktura(QStringLiteral("FV/1")),
                                      faktura(QStringLiteral("KOR/1"), zl(-300), QStringLiteral("FV/1")),
                                      faktura(QStringLiteral("KOR/2"), zl(120), QStringLiteral("FV/1")),
                                      faktura(QStringLiteral("FV/2"), zl(500)),
                                      faktura(QStringLiteral("KOR/3"), zl(-500), QStringLiteral("FV/2"))};
        if (korektaPierwsza)
            std::reverse(wszystkie.begin(), wszystkie.end());
        // One result comes back for each invoice, in the order given.
        const QList<ZapisFakturyKsef> wynik = b.dw->zapisz_faktury_ksef(wszystkie);
        QCOMPARE(wynik, QList<ZapisFakturyKsef>(5, ZapisFakturyKsef::Dodana));

        const TFakturaKsef fv1 = b.f(klucz(QStringLiteral("FV/1")));
        QCOMPARE(fv1.korekty, zl(-300));
        QCOMPARE(fv1.pozostalo, zl(700));
        QCOMPARE(fv1.stan, TFakturaKsef::DoZaplaty);
        const TFakturaKsef fv2 = b.f(klucz(QStringLiteral("FV/2")));
        QCOMPARE(fv2.pozostalo, Money());
        QCOMPARE(fv2.stan, TFakturaKsef::NieDoZaplaty);
        // The lowering correction itself is not due, while the raising one is due for its own 120.
        QCOMPARE(b.f(klucz(QStringLiteral("KOR/1"))).stan, TFakturaKsef::NieDoZaplaty);
        QCOMPARE(b.f(klucz(QStringLiteral("KOR/2"))).stan, TFakturaKsef::DoZaplaty);
        QCOMPARE(b.f(klucz(QStringLiteral("KOR/2"))).pozostalo, zl(120));
        QCOMPARE(b.rep.statements, QStringList());
    }

    // A transfer pays invoices; deleting it makes them due again, or not due when a correction
    // left nothing meanwhile; a paid one stays paid.
    void przelewUsunietyZwalniaFaktury()
    {
        Baza b;
        QList<TFakturaKsef> f{faktura(QStringLiteral("FV/1")), faktura(QStringLiteral("FV/2")),
                              faktura(QStringLiteral("FV/3")), faktura(QStringLiteral("FV/4"))};
        b.dw->zapisz_faktury_ksef(f);
        TPrzelew p;
        p.kwota_money = zl(2000);
        // save_przelew_data writes the new transfer's nr_id into p, and inny gets one too.
        QVERIFY(b.dw->save_przelew_data(p));
        TPrzelew inny;
        QVERIFY(b.dw->save_przelew_data(inny));

        // All or none: FV/1 waits for a transfer already.
        QVERIFY(b.dw->set_przelew_faktur_ksef({f[0].klucz}, inny.nr_id));
        // FV/1 already belongs to inny, so the whole call fails and FV/2 is left untouched.
        QVERIFY(!b.dw->set_przelew_faktur_ksef({f[1].klucz, f[0].klucz}, p.nr_id));
        QCOMPARE(b.f(f[1].klucz).stan, TFakturaKsef::DoZaplaty);
        // An unknown key also makes the whole call fail.
        QVERIFY(!b.dw->set_przelew_faktur_ksef({f[1].klucz, QStringLiteral("nie ma")}, p.nr_id));
        QCOMPARE(b.f(f[1].klucz).stan, TFakturaKsef::DoZaplaty);

        QVERIFY(b.dw->set_przelew_faktur_ksef({f[1].klucz, f[2].klucz, f[3].klucz}, p.nr_id));
        QCOMPARE(b.f(f[1].klucz).stan, TFakturaKsef::PrzelewPrzygotowany);
        QCOMPARE(b.f(f[1].klucz).przelew_id, p.nr_id);
        // FV/4 is marked paid while it still waits for transfer p.
        QVERIFY(b.dw->set_faktura_ksef_zaplacona(f[3].klucz, QDate(2026, 2, 1)));
        // This correction leaves FV/3 with nothing to pay, yet FV/3 keeps waiting for its
        // transfer.
        TFakturaKsef korekta = faktura(QStringLiteral("KOR/3"), zl(-1000), QStringLiteral("FV/3"));
        QCOMPARE(b.dw->zapisz_fakture_ksef(korekta), ZapisFakturyKsef::Dodana);
        QCOMPARE(b.f(f[2].klucz).stan, TFakturaKsef::PrzelewPrzygotowany); // waits for its transfer still
        QCOMPARE(b.f(f[2].klucz).pozostalo, Money());

        // A delete that fails leaves the invoices waiting for it.
        for (const QString& s : odmowa(b.silnik(), QStringLiteral("odmowa"), QStringLiteral("DELETE"), QStringLiteral("kartoteka")))
            QVERIFY(b.sql(s));
        QVERIFY(!b.dw->del_przelew_data(p.nr_id));
        QCOMPARE(b.f(f[1].klucz).stan, TFakturaKsef::PrzelewPrzygotowany);
        QVERIFY(b.sql(bez_odmowy(b.silnik(), QStringLiteral("odmowa"), QStringLiteral("kartoteka"))));
        // The failed delete reported statements, so the list is cleared before the delete that
        // should succeed.
        b.rep.clear();

        // After the delete, FV/2 is due again with no transfer id and FV/3 is not due because
        // nothing is left. FV/4 stays paid with its date, and FV/1 keeps inny's transfer.
        QVERIFY(b.dw->del_przelew_data(p.nr_id));
        // Reading a deleted transfer gives a record whose nr_id is 0.
        QCOMPARE(b.dw->get_przelew_for_id(p.nr_id).nr_id, 0);
        QCOMPARE(b.f(f[1].klucz).stan, TFakturaKsef::DoZaplaty);
        QCOMPARE(b.f(f[1].klucz).przelew_id, 0);
        QCOMPARE(b.f(f[2].klucz).stan, TFakturaKsef::NieDoZaplaty);
        QCOMPARE(b.f(f[3].klucz).stan, TFakturaKsef::Zaplacona);
        QCOMPARE(b.f(f[3].klucz).data_zaplaty, QDate(2026, 2, 1));
        QCOMPARE(b.f(f[0].klucz).stan, TFakturaKsef::PrzelewPrzygotowany); // another transfer's
        QCOMPARE(b.rep.statements, QStringList());
    }

    // By payment date the order is B (31 Jan), A (15 Feb), C (20 Feb), then D, which has no date
    // and goes last. The 10–20 Feb range includes C's 20 Feb, so the upper bound is inclusive.
    void filtryListy_data()
    {
        QTest::addColumn<FiltrFakturKsef>("filtr");
        QTest::addColumn<QStringList>("numery");
        QTest::newRow("all, by payment date, none last") << FiltrFakturKsef{} << QStringList{"B", "A", "C", "D"};
        FiltrFakturKsef f;
        f.my_id = 2;
        QTest::newRow("own company") << f << QStringList{"C"};
        f = {};
        f.stan = TFakturaKsef::NieDoZaplaty;
        QTest::newRow("state") << f << QStringList{"D"};
        f = {};
        f.terminOd = QDate(2026, 2, 10);
        f.terminDo = QDate(2026, 2, 20);
        QTest::newRow("payment dates") << f << QStringList{"A", "C"};
        f = {};
        f.sprzedawca = QStringLiteral("PL 526-104-08-28");
        // A prefixed and dashed NIP still matches the seller's plain digits.
        QTest::newRow("seller's NIP") << f << QStringList{"B", "A", "C"};
        // f is not reset here, so only sprzedawca changes; the name part matches regardless of
        // case, Polish letters included.
        f.sprzedawca = QStringLiteral("łĄka");
        QTest::newRow("a part of the name") << f << QStringList{"B", "A", "C"};
        f.sprzedawca = QStringLiteral("100%");
        QTest::newRow("wildcards taken literally") << f << QStringList{"D"};
    }
    void filtryListy()
    {
        QFETCH(FiltrFakturKsef, filtr);
        QFETCH(QStringList, numery);
        Baza b;
        QList<TFakturaKsef> f{faktura(QStringLiteral("A")), faktura(QStringLiteral("B")), faktura(QStringLiteral("C")),
                              faktura(QStringLiteral("D"))};
        f[1].termin = QDate(2026, 1, 31);
        f[2].my_id = 2;
        f[2].termin = QDate(2026, 2, 20);
        f[3].termin = QDate();
        f[3].przelewem = 0;
        f[3].sprzedawca_nip = QStringLiteral("7740001454");
        f[3].sprzedawca_nazwa = QStringLiteral("Sklep 100% Polski");
        b.dw->zapisz_faktury_ksef(f);
        QList<TFakturaKsef> lista;
        b.dw->get_faktury_ksef(lista, filtr);
        QStringList jest;
        for (const TFakturaKsef& r : std::as_const(lista)) {
            jest << r.numer;
            // The list is filled without the XML bodies.
            QVERIFY(r.xml.isEmpty());
        }
        QCOMPARE(jest, numery);
        QCOMPARE(b.rep.statements, QStringList());
    }

    // A bookkeeping office keeps many companies, their NIPs written any way.
    void firmyWedlugNip()
    {
        Baza b;
        // Four companies: one with a dashed NIP, one with a PL prefix, one without a NIP, and a
        // fourth whose NIP is the first one in plain digits.
        const QStringList nipy{QStringLiteral("783-191-63-66"), QStringLiteral("PL5261040828"), QString(),
                               QStringLiteral("7831916366")};
        QList<int> klucze;
        for (const QString& n : nipy) {
            TPrzKth m;
            m.nazwa = QStringLiteral("Firma ") + n;
            m.nip = n;
            QVERIFY(b.dw->save_my_data(m));
            // save_my_data fills ID1 into m.
            klucze << m.ID1;
        }
        const QHash<QString, int> firmy = b.dw->get_firmy_wedlug_nip();
        QCOMPARE(firmy.size(), 2);
        QCOMPARE(firmy.value(QStringLiteral("7831916366")), klucze[0]);
        QCOMPARE(firmy.value(QStringLiteral("5261040828")), klucze[1]);
    }

    // One run: a new contractor with its accounts, a transfer to it and one to a contractor
    // already there, their invoices waiting for them; an invoice left out stays due.
    void przelewyZFakturWszystkie()
    {
        Baza b;
        QList<TFakturaKsef> f{faktura(QStringLiteral("FV/1")), faktura(QStringLiteral("FV/2")),
                              faktura(QStringLiteral("FV/3")), faktura(QStringLiteral("FV/4"))};
        b.dw->zapisz_faktury_ksef(f);
        TPrzKth stary;
        stary.nazwa = QStringLiteral("Stary Kontrahent");
        QVERIFY(b.dw->save_przkth_data(stary));

        // nowi and rachunki run in parallel, one entry per new contractor. The {0, -1} list gives,
        // for each transfer, the index of its new contractor, or -1 to keep the id_kontrah already
        // set.
        QList<TPrzKth> nowi(1);
        nowi[0].nazwa = QStringLiteral("Hurtownia „Łąka” Sp. z o.o.");
        nowi[0].nip = Sprzedawca;
        QList<QList<TRachBank>> rachunki(1);
        for (const char* nr : {"61109010140000071219812874", "10105000997603123456789123"}) {
            TRachBank r;
            r.rach_rachunek = QString::fromLatin1(nr);
            rachunki[0] << r;
        }
        QList<TPrzelew> przelewy(2);
        przelewy[0].kwota_money = zl(2000);
        przelewy[1].kwota_money = zl(1000);
        przelewy[1].id_kontrah = stary.ID1;
        // The last argument lists the invoice keys paid by each transfer; FV/4 is in neither.
        QVERIFY(b.dw->save_przelewy_z_faktur(nowi, rachunki, przelewy, {0, -1},
                                             {{f[0].klucz, f[1].klucz}, {f[2].klucz}}));
        QCOMPARE(b.rep.statements, QStringList());

        // The IDs assigned in the run are written back into the lists passed in.
        QVERIFY(nowi[0].ID1 > 0);
        QCOMPARE(b.dw->get_przkth_for_id(nowi[0].ID1).nip, Sprzedawca);
        QList<TRachBank> zapisane;
        QCOMPARE(b.dw->get_rachbank_where(zapisane, QStringLiteral("WHERE rach_kontrah_id = ? ORDER BY rach_id"),
                                          TdataWspolne::RachunkiKontrahentow, {nowi[0].ID1}),
                 2);
        QCOMPARE(zapisane[0].rach_rachunek, rachunki[0][0].rach_rachunek);
        // The first account saved becomes the default and the second does not.
        QCOMPARE(zapisane[0].rach_domyslny, 1);
        QCOMPARE(zapisane[1].rach_domyslny, 0);
        // rach_id is written back into rachunki too.
        QCOMPARE(rachunki[0][1].rach_id, zapisane[1].rach_id);

        QCOMPARE(b.dw->get_przelew_for_id(przelewy[0].nr_id).id_kontrah, nowi[0].ID1);
        QCOMPARE(b.dw->get_przelew_for_id(przelewy[1].nr_id).id_kontrah, stary.ID1);
        QCOMPARE(b.dw->get_przelew_for_id(przelewy[1].nr_id).kwota_money, zl(1000));
        // FV/1 and FV/2 go with the first transfer and FV/3 with the second.
        const int zaplata[] = {przelewy[0].nr_id, przelewy[0].nr_id, przelewy[1].nr_id};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(b.f(f[i].klucz).stan, TFakturaKsef::PrzelewPrzygotowany);
            QCOMPARE(b.f(f[i].klucz).przelew_id, zaplata[i]);
        }
        QCOMPARE(b.f(f[3].klucz).stan, TFakturaKsef::DoZaplaty);
    }

    // Whatever fails, nothing of the run is left and every record has the key it came with.
    void przelewyZFakturNicGdyCosZawiedzie_data()
    {
        QTest::addColumn<QString>("usterka");
        QTest::newRow("an invoice paid meanwhile") << "zaplacona";
        QTest::newRow("an invoice taken by another transfer") << "inny przelew";
        QTest::newRow("an invoice no longer in the register") << "brak";
        QTest::newRow("one invoice in two transfers") << "dwa razy";
        QTest::newRow("an account refused") << "rachunek";
        QTest::newRow("a transfer refused") << "przelew";
    }
    void przelewyZFakturNicGdyCosZawiedzie()
    {
        QFETCH(QString, usterka);
        Baza b;
        QList<TFakturaKsef> f{faktura(QStringLiteral("FV/1")), faktura(QStringLiteral("FV/2"))};
        b.dw->zapisz_faktury_ksef(f);
        // drugiego holds the keys for the second transfer. The "brak" case adds an unknown key,
        // and "dwa razy" adds FV/1, which the first transfer already takes.
        QStringList drugiego{f[1].klucz};
        if (usterka == u"zaplacona") {
            QVERIFY(b.dw->set_faktura_ksef_zaplacona(f[1].klucz, QDate(2026, 2, 1)));
        } else if (usterka == u"inny przelew") {
            TPrzelew inny;
            QVERIFY(b.dw->save_przelew_data(inny));
            QVERIFY(b.dw->set_przelew_faktur_ksef({f[1].klucz}, inny.nr_id));
        } else if (usterka == u"brak") {
            drugiego << QStringLiteral("nie ma");
        } else if (usterka == u"dwa razy") {
            drugiego << f[0].klucz;
        } else {
            // The refusal targets INSERT on accounts or on transfers, depending on the row.
            const QString tabela = usterka == u"rachunek" ? QStringLiteral("tb_rachbank") : QStringLiteral("kartoteka");
            for (const QString& s : odmowa(b.silnik(), QStringLiteral("odmowa"), QStringLiteral("INSERT"), tabela))
                QVERIFY(b.sql(s));
        }
        // Counts rows in a table, giving -1 if the query fails.
        const auto policz = [&](const char* tabela) {
            QSqlQuery q(b.cn->get_glCn());
            return q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(tabela))) && q.next() ? q.value(0).toInt() : -1;
        };
        const int przed[] = {policz("kontrach"), policz("tb_rachbank"), policz("kartoteka")};
        const TFakturaKsef drugaPrzed = b.f(f[1].klucz);

        QList<TPrzKth> nowi(1);
        nowi[0].nazwa = QStringLiteral("Nowy");
        QList<QList<TRachBank>> rachunki(1, QList<TRachBank>(1));
        rachunki[0][0].rach_rachunek = QStringLiteral("61109010140000071219812874");
        QList<TPrzelew> przelewy(2);
        // {0, 0} sends both transfers to the one new contractor.
        QVERIFY(!b.dw->save_przelewy_z_faktur(nowi, rachunki, przelewy, {0, 0}, {{f[0].klucz}, drugiego}));
        QVERIFY(!b.rep.statements.isEmpty());

        QCOMPARE(nowi[0].ID1, 0);
        QCOMPARE(rachunki[0][0].rach_id, 0);
        // The account's contractor link is also back to 0, not just its own id.
        QCOMPARE(rachunki[0][0].rach_kontrah_id, 0);
        for (const TPrzelew& p : std::as_const(przelewy)) {
            QCOMPARE(p.nr_id, 0);
            QCOMPARE(p.id_kontrah, 0);
        }
        const int po[] = {policz("kontrach"), policz("tb_rachbank"), policz("kartoteka")};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(po[i], przed[i]);
        QCOMPARE(b.f(f[0].klucz).stan, TFakturaKsef::DoZaplaty);
        QCOMPARE(b.f(f[0].klucz).przelew_id, 0);
        // The second invoice is compared with its own earlier state, because some rows changed it
        // before the run by paying it or giving it to another transfer.
        QCOMPARE(b.f(f[1].klucz).stan, drugaPrzed.stan);
        QCOMPARE(b.f(f[1].klucz).przelew_id, drugaPrzed.przelew_id);
    }

    // Each own company keeps its own point; saving again replaces it.
    void punktPobierania()
    {
        Baza b;
        // A company with no saved point gets an empty string.
        QCOMPARE(b.dw->get_punkt_ksef(1), QString());
        const QString pierwszy = QStringLiteral(R"({"od":"2026-01-15T10:00:00.123456+00:00"})");
        const QString drugi = QStringLiteral(R"({"od":"2026-02-01T08:30:00+00:00","pobrane":["5261040828-20260201-0A1B2C3D4E5F-1A"]})");
        QVERIFY(b.dw->set_punkt_ksef(1, pierwszy));
        QVERIFY(b.dw->set_punkt_ksef(2, drugi));
        // The stored text comes back unchanged, microseconds included.
        QCOMPARE(b.dw->get_punkt_ksef(1), pierwszy);
        QVERIFY(b.dw->set_punkt_ksef(1, drugi));
        QCOMPARE(b.dw->get_punkt_ksef(1), drugi);
        QCOMPARE(b.dw->get_punkt_ksef(2), drugi);
        // The point for company 2 is untouched when company 1's is replaced, and company 3 never
        // had one.
        QCOMPARE(b.dw->get_punkt_ksef(3), QString());
        QCOMPARE(b.rep.statements, QStringList());
    }
};

BLANKOR_TEST_MAIN(TestRejestrFaktur)
#include "tst_rejestrfaktur.moc"
