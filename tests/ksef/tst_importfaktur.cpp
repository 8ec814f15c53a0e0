// Received invoices into the register from files: an unpacked export package (KSeF numbers from
// its _metadata.json, buyers matched to several own companies), a folder with subfolders and an
// archive in it, a .zip with refused files among good ones (nothing of them stored), the same
// .zip twice, an invoice that came without its KSeF number and then with it, and a cancelled run.
#include "testsupport.h"

#include "ksef/generatorfa3.h"
#include "ksef/importfaktur.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/reporter.h"
#include "store/schema.h"

#include <QTemporaryDir>

#include <zip.h>

#include <memory>

namespace {

const QString Firma1 = QStringLiteral("7831916366");
const QString Firma2 = QStringLiteral("5261040828");
const QString Obca = QStringLiteral("9512345675"); // a buyer the program does not keep

struct Baza {
    Baza()
    {
        QString blad;
        if (!schema::createEmptyDatabase(folder.defaultDatabasePath(), &blad))
            qFatal("no empty database: %s", qPrintable(blad));
        cn = std::make_unique<TGlAdoCn_mod>(folder, &rep);
        ds = std::make_unique<TGlAdoDs_mod>(*cn, &rep, folder);
        dw = std::make_unique<TdataWspolne>(*ds);
        // Written as users write them.
        for (const QString& nip : {QStringLiteral("783-191-63-66"), QStringLiteral("PL 5261040828")}) {
            TPrzKth m;
            m.nazwa = QStringLiteral("Biuro ") + nip;
            m.nip = nip;
            if (!dw->save_my_data(m))
                qFatal("own company not saved");
            firmy << m.ID1;
        }
    }
    QList<TFakturaKsef> rejestr()
    {
        QList<TFakturaKsef> l;
        dw->get_faktury_ksef(l);
        return l;
    }

