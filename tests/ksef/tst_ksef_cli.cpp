// blankor-cli ksef-import on a test program folder: one line per file (added, already there,
// refused with the reason, not for any own company), exit 0 when nothing was refused, 1 when
// something was, 2 for a call without paths; the invoices land in the folder's database.
// blankor-cli ksef-pobierz: 3 when no company has a token, 2 for a wrong call, and with a token in
// the throw-away keyring (BLANKOR_TEST_KEYRING) a download from the fake KSeF service named in the
// folder's ust_przelew.ini, one line per company, 1 when one failed.
#include "testsupport.h"

#include "blankorcli.h"
#include "fakeksef_support.h"

#include "ksef/generatorfa3.h"
#include "ksef/pobieranieksef.h"
#include "ksef/tokenksef.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/reporter.h"
#include "store/schema.h"

#include <QRegularExpression>
#include <QSignalSpy>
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

// A company of its own for the downloads: the token tests share the keyring and clear theirs.
const QString FirmaPobierania = QStringLiteral("9512345675");
const QString TokenPobierania = QStringLiteral("20261214-EC-2B3C4D5E6F-A7B8C9D0E1-EF|nip-9512345675|00aa11bb22cc33dd");

// The command run while this process's event loop goes on: the fake service answers from here.
Wynik cli_w_tle(const QStringList& argumenty)
{
    QProcess p;
    p.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/../program/blankor-cli"));
    p.setArguments(argumenty);
    QSignalSpy koniec(&p, &QProcess::finished);
    p.start();
    if (!koniec.wait(120000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// A program folder with two own companies and the fake service's address in its settings.
struct FolderPobierania {
    explicit FolderPobierania(const QString& adres)
    {
        if (!schema::createEmptyDatabase(folder.defaultDatabasePath()))
            qFatal("no empty database");
        RecordingReporter rep;
        TGlAdoCn_mod cn(folder, &rep);
        TGlAdoDs_mod ds(cn, &rep, folder);
        TdataWspolne dw(ds);
        for (const QString& nip : {FirmaPobierania, QStringLiteral("1132853869")}) {
            TPrzKth m;
            m.nazwa = QStringLiteral("Firma ") + nip;
            m.nip = nip;
            if (!dw.save_my_data(m))
                qFatal("no company");
            firmy << m.ID1;
        }
        if (!zapisz_ustawienia_ksef(folder, {SrodowiskoKSeF::Testowe, adres}))
            qFatal("no settings");
    }
    QStringList argumenty(const QStringList& dalsze = {}) const
    {
        return QStringList{QStringLiteral("ksef-pobierz"), QStringLiteral("--katalog"), tpf.root()} + dalsze;
    }
    int wRejestrze() const
    {
        RecordingReporter rep;
        TGlAdoCn_mod cn(folder, &rep);
        TGlAdoDs_mod ds(cn, &rep, folder);
        TdataWspolne dw(ds);
        QList<TFakturaKsef> l;
        return dw.get_faktury_ksef(l);
    }

    TestProgramFolder tpf;
    ProgramFolder folder{tpf.root()};
    QList<int> firmy;
};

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

    // Whatever the keyring, a company without a token downloads nothing, and no company with one
    // is exit 3; a wrong call is 2 before any keyring is asked.
    void pobierzBezTokena()
    {
        if (!qEnvironmentVariable("BLANKOR_TEST_KEYRING").isEmpty())
            usun_token_ksef(FirmaPobierania);
        FolderPobierania f(QStringLiteral("http://127.0.0.1:9/v2"));
        Wynik w = cli(f.argumenty());
        QCOMPARE(w.kod, 3);
        QVERIFY(w.wyjscie.isEmpty());
        QVERIFY(!w.bledy.isEmpty());

        w = cli(f.argumenty({QStringLiteral("--firma"), QStringLiteral("999")}));
        QCOMPARE(w.kod, 2);
        w = cli(f.argumenty({QStringLiteral("--od"), QStringLiteral("14.12.2026")}));
        QCOMPARE(w.kod, 2);
    }

    // With the token in the keyring: one line for the company downloaded, the other (no token)
    // said on standard error; again: nothing new; a revoked token fails the run (exit 1).
    void pobierzZTokenem()
    {
        if (qEnvironmentVariable("BLANKOR_TEST_KEYRING").isEmpty())
            QSKIP("no throw-away keyring (scripts/dev test starts one: scripts/keyring-test-server)");
        AtrapaKSeF a(FirmaPobierania, TokenPobierania);
        a.statusowWToku = 0;
        OpcjeGeneratoraFA3 o;
        o.liczba = 4;
        o.ziarno = 7;
        o.nipyNabywcow = {FirmaPobierania};
        a.dodaj(generuj_faktury_fa3(o));
        FolderPobierania f(a.adres());
        QVERIFY(zapisz_token_ksef(FirmaPobierania, TokenPobierania).zapisany);

        Wynik w = cli_w_tle(f.argumenty());
        QVERIFY2(w.kod == 0, qPrintable(w.bledy));
        QCOMPARE(w.wyjscie.count(u'\n'), 1);
        QVERIFY2(w.wyjscie.contains(FirmaPobierania) && w.wyjscie.contains(QStringLiteral("nowe: 4")), qPrintable(w.wyjscie));
        QVERIFY(w.bledy.contains(QStringLiteral("1132853869")));
        QCOMPARE(f.wRejestrze(), 4);

        w = cli_w_tle(f.argumenty({QStringLiteral("--firma"), QString::number(f.firmy.first())}));
        QCOMPARE(w.kod, 0);
        QVERIFY2(w.wyjscie.contains(QStringLiteral("nowe: 0")), qPrintable(w.wyjscie));

        a.tokenUniewazniony = true;
        w = cli_w_tle(f.argumenty());
        QCOMPARE(w.kod, 1);
        QCOMPARE(w.wyjscie.count(u'\n'), 1);
        // Nothing the command says shows the token.
        QVERIFY(!(w.wyjscie + w.bledy).contains(TokenPobierania.section(u'|', 2)));
        usun_token_ksef(FirmaPobierania);
    }

private:
    TestProgramFolder m_tpf;
    ProgramFolder m_folder{m_tpf.root()};
    QTemporaryDir m_paczka;
    QList<WygenerowanaFakturaFA3> m_faktury;
};

BLANKOR_TEST_MAIN(TestKsefCli)
#include "tst_ksef_cli.moc"
