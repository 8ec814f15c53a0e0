// What the program lets an address and a server database do: keywords of the address reach
// libpq one value each (none can become another keyword), keywords the program does not pass
// on are refused by name; a database holding anything of another application - also what the
// program's role may not see - is never made the program's nor copied into; a role without the
// right to create tables and a password file libpq skips are said in plain words. Needs the
// test server (BLANKOR_TEST_PG) except where said.
#include "testsupport.h"

#include "bazatestowa.h"

#include "domain/adresserwera.h"
#include "domain/inifile.h"
#include "domain/programfolder.h"
#include "store/connection.h"
#include "store/engine.h"
#include "store/kopiabazy.h"
#include "store/reporter.h"
#include "store/sprawdzeniebazy.h"

#include <QSqlError>
#include <QSqlQuery>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <thread>

namespace {

QString adres_testowy()
{
    return qEnvironmentVariable("BLANKOR_TEST_PG").trimmed();
}

// The test server's address for another role and database.
QString adres(const QString& rola, const QString& baza, const QString& zapytanie = {})
{
    AdresSerwera a = AdresSerwera::odczytaj(adres_testowy());
    a.uzytkownik = rola;
    a.baza = baza;
    a.parametry.clear();
    return a.tekst() + (zapytanie.isEmpty() ? QString() : u'?' + zapytanie);
}

// The server's superuser (the test address's role) in one of its databases.
QSqlDatabase admin_w(const QString& baza)
{
    const QString nazwa = QStringLiteral("tst_serwer_admin_") + baza;
    QSqlDatabase db = QSqlDatabase::contains(nazwa) ? QSqlDatabase::database(nazwa, false)
                                                    : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nazwa);
    QString blad;
    if (!db.isOpen() && !engine::openServer(db, adres(AdresSerwera::odczytaj(adres_testowy()).uzytkownik, baza), {}, &blad))
        qWarning("%s", qPrintable(blad));
    return db;
}

bool jako_admin(const QString& baza, const QStringList& polecenia)
{
    QSqlDatabase db = admin_w(baza);
    for (const QString& p : polecenia) {
        QSqlQuery q(db);
        if (!q.exec(p)) {
            qWarning("%s: %s", qPrintable(p), qPrintable(q.lastError().text()));
            return false;
        }
    }
    return db.isOpen();
}

QString jedna_wartosc(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("error: ") + q.lastError().text();
}

// A database and roles of this test on the server, dropped again with everything in them.
class Sandbox {
public:
    Sandbox()
    {
        static int licznik = 0;
        m_przyrostek = QStringLiteral("%1_%2").arg(QCoreApplication::applicationPid()).arg(++licznik);
        m_baza = QStringLiteral("h1_serwer_") + m_przyrostek;
        m_ok = jako_admin(bazaAdmina(), {QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_baza),
                                         QStringLiteral("CREATE DATABASE %1").arg(m_baza)});
    }
    ~Sandbox()
    {
        const QString nazwa = QStringLiteral("tst_serwer_admin_") + m_baza;
        if (QSqlDatabase::contains(nazwa)) {
            QSqlDatabase::database(nazwa, false).close();
            QSqlDatabase::removeDatabase(nazwa);
        }
        QStringList p{QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_baza)};
        for (const QString& r : m_role)
            p << QStringLiteral("DROP ROLE IF EXISTS %1").arg(r);
        jako_admin(bazaAdmina(), p);
    }
    bool ok() const { return m_ok; }
    QString baza() const { return m_baza; }
    // A login role of no special rights (a superuser would see and may do everything).
    QString rola(const QString& imie)
    {
        const QString r = imie + u'_' + m_przyrostek;
        m_role << r;
        m_ok = m_ok && jako_admin(bazaAdmina(), {QStringLiteral("DROP ROLE IF EXISTS %1").arg(r),
                                                 QStringLiteral("CREATE ROLE %1 LOGIN").arg(r)});
        return r;
    }
    bool sql(const QStringList& polecenia) { return jako_admin(m_baza, polecenia); }
    QString admin(const QString& sql) { return jedna_wartosc(admin_w(m_baza), sql); }

private:
    static QString bazaAdmina() { return AdresSerwera::odczytaj(adres_testowy()).baza; }
    QString m_przyrostek, m_baza;
    QStringList m_role;
    bool m_ok = false;
};

