// When the database fails under the program: the cause is named (lost server connection, a
// lock held by another workstation, a damaged file, a full disk, a read-only folder), a read
// that failed only because the server went away is asked again of a new connection, a write
// is never repeated by itself, and the next action works again once the server is back.
#include "testsupport.h"

#include "bazatestowa.h"

#include "domain/inifile.h"
#include "domain/programfolder.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/engine.h"
#include "store/reporter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <sqlite3.h>
#include <unistd.h>

#include <memory>

namespace {

struct Baza {
    Baza()
    {
        if (!przygotuj_baze_testowa(folder))
            qFatal("no empty database");
        otworz();
    }
    ~Baza()
    {
        zamknij();
        usun_baze_testowa(folder);
    }
    void otworz()
    {
        cn = std::make_unique<TGlAdoCn_mod>(folder, &rep);
        ds = std::make_unique<TGlAdoDs_mod>(*cn, &rep, folder);
        dw = std::make_unique<TdataWspolne>(*ds);
    }
    void zamknij()
    {
        dw.reset();
        ds.reset();
        cn.reset();
    }
    int liczba(const QString& sql)
    {
        QSqlQuery q(cn->get_glCn());
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }
    TPrzelew przelew(const QString& nazwa)
    {
        TPrzelew p;
        p.dost_nazwa = nazwa;
        p.kwota_money = *Money::parse(QStringLiteral("12,34"));
        p.data = QDateTime(QDate(2026, 12, 14), QTime(0, 0));
        return p;
    }

    TestProgramFolder tpf;
    ProgramFolder folder{tpf.root()};
    RecordingReporter rep;
    std::unique_ptr<TGlAdoCn_mod> cn;
    std::unique_ptr<TGlAdoDs_mod> ds;
    std::unique_ptr<TdataWspolne> dw;
};

// A second connection to the test's server, as another workstation or the administrator.
struct Drugie {
    explicit Drugie(const QString& nazwa = QStringLiteral("drugie"))
        : nazwa(nazwa)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nazwa);
        QString why;
        ok = engine::openServer(db, qEnvironmentVariable("BLANKOR_TEST_PG"), QString(), &why);
        if (!ok)
            qWarning() << why;
    }
    ~Drugie()
    {
        QSqlDatabase::database(nazwa, false).close();
        QSqlDatabase::removeDatabase(nazwa);
    }
    bool sql(const QString& s)
    {
        QSqlQuery q(QSqlDatabase::database(nazwa, false));
        if (!q.exec(s)) {
            qWarning() << s << q.lastError().text();
            return false;
        }
        return true;
    }
    QString nazwa;
    bool ok = false;
};

int pidSerwera(TGlAdoDs_mod& ds)
{
    auto q = ds.get_DataSet(QStringLiteral("SELECT pg_backend_pid()"));
    return q && q->next() ? q->value(0).toInt() : 0;
}

// The program's server process ended from outside, as a restart of the server does to it.
bool zerwij(TGlAdoDs_mod& ds)
{
    const int pid = pidSerwera(ds);
    Drugie admin(QStringLiteral("admin"));
    if (pid <= 0 || !admin.ok || !admin.sql(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)))
        return false;
    // Gone for sure, as after a restart: the ending is not instant.
    for (int i = 0; i < 100; ++i) {
        QSqlQuery q(QSqlDatabase::database(admin.nazwa, false));
        if (q.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(pid)) && q.next()
            && q.value(0).toInt() == 0) {
            // The process closes its end a moment after it leaves the list.
            QThread::msleep(300);
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

bool jestRoot()
{
    return ::geteuid() == 0;
}

} // namespace

class TestAwarie : public QObject {
    Q_OBJECT
private slots:
    void przyczyny_data();
    void przyczyny();
    void zerwanePolaczeniePrzyOdczycie();
    void zerwanePolaczeniePrzyZapisie();
    void blokadaInnegoStanowiska();
    void uszkodzonaStronaPodListaPrzelewow();
    void pelnyDiskIFolderTylkoDoOdczytu();
};

