// AccessFile on the real Access files in the shared fixtures (read only) and on broken copies
// of them made per test.
#include "testsupport.h"

#include "legacy/accessfile.h"
#include "legacy/jet4text.h"

#include <QRandomGenerator>

// Registers the column type enum with Qt's meta-type system so that
// QTest::addColumn<AccessColumn::Type> and QFETCH can carry it through a data row;
// columnTypes_data depends on it.
Q_DECLARE_METATYPE(AccessColumn::Type)

namespace {

// BLANKOR_FIXTURES_DIR is a string literal, so it joins with the "/legacy/" literal at compile
// time; the result is an absolute path to one shared fixture.
QString fixture(const QString& name)
{
    return QStringLiteral(BLANKOR_FIXTURES_DIR "/legacy/") + name;
}

// Gives the fixture's whole content, or an empty array when it cannot be opened. The data
// functions that damage copies first compare the size with the known length, so a missing fixture
// fails there rather than producing odd rows.
QByteArray fixtureBytes(const QString& name)
{
    QFile f(fixture(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns null when the file is refused, after logging the name and the reason, so the QVERIFY(db)
// at the call site has the cause next to it in the output.
std::unique_ptr<AccessFile> openFixture(const QString& name)
{
    QString error;
    auto file = AccessFile::open(fixture(name), &error);
    if (!file)
        qWarning() << name << error;
    return file;
}

// The row whose key column holds `key`, or an empty list.
QVariantList rowByKey(const AccessFile& file, const QString& table, const QString& keyColumn, qint64 key)
{
    // Looked up once before the read, since every row passed to the callback lists its cells in
    // column order.
    const int keyAt = file.columnIndex(table, keyColumn);
    QVariantList found;
    // The callback's return value steers the read: true asks for the next row, false stops it.
    // Stopping at the first match leaves that row in found. When no row matches, found stays
    // empty, and values() then fails on its row size comparison.
    file.readRows(table, [&](const QVariantList& row) {
        if (row.at(keyAt).toLongLong() != key)
            return true;
        found = row;
        return false;
    });
    return found;
}

// Dereferences the parsed value without a check, so every text passed here must be an amount
// Money::parse accepts.
Money amount(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// Parses only the fixed "yyyy-MM-dd HH:mm:ss" form. Any other text gives an invalid QDateTime,
// which would never equal a value read from a file.
QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Page n starts at byte n * kPage, so the page numbers below become byte offsets by that product,
// for example 465 * 4096 = 1904640.
constexpr int kPage = 4096; // every fixture is Jet 4

// Where the large 2010 fixture keeps what the damage below hits (the fixture never changes).
constexpr quint32 kTransfersDefinition = 29;
constexpr quint32 kTransfersMap = 365;
constexpr quint32 kTransfersDataPage = 465; // holds 5 transfers
constexpr quint32 kContractorsDataPage = 122; // holds 7 contractors
// These two offsets count from the start of the definition page, so the byte changed is
// kTransfersDefinition * kPage plus the offset.
constexpr int kRowCountAt = 16;  // in a table definition
constexpr int kPageMapAt = 0x37; // the row of the definition's page map

// Writes value little-endian into the four bytes starting at `at`, which must already exist. For
// example, 12000 is 0x2EE0 and is stored as E0 2E 00 00.
void putLe32(QByteArray& bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i));
}

} // namespace

// Each *_data slot fills a table of rows that QTest hands, one row at a time, to the slot of the
// same name without the suffix. Every test opens its own AccessFile, so no reader state carries
// over between tests.
class TestAccessFile : public QObject {
    Q_OBJECT

private slots:
    void tablesAndRowCounts_data();
    void tablesAndRowCounts();
    void notPrzDbFileOpens();
    void columnTypes_data();
    void columnTypes();
    void namesIgnoreLetterCase();
    void primaryKeys_data();
    void primaryKeys();
    void values_data();
    void values();
    void emptyTextAndNullAlike_data();
    void emptyTextAndNullAlike();
    void largeFileAmountsAndCounts();
    void readingStopsWhenAsked();
    void jet4Text_data();
    void jet4Text();
    void cellsAsRows_data();
    void cellsAsRows();
    void unknownTableAndNestedRead();
    void recognisesAccessByFirstBytes_data();
    void recognisesAccessByFirstBytes();
    void refusesBrokenFiles_data();
    void refusesBrokenFiles();
    void damagedTableDefinitionsNeverCrash();
    void damagedPagesAreCounted_data();
    void damagedPagesAreCounted();
};

// The table names are compared as a list, so they must appear in the order tables() reports them.
// rows pairs with tables by index.
void TestAccessFile::tablesAndRowCounts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<QList<qint64>>("rows");

    // Both 2010 fixtures have these twelve tables in this order; only the row counts differ.
    const QStringList v2010 = { "tb_verdb", "kartoteka", "kontrach", "my", "waluty", "symbolformularzaus",
                                "konta_zus", "opis_znacznikow", "tb_profilexp", "tb_slowtyt", "tb_kanaltree", "tb_key" };
    QTest::newRow("1.2") << "v12_przelewy.mdb" << QStringList { "kontrach", "my" } << QList<qint64> { 5, 2 };
    QTest::newRow("2010") << "v2010_przDb.mdb" << v2010 << QList<qint64> { 1, 8, 4, 2, 3, 3, 4, 40, 1, 2, 3, 3 };
    QTest::newRow("2010 large") << "v2010_large_przDb.mdb" << v2010
                                << QList<qint64> { 1, 10000, 2000, 5, 3, 3, 4, 40, 1, 2, 5, 3 };
    // A sound file with one table and no rows: every count, from the definition to the rows read,
    // must be zero.
    QTest::newRow("not przDB") << "empty_not_przdb.mdb" << QStringList { "foo" } << QList<qint64> { 0 };
}

void TestAccessFile::tablesAndRowCounts()
{
    QFETCH(QString, file);
    QFETCH(QStringList, tables);
    QFETCH(QList<qint64>, rows);

    auto db = openFixture(file);
    QVERIFY(db);
    QCOMPARE(db->tables(), tables);
    for (int i = 0; i < tables.size(); ++i) {
        QString error;
        AccessTableRead check;
        // rowCount fills both out parameters: an error text, which stays empty on success, and the
        // per-table account of what the definition declared, what the pages hold and what was
        // read.
        QCOMPARE(db->rowCount(tables.at(i), &error, &check), rows.at(i));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A sound file reads whole: its definitions and its pages agree with the rows read.
        QCOMPARE(check.table, tables.at(i));
        QCOMPARE(check.declared, rows.at(i));
        QCOMPARE(check.stored, rows.at(i));
        QCOMPARE(check.read, rows.at(i));
        // An empty skippedPages list together with equal counts is what complete() is expected to
        // accept.
        QCOMPARE(check.skippedPages, QList<quint32>());
        QVERIFY(check.complete());
    }
}

// The file opens although it holds no known table. readRows still reports success, and the
// callback is never called for the zero rows.
void TestAccessFile::notPrzDbFileOpens()
{
    // A sound Access file that simply holds none of the program's tables: telling it apart is
    // the caller's business, by its tables.
    auto db = openFixture("empty_not_przdb.mdb");
    QVERIFY(db);
    QVERIFY(!db->hasTable("kartoteka"));
    QVERIFY(!db->hasTable("tb_verdb"));
    QCOMPARE(db->columns("foo").size(), 1);
    QCOMPARE(db->columns("foo").first().name, QStringLiteral("id"));
    QCOMPARE(db->columns("foo").first().type, AccessColumn::Type::Integer);
    // primaryKey returns an empty optional when the table has no key, rather than an empty list.
    QVERIFY(!db->primaryKey("foo"));
    int calls = 0;
    QVERIFY(db->readRows("foo", [&](const QVariantList&) { ++calls; return true; }));
    QCOMPARE(calls, 0);
}

// size is the value columns() reports: 4, 8 or 1 for the fixed-width types, the declared length
// for Text, and 0 for Memo. columnCount checks that the whole column list was read, not just the
// one column.
void TestAccessFile::columnTypes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("columnCount");
    QTest::addColumn<QString>("column");
    QTest::addColumn<AccessColumn::Type>("type");
    QTest::addColumn<int>("size");

