// The contractor list with 20 000 generated contractors: opening the window (group tree, the
// list query into the grid's model, the side panel), a keystroke in the prefix filter, the
// "Szukaj" search, and a title-click sort, each beside the raw engine (the sqlite3 C API on
// the same file) reading the same columns of the same rows.
//   bench_kontrahenci [contractors]     (20 000 by default)
#include "harness.h"

#include "datagen.h"

#include "domain/programfolder.h"
#include "parties/kontrahenci_model.h"
#include "parties/kthprz_master_frm.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/reporter.h"
#include "ui/appcontext.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int DomyslnieKontrahentow = 20000;

[[noreturn]] void porazka(const QString& why)
{
    std::fprintf(stderr, "bench_kontrahenci: %s\n", qPrintable(why));
    std::exit(1);
}

// The raw engine: the list's columns into the same row structs.
class Surowa {
public:
    explicit Surowa(const QString& path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            porazka(QStringLiteral("raw open of %1").arg(path));
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~Surowa() { sqlite3_close(m_db); }
    Surowa(const Surowa&) = delete;
    Surowa& operator=(const Surowa&) = delete;

    // Rows of "SELECT <list columns> FROM kontrach" + warunek, with one text bound when given.
    std::vector<WierszKth> czytaj(const QString& warunek = {}, const QString& wartosc = {})
    {
        const QByteArray sql =
            (QStringLiteral("SELECT %1 FROM kontrach").arg(TGlAdoDs_mod::kolumny_listy_kontrahentow()) + warunek).toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
            porazka(QStringLiteral("raw prepare: %1").arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
        if (!warunek.isEmpty())
            sqlite3_bind_text16(st, 1, wartosc.utf16(), int(wartosc.size() * sizeof(char16_t)), SQLITE_STATIC);
        std::vector<WierszKth> out;
        while (sqlite3_step(st) == SQLITE_ROW) {
            WierszKth w;
            w.ID1 = sqlite3_column_int(st, 0);
            w.znacznik = sqlite3_column_int(st, 1);
            w.skrot = tekst(st, 2);
            w.nazwa = tekst(st, 3);
            w.nip = tekst(st, 4);
            w.miejscowosc = tekst(st, 5);
            w.ulica = tekst(st, 6);
            w.kod = tekst(st, 7);
            out.push_back(std::move(w));
        }
        sqlite3_finalize(st);
        return out;
    }

private:
    static QString tekst(sqlite3_stmt* st, int i)
    {
        const void* t = sqlite3_column_text16(st, i);
        const int n = sqlite3_column_bytes16(st, i);
        return t ? QString(static_cast<const QChar*>(t), n / int(sizeof(char16_t))) : QString();
    }

    sqlite3* m_db = nullptr;
};

template <typename T>
T* kontrolka(QWidget& w, const char* name)
{
    auto* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c)
        porazka(QStringLiteral("no control %1").arg(QLatin1String(name)));
    return c;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const int n = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : DomyslnieKontrahentow;

    QTemporaryDir tmp;
    if (!tmp.isValid())
        porazka(QStringLiteral("no temporary folder"));
    const ProgramFolder folder(tmp.path());
    QDir().mkpath(folder.dataDir());
    QString blad;
    if (!benchdata::wypelnijBaze(folder.defaultDatabasePath(), 0, n, 1, &blad))
        porazka(blad);

    RecordingReporter rep;
    auto cn = std::make_unique<TGlAdoCn_mod>(folder, &rep);
    if (!cn->jest_polaczenie())
        porazka(QStringLiteral("no connection"));
    auto ds = std::make_unique<TGlAdoDs_mod>(*cn, &rep, folder);
    auto dw = std::make_unique<TdataWspolne>(*ds);
    AppContext ctx(folder);
    ctx.cn = cn.get();
    ctx.ds = ds.get();
    ctx.dw = dw.get();
    Surowa surowa(folder.defaultDatabasePath());

    // (1) Opening: the window with every contractor in its grid.
    const double otwarcie = bench::timeMs([&] {
        Tkthprz_master_frm okno(ctx);
        if (okno.findChild<QTableView*>(QStringLiteral("DBGrid1"))->model()->rowCount() != n)
            porazka(QStringLiteral("the list does not hold every contractor"));
    });
    const double otwarcieSurowo = bench::timeMs([&] {
        if (int(surowa.czytaj().size()) != n)
            porazka(QStringLiteral("raw read short"));
    });
    bench::reportWithBaseline("kontrahenci_otwarcie", otwarcie, otwarcieSurowo, "ms");

    Tkthprz_master_frm okno(ctx);
    okno.show();
    QApplication::processEvents();
    auto* grid = kontrolka<QTableView>(okno, "DBGrid1");
    auto* filtr = kontrolka<QLineEdit>(okno, "edtFiltr");

    // (2) A filter keystroke, grid repainted: the prefix of a short name typed letter by letter
    // and taken back, against the engine filtering the same rows with LIKE.
    const QString slowo = grid->model()->index(n / 2, KontrahenciModel::Skrot).data().toString().left(4);
    QStringList klawisze;
    for (int i = 1; i <= slowo.size(); ++i)
        klawisze << slowo.left(i);
    for (int i = slowo.size() - 1; i >= 0; --i)
        klawisze << slowo.left(i);
    const double filtrMs = bench::timeMs([&] {
        for (const QString& t : klawisze) {
            filtr->setText(t);
            grid->viewport()->repaint();
        }
    }) / klawisze.size();
    const double filtrSurowo = bench::timeMs([&] {
        for (const QString& t : klawisze)
            surowa.czytaj(QStringLiteral(" WHERE skrot LIKE ?"), t + u'%');
    }) / klawisze.size();
    bench::reportWithBaseline("kontrahenci_filtr_klawisz", filtrMs, filtrSurowo, "ms");
    filtr->clear();

    // (3) "Szukaj": names ending in a text (the leading "*" form), through the Polish LIKE.
    kontrolka<QComboBox>(okno, "cbSzukaj")->setCurrentIndex(2);
    kontrolka<QLineEdit>(okno, "edtSzukaj")->setText(QStringLiteral("*ska"));
    auto* szukaj = kontrolka<QPushButton>(okno, "btnSzukaj");
    int znalezione = 0;
    const double szukajMs = bench::timeMs([&] {
        szukaj->click();
        grid->viewport()->repaint();
        znalezione = grid->model()->rowCount();
    });
    std::size_t surowoZnalezione = 0;
    const double szukajSurowo = bench::timeMs([&] {
        surowoZnalezione = surowa.czytaj(QStringLiteral(" WHERE nazwa LIKE ?"), QStringLiteral("%ska")).size();
    });
    if (znalezione == 0 || std::size_t(znalezione) != surowoZnalezione)
        porazka(QStringLiteral("the search found %1 rows, the engine %2").arg(znalezione).arg(surowoZnalezione));
    bench::reportWithBaseline("kontrahenci_szukaj", szukajMs, szukajSurowo, "ms");

    // (4) A first title click with every contractor loaded, Polish order: by name, then by town,
    // taking turns, so every click sorts in full (a second click on one title only reverses).
    kontrolka<QComboBox>(okno, "cbSzukaj")->setCurrentIndex(0);
    szukaj->click();
    bool poNazwie = true;
    const double sortMs = bench::timeMs([&] {
        grid->sortByColumn(poNazwie ? KontrahenciModel::Nazwa : KontrahenciModel::Miejscowosc, Qt::AscendingOrder);
        grid->viewport()->repaint();
        poNazwie = !poNazwie;
    });
    bench::report("kontrahenci_sortuj", sortMs, "ms");

    // (5) Ticking every row.
    auto* zaznacz = okno.findChild<QWidget*>(QStringLiteral("btnZaznaczWszystkie"));
    auto* odznacz = okno.findChild<QWidget*>(QStringLiteral("btnOdznaczWszystkie"));
    const double zaznaczMs = bench::timeMs([&] {
        QMetaObject::invokeMethod(zaznacz, "click");
        QMetaObject::invokeMethod(odznacz, "click");
    }) / 2;
    bench::report("kontrahenci_zaznacz_wszystkie", zaznaczMs, "ms");
    bench::report("kontrahenci_pamiec_szczyt", bench::peakMemoryMb(), "MB");

    if (!rep.statements.isEmpty())
        porazka(QStringLiteral("statement failed: %1").arg(rep.statements.first()));
    return 0;
}
