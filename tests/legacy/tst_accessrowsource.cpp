// The import from a version 1.2 database reading the real Access file through openLegacySource:
// accounts joined and formatted, flat numbers appended, old keys kept, accounts created.
#include "testsupport.h"

#include "legacy/accessrowsource.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/reporter.h"
#include "store/schema.h"

#include <QSqlQuery>

namespace {

// Exercises the Access reader on a version 1.2 program database, and the imports built on it, into
// a fresh current database. fixture builds paths under the fixtures folder. emptyDatabase makes
// one empty current-format database per run, and each Baza copies it into its own test folder
// before building the connection, dataset and shared-data modules in that order, since each takes
// the one before. The tests read the fixtures directly, swap the registered opener, import
// contractors and companies, and compare the rows. They also show that foreign or damaged bytes
// leave both tables at their former counts. cleanup re-registers the Access reader after every
// test.
QString fixture(const QString& name)
{
    return QStringLiteral(BLANKOR_FIXTURES_DIR "/legacy/") + name;
}

// The directory and path are function statics, so the schema is built once per process and every
// later call returns the same file. An empty string means creation failed, which initTestCase
// checks before any test runs.
QString emptyDatabase()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("empty.mdb"));
        return schema::createEmptyDatabase(p) ? p : QString();
    }();
    return path;
}

// The current database with the three modules on it.
struct Baza {
    // folder is built from tpf, which is declared before it, so the test folder exists first. The
    // copy must be in place before the connection opens the default database path.
    Baza() : folder(tpf.root())
    {
        QFile::copy(emptyDatabase(), folder.defaultDatabasePath());
        cn = std::make_unique<TGlAdoCn_mod>(folder, &reporter);
        ds = std::make_unique<TGlAdoDs_mod>(*cn, &reporter, folder);
        dw = std::make_unique<TdataWspolne>(*ds);
    }
    // Returns -1 when the query fails or yields no row, so a missing table is told apart from an
    // empty one with count 0.
    int count(const QString& table)
    {
        QSqlQuery q(cn->get_glCn());
        return q.exec(QStringLiteral("SELECT count(*) FROM ") + table) && q.next() ? q.value(0).toInt() : -1;
    }

    TestProgramFolder tpf;
    ProgramFolder folder;
    RecordingReporter reporter;
    // Held through unique_ptr so each can be built in the constructor body after the copy. They
    // are destroyed in reverse order of declaration: dw, then ds, then cn.
    std::unique_ptr<TGlAdoCn_mod> cn;
    std::unique_ptr<TGlAdoDs_mod> ds;
    std::unique_ptr<TdataWspolne> dw;
};

} // namespace

class TestAccessRowSource : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(!emptyDatabase().isEmpty()); }
    // Runs after every test, so one that clears the opener, as accessFilesNeedTheRegisteredReader
    // does, cannot leave later tests without the Access reader.
    void cleanup() { zarejestruj_odczyt_access(); }
    void rowsByNameInEngineForm();
    void accessFilesNeedTheRegisteredReader();
    void importOfContractors_data();
    void importOfContractors();
    void importOfCompanies();
    void wrongDatabaseImportsNothing_data();
    void wrongDatabaseImportsNothing();
};