    using T = AccessColumn::Type;
    const QString v12 = "v12_przelewy.mdb", v2010 = "v2010_przDb.mdb";
    QTest::newRow("Long Integer") << v12 << "kontrach" << 49 << "ID1" << T::Integer << 4;
    QTest::newRow("Currency") << v12 << "kontrach" << 49 << "rabat" << T::Currency << 8;
    QTest::newRow("Memo") << v12 << "kontrach" << 49 << "notatki" << T::Memo << 0;
    QTest::newRow("Text(100)") << v12 << "kontrach" << 49 << "skrot" << T::Text << 100;
    // Text(255) must stay Text; only real Memo columns report Memo with size 0.
    QTest::newRow("Text(255) not Memo") << v12 << "my" << 46 << "mnotatki" << T::Text << 255;
    QTest::newRow("DateTime") << v2010 << "kartoteka" << 55 << "data1" << T::DateTime << 8;
    QTest::newRow("Byte") << v2010 << "kartoteka" << 55 << "rozliczony" << T::Byte << 1;
    QTest::newRow("Text(6)") << v2010 << "kartoteka" << 55 << "dost_adres_kodp" << T::Text << 6;
    QTest::newRow("Text(250)") << v2010 << "kartoteka" << 55 << "uwagi_tekst" << T::Text << 250;
    QTest::newRow("Text(1)") << v2010 << "tb_profilexp" << 19 << "prof_elixir0_septekstu" << T::Text << 1;
    // The 2010 contractors table has 52 columns against 49 in the 1.2 file, so each file's own
    // definition is read.
    QTest::newRow("2010 contractors") << v2010 << "kontrach" << 52 << "znacznik" << T::Integer << 4;
}

void TestAccessFile::columnTypes()
{
    QFETCH(QString, file);
    QFETCH(QString, table);
    QFETCH(int, columnCount);
    QFETCH(QString, column);
    QFETCH(AccessColumn::Type, type);
    QFETCH(int, size);

    auto db = openFixture(file);
    QVERIFY(db);
    const QList<AccessColumn> columns = db->columns(table);
    QCOMPARE(columns.size(), columnCount);
    // columnIndex indexes the list that columns() returns, so the entry at i must carry the same
    // name.
    const int i = db->columnIndex(table, column);
    QVERIFY(i >= 0);
    QCOMPARE(columns.at(i).name, column);
    QCOMPARE(columns.at(i).type, type);
    QCOMPARE(columns.at(i).size, size);
}

