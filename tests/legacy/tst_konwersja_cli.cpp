// blankor-cli on a program folder whose database is still an Access file: converted in place as
// Blankor's start converts it, then the command runs; a damaged file only with --mimo-uszkodzen,
// refused otherwise with the file left as it was.
#include "testsupport.h"

#include "blankorcli.h"

#include "store/sqliteengine.h"

namespace {

QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The 2010 fixture; `damaged`: its kartoteka.kwota_money renamed in the table's definition.
QByteArray fixture2010(bool damaged)
{
    QByteArray b = bytes(QStringLiteral(BLANKOR_FIXTURES_DIR "/legacy/v2010_przDb.mdb"));
    if (damaged) {
        const QString name = QStringLiteral("kwota_money");
        const QByteArray utf16(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
        const qsizetype at = b.indexOf(utf16, 29 * 4096);
        b[at + 2 * (name.size() - 1)] = 'z';
    }
    return b;
}

} // namespace

class TestKonwersjaCli : public QObject {
    Q_OBJECT
private slots:
    void accessDatabase_data();
    void accessDatabase();
    void helpNamesTheOption();
};

void TestKonwersjaCli::accessDatabase_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<bool>("despiteDamage"); // --mimo-uszkodzen
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("told");
    QTest::newRow("sound file") << false << false << 0 << "przekształcono z formatu Access";
    QTest::newRow("damaged, refused") << true << false << 1 << "powtórz polecenie z opcją --mimo-uszkodzen";
    QTest::newRow("damaged, despite damage") << true << true << 0 << "Przekształcono ją z odczytanymi danymi";
}

void TestKonwersjaCli::accessDatabase()
{
    QFETCH(bool, damaged);
    QFETCH(bool, despiteDamage);
    QFETCH(int, code);
    QFETCH(QString, told);

    TestProgramFolder tpf;
    const QString path = tpf.path(QStringLiteral("data/przDB.mdb"));
    const QByteArray original = fixture2010(damaged);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(original) == original.size());
    }
    QStringList args{"list", "--katalog", tpf.root(), "--od", "2010-01-01", "--do", "2016-12-31"};
    if (despiteDamage)
        args << "--mimo-uszkodzen";
    const Wynik w = cli(args);
    QVERIFY2(w.kod == code, qPrintable(w.bledy));
    QVERIFY2(w.bledy.contains(told), qPrintable(w.bledy));
    const QStringList files = QDir(tpf.path(QStringLiteral("data"))).entryList(QDir::Files, QDir::Name);
    if (code != 0) {
        QVERIFY2(w.bledy.contains(QStringLiteral("kolumna kwota_money")), qPrintable(w.bledy));
        QVERIFY(w.wyjscie.isEmpty());
        QCOMPARE(bytes(path), original);
        QCOMPARE(files, QStringList{QStringLiteral("przDB.mdb")});
        return;
    }
    // Converted and upgraded: the original beside it, the command's answer as on any database
    // (the six transfers that are not templates; a lost amount reads as zero).
    QCOMPARE(sqliteengine::inspectFile(path).kind, sqliteengine::FileKind::SQLite);
    QCOMPARE(files.size(), 2);
    const QString kopia = files.at(0) == u"przDB.mdb" ? files.at(1) : files.at(0);
    QVERIFY2(kopia.startsWith(QStringLiteral("przDB_")) && kopia.endsWith(QStringLiteral(".mdb.bak")), qPrintable(kopia));
    QCOMPARE(bytes(tpf.path(QStringLiteral("data/") + kopia)), original);
    const QStringList lines = w.wyjscie.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 7);
    QVERIFY2(lines.at(1).startsWith(QStringLiteral("10\t2010-01-15\t0\t0\t%1\tPLN\t").arg(damaged ? "0,00" : "1234,50")),
             qPrintable(lines.at(1)));
}

void TestKonwersjaCli::helpNamesTheOption()
{
    const Wynik w = cli({"--help"});
    QCOMPARE(w.kod, 0);
    QVERIFY(w.wyjscie.contains(QStringLiteral("formacie Access")));
    QVERIFY(w.wyjscie.contains(QStringLiteral("--mimo-uszkodzen")));
}

BLANKOR_TEST_MAIN(TestKonwersjaCli)
#include "tst_konwersja_cli.moc"