// The program at a server address: its folder, its start, what it reported.
struct Start {
    explicit Start(const QString& sciezka)
    {
        zapisz_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"), QStringLiteral("sciezka_bazy"),
                   sciezka);
        cn = std::make_unique<TGlAdoCn_mod>(folder, &rep);
    }
    TestProgramFolder tpf;
    ProgramFolder folder{tpf.root()};
    RecordingReporter rep;
    std::unique_ptr<TGlAdoCn_mod> cn;
};

// A server that wants a password and takes none: what libpq meets where the server asks for
// one. Only as much of the protocol as that takes.
class SerwerZHaslem {
public:
    SerwerZHaslem()
    {
        m_gniazdo = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t dl = sizeof a;
        if (m_gniazdo < 0 || bind(m_gniazdo, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(m_gniazdo, 8) != 0
            || getsockname(m_gniazdo, reinterpret_cast<sockaddr*>(&a), &dl) != 0)
            return;
        m_port = ntohs(a.sin_port);
        m_watek = std::thread([this] { obsluguj(); });
    }
    ~SerwerZHaslem()
    {
        shutdown(m_gniazdo, SHUT_RDWR);
        close(m_gniazdo);
        if (m_watek.joinable())
            m_watek.join();
    }
    int port() const { return m_port; }

private:
    static bool czytaj(int k, char* bufor, size_t ile) { return ile == 0 || recv(k, bufor, ile, MSG_WAITALL) == ssize_t(ile); }
    static quint32 liczba(const char* b) { return ntohl(*reinterpret_cast<const quint32*>(b)); }
    static void pomin(int k, quint32 ile)
    {
        QByteArray reszta(int(ile), '\0');
        czytaj(k, reszta.data(), ile);
    }
    void obsluguj()
    {
        for (;;) {
            const int k = accept(m_gniazdo, nullptr, nullptr);
            if (k < 0)
                return;
            char naglowek[8];
            // SSL and GSS requests are declined, the start-up is answered: a password, in clear text.
            while (czytaj(k, naglowek, 8)) {
                pomin(k, liczba(naglowek) - 8);
                const quint32 kod = liczba(naglowek + 4);
                if (kod == 80877103 || kod == 80877104) {
                    send(k, "N", 1, MSG_NOSIGNAL);
                    continue;
                }
                send(k, "R\0\0\0\x08\0\0\0\x03", 9, MSG_NOSIGNAL);
                // A password sent (from the password file) is refused as a server refuses it.
                char typ[5];
                if (czytaj(k, typ, 5) && typ[0] == 'p') {
                    pomin(k, liczba(typ + 1) - 4);
                    const QByteArray pola = QByteArray("SFATAL", 7) + QByteArray("C28P01", 7)
                        + QByteArray("Mpassword authentication failed for user \"kasia\"", 50) + QByteArray(1, '\0');
                    QByteArray e("E");
                    const quint32 dlugosc = htonl(quint32(pola.size() + 4));
                    e.append(reinterpret_cast<const char*>(&dlugosc), 4).append(pola);
                    send(k, e.constData(), size_t(e.size()), MSG_NOSIGNAL);
                }
                break;
            }
            close(k);
        }
    }

    int m_gniazdo = -1;
    int m_port = 0;
    std::thread m_watek;
};

// Environment variables set for one case and put back after it.
class Srodowisko {
public:
    void ustaw(const char* nazwa, const QByteArray& wartosc)
    {
        zapamietaj(nazwa);
        qputenv(nazwa, wartosc);
    }
    void usun(const char* nazwa)
    {
        zapamietaj(nazwa);
        qunsetenv(nazwa);
    }
    ~Srodowisko()
    {
        for (const auto& [nazwa, wartosc] : m_dawne) {
            if (wartosc)
                qputenv(nazwa, *wartosc);
            else
                qunsetenv(nazwa);
        }
    }

private:
    void zapamietaj(const char* nazwa)
    {
        m_dawne.append({nazwa, qEnvironmentVariableIsSet(nazwa) ? std::optional(qgetenv(nazwa)) : std::nullopt});
    }
    QList<std::pair<const char*, std::optional<QByteArray>>> m_dawne;
};

} // namespace

