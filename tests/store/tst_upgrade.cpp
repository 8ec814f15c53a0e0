// The schema upgrade on real files: a database of version 0 and one of version 17 (SQL text
// fixtures in data/) brought to 49, files at 49 and above left alone, and the failure rules
// (a failing statement is reported and counts, a failing key step stops the run silently).
#include "testsupport.h"

#include "bazatestowa.h"
#include "emptydb_support.h"

#include "domain/inifile.h"
#include "domain/programfolder.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/ddltranslate.h"
#include "store/reporter.h"
#include "store/schema.h"
#include "store/sqliteengine.h"
#include "store/upgrade.h"

#include <QCryptographicHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <memory>

namespace {

// Runs the statements of a fixture file (each ends with ";" at the end of a line).
bool runSqlFile(QSqlDatabase& db, const QString& path)
{
    // The file is opened in text mode, so line ends arrive as a bare newline and the split below
    // yields one element per line without its terminator.
    QFile f(path);
    // An unreadable fixture is logged and reported as failure, which turns loadFixture's ok false
    // before any extra statement runs.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning("cannot read %s", qPrintable(path));
        return false;
    }
    QString statement;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (const QString& line : lines) {
        // A line whose trimmed text starts with -- is dropped whole, even in the middle of a
        // statement spread over several lines, so comment lines never reach exec.
        if (line.trimmed().startsWith(QStringLiteral("--")))
            continue;
        // Lines accumulate with their newline kept, so a statement written across lines runs as
        // one text exactly as written.
        statement += line + u'\n';
        // Only a line whose trimmed text ends with ; closes a statement; a ; followed by more text
        // on the same line does not split it.
        if (!line.trimmed().endsWith(u';'))
            continue;
        QSqlQuery q(db);
        // The first failing statement stops the whole file and is logged with the driver's error
        // text; statements already run stay inside the caller's open transaction.
        if (!q.exec(statement)) {
            qWarning("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
            return false;
        }
        // The buffer starts empty for the next statement, so a finished statement is never run
        // twice.
        statement.clear();
    }
    // True only when nothing but whitespace remains: text after the last terminated line would
    // otherwise be lost without notice, so it makes the load fail instead.
    return statement.trimmed().isEmpty();
}

// One program folder with a database and the three modules opened on it.
class TestDatabase {
public:
    // m_tpf is declared before m_folder, so the temporary program folder exists before m_folder is
    // built from its root.
    TestDatabase() : m_folder(m_tpf.root()) {}
    ~TestDatabase()
    {
        // The modules are released before usun_baze_testowa runs on the folder, so none of them
        // still holds the file while it is removed.
        close();
        usun_baze_testowa(m_folder);
    }

    const ProgramFolder& folder() const { return m_folder; }
    // loadFixture, leavesCurrentAndNewerFilesAlone and fileHash all work on this one path.
    QString path() const { return m_folder.defaultDatabasePath(); }

