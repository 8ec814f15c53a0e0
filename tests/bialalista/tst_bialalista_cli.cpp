// blankor-cli's white-list commands end to end on a test program folder: a generated file read
// in, the answers and their exit codes, and a failed import leaving the list in place.
#include "testsupport.h"

#include "blankorcli.h"

#include <QProcess>

class TestBialaListaCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sprawdzenie_data();
    void sprawdzenie();
    void nieudanyImport();

private:
    TestProgramFolder m_folder;
};

void TestBialaListaCli::initTestCase()
{
    const QString plik = m_folder.path(QStringLiteral("tmp/lista.7z"));
    // Generates a 7z with 300 active and 20 exempt hashes, one mask and three known pairs. --znany
    // takes NIP:account with an optional kind, and the account may carry spaces and a PL prefix.
    Wynik w = cli({"whitelist-generate", plik, "--data", "20240315", "--czynne", "300", "--zwolnione", "20", "--maska",
                   "XX10100071XXXXXXXYYYXXXXXX", "--znany", "7831916366:56101000712222783191636600", "--znany",
                   "5261040828:PL61 1090 1014 0000 0712 1981 2874:zwolniony", "--znany",
                   "9512345675:10 1010 0071 0000 0001 2345 6789:wirtualny"});
    QVERIFY2(w.kod == 0, qPrintable(w.bledy));
    // Imports into the test folder. The printed summary gives the day and the count for each list.
    w = cli({"whitelist-import", plik, "--katalog", m_folder.root()});
    QVERIFY2(w.kod == 0, qPrintable(w.bledy));
    QCOMPARE(w.wyjscie, QStringLiteral("Wczytano białą listę z dnia 2024-03-15\nskrotyPodatnikowCzynnych: 300\n"
                                       "skrotyPodatnikowZwolnionych: 20\nmaski: 1\n"));
}

void TestBialaListaCli::sprawdzenie_data()
{
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<int>("kod");
    QTest::addColumn<QString>("wyjscie");
    // The active pair; rows add --data and other options to it.
    const QStringList a{"--nip", "7831916366", "--rachunek", "56101000712222783191636600"};
    // The exit code carries the answer: 0 on the list, 1 not on it, 2 no data, 3 wrong usage with
    // nothing on standard output.
    QTest::newRow("active") << a + QStringList{"--data", "2024-03-16"} << 0
                            << "na liście (czynny podatnik VAT), lista z dnia 2024-03-15\n";
    // The NIP is given with dashes and is still found.
    QTest::newRow("exempt") << QStringList{"--nip", "526-104-08-28", "--rachunek", "61109010140000071219812874", "--data", "2024-03-15"}
                            << 0 << "na liście (podatnik zwolniony z VAT), lista z dnia 2024-03-15\n";
    QTest::newRow("virtual") << QStringList{"--nip", "9512345675", "--rachunek", "74101000719999999123000000", "--data", "2024-03-15"}
                             << 0 << "na liście (rachunek wirtualny), lista z dnia 2024-03-15\n";
    QTest::newRow("not on it") << QStringList{"--nip", "5261040828", "--rachunek", "56101000712222783191636600", "--data", "2024-03-15"}
                               << 1 << "nie ma na liście, lista z dnia 2024-03-15\n";
    // Two days after the list is stale with the default age, and --max-wiek 2 allows it.
    QTest::newRow("stale list") << a + QStringList{"--data", "2024-03-17"} << 2
                                << "brak danych (lista jest nieaktualna), lista z dnia 2024-03-15\n";
    QTest::newRow("stale, but allowed") << a + QStringList{"--data", "2024-03-17", "--max-wiek", "2"} << 0 << "na liście";
    QTest::newRow("wrong NIP") << QStringList{"--nip", "7831916367", "--rachunek", "56101000712222783191636600"} << 2
                               << "brak danych (błędny numer NIP)";
    QTest::newRow("no account") << QStringList{"--nip", "7831916366"} << 3 << "";
    QTest::newRow("bad date") << a + QStringList{"--data", "15.03.2024"} << 3 << "";
    QTest::newRow("unknown option") << a + QStringList{"--zle"} << 3 << "";
}

void TestBialaListaCli::sprawdzenie()
{
    QFETCH(QStringList, argumenty);
    QFETCH(int, kod);
    QFETCH(QString, wyjscie);
    const Wynik w = cli(QStringList{"whitelist-check", "--katalog", m_folder.root()} + argumenty);
    QVERIFY2(w.kod == kod, qPrintable(w.wyjscie + w.bledy));
    // Usage errors must write only to standard error. Other rows compare the start of standard
    // output, so they may give just a prefix.
    if (kod == 3)
        QVERIFY(!w.bledy.isEmpty() && w.wyjscie.isEmpty());
    else
        QVERIFY2(w.wyjscie.startsWith(wyjscie), qPrintable(w.wyjscie));
}

void TestBialaListaCli::nieudanyImport()
{
    // An older day's list and a plain text file must both fail with code 1. Each prints the
    // unchanged-list message on standard error and nothing on standard output.
    const QString starsza = m_folder.path(QStringLiteral("tmp/starsza.json"));
    QCOMPARE(cli({"whitelist-generate", starsza, "--data", "20240314", "--czynne", "5", "--zwolnione", "0"}).kod, 0);
    const QString obca = m_folder.path(QStringLiteral("tmp/obca.txt"));
    QFile f(obca);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("NIP;rachunek\n") > 0);
    f.close();
    for (const QString& plik : {starsza, obca}) {
        const Wynik w = cli({"whitelist-import", plik, "--katalog", m_folder.root()});
        QCOMPARE(w.kod, 1);
        QVERIFY2(w.bledy.contains(QStringLiteral("Lista nie została zmieniona.")), qPrintable(w.bledy));
        QVERIFY(w.wyjscie.isEmpty());
    }
    // The store imported in initTestCase still answers after both failures.
    const Wynik w = cli({"whitelist-check", "--katalog", m_folder.root(), "--nip", "7831916366", "--rachunek",
                         "56101000712222783191636600", "--data", "2024-03-15"});
    QCOMPARE(w.kod, 0);
}

BLANKOR_TEST_MAIN(TestBialaListaCli)
#include "tst_bialalista_cli.moc"
