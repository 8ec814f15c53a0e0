// The record access layer (TdataWspolne) on a fresh copy of the empty database: keys, how
// values are stored and read back, audit stamps, defaults, deletes, failed statements,
// transfers saved together or not at all, and the statements kept prepared on the connection.
#include "testsupport.h"

#include "bazatestowa.h"

#include "domain/programfolder.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/reporter.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

namespace {

// One database per test: the empty database of version 46 in a private program folder.
struct Baza {
    // Builds the fixture in dependency order: first the database copy in the folder, then the
    // connection, then the dataset on that connection, then the access layer on the dataset. Each
    // later object takes the earlier one by reference. If the copy cannot be made, qFatal stops
    // the whole run, because no test here means anything without it.
    Baza()
    {
        if (!przygotuj_baze_testowa(folder))
            qFatal("no empty database");
        cn = std::make_unique<TGlAdoCn_mod>(folder, &rep);
        ds = std::make_unique<TGlAdoDs_mod>(*cn, &rep, folder);
        dw = std::make_unique<TdataWspolne>(*ds);
    }
    // Resets in the reverse of construction, so the access layer and the dataset are gone before
    // the connection they use. The connection is closed before the database files are removed from
    // the folder.
    ~Baza()
    {
        dw.reset();
        ds.reset();
        cn.reset();
        usun_baze_testowa(folder);
    }
    // Only the login is filled in. The stamp test shows that saves take dodal and edytowal from
    // this logged-in user, not from the record.
    void zaloguj(const QString& login)
    {
        TUzytkownicy u;
        u.uz_login = login;
        ds->set_zalogowany(u);
    }
    // One value straight from the engine, to see what was stored; the server's typed dates
    // and times as the file engine's texts.
    QVariant wartosc(const QString& sql, const QVariantList& binds = {})
    {
        // Runs on the raw connection rather than through the dataset, so a failure here never
        // reaches rep. Binds are positional and added in list order. A failed execution and an
        // empty result both give the same marker text.
        QSqlQuery q(cn->get_glCn());
        q.prepare(sql);
        for (const QVariant& b : binds)
            q.addBindValue(b);
        if (!q.exec() || !q.next())
            return QStringLiteral("<no row>");
        const QVariant v = q.value(0);
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return v;
    }
    // Lets tests branch on, or skip for, the engine the fixture was opened on.
    engine::Kind silnik() const { return engine::kindOf(cn->get_glCn()); }
    // Executes straight on the connection, past the access layer and its reporter. The tests use
    // it to break tables, add triggers and insert bare rows without leaving entries in
    // rep.statements.
    bool sql(const QString& statement)
    {
        QSqlQuery q(cn->get_glCn());
        return q.exec(statement);
    }

    // Declaration order matters. tpf must exist before folder is built from its root, and rep
    // before cn and ds, which keep its address. Members are destroyed in reverse order after the
    // destructor body has already reset the three pointers.
    TestProgramFolder tpf;
    ProgramFolder folder{tpf.root()};
    RecordingReporter rep;
    std::unique_ptr<TGlAdoCn_mod> cn;
    std::unique_ptr<TGlAdoDs_mod> ds;
    std::unique_ptr<TdataWspolne> dw;
};

// Leaves rach_id untouched, so saving the result inserts a new row. The account text carries the
// owner's number, for example konto(3, 0, 1) gives "konto 3", so default-account lookups can be
// checked by text.
TRachBank konto(int wlasciciel, int zus, int domyslny)
{
    TRachBank r;
    r.rach_kontrah_id = wlasciciel;
    r.rach_zus = zus;
    r.rach_domyslny = domyslny;
    r.rach_rachunek = QStringLiteral("konto %1").arg(wlasciciel);
    return r;
}

// A fixed, clearly old stamp put into records to show that a save ignores the record's own audit
// fields.
const QDateTime kDawno(QDate(2001, 2, 3), QTime(4, 5, 6));

// How many descriptors of this process are open on the file.
int otwarte(const QString& plik)
{
    // Compares canonical paths because the descriptors under /proc/self/fd are symlinks to
    // resolved paths. If the file does not exist, the canonical path is empty and no link matches,
    // so the count is 0. This relies on Linux's /proc.
    const QString cel = QFileInfo(plik).canonicalFilePath();
    int n = 0;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
        n += fd.symLinkTarget() == cel ? 1 : 0;
    return n;
}

} // namespace

class TestDataWspolne : public QObject {
    Q_OBJECT

private slots:
    // The counter row in tb_key holds the next key to hand out. After keys 1 and 2 for kartoteka
    // it holds 3, still in one row. A table that was never saved to starts at 1.
    void firstKeyIsOneAndCounterHoldsTwo()
    {
        Baza b;
        TPrzelew p;
        QVERIFY(b.dw->save_przelew_data(p));
        QCOMPARE(p.nr_id, 1);
        QCOMPARE(b.wartosc(QStringLiteral("SELECT tb_nr FROM tb_key WHERE tb_nazwa = 'kartoteka'")).toInt(), 2);
        TPrzelew q;
        QVERIFY(b.dw->save_przelew_data(q));
        QCOMPARE(q.nr_id, 2);
        QCOMPARE(b.wartosc(QStringLiteral("SELECT COUNT(*) FROM tb_key WHERE tb_nazwa = 'kartoteka'")).toInt(), 1);
        // Every table has its own counter.
        QCOMPARE(b.dw->get_next_id(QStringLiteral("kontrach")), 1);
        QCOMPARE(b.dw->get_next_id(QStringLiteral("kartoteka")), 3);
    }

    // Rows kept by an older file without their counter: the new key comes after them.
    void missingCounterStartsAfterTheRows()
    {
        // After the first profile takes key 1, its counter row is deleted. The next save must not
        // restart at 1 and collide, so it continues after the highest existing key: key 1 present
        // gives key 2, and the recreated counter then holds 3.
        Baza b;
        TProfilExp stary;
        stary.prof_nazwa = QStringLiteral("Elixir-0 domyślny");
        QVERIFY(b.dw->save_profil_data(stary));
        QCOMPARE(stary.prof_id, 1);
        QVERIFY(b.dw->ds().execSQL(QStringLiteral("DELETE FROM tb_key WHERE tb_nazwa = ?"), {QStringLiteral("tb_profilexp")}));
        TProfilExp nowy;
        nowy.prof_nazwa = QStringLiteral("Śląski");
        QVERIFY(b.dw->save_profil_data(nowy));
        QCOMPARE(nowy.prof_id, 2);
        QCOMPARE(b.wartosc(QStringLiteral("SELECT tb_nr FROM tb_key WHERE tb_nazwa = 'tb_profilexp'")).toInt(), 3);
    }