    // A new file from a fixture of data/, then the extra statements.
    bool loadFixture(const QString& fixture, const QStringList& extra = {})
    {
        // A fresh UUID as connection name keeps this short-lived connection apart from the one the
        // modules hold and from any other loader.
        const QString name = QUuid::createUuid().toString();
        bool ok = false;
        {
            // db lives in its own block so that no QSqlDatabase handle remains when removeDatabase
            // runs after the block; Qt warns about a connection still in use otherwise.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            // Create, begin a transaction, then run the fixture: the short-circuit && means a
            // failed open skips everything after it and leaves ok false.
            ok = sqliteengine::open(db, path(), sqliteengine::OpenMode::CreateNew) && db.transaction()
                && runSqlFile(db, QStringLiteral(BLANKOR_TEST_DATA_DIR "/") + fixture);
            // Extra statements run in the same transaction after the fixture; once ok is false
            // each remaining one is skipped, though the loop still walks the list.
            for (const QString& s : extra) {
                QSqlQuery q(db);
                if (ok && !q.exec(s)) {
                    qWarning("%s: %s", qPrintable(s), qPrintable(q.lastError().text()));
                    ok = false;
                }
            }
            // Commit is attempted only when every step succeeded; otherwise ok stays false and the
            // transaction is never committed.
            ok = ok && db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return ok;
    }

    bool open()
    {
        // Each open starts from nothing: old modules are dropped and the reporter emptied, so
        // reporter.statements holds only what happened after this call.
        close();
        reporter.clear();
        // Built in dependency order: the dataset takes the connection and the shared data takes
        // the dataset; close releases them in reverse.
        m_cn = std::make_unique<TGlAdoCn_mod>(m_folder, &reporter);
        m_ds = std::make_unique<TGlAdoDs_mod>(*m_cn, &reporter, m_folder);
        m_dw = std::make_unique<TdataWspolne>(*m_ds);
        // Returns whether the connection module reports a connection, but the modules stay in
        // place even when it is false, which withoutConnectionNothingHappens relies on.
        return m_cn->jest_polaczenie();
    }
    void close()
    {
        // Reverse of construction, so no module outlives one it was given a reference to.
        m_dw.reset();
        m_ds.reset();
        m_cn.reset();
    }

    // Each call builds a new SchemaUpgrade on the modules open now, so it is only valid after
    // open() and before close().
    SchemaUpgrade upgrade() { return SchemaUpgrade(*m_ds, *m_dw, m_folder); }
    TdataWspolne& dw() { return *m_dw; }
    // The connection module's own handle, so queries here see the same database the upgrade has
    // just changed.
    QSqlDatabase db() const { return m_cn->get_glCn(); }

    // The first column of every row, as text.
    QStringList rows(const QString& sql) const
    {
        QSqlQuery q(db());
        // A failing query yields a single row starting with "error: " instead of an empty list, so
        // a failed comparison shows the driver's reason.
        if (!q.exec(sql))
            return {QStringLiteral("error: ") + q.lastError().text()};
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // First column of the first row; an empty result gives "no row", which makes an absent row
    // visible in a comparison rather than an empty string.
    QString value(const QString& sql) const { return rows(sql).value(0, QStringLiteral("no row")); }

    QStringList differencesFromNewDatabase() const
    {
        // Compares the structure the file has now with the one a new database of the same engine
        // kind would get; an empty list means the two match.
        return schema::schemaDifferences(schema::describeDatabase(db()), schema::describeSchema(engine::kindOf(db())));
    }
    bool hasPrimaryKey(const QString& table, const QString& column) const
    {
        // Table and column names match regardless of case; a missing table or column counts as no
        // primary key.
        for (const schema::TableInfo& t : schema::describeDatabase(db())) {
            if (t.name.compare(table, Qt::CaseInsensitive) != 0)
                continue;
            for (const schema::ColumnInfo& c : t.columns) {
                if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                    return c.primaryKey;
            }
        }
        return false;
    }
    QString ini(const QString& section, const QString& key) const
    {
        // Reads ust_przelew.ini in this folder with "(none)" as the fallback, so an absent key can
        // be told apart from an empty value.
        return czytaj_ini(m_folder, QStringLiteral("ust_przelew.ini"), section, key, QStringLiteral("(none)"));
    }

    // Public so tests can read and clear what the modules reported;
    // failingStatementIsReportedAndTheStepCounts shows a failing statement lands in its statements
    // list.
    RecordingReporter reporter;

private:
    TestProgramFolder m_tpf;
    ProgramFolder m_folder;
    std::unique_ptr<TGlAdoCn_mod> m_cn;
    std::unique_ptr<TGlAdoDs_mod> m_ds;
    std::unique_ptr<TdataWspolne> m_dw;
};

// SHA-256 of the whole file; an unreadable file gives an empty array.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// %1 is the accounts table and %2 the owner's key; each row reads bank|account|default, ordered by
// account key, e.g. arg("tb_rachbank").arg(3) lists contractor 3's accounts.
const QString AccountsQuery = QStringLiteral(
    "SELECT rach_wbanku || '|' || rach_rachunek || '|' || rach_domyslny FROM %1 WHERE rach_kontrah_id=%2 ORDER BY rach_id");

} // namespace

// The v0 and v17 databases are upgraded once in initTestCase and shared by the read-only tests;
// every test that changes a database builds its own TestDatabase.
class TestUpgrade : public QObject {
    Q_OBJECT

private:
    // Upgraded once, read by several tests.
    TestDatabase m_v0;
    TestDatabase m_v17;
    // What run() returned in initTestCase, kept so reachesTheSchemaOfANewDatabase can check it per
    // data row.
    int m_v0Result = 0;
    int m_v17Result = 0;

    // Any name other than v0 selects the version 17 database.
    TestDatabase& fixture(const QString& name) { return name == u"v0" ? m_v0 : m_v17; }

private slots:
    // On the server only the steps a database made there can meet are run; the others start
    // from files of older generations.
    void init()
    {
        // init runs before every test function, so on the server engine every test except
        // splitPaymentStepOnAPopulatedFile is skipped here.
        if (test_na_serwerze() && qstrcmp(QTest::currentTestFunction(), "splitPaymentStepOnAPopulatedFile") != 0)
            QSKIP("file engine only");
    }

