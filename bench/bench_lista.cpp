// The transfer list window with 10 000 and 100 000 generated transfers: the list query with its
// two sums into the grid beside the raw engine reading the same rows (the sqlite3 C API, the
// same statement and values, each row into the same fields), then a quick-filter keystroke, a
// column sort and "select all" in the shown window, and the process's peak memory from the
// window's creation on.
//   bench_lista [transfers...]     (10 000 and 100 000 by default)
#include "harness.h"

#include "datagen.h"

#include "domain/programfolder.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/reporter.h"
#include "transfers/przelewlistmaster_frm.h"
#include "transfers/przelewmodel.h"
#include "ui/appcontext.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QTableView>
#include <QTemporaryDir>

#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// One date range is used both as the raw statement's first two bound values and in the window's
// date pickers, so both sides select the same rows.
const QDate kOd(2015, 1, 1), kDo(2019, 12, 31);

[[noreturn]] void porazka(const QString& why)
{
    std::fprintf(stderr, "bench_lista: %s\n", qPrintable(why));
    std::exit(1);
}

// The write to clear_refs restarts the peak memory mark, so the peak reported at the end covers
// what follows. If the file cannot be opened, nothing is restarted and the peak includes the
// earlier work.
void zerujSzczytPamieci()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The raw engine: the window's statement, its values bound as the store binds them.
struct Surowo {
    // The row count and the sum of raw amounts are checked against the window's count and total to
    // prove both read the same rows.
    qint64 wierszy = 0;
    qint64 suma = 0;
};

QString tekst16(sqlite3_stmt* st, int k)
{
    const void* t = sqlite3_column_text16(st, k);
    const int n = sqlite3_column_bytes16(st, k);
    // The byte count is halved into UTF-16 units. A NULL or empty column gives a null QString.
    return t && n ? QString(static_cast<const QChar*>(t), n / 2) : QString();
}

