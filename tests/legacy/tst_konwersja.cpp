// Conversion of a 2010 Access database into the engine's format and the upgrade after it: every
// row and field of the real fixture survives; a failed conversion leaves the original as it was.
#include "testsupport.h"

#include "domain/lockfile.h"
#include "legacy/accessfile.h"
#include "legacy/konwersja.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/reporter.h"
#include "store/schema.h"
#include "store/sqliteengine.h"
#include "store/upgrade.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <functional>

namespace {

// Tests the conversion of an Access program database into the engine's file, and the schema
// upgrade that follows. Fixtures are copied into a fresh program folder, sometimes after bytes are
// changed through damagedLarge, smallWith, rename and putLe16. przeksztalc_baze_access is then
// called with a backup name from nazwa_kopii_zapasowej and, in some tests, a callback that decides
// whether to go on with tables that read incompletely. Success means the backup equals the
// original bytes, the file is now engine format, the data folder holds just those two files, and
// every Access row matches its stored row through sameValue. Failure must leave the original bytes
// and the folder listing as they were.
QString fixture(const QString& name)
{
    return QStringLiteral(BLANKOR_FIXTURES_DIR "/legacy/") + name;
}

// Returns an empty array when the file cannot be opened, so a comparison with a missing file
// compares against empty bytes.
QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when every byte was written; a short write counts as failure.
bool writeBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// The program's database file in a fresh program folder, holding a copy of the fixture.
QString placeFixture(const TestProgramFolder& tpf, const QString& name)
{
    const QString path = ProgramFolder(tpf.root()).defaultDatabasePath();
    // An empty path tells the caller the copy failed, which the tests check.
    if (!writeBytes(path, bytes(fixture(name))))
        return {};
    return path;
}

QStringList filesIn(const QString& dir)
{
    // Only files, sorted by name, so the list compares directly with an expected list and any
    // extra file shows as a mismatch.
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

// The large 2010 fixture with one page zeroed, or one 32-bit value changed.
constexpr int kPage = 4096;
// zeroedPage 0 means no page is zeroed, so page 0 can never be damaged this way; patchAt -1 means
// no patch. The value is written least significant byte first: 12000 = 0x2EE0 at 29*4096+16 =
// 118800 writes 0xE0, 0x2E, 0x00, 0x00.
QByteArray damagedLarge(quint32 zeroedPage, qsizetype patchAt = -1, quint32 value = 0)
{
    QByteArray b = bytes(fixture(QStringLiteral("v2010_large_przDb.mdb")));
    if (zeroedPage)
        b.replace(qsizetype(zeroedPage) * kPage, kPage, QByteArray(kPage, '\0'));
    if (patchAt >= 0)
        for (int i = 0; i < 4; ++i)
            b[patchAt + i] = char(value >> (8 * i));
    return b;
}

// The small 2010 fixture (schema version 17) with some bytes changed. kartoteka's definition
// is page 29: its column entries of 25 bytes from offset 75 (the type first, the place in the
// fixed part of the row at 21), the names after them; tb_verdb's row is on page 27 and its
// page map on page 28; the names of the tables on page 14.
constexpr qsizetype kKartoteka = 29 * kPage;
constexpr qsizetype kColumnEntry = 25;
// Reads a fresh copy of the small fixture on each call and changes it in place, so data rows never
// share edits.
QByteArray smallWith(const std::function<void(QByteArray&)>& change)
{
    QByteArray b = bytes(fixture(QStringLiteral("v2010_przDb.mdb")));
    change(b);
    return b;
}

void putLe16(QByteArray& b, qsizetype at, quint16 value)
{
    // Little-endian: 77 is written as 0x4D then 0x00.
    b[at] = char(value & 0xff);
    b[at + 1] = char(value >> 8);
}

// A name as the definitions and the catalog keep it, changed to another of the same length.
void rename(QByteArray& b, qsizetype from, const QString& name, const QString& to)
{
    // The name's UTF-16 code units are searched from offset `from` onward, and only the first
    // match is replaced. A replacement of the same length keeps every later offset in the file
    // where it was. If no match is found, the bytes stay unchanged.
    const auto utf16 = [](const QString& s) { return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2); };
    const qsizetype at = b.indexOf(utf16(name), from);
    if (at >= 0)
        b.replace(at, name.size() * 2, utf16(to));
}

// kartoteka's column `index` of the small fixture (data is 9, kwota_money 12).
qsizetype columnEntry(int index)
{
    // Example: column 12, kwota_money, starts at 29*4096 + 75 + 12*25 = 118784 + 375 = 119159.
    return kKartoteka + 75 + index * kColumnEntry;
}

qint64 rowsIn(const QString& path, const QString& table)
{
    qint64 n = -1;
    {
        // Opened on its own named connection in an inner scope, so the handle and the query are
        // destroyed before removeDatabase, which Qt warns about while a connection is still in
        // use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rowsIn"));
        db.setDatabaseName(path);
        QSqlQuery q(db);
        if (db.open() && q.exec(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)) && q.next())
            n = q.value(0).toLongLong();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rowsIn"));
    // -1 when the file or table cannot be read or counted.
    return n;
}

// An Access value and the stored one mean the same thing.
bool sameValue(const AccessColumn& c, const QVariant& access, const QVariant& stored, QString* why)
{
    using T = AccessColumn::Type;
    // Compares by column type. An invalid Access value, which is NULL, must be stored as NULL for
    // money, dates and the default case. Money and dates are converted back from the engine form
    // before comparing, so the stored encoding itself is not assumed.
    bool same = false;
    switch (c.type) {
    case T::Currency:
        same = access.isValid() ? !stored.isNull() && sqliteengine::moneyFromEngine(stored) == access.value<Money>()
                                : stored.isNull();
        break;
    case T::DateTime:
        same = access.isValid() ? sqliteengine::dateTimeFromEngine(stored) == access.toDateTime() : stored.isNull();
        break;
    case T::Text:
    case T::Memo:
        // NULL and "" are one value in the Access reader; either is fine as long as the text is.
        same = stored.toString() == access.toString();
        break;
    default:
        // Any other type is compared as a 64-bit integer.
        same = access.isValid() ? !stored.isNull() && stored.toLongLong() == access.toLongLong() : stored.isNull();
        break;
    }
    // The reason is filled in only on a mismatch and only when asked for, naming the column, the
    // Access value and the stored value.
    if (!same && why)
        *why = QStringLiteral("%1: Access %2, stored %3").arg(c.name, access.toString(), stored.toString());
    return same;
}

} // namespace

