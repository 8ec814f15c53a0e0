// blankor-cli ksef-import on a test program folder: one line per file (added, already there,
// refused with the reason, not for any own company), exit 0 when nothing was refused, 1 when
// something was, 2 for a call without paths; the invoices land in the folder's database.
#include "testsupport.h"

#include "blankorcli.h"

#include "ksef/generatorfa3.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/reporter.h"
#include "store/schema.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QString Firma = QStringLiteral("7831916366");
const QString Obca = QStringLiteral("5261040828");

// The first word(s) of each line, before the colon.
QStringList stany(const QString& wyjscie)
{
    QStringList s;
    for (const QString& linia : wyjscie.split(u'\n', Qt::SkipEmptyParts))
        s << linia.section(u':', 0, 0);
    return s;
}

} // namespace

class TestKsefCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString blad;
        QVERIFY2(schema::createEmptyDatabase(m_folder.defaultDatabasePath(), &blad), qPrintable(blad));
        RecordingReporter rep;
        TGlAdoCn_mod cn(m_folder, &rep);
        TGlAdoDs_mod ds(cn, &rep, m_folder);
        TdataWspolne dw(ds);
        TPrzKth m;
        m.nazwa = QStringLiteral("Biuro Rachunkowe Żuraw");
        m.nip = Firma;
        QVERIFY(dw.save_my_data(m));

        OpcjeGeneratoraFA3 o;
        o.liczba = 8;
        o.nipyNabywcow = {Firma, Obca};
        m_faktury = generuj_faktury_fa3(o);
        QVERIFY(zapisz_paczke_fa3(m_paczka.filePath(QStringLiteral("paczka")), m_faktury));
        QFile zla(m_paczka.filePath(QStringLiteral("zle/zla.xml")));
        QVERIFY(QDir().mkpath(QFileInfo(zla).path()) && zla.open(QIODevice::WriteOnly));
        zla.write(m_faktury.first().xml.left(400));
    }

    void wierszeIKodyWyjscia()
    {
        const QStringList katalog{QStringLiteral("--katalog"), m_tpf.root()};
        const QString paczka = m_paczka.filePath(QStringLiteral("paczka"));
        int dlaFirmy = 0;
        for (const WygenerowanaFakturaFA3& g : std::as_const(m_faktury))
            dlaFirmy += g.faktura.nabywcaNip == Firma ? 1 : 0;

        Wynik w = cli(QStringList{QStringLiteral("ksef-import"), paczka} + katalog);
        QCOMPARE(w.kod, 0);
        QStringList s = stany(w.wyjscie);
        QCOMPARE(s.size(), m_faktury.size());
        QCOMPARE(s.count(QStringLiteral("dodano")), dlaFirmy);
        QCOMPARE(s.count(QStringLiteral("pominięto")), m_faktury.size() - dlaFirmy);
        // A line names the file and the invoice.
        const WygenerowanaFakturaFA3& pierwsza = m_faktury.first();
        QVERIFY2(w.wyjscie.contains(QStringLiteral("dodano: %1 (%2)\n")
                                        .arg(QDir::toNativeSeparators(QDir(paczka).filePath(pierwsza.nazwaPliku)), pierwsza.faktura.numer)),
                 qPrintable(w.wyjscie));
        QVERIFY2(w.wyjscie.contains(QRegularExpression(QStringLiteral("pominięto: .* - nabywca \\(NIP %1\\)").arg(Obca))),
                 qPrintable(w.wyjscie));

        // Again, with a broken file beside: nothing added, the broken one refused.
        w = cli(QStringList{QStringLiteral("ksef-import"), paczka, m_paczka.filePath(QStringLiteral("zle"))} + katalog);
        QCOMPARE(w.kod, 1);
        s = stany(w.wyjscie);
        QCOMPARE(s.count(QStringLiteral("już jest")), dlaFirmy);
        QCOMPARE(s.count(QStringLiteral("odrzucono")), 1);
        QCOMPARE(s.count(QStringLiteral("dodano")), 0);
        QVERIFY2(w.wyjscie.contains(QStringLiteral("odrzucono: %1").arg(QDir::toNativeSeparators(m_paczka.filePath(QStringLiteral("zle/zla.xml"))))),
                 qPrintable(w.wyjscie));

        // What the runs left in the database.
        RecordingReporter rep;
        TGlAdoCn_mod cn(m_folder, &rep);
        TGlAdoDs_mod ds(cn, &rep, m_folder);
        TdataWspolne dw(ds);
        QList<TFakturaKsef> lista;
        QCOMPARE(dw.get_faktury_ksef(lista), dlaFirmy);
    }

    void bezSciezki()
    {
        const Wynik w = cli({QStringLiteral("ksef-import"), QStringLiteral("--katalog"), m_tpf.root()});
        QCOMPARE(w.kod, 2);
        QVERIFY(w.wyjscie.isEmpty());
    }

private:
    TestProgramFolder m_tpf;
    ProgramFolder m_folder{m_tpf.root()};
    QTemporaryDir m_paczka;
    QList<WygenerowanaFakturaFA3> m_faktury;
};

BLANKOR_TEST_MAIN(TestKsefCli)
#include "tst_ksef_cli.moc"
