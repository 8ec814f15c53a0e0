// Moving the database file to a PostgreSQL server: a small database written by the program
// comes back from the server value for value, older files are upgraded on the way (the file
// itself untouched), and a target that is not empty or a file that cannot be copied leave the
// server as it was. Needs the test server (BLANKOR_TEST_PG); each case gets a database of its
// own there.
#include "testsupport.h"

#include "bazatestowa.h"
#include "blankorcli.h"

#include "domain/inifile.h"
#include "domain/programfolder.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/engine.h"
#include "store/kopiabazy.h"
#include "store/reporter.h"
#include "store/schema.h"

#include <QCryptographicHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

// Tests that copying the program's SQLite database file to a PostgreSQL server reproduces it, and
// that refused or failed copies change neither side. Each case builds its source file in one of
// two ways: through the program's own modules (`Program`), or by running raw SQL on the file
// (`wykonaj_na_pliku`). It also gets a fresh target database from `BazaSerwera`, which creates and
// drops it through one admin connection shared by all cases. After `kopiuj_baze_na_serwer` runs,
// results are checked against the returned comparison and report, against direct queries on the
// server, and against a SHA-256 of the file taken before the copy.
const QString Admin = QStringLiteral("kopiabazy_admin");

QString adres_testowy()
{
    // The address is trimmed, so a variable holding only spaces counts as unset and `initTestCase`
    // skips every case. `BazaSerwera` reuses this address with only its path replaced.
    return qEnvironmentVariable("BLANKOR_TEST_PG").trimmed();
}

QByteArray skrot_pliku(const QString& path)
{
    // When the file cannot be opened the result is an empty byte array, so for a file that does
    // not exist the before and after hashes are both empty and still compare equal.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Statements run straight on a database file, as an older program or another tool left it.
bool wykonaj_na_pliku(const QString& path, const QStringList& statements)
{
    const QString name = QStringLiteral("kopiabazy_plik");
    bool ok = true;
    {
        // The inner braces end the life of this handle and its queries before `removeDatabase`,
        // which Qt requires for a connection to be removed without it still being in use. Opening
        // a path that does not exist makes SQLite create the file there.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        for (const QString& s : statements) {
            QSqlQuery q(db);
            // After the first failure (or a failed open) `ok` stays false and later statements are
            // not run. The loop still walks them but only builds unused queries.
            if (ok && !q.exec(s)) {
                qWarning("%s: %s", qPrintable(s), qPrintable(q.lastError().text()));
                ok = false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// The statements of an SQL fixture of data/ (each ends with ";" at the end of a line).
QStringList instrukcje_z_pliku(const QString& name)
{
    QFile f(QStringLiteral(BLANKOR_TEST_DATA_DIR "/") + name);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("no fixture ") + name};
    QStringList out;
    QString statement;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        // Only whole-line comments are skipped; a "--" after SQL on the same line stays in the
        // statement.
        if (line.trimmed().startsWith(QStringLiteral("--")))
            continue;
        statement += line + u'\n';
        // Lines accumulate until one ends with ";". For example, "CREATE TABLE a (", "x INT", ");"
        // gives one statement of three lines. Text after the last ";" is never added to the
        // result.
        if (line.trimmed().endsWith(u';')) {
            out << statement;
            statement.clear();
        }
    }
    return out;
}

// An empty database on the test server, dropped again when the case ends.
class BazaSerwera {
public:
    BazaSerwera()
    {
        static int licznik = 0;
        // The process id plus a counter shared by all instances keeps names apart between cases
        // and between test runs in parallel. For example, pid 4242 in its second case gives
        // "h1_kopia_4242_2".
        m_nazwa = QStringLiteral("h1_kopia_%1_%2").arg(QCoreApplication::applicationPid()).arg(++licznik);
        QUrl u(adres_testowy());
        // Only the path of the URL changes, so host, user and options of the test address carry
        // over to the new database.
        u.setPath(u'/' + m_nazwa);
        m_adres = u.toString();
        QSqlQuery q(admin());
        // The leftover drop clears a database of the same name left by an earlier run. FORCE ends
        // any other session still on it. Because of `||`, CREATE is not tried when the drop fails.
        // A failure only warns, so the case goes on and fails in its own checks.
        if (!q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_nazwa))
            || !q.exec(QStringLiteral("CREATE DATABASE %1").arg(m_nazwa)))
            qWarning("test database not made: %s", qPrintable(q.lastError().text()));
        // The connection is named after the database, which lets `db()` and the destructor find it
        // by name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_nazwa);
        QString blad;
        if (!engine::openServer(db, m_adres, QString(), &blad))
            qWarning("test database not opened: %s", qPrintable(blad));
    }
    ~BazaSerwera()
    {
        // The case's own connection is closed and removed before the drop, and FORCE ends any
        // other session still attached.
        QSqlDatabase::database(m_nazwa, false).close();
        QSqlDatabase::removeDatabase(m_nazwa);
        QSqlQuery q(admin());
        if (!q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_nazwa)))
            qWarning("test database %s not dropped: %s", qPrintable(m_nazwa), qPrintable(q.lastError().text()));
    }

    QString adres() const { return m_adres; }
    // Passing `false` fetches the connection made in the constructor without trying to open it
    // again.
    QSqlDatabase db() const { return QSqlDatabase::database(m_nazwa, false); }

    // The first column of every row, as text ("NULL" for NULL).
    QStringList wiersze(const QString& sql) const
    {
        QSqlQuery q(db());
        // A failed query comes back as one row starting with "error: ", so a comparison with
        // expected rows fails and shows the server's message.
        if (!q.exec(sql))
            return {QStringLiteral("error: ") + q.lastError().text()};
        QStringList out;
        while (q.next())
            out << (q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString());
        return out;
    }
    bool wykonaj(const QString& sql) const
    {
        QSqlQuery q(db());
        return q.exec(sql);
    }
    QStringList tabele() const
    {
        // Only tables of the current schema are listed, so functions in a session's temporary
        // schema do not show up here. Sorting makes before/after comparisons independent of the
        // server's order; an empty list means the target has no table.
        QStringList out = wiersze(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                                 "WHERE table_schema = current_schema()"));
        out.sort();
        return out;
    }