class TestKonwersja : public QObject {
    Q_OBJECT
private slots:
    void everyRowAndFieldSurvivesConversionAndUpgrade();
    void tablesUnknownToTheProgramAreCopied();
    void failedConversionLeavesTheOriginal_data();
    void failedConversionLeavesTheOriginal();
    void backupNameNeverOverwrites();
    void damagedFileConvertedOnlyWhenAccepted_data();
    void damagedFileConvertedOnlyWhenAccepted();
    void definitionCheckedAgainstItsVersion_data();
    void definitionCheckedAgainstItsVersion();
};

void TestKonwersja::everyRowAndFieldSurvivesConversionAndUpgrade()
{
    TestProgramFolder tpf;
    const ProgramFolder folder(tpf.root());
    const QString path = placeFixture(tpf, QStringLiteral("v2010_przDb.mdb"));
    QVERIFY(!path.isEmpty());

    // A fixed time makes the backup name predictable for the comparison below.
    const QString kopia = nazwa_kopii_zapasowej(path, QDateTime(QDate(2026, 12, 13), QTime(12, 30)));
    QCOMPARE(QFileInfo(kopia).fileName(), QStringLiteral("przDB_2026-12-13_1230.mdb.bak"));
    // Converts in place: the original moves to kopia, and the converted file takes its path.
    // wersja reports the schema version the file recorded, 17 for this fixture.
    const WynikKonwersji wynik = przeksztalc_baze_access(path, kopia);
    QVERIFY2(wynik.ok, qPrintable(wynik.blad));
    QCOMPARE(wynik.wersja, 17);
    QCOMPARE(wynik.kopia, kopia);
    // The original lies beside, byte for byte; the converted file took its name; nothing else.
    QCOMPARE(bytes(kopia), bytes(fixture(QStringLiteral("v2010_przDb.mdb"))));
    QCOMPARE(sqliteengine::inspectFile(path).kind, sqliteengine::FileKind::SQLite);
    QCOMPARE(filesIn(folder.dataDir()), (QStringList{QFileInfo(path).fileName(), QFileInfo(kopia).fileName()}));

    RecordingReporter reporter;
    TGlAdoCn_mod cn(folder, &reporter);
    QVERIFY(cn.jest_polaczenie());
    TGlAdoDs_mod ds(cn, &reporter, folder);
    TdataWspolne dw(ds);
    // The upgrade must reach TargetVersion, report nothing, and leave the schema identical to the
    // program's declared one.
    QCOMPARE(uruchom_aktualizacje(ds, dw, folder), SchemaUpgrade::TargetVersion);
    QCOMPARE(reporter.statements, QStringList());
    const QSqlDatabase db = cn.get_glCn();
    const QStringList differences = schema::schemaDifferences(schema::describeDatabase(db), schema::describeSchema());
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));

    // Every Access row, field by field, in the upgraded database.
    auto access = AccessFile::open(kopia);
    QVERIFY(access);
    // The fixture has 12 tables; each is read whole into expected before it is compared.
    QCOMPARE(access->tables().size(), 12);
    for (const QString& table : access->tables()) {
        const QList<AccessColumn> columns = access->columns(table);
        QList<QVariantList> expected;
        QVERIFY(access->readRows(table, [&](const QVariantList& row) {
            expected.append(row);
            return true;
        }));
        // Keyed tables (their own key or the program's) come back in key order, the others in
        // the order they were stored.
        QString key = access->primaryKey(table) ? access->primaryKey(table)->first() : QString();
        // Falls back to the program's key column when the Access table declares no key of its own.
        if (key.isEmpty() && schema::table(table) && schema::table(table)->keyColumn())
            key = schema::table(table)->keyColumn()->name;
        if (!key.isEmpty()) {
            const int k = access->columnIndex(table, key);
            // stable_sort keeps file order among equal keys.
            std::stable_sort(expected.begin(), expected.end(),
                             [k](const QVariantList& a, const QVariantList& b) { return a.at(k).toLongLong() < b.at(k).toLongLong(); });
        }
        QStringList names;
        for (const AccessColumn& c : columns)
            names << u'"' + c.name + u'"';
        QSqlQuery q(db);
        // Columns are selected by the Access names in the Access order, so index i lines up with
        // field i of the expected row. ORDER BY rowid relies on the converted rows lying in the
        // order sorted above.
        QVERIFY(q.exec(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(names.join(u','), table)));
        int n = 0;
        // The loop stops at the shorter of the two. The count check after it catches missing rows,
        // and the q.next() check catches extra ones.
        for (; q.next() && n < expected.size(); ++n) {
            for (int i = 0; i < columns.size(); ++i) {
                QVariant want = expected.at(n).at(i);
                if (table == u"tb_verdb" && columns.at(i).name == u"ver_nbint")
                    want = SchemaUpgrade::TargetVersion; // the one value the upgrade is there to change
                QString why;
                QVERIFY2(sameValue(columns.at(i), want, q.value(i), &why),
                         qPrintable(QStringLiteral("%1 row %2, %3").arg(table).arg(n).arg(why)));
            }
        }
        QCOMPARE(n, int(expected.size()));
        // Only the counters gain rows (for the users and the accounts the upgrade adds).
        if (table != u"tb_key")
            QVERIFY2(!q.next(), qPrintable(table));
    }

    // The values the format makes hard, through the program's own reader.
    const TPrzelew p23 = dw.get_przelew_for_id(23);
    QCOMPARE(p23.data, QDateTime(QDate(2014, 3, 15), QTime(14, 37, 21)));
    QCOMPARE(p23.tytulem, QStringLiteral("Wynagrodzenie za luty 2014"));
    const TPrzelew p12 = dw.get_przelew_for_id(12);
    QCOMPARE(p12.kwota_money, *Money::parse(QStringLiteral("21474836,47")));
    QCOMPARE(p12.data.date(), QDate(2012, 2, 20));
    QCOMPARE(dw.get_przelew_for_id(11).tytulem, QStringLiteral("Zwrot nadpłaty – część 1/2 dla Kowalski i S'ka"));

    // The upgrade moved the accounts out of the party rows, the second one the default of 8.
    QList<TRachBank> konta;
    QCOMPARE(dw.get_rachbank_where(konta, QStringLiteral("WHERE rach_kontrah_id = ? ORDER BY rach_id"),
                                   TdataWspolne::RachunkiKontrahentow, {8}),
             2);
    QCOMPARE(konta.at(1).rach_rachunek, QStringLiteral("98 1160 2202 0000 0000 7770 2345"));
    QCOMPARE(konta.at(1).rach_domyslny, 1);
    QCOMPARE(konta.at(0).rach_domyslny, 0);
    // Totals over all parties after the upgrade: five contractor accounts and three company
    // accounts.
    QCOMPARE(dw.get_rachbank_where(konta, QString(), TdataWspolne::RachunkiKontrahentow), 5);
    QCOMPARE(dw.get_rachbank_where(konta, QString(), TdataWspolne::RachunkiFirm), 3);
}