// Table and column names match whatever their letter case. id1 and ID are still two columns, at 0
// and 1, so case folding never merges different names.
void TestAccessFile::namesIgnoreLetterCase()
{
    auto db = openFixture("v2010_przDb.mdb");
    QVERIFY(db);
    QVERIFY(db->hasTable("KARTOTEKA"));
    QCOMPARE(db->columns("Tb_SlowTyt").size(), 5);
    QCOMPARE(db->columnIndex("kontrach", "id1"), 0);
    QCOMPARE(db->columnIndex("kontrach", "ID"), 1);
    QCOMPARE(db->columnIndex("KONTRACH", "w_BANKU1"), db->columnIndex("kontrach", "W_banku1"));
    QCOMPARE(db->columnIndex("kontrach", "nosuchcolumn"), -1);
    QCOMPARE(db->rowCount("KARTOTEKA"), 8);
}

// An unknown table gives an empty optional, the same as a table without a key, not an error.
void TestAccessFile::primaryKeys_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    QTest::addColumn<std::optional<QStringList>>("key");

    const std::optional<QStringList> none;
    QTest::newRow("transfers") << "v2010_przDb.mdb" << "kartoteka" << std::optional(QStringList { "nr_id" });
    QTest::newRow("contractors") << "v2010_przDb.mdb" << "kontrach" << std::optional(QStringList { "ID1" });
    QTest::newRow("version") << "v2010_przDb.mdb" << "tb_verdb" << std::optional(QStringList { "ver_id" });
    QTest::newRow("own companies have none") << "v2010_przDb.mdb" << "my" << none;
    QTest::newRow("1.2 has none") << "v12_przelewy.mdb" << "kontrach" << none;
    QTest::newRow("unknown table") << "v2010_przDb.mdb" << "nosuchtable" << none;
}

void TestAccessFile::primaryKeys()
{
    QFETCH(QString, file);
    QFETCH(QString, table);
    QFETCH(std::optional<QStringList>, key);

    auto db = openFixture(file);
    QVERIFY(db);
    QCOMPARE(db->primaryKey(table), key);
}

// Each row locates one record by its key column, then reads one cell. expected carries its exact
// type, because values() compares meta-types before values.
void TestAccessFile::values_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("keyColumn");
    QTest::addColumn<qint64>("key");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("expected");

    const QString v12 = "v12_przelewy.mdb", v2010 = "v2010_przDb.mdb";
    // Wraps Money in a QVariant, so the expected meta-type is Money and not a number or a string.
    auto money = [](const char* text) { return QVariant::fromValue(amount(text)); };

    // Polish letters, upper and lower case, in compressed-unicode text and memo.
    QTest::newRow("memo, lower-case letters") << v12 << "kontrach" << "ID1" << 101LL << "notatki"
                                              << QVariant(QStringLiteral("Stały dostawca. Zażółć gęślą jaźń."));
    QTest::newRow("memo, upper-case letters and en dash")
        << v12 << "kontrach" << "ID1" << 205LL << "notatki"
        << QVariant(QStringLiteral("ZAŻÓŁĆ GĘŚLĄ JAŹŃ – domyślny jest drugi rachunek."));
    QTest::newRow("text, upper-case letters") << v2010 << "kartoteka" << "nr_id" << 40LL << "tytulem"
                                              << QVariant(QStringLiteral("FV ŻÓŁW/ĘĄ/2016 ZAŻÓŁĆ GĘŚLĄ JAŹŃ"));
    QTest::newRow("text, lower-case letters") << v2010 << "kartoteka" << "nr_id" << 40LL << "tytulemcd"
                                              << QVariant(QStringLiteral("zażółć gęślą jaźń"));
    QTest::newRow("apostrophe") << v12 << "kontrach" << "ID1" << 102LL << "nazwa"
                                << QVariant(QStringLiteral("Kowalski i S'ka Sp. j."));
    QTest::newRow("apostrophe, en dash, letters") << v2010 << "kartoteka" << "nr_id" << 11LL << "tytulem"
                                                  << QVariant(QStringLiteral("Zwrot nadpłaty – część 1/2 dla Kowalski i S'ka"));
    QTest::newRow("quoted apostrophes") << v2010 << "kartoteka" << "nr_id" << 11LL << "tytulemcd"
                                        << QVariant(QStringLiteral("wg noty 'KS/06/2011'"));
    QTest::newRow("double quote") << v2010 << "tb_profilexp" << "prof_id" << 1LL << "prof_elixir0_septekstu"
                                  << QVariant(QStringLiteral("\""));
    QTest::newRow("backslashes") << v2010 << "tb_profilexp" << "prof_id" << 1LL << "prof_katalog_out"
                                 << QVariant(QStringLiteral("C:\\Dane\\Eksport"));
    QTest::newRow("trailing space kept") << v2010 << "tb_slowtyt" << "slow_id" << 2LL << "slow_tytulemcd"
                                         << QVariant(QStringLiteral("za miesiąc "));
    QTest::newRow("account digits stay text") << v2010 << "kartoteka" << "nr_id" << 40LL << "dost_konto"
                                              << QVariant(QStringLiteral("31105014451000002345678901"));

    // Currency exactly, never through a double.
    QTest::newRow("2^31-1 grosze") << v2010 << "kartoteka" << "nr_id" << 12LL << "kwota_money" << money("21474836.47");
    QTest::newRow("7 grosze") << v2010 << "kartoteka" << "nr_id" << 11LL << "kwota_money" << money("0.07");
    QTest::newRow("99999.99") << v2010 << "kartoteka" << "nr_id" << 40LL << "kwota_money" << money("99999.99");
    // Currency keeps four decimal places, so a value such as 2.5 reads exactly as stored.
    QTest::newRow("four places") << v12 << "kontrach" << "ID1" << 205LL << "rabat" << money("2.5");
    // A stored zero is a Money value, while the NULL rows below expect an invalid QVariant; the
    // two must not be confused.
    QTest::newRow("stored zero") << v12 << "kontrach" << "ID1" << 102LL << "rabat" << money("0");
    QTest::newRow("NULL currency") << v12 << "kontrach" << "ID1" << 412LL << "rabat" << QVariant();
    QTest::newRow("NULL currency, 2010") << v2010 << "kartoteka" << "nr_id" << 31LL << "kwota_rozliczenia" << QVariant();
    // kwota is a text column, so the decimal comma and all digits come back as text and are never
    // parsed as an amount.
    QTest::newRow("amount as text") << v2010 << "kartoteka" << "nr_id" << 12LL << "kwota"
                                    << QVariant(QStringLiteral("21474836,47"));

    // A date stored without a time still reads as a QDateTime, at 00:00:00, not as a QDate.
    QTest::newRow("midnight") << v2010 << "kartoteka" << "nr_id" << 10LL << "data" << QVariant(at("2010-01-15 00:00:00"));
    QTest::newRow("time of day") << v2010 << "kartoteka" << "nr_id" << 23LL << "data1" << QVariant(at("2014-03-15 14:37:21"));
    QTest::newRow("NULL date") << v2010 << "kartoteka" << "nr_id" << 31LL << "data1" << QVariant();
    QTest::newRow("settings date") << v2010 << "tb_profilexp" << "prof_id" << 1LL << "prof_data_do_wczytania"
                                   << QVariant(at("2016-01-04 00:00:00"));

    QTest::newRow("Byte") << v2010 << "kartoteka" << "nr_id" << 17LL << "rozliczony" << QVariant(1);
    QTest::newRow("Byte zero") << v2010 << "kartoteka" << "nr_id" << 11LL << "rozliczony" << QVariant(0);
    // A signed Long keeps its sign: -1 must not come back as a large unsigned number.
    QTest::newRow("negative Long") << v2010 << "tb_kanaltree" << "kanal_id" << 1LL << "kanal_parent" << QVariant(-1);
    // ID1 is the key, and id is a separate column in the same table, with its own value 5 in
    // record 412.
    QTest::newRow("id is not ID1") << v12 << "kontrach" << "ID1" << 412LL << "id" << QVariant(5);
}