void TestAwarie::przyczyny_data()
{
    QTest::addColumn<int>("silnik");
    QTest::addColumn<QString>("kod");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<int>("rodzaj");
    const int plik = int(engine::Kind::SQLite), serwer = int(engine::Kind::PostgreSQL);
    QTest::newRow("file full") << plik << QString::number(SQLITE_FULL) << QStringLiteral("database or disk is full")
                               << int(engine::Failure::DiskFull);
    QTest::newRow("file readonly") << plik << QString::number(SQLITE_READONLY_DIRECTORY) << QString()
                                   << int(engine::Failure::ReadOnly);
    QTest::newRow("file journal cannot be made") << plik << QString::number(SQLITE_CANTOPEN) << QString()
                                                 << int(engine::Failure::ReadOnly);
    QTest::newRow("file malformed") << plik << QString::number(SQLITE_CORRUPT) << QStringLiteral("database disk image is malformed")
                                    << int(engine::Failure::Damaged);
    QTest::newRow("file busy") << plik << QString::number(SQLITE_BUSY) << QStringLiteral("database is locked")
                               << int(engine::Failure::Busy);
    QTest::newRow("file duplicate key") << plik << QString::number(SQLITE_CONSTRAINT_PRIMARYKEY)
                                        << QStringLiteral("UNIQUE constraint failed: kartoteka.nr_id")
                                        << int(engine::Failure::DuplicateKey);
    QTest::newRow("file NOT NULL is no duplicate") << plik << QString::number(SQLITE_CONSTRAINT_NOTNULL)
                                                   << QStringLiteral("NOT NULL constraint failed: x.y") << int(engine::Failure::Other);
    QTest::newRow("file syntax") << plik << QString::number(SQLITE_ERROR) << QStringLiteral("near \"x\": syntax error")
                                 << int(engine::Failure::Other);
    QTest::newRow("file text only") << plik << QString() << QStringLiteral("database disk image is malformed")
                                    << int(engine::Failure::Damaged);
    QTest::newRow("server lock timeout") << serwer << QStringLiteral("55P03") << QString() << int(engine::Failure::Busy);
    QTest::newRow("server deadlock") << serwer << QStringLiteral("40P01") << QString() << int(engine::Failure::Busy);
    QTest::newRow("server statement timeout") << serwer << QStringLiteral("57014") << QString() << int(engine::Failure::Timeout);
    QTest::newRow("server shutdown") << serwer << QStringLiteral("57P01") << QString() << int(engine::Failure::LostConnection);
    QTest::newRow("server disk full") << serwer << QStringLiteral("53100") << QString() << int(engine::Failure::DiskFull);
    QTest::newRow("server rights") << serwer << QStringLiteral("42501") << QString() << int(engine::Failure::NoRights);
    QTest::newRow("server unique") << serwer << QStringLiteral("23505") << QString() << int(engine::Failure::DuplicateKey);
    QTest::newRow("server syntax") << serwer << QStringLiteral("42601") << QString() << int(engine::Failure::Other);
}

void TestAwarie::przyczyny()
{
    QFETCH(int, silnik);
    QFETCH(QString, kod);
    QFETCH(QString, tekst);
    QFETCH(int, rodzaj);
    const QSqlError blad(QStringLiteral("driver"), tekst, QSqlError::StatementError, kod);
    QCOMPARE(int(engine::classify(engine::Kind(silnik), blad)), rodzaj);
    // Every cause is said in Polish before anything else.
    const QString opis = engine::describe(engine::Kind(silnik) == engine::Kind::SQLite ? engine::classify(engine::Kind(silnik), blad)
                                                                                          : engine::Failure(rodzaj),
                                          QStringLiteral("/dane/przDB.mdb"), tekst);
    QVERIFY(!opis.isEmpty());
    QVERIFY(!opis.startsWith(tekst.isEmpty() ? QStringLiteral("\x01") : tekst));
}

void TestAwarie::zerwanePolaczeniePrzyOdczycie()
{
    if (!test_na_serwerze())
        QSKIP("a server connection only");
    Baza b;
    TPrzelew p = b.przelew(QStringLiteral("Przed restartem"));
    QVERIFY(b.dw->save_przelew_data(p));
    QVERIFY(zerwij(*b.ds));

    // Idle through the restart, then the list: the rows, not an empty list, and nothing to tell.
    b.rep.clear();
    const QString sql = QStringLiteral("SELECT dost_nazwa FROM kartoteka WHERE nr_id = ?");
    auto q = b.ds->get_DataSet(sql, {p.nr_id});
    QVERIFY(q && q->isActive());
    QVERIFY(q->next());
    QCOMPARE(q->value(0).toString(), QStringLiteral("Przed restartem"));
    QVERIFY(b.ds->readComplete(*q, sql));
    q.reset();
    // The record layer's kept statements too.
    QVERIFY(zerwij(*b.ds));
    QCOMPARE(b.dw->get_przelew_for_id(p.nr_id).dost_nazwa, QStringLiteral("Przed restartem"));
    QCOMPARE(b.rep.statements, QStringList());
    QVERIFY(!b.cn->utracone());
}

