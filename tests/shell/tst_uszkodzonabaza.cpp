// A damaged database file: SQLite's quick check tells it from a sound one, the newest archive of
// the archive folder is found, and restoring it keeps the damaged file beside the restored one;
// the user is asked first and nothing changes on "Nie".
#include "testsupport.h"

#include "domain/inifile.h"
#include "shell/uszkodzonabaza.h"
#include "shell/ziparchive.h"
#include "store/connection.h"
#include "store/reporter.h"
#include "ui/messageservice.h"

#include "modulytestowe.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// SHA-256 of the whole file, used to tell whether a restore touched the bytes; a path that cannot
// be opened gives an empty array.
QByteArray skrot(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A page of the named table's tree overwritten.
bool uszkodz(const QString& path, const QString& tabela)
{
    // Both stay 0 when a query fails; a zero root page makes the function return false before
    // anything is written.
    int korzen = 0, strona = 0;
    {
        // A connection of its own name, so it does not disturb the default connection or others
        // the test may hold.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("uszkodz"));
        db.setDatabaseName(path);
        if (!db.open())
            return false;
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(tabela)) && q.next())
            korzen = q.value(0).toInt();
        if (q.exec(QStringLiteral("PRAGMA page_size")) && q.next())
            strona = q.value(0).toInt();
        // The query is finished and the database closed inside the block so no QSqlDatabase or
        // QSqlQuery is alive when removeDatabase runs below.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("uszkodz"));
    QFile f(path);
    // SQLite numbers pages from 1, so page N starts at (N-1) times the page size: root page 3 with
    // 4096-byte pages is overwritten from offset 8192 to 12287 with 0x5A bytes.
    return korzen > 0 && f.open(QIODevice::ReadWrite) && f.seek(qint64(korzen - 1) * strona)
        && f.write(QByteArray(strona, '\x5A')) == strona;
}

} // namespace

class TestUszkodzonaBaza : public QObject {
    Q_OBJECT
private slots:
    void sprawdzenie();
    void najnowszeArchiwum();
    void odtworzenie();
    void propozycja_data();
    void propozycja();
};

void TestUszkodzonaBaza::sprawdzenie()
{
    TestProgramFolder tpf;
    const QString plik = tpf.root() + QStringLiteral("/przDB.mdb");
    QVERIFY(kopiuj_pusta_baze(plik));
    // A sound database gives an empty message; any problem gives a non-empty one.
    QCOMPARE(szybkie_sprawdzenie_bazy(plik), QString());
    QVERIFY(uszkodz(plik, QStringLiteral("tb_key")));
    QVERIFY(!szybkie_sprawdzenie_bazy(plik).isEmpty());
    // Not a database at all.
    QFile inny(tpf.root() + QStringLiteral("/tekst.mdb"));
    QVERIFY(inny.open(QIODevice::WriteOnly));
    // Bytes with no SQLite header, so the check must fail even though the file is not empty.
    inny.write(QByteArray(8192, 'x'));
    inny.close();
    QVERIFY(!szybkie_sprawdzenie_bazy(inny.fileName()).isEmpty());
}

void TestUszkodzonaBaza::najnowszeArchiwum()
{
    TestProgramFolder tpf;
    const ProgramFolder folder(tpf.root());
    const QString baza = tpf.root() + QStringLiteral("/przDB.mdb");
    QVERIFY(kopiuj_pusta_baze(baza));
    const QString katalog = tpf.root() + QStringLiteral("/archiwa");
    QVERIFY(QDir().mkpath(katalog));
    // The archive folder is read from ust_przelew.ini, section archiwum, key sciezka, here with a
    // trailing slash.
    QVERIFY(zapisz_ini(folder, QStringLiteral("ust_przelew.ini"), QStringLiteral("archiwum"), QStringLiteral("sciezka"),
                       katalog + u'/'));
    // The folder exists but holds no zip yet.
    QVERIFY(!najnowsze_archiwum(folder).ok());

    QVERIFY(zipOneFile(katalog + QStringLiteral("/20261201_1234.zip"), baza, QStringLiteral("przDB.mdb"), nullptr));
    QVERIFY(zipOneFile(katalog + QStringLiteral("/20261210_5678.zip"), baza, QStringLiteral("przDB.mdb"), nullptr));
    // Newer, but not an archive of the database: a name of another shape, a zip of something else.
    QVERIFY(zipOneFile(katalog + QStringLiteral("/kopia.zip"), baza, QStringLiteral("przDB.mdb"), nullptr));
    QVERIFY(zipOneFile(katalog + QStringLiteral("/20261211_1111.zip"), baza, QStringLiteral("notatka.txt"), nullptr));
    // Modification times are set by hand so the result does not depend on the order the zips were
    // written.
    const QDateTime teraz = QDateTime::currentDateTime();
    auto wiek = [&](const QString& n, int sekund) {
        QFile f(katalog + u'/' + n);
        // setFileTime needs the file open.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(teraz.addSecs(-sekund), QFileDevice::FileModificationTime));
    };
    // Both the names and the times put 20261210_5678 ahead of 20261201_1234; the two entries 10
    // seconds old are newer still yet must be passed over.
    wiek(QStringLiteral("20261201_1234.zip"), 3000);
    wiek(QStringLiteral("20261210_5678.zip"), 2000);
    wiek(QStringLiteral("kopia.zip"), 10);
    wiek(QStringLiteral("20261211_1111.zip"), 10);
    QCOMPARE(QFileInfo(najnowsze_archiwum(folder).plik).fileName(), QStringLiteral("20261210_5678.zip"));
}