void TestAccessFile::values()
{
    QFETCH(QString, file);
    QFETCH(QString, table);
    QFETCH(QString, keyColumn);
    QFETCH(qint64, key);
    QFETCH(QString, column);
    QFETCH(QVariant, expected);

    auto db = openFixture(file);
    QVERIFY(db);
    const QVariantList row = rowByKey(*db, table, keyColumn, key);
    QCOMPARE(row.size(), db->columns(table).size());
    const QVariant actual = row.at(db->columnIndex(table, column));
    // QVariant equality can match across numeric types, so the meta-type comparison keeps, say, an
    // int from passing for a Money or a qlonglong.
    QCOMPARE(actual.metaType(), expected.metaType());
    QCOMPARE(actual.isNull(), expected.isNull());
    QCOMPARE(actual, expected);
}

// emptyKey names a record whose column holds empty text; nullKey names one whose column is NULL.
void TestAccessFile::emptyTextAndNullAlike_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("keyColumn");
    QTest::addColumn<qint64>("emptyKey");
    QTest::addColumn<qint64>("nullKey");
    QTest::addColumn<QString>("column");

    QTest::newRow("flat number") << "v12_przelewy.mdb" << "kontrach" << "ID1" << 205LL << 412LL << "numerMieszk";
    QTest::newRow("second bank") << "v12_przelewy.mdb" << "kontrach" << "ID1" << 101LL << 412LL << "W_banku2";
    QTest::newRow("remarks") << "v2010_przDb.mdb" << "kartoteka" << "nr_id" << 10LL << 31LL << "uwagi";
    QTest::newRow("bank number") << "v2010_przDb.mdb" << "kartoteka" << "nr_id" << 10LL << 31LL << "my_lk";
}

void TestAccessFile::emptyTextAndNullAlike()
{
    QFETCH(QString, file);
    QFETCH(QString, table);
    QFETCH(QString, keyColumn);
    QFETCH(qint64, emptyKey);
    QFETCH(qint64, nullKey);
    QFETCH(QString, column);

    auto db = openFixture(file);
    QVERIFY(db);
    const int i = db->columnIndex(table, column);
    // value(i) returns an invalid QVariant for a missing row, and that fails the meta-type check
    // in the loop.
    const QVariant empty = rowByKey(*db, table, keyColumn, emptyKey).value(i);
    const QVariant null = rowByKey(*db, table, keyColumn, nullKey).value(i);
    for (const QVariant& v : { empty, null }) {
        QCOMPARE(v.metaType(), QMetaType::fromType<QString>());
        QVERIFY(v.toString().isEmpty());
        // A null QString would be bound as SQL NULL by Qt SQL; the same empty text each time.
        QVERIFY(!v.toString().isNull());
    }
    // Both cases must reach callers as one and the same value: a non-null, empty QString.
    QCOMPARE(empty, null);
}

