// Users in the record access layer: passwords are stored as hashes and checked through the
// layer, logins are found without regard to letter case.
#include "testsupport.h"

#include "bazatestowa.h"

#include "domain/programfolder.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/passwords.h"
#include "store/reporter.h"

#include <QSqlQuery>

#include <memory>

namespace {

struct Baza {
    Baza()
    {
        // przygotuj_baze_testowa fills the folder with a fresh database; on failure qFatal ends
        // the whole test run rather than failing just one test.
        if (!przygotuj_baze_testowa(folder))
            qFatal("no empty database");
        // Built in this order because each object takes the previous one: the dataset is given the
        // connection, and the record layer is given the dataset.
        cn = std::make_unique<TGlAdoCn_mod>(folder, &rep);
        ds = std::make_unique<TGlAdoDs_mod>(*cn, &rep, folder);
        dw = std::make_unique<TdataWspolne>(*ds);
    }
    ~Baza()
    {
        // Released in reverse order of construction, so no object outlives the one it was built
        // on, and all are gone before usun_baze_testowa removes the database.
        dw.reset();
        ds.reset();
        cn.reset();
        usun_baze_testowa(folder);
    }
    // Reads the password column straight through the connection, bypassing the record layer, so a
    // test sees exactly what was written. Returns "<no row>" when the query fails or no user has
    // that id, which keeps it distinct from an empty stored value.
    QString haslo(int uz_id)
    {
        QSqlQuery q(cn->get_glCn());
        q.prepare(QStringLiteral("SELECT uz_haslo FROM tb_uzytkownicy WHERE uz_id = ?"));
        q.addBindValue(uz_id);
        return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("<no row>");
    }
    // Writes raw text into the password column with no hashing, to reproduce rows as an older
    // database would hold them. Returns whether the UPDATE ran.
    bool ustawHaslo(int uz_id, const QString& stored)
    {
        QSqlQuery q(cn->get_glCn());
        q.prepare(QStringLiteral("UPDATE tb_uzytkownicy SET uz_haslo = ? WHERE uz_id = ?"));
        q.addBindValue(stored);
        q.addBindValue(uz_id);
        return q.exec();
    }
    // A new user with the password as typed in the card.
    TUzytkownicy nowy(const QString& login, const QString& password)
    {
        TUzytkownicy u;
        u.uz_login = login;
        u.uz_haslo = password;
        // The tests rely on the save filling in u.uz_id and replacing u.uz_haslo with the stored
        // form.
        if (!dw->save_uzytkownik_data(u))
            qFatal("user not saved");
        return u;
    }

    // Declared before folder, because folder is initialised from tpf.root() and members are
    // initialised in declaration order.
    TestProgramFolder tpf;
    ProgramFolder folder{tpf.root()};
    RecordingReporter rep;
    // Held by unique_ptr so that the destructor can release them in an explicit order.
    std::unique_ptr<TGlAdoCn_mod> cn;
    std::unique_ptr<TGlAdoDs_mod> ds;
    std::unique_ptr<TdataWspolne> dw;
};

} // namespace

class TestDataWspolneUzytkownicy : public QObject {
    Q_OBJECT

private slots:
    void passwordIsStoredAsHash()
    {
        Baza b;
        const TUzytkownicy u = b.nowy(QStringLiteral("ola"), QStringLiteral("Tajne Hasło1"));
        QVERIFY(u.uz_id > 0);
        const QString stored = b.haslo(u.uz_id);
        QVERIFY(isPasswordHash(stored));
        // No part of the typed text, in any letter case, may survive in the stored form.
        QVERIFY(!stored.contains(QStringLiteral("Tajne"), Qt::CaseInsensitive));
        // The record no longer carries the password; a read gives the stored text.
        QCOMPARE(u.uz_haslo, stored);
        QCOMPARE(b.dw->get_uzytkownik_for_id(u.uz_id).uz_haslo, stored);
        // The user was saved as "ola", so this lookup with "OLA" shows that login lookup ignores
        // case.
        QCOMPARE(b.dw->get_uzytkownik_for_login(QStringLiteral("OLA")).uz_haslo, stored);
    }

