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
    // The default comes back for a file that does not exist, and reading must not create that
    // file.
    void missingFileReadsDefault()
    {
        TestProgramFolder dir;
        ProgramFolder folder(dir.root());
        QCOMPARE(czytaj_ini(folder, "ust_przelew.ini", "program", "jet", "0"), QStringLiteral("0"));
        QVERIFY(!QFile::exists(dir.path("ust_przelew.ini")));
    }

    // Every row reads from the same fixture, written in the test below. Section and key match
    // whatever their letter case. Blanks around the key, the equals sign and the value are
    // trimmed, and double quotes around a value are dropped. An empty value comes back empty
    // rather than being replaced by the default.
    void readIgnoresLetterCase_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("same case") << "Marginesy" << "Bankowy_Top" << "4,5";
        QTest::newRow("lower") << "marginesy" << "bankowy_top" << "4,5";
        QTest::newRow("upper") << "MARGINESY" << "BANKOWY_TOP" << "4,5";
        // Bankowy_Top exists only under Marginesy, so looking for it in kolory falls back to the
        // default "def".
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
        // The fixture mixes CRLF endings, a blank line between sections, blanks around key and
        // value, and a semicolon inside a quoted value.
        writeAll(path, "[Marginesy]\r\nBankowy_Top=4,5\r\n\r\n[program]\r\n sciezka_bazy = C:\\dane\\przDB.mdb \r\n"
                       "opis=\"a;b\"\r\npusty=\r\n");
        QCOMPARE(czytaj_ini_plik(path, section, key, "def"), expected);
    }

    // The section and key are named in a different case from the file. Only the value on the
    // existing Jet= line changes, and the key keeps its spelling. The leading comment, the CRLF
    // endings and the other section must stay byte for byte.
    void writeChangesOneLineOnly()
    {
        TestProgramFolder dir;
        const QString path = dir.path("a.ini");
        const QByteArray before = "; comment\r\n[program]\r\nJet=0\r\nsciezka_bazy=x\r\n\r\n[kolory]\r\nlinie=255\r\n";
        writeAll(path, before);
        QVERIFY(zapisz_ini_plik(path, "PROGRAM", "jet", "1"));
        QCOMPARE(readAll(path), QByteArray("; comment\r\n[program]\r\nJet=1\r\nsciezka_bazy=x\r\n\r\n[kolory]\r\nlinie=255\r\n"));
    }

    // A new key goes after the last key of its section, before the blank line that leads into the
    // next section. A new section is appended at the end after a blank line. Both follow the
    // file's LF endings.
    void writeAddsKeyAtEndOfItsSection()
    {
        TestProgramFolder dir;
        const QString path = dir.path("a.ini");
        writeAll(path, "[program]\nJet=0\n\n[kolory]\nlinie=255\n");
        QVERIFY(zapisz_ini_plik(path, "program", "id_stanowiska", "7"));
        QVERIFY(zapisz_ini_plik(path, "nowa", "klucz", "4,5"));
        QCOMPARE(readAll(path), QByteArray("[program]\nJet=0\nid_stanowiska=7\n\n[kolory]\nlinie=255\n\n[nowa]\nklucz=4,5\n"));
        // Reading back confirms that the comma in 4,5 is kept inside a single value.
        QCOMPARE(czytaj_ini_plik(path, "nowa", "klucz"), QStringLiteral("4,5"));
    }

    // Creates ep.ini inside the program folder and reads it back with a different letter case.
    // Polish letters and a semicolon in the written value must come back unchanged.
    void writeCreatesFileAndKeepsPolishLetters()
    {
        TestProgramFolder dir;
        ProgramFolder folder(dir.root());
        QVERIFY(zapisz_ini(folder, "ep.ini", "frmListaProfiliExportu", "domyslnyprofil", QStringLiteral("Bank Śląski; żółć")));
        QCOMPARE(czytaj_ini(folder, "ep.ini", "frmlistaprofiliexportu", "DOMYSLNYPROFIL"), QStringLiteral("Bank Śląski; żółć"));
    }

    // A batch must leave exactly the file that the same writes one by one leave.
    void batchWriteEqualsSingleWrites_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("crlf, comments, other case")
            << QByteArray("; komentarz\r\n[Program]\r\nJET=0\r\n\r\n[kolory]\r\nKolorTlo1_R=1\r\nx=y\r\n\r\n[font]\r\n");
        // kolory appears twice here, so batch and single writes must choose the same occurrence
        // for each key.
        QTest::newRow("lf, section twice") << QByteArray("[kolory]\nkolortlo1_r=5\n[kolory]\nkolortlo1_g=7\n");
    }
    void batchWriteEqualsSingleWrites()
    {
        QFETCH(QByteArray, before);
        // The values cover an existing key in another case, new keys in existing and new sections,
        // an empty value, and one key written twice.
        const QList<IniWartosc> values = {
            {"program", "jet", "1"},
            {"KOLORY", "kolortlo1_r", "245"},
            {"kolory", "kolortlo1_g", "4,5"},
            {"nowa", "klucz", QStringLiteral("żółć")},
            {"font", "font_name", "Courier NEW"},
            {"kolory", "kolorfontlo1_r", ""},
            {"program", "jet", "0"}, // named twice: the later value stays
            {"nowa", "drugi", "2"},
        };
        TestProgramFolder dir;
        const QString one = dir.path("one.ini"), batch = dir.path("batch.ini");
        if (!before.isNull()) {
            writeAll(one, before);
            writeAll(batch, before);
        }
        for (const IniWartosc& v : values)
            QVERIFY(zapisz_ini_plik(one, v.section, v.key, v.value));
        QVERIFY(zapisz_ini_plik(batch, values));
        // Equal bytes with the file written one value at a time are the contract. The read
        // afterwards shows that the later of the two jet values is the one kept.
        QCOMPARE(readAll(batch), readAll(one));
        QCOMPARE(czytaj_ini_plik(batch, "program", "jet"), QStringLiteral("0"));
    }

    void failedBatchWriteKeepsOldFile()
    {
        TestProgramFolder dir;
        // The parent folder does not exist, so the batch write returns false and must leave no
        // file behind.
        QVERIFY(!zapisz_ini_plik(dir.path("missing-folder/a.ini"), QList<IniWartosc>{{"s", "k", "v"}}));
        QVERIFY(!QFile::exists(dir.path("missing-folder/a.ini")));
        // Something that is there but cannot be read is not rewritten as an empty file.
        QVERIFY(QDir(dir.root()).mkdir("folder.ini"));
        // The path names a directory. The single write must fail, and the directory must still be
        // there afterwards.
        QVERIFY(!zapisz_ini_plik(dir.path("folder.ini"), "s", "k", "v"));
        QVERIFY(QFileInfo(dir.path("folder.ini")).isDir());
    }

    // The same check as the batch case above, for the single-value write.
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
