// Import of contractors and own companies from a version 1.2 database (here an SQLite file
// with the old kontrach and my tables, built by the test).
#include "testsupport.h"

#include "emptydb_support.h"

#include "domain/programfolder.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/legacysource.h"
#include "store/reporter.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

namespace {

// Text columns of the old kontrach table. Integer columns are listed separately, except rabat,
// which zrobBaze12 makes REAL.
const QStringList kKontrachText{
    "skrot", "nazwa", "Kraj", "Miejscowosc", "gmina", "ulica", "numerDomu", "numerMieszk", "kod", "poczta",
    "Telefon1", "Telefon2", "Telefax", "Telex", "email", "W_banku1", "nr_banku", "lk", "Rachunek1", "rezerwa2",
    "W_banku2", "Rachunek2", "naglowek", "nazwisko", "imie", "pracownik", "typ", "nip", "pesel", "Regon",
    "zaufanie", "notatki", "www", "imienazwiskoosoba1", "imienazwiskoosoba2", "telefonosoba1", "telefonosoba2",
    "emailosoba1", "emailosoba2", "lk2", "nr_banku2"};
const QStringList kKontrachInt{"ID1", "id", "aktywny", "PlatnikVAT", "rabat", "klienturzad", "czypracownik",
                               "domyslnekonto"};

// The columns of the my table that are created as INTEGER; every other my column is TEXT.
const QStringList kMyInt{"ID1", "id", "mPlatnikVAT", "mdomyslnekonto", "mdomyslnafirma"};

// Column names of the my table: "ID1" and "id" as they are, then each name prefixed with 'm'. For
// example, "skrot" becomes "mskrot" and "PlatnikVAT" becomes "mPlatnikVAT", which kMyInt makes an
// integer column.
QStringList kolumnyMy()
{
    QStringList c{"ID1", "id"};
    for (const char* n : {"skrot", "nazwa", "Kraj", "Miejscowosc", "gmina", "ulica", "numerDomu", "numerMieszk",
                          "kod", "poczta", "Telefon1", "Telefon2", "Telefax", "Telex", "email", "W_banku1",
                          "nr_banku", "lk", "Rachunek1", "rezerwa2", "W_banku2", "Rachunek2", "PlatnikVAT",
                          "naglowek", "nazwisko", "imie", "pracownik", "typ", "nip", "pesel", "Regon", "zaufanie",
                          "notatki", "www", "imienazwiskoosoba1", "imienazwiskoosoba2", "telefonosoba1",
                          "telefonosoba2", "emailosoba1", "emailosoba2", "lk2", "nr_banku2", "domyslnekonto",
                          "domyslnafirma"})
        c << u'm' + QString::fromLatin1(n);
    return c;
}

// The old file: the contractors and companies of the program's version 1.2 with the ways it
// kept accounts (whole, in parts, none, second one the default) and a row with NULLs.
bool zrobBaze12(const QString& path)
{
    // Stays false if the file cannot be opened.
    bool ok = false;
    {
        // A named connection, so Qt's default connection is left untouched. The handle lives
        // inside the inner block so that it is gone before removeDatabase is called.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v12"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            QStringList defs;
            for (const QString& c : kKontrachInt)
                defs << c + (c == u"rabat" ? QStringLiteral(" REAL") : QStringLiteral(" INTEGER"));
            for (const QString& c : kKontrachText)
                defs << c + QStringLiteral(" TEXT");
            QStringList myDefs;
            for (const QString& c : kolumnyMy())
                myDefs << c + (kMyInt.contains(c) ? QStringLiteral(" INTEGER") : QStringLiteral(" TEXT"));
            ok = q.exec(QStringLiteral("CREATE TABLE kontrach (") + defs.join(u',') + u')')
                && q.exec(QStringLiteral("CREATE TABLE my (") + myDefs.join(u',') + u')');
            // One old contractor. domyslne marks the second account as the default. The first
            // account is either whole in rach1 or split into lk, nrBanku and rach1.
            struct K {
                int ID1, domyslne;
                const char *skrot, *ulica, *dom, *mieszk, *bank1, *lk, *nrBanku, *rach1, *bank2, *rach2;
            };
            // Row 102 holds its account in parts: "31" + "10501445" + "1000002345678901". The test
            // expects these joined as "31 1050 1445 1000 0023 4567 8901 ", which is two digits and
            // then groups of four, each followed by a blank.
            const K rows[] = {
                {101, 0, "ŁĄKA", "ul. Piotrkowska", "104", "12", "PKO BP S.A. O/Łódź", "", "",
                 "60 1020 1026 0000 0402 0123 4567", "", ""},
                {102, 0, "KOWALSKI I S'KA", "ul. Długi Targ", "7", "3", "ING Bank Śląski S.A.", "31", "10501445",
                 "1000002345678901", "", ""},
                {205, 1, "ŹRÓDŁO", "ul. Wojska Polskiego", "1A", "", "mBank S.A.", "", "",
                 "62 1140 2004 0000 3702 1234 5678", "Bank Pekao S.A.", "27 1240 1037 1111 0000 1234 5678"},
                {310, 0, "ĆWIK", "ul. Ogińskiego", "22", " ", "", "", "", "", "", ""},
            };
            for (const K& r : rows) {
                q.prepare(QStringLiteral("INSERT INTO kontrach (ID1, id, aktywny, domyslnekonto, skrot, nazwa, ulica, "
                                         "numerDomu, numerMieszk, W_banku1, lk, nr_banku, Rachunek1, W_banku2, "
                                         "Rachunek2, lk2, nr_banku2, notatki) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
                // id is ID1 % 100, so 102 gets 2, as contractorTextsAndKeys checks. aktywny is 1,
                // and lk2 and nr_banku2 are empty strings rather than NULL.
                for (const QVariant& v : QVariantList{r.ID1, r.ID1 % 100, 1, r.domyslne, QString::fromUtf8(r.skrot),
                                                      QString::fromUtf8(r.skrot) + QStringLiteral(" Sp. j."),
                                                      QString::fromUtf8(r.ulica), QString::fromUtf8(r.dom),
                                                      QString::fromUtf8(r.mieszk), QString::fromUtf8(r.bank1),
                                                      QString::fromUtf8(r.lk), QString::fromUtf8(r.nrBanku),
                                                      QString::fromUtf8(r.rach1), QString::fromUtf8(r.bank2),
                                                      QString::fromUtf8(r.rach2), QString(""), QString(""),
                                                      QStringLiteral("Zażółć gęślą jaźń")})
                    q.addBindValue(v);
                // Once any step fails, the && skips every later insert and ok stays false.
                ok = ok && q.exec();
            }
            // A row of NULLs but the key, the short name, the street and the first account.
            ok = ok
                && q.exec(QStringLiteral("INSERT INTO kontrach (ID1, skrot, ulica, numerDomu, Rachunek1) VALUES "
                                         "(412, 'OSM ŁOWICZ', 'ul. Przemysłowa', '3', '48109010140000000123456789')"));
            // Company 17 has two accounts and is the default company. Company 23 has one account
            // in parts: "92" + "12401037" + "1000 0090 1234 5678".
            q.prepare(QStringLiteral("INSERT INTO my (ID1, id, mskrot, mulica, mnumerDomu, mnumerMieszk, mW_banku1, "
                                     "mlk, mnr_banku, mRachunek1, mW_banku2, mRachunek2, mlk2, mnr_banku2, "
                                     "mdomyslnekonto, mdomyslnafirma) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
            for (const QVariantList& r : {
                     QVariantList{17, 1, "ŻAGIEL", "ul. Żeglarska", "15", "4", "mBank S.A.", "", "",
                                  "30 1140 2004 0000 3201 9876 5432", "Bank Millennium S.A.",
                                  "68 1160 2202 0000 0000 5550 1234", "", "", 0, 1},
                     QVariantList{23, 2, "ŚLUSARSTWO DĄBROWSKI", "ul. Św. Gertrudy", "9", "", "Bank Pekao S.A.", "92",
                                  "12401037", "1000 0090 1234 5678", "", "", "", "", 0, 0}}) {
                for (const QVariant& v : r)
                    q.addBindValue(v);
                ok = ok && q.exec();
            }
            // Reports the last error of the query to help find what failed.
            if (!ok)
                qWarning("%s", qPrintable(q.lastError().text()));
            db.close();
        }
    }
    // Called after the block, once no QSqlDatabase handle for "v12" remains.
    QSqlDatabase::removeDatabase(QStringLiteral("v12"));
    return ok;
}

struct Baza {
    Baza()
    {
        // The store's empty database goes to the folder's default path; the old file goes to the
        // separate path in stara.
        if (!copyEmptyDatabase(folder.defaultDatabasePath()) || !zrobBaze12(stara))
            qFatal("test databases not made");
        cn = std::make_unique<TGlAdoCn_mod>(folder, &rep);
        ds = std::make_unique<TGlAdoDs_mod>(*cn, &rep, folder);
        dw = std::make_unique<TdataWspolne>(*ds);
    }
    // Returns the number of rows, or -1 when the query fails, for example when the table does not
    // exist.
    int ile(const QString& table)
    {
        QSqlQuery q(cn->get_glCn());
        return q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && q.next() ? q.value(0).toInt() : -1;
    }
    // Runs raw SQL on the store's connection, used to break the schema on purpose.
    bool sql(const QString& statement)
    {
        QSqlQuery q(cn->get_glCn());
        return q.exec(statement);
    }
    // The imported party that had this key in the old file, with its accounts as
    // "bank|account|default|active".
    TPrzKth kontrahent(int stary, QStringList* konta)
    {
        // The imported contractor is found by its old key, which the import keeps in id_old.
        const TPrzKth k = dw->get_przkth_where(QStringLiteral("WHERE id_old = ?"), {stary});
        QList<TRachBank> lista;
        dw->get_rachbank_where(lista, QStringLiteral("WHERE rach_kontrah_id = ? ORDER BY rach_id"),
                               TdataWspolne::RachunkiKontrahentow, {k.ID1});
        for (const TRachBank& r : lista)
            *konta << QStringLiteral("%1|%2|%3|%4").arg(r.rach_wbanku, r.rach_rachunek).arg(r.rach_domyslny).arg(r.rach_aktywny);
        return k;
    }

    TestProgramFolder tpf;
    ProgramFolder folder{tpf.root()};
    // Declared after tpf because it is built from tpf.path().
    QString stara = tpf.path(QStringLiteral("stara12.mdb"));
    RecordingReporter rep;
    std::unique_ptr<TGlAdoCn_mod> cn;
    std::unique_ptr<TGlAdoDs_mod> ds;
    std::unique_ptr<TdataWspolne> dw;
};

// A source whose tables cannot be read.
class PustaBaza : public LegacyRowSource {
public:
    // Returns no rows for every table, so any import from this source has nothing it can read.
    std::optional<QList<QVariantMap>> rows(const QString&, const QStringList&) override { return std::nullopt; }
};

} // namespace

class TestImport12 : public QObject {
    Q_OBJECT

private slots:
    void contractors_data()
    {
        QTest::addColumn<int>("stary");
        QTest::addColumn<QString>("ulica");
        QTest::addColumn<QString>("rachunek1");
        QTest::addColumn<QString>("rachunek2");
        QTest::addColumn<QStringList>("konta");
        QTest::newRow("whole account, flat number")
            << 101 << QStringLiteral("ul. Piotrkowska 104/12") << QStringLiteral("60 1020 1026 0000 0402 0123 4567 ")
            << QString() << QStringList{QStringLiteral("PKO BP S.A. O/Łódź|60 1020 1026 0000 0402 0123 4567 |1|1")};
        QTest::newRow("account in parts, apostrophe")
            << 102 << QStringLiteral("ul. Długi Targ 7/3") << QStringLiteral("31 1050 1445 1000 0023 4567 8901 ")
            << QString() << QStringList{QStringLiteral("ING Bank Śląski S.A.|31 1050 1445 1000 0023 4567 8901 |1|1")};
        // domyslne 1 makes the second account the default (|1|) and leaves the first one |0|. Both
        // are still kept in Rachunek1 and Rachunek2.
        QTest::newRow("second account the default")
            << 205 << QStringLiteral("ul. Wojska Polskiego 1A") << QStringLiteral("62 1140 2004 0000 3702 1234 5678 ")
            << QStringLiteral("27 1240 1037 1111 0000 1234 5678 ")
            << QStringList{QStringLiteral("mBank S.A.|62 1140 2004 0000 3702 1234 5678 |0|1"),
                           QStringLiteral("Bank Pekao S.A.|27 1240 1037 1111 0000 1234 5678 |1|1")};
        // A flat number of a single blank adds no "/". With every account column empty, no account
        // row is created.
        QTest::newRow("no account, blank flat number")
            << 310 << QStringLiteral("ul. Ogińskiego 22") << QString() << QString() << QStringList();
        // A NULL bank name becomes empty text in the account row.
        QTest::newRow("NULL columns")
            << 412 << QStringLiteral("ul. Przemysłowa 3") << QStringLiteral("48 1090 1014 0000 0001 2345 6789 ")
            << QString() << QStringList{QStringLiteral("|48 1090 1014 0000 0001 2345 6789 |1|1")};
    }
    void contractors()
    {
        QFETCH(int, stary);
        QFETCH(QString, ulica);
        QFETCH(QString, rachunek1);
        QFETCH(QString, rachunek2);
        QFETCH(QStringList, konta);
        Baza b;
        // Returns the number of contractors imported: the four prepared rows plus the NULL row.
        QCOMPARE(b.dw->importuj_kontrahentow_12(b.stara), 5);
        QStringList actual;
        const TPrzKth k = b.kontrahent(stary, &actual);
        QVERIFY(k.ID1 > 0);
        // The import gives the contractor a new key and keeps the old one in id_old.
        QVERIFY(k.ID1 != stary);
        QCOMPARE(k.id_old, stary);
        QCOMPARE(k.ulica, ulica);
        QCOMPARE(k.Rachunek1, rachunek1);
        QCOMPARE(k.Rachunek2, rachunek2);
        QCOMPARE(actual, konta);
        // The reporter records a statement that fails (see failureLeavesNothingOfThatImport); this
        // successful import must leave its list empty.
        QCOMPARE(b.rep.statements, QStringList());
    }

    void contractorTextsAndKeys()
    {
        Baza b;
        QCOMPARE(b.dw->importuj_kontrahentow_12(b.stara), 5);
        QStringList konta;
        const TPrzKth k = b.kontrahent(102, &konta);
        QCOMPARE(k.skrot, QStringLiteral("KOWALSKI I S'KA"));
        QCOMPARE(k.nazwa, QStringLiteral("KOWALSKI I S'KA Sp. j."));
        QCOMPARE(k.notatki, QStringLiteral("Zażółć gęślą jaźń"));
        QCOMPARE(k.id, 2);
        QCOMPARE(k.aktywny, 1);
        QCOMPARE(k.numerMieszk, QStringLiteral("3"));
        // New keys come from the counters, in the order of the old rows.
        QList<TPrzKth> wszyscy;
        // Keys start at 1 and follow the order of the old rows, so 101 gets 1 and 412 gets 5.
        QCOMPARE(b.dw->get_przkth_where(wszyscy, QStringLiteral("ORDER BY ID1")), 5);
        QCOMPARE(wszyscy.first().ID1, 1);
        QCOMPARE(wszyscy.first().id_old, 101);
        QCOMPARE(wszyscy.last().ID1, 5);
        // One account each for 101, 102 and 412, two for 205 and none for 310, which gives 5.
        QCOMPARE(b.ile(QStringLiteral("tb_rachbank")), 5);
    }

    void ownCompanies()
    {
        Baza b;
        QCOMPARE(b.dw->importuj_firmy_12(b.stara), 2);
        QList<TPrzKth> firmy;
        QCOMPARE(b.dw->get_my_where(firmy, QStringLiteral("ORDER BY ID1")), 2);
        QCOMPARE(firmy[0].skrot, QStringLiteral("ŻAGIEL"));
        QCOMPARE(firmy[0].ulica, QStringLiteral("ul. Żeglarska 15/4"));
        QCOMPARE(firmy[0].domyslnaFirma, 1);
        QCOMPARE(firmy[1].ulica, QStringLiteral("ul. Św. Gertrudy 9"));
        QCOMPARE(firmy[1].Rachunek1, QStringLiteral("92 1240 1037 1000 0090 1234 5678 "));
        // MyDomyslna returns the default company, here ŻAGIEL with mdomyslnafirma 1, even though
        // the id passed is 0.
        QCOMPARE(b.dw->get_my_for_id(0, TdataWspolne::MyDomyslna).ID1, firmy[0].ID1);
        QList<TRachBank> konta;
        // Two accounts for company 17 and one for company 23. Because mdomyslnekonto is 0, the
        // first account is the default.
        QCOMPARE(b.dw->get_rachbank_where(konta, QStringLiteral("ORDER BY rach_id"), TdataWspolne::RachunkiFirm), 3);
        QCOMPARE(konta[0].rach_kontrah_id, firmy[0].ID1);
        QCOMPARE(konta[0].rach_domyslny, 1);
        QCOMPARE(konta[1].rach_wbanku, QStringLiteral("Bank Millennium S.A."));
        QCOMPARE(konta[1].rach_domyslny, 0);
        QCOMPARE(konta[2].rach_kontrah_id, firmy[1].ID1);
        // Importing companies leaves the contractor tables empty.
        QCOMPARE(b.ile(QStringLiteral("tb_rachbank")), 0);
        QCOMPARE(b.ile(QStringLiteral("kontrach")), 0);
    }

    void importingTwiceDoublesTheRows()
    {
        Baza b;
        QCOMPARE(b.dw->importuj_kontrahentow_12(b.stara), 5);
        // The import does not check id_old, so each run adds the rows again. tb_rachbank_my ends
        // with 6, which is 2 × 3.
        QCOMPARE(b.dw->importuj_kontrahentow_12(b.stara), 5);
        QCOMPARE(b.dw->importuj_firmy_12(b.stara), 2);
        QCOMPARE(b.dw->importuj_firmy_12(b.stara), 2);
        QCOMPARE(b.ile(QStringLiteral("kontrach")), 10);
        QCOMPARE(b.ile(QStringLiteral("tb_rachbank")), 10);
        QCOMPARE(b.ile(QStringLiteral("my")), 4);
        QCOMPARE(b.ile(QStringLiteral("tb_rachbank_my")), 6);
    }

    void failureLeavesNothingOfThatImport()
    {
        Baza b;
        QCOMPARE(b.dw->importuj_kontrahentow_12(b.stara), 5);
        // The accounts cannot be written: the first contractor with one fails the import.
        QVERIFY(b.sql(QStringLiteral("DROP TABLE tb_rachbank")));
        // Contractor 101 has an account, so the second import fails on it and returns -1. kontrach
        // stays at 5, meaning the rows from the failed run are gone.
        QCOMPARE(b.dw->importuj_kontrahentow_12(b.stara), -1);
        QCOMPARE(b.ile(QStringLiteral("kontrach")), 5);
        QCOMPARE(b.rep.statements.size(), 1);
        // Exactly one statement is recorded: the account insert that failed.
        QVERIFY(b.rep.statements.first().startsWith(QStringLiteral("INSERT INTO tb_rachbank (")));
        // The counters went back too: the next contractor takes the next key after the first import.
        TPrzKth k;
        QVERIFY(b.dw->save_przkth_data(k));
        // The new contractor gets 6, the key right after the first import, so the keys the failed
        // run used were given back.
        QCOMPARE(k.ID1, 6);
    }

    void unreadableSourceImportsNothing_data()
    {
        QTest::addColumn<QString>("plik");
        QTest::newRow("missing") << QStringLiteral("nie_ma.mdb");
        QTest::newRow("not a database") << QStringLiteral("tekst.mdb");
        QTest::newRow("empty path") << QString();
        // An SQLite file that holds only a table foo and neither of the old tables.
        QTest::newRow("database without the old tables") << QStringLiteral("obca.mdb");
    }
    void unreadableSourceImportsNothing()
    {
        QFETCH(QString, plik);
        Baza b;
        {
            // A text file that is not a database.
            QFile f(b.tpf.path(QStringLiteral("tekst.mdb")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("to nie jest baza danych\n");
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("obca"));
            db.setDatabaseName(b.tpf.path(QStringLiteral("obca.mdb")));
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE foo (id INTEGER)")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("obca"));
        // An empty path is passed on as it is instead of being resolved inside the folder.
        const QString sciezka = plik.isEmpty() ? plik : b.tpf.path(plik);
        QCOMPARE(b.dw->importuj_kontrahentow_12(sciezka), -1);
        QCOMPARE(b.dw->importuj_firmy_12(sciezka), -1);
        // The failed attempts must not create a file at the missing path.
        QVERIFY(!QFile::exists(b.tpf.path(QStringLiteral("nie_ma.mdb"))));
        PustaBaza pusta;
        // The overload that takes a LegacyRowSource must also return -1 when the rows cannot be
        // read.
        QCOMPARE(b.dw->importuj_kontrahentow_12(pusta), -1);
        QCOMPARE(b.ile(QStringLiteral("kontrach")), 0);
        QCOMPARE(b.ile(QStringLiteral("my")), 0);
        // Nothing is written and the reporter records no statement for any unreadable source.
        QCOMPARE(b.rep.statements, QStringList());
    }
};

BLANKOR_TEST_MAIN(TestImport12)
#include "tst_import12.moc"