    void initTestCase()
    {
        // On the server the shared databases are never loaded; the tests that would read them are
        // all skipped by init.
        if (test_na_serwerze())
            return;
        // Settings of an earlier installation: the keys the upgrade does not write stay.
        const ProgramFolder& f = m_v0.folder();
        // Written before the fixture loads so the upgrade meets existing settings: jet and
        // ilosc_kopii must survive unchanged, while bankowy_wydruk_top 9 must end up as 4.
        QVERIFY(zapisz_ini(f, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"), QStringLiteral("jet"), QStringLiteral("0")));
        QVERIFY(zapisz_ini(f, QStringLiteral("ust_przelew.ini"), QStringLiteral("marginesy"), QStringLiteral("bankowy_wydruk_top"), QStringLiteral("9")));
        QVERIFY(zapisz_ini(f, QStringLiteral("ust_przelew.ini"), QStringLiteral("opcje_wydrukow"), QStringLiteral("ilosc_kopii"), QStringLiteral("2")));

        QVERIFY(m_v0.loadFixture(QStringLiteral("v0.sql")));
        QVERIFY(m_v0.open());
        // The starting version is checked before run, and the run's result is only stored, so each
        // later test reports its own failure.
        QCOMPARE(m_v0.upgrade().version(), 0);
        m_v0Result = m_v0.upgrade().run();

        QVERIFY(m_v17.loadFixture(QStringLiteral("v17.sql")));
        QVERIFY(m_v17.open());
        QCOMPARE(m_v17.upgrade().version(), 17);
        m_v17Result = m_v17.upgrade().run();
    }

    void reachesTheSchemaOfANewDatabase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("from version 0") << QStringLiteral("v0");
        QTest::newRow("from version 17") << QStringLiteral("v17");
    }
    void reachesTheSchemaOfANewDatabase()
    {
        QFETCH(QString, name);
        TestDatabase& d = fixture(name);
        // run() returns the version it reached, which must be the target from both starting
        // points.
        QCOMPARE(name == u"v0" ? m_v0Result : m_v17Result, SchemaUpgrade::TargetVersion);
        QCOMPARE(d.upgrade().version(), SchemaUpgrade::TargetVersion);
        // An empty list means no statement failed during the whole run.
        QCOMPARE(d.reporter.statements, QStringList());
        QCOMPARE(d.differencesFromNewDatabase(), QStringList());
        // The next start has nothing left to do.
        SchemaUpgrade again = d.upgrade();
        // A second run on an already upgraded file still returns the target and adds nothing.
        QCOMPARE(again.run(), SchemaUpgrade::TargetVersion);
        QCOMPARE(again.addedColumns(), QStringList());
    }

    void addsOnlyTheColumnNoStepAdds()
    {
        TestDatabase d;
        QVERIFY(d.loadFixture(QStringLiteral("v0.sql")));
        QVERIFY(d.open());
        SchemaUpgrade u = d.upgrade();
        QCOMPARE(u.run(), SchemaUpgrade::TargetVersion);
        // addedColumns holds what run added beyond its numbered steps, as table.column; from
        // version 0 that is exactly this one entry.
        QCOMPARE(u.addedColumns(), QStringList{QStringLiteral("tb_profilexp.prof_maks_w_pliku")});
    }

    void keepsADatabasePathAlreadySet()
    {
        // Step 3 records the default only where no path was set: the file open now is the
        // user's, and pointing elsewhere would hide its data at the next start.
        TestDatabase d;
        // The path written before loading names this very file.
        QVERIFY(zapisz_ini(d.folder(), QStringLiteral("ust_przelew.ini"), QStringLiteral("program"),
                           QStringLiteral("sciezka_bazy"), d.path()));
        QVERIFY(d.loadFixture(QStringLiteral("v0.sql")));
        QVERIFY(d.open());
        // Rewritten after open, so the upgrade meets a path that is set and differs from the open
        // file, and must leave it as it is.
        QVERIFY(zapisz_ini(d.folder(), QStringLiteral("ust_przelew.ini"), QStringLiteral("program"),
                           QStringLiteral("sciezka_bazy"), QStringLiteral("/elsewhere/przDB.mdb")));
        QCOMPARE(d.upgrade().run(), SchemaUpgrade::TargetVersion);
        QCOMPARE(czytaj_ini(d.folder(), QStringLiteral("ust_przelew.ini"), QStringLiteral("program"), QStringLiteral("sciezka_bazy")),
                 QStringLiteral("/elsewhere/przDB.mdb"));
    }

    void createsTablesAnOlderFileLacks()
    {
        // A file of the 2010 generation carries no invoicing tables.
        TestDatabase d;
        // The two tables are dropped inside the fixture's transaction, giving a version 17 file
        // without them.
        QVERIFY(d.loadFixture(QStringLiteral("v17.sql"), {QStringLiteral("DROP TABLE tb_doksp_pos"), QStringLiteral("DROP TABLE tb_tow")}));
        QVERIFY(d.open());
        SchemaUpgrade u = d.upgrade();
        QCOMPARE(u.run(), SchemaUpgrade::TargetVersion);
        // A whole missing table appears in addedColumns under its bare name.
        QVERIFY(u.addedColumns().contains(QStringLiteral("tb_doksp_pos")));
        QVERIFY(u.addedColumns().contains(QStringLiteral("tb_tow")));
        QCOMPARE(d.differencesFromNewDatabase(), QStringList());
    }

    void keepsRowsAndFillsNewColumns_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // Fixture names and SQL given as char literals become QString through the lambda's
        // parameters.
        auto row = [](const char* tag, const QString& fixture, const QString& sql, const QString& expected) {
            QTest::newRow(tag) << fixture << sql << expected;
        };
        // Matches only text of the exact form YYYY-MM-DD HH:MM:SS, so the audit columns must hold
        // a full timestamp, not a bare date.
        const QString stamp = QStringLiteral(
            "GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'");

        row("v0 transfers", "v0", "SELECT count(*) FROM kartoteka", "3");
        row("v0 contractors", "v0", "SELECT count(*) FROM kontrach", "5");
        row("v0 companies", "v0", "SELECT count(*) FROM my", "2");
        row("v0 groups", "v0", "SELECT count(*) FROM tb_kanaltree", "2");
        row("v0 currencies", "v0", "SELECT count(*) FROM waluty", "2");
        row("v0 vat rates", "v0", "SELECT count(*) FROM tb_svat", "2");
        row("v0 seller", "v0", "SELECT firma_nazwa FROM tb_firma", QStringLiteral("Moja Firma Żółć"));
        row("v0 markers without number 0", "v0", "SELECT count(*) FROM opis_znacznikow", "6");
        row("v0 marker text", "v0", "SELECT opis_znacznika FROM opis_znacznikow WHERE kategoria_znacznika=1 AND nr_znacznika=3",
            QStringLiteral("Zapłacone"));
        row("v0 zus account 3 added", "v0", "SELECT konto_zus || ' ' || opis_konta FROM konta_zus WHERE nr_id=3",
            "68101010230000261395400000 68-FEP");
        row("v0 zus accounts", "v0", "SELECT count(*) FROM konta_zus", "4");
        row("v0 version row", "v0", "SELECT ver_id || ',' || ver_nbint FROM tb_verdb", "1,50");
        row("v0 name with apostrophe", "v0", "SELECT nazwa FROM kontrach WHERE ID1=2", "Beta i S'ka");
        row("v0 polish letters", "v0", "SELECT nazwa FROM kontrach WHERE ID1=3", QStringLiteral("Gamma Łódź"));
        row("v0 contractor marker", "v0", "SELECT znacznik FROM kontrach WHERE ID1=1", "2");
        // Amounts are compared as the integers stored in the column.
        row("v0 discount", "v0", "SELECT rabat FROM kontrach WHERE ID1=1", "50000");
        row("v0 old account columns stay", "v0", "SELECT Rachunek2 FROM kontrach WHERE ID1=3", "33 1140 0000 0000 0000 0000 0032");
        row("v0 amount", "v0", "SELECT kwota_money FROM kartoteka WHERE nr_id=1", "12345000");
        row("v0 date", "v0", "SELECT data FROM kartoteka WHERE nr_id=1", "2016-03-01");
        row("v0 zus transfer", "v0", "SELECT zus_nipplatnik || zus_typwplaty FROM kartoteka WHERE nr_id=2", "5830000001S");
        // IS NOT 0 also counts NULL, so a result of 0 shows every row holds 0 and none was left
        // NULL.
        row("v0 tax office flag", "v0", "SELECT count(*) FROM kartoteka WHERE us_podatkowy_clo IS NOT 0", "0");
        row("v0 consent columns", "v0",
            "SELECT count(*) FROM kontrach WHERE giodo_zgoda_udostepnianie IS NOT 0 OR giodo_zgoda_przetwarzanie IS NOT 0 "
            "OR giodo_zd_nazwa IS NOT '' OR giodo_zd_adres IS NOT '' OR giodo_zd_kod_poczt IS NOT '' "
            "OR giodo_zd_miejscowosc IS NOT ''",
            "0");
        // Unlike the columns around it, to_wyciac stays NULL in all five contractors.
        row("v0 column never filled", "v0", "SELECT count(*) FROM kontrach WHERE to_wyciac IS NULL", "5");
        row("v0 contractor audit", "v0",
            QStringLiteral("SELECT count(*) FROM kontrach WHERE edytowal='Admin' AND dodal='Admin' "
                           "AND data_dodania %1 AND data_edycji %1").arg(stamp),
            "5");
        row("v0 transfer audit", "v0",
            QStringLiteral("SELECT count(*) FROM kartoteka WHERE edytowal='Admin' AND dodal='Admin' "
                           "AND data_dodania %1 AND data_edycji %1").arg(stamp),
            "3");
        // Each of the new account columns must hold its default in every row of both tables; IS
        // NOT also catches NULL, and rach_aktywny must be 1.
        for (const char* t : {"tb_rachbank", "tb_rachbank_my"}) {
            QTest::addRow("v0 account columns of %s", t)
                << QStringLiteral("v0")
                << QStringLiteral("SELECT count(*) FROM %1 WHERE rach_zus IS NOT 0 OR rach_zus_domyslny IS NOT 0 "
                                  "OR rach_opis IS NOT '' OR rach_aktywny IS NOT 1 OR rach_flaga IS NOT 0 "
                                  "OR rach_kth_adres_ulica IS NOT '' OR rach_kth_adres_kodp IS NOT '' "
                                  "OR rach_kth_adres_miejscowosc IS NOT '' OR rach_kth_adres_skrot IS NOT '' "
                                  "OR rach_kth_nazwa IS NOT '' OR rach_tytulem IS NOT '' OR rach_tytulemcd IS NOT ''")
                       .arg(QString::fromLatin1(t))
                << QStringLiteral("0");
        }
        // The ordered subquery fixes name order for group_concat; each counter is the row count
        // plus one: five contractor accounts (1+1+2+0+1 in movesAccounts) give 6, two company
        // accounts 3, one user 2.
        row("v0 account counters", "v0",
            "SELECT group_concat(tb_nazwa || '=' || tb_nr, ' ') FROM (SELECT * FROM tb_key "
            "WHERE tb_nazwa IN ('tb_rachbank', 'tb_rachbank_my', 'tb_uzytkownicy') ORDER BY tb_nazwa)",
            "tb_rachbank=6 tb_rachbank_my=3 tb_uzytkownicy=2");
        // Counters the account move does not concern keep the fixture's value.
        row("v0 other counters untouched", "v0", "SELECT tb_nr FROM tb_key WHERE tb_nazwa='kontrach'", "6");

        row("v17 transfers", "v17", "SELECT count(*) FROM kartoteka", "2");
        row("v17 remark", "v17", "SELECT uwagi_tekst FROM kartoteka WHERE nr_id=1", QStringLiteral("opłacone"));
        row("v17 settlement", "v17", "SELECT rozliczony || ',' || kwota_rozliczenia FROM kartoteka WHERE nr_id=1", "1,2500000");
        row("v17 transfer audit", "v17", "SELECT count(*) FROM kartoteka WHERE edytowal='Admin' AND dodal='Admin'", "2");
        row("v17 contractor", "v17", "SELECT nazwa FROM kontrach WHERE ID1=2", QStringLiteral("Sigma 'Świt'"));
        // ifnull shows NULL as text, so the existing profile must keep prof_maks_w_pliku NULL
        // rather than receive a default.
        row("v17 export profile", "v17",
            "SELECT prof_nazwa || '|' || prof_elixir0_seppol || '|' || ifnull(prof_maks_w_pliku, 'NULL') FROM tb_profilexp",
            "Elixir PKO|,|NULL");
        row("v17 title", "v17", "SELECT slow_tytulem FROM tb_slowtyt WHERE slow_id=1", "Czynsz");
        row("v17 zus accounts", "v17", "SELECT count(*) FROM konta_zus", "4");
        row("v17 markers", "v17", "SELECT count(*) FROM opis_znacznikow", "2");
        // The split-payment columns get 0 or empty text in both existing transfers.
        row("v17 split payment filled", "v17",
            "SELECT count(*) FROM kartoteka WHERE mpp=0 AND mpp_kwota_vat=0 AND mpp_nip='' AND mpp_nr_faktury=''", "2");
        row("v17 users", "v17", "SELECT uz_id || ' ' || uz_login || ' ' || uz_aktywny FROM tb_uzytkownicy", "1 Admin 1");
    }
    void keepsRowsAndFillsNewColumns()
    {
        QFETCH(QString, name);
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(fixture(name).value(sql), expected);
    }

