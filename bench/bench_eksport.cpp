// Elixir export of 100 000 generated transfers (PKO BP layout, Windows-1250, one file written
// atomically) beside a plain loop writing the same bytes, line by line, into a file.
#include "datagen.h"
#include "harness.h"

#include "domain/programfolder.h"
#include "export/eksport.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const int n = 100000;
    const QList<TPrzelew> przelewy = benchdata::losowePrzelewy(n);

    QTemporaryDir dir;
    const ProgramFolder folder(dir.path());
    TProfilExp prof;
    prof.prof_nazwa = QStringLiteral("bench");
    prof.prof_katalog_out = dir.path() + u'/';
    prof.prof_nazwa_stala = QStringLiteral("eksport.txt");
    prof.prof_rodzaj_formatu = 0;
    prof.prof_rodzaj_kodowania = 0;
    const WyborDaty wybor{WyborDaty::UstawDate, QDate(2017, 3, 15)};

    bool ok = true;
    const double eksportMs = bench::timeMs([&] { ok = wykonaj_eksport(przelewy, prof, wybor, folder).ok && ok; });
    if (!ok) {
        std::fprintf(stderr, "export failed\n");
        return 1;
    }

    // The same bytes, split into the lines as written, then written by a plain loop.
    QFile wynik(dir.path() + QStringLiteral("/eksport.txt"));
    if (!wynik.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bajty = wynik.readAll();
    QList<QByteArray> linie;
    for (qsizetype od = 0; od < bajty.size();) {
        const qsizetype koniec = bajty.indexOf('\n', od) + 1;
        linie << bajty.mid(od, koniec - od);
        od = koniec;
    }
    const double petlaMs = bench::timeMs([&] {
        QFile f(dir.path() + QStringLiteral("/petla.txt"));
        if (!f.open(QIODevice::WriteOnly))
            return;
        for (const QByteArray& l : linie)
            f.write(l);
        f.close();
    });
    bench::reportWithBaseline("eksport_elixir_100k", eksportMs, petlaMs, "ms");
    bench::report("eksport_peak_memory", bench::peakMemoryMb(), "MB");
    return 0;
}
