// The generator of FA(3) invoices: its files pass the ministry's schema (xmllint), the reader
// finds in them exactly what was generated, every case a payment meets turns up in a batch, and
// a seed always gives the same bytes.
#include "testsupport.h"
#include "schemat_support.h"

#include "ksef/faktura.h"
#include "ksef/generatorfa3.h"
#include "ksef/metadane.h"
#include "domain/nrb.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <set>

namespace {

// Appends the check digit computed by cyfra_kontrolna_nip to nine digits, giving the ten-digit NIP
// of a buyer, e.g. "783191636" becomes "783191636" plus its check digit.
QString nip(const QString& nip9)
{
    return nip9 + QString::number(cyfra_kontrolna_nip(nip9));
}

// Builds a one-line summary of the fields most likely to disagree, so that a failed comparison
// prints the read and generated invoices side by side.
QString opis(const FakturaFA3& f)
{
    // QString::arg with several arguments takes only strings, so the numeric fields get one .arg
    // each, filling %7 to %13 in turn; a missing kwotaVat prints "?" instead of dereferencing an
    // empty optional.
    return QStringLiteral("%1 %2 %3 %4 VAT %5/%6 MPP %7 rach %8/%9 terminy %10 zapl %11/%12 kor %13")
        .arg(f.numer, f.sprzedawcaNip, f.kwotaNaleznosci.toString(), f.kodWaluty, f.kwotaVatWWalucie.toString(),
             f.kwotaVat ? f.kwotaVat->toString() : QStringLiteral("?"))
        .arg(f.mpp)
        .arg(f.rachunki.size())
        .arg(f.rachunkiFaktora.size())
        .arg(f.terminy.size())
        .arg(f.znacznikZaplatyCzesciowej)
        .arg(f.zaplatyCzesciowe.size())
        .arg(f.korygowane.size());
}

} // namespace