// Adds up all 10000 transfers of the large fixture in one pass. perKind and count are indexed by
// the kind column, so every kind must be 0, 1 or 2.
void TestAccessFile::largeFileAmountsAndCounts()
{
    auto db = openFixture("v2010_large_przDb.mdb");
    QVERIFY(db);
    const int kind = db->columnIndex("kartoteka", "rodzaj_przelewu");
    const int money = db->columnIndex("kartoteka", "kwota_money");
    const int id = db->columnIndex("kartoteka", "nr_id");
    const int date = db->columnIndex("kartoteka", "data");
    Money total, perKind[3];
    int count[3] = {};
    qint64 idSum = 0;
    // A start value the smallest amount is expected to fall below; the read must bring it down to
    // 0.01.
    Money smallest = Money::fromUnits(1000000);
    qint64 smallestId = 0;
    // Both start invalid, so the first row read sets them through the isValid checks.
    QDateTime first, last;
    QVERIFY(db->readRows("kartoteka", [&](const QVariantList& row) {
        const Money m = row.at(money).value<Money>();
        const int k = row.at(kind).toInt();
        total += m;
        perKind[k] += m;
        ++count[k];
        idSum += row.at(id).toLongLong();
        if (m < smallest) {
            smallest = m;
            smallestId = row.at(id).toLongLong();
        }
        const QDateTime when = row.at(date).toDateTime();
        if (!first.isValid() || when < first)
            first = when;
        if (!last.isValid() || when > last)
            last = when;
        return true;
    }));
    // Checked by sum: 137309837.72 + 19948686.56 + 11070017.67 = 168328541.95, which matches the
    // per-kind totals below.
    QCOMPARE(total, amount("168328541.95"));
    // 8108 + 1162 + 730 = 10000, so every row has one of the three kinds.
    QCOMPARE(count[0], 8108);
    QCOMPARE(count[1], 1162);
    QCOMPARE(count[2], 730);
    QCOMPARE(perKind[0], amount("137309837.72"));
    QCOMPARE(perKind[1], amount("19948686.56"));
    QCOMPARE(perKind[2], amount("11070017.67"));
    // 10000 * 10001 / 2 = 50005000, the sum of the ids 1 to 10000.
    QCOMPARE(idSum, 10000LL * 10001 / 2);
    QCOMPARE(smallest, amount("0.01"));
    QCOMPARE(smallestId, 4119);
    QVERIFY(first >= at("2010-01-01 00:00:00"));
    QVERIFY(last <= at("2016-12-31 00:00:00"));
}

// The callback returns true after calls 1 and 2 and false after call 3, so exactly three rows are
// seen. A read stopped by its callback still returns true.
void TestAccessFile::readingStopsWhenAsked()
{
    auto db = openFixture("v2010_large_przDb.mdb");
    QVERIFY(db);
    int calls = 0;
    QVERIFY(db->readRows("kartoteka", [&](const QVariantList&) { return ++calls < 3; }));
    QCOMPARE(calls, 3);
    // The next read starts again from the first row.
    QVariant firstId;
    // A second read after a stopped one must start again at the first row, whose id is 1, and not
    // at row 4.
    QVERIFY(db->readRows("kartoteka", [&](const QVariantList& row) { firstId = row.first(); return false; }));
    QCOMPARE(firstId, QVariant(1));
}

// An unknown table makes readRows return false with a message naming the table, and makes rowCount
// return -1.
void TestAccessFile::unknownTableAndNestedRead()
{
    auto db = openFixture("v2010_przDb.mdb");
    QVERIFY(db);
    QString error;
    QVERIFY(!db->readRows("nosuchtable", [](const QVariantList&) { return true; }, &error));
    QCOMPARE(error, QStringLiteral("Brak tabeli nosuchtable w bazie danych Access."));
    QCOMPARE(db->rowCount("nosuchtable"), -1);

    // A read inside a read is refused, and the outer read goes on undisturbed.
    int outer = 0;
    bool innerResult = true;
    QString innerError;
    QVERIFY(db->readRows("kartoteka", [&](const QVariantList&) {
        // Started inside the outer callback, so it must fail with an error text rather than
        // disturb the outer read's position.
        if (outer++ == 0)
            innerResult = db->readRows("waluty", [](const QVariantList&) { return true; }, &innerError);
        return true;
    }));
    // 8 is the full row count of kartoteka in this fixture, so the refused inner read cost the
    // outer read no rows.
    QCOMPARE(outer, 8);
    QVERIFY(!innerResult);
    QVERIFY(!innerError.isEmpty());
    // A separate read after the refused one works, so the refusal left no state behind.
    QCOMPARE(db->rowCount("waluty"), 3);
}

