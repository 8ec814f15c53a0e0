// Settings files: defaults, case of names, other lines kept, comma values, atomic writes.
#include "testsupport.h"

#include "domain/inifile.h"
#include "domain/programfolder.h"

#include <QFile>

namespace {
QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}
} // namespace

class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void missingFileReadsDefault()
    {
        TestProgramFolder dir;
        ProgramFolder folder(dir.root());
        QCOMPARE(czytaj_ini(folder, "ust_przelew.ini", "program", "jet", "0"), QStringLiteral("0"));
        QVERIFY(!QFile::exists(dir.path("ust_przelew.ini")));
    }

    void readIgnoresLetterCase_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("same case") << "Marginesy" << "Bankowy_Top" << "4,5";
        QTest::newRow("lower") << "marginesy" << "bankowy_top" << "4,5";
        QTest::newRow("upper") << "MARGINESY" << "BANKOWY_TOP" << "4,5";
        QTest::newRow("other section") << "kolory" << "bankowy_top" << "def";
        QTest::newRow("missing key") << "marginesy" << "brak" << "def";
        QTest::newRow("blanks around") << "program" << "sciezka_bazy" << "C:\\dane\\przDB.mdb";
        QTest::newRow("quoted value") << "program" << "opis" << "a;b";
        QTest::newRow("empty value") << "program" << "pusty" << "";
    }
    void readIgnoresLetterCase()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        TestProgramFolder dir;
        const QString path = dir.path("a.ini");
        writeAll(path, "[Marginesy]\r\nBankowy_Top=4,5\r\n\r\n[program]\r\n sciezka_bazy = C:\\dane\\przDB.mdb \r\n"
                       "opis=\"a;b\"\r\npusty=\r\n");
        QCOMPARE(czytaj_ini_plik(path, section, key, "def"), expected);
    }

    void writeChangesOneLineOnly()
    {
        TestProgramFolder dir;
        const QString path = dir.path("a.ini");
        const QByteArray before = "; comment\r\n[program]\r\nJet=0\r\nsciezka_bazy=x\r\n\r\n[kolory]\r\nlinie=255\r\n";
        writeAll(path, before);
        QVERIFY(zapisz_ini_plik(path, "PROGRAM", "jet", "1"));
        QCOMPARE(readAll(path), QByteArray("; comment\r\n[program]\r\nJet=1\r\nsciezka_bazy=x\r\n\r\n[kolory]\r\nlinie=255\r\n"));
    }

    void writeAddsKeyAtEndOfItsSection()
    {
        TestProgramFolder dir;
        const QString path = dir.path("a.ini");
        writeAll(path, "[program]\nJet=0\n\n[kolory]\nlinie=255\n");
        QVERIFY(zapisz_ini_plik(path, "program", "id_stanowiska", "7"));
        QVERIFY(zapisz_ini_plik(path, "nowa", "klucz", "4,5"));
        QCOMPARE(readAll(path), QByteArray("[program]\nJet=0\nid_stanowiska=7\n\n[kolory]\nlinie=255\n\n[nowa]\nklucz=4,5\n"));
        QCOMPARE(czytaj_ini_plik(path, "nowa", "klucz"), QStringLiteral("4,5"));
    }

    void writeCreatesFileAndKeepsPolishLetters()
    {
        TestProgramFolder dir;
        ProgramFolder folder(dir.root());
        QVERIFY(zapisz_ini(folder, "ep.ini", "frmListaProfiliExportu", "domyslnyprofil", QStringLiteral("Bank Śląski; żółć")));
        QCOMPARE(czytaj_ini(folder, "ep.ini", "frmlistaprofiliexportu", "DOMYSLNYPROFIL"), QStringLiteral("Bank Śląski; żółć"));
    }

    void failedWriteKeepsOldFile()
    {
        TestProgramFolder dir;
        const QString path = dir.path("missing-folder/a.ini");
        QVERIFY(!zapisz_ini_plik(path, "s", "k", "v"));
        QVERIFY(!QFile::exists(path));
    }
};

BLANKOR_TEST_MAIN(TestIniFile)
#include "tst_inifile.moc"