private:
    static QSqlDatabase admin()
    {
        // One admin connection, opened on the unchanged test address, is made on first use and
        // then shared by every `BazaSerwera` of the whole run; it is never removed here.
        if (QSqlDatabase::contains(Admin))
            return QSqlDatabase::database(Admin);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), Admin);
        QString blad;
        if (!engine::openServer(db, adres_testowy(), QString(), &blad))
            qWarning("test server not reached: %s", qPrintable(blad));
        return db;
    }

    QString m_nazwa;
    QString m_adres;
};

// The program's modules on a program folder: on its file, or on a server address.
struct Program {
    explicit Program(const QString& sciezkaBazy = {})
    {
        // A given path is written to the ini file as the database location, which is how a program
        // on a server address is made. Without one, an empty database file is copied to the
        // folder's default path first.
        if (!sciezkaBazy.isEmpty())
            zapisz_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"), QStringLiteral("sciezka_bazy"),
                       sciezkaBazy);
        else if (!kopiuj_pusty_plik_bazy(folder.defaultDatabasePath()))
            qWarning("no empty database");
        // Construction order matters: `ds` is built on `*cn` and `dw` on `*ds`, and both `cn` and
        // `ds` report to `rep`.
        cn = std::make_unique<TGlAdoCn_mod>(folder, &rep);
        ds = std::make_unique<TGlAdoDs_mod>(*cn, &rep, folder);
        dw = std::make_unique<TdataWspolne>(*ds);
        TUzytkownicy u;
        // The logged-in user's login is what records saved later carry as their author;
        // `kopia_malej_bazy` checks "Łucja" in `dodal` on the server copy.
        u.uz_login = QStringLiteral("Łucja");
        ds->set_zalogowany(u);
    }
    ~Program()
    {
        // Each module is released before the one it was built on: `dw`, then `ds`, then `cn`.
        dw.reset();
        ds.reset();
        cn.reset();
    }
    QString plik() const { return folder.defaultDatabasePath(); }

    // Members are built in declaration order, so `tpf` must come before `folder`, which takes its
    // root. `rep` must be alive before `cn` and `ds` receive its address.
    TestProgramFolder tpf;
    ProgramFolder folder{tpf.root()};
    RecordingReporter rep;
    std::unique_ptr<TGlAdoCn_mod> cn;
    std::unique_ptr<TGlAdoDs_mod> ds;
    std::unique_ptr<TdataWspolne> dw;
};

} // namespace