    void createsTheAdminUser()
    {
        QCOMPARE(m_v0.value(QStringLiteral("SELECT count(*) FROM tb_uzytkownicy")), QStringLiteral("1"));
        const TUzytkownicy admin = m_v0.dw().get_uzytkownik_for_id(1);
        QCOMPARE(admin.uz_login, QStringLiteral("Admin"));
        QCOMPARE(admin.uz_aktywny, 1);
        // The created Admin has an empty password: the empty string passes the check and "admin"
        // does not.
        QVERIFY(TdataWspolne::sprawdz_haslo(admin, QString(), Qt::CaseInsensitive));
        QVERIFY(!TdataWspolne::sprawdz_haslo(admin, QStringLiteral("admin"), Qt::CaseInsensitive));
    }

    void movesAccounts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("owner");
        QTest::addColumn<QStringList>("accounts"); // bank|account|default, in key order

        const QString k = QStringLiteral("tb_rachbank"), m = QStringLiteral("tb_rachbank_my");
        // Row names give which old account slots held data and which slot the default flag named
        // (0 the first, 1 the second); a moved row is default only if its slot is the one named.
        QTest::newRow("first only, default 0") << "v0" << k << 1 << QStringList{"PKO BP|11 1020 0000 0000 0000 0000 0001|1"};
        QTest::newRow("second only, default 1") << "v0" << k << 2 << QStringList{"|22 1140 0000 0000 0000 0000 0002|1"};
        QTest::newRow("both, default 0")
            << "v0" << k << 3
            << QStringList{QStringLiteral("Bank Śląski|33 1050 0000 0000 0000 0000 0031|1"), "mBank|33 1140 0000 0000 0000 0000 0032|0"};
        // A contractor whose slots are all blank gets no account rows.
        QTest::newRow("blanks only") << "v0" << k << 4 << QStringList{};
        // A slot holding only a bank name still moves; the flag names the empty first slot, so the
        // moved row is not default.
        QTest::newRow("second bank name only, default 0") << "v0" << k << 5 << QStringList{"ING||0"};
        QTest::newRow("company, both, default 1")
            << "v0" << m << 1
            << QStringList{"PKO BP|44 1020 0000 0000 0000 0000 0041|0", "Pekao|44 1240 0000 0000 0000 0000 0042|1"};
        QTest::newRow("company without accounts") << "v0" << m << 2 << QStringList{};
        QTest::newRow("v17 both, default 1")
            << "v17" << k << 1
            << QStringList{"PKO BP|61 1020 0000 0000 0000 0000 0011|0", "BZ WBK|61 1090 0000 0000 0000 0000 0012|1"};
        QTest::newRow("v17 first only") << "v17" << k << 2 << QStringList{"Millennium|62 1160 0000 0000 0000 0000 0021|1"};
        QTest::newRow("v17 company") << "v17" << m << 1 << QStringList{"PKO BP|63 1020 0000 0000 0000 0000 0031|1"};
    }
    void movesAccounts()
    {
        QFETCH(QString, name);
        QFETCH(QString, table);
        QFETCH(int, owner);
        QFETCH(QStringList, accounts);
        // arg fills %1 before %2, so the table name goes in first and then the owner key.
        QCOMPARE(fixture(name).rows(AccountsQuery.arg(table).arg(owner)), accounts);
    }