void TestAwarie::zerwanePolaczeniePrzyZapisie()
{
    if (!test_na_serwerze())
        QSKIP("a server connection only");
    Baza b;
    TPrzelew pierwszy = b.przelew(QStringLiteral("Pierwszy"));
    QVERIFY(b.dw->save_przelew_data(pierwszy));

    // Broken inside the save's transaction, between two of its statements: the save fails,
    // is named as a lost connection, and is not repeated behind the user's back.
    {
        Transaction tx(*b.ds);
        QVERIFY(tx.isActive());
        QVERIFY(b.ds->execSQL(QStringLiteral("UPDATE kartoteka SET dost_nazwa = ? WHERE nr_id = ?"),
                              {QStringLiteral("Zmieniony"), pierwszy.nr_id}));
        QVERIFY(zerwij(*b.ds));
        b.rep.clear();
        QVERIFY(!b.ds->execSQL(QStringLiteral("UPDATE kartoteka SET tytulem = ? WHERE nr_id = ?"),
                               {QStringLiteral("T"), pierwszy.nr_id}));
        QCOMPARE(b.rep.kinds, QList<engine::Failure>{engine::Failure::LostConnection});
        QVERIFY(b.rep.causes.first().startsWith(QStringLiteral("Utracono połączenie z serwerem bazy danych ")));
        QVERIFY(!tx.commit());
    }
    // The next save opens a new connection by itself and goes through; the broken one left nothing.
    b.rep.clear();
    TPrzelew drugi = b.przelew(QStringLiteral("Drugi"));
    QVERIFY(b.dw->save_przelew_data(drugi));
    QCOMPARE(b.rep.statements, QStringList());
    QCOMPARE(b.dw->get_przelew_for_id(pierwszy.nr_id).dost_nazwa, QStringLiteral("Pierwszy"));
    QCOMPARE(b.liczba(QStringLiteral("SELECT COUNT(*) FROM kartoteka")), 2);

    // Broken while idle, then a single write: the break is seen before anything is sent, and the
    // write goes through on a new connection.
    QVERIFY(zerwij(*b.ds));
    b.rep.clear();
    QVERIFY(b.ds->execSQL(QStringLiteral("UPDATE kartoteka SET tytulem = ? WHERE nr_id = ?"), {QStringLiteral("Y"), drugi.nr_id}));
    QCOMPARE(b.rep.statements, QStringList());

    // A save that begins on a connection dropped while idle gets a new one before it writes.
    QVERIFY(zerwij(*b.ds));
    TPrzelew trzeci = b.przelew(QStringLiteral("Trzeci"));
    QVERIFY(b.dw->save_przelew_data(trzeci));
    QCOMPARE(b.rep.statements, QStringList());
}

void TestAwarie::blokadaInnegoStanowiska()
{
    if (!test_na_serwerze())
        QSKIP("row locks of a server only");
    Baza b;
    TPrzelew p = b.przelew(QStringLiteral("Wspólny"));
    QVERIFY(b.dw->save_przelew_data(p));
    // Every server connection of the program gives up on a lock; the test does not wait 15 s.
    QVERIFY(b.ds->execSQL(QStringLiteral("SET lock_timeout = 300")));

    Drugie inne;
    QVERIFY(inne.ok);
    QSqlQuery sp(b.cn->get_glCn());
    QVERIFY(sp.exec(QStringLiteral("SHOW search_path")) && sp.next());
    QVERIFY(inne.sql(QStringLiteral("SET search_path TO ") + sp.value(0).toString()));
    QVERIFY(inne.sql(QStringLiteral("BEGIN")));
    QVERIFY(inne.sql(QStringLiteral("SELECT * FROM kartoteka WHERE nr_id = %1 FOR UPDATE").arg(p.nr_id)));

    b.rep.clear();
    p.dost_nazwa = QStringLiteral("Zmieniony tutaj");
    QVERIFY(!b.dw->save_przelew_data(p));
    QCOMPARE(b.rep.kinds.value(0), engine::Failure::Busy);
    QVERIFY(b.rep.causes.first().startsWith(QStringLiteral("Inne stanowisko zmienia te same dane")));

    QVERIFY(inne.sql(QStringLiteral("ROLLBACK")));
    b.rep.clear();
    QVERIFY(b.dw->save_przelew_data(p));
    QCOMPARE(b.rep.statements, QStringList());
}