// isAccessFile decides by the first bytes alone, so the header page alone counts as Access, while
// the same name text at the very start of a file does not.
void TestAccessFile::recognisesAccessByFirstBytes_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("access");

    const QByteArray jet = fixtureBytes("v12_przelewy.mdb");
    QTest::newRow("Jet 4 file") << jet << true;
    QTest::newRow("header only") << jet.left(kPage) << true;
    // The explicit length keeps the embedded zero bytes; without it, the array would stop at the
    // first zero.
    QTest::newRow("ACE") << QByteArray("\x00\x01\x00\x00Standard ACE DB\x00", 20) << true;
    QTest::newRow("SQLite") << QByteArray("SQLite format 3\x00", 16) << false;
    QTest::newRow("text") << QByteArray("Standard Jet DB\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestAccessFile::recognisesAccessByFirstBytes()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, access);

    // Each row writes its bytes to the same relative path inside a new TestProgramFolder, so no
    // row sees another row's file.
    TestProgramFolder folder;
    QFile f(folder.path("data/przDB.mdb"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    QCOMPARE(isAccessFile(f.fileName()), access);
}

void TestAccessFile::refusesBrokenFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");

    const QString notAccess = QStringLiteral("Plik nie jest bazą danych Access.");
    const QString damaged = QStringLiteral("Plik bazy danych Access jest uszkodzony.");
    const QByteArray v2010 = fixtureBytes("v2010_przDb.mdb");
    // The offsets below assume this exact fixture; the size comparison stops the rows from being
    // built from a missing or different file.
    QVERIFY(v2010.size() == 323584);

    // A valid header page followed by 40 pages of random bytes. The fixed seed gives the same
    // bytes on every run. The same generator then goes on to garble the catalog page.
    QByteArray randomPages = v2010.left(kPage);
    QRandomGenerator random(2010);
    for (int i = 0; i < 40 * kPage; ++i)
        randomPages.append(char(random.bounded(256)));
    QByteArray catalogGarbled = v2010;
    // Page 2 is garbled from its second byte on. Its first byte, the one
    // damagedTableDefinitionsNeverCrash reads as the page type, is kept.
    for (int i = 2 * kPage + 1; i < 3 * kPage; ++i)
        catalogGarbled[i] = char(random.bounded(256));

    QTest::newRow("text file") << QByteArray("Przelewy 2010\nkwota;tytul\n") << notAccess;
    QTest::newRow("empty file") << QByteArray() << notAccess;
    // Padded with zeros to one full page, so the refusal comes from the content, not from the
    // size.
    QTest::newRow("SQLite file") << QByteArray("SQLite format 3\x00", 16).append(QByteArray(kPage - 16, '\0')) << notAccess;
    // 100000 is not a multiple of 4096 (24 pages end at 98304), and this gives the generic damaged
    // message.
    QTest::newRow("truncated mid-page") << v2010.left(100000) << damaged;
    QTest::newRow("truncated to the header page") << v2010.left(kPage) << damaged;
    // Cut short, a file loses the definitions of the tables made last, and says which.
    QTest::newRow("truncated at a page end")
        << v2010.left(20 * kPage)
        << "Plik bazy danych Access jest uszkodzony: definicja tabeli tb_verdb leży poza końcem pliku (plik jest niepełny).";
    QTest::newRow("large file truncated at a page end")
        << fixtureBytes("v2010_large_przDb.mdb").left(2000 * kPage)
        << "Plik bazy danych Access jest uszkodzony: definicja tabeli tb_key leży poza końcem pliku (plik jest niepełny).";
    QTest::newRow("random pages after a valid header") << randomPages << damaged;
    QTest::newRow("system catalog garbled") << catalogGarbled
                                            << "Plik bazy danych Access jest uszkodzony: nie można odczytać spisu tabel.";
    // A table missing from the list of tables would be lost without a word.
    QTest::newRow("zeroed page of the list of tables")
        << QByteArray(v2010).replace(14 * kPage, kPage, QByteArray(kPage, '\0'))
        << "Plik bazy danych Access jest uszkodzony: nie można odczytać spisu tabel.";
    // Changing one header byte to 0x7f is enough for the generic refusal.
    QTest::newRow("unknown format version") << QByteArray(v2010).replace(0x14, 1, "\x7f") << damaged;
}

// Each row also checks a path that does not exist, which has its own message distinct from the two
// refusals.
void TestAccessFile::refusesBrokenFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error);

    TestProgramFolder folder;
    QFile f(folder.path("data/przDB.mdb"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    QString actual;
    QVERIFY(!AccessFile::open(f.fileName(), &actual));
    QCOMPARE(actual, error);

    QVERIFY(!AccessFile::open(folder.path("data/missing.mdb"), &actual));
    QCOMPARE(actual, QStringLiteral("Nie można otworzyć pliku bazy danych Access."));
}

void TestAccessFile::damagedTableDefinitionsNeverCrash()
{
    // Garble the table definition pages (type 2) of a real file, one page a time, many ways:
    // open() either refuses the file or every row of it reads; nothing crashes.
    const QByteArray original = fixtureBytes("v2010_przDb.mdb");
    // Page types are taken from the first byte of each page from page 3 on. The 12 tables of this
    // fixture need at least 12 definition pages.
    QList<int> definitions;
    for (int page = 3; page < original.size() / kPage; ++page)
        if (original.at(page * kPage) == 0x02)
            definitions.append(page);
    QVERIFY(definitions.size() >= 12);

    TestProgramFolder folder;
    const QString path = folder.path("data/przDB.mdb");
    QRandomGenerator random(17);
    int refused = 0;
    // 120 rounds with seed 17 pick definition pages at random and alternate two kinds of damage.
    // Even rounds randomise the whole page except its type byte; odd rounds change four bytes
    // among offsets 8 to 63.
    for (int round = 0; round < 120; ++round) {
        QByteArray bytes = original;
        const int page = definitions.at(random.bounded(int(definitions.size())));
        if (round % 2 == 0) {
            for (int i = page * kPage + 1; i < (page + 1) * kPage; ++i)
                bytes[i] = char(random.bounded(256));
        } else {
            // The counts and map references sit in the first bytes of a definition.
            for (int n = 0; n < 4; ++n)
                bytes[page * kPage + 8 + random.bounded(56)] = char(random.bounded(256));
        }
        QFile f(path);
        // Truncate, because the same path is rewritten every round and nothing of an earlier
        // round's file may stay.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();

        QString error;
        auto db = AccessFile::open(path, &error);
        if (!db) {
            // Both the generic and the detailed damage messages begin with this prefix, so either
            // one is accepted.
            QVERIFY2(error.startsWith(QStringLiteral("Plik bazy danych Access jest uszkodzony")), qPrintable(error));
            ++refused;
            continue;
        }
        for (const QString& table : db->tables()) {
            AccessTableRead check;
            // The result is ignored on purpose: the round passes as long as reading every table
            // returns at all.
            db->readRows(table, [](const QVariantList&) { return true; }, nullptr, &check);
        }
    }
    // At least one refusal shows that the damage actually reaches open(), so the rounds are not
    // all harmless.
    QVERIFY(refused > 0);
}

void TestAccessFile::damagedPagesAreCounted_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("table");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<qint64>("read");
    QTest::addColumn<QList<quint32>>("skipped");

    const QByteArray large = fixtureBytes("v2010_large_przDb.mdb");
    // 9809920 / 4096 = 2395 pages, so beyondEnd is page 2400, which lies past the end of the file.
    QCOMPARE(large.size(), 9809920);
    auto zeroed = [&](quint32 page) { return QByteArray(large).replace(page * kPage, kPage, QByteArray(kPage, '\0')); };
    const quint32 beyondEnd = quint32(large.size() / kPage) + 5;

    // One zeroed data page loses its 5 transfers, 10000 - 5 = 9995, and is reported as the only
    // skipped page.
    QTest::newRow("zeroed data page of transfers") << zeroed(kTransfersDataPage) << "kartoteka" << 10000LL << 9995LL
                                                   << QList<quint32>{kTransfersDataPage};
    QTest::newRow("zeroed data page of contractors") << zeroed(kContractorsDataPage) << "kontrach" << 2000LL << 1993LL
                                                     << QList<quint32>{kContractorsDataPage};
    // libmdb finds no page at all then, and says nothing.
    QTest::newRow("zeroed page map") << zeroed(kTransfersMap) << "kartoteka" << 10000LL << 0LL
                                     << QList<quint32>{kTransfersMap};
    QByteArray rowPlaces = large;
    // The first row's place out of the page: it and the row whose end it marks are lost.
    rowPlaces.replace(kTransfersDataPage * kPage + 14, 2, QByteArray("\xff\x1f", 2));
    // Two rows lost, 10000 - 2 = 9998, both on the same data page.
    QTest::newRow("row place garbled") << rowPlaces << "kartoteka" << 10000LL << 9998LL
                                        << QList<quint32>{kTransfersDataPage};
    QByteArray rowCount = large;
    // The definition now declares 12000 rows while the pages still hold 10000. expected() follows
    // the 12000, and no page is skipped.
    putLe32(rowCount, kTransfersDefinition * kPage + kRowCountAt, 12000);
    QTest::newRow("row count in the definition") << rowCount << "kartoteka" << 12000LL << 10000LL << QList<quint32>{};
    QByteArray mapRow = large;
    // One changed byte of the definition's page map reference leaves only 1 of the 10000 rows
    // reachable, with no skipped page listed.
    mapRow[kTransfersDefinition * kPage + kPageMapAt] = 1;
    QTest::newRow("page map reference in the definition") << mapRow << "kartoteka" << 10000LL << 1LL << QList<quint32>{};
    // What a file cut short leaves of a table whose definition survived.
    QByteArray pastEnd = large;
    // Sets bit 2400 % 8 = 0 of byte 4 + 2400 / 8 = 304 in the transfers page map. The map then
    // claims page 2400, which has no bytes in the file; all 10000 rows still read, and that page
    // is listed as skipped.
    pastEnd[kTransfersMap * kPage + 4 + beyondEnd / 8] = char(pastEnd.at(kTransfersMap * kPage + 4 + beyondEnd / 8) | 1 << (beyondEnd % 8));
    QTest::newRow("page beyond the end of the file") << pastEnd << "kartoteka" << 10000LL << 10000LL
                                                     << QList<quint32>{beyondEnd};
}