class TestSerwer : public QObject {
    Q_OBJECT

private:
    bool bezSerwera()
    {
        return adres_testowy().isEmpty();
    }

private slots:
    // No server needed: refused before connecting, by the keyword's name, its value never said.
    void parametryOdrzucone_data()
    {
        QTest::addColumn<QString>("zapytanie");
        QTest::addColumn<QString>("powod"); // empty: accepted
        for (const char* k : {"dbname", "host", "hostaddr", "port", "user", "password", "service", "passfile",
                              "sslpassword", "geqo", "Application_Name"})
            QTest::newRow(k) << QStringLiteral("sslmode=prefer&%1=Sekret9").arg(QLatin1String(k))
                             << QStringLiteral("Nieznany lub niedozwolony parametr adresu: %1.").arg(QLatin1String(k));
        QTest::newRow("semicolon in a value") << "application_name=a%3Bb" << "Wartość parametru adresu application_name nie "
                                                                             "może zawierać średnika.";
        QTest::newRow("settings a user needs") << "sslmode=verify-full&sslrootcert=%2Fetc%2Fca.pem&connect_timeout=5&"
                                                  "options=-c%20geqo%3Doff&application_name=Biuro&keepalives=1"
                                               << "";
    }
    void parametryOdrzucone()
    {
        QFETCH(QString, zapytanie);
        QFETCH(QString, powod);
        const QString problem = engine::addressProblem(QStringLiteral("postgresql://kasia@serwer/blk?") + zapytanie);
        if (powod.isEmpty())
            QCOMPARE(problem, QString());
        else
            QVERIFY2(problem.startsWith(powod), qPrintable(problem));
        QVERIFY(!problem.contains(QStringLiteral("Sekret9")));
        QCOMPARE(engine::addressProblem(QStringLiteral("postgresql://kasia@serwer")).contains(QStringLiteral("brak nazwy bazy")),
                 true);
    }