class TestGeneratorFA3 : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other slots, and all of them read the 400 invoices and the options kept
    // here: seed 7, three buyers and at most 30 sellers.
    void initTestCase()
    {
        OpcjeGeneratoraFA3 o;
        o.liczba = 400;
        o.nipyNabywcow = {nip(QStringLiteral("783191636")), nip(QStringLiteral("526104082")), nip(QStringLiteral("951234567"))};
        o.liczbaSprzedawcow = 30;
        o.ziarno = 7;
        m_opcje = o;
        m_faktury = generuj_faktury_fa3(o);
        // The later checks count on exactly liczba invoices coming back.
        QCOMPARE(m_faktury.size(), 400);
    }

    // What the reader finds is what was generated, field for field.
    void odczytanaRownaWygenerowanej()
    {
        // std::as_const stops the range-for over the member QList from detaching it.
        for (const WygenerowanaFakturaFA3& g : std::as_const(m_faktury)) {
            const WynikOdczytuFA3 w = czytaj_fakture_fa3(g.xml, g.nazwaPliku);
            QVERIFY2(w.ok(), qPrintable(w.blad));
            // Compares the whole FakturaFA3 with operator==, and on a mismatch names the file and
            // both summaries.
            QVERIFY2(*w.faktura == g.faktura,
                     qPrintable(QStringLiteral("%1\nodczytana:     %2\nwygenerowana: %3")
                                    .arg(g.nazwaPliku, opis(*w.faktura), opis(g.faktura))));
        }
    }

    // Every case the import of payments must handle turns up in one batch.
    void kazdyPrzypadekWystepuje()
    {
        // The sets gather distinct kinds, sellers and buyers, and each counter adds a bool per
        // invoice, so each one counts the invoices that show its case.
        std::set<RodzajFakturyFA3> rodzaje;
        std::set<QString> sprzedawcy, nabywcy;
        int mpp = 0, faktor = 0, kilkaRachunkow = 0, czesciowe = 0, czesciowoCalosc = 0, zaplacone = 0, walutaObca = 0,
            kilkaTerminow = 0, terminOpisowy = 0, gotowka = 0, skonto = 0, ipksef = 0, doZaplaty = 0, ujemne = 0,
            korektaZNumeremKSeF = 0, korektaPozaKSeF = 0, polskieLitery = 0, swift = 0;
        // The key joins the seller's NIP and the invoice number, because numbers alone can repeat
        // across sellers.
        QHash<QString, QString> numeryKSeF; // invoice number of a seller -> its KSeF number
        for (const WygenerowanaFakturaFA3& g : std::as_const(m_faktury)) {
            const FakturaFA3& f = g.faktura;
            // Filled while walking the batch, so a correction's lookup finds only invoices listed
            // up to this one.
            numeryKSeF.insert(f.sprzedawcaNip + f.numer, g.numerKSeF);
            rodzaje.insert(f.rodzaj);
            sprzedawcy.insert(f.sprzedawcaNip);
            nabywcy.insert(f.nabywcaNip);
            mpp += f.mpp;
            faktor += !f.rachunkiFaktora.isEmpty();
            kilkaRachunkow += f.rachunki.size() > 1;
            // Flag 1 needs at least one partial payment, and flag 2 needs more than one.
            czesciowe += f.znacznikZaplatyCzesciowej == 1 && !f.zaplatyCzesciowe.isEmpty();
            czesciowoCalosc += f.znacznikZaplatyCzesciowej == 2 && f.zaplatyCzesciowe.size() > 1;
            zaplacone += f.zaplacono && f.dataZaplaty.isValid();
            // Counts only invoices in a foreign currency whose PLN VAT is present and differs from
            // the VAT in that currency.
            walutaObca += f.kodWaluty != u"PLN" && f.kwotaVat && *f.kwotaVat != f.kwotaVatWWalucie;
            kilkaTerminow += f.terminy.size() > 1;
            terminOpisowy += std::any_of(f.terminy.begin(), f.terminy.end(), [](const auto& t) { return !t.opis.isEmpty(); });
            gotowka += f.formaPlatnosci == FormaPlatnosciFA3::Gotowka;
            skonto += !f.warunkiSkonta.isEmpty();
            ipksef += !f.ipksef.isEmpty();
            doZaplaty += f.doZaplaty.has_value();
            ujemne += f.kwotaNaleznosci < Money();
            // Both the seller's name and its joined address must hold a Polish letter.
            polskieLitery += f.sprzedawcaNazwa.contains(QRegularExpression(QStringLiteral("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]")))
                             && f.sprzedawcaAdres.join(u' ').contains(QRegularExpression(QStringLiteral("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]")));
            swift += std::any_of(f.rachunki.begin(), f.rachunki.end(), [](const auto& r) { return !r.swift.isEmpty(); });
            for (const FakturaKorygowanaFA3& k : f.korygowane) {
                // A corrected invoice without a KSeF number counts as outside KSeF and is not
                // looked up.
                if (k.numerKSeF.isEmpty()) {
                    ++korektaPozaKSeF;
                    continue;
                }
                // A correction names an earlier invoice of the batch by its number and KSeF number.
                QCOMPARE(numeryKSeF.value(f.sprzedawcaNip + k.numer), k.numerKSeF);
                ++korektaZNumeremKSeF;
            }
        }
        // Seven distinct invoice kinds must appear in the batch.
        QCOMPARE(int(rodzaje.size()), 7);
        QCOMPARE(int(nabywcy.size()), 3);
        QVERIFY(int(sprzedawcy.size()) <= m_opcje.liczbaSprzedawcow);
        // With 30 sellers the bound is 30 / 2 = 15, so at least 16 distinct sellers must turn up.
        QVERIFY(int(sprzedawcy.size()) > m_opcje.liczbaSprzedawcow / 2);
        // Each case must occur at least once.
        for (int n : {mpp, faktor, kilkaRachunkow, czesciowe, czesciowoCalosc, zaplacone, walutaObca, kilkaTerminow,
                      terminOpisowy, gotowka, skonto, ipksef, doZaplaty, ujemne, korektaZNumeremKSeF, korektaPozaKSeF,
                      polskieLitery, swift})
            QVERIFY(n > 0);
    }

    // The same options twice must give identical XML and KSeF numbers for all 50 invoices, and
    // seed 8 must change the first file.
    void toSamoZiarnoTeSameBajty()
    {
        // Copies the suite's options and shrinks the batch to 50.
        OpcjeGeneratoraFA3 o = m_opcje;
        o.liczba = 50;
        const auto a = generuj_faktury_fa3(o);
        const auto b = generuj_faktury_fa3(o);
        o.ziarno = 8;
        const auto c = generuj_faktury_fa3(o);
        for (int i = 0; i < 50; ++i) {
            QCOMPARE(a.at(i).xml, b.at(i).xml);
            QCOMPARE(a.at(i).numerKSeF, b.at(i).numerKSeF);
        }
        QVERIFY(a.at(0).xml != c.at(0).xml);
    }

    // The package as KSeF exports it: the files named by KSeF number and _metadata.json that
    // maps them to the invoices.
    void paczkaZMetadanymi()
    {
        QTemporaryDir dir;
        const auto faktury = m_faktury.mid(0, 60);
        QString blad;
        QVERIFY2(zapisz_paczke_fa3(dir.path(), faktury, &blad), qPrintable(blad));
        // Reads back the _metadata.json that zapisz_paczke_fa3 wrote next to the files.
        const MetadanePaczkiKSeF m = czytaj_plik_metadanych_paczki(dir.filePath(QStringLiteral("_metadata.json")));
        QVERIFY2(m.ok(), qPrintable(m.blad));
        QCOMPARE(m.faktury.size(), faktury.size());
        for (const WygenerowanaFakturaFA3& g : faktury) {
            const WynikOdczytuFA3 w = czytaj_plik_faktury_fa3(dir.filePath(g.nazwaPliku));
            QVERIFY2(w.ok(), qPrintable(w.blad));
            // The lookup by full file path and the lookup by seller and number must return the
            // same entry.
            const MetadaneFakturyKSeF* p = m.wedlugPliku(dir.filePath(g.nazwaPliku));
            QVERIFY(p);
            QCOMPARE(p->numerKSeF, g.numerKSeF);
            QCOMPARE(p->numerFaktury, w.faktura->numer);
            QCOMPARE(p->nipSprzedawcy, w.faktura->sprzedawcaNip);
            QCOMPARE(p->dataWystawienia, w.faktura->dataWystawienia);
            QCOMPARE(p->kodSystemowy, QStringLiteral("FA (3)"));
            QCOMPARE(m.wedlugFaktury(w.faktura->sprzedawcaNip, w.faktura->numer), p);
        }
    }

    // The files pass the ministry's schema.
    void zgodnoscZeSchematem()
    {
        // A non-empty reason means the schema check cannot run here, so the test is skipped
        // instead of failed.
        if (const QString powod = brak_sprawdzenia_schematu(); !powod.isEmpty())
            QSKIP(qPrintable(powod));
        QTemporaryDir dir;
        QStringList pliki;
        for (const WygenerowanaFakturaFA3& g : std::as_const(m_faktury)) {
            // Each QFile closes when its iteration ends, so every file is flushed before
            // sprawdz_ze_schematem reads them.
            QFile f(dir.filePath(g.nazwaPliku));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(g.xml);
            pliki << f.fileName();
        }
        // An empty result means every file passed, and otherwise it holds the errors that are
        // printed.
        const QString bledy = sprawdz_ze_schematem(pliki);
        QVERIFY2(bledy.isEmpty(), qPrintable(bledy));
    }

private:
    // Set in initTestCase and reused by toSamoZiarnoTeSameBajty with a smaller count and another
    // seed.
    OpcjeGeneratoraFA3 m_opcje;
    // The batch generated once and shared by every test.
    QList<WygenerowanaFakturaFA3> m_faktury;
};

BLANKOR_TEST_MAIN(TestGeneratorFA3)
#include "tst_generatorfa3.moc"