void TestAccessFile::damagedPagesAreCounted()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, table);
    QFETCH(qint64, expected);
    QFETCH(qint64, read);
    QFETCH(QList<quint32>, skipped);

    // A plain temporary directory is enough here, because the file is only opened, never looked up
    // as a program folder.
    QTemporaryDir dir;
    const QString path = dir.filePath("przDb.mdb");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    QString error;
    auto db = AccessFile::open(path, &error);
    QVERIFY2(db, qPrintable(error));
    for (const QString& t : db->tables()) {
        AccessTableRead check;
        qint64 rows = 0;
        // The callback always returns true, so the whole table is read, and rows counts the rows
        // delivered, which must equal check.read.
        QVERIFY(db->readCells(t, [&](const AccessRow&) { return ++rows > 0; }, nullptr, &check));
        QCOMPARE(check.read, rows);
        if (t != table) {
            // Damage to one table must leave every other table complete.
            QVERIFY2(check.complete(), qPrintable(t));
            continue;
        }
        QCOMPARE(check.expected(), expected);
        QCOMPARE(check.read, read);
        QCOMPARE(check.skippedPages, skipped);
        QVERIFY(!check.complete());
        // The count alone says the same.
        AccessTableRead counted;
        // rowCount gives the same count and the same account without any callback.
        QCOMPARE(db->rowCount(t, nullptr, &counted), read);
        QCOMPARE(counted.expected(), expected);
        QCOMPARE(counted.skippedPages, skipped);
    }
}