void TestKonwersja::tablesUnknownToTheProgramAreCopied()
{
    QTemporaryDir dir;
    // An Access file of another program: its one table, foo, is copied, its first column is given
    // type INTEGER, and no program tables are added.
    auto access = AccessFile::open(fixture(QStringLiteral("empty_not_przdb.mdb")));
    QVERIFY(access);
    const QString cel = dir.filePath(QStringLiteral("x.db"));
    QString blad;
    QVERIFY2(konwertuj_access_do_sqlite(*access, cel, &blad), qPrintable(blad));
    {
        // Scoped so the database handle is gone before removeDatabase below.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foo"));
        db.setDatabaseName(cel);
        QVERIFY(db.open());
        const auto tables = schema::describeDatabase(db);
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables.first().name, QStringLiteral("foo"));
        QCOMPARE(tables.first().columns.first().type, QStringLiteral("INTEGER"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foo"));
    // Never over an existing file.
    QVERIFY(!konwertuj_access_do_sqlite(*access, cel, &blad));
    QVERIFY(!blad.isEmpty());
}

void TestKonwersja::failedConversionLeavesTheOriginal_data()
{
    QTest::addColumn<QString>("fixtureName");
    QTest::addColumn<int>("cutTo");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("message");
    // cutTo 0 means the file is not truncated. Each message must appear somewhere in the error
    // text.
    QTest::newRow("not a database of this program") << "empty_not_przdb.mdb" << 0 << false << "brak tabeli kartoteka";
    QTest::newRow("damaged file") << "v2010_przDb.mdb" << 16 * 4096 << false << "uszkodzony";
    // 2000 pages come to 8192000 bytes, and tb_key's definition lies beyond that length.
    QTest::newRow("cut short") << "v2010_large_przDb.mdb" << 2000 * 4096 << false
                               << "definicja tabeli tb_key leży poza końcem pliku";
    QTest::newRow("open in another program") << "v2010_przDb.mdb" << 0 << true << "jest otwarta w innym programie";
}

void TestKonwersja::failedConversionLeavesTheOriginal()
{
    QFETCH(QString, fixtureName);
    QFETCH(int, cutTo);
    QFETCH(bool, locked);
    QFETCH(QString, message);

    TestProgramFolder tpf;
    const ProgramFolder folder(tpf.root());
    const QString path = folder.defaultDatabasePath();
    QByteArray original = bytes(fixture(fixtureName));
    if (cutTo > 0)
        original.truncate(cutTo);
    QVERIFY(writeBytes(path, original));
    // The lock is taken only for the locked row; otherwise the LockFile exists but is never
    // acquired.
    LockFile lock(path);
    if (locked)
        QVERIFY(lock.acquire());
    // Listed after writing and locking, so whatever the lock puts in the folder already counts as
    // before.
    const QStringList before = filesIn(folder.dataDir());

    const WynikKonwersji wynik = przeksztalc_baze_access(path, nazwa_kopii_zapasowej(path));
    QVERIFY(!wynik.ok);
    QVERIFY2(wynik.blad.contains(message), qPrintable(wynik.blad));
    // The bytes and the folder listing are unchanged: no backup and no partial converted file are
    // left behind.
    QCOMPARE(bytes(path), original);
    QCOMPARE(filesIn(folder.dataDir()), before);
}

void TestKonwersja::backupNameNeverOverwrites()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("przDB.mdb"));
    const QDateTime when(QDate(2026, 12, 13), QTime(12, 30, 59));
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("przDB_2026-12-13_1230.mdb.bak")), "a"));
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("przDB_2026-12-13_1230_2.mdb.bak")), "b"));
    // With the plain name and _2 both taken, the next free name is _3. The seconds of the time do
    // not appear in the name.
    QCOMPARE(QFileInfo(nazwa_kopii_zapasowej(path, when)).fileName(), QStringLiteral("przDB_2026-12-13_1230_3.mdb.bak"));
    // A name taken meanwhile is refused, not overwritten.
    QVERIFY(writeBytes(path, bytes(fixture(QStringLiteral("v2010_przDb.mdb")))));
    // An already existing backup name passed directly makes the conversion fail. That file keeps
    // its single byte, and the program file is still Access.
    const WynikKonwersji wynik = przeksztalc_baze_access(path, dir.filePath(QStringLiteral("przDB_2026-12-13_1230.mdb.bak")));
    QVERIFY(!wynik.ok);
    QCOMPARE(bytes(dir.filePath(QStringLiteral("przDB_2026-12-13_1230.mdb.bak"))), QByteArray("a"));
    QCOMPARE(sqliteengine::inspectFile(path).kind, sqliteengine::FileKind::Access);
}

