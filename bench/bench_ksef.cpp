// FA(3) invoices received through KSeF: reading 10 000 generated invoices from memory and from
// the files of an unpacked export package, beside QXmlStreamReader alone walking the same bytes;
// and the package's _metadata.json. BLANKOR_BENCH_FAKTURY sets another number of invoices.
#include "harness.h"

#include "ksef/faktura.h"
#include "ksef/generatorfa3.h"
#include "ksef/metadane.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// Every token of the document, nothing kept: the floor under any streaming reader.
qint64 same_tokeny(QXmlStreamReader& r)
{
    // Counts every token the reader yields until its end and returns -1 instead when the document
    // was malformed, so a broken invoice cannot pass as a short one.
    qint64 n = 0;
    while (!r.atEnd()) {
        r.readNext();
        ++n;
    }
    return r.hasError() ? -1 : n;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // When the variable is set, its integer value is used as is. When it is not set, the run uses
    // 10 000 invoices.
    const int n = qEnvironmentVariableIsSet("BLANKOR_BENCH_FAKTURY") ? qEnvironmentVariableIntValue("BLANKOR_BENCH_FAKTURY") : 10000;

    OpcjeGeneratoraFA3 opcje;
    opcje.liczba = n;
    opcje.nipyNabywcow = {QStringLiteral("7831916366"), QStringLiteral("5261040828")};
    opcje.liczbaSprzedawcow = 500;
    QList<WygenerowanaFakturaFA3> faktury;
    // Generation is timed on its own and reported as a rate. For example, 10 000 invoices in 2 000
    // ms give 10 000 / 2 = 5 000 invoices per second.
    const double generowanieMs = bench::timeMs([&] { faktury = generuj_faktury_fa3(opcje); }, 1);
    qint64 bajty = 0;
    for (const WygenerowanaFakturaFA3& g : std::as_const(faktury))
        bajty += g.xml.size();
    bench::report("ksef_generowanie", n / (generowanieMs / 1000), "faktur/s");
    // Mean size of one invoice's XML in kilobytes: total bytes divided by the invoice count, then
    // by 1024.
    bench::report("ksef_faktura_rozmiar", double(bajty) / n / 1024, "KB");

    // Each loop adds its results into this volatile sum, so the token counts and parsed amounts
    // are really produced.
    volatile qint64 sink = 0;
    bool ok = true;
    const double tokenyMs = bench::timeMs([&] {
        for (const WygenerowanaFakturaFA3& g : std::as_const(faktury)) {
            QXmlStreamReader r(g.xml);
            sink = sink + same_tokeny(r);
        }
    });
    const double odczytMs = bench::timeMs([&] {
        for (const WygenerowanaFakturaFA3& g : std::as_const(faktury)) {
            const WynikOdczytuFA3 w = czytaj_fakture_fa3(g.xml, g.nazwaPliku);
            ok = ok && w.ok();
            // Adds the raw due amount of every parsed invoice to the sink. This forces the parse
            // to fill the invoice it returns.
            sink = sink + w.faktura->kwotaNaleznosci.raw();
        }
    });
    if (!ok) {
        std::fprintf(stderr, "a generated invoice was refused\n");
        return 1;
    }
    // Both figures are invoices per second, so the token-only walk over the same in-memory bytes
    // is the ceiling the full parse is set beside.
    bench::reportWithBaseline("ksef_odczyt", n / (odczytMs / 1000), n / (tokenyMs / 1000), "faktur/s");

    QTemporaryDir dir;
    QString blad;
    // Writes every invoice as its own file (named by nazwaPliku), plus the package metadata, into
    // the temporary folder that the file benchmarks and the metadata read use.
    if (!zapisz_paczke_fa3(dir.path(), faktury, &blad)) {
        std::fprintf(stderr, "%s\n", qPrintable(blad));
        return 1;
    }
    QStringList pliki;
    for (const WygenerowanaFakturaFA3& g : std::as_const(faktury))
        pliki << dir.filePath(g.nazwaPliku);
    const double plikiTokenyMs = bench::timeMs([&] {
        for (const QString& p : std::as_const(pliki)) {
            QFile f(p);
            // A file that cannot be opened is skipped without error, so this baseline counts only
            // the files it could read.
            if (!f.open(QIODevice::ReadOnly))
                continue;
            QXmlStreamReader r(&f);
            sink = sink + same_tokeny(r);
        }
    });
    const double plikiMs = bench::timeMs([&] {
        for (const QString& p : std::as_const(pliki)) {
            const WynikOdczytuFA3 w = czytaj_plik_faktury_fa3(p);
            ok = ok && w.ok();
        }
    });
    if (!ok) {
        std::fprintf(stderr, "a generated invoice file was refused\n");
        return 1;
    }
    bench::reportWithBaseline("ksef_odczyt_pliki", n / (plikiMs / 1000), n / (plikiTokenyMs / 1000), "faktur/s");

    MetadanePaczkiKSeF m;
    const double metadaneMs = bench::timeMs([&] { m = czytaj_plik_metadanych_paczki(dir.filePath(QStringLiteral("_metadata.json"))); });
    // The metadata must load and list exactly as many invoices as were generated. Otherwise its
    // error text is printed and the run fails.
    if (!m.ok() || m.faktury.size() != n) {
        std::fprintf(stderr, "%s\n", qPrintable(m.blad));
        return 1;
    }
    bench::report("ksef_metadane_paczki", metadaneMs, "ms");
    return 0;
}