void TestAwarie::uszkodzonaStronaPodListaPrzelewow()
{
    if (test_na_serwerze())
        QSKIP("a damaged page of the database file");
    const QString sciezka = [] {
        Baza b;
        QString plik = b.cn->sciezka_bazy();
        // Enough transfers for kartoteka to take pages of its own.
        QList<TPrzelew> lista;
        for (int i = 0; i < 400; ++i) {
            TPrzelew p = b.przelew(QStringLiteral("Odbiorca %1 z dość długą nazwą, żeby zająć strony").arg(i));
            p.tytulem = QString(200, u'x');
            lista << p;
        }
        Transaction tx(*b.ds);
        for (TPrzelew& p : lista)
            if (!b.dw->save_przelew_data(p))
                return QString();
        tx.commit();
        const QString kopia = QDir(QDir::tempPath()).filePath(QStringLiteral("blankor-awarie-%1.mdb").arg(::getpid()));
        QFile::remove(kopia);
        b.zamknij();
        return QFile::copy(plik, kopia) ? kopia : QString();
    }();
    QVERIFY(!sciezka.isEmpty());
    {
        // A page in the middle of kartoteka's pages overwritten.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("strony"));
        db.setDatabaseName(sciezka);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'kartoteka'")) && q.next());
        const int korzen = q.value(0).toInt();
        QVERIFY(q.exec(QStringLiteral("PRAGMA page_size")) && q.next());
        const int strona = q.value(0).toInt();
        q.finish();
        db.close();
        QSqlDatabase::removeDatabase(QStringLiteral("strony"));
        QFile f(sciezka);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(qint64(korzen - 1) * strona));
        QVERIFY(f.write(QByteArray(strona, '\xA5')) == strona);
    }
    Baza b;
    b.zamknij();
    QVERIFY(QFile::remove(TGlAdoCn_mod::plik_bazy(b.folder)));
    QVERIFY(QFile::copy(sciezka, TGlAdoCn_mod::plik_bazy(b.folder)));
    QFile::remove(sciezka);
    b.otworz();
    b.rep.clear();

    // The list's reading and the record layer's list: told as damage, never an empty result.
    const QString sql = QStringLiteral("SELECT nr_id, dost_nazwa FROM kartoteka ORDER BY data, nr_id");
    auto q = b.ds->get_DataSet(sql);
    bool przeczytane = q && q->isActive();
    while (przeczytane && q->next()) {
    }
    if (przeczytane)
        przeczytane = b.ds->readComplete(*q, sql);
    QVERIFY(!przeczytane);
    QVERIFY(b.rep.kinds.contains(engine::Failure::Damaged));
    QVERIFY(b.rep.causes.last().startsWith(QStringLiteral("Plik bazy danych ")));
    QVERIFY(b.rep.causes.last().contains(QStringLiteral("uszkodzony")));
}

void TestAwarie::pelnyDiskIFolderTylkoDoOdczytu()
{
    if (test_na_serwerze())
        QSKIP("the file engine's disk");
    if (!jestRoot())
        QSKIP("mounting a small file system needs root");
    TestProgramFolder tpf;
    const QString punkt = tpf.root() + QStringLiteral("/maly");
    QVERIFY(QDir().mkpath(punkt));
    if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                    QStringLiteral("size=1200k"), QStringLiteral("tmpfs"), punkt})
        != 0)
        QSKIP("tmpfs cannot be mounted here");
    struct Odmontuj {
        QString punkt;
        ~Odmontuj() { QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), punkt}); }
    } odmontuj{punkt};

    // The program folder's database on the small disk.
    Baza b;
    b.zamknij();
    const QString naMalym = punkt + QStringLiteral("/przDB.mdb");
    QVERIFY(QFile::copy(TGlAdoCn_mod::plik_bazy(b.folder), naMalym));
    QVERIFY(zapisz_ini(b.folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"), QStringLiteral("sciezka_bazy"),
                       naMalym));
    b.otworz();
    QVERIFY(b.cn->jest_polaczenie());

    // Full: the save fails, named as a full disk; what was there stays readable.
    b.rep.clear();
    bool pelny = false;
    for (int i = 0; i < 2000 && !pelny; ++i) {
        TPrzelew p = b.przelew(QStringLiteral("Wypełniacz %1").arg(i));
        p.tytulem = QString(2000, QChar(u'a' + i % 26));
        pelny = !b.dw->save_przelew_data(p);
    }
    QVERIFY(pelny);
    QVERIFY(b.rep.kinds.contains(engine::Failure::DiskFull));
    QVERIFY(b.rep.causes.last().startsWith(QStringLiteral("Brak miejsca na dysku")));

    // Read-only: the folder remounted so; the start warns, a save names the cause.
    b.zamknij();
    QCOMPARE(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), punkt}), 0);
    b.rep.clear();
    b.otworz();
    QVERIFY2(!b.rep.connectionMessages.isEmpty() || !b.cn->ostrzezenie().isEmpty(), "read-only not told at opening");
    if (b.cn->jest_polaczenie()) {
        TPrzelew p = b.przelew(QStringLiteral("Na dysku tylko do odczytu"));
        QVERIFY(!b.dw->save_przelew_data(p));
        QVERIFY(b.rep.kinds.contains(engine::Failure::ReadOnly));
    } else {
        QVERIFY(b.rep.connectionMessages.first().contains(QStringLiteral("tylko do odczytu")));
    }
    b.zamknij();
}

BLANKOR_TEST_MAIN(TestAwarie)
#include "tst_awarie.moc"