void TestUszkodzonaBaza::odtworzenie()
{
    TestProgramFolder tpf;
    const QString baza = tpf.root() + QStringLiteral("/przDB.mdb");
    QVERIFY(kopiuj_pusta_baze(baza));
    const QString zip = tpf.root() + QStringLiteral("/20261210_5678.zip");
    // The archive is made before the damage, so it holds the sound copy whose hash is taken next.
    QVERIFY(zipOneFile(zip, baza, QStringLiteral("przDB.mdb"), nullptr));
    const QByteArray zdrowa = skrot(baza);
    QVERIFY(uszkodz(baza, QStringLiteral("tb_key")));
    const QByteArray uszkodzona = skrot(baza);

    // An archive without a database: nothing moves.
    const QString pusty = tpf.root() + QStringLiteral("/20261211_1111.zip");
    // A zip holding only another zip under another name, so it has no przDB.mdb inside.
    QVERIFY(zipOneFile(pusty, zip, QStringLiteral("inne.zip"), nullptr));
    QString zachowana, blad;
    QVERIFY(!odtworz_z_archiwum(pusty, baza, &zachowana, &blad));
    QVERIFY(!blad.isEmpty());
    QCOMPARE(skrot(baza), uszkodzona);

    // zachowana is reused after the failed call; only the successful call's value is checked.
    QVERIFY(odtworz_z_archiwum(zip, baza, &zachowana, &blad));
    QCOMPARE(skrot(baza), zdrowa);
    QCOMPARE(skrot(zachowana), uszkodzona);
    // The damaged file is kept under the database's name with the suffix .uszkodzona- and more
    // after it.
    QVERIFY(QFileInfo(zachowana).fileName().startsWith(QStringLiteral("przDB.mdb.uszkodzona-")));
    QCOMPARE(szybkie_sprawdzenie_bazy(baza), QString());
}

void TestUszkodzonaBaza::propozycja_data()
{
    // tak is the answer the message service gives to the offer's question.
    QTest::addColumn<bool>("tak");
    QTest::newRow("Nie: nothing changes") << false;
    QTest::newRow("Tak: the archive in its place") << true;
}

void TestUszkodzonaBaza::propozycja()
{
    QFETCH(bool, tak);
    TestProgramFolder tpf;
    const ProgramFolder folder(tpf.root());
    const QString baza = TGlAdoCn_mod::plik_bazy(folder);
    QVERIFY(kopiuj_pusta_baze(baza));
    QVERIFY(zipOneFile(folder.tmpDir() + QStringLiteral("/20261210_5678.zip"), baza, QStringLiteral("przDB.mdb"), nullptr));
    const QByteArray zdrowa = skrot(baza);
    QVERIFY(uszkodz(baza, QStringLiteral("tb_key")));
    const QByteArray uszkodzona = skrot(baza);

    RecordingReporter rep;
    // The connection opens even though the file is damaged; the offer is made with it open.
    TGlAdoCn_mod cn(folder, &rep);
    QVERIFY(cn.jest_polaczenie());
    RecordingMessageService msg;
    msg.setNextAnswer(tak);
    // The engine's message is passed in as the reason for the offer.
    zaproponuj_archiwum(folder, cn, QStringLiteral("database disk image is malformed"));
    QVERIFY(!msg.entries().isEmpty());
    QVERIFY(msg.entries().first().text.contains(QStringLiteral("20261210_5678.zip")));
    // On Tak the sound copy is in place and the connection is closed; on Nie the damaged bytes
    // stay and the connection stays open.
    QCOMPARE(skrot(baza), tak ? zdrowa : uszkodzona);
    QCOMPARE(cn.jest_polaczenie(), !tak);
}

BLANKOR_TEST_MAIN(TestUszkodzonaBaza)
#include "tst_uszkodzonabaza.moc"