    void passwordCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("login");     // login: case ignored
        // Each row is checked twice on the same user: against a record found by login, and against
        // one read by id.
        QTest::addColumn<bool>("oldPassword"); // password window: case counts
        QTest::newRow("as set") << QStringLiteral("Tajne Hasło1") << true << true;
        // Only the letter case differs, so this passes the case-insensitive check and fails the
        // case-sensitive one.
        QTest::newRow("other case") << QStringLiteral("tajne hasŁo1") << true << false;
        // Leading and trailing blanks do not count for either check.
        QTest::newRow("blanks around") << QStringLiteral("  Tajne Hasło1 ") << true << true;
        // Differs by one letter ("l" for "ł"), which fails both checks.
        QTest::newRow("wrong") << QStringLiteral("Tajne Haslo1") << false << false;
        QTest::newRow("empty") << QString() << false << false;
    }
    void passwordCheck()
    {
        QFETCH(QString, typed);
        QFETCH(bool, login);
        QFETCH(bool, oldPassword);
        Baza b;
        const TUzytkownicy u = b.nowy(QStringLiteral("ola"), QStringLiteral("Tajne Hasło1"));
        // Found with "Ola", although the user was saved as "ola".
        const TUzytkownicy l = b.dw->get_uzytkownik_for_login(QStringLiteral("Ola"));
        QCOMPARE(l.uz_id, u.uz_id);
        QCOMPARE(TdataWspolne::sprawdz_haslo(l, typed, Qt::CaseInsensitive), login);
        QCOMPARE(TdataWspolne::sprawdz_haslo(b.dw->get_uzytkownik_for_id(u.uz_id), typed, Qt::CaseSensitive),
                 oldPassword);
    }

    void adminOfEmptyDatabaseHasEmptyPassword()
    {
        Baza b;
        // An empty database already holds an admin user with a non-zero id and an empty password.
        const TUzytkownicy a = b.dw->get_uzytkownik_for_login(QStringLiteral("admin"));
        QVERIFY(a.uz_id != 0);
        QVERIFY(TdataWspolne::sprawdz_haslo(a, QString(), Qt::CaseInsensitive));
        QVERIFY(!TdataWspolne::sprawdz_haslo(a, QStringLiteral("x"), Qt::CaseInsensitive));
        QCOMPARE(b.dw->policz_login(QStringLiteral("ADMIN")), 1);
        // policz_login counts whole logins without regard to case, so a prefix such as "adm"
        // counts 0.
        QCOMPARE(b.dw->policz_login(QStringLiteral("adm")), 0);
        // A login that does not exist: the initial record, which only an empty password passes.
        const TUzytkownicy n = b.dw->get_uzytkownik_for_login(QStringLiteral("nikt"));
        QCOMPARE(n.uz_id, 0);
        // A single blank passes just as an empty password does, in line with blanks not counting.
        QVERIFY(TdataWspolne::sprawdz_haslo(n, QStringLiteral(" "), Qt::CaseInsensitive));
        QVERIFY(!TdataWspolne::sprawdz_haslo(n, QStringLiteral("x"), Qt::CaseInsensitive));
    }

    void editingUserKeepsStoredPassword_data()
    {
        QTest::addColumn<QString>("stored"); // what the row holds before the edit; empty: a hash
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("hash") << QString() << QStringLiteral("Tajne") << true;
        // A null QString keeps the hash written by nowy. QStringLiteral("") is not null, so that
        // row writes an empty string into the column.
        QTest::newRow("empty, older database") << QStringLiteral("") << QString() << true;
        // The stored text typed exactly as it is must not match, so the check does not compare the
        // column as plain text.
        QTest::newRow("old scrambled form") << QStringLiteral("84s97s106s") << QStringLiteral("84s97s106s") << false;
    }
    void editingUserKeepsStoredPassword()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        Baza b;
        TUzytkownicy u = b.nowy(QStringLiteral("ola"), QStringLiteral("Tajne"));
        if (!stored.isNull())
            QVERIFY(b.ustawHaslo(u.uz_id, stored));
        // A snapshot of the raw column. After only the first name is edited, the save must leave
        // the column unchanged and must not hash the stored text again.
        const QString before = b.haslo(u.uz_id);
        TUzytkownicy e = b.dw->get_uzytkownik_for_id(u.uz_id);
        // Checked before and after the save to show that the edit does not change the result of
        // the password check.
        QCOMPARE(TdataWspolne::sprawdz_haslo(e, typed, Qt::CaseSensitive), matches);
        e.uz_imie = QStringLiteral("Aleksandra");
        QVERIFY(b.dw->save_uzytkownik_data(e));
        QCOMPARE(b.haslo(u.uz_id), before);
        e = b.dw->get_uzytkownik_for_id(u.uz_id);
        QCOMPARE(e.uz_imie, QStringLiteral("Aleksandra"));
        QCOMPARE(TdataWspolne::sprawdz_haslo(e, typed, Qt::CaseSensitive), matches);
    }

    void settingNewPasswordOnExistingUser()
    {
        Baza b;
        TUzytkownicy u = b.nowy(QStringLiteral("ola"), QStringLiteral("Stare"));
        TUzytkownicy e = b.dw->get_uzytkownik_for_id(u.uz_id);
        // The password window checks the old one, then the card saves the new one as typed.
        QVERIFY(TdataWspolne::sprawdz_haslo(e, QStringLiteral("Stare"), Qt::CaseSensitive));
        e.uz_haslo = QStringLiteral("Nowe");
        // Once plain text is set in uz_haslo, sprawdz_haslo accepts that same text before any save
        // takes place.
        QVERIFY(TdataWspolne::sprawdz_haslo(e, QStringLiteral("Nowe"), Qt::CaseSensitive));
        QVERIFY(b.dw->save_uzytkownik_data(e));
        e = b.dw->get_uzytkownik_for_id(u.uz_id);
        // After the save, the new password passes a case-insensitive check and the old one no
        // longer passes.
        QVERIFY(TdataWspolne::sprawdz_haslo(e, QStringLiteral("nowe"), Qt::CaseInsensitive));
        QVERIFY(!TdataWspolne::sprawdz_haslo(e, QStringLiteral("Stare"), Qt::CaseInsensitive));
        // A new empty password is a hash as well, and matches only an empty one.
        e.uz_haslo = QStringLiteral("  ");
        QVERIFY(b.dw->save_uzytkownik_data(e));
        QVERIFY(isPasswordHash(b.haslo(u.uz_id)));
        QVERIFY(TdataWspolne::sprawdz_haslo(b.dw->get_uzytkownik_for_id(u.uz_id), QString(), Qt::CaseSensitive));
    }

    void loginsFoundWithoutRegardToCase_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("typed");
        // Rows cover case folding of Polish letters, an apostrophe inside the login, and "%" and
        // "_" taken as plain characters.
        QTest::newRow("Polish capitals") << QStringLiteral("Łukasz Żółć") << QStringLiteral("łUKASZ żÓŁĆ");
        QTest::newRow("apostrophe") << QStringLiteral("O'Brien") << QStringLiteral("o'brien");
        QTest::newRow("LIKE wildcards are plain") << QStringLiteral("a%_b") << QStringLiteral("A%_B");
    }
    void loginsFoundWithoutRegardToCase()
    {
        QFETCH(QString, login);
        QFETCH(QString, typed);
        Baza b;
        const TUzytkownicy u = b.nowy(login, QStringLiteral("x"));
        QCOMPARE(b.dw->policz_login(typed), 1);
        QCOMPARE(b.dw->get_uzytkownik_for_login(typed).uz_id, u.uz_id);
        // A lookup with a bound parameter by the exact login returns the login as it was saved.
        QCOMPARE(b.dw->get_uzytkownik_where(QStringLiteral("WHERE uz_login = ?"), {login}).uz_login, login);
        QCOMPARE(b.dw->policz_login(QStringLiteral("ab")), 0);
    }

    void deletingUser()
    {
        Baza b;
        // Created with a null password, which is enough for a user that only needs to be deleted.
        const TUzytkownicy u = b.nowy(QStringLiteral("ola"), QString());
        QVERIFY(b.dw->del_uzytkownik_data(u.uz_id));
        // Once deleted, a read by id returns a record with uz_id 0, and the login count drops to
        // 0.
        QCOMPARE(b.dw->get_uzytkownik_for_id(u.uz_id).uz_id, 0);
        QCOMPARE(b.dw->policz_login(QStringLiteral("ola")), 0);
    }
};

BLANKOR_TEST_MAIN(TestDataWspolneUzytkownicy)
#include "tst_datawspolne_uzytkownicy.moc"