class TestKopiaBazy : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (adres_testowy().isEmpty())
            QSKIP("BLANKOR_TEST_PG is not set: no PostgreSQL server for this test");
    }

    // Transfers and contractors saved by the program, Polish letters, money, dates and an
    // empty date text, plus a table the program does not know: every table compares equal,
    // the program reads the same records from the server, and the file is not touched.
    void kopia_malej_bazy()
    {
        Program plik;
        QVERIFY(plik.cn->jest_polaczenie());
        TPrzKth k;
        k.nazwa = QStringLiteral("Zakład Usług Łąkowych „Żółć” S'ka");
        k.skrot = QStringLiteral("ŻÓŁĆ");
        k.Miejscowosc = QStringLiteral("Łódź");
        k.aktywny = 1;
        // `k.ID1` is read after this save, so the test relies on `save_przkth_data` filling it in.
        QVERIFY(plik.dw->save_przkth_data(k));
        QList<int> przelewy;
        const struct {
            const char* tytul;
            const char* kwota;
            QDate data;
        } dane[] = {{"Faktura 1/2024 – ćwierć", "1234,56", QDate(2024, 3, 15)},
                    {"Zaliczka", "0,01", QDate(1999, 12, 31)},
                    {"Duża kwota", "21474836,47", QDate(2024, 2, 29)}};
        for (const auto& d : dane) {
            TPrzelew p;
            p.id_kontrah = k.ID1;
            p.dost_nazwa = k.nazwa;
            p.my_nazwa = QStringLiteral("Moja Firma Śląsk");
            p.tytulem = QString::fromUtf8(d.tytul);
            p.kwota = QString::fromLatin1(d.kwota);
            p.kwota_money = *Money::parse(p.kwota);
            p.data = QDateTime(d.data, QTime(0, 0));
            p.data1 = QDateTime(d.data.addDays(7), QTime(0, 0));
            QVERIFY(plik.dw->save_przelew_data(p));
            // `nr_id` is read after the save and later used to fetch the same transfer from both
            // file and server.
            przelewy << p.nr_id;
        }
        // An empty date text, as an older program left it; a table of someone else's.
        QVERIFY(wykonaj_na_pliku(plik.plik(), {
            QStringLiteral("UPDATE kartoteka SET data1 = '' WHERE nr_id = %1").arg(przelewy.at(1)),
            QStringLiteral("CREATE TABLE stare_notatki (id INTEGER PRIMARY KEY, tresc TEXT, ilosc REAL, kwota INTEGER)"),
            QStringLiteral("INSERT INTO stare_notatki VALUES (1, 'Pamiętać o ZUS', 2.5, 99999999999), (2, '', NULL, -3)"),
        }));
        // The hash is taken after the direct edits, so only the copy itself is checked for leaving
        // the file unchanged.
        const QByteArray przed = skrot_pliku(plik.plik());

        BazaSerwera serwer;
        QList<int> postep;
        // The program keeps its own connection to the file open meanwhile, as it does when the
        // user moves the database from its window.
        const WynikKopiiBazy w = kopiuj_baze_na_serwer(plik.plik(), serwer.adres(), {}, [&](int zrobione, int razem) {
            postep << zrobione << razem;
        });
        QVERIFY2(w.ok, qPrintable(w.raport()));
        QCOMPARE(skrot_pliku(plik.plik()), przed);
        // There is one comparison per known table plus one for the foreign table `stare_notatki`.
        QCOMPARE(w.tabele.size(), schema::tables().size() + 1);
        for (const PorownanieTabeli& t : w.tabele)
            QVERIFY2(t.zgodne() && t.wierszeZrodla == t.wierszeCelu, qPrintable(t.tabela));
        const QStringList linie = w.raport().trimmed().split(u'\n');
        // The report has one line per table plus a final summary line.
        QCOMPARE(linie.size(), w.tabele.size() + 1);
        QVERIFY2(linie.last().startsWith(QStringLiteral("Przeniesiono bazę na serwer: tabel %1,").arg(w.tabele.size())),
                 qPrintable(linie.last()));
        // The sums for `stare_notatki` are derived from its two rows. `id` = 1+2 = 3. `ilosc` =
        // 2.5, since NULL adds nothing. `kwota` = 99999999999 + (−3) = 99999999996. "Pamiętać o
        // ZUS" is 14 characters long.
        for (const QString& poczatek : {QStringLiteral("kontrach: wierszy 1, zgodne; sumy: ID1=%1 ").arg(k.ID1),
                                        QStringLiteral("kartoteka: wierszy 3, zgodne; sumy: "),
                                        QStringLiteral("stare_notatki: wierszy 2, zgodne; sumy: id=3 tresc=1/14 ilosc=2,500000 "
                                                       "kwota=99999999996")}) {
            QVERIFY2(std::any_of(linie.begin(), linie.end(), [&](const QString& l) { return l.startsWith(poczatek); }),
                     qPrintable(poczatek + u'\n' + w.raport()));
        }
        // This is the sum of the three amounts: 1234,56 + 0,01 + 21474836,47 = 21476071,04, shown
        // with four decimals.
        QVERIFY2(w.raport().contains(QStringLiteral(" kwota_money=21476071,0400 ")), qPrintable(w.raport()));
        QVERIFY(!postep.isEmpty());
        // The last pair must have done equal to total, that is, progress ends complete.
        QCOMPARE(postep.at(postep.size() - 2), postep.last());

        // The program on the server reads what it wrote to the file.
        Program naSerwerze(serwer.adres());
        // The second program reads the ini written in its constructor, so it must connect to the
        // server and not to a file.
        QVERIFY(naSerwerze.cn->jest_polaczenie() && naSerwerze.cn->jest_serwer());
        const TPrzKth k2 = naSerwerze.dw->get_przkth_for_id(k.ID1);
        QCOMPARE(k2.nazwa, k.nazwa);
        QCOMPARE(k2.skrot, k.skrot);
        QCOMPARE(k2.Miejscowosc, k.Miejscowosc);
        QCOMPARE(k2.dodal, QStringLiteral("Łucja"));
        // The server row must keep the file's original timestamp rather than one made during the
        // copy.
        QCOMPARE(k2.dataDodania, plik.dw->get_przkth_for_id(k.ID1).dataDodania);
        for (int nr : przelewy) {
            const TPrzelew a = plik.dw->get_przelew_for_id(nr);
            const TPrzelew b = naSerwerze.dw->get_przelew_for_id(nr);
            QCOMPARE(b.nr_id, nr);
            QCOMPARE(b.tytulem, a.tytulem);
            QCOMPARE(b.dost_nazwa, a.dost_nazwa);
            QCOMPARE(b.kwota, a.kwota);
            QCOMPARE(b.kwota_money, a.kwota_money);
            QCOMPARE(b.data, a.data);
            QCOMPARE(b.data1, a.data1);
            QCOMPARE(b.dataDodania, a.dataDodania);
        }
        // The empty date text written straight into the file arrives on the server as NULL.
        QCOMPARE(serwer.wiersze(QStringLiteral("SELECT data1 FROM kartoteka WHERE nr_id = %1").arg(przelewy.at(1))),
                 QStringList{QStringLiteral("NULL")});
        // NULL `ilosc` shows as "-". `kwota` 99999999999 is above 2^31 and must come back digit
        // for digit.
        QCOMPARE(serwer.wiersze(QStringLiteral("SELECT tresc || '|' || coalesce(ilosc::text, '-') || '|' || kwota "
                                               "FROM stare_notatki ORDER BY id")),
                 (QStringList{QStringLiteral("Pamiętać o ZUS|2.5|99999999999"), QStringLiteral("|-|-3")}));
        // The version row on the server is the program's current schema version.
        QCOMPARE(serwer.wiersze(QStringLiteral("SELECT ver_nbint FROM tb_verdb")), QStringList{QString::number(schema::Version)});
        // The program on the server reported nothing while reading.
        QCOMPARE(naSerwerze.rep.statements, QStringList());
    }

    // A file of an older version is copied as the program would upgrade it; the file itself
    // keeps its version and bytes.
    void starsza_wersja_data()
    {
        // Each fixture row gives the transfers and bank accounts the upgraded copy must hold.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("przelewow");
        QTest::addColumn<int>("rachunkow");
        QTest::newRow("version 0, no version row") << "v0.sql" << 3 << 5;
        QTest::newRow("version 17") << "v17.sql" << 2 << 3;
    }
    void starsza_wersja()
    {
        QFETCH(QString, fixture);
        QFETCH(int, przelewow);
        QFETCH(int, rachunkow);
        TestProgramFolder tpf;
        const QString path = ProgramFolder(tpf.root()).defaultDatabasePath();
        // The fixture is run on a folder with no database yet, so SQLite creates the file from
        // nothing.
        QVERIFY(wykonaj_na_pliku(path, instrukcje_z_pliku(fixture)));
        const QByteArray przed = skrot_pliku(path);

        BazaSerwera serwer;
        const WynikKopiiBazy w = kopiuj_baze_na_serwer(path, serwer.adres());
        QVERIFY2(w.ok, qPrintable(w.raport()));
        QCOMPARE(skrot_pliku(path), przed);
        QCOMPARE(serwer.wiersze(QStringLiteral("SELECT ver_nbint FROM tb_verdb")), QStringList{QString::number(schema::Version)});
        QCOMPARE(serwer.wiersze(QStringLiteral("SELECT count(*) FROM kartoteka")), QStringList{QString::number(przelewow)});
        // The upgrade's own work (accounts out of the contractor rows) is in the copy.
        QCOMPARE(serwer.wiersze(QStringLiteral("SELECT count(*) FROM tb_rachbank")), QStringList{QString::number(rachunkow)});
        // The server's whole schema is compared with the PostgreSQL schema the program expects, so
        // the upgrade left nothing behind or missing.
        const QStringList roznice = schema::schemaDifferences(schema::describeDatabase(serwer.db()),
                                                              schema::describeSchema(engine::Kind::PostgreSQL));
        QVERIFY2(roznice.isEmpty(), qPrintable(roznice.join(u'\n')));
    }

    // Rows the server does not keep as sent (a trigger there changes them) show in the
    // comparison, and nothing of the copy stays on the server.
    void roznica_wycofana()
    {
        Program plik;
        TPrzelew p;
        p.tytulem = QStringLiteral("Czynsz");
        QVERIFY(plik.dw->save_przelew_data(p));
        BazaSerwera serwer;
        // Functions of this session's own temporary schema leave the target empty: they plant a
        // trigger on kartoteka as soon as the copy makes it.
        for (const char* sql : {
                 "CREATE FUNCTION pg_temp.psuj() RETURNS trigger LANGUAGE plpgsql AS "
                 "$$ BEGIN NEW.tytulem := NEW.tytulem || '!'; RETURN NEW; END $$",
                 "CREATE FUNCTION pg_temp.po_tabeli() RETURNS event_trigger LANGUAGE plpgsql AS $$ BEGIN "
                 "IF EXISTS (SELECT 1 FROM pg_event_trigger_ddl_commands() WHERE object_identity LIKE '%.kartoteka') THEN "
                 "EXECUTE 'CREATE TRIGGER psuj BEFORE INSERT ON kartoteka FOR EACH ROW EXECUTE FUNCTION '"
                 " || (SELECT oid::regprocedure::text FROM pg_proc WHERE proname = 'psuj'); END IF; END $$",
                 "CREATE EVENT TRIGGER po_tabeli ON ddl_command_end WHEN TAG IN ('CREATE TABLE') EXECUTE FUNCTION pg_temp.po_tabeli()"})
            QVERIFY2(serwer.wykonaj(QString::fromLatin1(sql)), sql);

        // The event trigger adds the row trigger as soon as the copy creates `kartoteka`. The one
        // row then arrives as "Czynsz!" and no longer equals the file's "Czynsz".
        const WynikKopiiBazy w = kopiuj_baze_na_serwer(plik.plik(), serwer.adres());
        QVERIFY(!w.ok);
        // A mismatch fails the whole copy with this reason, not only the one table.
        QVERIFY2(w.blad.contains(QStringLiteral("różnią się")), qPrintable(w.blad));
        QStringList rozne;
        for (const PorownanieTabeli& t : w.tabele) {
            if (!t.zgodne())
                rozne << t.tabela;
        }
        // Only `kartoteka` differs; every other table still compares equal.
        QCOMPARE(rozne, QStringList{QStringLiteral("kartoteka")});
        QVERIFY2(w.raport().contains(QStringLiteral("kartoteka: RÓŻNICA - wierszy w pliku 1, na serwerze 1; sumy w pliku: ")),
                 qPrintable(w.raport()));
        // The fragments 1/6 and 1/7 match the lengths of "Czynsz" (6 characters) and "Czynsz!" (7
        // characters).
        QVERIFY2(w.raport().contains(QStringLiteral("tytulem=1/6")) && w.raport().contains(QStringLiteral("tytulem=1/7")),
                 qPrintable(w.raport()));
        // The created tables, including `kartoteka` with its planted trigger, are gone again, so
        // the copy's work was undone on the mismatch.
        QCOMPARE(serwer.tabele(), QStringList());
    }

    // The command line: the report on standard output and exit code 0 when copied; a database
    // already on a server and a password in the address are refused.
    void polecenie_copy_db_data()
    {
        QTest::addColumn<QString>("przypadek");
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("tekst");
        // Each row gives the exit code and a text expected on standard output when the code is 0,
        // or on standard error otherwise.
        QTest::newRow("copied") << "copied" << 0 << "kartoteka: wierszy 1, zgodne";
        QTest::newRow("database already on a server") << "server" << 1 << "już na serwerze";
        QTest::newRow("password in the address") << "password" << 2 << "PGPASSWORD";
    }
    void polecenie_copy_db()
    {
        QFETCH(QString, przypadek);
        QFETCH(int, kod);
        QFETCH(QString, tekst);
        BazaSerwera serwer;
        TestProgramFolder tpf;
        const ProgramFolder folder(tpf.root());
        QString adres = serwer.adres();
        // In the "server" case the ini already names the server address, so the program's database
        // counts as being on a server and no file is made.
        if (przypadek == u"server") {
            QVERIFY(zapisz_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"),
                               QStringLiteral("sciezka_bazy"), adres));
        } else {
            // The file gets one row of `kartoteka` written straight into it, which the "copied"
            // row expects in the report.
            QVERIFY(kopiuj_pusty_plik_bazy(folder.defaultDatabasePath()));
            QVERIFY(wykonaj_na_pliku(folder.defaultDatabasePath(),
                                     {QStringLiteral("INSERT INTO kartoteka (nr_id, tytulem) VALUES (1, 'Zażółć')")}));
        }
        if (przypadek == u"password") {
            // The password is added to an address that otherwise works, so the refusal can come
            // only from the password itself.
            QUrl u(adres);
            u.setPassword(QStringLiteral("tajne"));
            adres = u.toString();
        }
        // The command gets the program folder and the target address, the same as a user would
        // type them.
        const Wynik w = cli({QStringLiteral("copy-db"), QStringLiteral("--katalog"), tpf.root(), QStringLiteral("--to"), adres});
        QVERIFY2(w.kod == kod, qPrintable(w.wyjscie + w.bledy));
        QVERIFY2((kod == 0 ? w.wyjscie : w.bledy).contains(tekst), qPrintable(w.wyjscie + w.bledy));
        if (kod == 0)
            QVERIFY(w.wyjscie.trimmed().section(u'\n', -1).startsWith(QStringLiteral("Przeniesiono bazę na serwer")));
        else
            QCOMPARE(serwer.tabele(), QStringList());
    }

    // A target with any table is refused and stays as it was.
    void niepusty_cel_data()
    {
        QTest::addColumn<bool>("bazaProgramu");
        QTest::newRow("a table of another program") << false;
        QTest::newRow("already the program's database") << true;
    }
    void niepusty_cel()
    {
        QFETCH(bool, bazaProgramu);
        Program plik;
        TPrzelew p;
        p.tytulem = QStringLiteral("Jeden");
        QVERIFY(plik.dw->save_przelew_data(p));
        BazaSerwera serwer;
        if (bazaProgramu) {
            // The first copy fills the target with the program's database. Clearing `nr_id` and
            // saving again changes the file afterwards, so any write by the second copy would show
            // in the row count.
            QVERIFY(kopiuj_baze_na_serwer(plik.plik(), serwer.adres()).ok);
            p.nr_id = 0;
            QVERIFY(plik.dw->save_przelew_data(p));
        } else {
            QVERIFY(serwer.wykonaj(QStringLiteral("CREATE TABLE obca (x INTEGER)")));
            QVERIFY(serwer.wykonaj(QStringLiteral("INSERT INTO obca VALUES (7)")));
        }
        const QStringList tabele = serwer.tabele();
        // Tables and data of the target are captured before the refused copy so they can be
        // compared after it.
        const QStringList liczby = bazaProgramu ? serwer.wiersze(QStringLiteral("SELECT count(*) FROM kartoteka"))
                                                : serwer.wiersze(QStringLiteral("SELECT x FROM obca"));

        const WynikKopiiBazy w = kopiuj_baze_na_serwer(plik.plik(), serwer.adres());
        QVERIFY(!w.ok);
        QVERIFY2(w.blad.contains(QStringLiteral("nie jest pusta")), qPrintable(w.blad));
        // The report carries the same refusal text as `blad`.
        QVERIFY(w.raport().contains(w.blad));
        QCOMPARE(serwer.tabele(), tabele);
        QCOMPARE(bazaProgramu ? serwer.wiersze(QStringLiteral("SELECT count(*) FROM kartoteka"))
                              : serwer.wiersze(QStringLiteral("SELECT x FROM obca")),
                 liczby);
    }

    // Files that cannot be copied: refused with the reason, nothing made on the server, the
    // file as it was.
    void plik_odrzucony_data()
    {
        QTest::addColumn<QString>("przypadek");
        QTest::addColumn<QStringList>("komunikat");
        QTest::newRow("SQLite file of another program") << "foreign" << QStringList{"nie jest bazą danych programu Blankor"};
        QTest::newRow("not a database at all") << "text" << QStringList{"nie jest bazą danych programu Blankor"};
        QTest::newRow("no file") << "missing" << QStringList{"Nie ma pliku"};
        QTest::newRow("newer version") << "newer" << QStringList{"wersji 51", "nowszej"};
        QTest::newRow("column the program does not have")
            << "column" << QStringList{"kartoteka", "obca_kolumna"};
        QTest::newRow("impossible date") << "date" << QStringList{"kartoteka", "nr_id = 77", "data", "2014-02-30"};
        QTest::newRow("text in a money column") << "money" << QStringList{"kartoteka", "kwota_money", "12,50"};
        QTest::newRow("number too large for INTEGER") << "integer" << QStringList{"kontrach", "ID1 = 5", "aktywny"};
    }
    void plik_odrzucony()
    {
        QFETCH(QString, przypadek);
        QFETCH(QStringList, komunikat);
        TestProgramFolder tpf;
        const QString path = ProgramFolder(tpf.root()).defaultDatabasePath();
        // The template inserts a transfer with id 77 and given `data` and `kwota_money` values;
        // the "date" and "money" cases differ only in these two.
        const QString wstaw = QStringLiteral("INSERT INTO kartoteka (nr_id, data, kwota_money) VALUES (77, %1, %2)");
        if (przypadek == u"foreign") {
            // Opening a missing path creates an SQLite file, here holding only a foreign table.
            QVERIFY(wykonaj_na_pliku(path, {QStringLiteral("CREATE TABLE foo (x INTEGER)")}));
        } else if (przypadek == u"text") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file is plain text, not SQLite at all.
            f.write("To nie jest baza danych.\n");
        } else if (przypadek != u"missing") {
            // Every remaining case starts from a valid empty database and applies exactly one
            // change from the table below.
            QVERIFY(kopiuj_pusty_plik_bazy(path));
            const QHash<QString, QString> zmiana{
                {QStringLiteral("newer"), QStringLiteral("UPDATE tb_verdb SET ver_nbint = 51")},
                {QStringLiteral("column"), QStringLiteral("ALTER TABLE kartoteka ADD COLUMN obca_kolumna TEXT")},
                {QStringLiteral("date"), wstaw.arg(QStringLiteral("'2014-02-30'"), QStringLiteral("100"))},
                {QStringLiteral("money"), wstaw.arg(QStringLiteral("'2014-02-28'"), QStringLiteral("'12,50'"))},
                {QStringLiteral("integer"), QStringLiteral("INSERT INTO kontrach (ID1, aktywny) VALUES (5, 4294967296)")},
            };
            // Each remaining case is a key of `zmiana`, so exactly one change statement runs.
            QVERIFY(wykonaj_na_pliku(path, {zmiana.value(przypadek)}));
        }
        const QByteArray przed = skrot_pliku(path);

        BazaSerwera serwer;
        const WynikKopiiBazy w = kopiuj_baze_na_serwer(path, serwer.adres());
        QVERIFY(!w.ok);
        for (const QString& fragment : komunikat)
            QVERIFY2(w.blad.contains(fragment), qPrintable(w.blad));
        // A refused file leaves not even an empty table on the server.
        QCOMPARE(serwer.tabele(), QStringList());
        // For "missing" both hashes are empty, so this also checks that the copy did not create
        // the file.
        QCOMPARE(skrot_pliku(path), przed);
    }
};

BLANKOR_TEST_MAIN(TestKopiaBazy)
#include "tst_kopiabazy.moc"