void TestKonwersja::damagedFileConvertedOnlyWhenAccepted_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("told"); // the line naming the table and the counts
    QTest::addColumn<QString>("table");
    QTest::addColumn<qint64>("rowsRead");
    QTest::addColumn<int>("answer"); // 1 accept, 0 refuse, -1 no one to ask

    // In the large fixture: page 465 holds 5 transfers, page 122 7 contractors; the definition
    // of kartoteka is page 29, its row count at 16.
    const QString transfers = QStringLiteral("kartoteka (przelewy): odczytano 9995 z 10\u00a0000 wierszy; "
                                             "pominięto stronę pliku nr 465");
    // 9995 = 10000 − 5, the transfers on the zeroed page 465. Counts are grouped with a no-break
    // space.
    QTest::newRow("transfers page, accepted") << damagedLarge(465) << transfers << "kartoteka" << 9995LL << 1;
    QTest::newRow("transfers page, refused") << damagedLarge(465) << transfers << "kartoteka" << 9995LL << 0;
    // 1993 = 2000 − 7, the contractors on page 122.
    QTest::newRow("contractors page, accepted")
        << damagedLarge(122)
        << "kontrach (kontrahenci): odczytano 1993 z 2000 wierszy; pominięto stronę pliku nr 122"
        << "kontrach" << 1993LL << 1;
    // Raising the recorded row count from 10000 to 12000 zeroes no page, so the report names no
    // skipped page. With no callback, the conversion stops as if refused.
    QTest::newRow("row count in the definition, no one to ask")
        << damagedLarge(0, 29 * kPage + 16, 12000) << "kartoteka (przelewy): odczytano 10\u00a0000 z 12\u00a0000 wierszy"
        << "kartoteka" << 10000LL << -1;
}