    TestProgramFolder tpf;
    ProgramFolder folder{tpf.root()};
    RecordingReporter rep;
    std::unique_ptr<TGlAdoCn_mod> cn;
    std::unique_ptr<TGlAdoDs_mod> ds;
    std::unique_ptr<TdataWspolne> dw;
    QList<int> firmy;
};

QList<WygenerowanaFakturaFA3> faktury(int liczba, quint64 ziarno = 3)
{
    OpcjeGeneratoraFA3 o;
    o.liczba = liczba;
    o.nipyNabywcow = {Firma1, Firma2, Obca};
    o.liczbaSprzedawcow = 8;
    o.ziarno = ziarno;
    return generuj_faktury_fa3(o);
}

// Entries (name, bytes) into a new archive.
bool zapisz_zip(const QString& plik, const QList<std::pair<QString, QByteArray>>& wpisy)
{
    int kod = 0;
    zip_t* z = zip_open(QFile::encodeName(plik).constData(), ZIP_CREATE | ZIP_TRUNCATE, &kod);
    if (!z)
        return false;
    for (const auto& [nazwa, dane] : wpisy) {
        // The buffers are the list's own and outlive zip_close.
        zip_source_t* s = zip_source_buffer(z, dane.constData(), zip_uint64_t(dane.size()), 0);
        if (!s || zip_file_add(z, nazwa.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(s);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

int dla_firm(const QList<WygenerowanaFakturaFA3>& f)
{
    return int(std::count_if(f.cbegin(), f.cend(), [](const WygenerowanaFakturaFA3& g) { return g.faktura.nabywcaNip != Obca; }));
}

} // namespace

class TestImportFaktur : public QObject {
    Q_OBJECT

private slots:
    // An unpacked export package: every invoice with its KSeF number, addressed to its own
    // company; the third buyer's skipped.
    void paczkaEksportu()
    {
        Baza b;
        const QList<WygenerowanaFakturaFA3> f = faktury(90);
        QTemporaryDir dir;
        QVERIFY(zapisz_paczke_fa3(dir.path(), f));
        qint64 ostatni = 0, razem = 0;
        OpcjeImportuKsef o;
        o.wielkoscPartii = 7; // several batches
        o.postep = [&](qint64 zrobione, qint64 wszystkie) {
            QCOMPARE(zrobione, ostatni + 1);
            ostatni = zrobione;
            razem = wszystkie;
        };
        const WynikImportuKsef w = importuj_faktury_ksef(*b.dw, {dir.path()}, o);
        QCOMPARE(ostatni, 90);
        QCOMPARE(razem, 90);
        QCOMPARE(w.dodane, dla_firm(f));
        QCOMPARE(w.pominiete, 90 - dla_firm(f));
        QCOMPARE(w.odrzucone + w.juzSa, 0);
        QVERIFY(!w.przerwano);
        for (const WynikPlikuKsef& p : w.pliki)
            if (p.stan == WynikPlikuKsef::Stan::InnaFirma)
                QVERIFY2(p.powod.contains(Obca), qPrintable(p.powod));

        QHash<QString, TFakturaKsef> rejestr;
        for (const TFakturaKsef& r : b.rejestr())
            rejestr.insert(r.klucz, r);
        QCOMPARE(rejestr.size(), dla_firm(f));
        int gotowka = 0, korekty = 0;
        for (const WygenerowanaFakturaFA3& g : f) {
            if (g.faktura.nabywcaNip == Obca)
                continue;
            QVERIFY2(rejestr.contains(g.numerKSeF), qPrintable(g.numerKSeF));
            const TFakturaKsef r = rejestr.value(g.numerKSeF);
            QCOMPARE(r.numer, g.faktura.numer);
            QCOMPARE(r.my_id, b.firmy.at(g.faktura.nabywcaNip == Firma1 ? 0 : 1));
            QCOMPARE(r.brutto, g.faktura.kwotaNaleznosci);
            const bool niePrzelewem = g.faktura.formaPlatnosci != FormaPlatnosciFA3::Przelew
                                      && g.faktura.formaPlatnosci != FormaPlatnosciFA3::Brak;
            if (niePrzelewem) {
                ++gotowka;
                QCOMPARE(r.stan, TFakturaKsef::NieDoZaplaty);
            }
            if (jest_korekta(g.faktura.rodzaj) && g.faktura.kwotaNaleznosci.isNegative()) {
                ++korekty;
                QCOMPARE(r.stan, TFakturaKsef::NieDoZaplaty);
                // The invoice it corrects came in the same package.
                const TFakturaKsef k = *std::find_if(rejestr.cbegin(), rejestr.cend(), [&](const TFakturaKsef& x) {
                    return x.numer == r.kor_numer && x.sprzedawca_nip == r.sprzedawca_nip;
                });
                QVERIFY(k.korekty.isNegative());
            }
        }
        QVERIFY(gotowka > 0);
        QVERIFY(korekty > 0);
        // The XML kept is the file's.
        QCOMPARE(b.dw->get_faktura_ksef(f.first().numerKSeF).xml, f.first().xml);
        QCOMPARE(b.rep.statements, QStringList());
    }

    // A .zip with good and bad files: each bad one refused with the reader's reason, none of it
    // stored; the same .zip again adds nothing.
    void archiwumDwaRazy()
    {
        Baza b;
        const QList<WygenerowanaFakturaFA3> f = faktury(20);
        QList<std::pair<QString, QByteArray>> wpisy;
        for (const WygenerowanaFakturaFA3& g : f)
            wpisy.append({QStringLiteral("faktury/") + g.nazwaPliku, g.xml});
        QByteArray uciete = f.at(0).xml;
        uciete.chop(300);
        QByteArray bezKwoty = f.at(1).xml;
        bezKwoty.replace("<P_15>", "<P_15_X>").replace("</P_15>", "</P_15_X>");
        wpisy.append({QStringLiteral("uciete.xml"), uciete});
        wpisy.append({QStringLiteral("bez_kwoty.xml"), bezKwoty});
        wpisy.append({QStringLiteral("opis.txt"), QByteArray("nie faktura")});
        QTemporaryDir dir;
        const QString zip = dir.filePath(QStringLiteral("paczka.zip"));
        QVERIFY(zapisz_zip(zip, wpisy));

        const WynikImportuKsef w = importuj_faktury_ksef(*b.dw, {zip});
        QCOMPARE(w.pliki.size(), 22); // the text file is no invoice and no line
        QCOMPARE(w.dodane, dla_firm(f));
        QCOMPARE(w.odrzucone, 2);
        const WynikPlikuKsef& zla = w.pliki.at(21);
        QCOMPARE(zla.plik, QDir::toNativeSeparators(zip) + QStringLiteral("/bez_kwoty.xml"));
        QVERIFY2(zla.powod.startsWith(zla.plik) && zla.powod.contains(QStringLiteral("P_15")), qPrintable(zla.powod));
        // Named "<ksefNumber>.xml" in a plain archive: the number comes from the name.
        QCOMPARE(b.dw->get_faktura_ksef(f.at(0).numerKSeF).numer, f.at(0).faktura.numer);
        const qsizetype wierszy = b.rejestr().size();
        QCOMPARE(wierszy, dla_firm(f));

        const WynikImportuKsef znowu = importuj_faktury_ksef(*b.dw, {zip});
        QCOMPARE(znowu.dodane, 0);
        QCOMPARE(znowu.juzSa, dla_firm(f));
        QCOMPARE(znowu.odrzucone, 2);
        QCOMPARE(b.rejestr().size(), wierszy);
        QCOMPARE(b.rep.statements, QStringList());
    }

    // A folder with its subfolders and an archive among them; files without a KSeF number in
    // their name, which come again later in the package with it: already there.
    void folderBezNumerowPotemPaczka()
    {
        Baza b;
        const QList<WygenerowanaFakturaFA3> f = faktury(12, 5);
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("styczen/pilne"));
        QList<std::pair<QString, QByteArray>> wpisy;
        for (int i = 0; i < f.size(); ++i) {
            const QString nazwa = QStringLiteral("faktura%1.XML").arg(i);
            if (i >= 8) {
                wpisy.append({nazwa, f.at(i).xml});
                continue;
            }
            QFile plik(dir.filePath(i < 4 ? QStringLiteral("styczen/") + nazwa : QStringLiteral("styczen/pilne/") + nazwa));
            QVERIFY(plik.open(QIODevice::WriteOnly));
            plik.write(f.at(i).xml);
        }
        QVERIFY(zapisz_zip(dir.filePath(QStringLiteral("styczen/pilne/reszta.zip")), wpisy));
        QFile inny(dir.filePath(QStringLiteral("styczen/notatki.txt")));
        QVERIFY(inny.open(QIODevice::WriteOnly));

        const WynikImportuKsef w = importuj_faktury_ksef(*b.dw, {dir.filePath(QStringLiteral("styczen"))});
        QCOMPARE(w.pliki.size(), 12);
        QCOMPARE(w.dodane, dla_firm(f));
        for (const TFakturaKsef& r : b.rejestr()) {
            QVERIFY(r.numer_ksef.isEmpty());
            QCOMPARE(r.klucz, TdataWspolne::klucz_faktury_ksef(QString(), r.sprzedawca_nip, r.numer));
        }

        QTemporaryDir paczka;
        QVERIFY(zapisz_paczke_fa3(paczka.path(), f));
        const WynikImportuKsef znowu = importuj_faktury_ksef(*b.dw, {paczka.path()});
        QCOMPARE(znowu.dodane, 0);
        QCOMPARE(znowu.juzSa, dla_firm(f));
        QCOMPARE(b.rejestr().size(), dla_firm(f));
    }

    // A package whose file is not the invoice its _metadata.json lists under that name, and a
    // path that is not there: refused with the reason, the rest added.
    void odmowy()
    {
        Baza b;
        const QList<WygenerowanaFakturaFA3> f = faktury(6, 11);
        QTemporaryDir dir;
        QVERIFY(zapisz_paczke_fa3(dir.path(), f));
        // The first buyer's invoices, one of them swapped for another's.
        int pierwsza = 0;
        while (f.at(pierwsza).faktura.nabywcaNip != Firma1)
            ++pierwsza;
        QFile podmieniona(dir.filePath(f.at(pierwsza).nazwaPliku));
        QVERIFY(podmieniona.open(QIODevice::WriteOnly | QIODevice::Truncate));
        podmieniona.write(f.at(pierwsza + 1).xml);
        podmieniona.close();

        const QString brak = dir.filePath(QStringLiteral("nie-ma.xml"));
        const WynikImportuKsef w = importuj_faktury_ksef(*b.dw, {brak, dir.filePath(f.at(pierwsza).nazwaPliku)});
        QCOMPARE(w.pliki.size(), 2);
        QCOMPARE(w.odrzucone, 2);
        QVERIFY2(w.pliki.at(0).powod.contains(QStringLiteral("nie ma")), qPrintable(w.pliki.at(0).powod));
        QVERIFY2(w.pliki.at(1).powod.contains(QStringLiteral("_metadata.json")), qPrintable(w.pliki.at(1).powod));
        QVERIFY(b.rejestr().isEmpty());
    }

    // Cancelled half-way: what was read before is saved, whole.
    void przerwany()
    {
        Baza b;
        const QList<WygenerowanaFakturaFA3> f = faktury(30, 9);
        QTemporaryDir dir;
        QVERIFY(zapisz_paczke_fa3(dir.path(), f));
        std::atomic_bool anuluj = false;
        OpcjeImportuKsef o;
        o.anuluj = &anuluj;
        o.postep = [&](qint64 zrobione, qint64) { anuluj = zrobione == 10; };
        const WynikImportuKsef w = importuj_faktury_ksef(*b.dw, {dir.path()}, o);
        QVERIFY(w.przerwano);
        QCOMPARE(w.pliki.size(), 10);
        QCOMPARE(b.rejestr().size(), w.dodane);
        QVERIFY(w.dodane > 0);
    }
};

BLANKOR_TEST_MAIN(TestImportFaktur)
#include "tst_importfaktur.moc"