    // Each keyword's value reaches libpq whole: a value never turns into another keyword, and
    // a value with blanks, '=', quotes and backslashes arrives as written. The program's own
    // session settings still hold.
    void przemycanie_data()
    {
        QTest::addColumn<QString>("reszta"); // after host:port; %1 the test database
        QTest::addColumn<QString>("pytanie");  // empty: the opening must fail
        QTest::addColumn<QString>("wynik");    // the answer, or a part of the failure

        QTest::newRow("sslmode=disable hidden in a value") << "/%1?sslmode=require&application_name=x%20sslmode=disable" << ""
                                                           << "SSL";
        QTest::newRow("the value as written") << "/%1?application_name=x%20sslmode=disable" << "SHOW application_name"
                                              << "x sslmode=disable";
        QTest::newRow("dbname hidden in a value") << "/nie_ma_takiej?application_name=x%20dbname=%1" << ""
                                                  << "\"nie_ma_takiej\"";
        QTest::newRow("dbname hidden in the database name") << "/x'%20dbname=%1" << "" << "does not exist";
        QTest::newRow("options with a blank and =") << "/%1?options=-c%20geqo%3Doff" << "SHOW geqo" << "off";
        QTest::newRow("quote and backslash") << "/%1?application_name=a'b%5Cc%20'" << "SHOW application_name" << "a'b\\c '";
    }
    void przemycanie()
    {
        if (bezSerwera())
            QSKIP("BLANKOR_TEST_PG is not set: no PostgreSQL server for this test");
        QFETCH(QString, reszta);
        QFETCH(QString, pytanie);
        QFETCH(QString, wynik);
        const AdresSerwera t = AdresSerwera::odczytaj(adres_testowy());
        const QString a = QStringLiteral("postgresql://%1@%2:%3").arg(t.uzytkownik, t.host).arg(t.port) + reszta.arg(t.baza);
        QString blad;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("przemycanie"));
            const bool ok = engine::openServer(db, a, {}, &blad);
            if (pytanie.isEmpty()) {
                QVERIFY2(!ok, qPrintable(jedna_wartosc(db, QStringLiteral("SELECT current_database()"))));
                QVERIFY2(blad.contains(wynik), qPrintable(blad));
            } else {
                QVERIFY2(ok, qPrintable(blad));
                QCOMPARE(jedna_wartosc(db, pytanie), wynik);
                QCOMPARE(jedna_wartosc(db, QStringLiteral("SELECT current_database()")), t.baza);
                QCOMPARE(jedna_wartosc(db, QStringLiteral("SHOW lock_timeout")), QStringLiteral("15s"));
                QCOMPARE(jedna_wartosc(db, QStringLiteral("SHOW TimeZone")), QStringLiteral("UTC"));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("przemycanie"));
    }

    // Another role's objects the program's role may not use (information_schema hides them):
    // the start, "Sprawdź połączenie" and the copy all refuse the database, naming what is in
    // it, and leave it as it was.
    void obcaBaza_data()
    {
        QTest::addColumn<QStringList>("obiekty"); // %1: the other role
        QTest::addColumn<QString>("opis");
        QTest::newRow("table") << QStringList{"CREATE TABLE public.cudza (x integer)", "ALTER TABLE public.cudza OWNER TO %1",
                                              "REVOKE ALL ON public.cudza FROM PUBLIC"}
                               << "tabela public.cudza";
        QTest::newRow("function in a schema of its own")
            << QStringList{"CREATE SCHEMA app AUTHORIZATION %1", "CREATE FUNCTION app.licz() RETURNS integer LANGUAGE sql AS 'SELECT 1'",
                           "ALTER FUNCTION app.licz() OWNER TO %1", "REVOKE ALL ON FUNCTION app.licz() FROM PUBLIC"}
            << "funkcja app.licz";
        QTest::newRow("sequence") << QStringList{"CREATE SEQUENCE public.numery", "ALTER SEQUENCE public.numery OWNER TO %1"}
                                  << "sekwencja public.numery";
    }
    void obcaBaza()
    {
        if (bezSerwera())
            QSKIP("BLANKOR_TEST_PG is not set: no PostgreSQL server for this test");
        QFETCH(QStringList, obiekty);
        QFETCH(QString, opis);
        Sandbox s;
        const QString obcy = s.rola(QStringLiteral("obcy"));
        const QString program = s.rola(QStringLiteral("program"));
        QVERIFY(s.ok());
        QStringList polecenia{QStringLiteral("GRANT CREATE ON SCHEMA public TO %1").arg(program)};
        for (const QString& o : obiekty)
            polecenia << QString(o).replace(QStringLiteral("%1"), obcy);
        QVERIFY(s.sql(polecenia));
        const QString stan = QStringLiteral("SELECT string_agg(n.nspname || '.' || c.relname, ',' ORDER BY 1) FROM pg_class c "
                                            "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname IN ('public', 'app')");
        const QString przed = s.admin(stan);
        const QString a = adres(program, s.baza());
        {
            // What the role may see of it: nothing.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("rola_programu"));
            QString blad;
            QVERIFY2(engine::openServer(db, a, {}, &blad), qPrintable(blad));
            QCOMPARE(jedna_wartosc(db, QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                                      "WHERE table_schema NOT IN ('pg_catalog', 'information_schema')")),
                     QStringLiteral("0"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("rola_programu"));

        const QString odmowa = QStringLiteral("Baza danych %1 na serwerze nie jest pusta i nie jest bazą programu: jest w niej %2 "
                                              "(obiektów innych aplikacji: 1).")
                                   .arg(s.baza(), opis);
        {
            Start start(a);
            QVERIFY(!start.cn->jest_polaczenie());
            QCOMPARE(start.rep.connectionMessages.size(), 1);
            QVERIFY2(start.rep.connectionMessages.first().startsWith(odmowa), qPrintable(start.rep.connectionMessages.first()));
        }
        const StanBazy sprawdzenie = sprawdz_baze(a);
        QCOMPARE(sprawdzenie.rodzaj, StanBazy::Rodzaj::Obca);
        QVERIFY2(sprawdzenie.opis.contains(QStringLiteral("nie jest pusta")), qPrintable(sprawdzenie.opis));

        TestProgramFolder tpf;
        const QString plik = tpf.path(QStringLiteral("przDB.mdb"));
        QVERIFY(kopiuj_pusty_plik_bazy(plik));
        const WynikKopiiBazy kopia = kopiuj_baze_na_serwer(plik, a);
        QVERIFY(!kopia.ok);
        QVERIFY2(kopia.blad.startsWith(odmowa), qPrintable(kopia.blad));
        QCOMPARE(s.admin(stan), przed);
    }

    // A role that may not create tables in its schema hears which right is missing, where,
    // and what the administrator does about it - not the engine's words, not "check the path".
    void bezPrawaTworzenia()
    {
        if (bezSerwera())
            QSKIP("BLANKOR_TEST_PG is not set: no PostgreSQL server for this test");
        Sandbox s;
        const QString kasia = s.rola(QStringLiteral("kasia"));
        QVERIFY(s.ok());
        const QString a = adres(kasia, s.baza());
        const QString oczekiwany = QStringLiteral("Rola %1 nie ma prawa tworzenia tabel w schemacie public bazy %2 - administrator "
                                                  "serwera musi je nadać (GRANT CREATE ON SCHEMA public TO %1) albo przygotować bazę.")
                                       .arg(kasia, s.baza());
        {
            Start start(a);
            QVERIFY(!start.cn->jest_polaczenie());
            QCOMPARE(start.rep.connectionMessages, QStringList{oczekiwany});
        }
        TestProgramFolder tpf;
        const QString plik = tpf.path(QStringLiteral("przDB.mdb"));
        QVERIFY(kopiuj_pusty_plik_bazy(plik));
        QCOMPARE(kopiuj_baze_na_serwer(plik, a).blad, oczekiwany);

        // Given the right, the same start makes the database the program's.
        QVERIFY(s.sql({QStringLiteral("GRANT CREATE ON SCHEMA public TO %1").arg(kasia)}));
        Start start(a);
        QVERIFY2(start.cn->jest_polaczenie(), qPrintable(start.rep.connectionMessages.join(u'\n')));
        QCOMPARE(sprawdz_baze(a).rodzaj, StanBazy::Rodzaj::Blankora);
    }

    // No server needed. libpq skips a password file others may read and only warns on standard
    // error; the password question and the failure message say why and how to mend it. A file
    // of the right mode is used (its password sent) and nothing is said of it.
    void plikHasel_data()
    {
        QTest::addColumn<int>("uprawnienia");
        QTest::addColumn<bool>("uwaga");
        QTest::addColumn<QString>("poczatek");
        QTest::newRow("readable by others") << 0644 << true << "wymaga hasła, a nie podano go.";
        QTest::newRow("owner only") << 0600 << false << "nie przyjął hasła.";
    }
    void plikHasel()
    {
        QFETCH(int, uprawnienia);
        QFETCH(bool, uwaga);
        QFETCH(QString, poczatek);
        SerwerZHaslem serwer;
        QVERIFY(serwer.port() > 0);
        QTemporaryDir dom;
        const QString plik = dom.filePath(QStringLiteral(".pgpass"));
        {
            QFile f(plik);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("127.0.0.1:%1:*:kasia:Sekret9\n").arg(serwer.port()).toUtf8());
        }
        QVERIFY(::chmod(QFile::encodeName(plik).constData(), mode_t(uprawnienia)) == 0);
        Srodowisko env;
        env.ustaw("HOME", QFile::encodeName(dom.path()));
        env.usun("PGPASSFILE");
        env.usun("PGPASSWORD");
        QStringList pytania;
        TGlAdoCn_mod::ustaw_pytanie_o_haslo([&](const QString& adres, const QString& blad) -> std::optional<QString> {
            pytania << adres + u'|' + blad;
            return std::nullopt;
        });
        const QString zdanie = QStringLiteral("Plik haseł %1 nie został użyty: mają do niego dostęp inni użytkownicy "
                                              "(uprawnienia 0644), a biblioteka PostgreSQL czyta tylko plik dostępny "
                                              "wyłącznie dla właściciela. Popraw to poleceniem: chmod 600 %1")
                                   .arg(plik);
        const QString adres = QStringLiteral("postgresql://kasia@127.0.0.1:%1/blk").arg(serwer.port());
        {
            Start start(adres);
            TGlAdoCn_mod::ustaw_pytanie_o_haslo({});
            QVERIFY(!start.cn->jest_polaczenie());
            QCOMPARE(pytania.size(), 1);
            QCOMPARE(start.rep.connectionMessages.size(), 1);
            const QString komunikat = start.rep.connectionMessages.first();
            QCOMPARE(pytania.first().contains(zdanie), uwaga);
            QVERIFY2(komunikat.contains(zdanie) == uwaga, qPrintable(komunikat));
            QVERIFY(!komunikat.contains(QStringLiteral("Sekret9")) && !pytania.first().contains(QStringLiteral("Sekret9")));
            // The server answered at the address: the message does not send the user to check it.
            QVERIFY2(komunikat.startsWith(QStringLiteral("Serwer bazy danych %1 %2\n").arg(adres, poczatek)),
                     qPrintable(komunikat));
            QVERIFY(!komunikat.contains(TGlAdoCn_mod::MsgNiePolaczono));
            // The file of the right mode was read: its password went to the server and was refused.
            if (!uwaga)
                QVERIFY2(komunikat.contains(QStringLiteral("password authentication failed")), qPrintable(komunikat));
        }
    }
};

BLANKOR_TEST_MAIN(TestSerwer)
#include "tst_serwer.moc"