void TestKonwersja::damagedFileConvertedOnlyWhenAccepted()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, told);
    QFETCH(QString, table);
    QFETCH(qint64, rowsRead);
    QFETCH(int, answer);

    TestProgramFolder tpf;
    const ProgramFolder folder(tpf.root());
    const QString path = folder.defaultDatabasePath();
    QVERIFY(writeBytes(path, content));
    const QString kopia = nazwa_kopii_zapasowej(path);

    QStringList asked;
    bool stillInPlace = false;
    // Left empty when answer is -1, so the conversion has no one to ask.
    PrzyjecieNiepelnych przyjmij;
    if (answer >= 0) {
        przyjmij = [&](const QList<AccessTableRead>& niepelne) {
            asked << opis_niepelnych_tabel(niepelne);
            // Asked while nothing has moved yet.
            stillInPlace = sqliteengine::inspectFile(path).kind == sqliteengine::FileKind::Access && !QFileInfo::exists(kopia);
            return answer == 1;
        };
    }
    const WynikKonwersji wynik = przeksztalc_baze_access(path, kopia, przyjmij);
    // Whatever the answer, the result lists exactly one incomplete table and the number of rows
    // actually read from it.
    QCOMPARE(wynik.niepelne.size(), 1);
    QCOMPARE(wynik.niepelne.first().table, table);
    QCOMPARE(wynik.niepelne.first().read, rowsRead);
    if (answer >= 0) {
        QCOMPARE(asked, QStringList{told});
        QVERIFY(stillInPlace);
    }

    // Accepted: the backup holds the damaged bytes, the damaged table holds only the rows read,
    // and the other table holds all of its rows, 2000 contractors or 10000 transfers.
    if (answer == 1) {
        QVERIFY2(wynik.ok, qPrintable(wynik.blad));
        QCOMPARE(bytes(kopia), content);
        QCOMPARE(rowsIn(path, table), rowsRead);
        QCOMPARE(rowsIn(path, table == u"kartoteka" ? QStringLiteral("kontrach") : QStringLiteral("kartoteka")),
                 table == u"kartoteka" ? 2000 : 10000);
        QCOMPARE(filesIn(folder.dataDir()), (QStringList{QFileInfo(path).fileName(), QFileInfo(kopia).fileName()}));
    } else {
        // Refused or no one to ask: the conversion is stopped, the error repeats the report and
        // says the file stayed unchanged, and the folder holds only the program file.
        QVERIFY(!wynik.ok);
        QVERIFY(wynik.przerwano);
        QVERIFY2(wynik.blad.contains(told) && wynik.blad.contains(QStringLiteral("Plik pozostał bez zmian")),
                 qPrintable(wynik.blad));
        QCOMPARE(bytes(path), content);
        QCOMPARE(filesIn(folder.dataDir()), QStringList{QStringLiteral("przDB.mdb")});
    }
}

