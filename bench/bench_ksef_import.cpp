// Received invoices into the register: 10 000 generated FA(3) invoices in a .zip (with the
// package's _metadata.json) imported into a fresh database file, beside reading and parsing the
// same entries without storing them; then the same .zip again (every invoice already there), and
// the peak memory of the import. The invoices are generated first and the import runs in a
// process of its own, so its memory is not the generator's. Then 1 000 of the invoices due become
// transfers (planned and saved in one transaction, the sellers made contractors), beside saving
// the same transfers through the record access layer. BLANKOR_BENCH_FAKTURY sets another number
// of invoices.
#include "harness.h"

#include "ksef/faktura.h"
#include "ksef/generatorfa3.h"
#include "ksef/importfaktur.h"
#include "ksef/pobieranieksef.h"
#include "ksef/przelewyzfaktur.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/reporter.h"
#include "store/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <zip.h>

#include <memory>

namespace {

bool zapisz_zip(const QString& plik, const QList<WygenerowanaFakturaFA3>& faktury, const QByteArray& metadane)
{
    int kod = 0;
    zip_t* z = zip_open(QFile::encodeName(plik).constData(), ZIP_CREATE | ZIP_TRUNCATE, &kod);
    if (!z)
        return false;
    auto dodaj = [&](const QString& nazwa, const QByteArray& dane) {
        zip_source_t* s = zip_source_buffer(z, dane.constData(), zip_uint64_t(dane.size()), 0);
        return s && zip_file_add(z, nazwa.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) >= 0;
    };
    bool ok = dodaj(QStringLiteral("_metadata.json"), metadane);
    for (const WygenerowanaFakturaFA3& g : faktury)
        ok = ok && dodaj(g.nazwaPliku, g.xml);
    if (!ok) {
        zip_discard(z);
        return false;
    }
    return zip_close(z) == 0;
}

// Every entry of the archive read and parsed, nothing stored: the floor under the import.
qint64 czytaj_archiwum(const QString& plik)
{
    int kod = 0;
    zip_t* z = zip_open(QFile::encodeName(plik).constData(), ZIP_RDONLY, &kod);
    if (!z)
        return -1;
    qint64 n = 0;
    const zip_int64_t wpisy = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < wpisy; ++i) {
        const QString nazwa = QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
        if (!nazwa.endsWith(QLatin1String(".xml")))
            continue;
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        QByteArray dane(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        zip_fread(f, dane.data(), st.size);
        zip_fclose(f);
        n += czytaj_fakture_fa3(dane, nazwa).ok() ? 1 : 0;
    }
    zip_discard(z);
    return n;
}

int przelewy(TdataWspolne& dw, RecordingReporter& reporter);

// The import itself, in this process: the archive and the program folder made by the parent.
int importuj(const QString& zip, const ProgramFolder& folder, int n)
{
    RecordingReporter reporter;
    TGlAdoCn_mod cn(folder, &reporter);
    TGlAdoDs_mod ds(cn, &reporter, folder);
    TdataWspolne dw(ds);

    qint64 przeczytane = 0;
    const double odczytMs = bench::timeMs([&] { przeczytane = czytaj_archiwum(zip); }, 3);
    WynikImportuKsef wynik;
    const double importMs = bench::timeMs([&] { wynik = importuj_faktury_ksef(dw, {zip}); }, 1);
    if (wynik.dodane != n || przeczytane != n || !reporter.statements.isEmpty()) {
        std::fprintf(stderr, "imported %d of %d (read %lld), %d refused, %lld statements failed\n", wynik.dodane, n,
                     przeczytane, wynik.odrzucone, qint64(reporter.statements.size()));
        return 1;
    }
    bench::reportWithBaseline("ksef_import_zip", n / (importMs / 1000), n / (odczytMs / 1000), "faktur/s");
    const double ponownieMs = bench::timeMs([&] { wynik = importuj_faktury_ksef(dw, {zip}); }, 1);
    if (wynik.juzSa != n) {
        std::fprintf(stderr, "the second import found %d of %d already there\n", wynik.juzSa, n);
        return 1;
    }
    bench::report("ksef_import_zip_ponownie", n / (ponownieMs / 1000), "faktur/s");
    bench::report("ksef_import_zip_pamiec", bench::peakMemoryMb(), "MB");
    return przelewy(dw, reporter);
}

// 1 000 invoices due, each one transfer to one account, made into transfers; the baseline saves
// the same transfers (with the contractors already there) as the bank window's list would.
int przelewy(TdataWspolne& dw, RecordingReporter& reporter)
{
    constexpr int Ile = 1000;
    QList<TFakturaKsef> wszystkie;
    FiltrFakturKsef filtr;
    filtr.stan = TFakturaKsef::DoZaplaty;
    dw.get_faktury_ksef(wszystkie, filtr);
    QList<TFakturaKsef> faktury;
    for (const TFakturaKsef& f : wszystkie) {
        if (faktury.size() == Ile)
            break;
        if (f.przelewem && f.waluta == u"PLN" && !f.mpp && !f.jestKorekta() && rachunki_do_wyboru(f).size() == 1)
            faktury << f;
    }
    if (faktury.size() < Ile) {
        std::fprintf(stderr, "only %lld invoices fit for transfers\n", qint64(faktury.size()));
        return 1;
    }
    DaneDoPrzelewow dane;
    dane.firma = [&dw](int myId) -> std::optional<FirmaDoPrzelewu> {
        const TPrzKth m = dw.get_my_for_id(myId);
        return m.ID1 ? std::optional<FirmaDoPrzelewu>(FirmaDoPrzelewu{m, m.Rachunek1}) : std::nullopt;
    };
    QHash<QString, TPrzKth> kontrahenci;
    dane.kontrahent = [&kontrahenci](const QString& nip) -> std::optional<TPrzKth> {
        const auto it = kontrahenci.constFind(nip);
        return it == kontrahenci.cend() ? std::nullopt : std::optional<TPrzKth>(*it);
    };
    OpcjePrzelewowZFaktur opcje;
    opcje.dzis = QDate(2026, 12, 14);

    PlanPrzelewowZFaktur plan;
    const double zFakturMs = bench::timeMs(
        [&] {
            plan = zaplanuj_przelewy_z_faktur(faktury, opcje, dane);
            if (!zapisz_plan_przelewow(dw, plan))
                plan.przelewy.clear();
        },
        1);
    if (plan.przelewy.size() != Ile || !reporter.statements.isEmpty()) {
        std::fprintf(stderr, "%lld transfers made of %d, %lld statements failed\n", qint64(plan.przelewy.size()), Ile,
                     qint64(reporter.statements.size()));
        return 1;
    }
    QList<TPrzelew> zwykle;
    for (const PrzelewZFaktur& z : plan.przelewy) {
        TPrzelew p = z.przelew;
        p.nr_id = 0;
        zwykle << p;
    }
    const double zwykleMs = bench::timeMs([&] { dw.save_przelewy_data(zwykle); }, 1);
    bench::reportWithBaseline("ksef_przelewy_z_faktur_1000", zFakturMs, zwykleMs, "ms");
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const int n = qEnvironmentVariableIsSet("BLANKOR_BENCH_FAKTURY") ? qEnvironmentVariableIntValue("BLANKOR_BENCH_FAKTURY") : 10000;
    const QStringList argumenty = app.arguments();
    if (argumenty.size() == 4 && argumenty.at(1) == u"--import")
        return importuj(argumenty.at(2), ProgramFolder(argumenty.at(3)), n);

    const QStringList nabywcy{QStringLiteral("7831916366"), QStringLiteral("5261040828")};
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("paczka.zip"));
    {
        OpcjeGeneratoraFA3 opcje;
        opcje.liczba = n;
        opcje.nipyNabywcow = nabywcy;
        opcje.liczbaSprzedawcow = 500;
        const QList<WygenerowanaFakturaFA3> faktury = generuj_faktury_fa3(opcje);
        if (!zapisz_zip(zip, faktury, metadane_paczki_fa3(faktury))) {
            std::fprintf(stderr, "the archive could not be written\n");
            return 1;
        }
    }

    const ProgramFolder folder(dir.filePath(QStringLiteral("program")));
    QDir().mkpath(folder.dataDir());
    QString blad;
    if (!schema::createEmptyDatabase(folder.defaultDatabasePath(), &blad)) {
        std::fprintf(stderr, "%s\n", qPrintable(blad));
        return 1;
    }
    {
        RecordingReporter reporter;
        TGlAdoCn_mod cn(folder, &reporter);
        TGlAdoDs_mod ds(cn, &reporter, folder);
        TdataWspolne dw(ds);
        for (const QString& nip : nabywcy) {
            TPrzKth m;
            m.nazwa = QStringLiteral("Biuro ") + nip;
            m.nip = nip;
            m.Rachunek1 = QStringLiteral("61109010140000071219812874");
            if (!dw.save_my_data(m))
                return 1;
        }
    }

    QProcess import;
    import.setProcessChannelMode(QProcess::ForwardedChannels);
    import.start(app.applicationFilePath(), {QStringLiteral("--import"), zip, folder.root()});
    if (!import.waitForFinished(-1) || import.exitStatus() != QProcess::NormalExit)
        return 1;
    return import.exitCode();
}
