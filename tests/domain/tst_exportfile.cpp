// Bank import files: the four encodings byte for byte, CR LF, no BOM, whole-or-nothing writes,
// and a failed write named by its cause (a real full or read-only disk when run as root).
#include "testsupport.h"

#include "malydysk.h"

#include "domain/exportfile.h"

#include <QFile>

#include <memory>

namespace {
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class TestExportFile : public QObject {
    Q_OBJECT
private slots:
    void encodings_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("bytes");
        const QStringList zolc{QStringLiteral("Żółć")};
        // Ą, ś and ź are where Windows-1250 and ISO-8859-2 differ.
        const QStringList both{QStringLiteral("Żółć"), QStringLiteral("Ąśź")};
        QTest::newRow("1250") << zolc << 0 << QByteArray("\xAF\xF3\xB3\xE6\r\n");
        QTest::newRow("utf-8 no BOM") << zolc << 1 << QByteArray("\xC5\xBB\xC3\xB3\xC5\x82\xC4\x87\r\n");
        QTest::newRow("iso-8859-2") << zolc << 2 << QByteArray("\xAF\xF3\xB3\xE6\r\n");
        QTest::newRow("without Polish letters") << zolc << 3 << QByteArray("Zolc\r\n");
        QTest::newRow("1250 two lines") << both << 0 << QByteArray("\xAF\xF3\xB3\xE6\r\n\xA5\x9C\x9F\r\n");
        QTest::newRow("iso two lines") << both << 2 << QByteArray("\xAF\xF3\xB3\xE6\r\n\xA1\xB6\xBC\r\n");
        QTest::newRow("unknown mode as 1250") << both << 9 << QByteArray("\xAF\xF3\xB3\xE6\r\n\xA5\x9C\x9F\r\n");
        QTest::newRow("negative mode as 1250") << zolc << -1 << QByteArray("\xAF\xF3\xB3\xE6\r\n");
        QTest::newRow("outside 1250 is ?")
            << QStringList{QStringLiteral("a✓b€c😀d")} << 0 << QByteArray("a?b\x80" "c?d\r\n");
        QTest::newRow("outside iso is ?") << QStringList{QStringLiteral("€ż")} << 2 << QByteArray("?\xBF\r\n");
        QTest::newRow("outside after stripping is ?") << QStringList{QStringLiteral("ż✓")} << 3 << QByteArray("z?\r\n");
        QTest::newRow("control character kept") << QStringList{QStringLiteral("a\x1a✓")} << 0 << QByteArray("a\x1a?\r\n");
        QTest::newRow("empty line") << QStringList{"", "x"} << 1 << QByteArray("\r\nx\r\n");
        QTest::newRow("no lines") << QStringList{} << 0 << QByteArray();
    }
    void encodings()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, mode);
        QFETCH(QByteArray, bytes);
        QCOMPARE(koduj_liste(lines, mode), bytes);

        TestProgramFolder dir;
        const QString path = dir.path("tmp/eksport.txt");
        QString error;
        QVERIFY(zapisz_liste_do_pliku(lines, path, mode, &error));
        QVERIFY(error.isEmpty());
        QCOMPARE(readAll(path), bytes);
    }

    void withoutPolishLetters()
    {
        QCOMPARE(bez_polskich_liter(QStringLiteral("ĄĆĘŁŃÓŚŹŻ ąćęłńóśźż Éé Ä 1,5 ✓")),
                 QStringLiteral("ACELNOSZZ acelnoszz Éé Ä 1,5 ✓"));
    }

    void replacesOldFile()
    {
        TestProgramFolder dir;
        const QString path = dir.path("tmp/eksport.txt");
        writeAll(path, "old line one\r\nold line two\r\nold line three\r\n");
        QVERIFY(zapisz_liste_do_pliku({"new"}, path, 0));
        QCOMPARE(readAll(path), QByteArray("new\r\n"));
        QCOMPARE(QDir(dir.path("tmp")).entryList(QDir::Files), QStringList{"eksport.txt"});
    }

    void failedWriteKeepsOldFile()
    {
        // The temporary file beside a name this long cannot be created.
        TestProgramFolder dir;
        const QString path = dir.path("tmp/" + QString(250, u'e'));
        writeAll(path, "old\r\n");
        QString error;
        QVERIFY(!zapisz_liste_do_pliku({QStringLiteral("new")}, path, 0, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readAll(path), QByteArray("old\r\n"));
        QCOMPARE(QDir(dir.path("tmp")).entryList(QDir::Files), QStringList{QString(250, u'e')});
    }

    void missingFolderFails()
    {
        TestProgramFolder dir;
        const QString path = dir.path("brak/eksport.txt");
        QString error;
        QVERIFY(!zapisz_liste_do_pliku({"x"}, path, 1, &error));
        QVERIFY(error.contains(path));
        QVERIFY(!QFile::exists(path));
        QVERIFY(zapisz_liste_do_pliku({"x"}, dir.path("tmp/a.txt"), 1)); // no error text asked for
    }

    void failedWriteNamesCause_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("missing folder") << "missing";
        QTest::newRow("name too long") << "long";
        QTest::newRow("read-only folder") << "read-only";
        QTest::newRow("full disk") << "full";
        // The first write is cut short without an error of its own; the next one has it.
        QTest::newRow("disk fills up during the write") << "small";
    }
    void failedWriteNamesCause()
    {
        QFETCH(QString, where);
        TestProgramFolder dir;
        std::unique_ptr<MalyDysk> disk;
        QString path;
        QString cause;
        if (where == u"missing") {
            path = dir.path("brak/eksport.txt");
            cause = QStringLiteral("folder nie istnieje");
        } else if (where == u"long") {
            // An earlier export there: the temporary name beside it is too long.
            path = dir.path("tmp/" + QString(250, u'e'));
            writeAll(path, "old\r\n");
            cause = QStringLiteral("za długa nazwa pliku");
        } else {
            const bool readOnly = where == u"read-only";
            disk = std::make_unique<MalyDysk>(readOnly ? MalyDysk::TylkoDoOdczytu
                                              : where == u"full" ? MalyDysk::Pelny
                                                                 : MalyDysk::Maly);
            if (!disk->gotowy())
                QSKIP(qPrintable(disk->powod()));
            path = disk->sciezka(QStringLiteral("eksport.txt"));
            cause = readOnly ? disk->przyczynaTylkoDoOdczytu() : QStringLiteral("brak miejsca na dysku");
        }
        const QString folder = QFileInfo(path).absolutePath();
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        // More than the small disk holds.
        const QStringList lines(4000, QStringLiteral("110,20240102,1500,10201026,0,\"12102010260000040201234567\""));
        QString error;
        QVERIFY(!zapisz_liste_do_pliku(lines, path, 0, &error));
        QCOMPARE(error, QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, cause));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
    }
};

BLANKOR_TEST_MAIN(TestExportFile)
#include "tst_exportfile.moc"
