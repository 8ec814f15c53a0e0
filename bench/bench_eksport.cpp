// Elixir export of 100 000 generated transfers (PKO BP layout, Windows-1250, one file written
// atomically) beside a plain loop writing the same bytes: the file's lines as text, each put
// through the same encoder and written to the same file, replaced the same way (QSaveFile).
// What is left between the two is the building of the lines and the account checks.
// The two are timed in turns, so a busy machine weighs on both alike.
#include "datagen.h"
#include "harness.h"

#include "domain/programfolder.h"
#include "export/eksport.h"
#include "export/koderpliku.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace {

QByteArray czytaj(const QString& sciezka)
{
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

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
    const QString plik = dir.path() + QStringLiteral("/eksport.txt");

    if (!wykonaj_eksport(przelewy, prof, wybor, folder).ok) {
        std::fprintf(stderr, "export failed\n");
        return 1;
    }
    // The file's lines as text again: the characters outside the code page are "?" already,
    // which encodes to the same bytes at the same cost.
    const QByteArray bajty = czytaj(plik);
    const QStringList linie = QString(QStringDecoder("windows-1250").decode(bajty)).split(QStringLiteral("\r\n"));
    const KoderPliku koder(prof.prof_rodzaj_kodowania);
    const auto petla = [&] {
        QSaveFile f(plik);
        if (!f.open(QIODevice::WriteOnly))
            return;
        QByteArray linia;
        // The text after the last line break is empty.
        for (qsizetype i = 0; i + 1 < linie.size(); ++i) {
            linia.resize(0);
            koder.dopisz(linia, linie.at(i));
            linia += "\r\n";
            f.write(linia);
        }
        f.commit();
    };
    petla();
    if (czytaj(plik) != bajty) {
        std::fprintf(stderr, "the plain loop wrote other bytes than the export\n");
        return 1;
    }

    std::vector<double> eksport, baseline;
    bool ok = true;
    for (int i = 0; i < 11; ++i) {
        eksport.push_back(bench::timeMs([&] { ok = wykonaj_eksport(przelewy, prof, wybor, folder).ok && ok; }, 1));
        baseline.push_back(bench::timeMs(petla, 1));
    }
    if (!ok || czytaj(plik) != bajty) {
        std::fprintf(stderr, "export failed\n");
        return 1;
    }
    bench::reportWithBaseline("eksport_elixir_100k", bench::median(eksport), bench::median(baseline), "ms");
    bench::report("eksport_peak_memory", bench::peakMemoryMb(), "MB");
    return 0;
}