void TestAccessRowSource::rowsByNameInEngineForm()
{
    auto src = AccessRowSource::open(fixture(QStringLiteral("v2010_przDb.mdb")));
    QVERIFY(src);
    // Names in any letter case; the map keeps the names as asked.
    const auto rows = src->rows(QStringLiteral("KARTOTEKA"), {QStringLiteral("NR_ID"), QStringLiteral("kwota_money"),
                                                             QStringLiteral("data"), QStringLiteral("data1"),
                                                             QStringLiteral("uwagi")});
    QVERIFY(rows);
    QCOMPARE(rows->size(), 8);
    // The row is found by its key rather than by position, so the order rows returns is not relied
    // on.
    const auto row = std::find_if(rows->cbegin(), rows->cend(), [](const QVariantMap& r) { return r.value("NR_ID") == 31; });
    QVERIFY(row != rows->cend());
    QCOMPARE(row->value(QStringLiteral("kwota_money")).toLongLong(), 15000000LL); // 1500.0000 in ten-thousandths
    QCOMPARE(row->value(QStringLiteral("data")).toString(), QStringLiteral("2015-12-31 00:00:00"));
    QVERIFY(!row->value(QStringLiteral("data1")).isValid()); // NULL
    QCOMPARE(row->value(QStringLiteral("uwagi")).toString(), QString(""));

    // An unknown column makes the whole call fail rather than yield rows without that field, and
    // so does an unknown table. open also refuses the engine-format empty database.
    QVERIFY(!src->rows(QStringLiteral("kartoteka"), {QStringLiteral("nr_id"), QStringLiteral("nie_ma")}));
    QVERIFY(!src->rows(QStringLiteral("nie_ma"), {QStringLiteral("nr_id")}));
    QVERIFY(!AccessRowSource::open(emptyDatabase()));
}

void TestAccessRowSource::accessFilesNeedTheRegisteredReader()
{
    // An empty opener removes the Access reader, so the .mdb fixture cannot be opened until it is
    // registered again.
    registerLegacyOpener({});
    QVERIFY(!openLegacySource(fixture(QStringLiteral("v12_przelewy.mdb"))));
    zarejestruj_odczyt_access();
    QVERIFY(openLegacySource(fixture(QStringLiteral("v12_przelewy.mdb"))));
    // Files of the engine's own format are read without it.
    QVERIFY(openLegacySource(emptyDatabase()));
}

void TestAccessRowSource::importOfContractors_data()
{
    QTest::addColumn<int>("idOld");
    QTest::addColumn<QString>("ulica");
    QTest::addColumn<QString>("rachunek1");
    QTest::addColumn<QStringList>("konta"); // "account|default"
    // The grouped form of an account ends with a blank, as the printed form always has.
    QTest::newRow("whole, with spaces; flat number")
        << 101 << "ul. Piotrkowska 104/12" << "60 1020 1026 0000 0402 0123 4567 "
        << QStringList{"60 1020 1026 0000 0402 0123 4567 |1"};
    QTest::newRow("in parts; apostrophe in the name")
        << 102 << "ul. Długi Targ 7/3" << "31 1050 1445 1000 0023 4567 8901 "
        << QStringList{"31 1050 1445 1000 0023 4567 8901 |1"};
    QTest::newRow("second account the default")
        << 205 << "ul. Wojska Polskiego 1A" << "62 1140 2004 0000 3702 1234 5678 "
        << QStringList{"62 1140 2004 0000 3702 1234 5678 |0", "27 1240 1037 1111 0000 1234 5678 |1"};
    // No account: Rachunek1 stays empty and no bank account row is expected.
    QTest::newRow("no account") << 310 << "ul. Ogińskiego 22" << "" << QStringList{};
    QTest::newRow("26 digits; NULL flat number")
        << 412 << "ul. Przemysłowa 3" << "48 1090 1014 0000 0001 2345 6789 "
        << QStringList{"48 1090 1014 0000 0001 2345 6789 |1"};
}

