// Several workstations writing to one database at once: four writer processes (not threads,
// see pisarz_wspolbiezny.cpp) save, clone and delete transfers and switch the default account of
// one shared contractor at the same moment. Afterwards no key was handed out twice, the key
// counter is above every key, every row a writer kept is there and no deleted one is, and each
// contractor has exactly one default account.
//
// On the server every writer must get through: rows are locked, not the database. On the file
// engine the writers queue for the one write lock (BEGIN IMMEDIATE), each waiting up to the busy
// timeout; the queue is not fair, and a writer that keeps losing to the others for that long is
// refused ("database is locked"). Fewer rounds there keep that unlikely, but a slow disk can still
// make it happen: such a refusal must then be reported by the writer (its line, exit code 1) and
// leave nothing half done, and is counted here; any other failure fails the test.
#include "testsupport.h"

#include "bazatestowa.h"

#include "domain/programfolder.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/reporter.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <memory>

namespace {

constexpr int Pisarzy = 4;
const QString Zajeta = QStringLiteral("database is locked");

struct Pisarz {
    int nr = 0;
    std::unique_ptr<QProcess> proces;
    QStringList bledy; // its "failure:" lines
    QString podsumowanie;
    QList<int> zostaja, usuniete;
    int zapisane = -1, przelaczenia = -1;
};

QList<int> listaKluczy(const QString& tekst)
{
    QList<int> l;
    for (const QString& k : tekst.split(u',', Qt::SkipEmptyParts))
        l << k.toInt();
    return l;
}

void czytajWyjscie(Pisarz& p)
{
    const QString wyjscie = QString::fromUtf8(p.proces->readAllStandardOutput());
    static const QRegularExpression podsumowanie(
        QStringLiteral(R"(^summary writer=\d+ rounds=\d+ saved=(\d+) deleted=\d+ defaults=(\d+) failures=\d+ kept=([\d,]*) gone=([\d,]*)$)"));
    for (const QString& linia : wyjscie.split(u'\n', Qt::SkipEmptyParts)) {
        if (linia.startsWith(QStringLiteral("failure:"))) {
            p.bledy << linia;
        } else if (const auto m = podsumowanie.match(linia); m.hasMatch()) {
            p.podsumowanie = linia;
            p.zapisane = m.captured(1).toInt();
            p.przelaczenia = m.captured(2).toInt();
            p.zostaja = listaKluczy(m.captured(3));
            p.usuniete = listaKluczy(m.captured(4));
        }
    }
}

// The test's database and its own connection, dropped again whatever the outcome.
struct Baza {
    Baza()
    {
        if (!przygotuj_baze_testowa(folder))
            qFatal("no empty database");
        cn = std::make_unique<TGlAdoCn_mod>(folder, &rep);
        ds = std::make_unique<TGlAdoDs_mod>(*cn, &rep, folder);
        dw = std::make_unique<TdataWspolne>(*ds);
    }
    ~Baza()
    {
        dw.reset();
        ds.reset();
        cn.reset();
        usun_baze_testowa(folder);
    }
    QVariant jedna(const QString& sql, const QVariantList& binds = {})
    {
        QSqlQuery q(cn->get_glCn());
        q.prepare(sql);
        for (const QVariant& b : binds)
            q.addBindValue(b);
        if (!q.exec() || !q.next())
            return QStringLiteral("<no row>");
        return q.value(0);
    }

    TestProgramFolder tpf;
    ProgramFolder folder{tpf.root()};
    RecordingReporter rep;
    std::unique_ptr<TGlAdoCn_mod> cn;
    std::unique_ptr<TGlAdoDs_mod> ds;
    std::unique_ptr<TdataWspolne> dw;
};

} // namespace