void TestKonwersja::definitionCheckedAgainstItsVersion_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("told"); // lines of the report; none: converted without a question
    QTest::addColumn<int>("columns");      // kartoteka's columns of the version the file records

    // Renaming a column in kartoteka's definition reports it missing under the old name and
    // unexpected under the new one, against version 17's 55 columns.
    QTest::newRow("column renamed: kwota_money")
        << smallWith([](QByteArray& b) { rename(b, kKartoteka, QStringLiteral("kwota_money"), QStringLiteral("kwota_monez")); })
        << QStringList{QStringLiteral("kartoteka (przelewy): odczytano 8 z 8 wierszy"),
                       QStringLiteral("  kolumna kwota_money: oczekiwano: kwota (typ Waluta); w pliku: brak kolumny"),
                       QStringLiteral("  kolumna kwota_monez: oczekiwano: brak tej kolumny (wersja 17 bazy jej nie ma); "
                                      "w pliku: kwota (typ Waluta)")} << 55;
    QTest::newRow("column renamed: dost_konto")
        << smallWith([](QByteArray& b) { rename(b, kKartoteka, QStringLiteral("dost_konto"), QStringLiteral("xost_konto")); })
        << QStringList{QStringLiteral("  kolumna dost_konto: oczekiwano: tekst; w pliku: brak kolumny"),
                       QStringLiteral("  kolumna xost_konto: oczekiwano: brak tej kolumny (wersja 17 bazy jej nie ma); "
                                      "w pliku: tekst")} << 55;
    // The first byte of column 12's entry is its type, so changing it reports a type mismatch for
    // kwota_money.
    QTest::newRow("column of another type: kwota_money a Long")
        << smallWith([](QByteArray& b) { b[columnEntry(12)] = char(0x04); })
        << QStringList{QStringLiteral("  kolumna kwota_money: oczekiwano: kwota (typ Waluta); w pliku: liczba całkowita")} << 55;
    // Offset 21 of column 9's entry holds its place in the fixed part. 77 puts its 8 bytes at
    // 77–84, past the fixed part.
    QTest::newRow("stored place moved past the fixed part: data")
        << smallWith([](QByteArray& b) { putLe16(b, columnEntry(9) + 21, 77); })
        << QStringList{QStringLiteral("  kolumna data: oczekiwano: dane w stałej części wiersza; w pliku: bajty 77–84 wiersza, "
                                      "poza nią")} << 55;
    // 4 puts the 8 bytes at 4–11, over two other columns.
    QTest::newRow("stored place moved over other columns: data")
        << smallWith([](QByteArray& b) { putLe16(b, columnEntry(9) + 21, 4); })
        << QStringList{QStringLiteral("  kolumna data: oczekiwano: własne miejsce w wierszu; w pliku: bajty 4–11 wiersza, "
                                      "te same co kolumny id_kontrah, id_my")} << 55;
    // Entries 0 to 54 are overwritten by a fixed-seed generator, so the garbling is the same on
    // every run; no row of kartoteka can then be read.
    QTest::newRow("column definitions garbled") << smallWith([](QByteArray& b) {
        quint32 x = 1;
        for (qsizetype i = columnEntry(0); i < columnEntry(55); ++i) {
            x = (x * 1103515245u + 12345u) & 0x7fffffffu;
            b[i] = char((x >> 16) & 0xff);
        }
    }) << QStringList{QStringLiteral("kartoteka (przelewy): odczytano 0 z 8 wierszy; pominięto strony pliku nr 72, 74"),
                      QStringLiteral("  … (wszystkich uszkodzonych kolumn: ")} << 55;
    // Renaming a table on the catalog page makes the program's table missing from the file.
    QTest::newRow("table renamed in the catalog")
        << smallWith([](QByteArray& b) { rename(b, 14 * kPage, QStringLiteral("tb_slowtyt"), QStringLiteral("tb_slowtyx")); })
        << QStringList{QStringLiteral("tb_slowtyt: brak tabeli w pliku")} << 55;
    // The same columns are what the file lacks when its version says more steps ran.
    QTest::newRow("version 48 recorded on a file of 17")
        << smallWith([](QByteArray& b) { b[27 * kPage + 4091] = char(48); })
        << QStringList{QStringLiteral("  kolumna data_dodania: oczekiwano: data i godzina; w pliku: brak kolumny"),
                       QStringLiteral("  … (wszystkich uszkodzonych kolumn: 12)"),
                       QStringLiteral("tb_uzytkownicy: brak tabeli w pliku"), QStringLiteral("tb_rachbank_my: brak tabeli w pliku")} << 67;
    // A stale page map naming the file's header and two table definitions as tb_verdb's:
    // no row is lost, and nothing is asked.
    QTest::newRow("page map naming pages of other kinds")
        << smallWith([](QByteArray& b) { b[28 * kPage + 4] = char(0x0d); }) << QStringList{} << 55;
}