void TestAccessRowSource::importOfContractors()
{
    QFETCH(int, idOld);
    QFETCH(QString, ulica);
    QFETCH(QString, rachunek1);
    QFETCH(QStringList, konta);

    Baza b;
    // The fixture holds five contractors, and an empty statement list shows the import reported
    // nothing.
    QCOMPARE(b.dw->importuj_kontrahentow_12(fixture(QStringLiteral("v12_przelewy.mdb"))), 5);
    QCOMPARE(b.reporter.statements, QStringList());
    QList<TPrzKth> lista;
    // Exactly one row carries the old key in id_old, while ID1 is a new key given by the current
    // database and differs from the old one.
    QCOMPARE(b.dw->get_przkth_where(lista, QStringLiteral("WHERE id_old = ?"), {idOld}), 1);
    const TPrzKth& k = lista.first();
    QVERIFY(k.ID1 > 0);
    QVERIFY(k.ID1 != idOld);
    QCOMPARE(k.ulica, ulica);
    QCOMPARE(k.Rachunek1, rachunek1);
    // Only this row checks the name, to show the apostrophe comes through the import intact.
    if (idOld == 102)
        QCOMPARE(k.nazwa, QStringLiteral("Kowalski i S'ka Sp. j."));

    QList<TRachBank> rachunki;
    // Ordering by rach_id makes the comparison with konta order-sensitive; each account must also
    // be active.
    b.dw->get_rachbank_where(rachunki, QStringLiteral("WHERE rach_kontrah_id = ? ORDER BY rach_id"),
                             TdataWspolne::RachunkiKontrahentow, {k.ID1});
    QStringList got;
    for (const TRachBank& r : rachunki) {
        // Joined as account|default to match the form of the konta strings in the data rows.
        got << r.rach_rachunek + u'|' + QString::number(r.rach_domyslny);
        QCOMPARE(r.rach_aktywny, 1);
    }
    QCOMPARE(got, konta);
}

void TestAccessRowSource::importOfCompanies()
{
    Baza b;
    // Counted first, since the empty database may already hold rows in my; the import must add
    // exactly two.
    const int before = b.count(QStringLiteral("my"));
    QCOMPARE(b.dw->importuj_firmy_12(fixture(QStringLiteral("v12_przelewy.mdb"))), 2);
    QCOMPARE(b.count(QStringLiteral("my")), before + 2);
    QList<TPrzKth> lista;
    QCOMPARE(b.dw->get_my_where(lista, QStringLiteral("WHERE mskrot = ?"), {QStringLiteral("ŚLUSARSTWO DĄBROWSKI")}), 1);
    QCOMPARE(lista.first().Rachunek1, QStringLiteral("92 1240 1037 1000 0090 1234 5678 "));
    QCOMPARE(lista.first().ulica, QStringLiteral("ul. Św. Gertrudy 9"));
    QList<TRachBank> rachunki;
    QCOMPARE(b.dw->get_rachbank_where(rachunki, QStringLiteral("WHERE rach_kontrah_id = ?"), TdataWspolne::RachunkiFirm,
                                      {lista.first().ID1}),
             1);
    QCOMPARE(rachunki.first().rach_domyslny, 1);
}

void TestAccessRowSource::wrongDatabaseImportsNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QFile f(fixture(QStringLiteral("v12_przelewy.mdb")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray v12 = f.readAll();
    QFile g(fixture(QStringLiteral("empty_not_przdb.mdb")));
    QVERIFY(g.open(QIODevice::ReadOnly));
    QTest::newRow("not a database of this program") << g.readAll();
    // The pages of both tables zeroed: part of the rows would pass for all of them.
    QTest::newRow("damaged pages") << QByteArray(v12).replace(29 * 4096, 4096, QByteArray(4096, '\0'))
                                                     .replace(31 * 4096, 4096, QByteArray(4096, '\0'));
}

void TestAccessRowSource::wrongDatabaseImportsNothing()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("przelewy.mdb"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(content) == content.size());
    f.close();
    Baza b;
    // Counts are taken before both imports. Both imports returning -1 and the counts staying the
    // same show nothing was partly written.
    const int kontrahenci = b.count(QStringLiteral("kontrach"));
    const int firmy = b.count(QStringLiteral("my"));
    QCOMPARE(b.dw->importuj_kontrahentow_12(path), -1);
    QCOMPARE(b.dw->importuj_firmy_12(path), -1);
    QCOMPARE(b.count(QStringLiteral("kontrach")), kontrahenci);
    QCOMPARE(b.count(QStringLiteral("my")), firmy);
}

BLANKOR_TEST_MAIN(TestAccessRowSource)
#include "tst_accessrowsource.moc"
