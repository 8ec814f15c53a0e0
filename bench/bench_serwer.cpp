// Several workstations on a PostgreSQL server beside one on the database file, in the same run:
//  - the transfer list window with 100 000 transfers: its query into the grid with both sums,
//    beside the raw engine reading the same rows with the same statement and values (the
//    sqlite3 C API for the file, libpq's PQexecParams for the server), as bench_lista does;
//  - saving 10 000 transfers one by one (save_przelew_data) and in one transaction
//    (save_przelewy_data);
//  - four writer processes (tests' pisarz_wspolbiezny) at once: transfers saved per second.
// Each server figure is followed by the file engine's figure as its baseline (ratio = server /
// file); the list's figures by the raw read of their own engine.
//
// The server: BLANKOR_BENCH_PG (a postgresql:// address whose user may create databases), else
// a throw-away one started with scripts/pg-test-server on a free port and stopped at the end.
// Its databases are made for the run and dropped after it.
//   bench_serwer [list transfers] [saved transfers] [writer rounds]   (100 000, 10 000, 25)
#include "harness.h"

#include "datagen.h"

#include "domain/inifile.h"
#include "domain/programfolder.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/engine.h"
#include "store/reporter.h"
#include "store/schema.h"
#include "transfers/przelewlistmaster_frm.h"
#include "transfers/przelewmodel.h"
#include "ui/appcontext.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

const QDate kOd(2015, 1, 1), kDo(2019, 12, 31);
// The condition init_sql_przelew_wszystkie builds for these dates on the "Przelewy" page.
const QString kWarunek = QStringLiteral(" WHERE  data BETWEEN ? AND ?  AND cykliczne = ? ");

[[noreturn]] void porazka(const QString& why)
{
    std::fprintf(stderr, "bench_serwer: %s\n", qPrintable(why));
    std::exit(1);
}

QByteArray nazwa(const char* silnik, const char* co, int n)
{
    const QString ile = n % 1000 == 0 ? QStringLiteral("%1k").arg(n / 1000) : QString::number(n);
    return QStringLiteral("%1_%2_%3").arg(QLatin1String(silnik), QLatin1String(co), ile).toLatin1();
}

// ---- The server ----

int wolnyPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0
        || ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0)
        porazka(QStringLiteral("no free port"));
    ::close(s);
    return ntohs(a.sin_port);
}

// The server of the run and the databases made on it; whatever happens, a server this program
// started is stopped and its databases go.
class Serwer {
public:
    static Serwer& jeden()
    {
        static Serwer s;
        return s;
    }

    void uruchom()
    {
        m_adres = qEnvironmentVariable("BLANKOR_BENCH_PG").trimmed();
        if (m_adres.isEmpty()) {
            m_katalog = QDir::temp().filePath(QStringLiteral("blankor-bench-pg-%1").arg(QCoreApplication::applicationPid()));
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(skrypt(), {QStringLiteral("start"), m_katalog, QString::number(wolnyPort())});
            const bool ok = p.waitForFinished(120000) && p.exitCode() == 0;
            m_adres = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
            if (!ok) {
                zatrzymaj();
                porazka(QStringLiteral("scripts/pg-test-server did not start a server"));
            }
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), Admin);
        QString blad;
        if (!engine::openServer(db, m_adres, QString(), &blad)) {
            zatrzymaj();
            porazka(QStringLiteral("server %1 not reached: %2").arg(engine::withoutPassword(m_adres), blad));
        }
        m_polaczony = true;
        // After the connection: exit handlers run in reverse, so this one still finds Qt SQL.
        std::atexit([] { jeden().zatrzymaj(); });
    }

    // A new empty database; its address.
    QString nowaBaza(const QString& co)
    {
        const QString nazwa = QStringLiteral("bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(co);
        QSqlQuery q(QSqlDatabase::database(Admin));
        if (!q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(nazwa)) || !q.exec(QStringLiteral("CREATE DATABASE %1").arg(nazwa)))
            porazka(QStringLiteral("database %1 not made: %2").arg(nazwa, q.lastError().text()));
        m_bazy << nazwa;
        QUrl u(m_adres);
        u.setPath(u'/' + nazwa);
        return u.toString();
    }

    void zatrzymaj()
    {
        if (std::exchange(m_polaczony, false)) {
            {
                QSqlQuery q(QSqlDatabase::database(Admin));
                for (const QString& b : std::exchange(m_bazy, {}))
                    q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(b));
            }
            QSqlDatabase::database(Admin).close();
            QSqlDatabase::removeDatabase(Admin);
        }
        if (!m_katalog.isEmpty())
            QProcess::execute(skrypt(), {QStringLiteral("stop"), std::exchange(m_katalog, {})});
    }