void TestKonwersja::definitionCheckedAgainstItsVersion()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, told);
    QFETCH(int, columns);

    TestProgramFolder tpf;
    const ProgramFolder folder(tpf.root());
    const QString path = folder.defaultDatabasePath();
    QVERIFY(writeBytes(path, content));
    QStringList asked;
    // Builds a callback that records each report and returns a fixed answer. asked is captured by
    // reference, so the test sees every report.
    const auto answer = [&](bool yes) {
        return [&asked, yes](const QList<AccessTableRead>& niepelne) {
            asked << opis_niepelnych_tabel(niepelne);
            return yes;
        };
    };

    // Only rows that expect a report are refused first, to show that a refusal leaves everything
    // as it was.
    if (!told.isEmpty()) {
        // "Nie": the file stays as it was, nothing beside it.
        const WynikKonwersji refused = przeksztalc_baze_access(path, nazwa_kopii_zapasowej(path), answer(false));
        QVERIFY(!refused.ok && refused.przerwano);
        QCOMPARE(asked.size(), 1);
        const QStringList lines = asked.first().split(u'\n');
        // Each expected line need only begin some reported line, so the tail of that line may
        // vary.
        for (const QString& line : told)
            QVERIFY2(std::any_of(lines.cbegin(), lines.cend(), [&](const QString& l) { return l.startsWith(line); }),
                     qPrintable(QStringLiteral("%1\nnot in:\n%2").arg(line, asked.first())));
        QCOMPARE(bytes(path), content);
        QCOMPARE(filesIn(folder.dataDir()), QStringList{QStringLiteral("przDB.mdb")});
        asked.clear();
    }

    // A fresh backup name is taken after the refusal. Accepting must convert and ask exactly once,
    // or never when no report is expected.
    const QString kopia = nazwa_kopii_zapasowej(path);
    const WynikKonwersji accepted = przeksztalc_baze_access(path, kopia, answer(true));
    QVERIFY2(accepted.ok, qPrintable(accepted.blad));
    QCOMPARE(asked.size(), told.isEmpty() ? 0 : 1);
    QCOMPARE(bytes(kopia), content);

    // Whatever the file's definition said, kartoteka has the program's types and key.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("shape"));
    db.setDatabaseName(path);
    QVERIFY(db.open());
    const QList<schema::TableInfo> tables = schema::describeDatabase(db);
    db.close();
    // The handle is released before removeDatabase, so the connection is no longer in use.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("shape"));
    const auto kartoteka = std::find_if(tables.cbegin(), tables.cend(), [](const schema::TableInfo& t) { return t.name == u"kartoteka"; });
    QVERIFY(kartoteka != tables.cend());
    const schema::Table* program = schema::table(QStringLiteral("kartoteka"));
    QStringList keys;
    int known = 0;
    // Each column the program knows must have the program's engine type, and nr_id must be the
    // only primary key.
    for (const schema::ColumnInfo& c : kartoteka->columns) {
        if (c.primaryKey)
            keys << c.name;
        if (const schema::Column* pc = program->column(c.name)) {
            ++known;
            QVERIFY2(c.type == schema::engineType(pc->type), qPrintable(c.name + u' ' + c.type));
        }
    }
    QCOMPARE(keys, QStringList{QStringLiteral("nr_id")});
    QCOMPARE(known, columns); // those the file lacked too
}

BLANKOR_TEST_MAIN(TestKonwersja)
#include "tst_konwersja.moc"