// Opens the file read-only, prepares the window's own SQL, and fills one struct per row. This
// makes the baseline pay for the same per-row conversion the list does.
Surowo czytajSurowo(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        porazka(QStringLiteral("raw open %1").arg(path));
    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    if (sqlite3_prepare_v2(db, u.constData(), int(u.size()), &st, nullptr) != SQLITE_OK)
        porazka(QStringLiteral("raw prepare %1: %2").arg(sql, QString::fromUtf8(sqlite3_errmsg(db))));
    // The dates are bound as ISO text. The byte arrays outlive the statement's last step, which
    // SQLITE_STATIC requires.
    const QByteArray od = kOd.toString(Qt::ISODate).toLatin1(), doD = kDo.toString(Qt::ISODate).toLatin1();
    sqlite3_bind_text(st, 1, od.constData(), int(od.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, doD.constData(), int(doD.size()), SQLITE_STATIC);
    // The third placeholder is the cykliczne test, bound to 0 as the window's filter binds it.
    sqlite3_bind_int(st, 3, 0);
    std::vector<WierszPrzelewu> wiersze;
    Surowo s;
    while (sqlite3_step(st) == SQLITE_ROW) {
        WierszPrzelewu w;
        w.nr_id = sqlite3_column_int(st, 0);
        w.rodzaj_przelewu = qint8(sqlite3_column_int(st, 1));
        w.bufor = qint8(sqlite3_column_int(st, 2));
        w.znacznik = qint8(sqlite3_column_int(st, 3));
        const unsigned char* d = sqlite3_column_text(st, 4);
        // The date digits are parsed directly, assuming a "YYYY-MM-DD" text of at least ten bytes.
        // For example, "2017-03-09" gives c(0,4)=2017, c(5,2)=3 and c(8,2)=9, stored as a Julian
        // day. A shorter or NULL value leaves the date unset.
        if (d && sqlite3_column_bytes(st, 4) >= 10) {
            auto c = [&](int i, int n) {
                int v = 0;
                for (int k = 0; k < n; ++k)
                    v = v * 10 + (d[i + k] - '0');
                return v;
            };
            w.data = QDate(c(0, 4), c(5, 2), c(8, 2)).toJulianDay();
        }
        w.dost_nazwa = tekst16(st, 5);
        w.kwota = sqlite3_column_int64(st, 6);
        w.tytulem = tekst16(st, 7);
        w.my_nazwa = tekst16(st, 8);
        w.uwagi_tekst = tekst16(st, 9);
        w.zus_nrdecyzji = tekst16(st, 10);
        w.us_identyfikacjazobowiazania = tekst16(st, 11);
        w.cykliczne = qint8(sqlite3_column_int(st, 12));
        // The sum is kept in raw integer units, the same form as suma_wszystkich().raw(), so the
        // comparison is exact.
        s.suma += w.kwota;
        wiersze.push_back(std::move(w));
    }
    s.wierszy = qint64(wiersze.size());
    sqlite3_finalize(st);
    sqlite3_close(db);
    return s;
}

// Builds connection, data set and shared-data module in that order, each on the one before, and
// hands their pointers to the context the window reads.
struct Moduly {
    explicit Moduly(const ProgramFolder& f)
        : ctx(f)
    {
        cn = std::make_unique<TGlAdoCn_mod>(f, &rep);
        if (!cn->jest_polaczenie())
            porazka(QStringLiteral("no connection to %1").arg(f.defaultDatabasePath()));
        ds = std::make_unique<TGlAdoDs_mod>(*cn, &rep, f);
        TUzytkownicy admin;
        admin.uz_login = QStringLiteral("Admin");
        // The Admin login is set on the data set before the shared-data module is built on it.
        ds->set_zalogowany(admin);
        dw = std::make_unique<TdataWspolne>(*ds);
        ctx.cn = cn.get();
        ctx.ds = ds.get();
        ctx.dw = dw.get();
    }
    // Releases the modules newest first, each before the one it was built on, so none outlives
    // what it references.
    ~Moduly()
    {
        dw.reset();
        ds.reset();
        cn.reset();
    }
    RecordingReporter rep;
    std::unique_ptr<TGlAdoCn_mod> cn;
    std::unique_ptr<TGlAdoDs_mod> ds;
    std::unique_ptr<TdataWspolne> dw;
    AppContext ctx;
};

QByteArray nazwa(const char* co, int n)
{
    // For example, ("lista_query", 100000) gives "lista_query_100k". Sizes under 1000 give "_0k".
    return QStringLiteral("%1_%2k").arg(QLatin1String(co)).arg(n / 1000).toLatin1();
}

// One size measured end to end in its own folder, with its own database and window.
void przebieg(int n, const QString& katalog)
{
    const ProgramFolder folder(katalog);
    QDir().mkpath(folder.dataDir());
    QDir().mkpath(folder.tmpDir());
    QString blad;
    if (!benchdata::wypelnijBaze(folder.defaultDatabasePath(), n, benchdata::DomyslnieKontrahentow,
                                 benchdata::DomyslnieFirm, &blad))
        porazka(QStringLiteral("wypelnijBaze: %1").arg(blad));
    // The raw read first, so that its rows are gone before the window's memory is measured.
    Surowo surowo;
    const QString sql = sql_listy_przelewow(QStringLiteral(" WHERE  data BETWEEN ? AND ?  AND cykliczne = ? "));
    const double msSurowo = bench::timeMs([&] { surowo = czytajSurowo(folder.defaultDatabasePath(), sql); });
    // Hands the raw read's freed heap back before the peak mark restarts, so the raw rows do not
    // count toward the window's peak.
    malloc_trim(0);
    zerujSzczytPamieci();

    Moduly m(folder);
    auto okno = std::make_unique<TPrzelewListMaster_frm>(m.ctx);
    okno->show();
    QApplication::processEvents();
    auto* od = okno->findChild<QDateEdit*>(QStringLiteral("od_wszystkie_dtp"));
    auto* doD = okno->findChild<QDateEdit*>(QStringLiteral("do_wszystkie_dtp"));
    {
        // The signals are blocked so that setting the dates does not start a list load outside the
        // timed step below.
        const QSignalBlocker b1(od), b2(doD);
        od->setDate(kOd);
        doD->setDate(kDo);
    }
    PrzelewListaModel* model = okno->model();

    // (1) The list query and both sums into the grid, the grid repainted.
    const double ms = bench::timeMs([&] {
        okno->init_sql_przelew_wszystkie();
        QApplication::processEvents();
    });
    // The window's row count and total must match the raw read exactly, or the run stops.
    if (surowo.wierszy != model->liczba_wszystkich() || surowo.suma != model->suma_wszystkich().raw())
        porazka(QStringLiteral("the window shows %1 rows summing %2, the raw read gives %3 summing %4")
                    .arg(model->liczba_wszystkich()).arg(model->suma_wszystkich().raw()).arg(surowo.wierszy).arg(surowo.suma));
    bench::reportWithBaseline(nazwa("lista_query", n).constData(), ms, msSurowo, "ms");

    // (2) Typing a contractor's name into the quick filter, one keystroke at a time.
    auto* filtr = okno->findChild<QLineEdit*>(QStringLiteral("Edit3"));
    // Types up to six letters of the middle row's contractor name, then deletes them down to an
    // empty field. A six-letter prefix makes eleven timed keystrokes, and the slowest one is
    // reported.
    const QString imie = model->wiersz(model->rowCount() / 2).dost_nazwa.left(6);
    std::vector<double> klawisze;
    for (int dl = 1; dl <= imie.size(); ++dl)
        klawisze.push_back(bench::timeMs([&] {
            filtr->setText(imie.left(dl));
            QApplication::processEvents();
        }, 1));
    for (int dl = imie.size() - 1; dl >= 0; --dl)
        klawisze.push_back(bench::timeMs([&] {
            filtr->setText(imie.left(dl));
            QApplication::processEvents();
        }, 1));
    // With the field empty again, every row must be back in the grid.
    if (model->rowCount() != model->liczba_wszystkich())
        porazka(QStringLiteral("the quick filter left %1 of %2 rows").arg(model->rowCount()).arg(model->liczba_wszystkich()));
    bench::report(nazwa("lista_quick_filter_keystroke_max", n).constData(),
                  *std::max_element(klawisze.begin(), klawisze.end()), "ms");

    // (3) Column sorts: each text column, the amount and the date, ascending then descending;
    // the slowest is the figure.
    double najdluzej = 0;
    for (int k : {PrzelewListaModel::Kontrahent, PrzelewListaModel::Tytulem, PrzelewListaModel::FirmaWlasna,
                  PrzelewListaModel::Kwota, PrzelewListaModel::Data}) {
        // Each column is sorted twice, and every call is timed alone.
        for (int raz = 0; raz < 2; ++raz)
            najdluzej = qMax(najdluzej, bench::timeMs([&] {
                okno->sortuj_grid(k);
                QApplication::processEvents();
            }, 1));
    }
    bench::report(nazwa("lista_sort_max", n).constData(), najdluzej, "ms");

    // (4) "Zaznacz wszystkie", with the sums under the grid.
    auto* wszystkie = okno->findChild<QAction*>(QStringLiteral("btnZaznaczWszystkie"));
    auto* zadne = okno->findChild<QAction*>(QStringLiteral("btnOdznaczWszystkie"));
    std::vector<double> zazn;
    // Every round first unticks all rows outside the timing, so each timed "select all" starts
    // from none. The median of five rounds is reported.
    for (int raz = 0; raz < 5; ++raz) {
        zadne->trigger();
        QApplication::processEvents();
        zazn.push_back(bench::timeMs([&] {
            wszystkie->trigger();
            QApplication::processEvents();
        }, 1));
        if (model->liczba_zaznaczonych() != model->rowCount())
            porazka(QStringLiteral("select all ticked %1 of %2 rows").arg(model->liczba_zaznaczonych()).arg(model->rowCount()));
    }
    std::sort(zazn.begin(), zazn.end());
    bench::report(nazwa("lista_select_all", n).constData(), zazn[zazn.size() / 2], "ms");

    // The window is destroyed before the reading. The peak is a high-water mark, so it still
    // includes the window's use.
    okno.reset();
    bench::report(nazwa("lista_peak_memory", n).constData(), bench::peakMemoryMb(), "MB");
    // Any statement the reporter recorded as failed fails the run, even if every timing passed.
    if (!m.rep.statements.isEmpty())
        porazka(QStringLiteral("statement failed: %1").arg(m.rep.statements.first()));
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    std::vector<int> rozmiary;
    for (int i = 1; i < argc; ++i)
        rozmiary.push_back(qMax(1, QString::fromLocal8Bit(argv[i]).toInt()));
    if (rozmiary.empty())
        rozmiary = {10000, 100000};

    QTemporaryDir tmp;
    if (!tmp.isValid())
        porazka(QStringLiteral("no temporary folder"));
    for (int n : rozmiary)
        przebieg(n, tmp.filePath(QStringLiteral("lista_%1").arg(n)));
    return 0;
}