    // Each text must come back character for character: quotes, a statement terminator and comment
    // marker, LIKE wildcards, SQL that would delete rows if spliced into a statement, Polish
    // letters, leading and trailing blanks, and a null QString.
    void textsRoundTripUnchanged_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("apostrophes") << QStringLiteral("Kowalski i S'ka 'KS/06/2011'");
        QTest::newRow("quotes, semicolon, comment") << QStringLiteral("a \"b\"; -- c");
        QTest::newRow("LIKE wildcards") << QStringLiteral("100% _x_");
        QTest::newRow("injection") << QStringLiteral("x'); DELETE FROM kartoteka; --");
        QTest::newRow("Polish letters") << QStringLiteral("Zażółć gęślą jaźń ŻÓŁW – Łódź");
        QTest::newRow("blanks kept") << QStringLiteral("  z dnia ");
        QTest::newRow("empty") << QString();
    }
    // Checks both the transfer and the contractor tables. For contractors the lookup also binds
    // the text as a WHERE value. The list form of get_przkth_where returns the number of rows
    // found; the other form returns one record. The empty rep.statements at the end shows that no
    // statement failed for any of these texts.
    void textsRoundTripUnchanged()
    {
        QFETCH(QString, text);
        Baza b;
        TPrzelew p;
        p.tytulem = text;
        p.uwagi_tekst = text;
        QVERIFY(b.dw->save_przelew_data(p));
        const TPrzelew r = b.dw->get_przelew_for_id(p.nr_id);
        QCOMPARE(r.tytulem, text);
        QCOMPARE(r.uwagi_tekst, text);
        // An empty text is stored as '', never NULL.
        QCOMPARE(b.wartosc(QStringLiteral("SELECT uwagi_tekst IS NULL FROM kartoteka")).toInt(), 0);

        TPrzKth k;
        k.skrot = text;
        k.nazwa = text;
        QVERIFY(b.dw->save_przkth_data(k));
        QList<TPrzKth> found;
        QCOMPARE(b.dw->get_przkth_where(found, QStringLiteral("WHERE skrot = ?"), {text}), 1);
        QCOMPARE(found.first().ID1, k.ID1);
        QCOMPARE(found.first().nazwa, text);
        QCOMPARE(b.dw->get_przkth_where(QStringLiteral("WHERE nazwa = ?"), {text}).skrot, text);
        QCOMPARE(b.rep.statements, QStringList());
    }

    // The column holds the amount times 10000 after rounding to two decimals, half to even. For
    // example, 1234.565 rounds to 1234.56 and is stored as 12345600, while 1234.575 rounds to
    // 1234.58 and is stored as 12345800. The value -5.125 becomes -5.12, stored as -51200. The
    // largest row, 214748364700, is past the 32-bit range, hence qint64.
    void moneyStoredRoundedToTwoDecimals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("1234.5") << QStringLiteral("1234.5") << qint64(12345000);
        QTest::newRow("half to even, down") << QStringLiteral("1234.565") << qint64(12345600);
        QTest::newRow("half to even, up") << QStringLiteral("1234.575") << qint64(12345800);
        QTest::newRow("0.07") << QStringLiteral("0.07") << qint64(700);
        QTest::newRow("largest of the old files") << QStringLiteral("21474836.47") << qint64(214748364700);
        QTest::newRow("negative") << QStringLiteral("-5.125") << qint64(-51200);
    }
    // Money::parse is dereferenced, so every typed value here must parse. Both money fields of the
    // transfer and the contractor's rabat are expected to go through the same rounding.
    void moneyStoredRoundedToTwoDecimals()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, stored);
        Baza b;
        TPrzelew p;
        p.kwota_money = *Money::parse(typed);
        p.kwota_rozliczenia = p.kwota_money;
        QVERIFY(b.dw->save_przelew_data(p));
        QCOMPARE(b.wartosc(QStringLiteral("SELECT kwota_money FROM kartoteka")).toLongLong(), stored);
        const TPrzelew r = b.dw->get_przelew_for_id(p.nr_id);
        QCOMPARE(r.kwota_money, Money::fromRaw(stored));
        QCOMPARE(r.kwota_rozliczenia, Money::fromRaw(stored));

        TPrzKth k;
        k.rabat = p.kwota_money;
        QVERIFY(b.dw->save_przkth_data(k));
        QCOMPARE(b.dw->get_przkth_for_id(k.ID1).rabat, Money::fromRaw(stored));
    }

    // Business dates are stored as a date only, with the time of day dropped, and read back at
    // midnight. The data_dodania stamp, in contrast, keeps a full date and time. The second save
    // of p is an update because p.nr_id was set by the first save.
    void datesStoredWithoutTimeOfDay()
    {
        Baza b;
        TPrzelew p;
        p.data = QDateTime(QDate(2017, 5, 31), QTime(14, 7, 9));
        p.data1 = QDateTime(QDate(2017, 6, 1), QTime(23, 59, 59));
        QVERIFY(b.dw->save_przelew_data(p));
        QCOMPARE(b.wartosc(QStringLiteral("SELECT data FROM kartoteka")).toString(), QStringLiteral("2017-05-31"));
        QCOMPARE(b.wartosc(QStringLiteral("SELECT data1 FROM kartoteka")).toString(), QStringLiteral("2017-06-01"));
        const QString stamp = b.wartosc(QStringLiteral("SELECT data_dodania FROM kartoteka")).toString();
        QVERIFY2(QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid(), qPrintable(stamp));
        const TPrzelew r = b.dw->get_przelew_for_id(p.nr_id);
        QCOMPARE(r.data, QDateTime(QDate(2017, 5, 31), QTime(0, 0)));
        QCOMPARE(r.data1, QDateTime(QDate(2017, 6, 1), QTime(0, 0)));

        // An update writes data1 from the record as well.
        p.data1 = QDateTime(QDate(2018, 1, 2), QTime(8, 0));
        QVERIFY(b.dw->save_przelew_data(p));
        QCOMPARE(b.dw->get_przelew_for_id(p.nr_id).data1, QDateTime(QDate(2018, 1, 2), QTime(0, 0)));

        TProfilExp prof;
        prof.prof_data_do_wczytania = QDateTime(QDate(2016, 1, 4), QTime(12, 30));
        QVERIFY(b.dw->save_profil_data(prof));
        QCOMPARE(b.dw->get_profil_for_id(prof.prof_id).prof_data_do_wczytania, QDateTime(QDate(2016, 1, 4), QTime(0, 0)));
    }

    // Each row gives a table and its key column for the SQL that the test builds with arg().
    void updateKeepsInsertStampsAndRenewsEditStamps_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("klucz");
        QTest::newRow("transfer") << QStringLiteral("kartoteka") << QStringLiteral("nr_id");
        QTest::newRow("contractor") << QStringLiteral("kontrach") << QStringLiteral("ID1");
    }
    // On insert the stamps come from the logged-in user and the current time, not from kDawno or
    // "ktoś". The raw UPDATE has no WHERE clause; the table holds only this one row. It ages both
    // dates so the second save's effect is visible. Saving as "ola" keeps dodal and data_dodania
    // from the insert and renews only edytowal and data_edycji. The date is compared to today
    // only, not to the second.
    void updateKeepsInsertStampsAndRenewsEditStamps()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, klucz);
        Baza b;
        b.zaloguj(QStringLiteral("ala"));
        TPrzelew p;
        TPrzKth k;
        // The record's own stamps are never written.
        p.dataDodania = k.dataDodania = kDawno;
        p.dodal = k.dodal = QStringLiteral("ktoś");
        auto zapisz = [&] { return tabela == u"kartoteka" ? b.dw->save_przelew_data(p) : b.dw->save_przkth_data(k); };
        QVERIFY(zapisz());
        const int id = tabela == u"kartoteka" ? p.nr_id : k.ID1;
        // Column, table and key names are spliced into the SQL from test data; only the id is
        // bound.
        auto kolumna = [&](const char* c) {
            return b.wartosc(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(QLatin1String(c), tabela, klucz), {id})
                .toString();
        };
        QCOMPARE(kolumna("dodal"), QStringLiteral("ala"));
        QCOMPARE(kolumna("edytowal"), QStringLiteral("ala"));
        QVERIFY(kolumna("data_dodania") != kDawno.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));

        // Make both stamps old, then save again as another user.
        QVERIFY(b.sql(QStringLiteral("UPDATE %1 SET data_dodania = '2001-01-01 00:00:00', "
                                     "data_edycji = '2001-01-01 00:00:00'").arg(tabela)));
        b.zaloguj(QStringLiteral("ola"));
        QVERIFY(zapisz());
        QCOMPARE(kolumna("dodal"), QStringLiteral("ala"));
        QCOMPARE(kolumna("data_dodania"), QStringLiteral("2001-01-01 00:00:00"));
        QCOMPARE(kolumna("edytowal"), QStringLiteral("ola"));
        QCOMPARE(QDateTime::fromString(kolumna("data_edycji"), QStringLiteral("yyyy-MM-dd HH:mm:ss")).date(),
                 QDate::currentDate());
    }

    // Rows inserted with only their key leave every other column NULL. Reading them must give
    // empty strings, zero Money and 0 flags, not fail. A NULL date reads as 1899-12-30 at
    // midnight, not as today.
    void nullColumnsOfOldRowsReadAsZeroAndEmpty()
    {
        Baza b;
        QVERIFY(b.sql(QStringLiteral("INSERT INTO kartoteka (nr_id) VALUES (5)")));
        QVERIFY(b.sql(QStringLiteral("INSERT INTO kontrach (ID1) VALUES (6)")));
        QVERIFY(b.sql(QStringLiteral("INSERT INTO tb_rachbank (rach_id) VALUES (7)")));
        const TPrzelew p = b.dw->get_przelew_for_id(5);
        QCOMPARE(p.nr_id, 5);
        QCOMPARE(p.tytulem, QString());
        QCOMPARE(p.zus_nrdeklaracji, QString());
        QCOMPARE(p.kwota_money, Money());
        QCOMPARE(p.znacznik, 0);
        QCOMPARE(p.edytowal, QString());
        QCOMPARE(p.data1, QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        const TPrzKth k = b.dw->get_przkth_for_id(6);
        QCOMPARE(k.ID1, 6);
        QCOMPARE(k.giodo_zgoda_przetwarzanie, 0);
        QCOMPARE(k.giodo_zd_nazwa, QString());
        QCOMPARE(k.rabat, Money());
        const TRachBank r = b.dw->get_rachbank_for_id(7, TdataWspolne::RachunkiKontrahentow);
        QCOMPARE(r.rach_id, 7);
        QCOMPARE(r.rach_opis, QString());
        QCOMPARE(r.rach_aktywny, 0);
        // Saving such a row again stores texts as '' and keeps the row.
        TPrzelew q = p;
        QVERIFY(b.dw->save_przelew_data(q));
        QCOMPARE(b.wartosc(QStringLiteral("SELECT tytulem FROM kartoteka WHERE nr_id = 5")).toString(), QString(""));
    }

    // With no matching row, the getters return a freshly initialised record: key 0,
    // zus_nrdeklaracji "01", both print flags 1 and today's date for transfers, and rach_aktywny 1
    // for accounts. get_waluty_list clears the list it is given, even one that was not empty, and
    // returns 0.
    void missingRowsGiveInitialisedRecords()
    {
        Baza b;
        const TPrzelew p = b.dw->get_przelew_for_id(999);
        QCOMPARE(p.nr_id, 0);
        QCOMPARE(p.zus_nrdeklaracji, QStringLiteral("01"));
        QCOMPARE(p.drukuj_kwote, 1);
        QCOMPARE(p.drukuj_date, 1);
        QCOMPARE(p.data.date(), QDate::currentDate());
        const TRachBank r = b.dw->get_rachbank_domyslny(3, 0, TdataWspolne::RachunkiKontrahentow);
        QCOMPARE(r.rach_id, 0);
        QCOMPARE(r.rach_aktywny, 1);
        QCOMPARE(b.dw->get_przkth_for_id(1).ID1, 0);
        QCOMPARE(b.dw->get_my_for_id(0, TdataWspolne::MyDomyslna).ID1, 0);
        QList<TWaluta> waluty{TWaluta()};
        QCOMPARE(b.dw->get_waluty_list(waluty), 0);
        QVERIFY(waluty.isEmpty());
        // A failing query gives the empty record too, and the user is told why: an empty
        // record must not pass for a missing row.
        QVERIFY(b.sql(QStringLiteral("DROP TABLE kartoteka")));
        QCOMPARE(b.dw->get_przelew_for_id(1).nr_id, 0);
        QCOMPARE(b.rep.statements.size(), 1);
        QVERIFY(b.rep.statements.first().contains(QStringLiteral("FROM kartoteka")));
    }

    // The key that the contractor save writes back into k.ID1 is what the account uses as its
    // owner. The default-account lookup takes that owner and ZUS flag 0. id_old survives a save
    // from a record read back and then edited, because the read fills it.
    void savingContractorSetsKeyForItsAccounts()
    {
        Baza b;
        TPrzKth k;
        k.skrot = QStringLiteral("ŁĄKA");
        QVERIFY(b.dw->save_przkth_data(k));
        QCOMPARE(k.ID1, 1);
        TRachBank r = konto(k.ID1, 0, 1);
        QVERIFY(b.dw->save_rachbank_data(r, TdataWspolne::RachunkiKontrahentow));
        QCOMPARE(r.rach_id, 1);
        QCOMPARE(b.dw->get_rachbank_domyslny(k.ID1, 0, TdataWspolne::RachunkiKontrahentow).rach_rachunek, r.rach_rachunek);
        // id_old is written and read back, so editing keeps it.
        k.id_old = 412;
        QVERIFY(b.dw->save_przkth_data(k));
        TPrzKth e = b.dw->get_przkth_for_id(k.ID1);
        QCOMPARE(e.id_old, 412);
        e.nazwa = QStringLiteral("nowa");
        QVERIFY(b.dw->save_przkth_data(e));
        QCOMPARE(b.dw->get_przkth_for_id(k.ID1).id_old, 412);
    }

    // RachunkiFirm and RachunkiKontrahentow are separate tables, so a key from one set finds
    // nothing in the other. The short save with rach_id 0 inserts the next firm key, here 2. It
    // leaves rach_opis NULL but writes the account number.
    void accountFieldsRoundTrip()
    {
        Baza b;
        TRachBank r = konto(2, 1, 1);
        r.rach_opis = QStringLiteral("Opis");
        r.rach_kth_nazwa = QStringLiteral("ZUS O/Łódź");
        r.rach_tytulemcd = QStringLiteral("za 03/2017");
        r.rach_flaga = 7;
        QVERIFY(b.dw->save_rachbank_data(r, TdataWspolne::RachunkiFirm));
        const TRachBank e = b.dw->get_rachbank_for_id(r.rach_id, TdataWspolne::RachunkiFirm);
        QCOMPARE(e.rach_kth_nazwa, r.rach_kth_nazwa);
        QCOMPARE(e.rach_tytulemcd, r.rach_tytulemcd);
        QCOMPARE(e.rach_flaga, 7);
        QCOMPARE(e.rach_zus, 1);
        // The other set is another table.
        QCOMPARE(b.dw->get_rachbank_for_id(r.rach_id, TdataWspolne::RachunkiKontrahentow).rach_id, 0);

        // The short form writes five columns only.
        TRachBank s = r;
        s.rach_id = 0;
        QVERIFY(b.dw->save_rachbank_short(s, TdataWspolne::RachunkiFirm));
        QCOMPARE(s.rach_id, r.rach_id + 1);
        QCOMPARE(b.wartosc(QStringLiteral("SELECT rach_opis IS NULL FROM tb_rachbank_my WHERE rach_id = ?"), {s.rach_id})
                     .toInt(),
                 1);
        QCOMPARE(b.dw->get_rachbank_for_id(s.rach_id, TdataWspolne::RachunkiFirm).rach_rachunek, r.rach_rachunek);
    }

    void defaultAccountSwitches_data()
    {
        QTest::addColumn<int>("zestaw");
        QTest::addColumn<bool>("zus");
        // Accounts A..D of the owner (A, B not ZUS; C, D ZUS), E of another owner; all but B
        // and D start as defaults. The switch makes B (D for ZUS) the default.
        QTest::addColumn<QList<int>>("expected");
        // The expected values show the rules. A plain switch clears every default of owner 3,
        // including the ZUS account C, and sets B. A ZUS switch clears only the ZUS accounts C and
        // sets D, leaving A as it was. Account E of owner 4 is untouched either way.
        QTest::newRow("contractor") << TdataWspolne::RachunkiKontrahentow << false << QList<int>{0, 1, 0, 0, 1};
        QTest::newRow("own company") << TdataWspolne::RachunkiFirm << false << QList<int>{0, 1, 0, 0, 1};
        QTest::newRow("contractor, ZUS") << TdataWspolne::RachunkiKontrahentow << true << QList<int>{1, 0, 0, 1, 1};
        QTest::newRow("own company, ZUS") << TdataWspolne::RachunkiFirm << true << QList<int>{1, 0, 0, 1, 1};
    }
    // Each account is saved in the chosen set and gets its key there. The switch is then made by
    // key and owner 3, and the lookup of owner 3's default with the same ZUS flag must return the
    // account that was switched on.
    void defaultAccountSwitches()
    {
        QFETCH(int, zestaw);
        QFETCH(bool, zus);
        QFETCH(QList<int>, expected);
        Baza b;
        QList<TRachBank> konta{konto(3, 0, 1), konto(3, 0, 0), konto(3, 1, 1), konto(3, 1, 0), konto(4, 0, 1)};
        for (TRachBank& r : konta)
            QVERIFY(b.dw->save_rachbank_data(r, zestaw));
        if (zus)
            QVERIFY(b.dw->set_rachbank_domyslny_zus(konta[3].rach_id, 3, zestaw, 1));
        else
            QVERIFY(b.dw->set_rachbank_domyslny(konta[1].rach_id, 3, zestaw));
        QList<int> actual;
        for (const TRachBank& r : konta)
            actual << b.dw->get_rachbank_for_id(r.rach_id, zestaw).rach_domyslny;
        QCOMPARE(actual, expected);
        const int nowy = zus ? konta[3].rach_id : konta[1].rach_id;
        QCOMPARE(b.dw->get_rachbank_domyslny(3, zus ? 1 : 0, zestaw).rach_id, nowy);
    }

    // m1 is saved with domyslnaFirma 1 and becomes the default company. set_my_domyslna moves the
    // default to m2 and clears m1's flag. All three currencies are saved with domyslna 1. The list
    // comes back sorted by symbol: EUR, PLN, USD. Switching to PLN leaves it as the only default,
    // so the switch also clears the others.
    void defaultCompanyAndCurrency()
    {
        Baza b;
        TPrzKth m1, m2;
        m1.skrot = QStringLiteral("ŻAGIEL");
        m1.domyslnaFirma = 1;
        m2.skrot = QStringLiteral("DĄBROWSKI");
        QVERIFY(b.dw->save_my_data(m1));
        QVERIFY(b.dw->save_my_data(m2));
        QCOMPARE(b.dw->get_my_for_id(0, TdataWspolne::MyDomyslna).skrot, m1.skrot);
        QVERIFY(b.dw->set_my_domyslna(m2.ID1));
        QCOMPARE(b.dw->get_my_for_id(0, TdataWspolne::MyDomyslna).skrot, m2.skrot);
        QCOMPARE(b.dw->get_my_for_id(m1.ID1).domyslnaFirma, 0);

        QList<TWaluta> waluty;
        for (const char* s : {"USD", "PLN", "EUR"}) {
            TWaluta w;
            w.symbol = QString::fromLatin1(s);
            w.domyslna = 1;
            QVERIFY(b.dw->save_waluta_data(w));
        }
        QCOMPARE(b.dw->get_waluty_list(waluty), 3);
        QCOMPARE(waluty[0].symbol, QStringLiteral("EUR"));
        QCOMPARE(waluty[2].symbol, QStringLiteral("USD"));
        QVERIFY(b.dw->set_waluta_domyslna(waluty[1].nr_id, 1));
        QCOMPARE(b.dw->get_waluty_list(waluty), 3);
        QCOMPARE((QList<int>{waluty[0].domyslna, waluty[1].domyslna, waluty[2].domyslna}), (QList<int>{0, 1, 0}));
    }

    void deletingPartyRemovesItsAccountsNotItsTransfers_data()
    {
        QTest::addColumn<bool>("firma");
        QTest::newRow("contractor") << false;
        QTest::newRow("own company") << true;
    }
    // The party is a contractor or an own company depending on the row; the account set and table
    // are chosen to match. Deleting party a removes its two accounts but not c's account, and the
    // transfer that refers to a stays.
    void deletingPartyRemovesItsAccountsNotItsTransfers()
    {
        QFETCH(bool, firma);
        Baza b;
        const int zestaw = firma ? TdataWspolne::RachunkiFirm : TdataWspolne::RachunkiKontrahentow;
        const QString tabela = firma ? QStringLiteral("tb_rachbank_my") : QStringLiteral("tb_rachbank");
        TPrzKth a, c;
        QVERIFY(firma ? b.dw->save_my_data(a) && b.dw->save_my_data(c) : b.dw->save_przkth_data(a) && b.dw->save_przkth_data(c));
        QList<TRachBank> konta{konto(a.ID1, 0, 1), konto(a.ID1, 1, 1), konto(c.ID1, 0, 1)};
        for (TRachBank& r : konta)
            QVERIFY(b.dw->save_rachbank_data(r, zestaw));
        TPrzelew p;
        (firma ? p.id_my : p.id_kontrah) = a.ID1;
        QVERIFY(b.dw->save_przelew_data(p));

        QVERIFY(firma ? b.dw->del_my_data(a.ID1) : b.dw->del_przkth_data(a.ID1));
        QCOMPARE((firma ? b.dw->get_my_for_id(a.ID1) : b.dw->get_przkth_for_id(a.ID1)).ID1, 0);
        QCOMPARE((firma ? b.dw->get_my_for_id(c.ID1) : b.dw->get_przkth_for_id(c.ID1)).ID1, c.ID1);
        QCOMPARE(b.wartosc(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE rach_kontrah_id = ?").arg(tabela), {a.ID1}).toInt(), 0);
        QCOMPARE(b.wartosc(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE rach_kontrah_id = ?").arg(tabela), {c.ID1}).toInt(), 1);
        QCOMPARE(b.dw->get_przelew_for_id(p.nr_id).nr_id, p.nr_id);

        // Without the account table nothing is deleted: the party stays with the failure shown.
        QVERIFY(b.sql(QStringLiteral("DROP TABLE %1").arg(tabela)));
        // Once the account table is dropped, the delete of c fails and c's own row is still there.
        // One failure is reported, and it is the account delete, so the party row is not removed
        // when its accounts cannot be.
        QVERIFY(!(firma ? b.dw->del_my_data(c.ID1) : b.dw->del_przkth_data(c.ID1)));
        QCOMPARE((firma ? b.dw->get_my_for_id(c.ID1) : b.dw->get_przkth_for_id(c.ID1)).ID1, c.ID1);
        QCOMPARE(b.rep.statements.size(), 1);
        QVERIFY(b.rep.statements.first().startsWith(QStringLiteral("DELETE FROM ") + tabela));
    }

    void failedInsertReportsAndLeavesNoKey_data()
    {
        QTest::addColumn<QString>("drop");
        QTest::addColumn<QString>("expected");
        // The table's highest key cannot be read: no key is handed out.
        QTest::newRow("table gone") << QStringLiteral("DROP TABLE kartoteka") << QStringLiteral("SELECT MAX(");
        QTest::newRow("counters gone") << QStringLiteral("DROP TABLE tb_key") << QStringLiteral("SELECT tb_nr FROM tb_key");
    }
    // On failure the record keeps nr_id 0, so the caller cannot mistake it for a stored row.
    void failedInsertReportsAndLeavesNoKey()
    {
        QFETCH(QString, drop);
        QFETCH(QString, expected);
        Baza b;
        QVERIFY(b.sql(drop));
        TPrzelew p;
        p.tytulem = QStringLiteral("nie zapisany");
        QVERIFY(!b.dw->save_przelew_data(p));
        QCOMPARE(p.nr_id, 0);
        QVERIFY(!b.rep.statements.isEmpty());
        QVERIFY2(b.rep.statements.last().startsWith(expected), qPrintable(b.rep.statements.last()));
    }

    void severalTransfersAllOrNone_data()
    {
        QTest::addColumn<QString>("odrzucony"); // the title a trigger refuses; empty: none
        QTest::newRow("all stored") << QString();
        QTest::newRow("the second refused") << QStringLiteral("B");
        QTest::newRow("the last refused") << QStringLiteral("C");
    }
    // One stored transfer changed and two new ones, in one go: all of them or none, and then
    // every record keeps the key it came with, so saving the same list again makes no doubles.
    void severalTransfersAllOrNone()
    {
        QFETCH(QString, odrzucony);
        Baza b;
        TPrzelew stary;
        stary.tytulem = QStringLiteral("stary");
        QVERIFY(b.dw->save_przelew_data(stary));
        // odmowa returns the engine's statements for a trigger named "odmowa" that refuses inserts
        // into kartoteka whose title equals the refused one. Refusing C shows that an insert
        // already made for B is undone as well.
        if (!odrzucony.isEmpty())
            for (const QString& s : odmowa(b.silnik(), QStringLiteral("odmowa"), QStringLiteral("INSERT"),
                                           QStringLiteral("kartoteka"), QStringLiteral("NEW.tytulem = '%1'").arg(odrzucony)))
                QVERIFY(b.sql(s));
        // The first element is the stored transfer, so it is updated; the two default records have
        // key 0 and are inserted.
        QList<TPrzelew> lista(3);
        lista[0] = stary;
        const QStringList tytuly{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        for (int i = 0; i < 3; ++i)
            lista[i].tytulem = tytuly[i];

        const bool ok = b.dw->save_przelewy_data(lista);
        QCOMPARE(ok, odrzucony.isEmpty());
        QCOMPARE(lista[0].nr_id, stary.nr_id);
        const int wierszy = b.wartosc(QStringLiteral("SELECT COUNT(*) FROM kartoteka")).toInt();
        if (ok) {
            QVERIFY(b.rep.statements.isEmpty());
            QCOMPARE(wierszy, 3);
            for (int i = 0; i < 3; ++i)
                QCOMPARE(b.dw->get_przelew_for_id(lista[i].nr_id).tytulem, tytuly[i]);
            return;
        }
        // One reported INSERT and one row left: the update of stary to "A" was undone with the
        // refused insert. The new records are back at key 0, and the counter is back at 2, as it
        // was after the single earlier save. With the trigger removed, the same list saves to
        // exactly three rows.
        QCOMPARE(b.rep.statements.size(), 1);
        QVERIFY(b.rep.statements.first().startsWith(QStringLiteral("INSERT INTO kartoteka (")));
        QCOMPARE(wierszy, 1);
        QCOMPARE(b.dw->get_przelew_for_id(stary.nr_id).tytulem, QStringLiteral("stary"));
        QCOMPARE(lista[1].nr_id, 0);
        QCOMPARE(lista[2].nr_id, 0);
        // The keys taken were given back with the rows.
        QCOMPARE(b.wartosc(QStringLiteral("SELECT tb_nr FROM tb_key WHERE tb_nazwa = 'kartoteka'")).toInt(), 2);

        QVERIFY(b.sql(bez_odmowy(b.silnik(), QStringLiteral("odmowa"), QStringLiteral("kartoteka"))));
        QVERIFY(b.dw->save_przelewy_data(lista));
        QCOMPARE(b.wartosc(QStringLiteral("SELECT COUNT(*) FROM kartoteka")).toInt(), 3);
        QCOMPARE(b.dw->get_przelew_for_id(stary.nr_id).tytulem, QStringLiteral("A"));
    }

    // The statements kept prepared on the connection go when it closes and are made anew on
    // the reopened one: nothing fails, nothing is reported, and the engine lets go of the file
    // (a statement left alive would keep the file engine's handle open).
    void keptStatementsGoWithTheirConnection()
    {
        // On the file engine the open descriptor count shows the database file being held: once
        // while connected, none after rozlacz. A read while disconnected gives the empty record
        // without a report, since rep.statements is empty at the end. After polacz, reads and
        // saves work, and the next key follows on from p's.
        Baza b;
        TPrzelew p;
        p.tytulem = QStringLiteral("przed");
        QVERIFY(b.dw->save_przelew_data(p));
        QCOMPARE(b.dw->get_przelew_for_id(p.nr_id).tytulem, QStringLiteral("przed"));
        const bool plik = b.silnik() == engine::Kind::SQLite;
        const QString sciezka = b.folder.defaultDatabasePath();
        if (plik)
            QCOMPARE(otwarte(sciezka), 1);

        b.cn->rozlacz();
        if (plik)
            QCOMPARE(otwarte(sciezka), 0);
        QCOMPARE(b.dw->get_przelew_for_id(p.nr_id).nr_id, 0);

        b.cn->polacz();
        QVERIFY(b.cn->jest_polaczenie());
        QCOMPARE(b.dw->get_przelew_for_id(p.nr_id).tytulem, QStringLiteral("przed"));
        TPrzelew q;
        q.tytulem = QStringLiteral("po");
        QVERIFY(b.dw->save_przelew_data(q));
        QCOMPARE(q.nr_id, p.nr_id + 1);
        QCOMPARE(b.dw->get_przelew_for_id(q.nr_id).tytulem, QStringLiteral("po"));
        QCOMPARE(b.rep.statements, QStringList());
    }

    // Statements first prepared inside a transaction that is rolled back, or inside one that an
    // error has spoilt (the server then refuses every statement until the rollback), serve
    // as they should afterwards.
    void keptStatementsAfterRollbackAndFailure()
    {
        // Leaving the block without committing leaves no row, as the count shows. The key taken
        // inside it is not kept either: the next save gets key 1 again.
        Baza b;
        {
            Transaction tx(*b.ds);
            TPrzelew p;
            p.tytulem = QStringLiteral("wycofany");
            QVERIFY(b.dw->save_przelew_data(p));
            QCOMPARE(b.dw->get_przelew_for_id(p.nr_id).tytulem, QStringLiteral("wycofany"));
        }
        QCOMPARE(b.wartosc(QStringLiteral("SELECT COUNT(*) FROM kartoteka")).toInt(), 0);
        TPrzelew a;
        a.tytulem = QStringLiteral("A");
        QVERIFY(b.dw->save_przelew_data(a));
        QCOMPARE(a.nr_id, 1);
        QCOMPARE(b.dw->get_przelew_for_id(1).tytulem, QStringLiteral("A"));

        // Inserting key 1 again fails on the existing row. The profile read inside the same
        // transaction is the first use of that statement. On PostgreSQL it also fails and is
        // reported, which gives two reports there and one elsewhere. After rep.clear, the profile
        // statement and the failed insert, now with key 2, both run without any report.
        const QString wstaw = QStringLiteral("INSERT INTO kartoteka (nr_id, tytulem) VALUES (?, ?)");
        {
            Transaction tx(*b.ds);
            QVERIFY(!b.ds->execSQL(wstaw, {1, QStringLiteral("ten sam klucz")}));
            // Prepared for the first time here: on the server it fails, and must not be kept so.
            QCOMPARE(b.dw->get_profil_for_id(1).prof_id, 0);
        }
        // On the server the read inside the spoilt transaction fails too, and says so.
        QCOMPARE(b.rep.statements.value(0), wstaw);
        QCOMPARE(b.rep.statements.size(), b.silnik() == engine::Kind::PostgreSQL ? 2 : 1);
        b.rep.clear();
        TProfilExp profil;
        profil.prof_nazwa = QStringLiteral("Śląski");
        QVERIFY(b.dw->save_profil_data(profil));
        QCOMPARE(b.dw->get_profil_for_id(profil.prof_id).prof_nazwa, QStringLiteral("Śląski"));
        // The statement that failed runs again.
        QVERIFY(b.ds->execSQL(wstaw, {2, QStringLiteral("B")}));
        QCOMPARE(b.dw->get_przelew_for_id(2).tytulem, QStringLiteral("B"));
        QCOMPARE(b.rep.statements, QStringList());
    }

    // A statement read again while its first run still has rows open gets a query of its own.
    void sameStatementOpenTwice()
    {
        // keptQuery lends a query for the statement. An inner loan of the same SQL while the outer
        // one still has rows must not disturb it. Each inner loan starts one key after the outer
        // row, so T3 finds nothing and pairs with an empty text.
        Baza b;
        if (b.silnik() != engine::Kind::SQLite)
            QSKIP("the server's driver drops the rows of an open forward-only query when another runs");
        for (const QString& t : {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")}) {
            TPrzelew p;
            p.tytulem = t;
            QVERIFY(b.dw->save_przelew_data(p));
        }
        const QString sql = QStringLiteral("SELECT nr_id, tytulem FROM kartoteka WHERE nr_id >= ? ORDER BY nr_id");
        QStringList pary;
        StatementCache::Loan zewnetrzna = b.ds->keptQuery(sql, {1});
        while (zewnetrzna.next()) {
            StatementCache::Loan wewnetrzna = b.ds->keptQuery(sql, {zewnetrzna.value(0).toInt() + 1});
            pary << zewnetrzna.value(1).toString() + u'/' + (wewnetrzna.next() ? wewnetrzna.value(1).toString() : QString());
        }
        QCOMPARE(pary, (QStringList{"T1/T2", "T2/T3", "T3/"}));
    }

    // get_przelew_from_ds finds the columns of each query it is given, in whatever order they
    // come, also when the same query object runs another statement.
    void przelewFromEachOpenQuery()
    {
        Baza b;
        for (int i = 1; i <= 2; ++i) {
            TPrzelew p;
            p.tytulem = QStringLiteral("T%1").arg(i);
            p.kwota_money = Money::fromUnits(i * 10);
            QVERIFY(b.dw->save_przelew_data(p));
        }
        QSqlQuery q(b.cn->get_glCn());
        q.setForwardOnly(true);
        QVERIFY(q.exec(QStringLiteral("SELECT nr_id, tytulem FROM kartoteka ORDER BY nr_id")));
        // The first query has no kwota_money column, so that field stays zero Money. The second
        // returns its columns in another order and its rows in descending order, and row 2 is
        // still found. Reusing q for a different column list must not leave the old column
        // positions in effect.
        TPrzelew p = b.dw->get_przelew_from_ds(1, q);
        QCOMPARE(p.tytulem, QStringLiteral("T1"));
        QCOMPARE(p.kwota_money, Money());

        QSqlQuery r(b.cn->get_glCn());
        r.setForwardOnly(true);
        QVERIFY(r.exec(QStringLiteral("SELECT kwota_money, tytulem, nr_id FROM kartoteka ORDER BY nr_id DESC")));
        p = b.dw->get_przelew_from_ds(2, r);
        QCOMPARE(p.nr_id, 2);
        QCOMPARE(p.tytulem, QStringLiteral("T2"));
        QCOMPARE(p.kwota_money, Money::fromUnits(20));

        QVERIFY(q.exec(QStringLiteral("SELECT kwota_money, nr_id FROM kartoteka ORDER BY nr_id")));
        p = b.dw->get_przelew_from_ds(1, q);
        QCOMPARE(p.nr_id, 1);
        QCOMPARE(p.kwota_money, Money::fromUnits(10));
        QCOMPARE(p.tytulem, QString());
    }

    // On the file engine the kept statements run on the engine's handle, past the driver: a
    // failure must read as the driver words it.
    void failureTextsAsTheDriverGivesThem_data()
    {
        // Each row fails in its own way: a misspelled keyword, an insert refused by a trigger, one
        // value bound for two placeholders, and two statements in one string.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("binds");
        QTest::newRow("syntax") << QStringLiteral("UPDATE waluty SET symbol = ? WHER nr_id = ?") << QVariantList{QStringLiteral("EUR"), 1};
        QTest::newRow("refused by a trigger")
            << QStringLiteral("INSERT INTO waluty (nr_id, symbol, domyslna) VALUES (?, ?, ?)") << QVariantList{1, QStringLiteral("EUR"), 0};
        QTest::newRow("values missing") << QStringLiteral("UPDATE waluty SET symbol = ? WHERE nr_id = ?") << QVariantList{QStringLiteral("EUR")};
        QTest::newRow("two statements")
            << QStringLiteral("DELETE FROM waluty WHERE nr_id = ?; DELETE FROM tb_uzytkownicy") << QVariantList{1};
    }
    // The driver's own text is produced by running the same SQL through QSqlQuery. When prepare
    // itself fails, as for the syntax row, q's lastError comes from prepare. odmowa is called here
    // without a condition, for inserts into waluty. The reported statement and the first engine
    // error must match the driver exactly.
    void failureTextsAsTheDriverGivesThem()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, binds);
        Baza b;
        if (b.silnik() != engine::Kind::SQLite)
            QSKIP("the server's statements run through the driver itself");
        for (const QString& s : odmowa(b.silnik(), QStringLiteral("odmowa"), QStringLiteral("INSERT"), QStringLiteral("waluty")))
            QVERIFY(b.sql(s));
        QSqlQuery q(b.cn->get_glCn());
        if (q.prepare(sql)) {
            for (const QVariant& v : binds)
                q.addBindValue(v);
            QVERIFY(!q.exec());
        }
        QVERIFY(!b.ds->execSQL(sql, binds));
        QCOMPARE(b.rep.statements, QStringList{sql});
        QCOMPARE(b.rep.engineErrors.first(), q.lastError().text());
    }

    // The first save inserts key 1. After the table is dropped, the second save is an update of
    // that key and fails without changing slow_id. The delete fails too, and each failure gives
    // one report.
    void failedUpdateAndDeleteReportFailure()
    {
        Baza b;
        TSlowTyt t;
        QVERIFY(b.dw->save_slowtyt_data(t));
        QVERIFY(b.sql(QStringLiteral("DROP TABLE tb_slowtyt")));
        QVERIFY(!b.dw->save_slowtyt_data(t));
        QCOMPARE(t.slow_id, 1);
        QVERIFY(!b.dw->del_slowtyt_data(t.slow_id));
        QCOMPARE(b.rep.statements.size(), 2);
    }

    // get_przelew_from_ds moves forward from the current position until it meets the key and stays
    // on that row. Calling it again for the same key finds the current row. A key already passed
    // gives the initialised empty record. dost_skrot, although set before saving, is empty in the
    // record built from this row.
    void przelewFromOpenQueryMovesForwardOnly()
    {
        Baza b;
        for (int i = 0; i < 3; ++i) {
            TPrzelew p;
            p.tytulem = QStringLiteral("T%1").arg(i + 1);
            p.dost_skrot = QStringLiteral("skrót");
            QVERIFY(b.dw->save_przelew_data(p));
        }
        QSqlQuery q(b.cn->get_glCn());
        q.setForwardOnly(true);
        QVERIFY(q.exec(QStringLiteral("SELECT * FROM kartoteka ORDER BY nr_id")));
        // Not yet on a row: the search starts at the first.
        TPrzelew p = b.dw->get_przelew_from_ds(2, q);
        QCOMPARE(p.nr_id, 2);
        QCOMPARE(p.tytulem, QStringLiteral("T2"));
        QCOMPARE(p.dost_skrot, QString());
        QCOMPARE(q.value(QStringLiteral("nr_id")).toInt(), 2);
        // The current row itself is found again.
        QCOMPARE(b.dw->get_przelew_from_ds(2, q).tytulem, QStringLiteral("T2"));
        // A row before the current one is not.
        p = b.dw->get_przelew_from_ds(1, q);
        QCOMPARE(p.nr_id, 0);
        QCOMPARE(p.zus_nrdeklaracji, QStringLiteral("01"));
    }

    // The first save inserts and comes back with its outer blanks removed. The second save, an
    // update of the same key, comes back with its blanks. The list has the root of the empty
    // database first, then names sorted without regard to case and with ł after l: lublin, łódź,
    // Małe, Zakład. A tree name that is not one of the known tables, including one with a
    // statement appended, makes the save fail and the list return 0.
    void groupTree()
    {
        Baza b;
        TKanalTree k;
        k.kanal_nazwa = QStringLiteral("  Łódź  ");
        k.kanal_order = 1;
        QVERIFY(b.dw->save_kanaltree_data(k, TdataWspolne::KanalTreeKontrahenci));
        QCOMPARE(b.dw->get_kanaltree_for_id(k.kanal_id, TdataWspolne::KanalTreeKontrahenci).kanal_nazwa,
                 QStringLiteral("Łódź"));
        k.kanal_nazwa = QStringLiteral(" łódź ");
        QVERIFY(b.dw->save_kanaltree_data(k, TdataWspolne::KanalTreeKontrahenci));
        QCOMPARE(b.dw->get_kanaltree_for_id(k.kanal_id, TdataWspolne::KanalTreeKontrahenci).kanal_nazwa,
                 QStringLiteral(" łódź "));
        k.kanal_nazwa = QStringLiteral("łódź");
        QVERIFY(b.dw->save_kanaltree_data(k, TdataWspolne::KanalTreeKontrahenci));
        for (const char* n : {"Małe", "lublin", "Zakład"}) {
            TKanalTree w;
            w.kanal_nazwa = QString::fromUtf8(n);
            w.kanal_order = 1;
            QVERIFY(b.dw->save_kanaltree_data(w, TdataWspolne::KanalTreeKontrahenci));
        }
        QList<TKanalTree> lista;
        QCOMPARE(b.dw->get_kanaltree_list(lista, TdataWspolne::KanalTreeKontrahenci), 5);
        QStringList nazwy;
        for (const TKanalTree& w : lista)
            nazwy << w.kanal_nazwa;
        // The root of the empty database (order 0) first, then by name the Polish way.
        QCOMPARE(nazwy.mid(1), (QStringList{QStringLiteral("lublin"), QStringLiteral("łódź"), QStringLiteral("Małe"),
                                            QStringLiteral("Zakład")}));
        QVERIFY(b.dw->del_kanaltree_data(k.kanal_id, TdataWspolne::KanalTreeKontrahenci));
        QCOMPARE(b.dw->get_kanaltree_list(lista, TdataWspolne::KanalTreeKontrahenci), 4);
        // The goods tree is another table; other names are refused.
        QCOMPARE(b.dw->get_kanaltree_list(lista, TdataWspolne::KanalTreeTowary), 0);
        QVERIFY(!b.dw->save_kanaltree_data(k, QStringLiteral("kontrach")));
        QCOMPARE(b.dw->get_kanaltree_list(lista, QStringLiteral("tb_kanaltree; DROP TABLE my")), 0);
    }

    // The empty database already holds a current company. Asking by 0 with FirmaAktualna, by
    // FirmaAktualna alone, and by its key gives the same company. An unknown key gives key 0.
    void companyDataOfInvoices()
    {
        Baza b;
        const TFirma f = b.dw->get_firma_data(0, TdataWspolne::FirmaAktualna);
        QVERIFY(f.firma_id != 0);
        QCOMPARE(f.firma_aktualna, 1);
        QCOMPARE(b.dw->get_firma_data(TdataWspolne::FirmaAktualna).firma_id, f.firma_id);
        QCOMPARE(b.dw->get_firma_data(f.firma_id).firma_nazwa, f.firma_nazwa);
        QCOMPARE(b.dw->get_firma_data(f.firma_id + 100).firma_id, 0);
    }

    // The counter stores the next number: none gives 0, two get_next_nb calls hand out 1 and 2,
    // and the counter then reads 3. Year name, document kind and company each select their own
    // counter. set_licznik_nb(10) makes 10 the next number handed out and keeps one row per name,
    // kind and company. It also creates a missing row with the given date.
    void invoiceNumberCounters()
    {
        Baza b;
        const QString rok = QStringLiteral("2017");
        const QDate dzis(2017, 3, 1);
        QCOMPARE(b.dw->get_licznik_nb(rok, 1, 2), 0);
        QCOMPARE(b.dw->get_next_nb(rok, 1, 2, dzis), 1);
        QCOMPARE(b.dw->get_next_nb(rok, 1, 2, dzis), 2);
        QCOMPARE(b.dw->get_licznik_nb(rok, 1, 2), 3);
        // Another kind, company or name is another counter.
        QCOMPARE(b.dw->get_next_nb(rok, 2, 2, dzis), 1);
        QCOMPARE(b.dw->get_next_nb(rok, 1, 3, dzis), 1);
        QCOMPARE(b.dw->get_next_nb(QStringLiteral("2018"), 1, 2, dzis), 1);
        QVERIFY(b.dw->set_licznik_nb(rok, 10, 1, 2, dzis));
        QCOMPARE(b.dw->get_licznik_nb(rok, 1, 2), 10);
        QCOMPARE(b.dw->get_next_nb(rok, 1, 2, dzis), 10);
        QVERIFY(b.dw->set_licznik_nb(rok, 7, 4, 2, dzis));
        QCOMPARE(b.dw->get_licznik_nb(rok, 4, 2), 7);
        QCOMPARE(b.wartosc(QStringLiteral("SELECT COUNT(*) FROM tb_licznik_nb WHERE tb_nazwa = ? AND tb_rodzaj_dok = 1 "
                                          "AND tb_mfirma_id = 2"),
                           {rok})
                     .toInt(),
                 1);
        QCOMPARE(b.wartosc(QStringLiteral("SELECT tb_data FROM tb_licznik_nb WHERE tb_rodzaj_dok = 4")).toString(),
                 QStringLiteral("2017-03-01"));
    }

    // The empty database has four document kinds: "Faktura VAT" is first in the list and kind 4 is
    // "Rachunek". No numbering template exists for kind 2 of company 1 until one is saved. The
    // second save, carrying the key from the first, replaces the format.
    void numberingTemplateAndDocumentKinds()
    {
        Baza b;
        QList<TRodzDok> rodzaje;
        QCOMPARE(b.dw->get_rodzdok_list(rodzaje), 4);
        QCOMPARE(rodzaje[0].dok_nazwa, QStringLiteral("Faktura VAT"));
        QCOMPARE(b.dw->get_rodzdok_for_id(4).dok_nazwa, QStringLiteral("Rachunek"));
        QCOMPARE(b.dw->get_konfig_dok(2, 1).konfig_id, 0);
        TKonfig k;
        k.konfig_id_dok = 2;
        k.konfig_mfirma_id = 1;
        k.konfig_nb_format = QStringLiteral("<NrFaktury>/<MM>/<RRRR>");
        QVERIFY(b.dw->save_konfig_data(k));
        k.konfig_nb_format = QStringLiteral("P/<NrFaktury>");
        QVERIFY(b.dw->save_konfig_data(k));
        QCOMPARE(b.dw->get_konfig_dok(2, 1).konfig_nb_format, QStringLiteral("P/<NrFaktury>"));
        QCOMPARE(b.dw->get_konfig_for_id(k.konfig_id).konfig_id_dok, 2);
    }

    // The gross sum 123.455 is stored as 123.46. The invoice whose buyer 99 does not exist still
    // lists, with an empty buyer of key 0. The list gives f first. Deleting f removes its two
    // lines as well and leaves the other invoice.
    void invoiceWithLines()
    {
        Baza b;
        TPrzKth kth;
        kth.skrot = QStringLiteral("NABYWCA");
        QVERIFY(b.dw->save_przkth_data(kth));
        TNagFakSprz f;
        f.doksp_idkth = kth.ID1;
        f.doksp_nb_txt = QStringLiteral("FV 1/2017");
        f.doksp_suma_br = *Money::parse(u"123.455");
        QVERIFY(b.dw->save_faktura_data(f));
        TNagFakSprz bez;
        bez.doksp_idkth = 99;
        QVERIFY(b.dw->save_faktura_data(bez));
        for (int i = 0; i < 2; ++i) {
            TPosFak p;
            p.posf_doksp_id = f.doksp_id;
            p.posf_towilosc = 1.5;
            p.posf_cennt = Money::fromUnits(10);
            QVERIFY(b.dw->save_pozycja_faktury(p));
        }
        QList<TNagFakSprz> faktury;
        QCOMPARE(b.dw->get_faktury_list(faktury), 2);
        QCOMPARE(faktury[0].nabywca.skrot, QStringLiteral("NABYWCA"));
        QCOMPARE(faktury[0].doksp_suma_br, *Money::parse(u"123.46"));
        QCOMPARE(faktury[1].nabywca.ID1, 0);
        QCOMPARE(b.dw->get_faktura_where(QStringLiteral("WHERE doksp_nb_txt = ?"), {f.doksp_nb_txt}).doksp_id, f.doksp_id);
        QList<TPosFak> pozycje;
        QCOMPARE(b.dw->get_pozycje_faktury(pozycje, f.doksp_id), 2);
        QCOMPARE(pozycje[1].posf_towilosc, 1.5);
        QVERIFY(b.dw->del_faktura_data(f.doksp_id));
        QCOMPARE(b.dw->get_pozycje_faktury(pozycje, f.doksp_id), 0);
        QCOMPARE(b.dw->get_faktury_list(faktury), 1);
    }
};

BLANKOR_TEST_MAIN(TestDataWspolne)
#include "tst_datawspolne.moc"