    void writesTheSettingsFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QString none = QStringLiteral("(none)");
        // From version 0 the upgrade records the folder's default path and the margin and colour
        // keys below; the top margin of 9 written in initTestCase becomes 4.
        QTest::newRow("database path") << "v0" << "program" << "sciezka_bazy" << m_v0.folder().defaultDatabasePath();
        QTest::newRow("bank top replaced") << "v0" << "marginesy" << "bankowy_wydruk_top" << "4";
        QTest::newRow("bank left") << "v0" << "marginesy" << "bankowy_wydruk_left" << "20";
        QTest::newRow("postal top") << "v0" << "marginesy" << "pocztowy_wydruk_top" << "4";
        QTest::newRow("postal left") << "v0" << "marginesy" << "pocztowy_wydruk_left" << "1";
        QTest::newRow("zus top") << "v0" << "marginesy" << "zus_wydruk_top" << "4";
        QTest::newRow("zus left") << "v0" << "marginesy" << "zus_wydruk_left" << "20";
        QTest::newRow("tax top") << "v0" << "marginesy" << "us_wydruk_top" << "4";
        QTest::newRow("tax left") << "v0" << "marginesy" << "us_wydruk_left" << "20";
        QTest::newRow("zus underprint") << "v0" << "kolory" << "zus_poddruk_mmrrrr" << "1";
        // Keys written in initTestCase that the upgrade does not touch keep their values.
        QTest::newRow("other key of the section kept") << "v0" << "program" << "jet" << "0";
        QTest::newRow("other section kept") << "v0" << "opcje_wydrukow" << "ilosc_kopii" << "2";
        // From version 17 none of these keys is written, so each reads as the "(none)" fallback.
        QTest::newRow("v17: no path") << "v17" << "program" << "sciezka_bazy" << none;
        QTest::newRow("v17: no margins") << "v17" << "marginesy" << "bankowy_wydruk_top" << none;
        QTest::newRow("v17: no colours") << "v17" << "kolory" << "zus_poddruk_mmrrrr" << none;
    }
    void writesTheSettingsFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(fixture(name).ini(section, key), expected);
    }

    // A file at 50 or newer is not changed; a file at 50 still gets a column it lacks.
    void leavesCurrentAndNewerFilesAlone_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("dropColumn");
        QTest::addColumn<int>("reached");
        QTest::addColumn<bool>("unchanged");
        // Columns: starting version, whether prof_maks_w_pliku is dropped first, the version run
        // must return, and whether the file must stay byte for byte as it was.
        QTest::newRow("50") << 50 << false << 50 << true;
        QTest::newRow("51") << 51 << false << 51 << true;
        // At 51 even a missing column is left missing; only at 50 is it restored, which changes
        // the file.
        QTest::newRow("51 without a current column") << 51 << true << 51 << true;
        QTest::newRow("50 without a current column") << 50 << true << 50 << false;
    }
    void leavesCurrentAndNewerFilesAlone()
    {
        QFETCH(int, version);
        QFETCH(bool, dropColumn);
        QFETCH(int, reached);
        QFETCH(bool, unchanged);

        TestDatabase d;
        // Starts from the empty database, sets its version and maybe drops the column, then closes
        // so the hash is taken of the file at rest.
        QVERIFY(copyEmptyDatabase(d.path()));
        QVERIFY(d.open());
        QSqlQuery q(d.db());
        QVERIFY(q.exec(QStringLiteral("UPDATE tb_verdb SET ver_nbint=%1").arg(version)));
        if (dropColumn)
            QVERIFY(q.exec(QStringLiteral("ALTER TABLE tb_profilexp DROP COLUMN prof_maks_w_pliku")));
        // finish releases the query's result before close, so the connection is not closed under
        // an active statement.
        q.finish();
        d.close();
        const QByteArray before = fileHash(d.path());

        // Reopening builds new modules and clears the reporter, so only the upgrade's reports are
        // checked.
        QVERIFY(d.open());
        SchemaUpgrade u = d.upgrade();
        QCOMPARE(u.run(), reached);
        QCOMPARE(d.reporter.statements, QStringList());
        QCOMPARE(u.addedColumns().isEmpty(), unchanged);
        // The stored version is not rewritten, even when the column is added at 50.
        QCOMPARE(d.value(QStringLiteral("SELECT ver_nbint FROM tb_verdb")), QString::number(version));
        if (!unchanged)
            QCOMPARE(d.differencesFromNewDatabase(), QStringList());
        d.close();
        // Hashes are taken after close, so any write the upgrade made to the file shows up as a
        // different hash.
        QCOMPARE(fileHash(d.path()) == before, unchanged);
    }

    // A populated file of the previous version gains the split-payment columns with their
    // defaults; its transfers read and save through the record access as before.
    void splitPaymentStepOnAPopulatedFile()
    {
        TestDatabase d;
        // przygotuj_baze_testowa gives a current file; the statements below set it back to version
        // 46.
        QVERIFY(przygotuj_baze_testowa(d.folder()));
        QVERIFY(d.open());
        {
            QSqlQuery q(d.db());
            // The columns and the two tables that later steps create are removed, so those steps
            // have real work to do.
            for (const char* c : {"mpp", "mpp_kwota_vat", "mpp_nip", "mpp_nr_faktury", "wl_stan", "wl_opis", "wl_request_id"})
                QVERIFY(q.exec(QStringLiteral("ALTER TABLE kartoteka DROP COLUMN %1").arg(QLatin1String(c))));
            QVERIFY(q.exec(QStringLiteral("DROP TABLE tb_faktury_ksef")));
            QVERIFY(q.exec(QStringLiteral("DROP TABLE tb_ksef_pobieranie")));
            QVERIFY(q.exec(QStringLiteral("UPDATE tb_verdb SET ver_nbint=46")));
            // Three transfers inserted without the dropped columns, amounts 1000000, 2000000 and
            // 3000000, so the upgrade must fill rows that already exist.
            for (int i = 1; i <= 3; ++i)
                QVERIFY(q.exec(QStringLiteral("INSERT INTO kartoteka (nr_id, dost_nazwa, kwota_money) VALUES (%1, 'K%1', %2)").arg(i).arg(i * 1000000)));
        }
        QCOMPARE(d.upgrade().run(), SchemaUpgrade::TargetVersion);
        QCOMPARE(d.reporter.statements, QStringList());
        QCOMPARE(d.differencesFromNewDatabase(), QStringList());
        // All three existing rows get the defaults.
        QCOMPARE(d.value(QStringLiteral("SELECT count(*) FROM kartoteka WHERE mpp=0 AND mpp_kwota_vat=0 "
                                        "AND mpp_nip='' AND mpp_nr_faktury=''")),
                 QStringLiteral("3"));

        // A round trip through the shared data module: read transfer 2, set the split-payment
        // fields, save, and read them back unchanged.
        TPrzelew p = d.dw().get_przelew_for_id(2);
        QCOMPARE(p.dost_nazwa, QStringLiteral("K2"));
        QCOMPARE(p.mpp, 0);
        p.mpp = 1;
        p.mpp_kwota_vat = Money::fromUnits(23);
        p.mpp_nip = QStringLiteral("7831916366");
        p.mpp_nr_faktury = QStringLiteral("FV 1/12/2026");
        QVERIFY(d.dw().save_przelew_data(p));
        const TPrzelew again = d.dw().get_przelew_for_id(2);
        QCOMPARE(again.mpp, 1);
        QCOMPARE(again.mpp_kwota_vat, Money::fromUnits(23));
        QCOMPARE(again.mpp_nip, QStringLiteral("7831916366"));
        QCOMPARE(again.mpp_nr_faktury, QStringLiteral("FV 1/12/2026"));
    }

    // A populated file of the previous version gains the register of received invoices, keyed
    // by the invoice's key and, once more, by the seller's NIP and the invoice's number.
    void registerOfReceivedInvoicesStep()
    {
        TestDatabase d;
        QVERIFY(przygotuj_baze_testowa(d.folder()));
        QVERIFY(d.open());
        {
            QSqlQuery q(d.db());
            QVERIFY(q.exec(QStringLiteral("DROP TABLE tb_faktury_ksef")));
            QVERIFY(q.exec(QStringLiteral("DROP TABLE tb_ksef_pobieranie")));
            // Back to version 48 with the two newest tables gone and one transfer in place.
            QVERIFY(q.exec(QStringLiteral("UPDATE tb_verdb SET ver_nbint=48")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO kartoteka (nr_id, dost_nazwa) VALUES (1, 'K1')")));
        }
        QCOMPARE(d.upgrade().run(), SchemaUpgrade::TargetVersion);
        QCOMPARE(d.reporter.statements, QStringList());
        QCOMPARE(d.differencesFromNewDatabase(), QStringList());
        QCOMPARE(d.value(QStringLiteral("SELECT count(*) FROM tb_faktury_ksef")), QStringLiteral("0"));
        QSqlQuery q(d.db());
        // Seller NIP and number are the same in every insert; only fk_klucz varies.
        const QString insert = QStringLiteral("INSERT INTO tb_faktury_ksef (fk_klucz, fk_sprzedawca_nip, fk_numer) VALUES ('%1', '5261040828', 'FV/1')");
        QVERIFY(q.exec(insert.arg(QStringLiteral("5261040828-20260115-0A1B2C3D4E5F-1A"))));
        // A different key with the same seller NIP and number is refused, so a second unique rule
        // covers those two columns.
        QVERIFY(!q.exec(insert.arg(QStringLiteral("5261040828/FV/1"))));
        // Repeating the first insert is refused as well: its key and its NIP and number are both
        // taken.
        QVERIFY(!q.exec(insert.arg(QStringLiteral("5261040828-20260115-0A1B2C3D4E5F-1A"))));
    }

    // A file of the previous version gains where each own company's KSeF download starts, one
    // row a company.
    void ksefDownloadPointStep()
    {
        TestDatabase d;
        QVERIFY(przygotuj_baze_testowa(d.folder()));
        QVERIFY(d.open());
        {
            QSqlQuery q(d.db());
            QVERIFY(q.exec(QStringLiteral("DROP TABLE tb_ksef_pobieranie")));
            // Version 49 lacking only tb_ksef_pobieranie.
            QVERIFY(q.exec(QStringLiteral("UPDATE tb_verdb SET ver_nbint=49")));
        }
        QCOMPARE(d.upgrade().run(), SchemaUpgrade::TargetVersion);
        QCOMPARE(d.reporter.statements, QStringList());
        QCOMPARE(d.differencesFromNewDatabase(), QStringList());
        // The shared data module can store a download point for company 1 in the new table.
        QVERIFY(d.dw().set_punkt_ksef(1, QStringLiteral("{}")));
        QSqlQuery q(d.db());
        // A second row for company 1 is refused, so the table holds at most one row per company.
        QVERIFY(!q.exec(QStringLiteral("INSERT INTO tb_ksef_pobieranie (kp_my_id, kp_punkt) VALUES (1, '')")));
    }

    void failingStatementIsReportedAndTheStepCounts()
    {
        TestDatabase d;
        // The extra row takes key 3 in konta_zus, which a step later inserts with its own values.
        QVERIFY(d.loadFixture(QStringLiteral("v0.sql"),
                              {QStringLiteral("INSERT INTO konta_zus VALUES (3, '68101010230000261395400000', 'stary opis')")}));
        QVERIFY(d.open());
        QCOMPARE(d.upgrade().run(), SchemaUpgrade::TargetVersion);
        // The clashing insert is reported by its parameterised text, the run still reaches the
        // target, and the row already there keeps its own description.
        QCOMPARE(d.reporter.statements,
                 QStringList{QStringLiteral("INSERT INTO konta_zus(nr_id,konto_zus,opis_konta) VALUES (?,?,?)")});
        QCOMPARE(d.value(QStringLiteral("SELECT opis_konta FROM konta_zus WHERE nr_id=3")), QStringLiteral("stary opis"));
        QCOMPARE(d.differencesFromNewDatabase(), QStringList());
    }

    void versionTableWithoutRowStartsAtTheFirstStep()
    {
        TestDatabase d;
        // An empty tb_verdb is created beside the version 0 data.
        QVERIFY(d.loadFixture(QStringLiteral("v0.sql"),
                              {QStringLiteral("CREATE TABLE tb_verdb (ver_id INTEGER PRIMARY KEY, ver_nbint INTEGER)")}));
        QVERIFY(d.open());
        // With the table present but holding no row, version() reports -2.
        QCOMPARE(d.upgrade().version(), -2);
        QCOMPARE(d.upgrade().run(), SchemaUpgrade::TargetVersion);
        // Step 1 finds its table there already, and still writes the row.
        QCOMPARE(d.reporter.statements.size(), 1);
        // The one reported failure is step 1's CREATE TABLE, since the table already exists.
        QVERIFY(d.reporter.statements.first().startsWith(QStringLiteral("CREATE TABLE tb_verdb")));
        // The row is written anyway, ending at key 1 and version 50, as on the plain v0 fixture.
        QCOMPARE(d.value(QStringLiteral("SELECT ver_id || ',' || ver_nbint FROM tb_verdb")), QStringLiteral("1,50"));
        QCOMPARE(d.differencesFromNewDatabase(), QStringList());
    }

    void duplicateKeysStopTheRunBeforeStep10()
    {
        TestDatabase d;
        // A second contractor with ID1 3, a key the v0 fixture already uses.
        QVERIFY(d.loadFixture(QStringLiteral("v0.sql"),
                              {QStringLiteral("INSERT INTO kontrach (ID1, skrot, nazwa) VALUES (3, 'DUPLIKAT', 'Duplikat')")}));
        QVERIFY(d.open());
        // run stops and reports 9, and the stored version is 9 too, without a single reported
        // statement.
        QCOMPARE(d.upgrade().run(), 9);
        QCOMPARE(d.upgrade().version(), 9);
        QCOMPARE(d.reporter.statements, QStringList());
        // All six rows remain, ID1 has no primary key, and only one schema object's name starts
        // with kontrach, so no copy of the table was left behind.
        QCOMPARE(d.value(QStringLiteral("SELECT count(*) FROM kontrach")), QStringLiteral("6"));
        QVERIFY(!d.hasPrimaryKey(QStringLiteral("kontrach"), QStringLiteral("ID1")));
        QCOMPARE(d.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'kontrach%'")), QStringLiteral("1"));

        // Once the duplicate is gone the next start carries on with step 10.
        QVERIFY(QSqlQuery(d.db()).exec(QStringLiteral("DELETE FROM kontrach WHERE skrot='DUPLIKAT'")));
        // A new run on the same modules continues from version 9.
        QCOMPARE(d.upgrade().run(), SchemaUpgrade::TargetVersion);
        QCOMPARE(d.reporter.statements, QStringList());
        QVERIFY(d.hasPrimaryKey(QStringLiteral("kontrach"), QStringLiteral("ID1")));
        QCOMPARE(d.value(QStringLiteral("SELECT count(*) FROM kontrach")), QStringLiteral("5"));
        // The ID1 3 row that remains is the fixture's own.
        QCOMPARE(d.value(QStringLiteral("SELECT nazwa FROM kontrach WHERE ID1=3")), QStringLiteral("Gamma Łódź"));
        QCOMPARE(d.differencesFromNewDatabase(), QStringList());
    }

    void withoutConnectionNothingHappens()
    {
        TestDatabase d; // no database file
        // open returns false but leaves the modules in place, so upgrade() still has objects to
        // work on.
        QVERIFY(!d.open());
        // Whatever the failed open reported is discarded, so only the upgrade's reports are
        // checked.
        d.reporter.clear();
        // Without a connection run returns -2, the value version() gives for a version table
        // without a row.
        QCOMPARE(d.upgrade().run(), -2);
        QCOMPARE(d.reporter.statements, QStringList());
        // Not even the settings file is created.
        QVERIFY(!QFile::exists(d.folder().path(QStringLiteral("ust_przelew.ini"))));
    }

    void translatesAccessStatements_data()
    {
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("engine");
        // A null expected string means the statement is dropped entirely; widening a text column
        // has nothing to run.
        QTest::newRow("widening a text column: nothing to run")
            << "ALTER TABLE kartoteka  ALTER COLUMN [dost_skrot] text(155)" << QString();
        // integer1 becomes INTEGER.
        QTest::newRow("add column, byte")
            << "ALTER TABLE kartoteka  ADD COLUMN rozliczony integer1" << "ALTER TABLE kartoteka  ADD COLUMN rozliczony INTEGER";
        // time becomes TEXT, and the spacing and brackets around names stay exactly as written.
        QTest::newRow("add column, date-time, spacing kept")
            << " ALTER TABLE [kontrach]  ADD COLUMN  [data_dodania]  time  null"
            << " ALTER TABLE [kontrach]  ADD COLUMN  [data_dodania]  TEXT  null";
        // integer and money become INTEGER; date, memo and text(n) become TEXT with the length
        // dropped.
        QTest::newRow("create table")
            << "CREATE TABLE [t] ([id]    integer not null primary key, [kw] money, [d] date, [m] memo null, [s] text(150)  )"
            << "CREATE TABLE [t] ([id]    INTEGER not null primary key, [kw] INTEGER, [d] TEXT, [m] TEXT null, [s] TEXT  )";
        QTest::newRow("other statements unchanged")
            << " UPDATE kartoteka set  us_podatkowy_clo=? " << " UPDATE kartoteka set  us_podatkowy_clo=? ";
    }
    void translatesAccessStatements()
    {
        QFETCH(QString, access);
        QFETCH(QString, engine);
        const QString got = accessDdlToEngine(access);
        // Null-ness is compared first because QString equality treats a null and an empty string
        // as equal, so the comparison below cannot tell a dropped statement from an empty one.
        QCOMPARE(got.isNull(), engine.isNull());
        QCOMPARE(got, engine);
    }
};

BLANKOR_TEST_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
