// The white list's answer for a transfer as the windows keep it: the settings, the list in the
// program folder, the split payment's NIP, the online service (a fake one on the loopback
// address) winning over the list, and when saving must ask.
#include "testsupport.h"

#include "bialalista/generator.h"
#include "bialalista/import.h"
#include "bialalista/ocena.h"
#include "domain/records.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

// Lets TPrzelew be a column in ocena_data.
Q_DECLARE_METATYPE(TPrzelew)

namespace {

const QString Nip = QStringLiteral("7831916366");
const QString Konto = QStringLiteral("56 1010 0071 2222 7831 9163 6600");
const QString Inne = QStringLiteral("61 1090 1014 0000 0712 1981 2874");
const QDate Dzien(2026, 12, 10);

// A transfer to konto of the given amount, dated Dzien at midnight, which is the day of the
// imported list.
TPrzelew przelew(const QString& konto, const char* kwota)
{
    TPrzelew p;
    p.dost_konto = konto;
    p.kwota_money = *Money::parse(QString::fromLatin1(kwota));
    p.data = QDateTime(Dzien, QTime(0, 0));
    return p;
}

// Answers every request with TAK or NIE.
class Usluga : public QObject {
public:
    // Listens on a free loopback port. Every connection gets the same HTTP 200 reply, with
    // accountAssigned set to the constructor's word and requestId r-42, whatever was asked, and is
    // then closed.
    explicit Usluga(const char* odpowiedz)
    {
        m_serwer.listen(QHostAddress::LocalHost);
        const QByteArray json = QByteArray(R"({"result":{"accountAssigned":")") + odpowiedz + R"(","requestId":"r-42"}})";
        connect(&m_serwer, &QTcpServer::newConnection, this, [this, json] {
            QTcpSocket* s = m_serwer.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, this, [s, json] {
                s->readAll();
                s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                         + QByteArray::number(json.size()) + "\r\n\r\n" + json);
                s->disconnectFromHost();
            });
        });
    }
    // Base address for the settings, using the port chosen when listening.
    QString adres() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_serwer.serverPort()); }

private:
    QTcpServer m_serwer;
};

} // namespace