void TestAccessFile::jet4Text_data()
{
    // Each stored value is given with its explicit length, since the bytes include zeros that
    // would otherwise end the array early.
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain UCS-2") << QByteArray("Z\0\x7c\x01\xf3\0\x42\x01", 8) << QStringLiteral("Zżół");
    QTest::newRow("compressed") << QByteArray("\xff\xfe" "Ala ma", 8) << QStringLiteral("Ala ma");
    QTest::newRow("compressed, a two-byte run between")
        << QByteArray("\xff\xfe" "Za\0\x7c\x01\xf3\0\x42\x01\x07\x01\0k", 15) << QStringLiteral("Zażółćk");
    QTest::newRow("odd byte left over") << QByteArray("\xff\xfe\0\x42\x01\x07", 6) << QStringLiteral("ł");
    QTest::newRow("plain, odd length") << QByteArray("A\0B", 3) << QStringLiteral("A");
    QTest::newRow("only the marker") << QByteArray("\xff\xfe", 2) << QString();
}

// utf8FromJet4Text takes raw bytes and a length and returns UTF-8, which is decoded back to a
// QString for the comparison.
void TestAccessFile::jet4Text()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, text);
    QCOMPARE(QString::fromUtf8(utf8FromJet4Text(reinterpret_cast<const unsigned char*>(stored.constData()),
                                                int(stored.size()))),
             text);
}

// One row per fixture, named after the file.
void TestAccessFile::cellsAsRows_data()
{
    QTest::addColumn<QString>("file");
    for (const char* name : {"v12_przelewy.mdb", "v2010_przDb.mdb"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// The copying reader gives every cell exactly as the row reader does: text as UTF-8 bytes,
// dates as day and time, the rest as values.
void TestAccessFile::cellsAsRows()
{
    // All rows are collected before readCells starts, because a read inside another read is
    // refused (see unknownTableAndNestedRead).
    QFETCH(QString, file);
    const auto db = openFixture(file);
    QVERIFY(db);
    int compared = 0;
    for (const QString& table : db->tables()) {
        QList<QVariantList> rows;
        QVERIFY(db->readRows(table, [&](const QVariantList& row) {
            rows << row;
            return true;
        }));
        const QList<AccessColumn> columns = db->columns(table);
        qsizetype n = 0;
        QVERIFY(db->readCells(table, [&](const AccessRow& cells) {
            // Cells and rows are paired by position, so both readers must deliver rows in the same
            // order.
            const QVariantList& row = rows.at(n++);
            // A size mismatch stops the read early; the count comparison after the read then
            // fails.
            if (cells.size() != row.size())
                return false;
            for (int c = 0; c < cells.size(); ++c) {
                const AccessColumn::Type type = columns.at(c).type;
                // A mismatch only logs a warning and is not counted. The final total comparison
                // turns any warning into a failure while still printing every bad cell.
                if (cells.value(c) != row.at(c))
                    qWarning() << table << columns.at(c).name << cells.value(c) << row.at(c);
                else if ((type == AccessColumn::Type::Text || type == AccessColumn::Type::Memo)
                         && cells.utf8(c) != row.at(c).toString().toUtf8())
                    qWarning() << table << columns.at(c).name << cells.utf8(c);
                else if (type == AccessColumn::Type::DateTime) {
                    QDate d;
                    QTime t;
                    const bool stored = cells.dateTime(c, &d, &t);
                    // Whether a date is present must agree with the row value's validity, and when
                    // it is present, day and time together must equal it.
                    if (stored != row.at(c).isValid() || (stored && QDateTime(d, t) != row.at(c).toDateTime()))
                        qWarning() << table << columns.at(c).name << d << t;
                    else
                        ++compared;
                } else
                    ++compared;
            }
            return true;
        }));
        QCOMPARE(n, rows.size());
    }
    // The expected total is columns times rows for each table. compared reaches it only if every
    // cell of every table matched.
    int cells = 0;
    for (const QString& table : db->tables())
        cells += int(db->columns(table).size() * db->rowCount(table));
    QCOMPARE(compared, cells);
}

BLANKOR_TEST_MAIN(TestAccessFile)
#include "tst_accessfile.moc"
