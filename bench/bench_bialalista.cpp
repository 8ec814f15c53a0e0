// The VAT white list: importing a generated 7z flat file of ten million hashes, beside the time
// libarchive alone needs to decompress and read the same file, with the peak memory; and one
// check (hash chain + look-up), beside the hash chain alone. BLANKOR_BENCH_SKROTY sets another
// number of hashes.
#include "harness.h"

#include "bialalista/bialalista.h"
#include "bialalista/generator.h"
#include "bialalista/import.h"
#include "bialalista/skrot.h"
#include "domain/nrb.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

namespace {

// Decompresses the archive's file and touches every byte, storing nothing.
qint64 czytaj_archiwum(const QString& plik)
{
    archive* a = archive_read_new();
    archive_read_support_format_7zip(a);
    qint64 suma = 0;
    archive_entry* wpis = nullptr;
    // The archive is read in blocks of 1 << 20 bytes, and only its first entry is summed. If the
    // file cannot be opened or has no first header, the result is 0.
    if (archive_read_open_filename(a, QFile::encodeName(plik).constData(), 1 << 20) == ARCHIVE_OK
        && archive_read_next_header(a, &wpis) == ARCHIVE_OK) {
        const void* blok = nullptr;
        size_t n = 0;
        la_int64_t offset = 0;
        // The loop stops at the end of the data or at any error, so a damaged archive yields a
        // partial sum and not a failure.
        while (archive_read_data_block(a, &blok, &n, &offset) == ARCHIVE_OK) {
            const auto* b = static_cast<const unsigned char*>(blok);
            for (size_t i = 0; i < n; ++i)
                suma += b[i];
        }
    }
    // Reached on every path, including a failed open.
    archive_read_free(a);
    return suma;
}

// Puts the two check digits computed from the 24-digit BBAN in front of it, giving a 26-digit
// account number.
QString nrb(const QString& bban24)
{
    return cyfry_kontrolne_nrb(bban24) + bban24;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // Without the variable, ten million hashes are generated; a set value is taken through
    // toLongLong as it stands.
    const qint64 n = qEnvironmentVariableIsSet("BLANKOR_BENCH_SKROTY") ? qEnvironmentVariable("BLANKOR_BENCH_SKROTY").toLongLong()
                                                                         : 10000000;
    // One hash in twenty goes to the second group. For 10 000 000 that is 500 000, against 9 500
    // 000 in the first, and the check after the import expects the two counts to add up to n
    // again.
    const qint64 zwolnione = n / 20;
    const QDate dzien(2024, 3, 15);
    const QString nip = QStringLiteral("7831916366");
    const QString rachunek = QStringLiteral("56101000712222783191636600");
    const QString nipV = QStringLiteral("5261040828");
    const QString rachunekV = nrb(QStringLiteral("101000710000000123456789"));
    // A few thousand masks as on a real list, spread over banks; one for the virtual entry.
    QStringList maski{QStringLiteral("XX10100071XXXXXXXYYYXXXXXX")};
    for (int i = 0; i < 3000; ++i)
        maski << QStringLiteral("XX%1XXXXYYYYXXXXXXXX").arg(10000000 + i * 29717 % 89999999, 8, 10, QChar(u'0'));

    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("lista.7z"));
    const ProgramFolder folder(dir.path());
    QString blad;
    bool ok = true;
    const double generowanieMs = bench::timeMs(
        [&] {
            // Two known entries are planted: the first directly on its account, the second as a
            // virtual one, found only through the mask listed first.
            ok = generuj_plik_bialej_listy(plik, dzien, n - zwolnione, zwolnione, maski,
                                           {{nip, rachunek, RodzajWpisu::Czynny}, {nipV, rachunekV, RodzajWpisu::Wirtualny}},
                                           FormatPlikuBialejListy::Archiwum7z, &blad);
        },
        1);
    if (!ok) {
        std::fprintf(stderr, "%s\n", qPrintable(blad));
        return 1;
    }
    bench::report("bialalista_generowanie_7z", generowanieMs / 1000, "s");
    bench::report("bialalista_plik_7z", QFile(plik).size() / 1e6, "MB");

    // Volatile, so the summed bytes and hash bytes count as used and the timed work cannot be
    // dropped.
    volatile qint64 sink = 0;
    // This bare decompress-and-read time is the baseline for both the parse check and the import.
    const double odczytMs = bench::timeMs([&] { sink = sink + czytaj_archiwum(plik); }, 1);
    const double parsowanieMs = bench::timeMs([&] { ok = sprawdz_plik_bialej_listy(plik).ok(); }, 1);
    // Sampled here so the peak reached by the import can be set beside what generation and reading
    // had already reached.
    const double przedImportem = bench::peakMemoryMb();
    WynikImportuBialejListy w;
    const double importMs = bench::timeMs([&] { w = importuj_biala_liste(plik, folder); }, 1);
    // Here ok holds the result of the parse check, which overwrote the result of generation.
    if (!ok || !w.ok() || w.czynne + w.zwolnione != n) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(w.blad));
        return 1;
    }
    bench::reportWithBaseline("bialalista_odczyt_bez_zapisu", parsowanieMs / 1000, odczytMs / 1000, "s");
    bench::reportWithBaseline("bialalista_import", importMs / 1000, odczytMs / 1000, "s");
    bench::report("bialalista_import_pamiec_szczytowa", bench::peakMemoryMb(), "MB");
    bench::report("bialalista_pamiec_przed_importem", przedImportem, "MB");
    bench::report("bialalista_magazyn", QFile(BialaLista::sciezka(folder)).size() / 1e6, "MB");

    BialaLista lista;
    if (!lista.otworz(folder, &blad)) {
        std::fprintf(stderr, "%s\n", qPrintable(blad));
        return 1;
    }
    const int proby = 50;
    SprawdzenieBialejListy s;
    // The hash chain alone, with the same inputs as the look-up below, taken as its baseline.
    const double lancuchMs = bench::timeMs([&] {
        for (int i = 0; i < proby; ++i)
            sink = sink + skrot_bialej_listy("20240315", nip.toLatin1(), rachunek.toLatin1()).at(0);
    });
    const double sprawdzenieMs = bench::timeMs([&] {
        for (int i = 0; i < proby; ++i)
            s = sprawdz_na_bialej_liscie(lista, nip, rachunek, dzien);
    });
    // A look-up that misses ends the run with no message.
    if (s.stan != SprawdzenieBialejListy::Stan::NaLiscie)
        return 1;
    // Both totals are divided by the 50 tries, giving milliseconds per call.
    bench::reportWithBaseline("bialalista_sprawdzenie", sprawdzenieMs / proby, lancuchMs / proby, "ms/call");
    // Not on the list directly: the chain again for the mask of its bank.
    const double wirtualnyMs = bench::timeMs([&] {
        for (int i = 0; i < proby; ++i)
            s = sprawdz_na_bialej_liscie(lista, nipV, rachunekV, dzien);
    });
    if (s.stan != SprawdzenieBialejListy::Stan::NaLiscie || s.rodzaj != RodzajWpisu::Wirtualny)
        return 1;
    bench::reportWithBaseline("bialalista_sprawdzenie_wirtualny", wirtualnyMs / proby, lancuchMs / proby, "ms/call");
    return 0;
}