private:
    static QString skrypt() { return QStringLiteral(BLANKOR_SOURCE_DIR "/scripts/pg-test-server"); }

    static inline const QString Admin = QStringLiteral("bench_admin");
    QString m_adres;
    QString m_katalog; // of the server this program started
    bool m_polaczony = false;
    QStringList m_bazy;
};

// ---- A workstation: program folder, connection and store ----

struct Stanowisko {
    // The database file `plik`, or the server database at `adres`.
    Stanowisko(const QString& katalog, const QString& plik, const QString& adres)
        : folder(katalog)
        , ctx(folder)
    {
        QDir().mkpath(folder.dataDir());
        QDir().mkpath(folder.tmpDir());
        baza = adres.isEmpty() ? plik : adres;
        if (!zapisz_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("program"), QStringLiteral("sciezka_bazy"), baza))
            porazka(QStringLiteral("settings of %1 not written").arg(katalog));
        cn = std::make_unique<TGlAdoCn_mod>(folder, &rep);
        if (!cn->jest_polaczenie())
            porazka(QStringLiteral("no connection to %1").arg(engine::withoutPassword(baza)));
        ds = std::make_unique<TGlAdoDs_mod>(*cn, &rep, folder);
        TUzytkownicy admin;
        admin.uz_login = QStringLiteral("Admin");
        ds->set_zalogowany(admin);
        dw = std::make_unique<TdataWspolne>(*ds);
        ctx.cn = cn.get();
        ctx.ds = ds.get();
        ctx.dw = dw.get();
    }
    ~Stanowisko()
    {
        dw.reset();
        ds.reset();
        cn.reset();
    }
    void sprawdzBledy() const
    {
        if (!rep.statements.isEmpty())
            porazka(QStringLiteral("statement failed: %1 (%2)").arg(rep.statements.first(), rep.engineErrors.first()));
    }
    bool serwer() const { return cn->jest_serwer(); }
    qint64 liczba(const QString& sql)
    {
        auto q = ds->get_DataSet(sql);
        return q && q->next() ? q->value(0).toLongLong() : -1;
    }

    ProgramFolder folder;
    QString baza; // the file's path or the server database's address
    RecordingReporter rep;
    std::unique_ptr<TGlAdoCn_mod> cn;
    std::unique_ptr<TGlAdoDs_mod> ds;
    std::unique_ptr<TdataWspolne> dw;
    AppContext ctx;
};

// A new database of either engine for one figure: a copy of the empty file, or a new server
// database that the connection makes Blankor's.
std::unique_ptr<Stanowisko> nowe(bool serwer, const QString& katalog, const QString& wzor, const QString& co)
{
    QString plik, adres;
    if (serwer) {
        adres = Serwer::jeden().nowaBaza(co);
    } else {
        plik = katalog + QStringLiteral("/data/przDB.mdb");
        QDir().mkpath(katalog + QStringLiteral("/data"));
        if (!QFile::copy(wzor, plik))
            porazka(QStringLiteral("cannot copy the empty database to %1").arg(plik));
    }
    return std::make_unique<Stanowisko>(katalog, plik, adres);
}