class TestWspolbieznosc : public QObject {
    Q_OBJECT

private slots:
    void fourWritersAtOnce()
    {
        Baza b;
        QVERIFY(b.cn->jest_polaczenie());
        TdataWspolne& dw = *b.dw;

        // The shared contractor, whose default the writers keep moving, and one nobody touches.
        int wspolny = 0, obcy = 0;
        for (int* id : {&wspolny, &obcy}) {
            TPrzKth k;
            k.nazwa = QStringLiteral("Kontrahent %1").arg(id == &wspolny ? QStringLiteral("wspólny") : QStringLiteral("obcy"));
            QVERIFY(dw.save_przkth_data(k));
            *id = k.ID1;
            for (int i = 0; i < 3; ++i) {
                TRachBank r;
                r.rach_kontrah_id = k.ID1;
                r.rach_domyslny = i == 0 ? 1 : 0;
                r.rach_rachunek = QStringLiteral("konto %1/%2").arg(k.ID1).arg(i);
                QVERIFY(dw.save_rachbank_data(r, TdataWspolne::RachunkiKontrahentow));
            }
        }
        const int domyslneObcego = dw.get_rachbank_domyslny(obcy, 0, TdataWspolne::RachunkiKontrahentow).rach_id;
        QVERIFY(domyslneObcego > 0);

        // The file engine serialises every write: fewer rounds, so that no writer waits long.
        const int rund = test_na_serwerze() ? 25 : 10;
        std::vector<Pisarz> pisarze(Pisarzy);
        for (int i = 0; i < Pisarzy; ++i) {
            Pisarz& p = pisarze[size_t(i)];
            p.nr = i + 1;
            p.proces = std::make_unique<QProcess>();
            p.proces->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.proces->start(QStringLiteral(PISARZ_WSPOLBIEZNY),
                            {b.folder.root(), QStringLiteral("--nr"), QString::number(p.nr), QStringLiteral("--rundy"),
                             QString::number(rund), QStringLiteral("--wlasciciel"), QString::number(wspolny)});
        }
        for (Pisarz& p : pisarze) {
            QVERIFY2(p.proces->waitForStarted(10000), qPrintable(p.proces->errorString()));
        }
        for (Pisarz& p : pisarze) {
            QVERIFY2(p.proces->waitForFinished(120000), "a writer did not finish");
            czytajWyjscie(p);
        }

        // Every writer did all its work and said so; on the file engine it may instead have been
        // refused the busy file, and said that.
        QSet<int> wszystkie;
        qsizetype wydane = 0, zostaja = 0;
        int odmowy = 0;
        for (const Pisarz& p : pisarze) {
            const QString ktory = QStringLiteral("writer %1: ").arg(p.nr);
            QVERIFY2(p.proces->exitStatus() == QProcess::NormalExit, qPrintable(ktory + QStringLiteral("crashed")));
            QVERIFY2(!p.podsumowanie.isEmpty(), qPrintable(ktory + QStringLiteral("no summary")));
            QCOMPARE(p.proces->exitCode(), p.bledy.isEmpty() ? 0 : 1);
            for (const QString& linia : p.bledy)
                QVERIFY2(!test_na_serwerze() && linia.contains(Zajeta), qPrintable(ktory + linia));
            odmowy += int(p.bledy.size());
            if (p.bledy.isEmpty()) {
                QCOMPARE(p.zapisane, 4 * rund);
                QCOMPARE(p.usuniete.size(), rund);
                QCOMPARE(p.przelaczenia, rund);
            }
            for (int k : p.zostaja + p.usuniete)
                wszystkie.insert(k);
            wydane += p.zostaja.size() + p.usuniete.size();
            zostaja += p.zostaja.size();
        }
        if (odmowy > 0)
            qInfo("the busy file refused %d calls of the writers", odmowy);
        QVERIFY(!wszystkie.isEmpty());
        // No key handed to two rows.
        QCOMPARE(wszystkie.size(), wydane);

        // The counter is above every key, so the next one is new too.
        const int licznik = b.jedna(QStringLiteral("SELECT tb_nr FROM tb_key WHERE tb_nazwa = ?"), {QStringLiteral("kartoteka")}).toInt();
        QVERIFY2(licznik > *std::max_element(wszystkie.begin(), wszystkie.end()), qPrintable(QString::number(licznik)));
        QVERIFY2(licznik > b.jedna(QStringLiteral("SELECT MAX(nr_id) FROM kartoteka")).toInt(), qPrintable(QString::number(licznik)));

        // Every kept row is there, its writer's own; nothing deleted came back; nothing else.
        QCOMPARE(b.jedna(QStringLiteral("SELECT COUNT(*) FROM kartoteka")).toLongLong(), qint64(zostaja));
        for (const Pisarz& p : pisarze) {
            for (int k : p.zostaja) {
                const QString dodal = b.jedna(QStringLiteral("SELECT dodal FROM kartoteka WHERE nr_id = ?"), {k}).toString();
                QVERIFY2(dodal == QStringLiteral("pisarz%1").arg(p.nr),
                         qPrintable(QStringLiteral("row %1 of writer %2: %3").arg(k).arg(p.nr).arg(dodal)));
            }
            for (int k : p.usuniete)
                QCOMPARE(b.jedna(QStringLiteral("SELECT COUNT(*) FROM kartoteka WHERE nr_id = ?"), {k}).toInt(), 0);
        }

        // Exactly one default per contractor; the untouched one kept its own.
        for (int id : {wspolny, obcy})
            QCOMPARE(b.jedna(QStringLiteral("SELECT COUNT(*) FROM tb_rachbank WHERE rach_kontrah_id = ? AND rach_domyslny = ?"),
                           {id, 1})
                         .toInt(),
                     1);
        QCOMPARE(dw.get_rachbank_domyslny(obcy, 0, TdataWspolne::RachunkiKontrahentow).rach_id, domyslneObcego);
        QCOMPARE(b.rep.statements, QStringList());
    }
};

BLANKOR_TEST_MAIN(TestWspolbieznosc)
#include "tst_wspolbieznosc.moc"