class TestOcena : public QObject {
    Q_OBJECT
private slots:
    // Imports a list dated Dzien with 50 active and 10 exempt hashes, Nip and Konto among them as
    // an active pair.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString plik = m_dir.filePath(QStringLiteral("lista.json"));
        QVERIFY(generuj_plik_bialej_listy(plik, Dzien, 50, 10, {}, {{Nip, Konto, RodzajWpisu::Czynny}},
                                          FormatPlikuBialejListy::Json));
        QVERIFY(importuj_biala_liste(plik, m_folder).ok());
    }

    // A fresh folder gives the defaults: threshold 15000, one day of age, offline. Changed values
    // survive a save and a read.
    void ustawienia()
    {
        TestProgramFolder f;
        const ProgramFolder folder(f.root());
        UstawieniaBialejListy u = czytaj_ustawienia_bialej_listy(folder);
        QCOMPARE(u.prog, Money::fromUnits(15000));
        QCOMPARE(u.maksWiekDni, 1);
        QVERIFY(!u.online);
        u.prog = Money::fromUnits(20000);
        u.maksWiekDni = 3;
        u.online = true;
        u.adres = QStringLiteral("http://127.0.0.1:8080");
        QVERIFY(zapisz_ustawienia_bialej_listy(folder, u));
        const UstawieniaBialejListy z = czytaj_ustawienia_bialej_listy(folder);
        QCOMPARE(z.prog, u.prog);
        QCOMPARE(z.maksWiekDni, 3);
        QVERIFY(z.online);
        QCOMPARE(z.adres, u.adres);
    }

    void ocena_data()
    {
        QTest::addColumn<TPrzelew>("p");
        QTest::addColumn<QString>("nip");
        // The rows show stan 1 on the list, 2 not on it, 3 no data and 0 not checked.
        QTest::addColumn<int>("stan");
        QTest::addColumn<bool>("pytac");
        QTest::newRow("on the list") << przelew(Konto, "20000") << Nip << 1 << false;
        // Asking before saving needs a transfer not on the list at or above the threshold: 15000
        // asks and 14999.99 does not.
        QTest::newRow("not on it, at the threshold") << przelew(Inne, "15000") << Nip << 2 << true;
        QTest::newRow("not on it, below") << przelew(Inne, "14999.99") << Nip << 2 << false;
        TPrzelew mpp = przelew(Inne, "90000");
        mpp.mpp = 1;
        mpp.mpp_nip = Nip;
        // With split payment the NIP comes from mpp_nip, so an empty nip argument still gets an
        // answer, and saving never asks.
        QTest::newRow("split payment: answered, never asked") << mpp << QString() << 2 << false;
        QTest::newRow("no NIP") << przelew(Konto, "20000") << QString() << 3 << false;
        TPrzelew zus = przelew(Konto, "20000");
        zus.rodzaj_przelewu = 3;
        // This kind of transfer gets stan 0, the only state that ocena expects to have an empty
        // description.
        QTest::newRow("not a bank transfer") << zus << Nip << 0 << false;
        TPrzelew pozno = przelew(Konto, "20000");
        pozno.data = QDateTime(Dzien.addDays(5), QTime(0, 0));
        // Five days after the list is beyond the default one-day age, so there is no data.
        QTest::newRow("list too old for the date") << pozno << Nip << 3 << false;
    }
    void ocena()
    {
        QFETCH(TPrzelew, p);
        QFETCH(QString, nip);
        QFETCH(int, stan);
        QFETCH(bool, pytac);
        // Default settings are offline, so every row expects an empty requestId.
        const UstawieniaBialejListy u;
        const OcenaBialejListy o = ocen_przelew(m_folder, u, p, nip, true);
        QCOMPARE(o.stan, stan);
        QCOMPARE(pytac_przed_zapisem(u, p, o), pytac);
        QCOMPARE(o.opis.isEmpty(), stan == 0);
        QVERIFY(o.requestId.isEmpty());
    }

    // The service's TAK/NIE wins and its id is kept; without the switch nothing is asked.
    void online()
    {
        // The transfer is not on the list, so it scores 2 until online is on. Then the service's
        // TAK gives 1 and its request id is kept and shown. Passing false as the last argument
        // keeps the service out even with online set.
        Usluga tak("TAK");
        UstawieniaBialejListy u;
        u.adres = tak.adres();
        const TPrzelew p = przelew(Inne, "20000");
        QCOMPARE(ocen_przelew(m_folder, u, p, Nip, true).stan, 2);
        u.online = true;
        const OcenaBialejListy o = ocen_przelew(m_folder, u, p, Nip, true);
        QCOMPARE(o.stan, 1);
        QCOMPARE(o.requestId, QStringLiteral("r-42"));
        QVERIFY(o.opis.contains(QStringLiteral("r-42")));
        QCOMPARE(ocen_przelew(m_folder, u, p, Nip, false).stan, 2);

        // A service that is not there leaves the list's answer.
        u.adres = QStringLiteral("http://127.0.0.1:1");
        const OcenaBialejListy bez = ocen_przelew(m_folder, u, p, Nip, true);
        QCOMPARE(bez.stan, 2);
        QVERIFY(bez.requestId.isEmpty());
        QVERIFY(bez.opis.contains(QStringLiteral("usługa MF: brak danych")));
    }

private:
    QTemporaryDir m_dir;
    TestProgramFolder m_tpf;
    // Declared after m_tpf, so it is built from a root that already exists.
    ProgramFolder m_folder{m_tpf.root()};
};


QTEST_GUILESS_MAIN(TestOcena)
#include "tst_ocena.moc"