// ---- The raw engines reading the list's rows ----

struct Surowo {
    qint64 wierszy = 0;
    qint64 suma = 0;
};

qint64 dzien(const char* t, int n)
{
    if (!t || n < 10)
        return WierszPrzelewu::BrakDaty;
    auto c = [&](int i, int k) {
        int v = 0;
        for (int j = 0; j < k; ++j)
            v = v * 10 + (t[i + j] - '0');
        return v;
    };
    return QDate(c(0, 4), c(5, 2), c(8, 2)).toJulianDay();
}

QString tekst16(sqlite3_stmt* st, int k)
{
    const void* t = sqlite3_column_text16(st, k);
    const int n = sqlite3_column_bytes16(st, k);
    return t && n ? QString(static_cast<const QChar*>(t), n / 2) : QString();
}

// Each row into the grid's row and the two account texts, as the window reads them.
Surowo czytajPlik(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        porazka(QStringLiteral("raw open %1").arg(path));
    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    if (sqlite3_prepare_v2(db, u.constData(), int(u.size()), &st, nullptr) != SQLITE_OK)
        porazka(QStringLiteral("raw prepare %1: %2").arg(sql, QString::fromUtf8(sqlite3_errmsg(db))));
    const QByteArray od = kOd.toString(Qt::ISODate).toLatin1(), doD = kDo.toString(Qt::ISODate).toLatin1();
    sqlite3_bind_text(st, 1, od.constData(), int(od.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, doD.constData(), int(doD.size()), SQLITE_STATIC);
    sqlite3_bind_int(st, 3, 0);
    std::vector<WierszPrzelewu> wiersze;
    QString konta[2];
    Surowo s;
    while (sqlite3_step(st) == SQLITE_ROW) {
        WierszPrzelewu w;
        w.nr_id = sqlite3_column_int(st, 0);
        w.rodzaj_przelewu = qint8(sqlite3_column_int(st, 1));
        w.bufor = qint8(sqlite3_column_int(st, 2));
        w.znacznik = qint8(sqlite3_column_int(st, 3));
        w.data = dzien(reinterpret_cast<const char*>(sqlite3_column_text(st, 4)), sqlite3_column_bytes(st, 4));
        w.dost_nazwa = tekst16(st, 5);
        w.kwota = sqlite3_column_int64(st, 6);
        w.tytulem = tekst16(st, 7);
        w.my_nazwa = tekst16(st, 8);
        w.uwagi_tekst = tekst16(st, 9);
        w.zus_nrdecyzji = tekst16(st, 10);
        w.us_identyfikacjazobowiazania = tekst16(st, 11);
        w.cykliczne = qint8(sqlite3_column_int(st, 12));
        w.mpp = qint8(sqlite3_column_int(st, 13));
        konta[0] = tekst16(st, 15);
        konta[1] = tekst16(st, 16);
        w.wl_stan = qint8(sqlite3_column_int(st, 17));
        w.wl_opis = tekst16(st, 18);
        s.suma += w.kwota;
        wiersze.push_back(std::move(w));
    }
    s.wierszy = qint64(wiersze.size());
    sqlite3_finalize(st);
    sqlite3_close(db);
    return s;
}

// The same statement through libpq on an open connection, "?" numbered as the server wants.
Surowo czytajSerwer(PGconn* c, QString sql)
{
    for (int i = 1; sql.contains(u'?'); ++i)
        sql.replace(sql.indexOf(u'?'), 1, QStringLiteral("$%1").arg(i));
    const QByteArray u = sql.toUtf8();
    const QByteArray od = kOd.toString(Qt::ISODate).toLatin1(), doD = kDo.toString(Qt::ISODate).toLatin1();
    const char* wartosci[] = {od.constData(), doD.constData(), "0"};
    PGresult* r = PQexecParams(c, u.constData(), 3, nullptr, wartosci, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        porazka(QStringLiteral("raw %1: %2").arg(sql, QString::fromUtf8(PQresultErrorMessage(r))));
    auto tekst = [r](int w, int k) {
        return PQgetisnull(r, w, k) ? QString() : QString::fromUtf8(PQgetvalue(r, w, k), PQgetlength(r, w, k));
    };
    auto liczba = [r](int w, int k) { return std::atoll(PQgetvalue(r, w, k)); };
    std::vector<WierszPrzelewu> wiersze;
    QString konta[2];
    Surowo s;
    const int n = PQntuples(r);
    wiersze.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        WierszPrzelewu w;
        w.nr_id = int(liczba(i, 0));
        w.rodzaj_przelewu = qint8(liczba(i, 1));
        w.bufor = qint8(liczba(i, 2));
        w.znacznik = qint8(liczba(i, 3));
        w.data = PQgetisnull(r, i, 4) ? WierszPrzelewu::BrakDaty : dzien(PQgetvalue(r, i, 4), PQgetlength(r, i, 4));
        w.dost_nazwa = tekst(i, 5);
        w.kwota = liczba(i, 6);
        w.tytulem = tekst(i, 7);
        w.my_nazwa = tekst(i, 8);
        w.uwagi_tekst = tekst(i, 9);
        w.zus_nrdecyzji = tekst(i, 10);
        w.us_identyfikacjazobowiazania = tekst(i, 11);
        w.cykliczne = qint8(liczba(i, 12));
        w.mpp = qint8(liczba(i, 13));
        konta[0] = tekst(i, 15);
        konta[1] = tekst(i, 16);
        w.wl_stan = qint8(liczba(i, 17));
        w.wl_opis = tekst(i, 18);
        s.suma += w.kwota;
        wiersze.push_back(std::move(w));
    }
    s.wierszy = n;
    PQclear(r);
    return s;
}

// ---- The figures ----

// The list window's query and both sums into the grid, repainted; then the raw read.
// Returns the window's time, *surowo the raw engine's.
double lista(Stanowisko& st, double* surowo)
{
    auto okno = std::make_unique<TPrzelewListMaster_frm>(st.ctx);
    okno->show();
    QApplication::processEvents();
    auto* od = okno->findChild<QDateEdit*>(QStringLiteral("od_wszystkie_dtp"));
    auto* doD = okno->findChild<QDateEdit*>(QStringLiteral("do_wszystkie_dtp"));
    {
        const QSignalBlocker b1(od), b2(doD);
        od->setDate(kOd);
        doD->setDate(kDo);
    }
    PrzelewListaModel* model = okno->model();
    const QString sql = sql_listy_przelewow(kWarunek);
    // Connected beforehand, as the window is.
    PGconn* c = nullptr;
    if (st.serwer()) {
        c = PQconnectdb(st.baza.toUtf8().constData());
        if (PQstatus(c) != CONNECTION_OK)
            porazka(QStringLiteral("raw connection: %1").arg(QString::fromUtf8(PQerrorMessage(c))));
    }
    // Taken in turns, so that whatever else the machine does weighs on both alike.
    Surowo s;
    std::vector<double> okna, surowe;
    for (int i = 0; i < 7; ++i) {
        okna.push_back(bench::timeMs([&] {
            okno->init_sql_przelew_wszystkie();
            QApplication::processEvents();
        }, 1));
        surowe.push_back(bench::timeMs([&] { s = c ? czytajSerwer(c, sql) : czytajPlik(st.baza, sql); }, 1));
    }
    if (c)
        PQfinish(c);
    std::sort(okna.begin(), okna.end());
    std::sort(surowe.begin(), surowe.end());
    const double ms = okna[okna.size() / 2];
    *surowo = surowe[surowe.size() / 2];
    if (s.wierszy != model->liczba_wszystkich() || s.suma != model->suma_wszystkich().raw() || s.wierszy == 0)
        porazka(QStringLiteral("the window shows %1 rows summing %2, the raw read gives %3 summing %4")
                    .arg(model->liczba_wszystkich()).arg(model->suma_wszystkich().raw()).arg(s.wierszy).arg(s.suma));
    st.sprawdzBledy();
    return ms;
}

// Through the record layer, in transactions of a hundred (not timed: the database to read).
// Every transfer updates the key counter's row; on the server each update within one
// transaction leaves a version of that row for the next look-up to walk past, so one transaction
// of 100 000 would take time growing with the square of the count.
void wypelnij(Stanowisko& st, const QList<TPrzelew>& wiersze)
{
    constexpr int Partia = 100;
    for (qsizetype od = 0; od < wiersze.size(); od += Partia) {
        QList<TPrzelew> partia = wiersze.mid(od, Partia);
        if (!st.dw->save_przelewy_data(partia))
            porazka(QStringLiteral("filling the list's database failed"));
    }
}

struct Pisarze {
    double naSekunde = 0;
    int nieudane = 0;
};

// Four writer processes at once on the station's database; transfers saved per second of the
// whole run, and the calls that failed (the file engine may refuse a writer kept waiting).
Pisarze pisarze(Stanowisko& st, int rundy)
{
    TPrzKth k;
    k.nazwa = QStringLiteral("Kontrahent wspólny");
    if (!st.dw->save_przkth_data(k))
        porazka(QStringLiteral("contractor not saved"));
    for (int i = 0; i < 3; ++i) {
        TRachBank r;
        r.rach_kontrah_id = k.ID1;
        r.rach_domyslny = i == 0 ? 1 : 0;
        r.rach_rachunek = QStringLiteral("konto %1").arg(i + 1);
        if (!st.dw->save_rachbank_data(r, TdataWspolne::RachunkiKontrahentow))
            porazka(QStringLiteral("account not saved"));
    }
    std::vector<std::unique_ptr<QProcess>> procesy;
    QElapsedTimer zegar;
    zegar.start();
    for (int nr = 1; nr <= 4; ++nr) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(PISARZ_WSPOLBIEZNY), {st.folder.root(), QStringLiteral("--nr"), QString::number(nr),
                                                      QStringLiteral("--rundy"), QString::number(rundy),
                                                      QStringLiteral("--wlasciciel"), QString::number(k.ID1)});
        procesy.push_back(std::move(p));
    }
    static const QRegularExpression podsumowanie(QStringLiteral(R"(^summary .* saved=(\d+) deleted=(\d+) .* failures=(\d+) )"),
                                                  QRegularExpression::MultilineOption);
    int zapisane = 0, zostaja = 0;
    Pisarze wynik;
    for (auto& p : procesy) {
        if (!p->waitForFinished(600000))
            porazka(QStringLiteral("a writer did not finish"));
        const QString wyjscie = QString::fromUtf8(p->readAllStandardOutput());
        const auto m = podsumowanie.match(wyjscie);
        if (!m.hasMatch())
            porazka(QStringLiteral("a writer gave no summary: %1").arg(wyjscie));
        zapisane += m.captured(1).toInt();
        zostaja += m.captured(1).toInt() - m.captured(2).toInt();
        wynik.nieudane += m.captured(3).toInt();
        for (const QString& linia : wyjscie.split(u'\n'))
            if (linia.startsWith(QStringLiteral("failure:")))
                std::fprintf(stderr, "bench_serwer: %s\n", qPrintable(linia.left(300)));
    }
    wynik.naSekunde = zapisane / (zegar.nsecsElapsed() / 1e9);
    if (st.liczba(QStringLiteral("SELECT COUNT(*) FROM kartoteka")) != zostaja)
        porazka(QStringLiteral("the writers' rows do not add up"));
    return wynik;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    auto argument = [&](int i, int domyslnie) { return argc > i ? qMax(1, QString::fromLocal8Bit(argv[i]).toInt()) : domyslnie; };
    const int naLiscie = argument(1, 100000);
    const int doZapisu = argument(2, 10000);
    const int rundy = argument(3, 25);

    Serwer::jeden().uruchom();
    QTemporaryDir tmp;
    if (!tmp.isValid())
        porazka(QStringLiteral("no temporary folder"));
    const QString wzor = tmp.filePath(QStringLiteral("pusta.mdb"));
    QString blad;
    if (!schema::createEmptyDatabase(wzor, &blad))
        porazka(blad);
    auto katalog = [&](const char* co, bool serwer) {
        return tmp.filePath(QStringLiteral("%1_%2").arg(QLatin1String(co), serwer ? QStringLiteral("serwer") : QStringLiteral("plik")));
    };
    const char* silnik[] = {"file", "server"};

    // (1) The transfer list: query and sums beside the raw read of each engine.
    {
        const QList<TPrzelew> wiersze = benchdata::losowePrzelewy(naLiscie);
        for (bool serwer : {false, true}) {
            auto st = nowe(serwer, katalog("lista", serwer), wzor, QStringLiteral("lista"));
            wypelnij(*st, wiersze);
            double surowo = 0;
            const double ms = lista(*st, &surowo);
            bench::reportWithBaseline(nazwa(silnik[serwer], "list_query", naLiscie).constData(), ms, surowo, "ms");
        }
    }

    // (2) Saving, one by one and in one transaction; the server beside the file.
    {
        const QList<TPrzelew> wiersze = benchdata::losowePrzelewy(doZapisu);
        double pojedynczo[2] = {0, 0}, razem[2] = {0, 0};
        for (bool serwer : {false, true}) {
            {
                auto st = nowe(serwer, katalog("pojedynczo", serwer), wzor, QStringLiteral("pojedynczo"));
                QList<TPrzelew> w = wiersze;
                pojedynczo[serwer] = bench::timeMs([&] {
                    for (TPrzelew& p : w)
                        if (!st->dw->save_przelew_data(p))
                            break;
                }, 1) / 1000;
                st->sprawdzBledy();
                if (st->liczba(QStringLiteral("SELECT COUNT(*) FROM kartoteka")) != doZapisu)
                    porazka(QStringLiteral("saved one by one, not every transfer is there"));
            }
            {
                auto st = nowe(serwer, katalog("razem", serwer), wzor, QStringLiteral("razem"));
                QList<TPrzelew> w = wiersze;
                razem[serwer] = bench::timeMs([&] { st->dw->save_przelewy_data(w); }, 1);
                st->sprawdzBledy();
                if (st->liczba(QStringLiteral("SELECT COUNT(*) FROM kartoteka")) != doZapisu)
                    porazka(QStringLiteral("saved in one transaction, not every transfer is there"));
            }
        }
        bench::report(nazwa("file", "save_one_by_one", doZapisu).constData(), pojedynczo[0], "s");
        bench::reportWithBaseline(nazwa("server", "save_one_by_one", doZapisu).constData(), pojedynczo[1], pojedynczo[0], "s");
        bench::report(nazwa("file", "save_one_transaction", doZapisu).constData(), razem[0], "ms");
        bench::reportWithBaseline(nazwa("server", "save_one_transaction", doZapisu).constData(), razem[1], razem[0], "ms");
    }

    // (3) Four writer processes at once.
    {
        Pisarze wynik[2];
        for (bool serwer : {false, true}) {
            auto st = nowe(serwer, katalog("pisarze", serwer), wzor, QStringLiteral("pisarze"));
            wynik[serwer] = pisarze(*st, rundy);
        }
        bench::report("file_writers_4", wynik[0].naSekunde, "transfers/s");
        bench::report("file_writers_4_failed_calls", wynik[0].nieudane, "calls");
        bench::reportWithBaseline("server_writers_4", wynik[1].naSekunde, wynik[0].naSekunde, "transfers/s");
        bench::report("server_writers_4_failed_calls", wynik[1].nieudane, "calls");
    }
    Serwer::jeden().zatrzymaj();
    return 0;
}
