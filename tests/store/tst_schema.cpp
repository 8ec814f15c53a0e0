// The schema of version 48 as created by the program, the rows of a new database, how
// values are stored, and the Polish text comparison registered on every connection.
#include "testsupport.h"

#include "emptydb_support.h"

#include "domain/money.h"
#include "store/passwords.h"
#include "store/schema.h"
#include "store/sqliteengine.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

class TestSchema : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_conn = QStringLiteral("tst_schema");
    int m_copies = 0;

    QSqlDatabase db() const { return QSqlDatabase::database(m_conn, false); }

    // A fresh empty database on the test connection.
    void reopen()
    {
        QSqlDatabase d = db();
        d.close();
        const QString path = m_dir.filePath(QStringLiteral("db%1.mdb").arg(++m_copies));
        QVERIFY(copyEmptyDatabase(path));
        QString error;
        QVERIFY2(sqliteengine::open(d, path, sqliteengine::OpenMode::ExistingOnly, &error), qPrintable(error));
    }

    QVariant scalar(const QString& sql, const QVariantList& binds = {})
    {
        QSqlQuery q(db());
        q.prepare(sql);
        for (const QVariant& v : binds)
            q.addBindValue(sqliteengine::toEngineValue(v));
        if (!q.exec() || !q.next()) {
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
            return {};
        }
        return q.value(0);
    }

    QStringList column(const QString& sql)
    {
        QStringList out;
        QSqlQuery q(db());
        if (!q.exec(sql))
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    bool exec(const QString& sql, const QVariantList& binds = {})
    {
        QSqlQuery q(db());
        q.prepare(sql);
        for (const QVariant& v : binds)
            q.addBindValue(sqliteengine::toEngineValue(v));
        if (!q.exec()) {
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
            return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conn);
    }
    void init() { reopen(); }
    void cleanupTestCase()
    {
        db().close();
        QSqlDatabase::removeDatabase(m_conn);
    }

    void tablesOfVersion46()
    {
        const QList<schema::TableInfo> actual = schema::describeDatabase(db());
        QCOMPARE(actual.size(), 30);
        QCOMPARE(schema::tables().size(), 30);
        QCOMPARE(schema::schemaDifferences(actual, schema::describeSchema()), QStringList());
        int keyed = 0;
        for (const schema::TableInfo& t : actual) {
            for (const schema::ColumnInfo& c : t.columns)
                keyed += c.primaryKey ? 1 : 0;
        }
        // Every table but opis_znacznikow, tb_key, tb_licznik_nb and the two print tables.
        QCOMPARE(keyed, 25);
    }

    void columnCounts_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("count");
        QTest::newRow("kartoteka") << "kartoteka" << 67;
        QTest::newRow("kontrach") << "kontrach" << 63;
        QTest::newRow("my") << "my" << 46;
        QTest::newRow("tb_rachbank_my") << "tb_rachbank_my" << 17;
        QTest::newRow("tb_profilexp") << "tb_profilexp" << 20;
        QTest::newRow("tb_uzytkownicy") << "tb_uzytkownicy" << 11;
        QTest::newRow("tb_tow") << "tb_tow" << 20;
        QTest::newRow("tb_doksp") << "tb_doksp" << 24;
        QTest::newRow("tb_firma") << "tb_firma" << 24;
        QTest::newRow("prn_pos_fakt") << "prn_pos_fakt" << 23;
    }
    void columnCounts()
    {
        QFETCH(QString, table);
        QFETCH(int, count);
        QCOMPARE(column(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table)).size(), count);
    }

    void columns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("key");
        QTest::newRow("transfer key") << "kartoteka" << "nr_id" << "INTEGER" << true;
        QTest::newRow("transfer date") << "kartoteka" << "data" << "TEXT" << false;
        QTest::newRow("money") << "kartoteka" << "kwota_money" << "INTEGER" << false;
        QTest::newRow("byte") << "kartoteka" << "rozliczony" << "INTEGER" << false;
        QTest::newRow("audit stamp") << "kartoteka" << "data_dodania" << "TEXT" << false;
        QTest::newRow("last transfer column") << "kartoteka" << "zus_nrdecyzji" << "TEXT" << false;
        QTest::newRow("contractor key, any case") << "KONTRACH" << "id1" << "INTEGER" << true;
        QTest::newRow("upgrade-only column") << "kontrach" << "to_wyciac" << "TEXT" << false;
        QTest::newRow("default company") << "my" << "mdomyslnafirma" << "INTEGER" << false;
        QTest::newRow("memo") << "tb_uzytkownicy" << "uz_haslo" << "TEXT" << false;
        QTest::newRow("number") << "tb_doksp_pos" << "posf_towilosc" << "REAL" << false;
        QTest::newRow("goods categories") << "tb_ktg" << "KTG_ID" << "INTEGER" << true;
        QTest::newRow("no key: markers") << "opis_znacznikow" << "nr_znacznika" << "INTEGER" << false;
        QTest::newRow("no key: counters") << "tb_key" << "tb_nazwa" << "TEXT" << false;
        QTest::newRow("no key: print lines") << "prn_pos_fakt" << "fdruk_id" << "INTEGER" << false;
        QTest::newRow("version") << "tb_verdb" << "ver_id" << "INTEGER" << true;
    }
    void columns()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, type);
        QFETCH(bool, key);
        QSqlQuery q(db());
        QVERIFY(q.exec(QStringLiteral("SELECT type, pk FROM pragma_table_info('%1') WHERE name = '%2' COLLATE NOCASE")
                           .arg(table, column)));
        QVERIFY2(q.next(), "no such column");
        QCOMPARE(q.value(0).toString(), type);
        QCOMPARE(q.value(1).toInt() > 0, key);
    }

    // '0123' must come back as '0123' from every text, memo and date column: a declared
    // type with numeric affinity would turn it into 123.
    void textColumnsKeepDigitStrings()
    {
        for (const schema::Table& t : schema::tables()) {
            QStringList names, marks, textual;
            QVariantList values;
            for (const schema::Column& c : t.columns) {
                names << c.name;
                marks << QStringLiteral("?");
                const bool isText = c.type == schema::ColumnType::Text || c.type == schema::ColumnType::Memo
                    || c.type == schema::ColumnType::Date || c.type == schema::ColumnType::DateTime;
                values << (isText ? QVariant(QStringLiteral("0123")) : QVariant(c.key ? 777 : 0));
                if (isText)
                    textual << c.name;
            }
            QVERIFY(exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t.name, names.join(u','), marks.join(u',')),
                         values));
            for (const QString& c : textual) {
                QSqlQuery q(db());
                QVERIFY(q.exec(QStringLiteral("SELECT typeof(%1), %1 FROM %2 WHERE rowid = last_insert_rowid()").arg(c, t.name)));
                QVERIFY(q.next());
                QVERIFY2(q.value(0).toString() == u"text" && q.value(1).toString() == u"0123",
                         qPrintable(t.name + u'.' + c));
            }
        }
    }

    void initialRows()
    {
        QCOMPARE(column(QStringLiteral("SELECT ver_id || ',' || ver_nbint FROM tb_verdb")), QStringList{"1,50"});

        QSqlQuery q(db());
        QVERIFY(q.exec(QStringLiteral("SELECT uz_id, uz_login, uz_aktywny, uz_haslo, uz_imie IS NULL FROM tb_uzytkownicy")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toString(), QStringLiteral("Admin"));
        QCOMPARE(q.value(2).toInt(), 1);
        QVERIFY(isPasswordHash(q.value(3).toString()));
        QVERIFY(passwordMatches(q.value(3).toString(), QString(), Qt::CaseSensitive));
        QCOMPARE(q.value(4).toInt(), 0); // texts are empty, not NULL
        QVERIFY(!q.next());
        // The Admin key came from its counter; the groups' counter steps over the root.
        QCOMPARE(column(QStringLiteral("SELECT tb_nazwa || '=' || tb_nr FROM tb_key ORDER BY tb_nazwa")),
                 (QStringList{"tb_kanaltree=2", "tb_uzytkownicy=2"}));

        for (int k : {0, 1}) {
            QStringList expected;
            for (int n = 1; n <= 20; ++n)
                expected << QStringLiteral("%1 Znacznik %1").arg(n);
            QCOMPARE(column(QStringLiteral("SELECT nr_znacznika || ' ' || opis_znacznika FROM opis_znacznikow "
                                           "WHERE kategoria_znacznika = %1 ORDER BY nr_znacznika").arg(k)),
                     expected);
        }
        QCOMPARE(column(QStringLiteral("SELECT nr_id || ' ' || konto_zus || ' ' || opis_konta FROM konta_zus ORDER BY nr_id")),
                 (QStringList{"0 83101010230000261395100000 51-FUS", "1 78101010230000261395200000 52-FUZ",
                              "2 73101010230000261395300000 53-FP", "3 68101010230000261395400000 68-FEP"}));
        QCOMPARE(column(QStringLiteral("SELECT dok_id || ' ' || dok_nazwa FROM tb_rodzdok WHERE dok_aktywny = 1 ORDER BY dok_id")),
                 (QStringList{"1 Faktura VAT", "2 Paragon", "3 Korekta Faktury", "4 Rachunek"}));
        QCOMPARE(column(QStringLiteral("SELECT firma_id FROM tb_firma WHERE firma_aktualna = 1")), QStringList{"1"});
        QCOMPARE(column(QStringLiteral("SELECT kanal_id || ' ' || kanal_parent FROM tb_kanaltree")), QStringList{"1 -1"});
        QCOMPARE(scalar(QStringLiteral("SELECT svat_proc FROM tb_svat WHERE svat_nazwa = '23%' AND svat_anul = 0")).toLongLong(),
                 Money::fromUnits(23).raw());

        const QStringList filled{"tb_verdb", "tb_uzytkownicy", "opis_znacznikow", "konta_zus", "tb_svat",
                                 "tb_rodzdok", "tb_firma", "tb_kanaltree", "tb_key"};
        for (const schema::Table& t : schema::tables()) {
            if (!filled.contains(t.name))
                QVERIFY2(scalar(QStringLiteral("SELECT count(*) FROM %1").arg(t.name)).toInt() == 0, qPrintable(t.name));
        }
    }

    void boundTextRoundTrips()
    {
        const QString tricky = QStringLiteral("O'Brien \"i\" S''ka; DROP TABLE waluty; -- 100% _x_ Zażółć gęślą jaźń ŁÓDŹ");
        QVERIFY(exec(QStringLiteral("INSERT INTO waluty (nr_id, symbol, domyslna) VALUES (?, ?, ?)"), {1, tricky, 0}));
        QCOMPARE(scalar(QStringLiteral("SELECT symbol FROM waluty WHERE symbol = ?"), {tricky}).toString(), tricky);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM waluty")).toInt(), 1);
    }

    void storedForms()
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO kartoteka (nr_id, data, data_dodania, kwota_money, uwagi_tekst, uwagi) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {1, QDate(2017, 5, 31), QDateTime(QDate(2017, 5, 31), QTime(14, 7, 9)),
                      QVariant::fromValue(Money::fromRaw(12345000)), QString(), QVariant()}));
        QSqlQuery q(db());
        QVERIFY(q.exec(QStringLiteral("SELECT data, data_dodania, kwota_money, typeof(kwota_money), uwagi_tekst IS NULL, "
                                      "uwagi IS NULL FROM kartoteka")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("2017-05-31"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("2017-05-31 14:07:09"));
        QCOMPARE(sqliteengine::moneyFromEngine(q.value(2)), Money::fromRaw(12345000));
        QCOMPARE(q.value(3).toString(), QStringLiteral("integer"));
        QCOMPARE(q.value(4).toInt(), 0); // a null QString is stored as ''
        QCOMPARE(q.value(5).toInt(), 1); // an invalid QVariant is NULL
        QCOMPARE(sqliteengine::dateFromEngine(q.value(0)), QDate(2017, 5, 31));
        QCOMPARE(sqliteengine::dateTimeFromEngine(q.value(1)), QDateTime(QDate(2017, 5, 31), QTime(14, 7, 9)));
        QCOMPARE(sqliteengine::dateTimeFromEngine(q.value(0)), QDateTime(QDate(2017, 5, 31), QTime(0, 0)));
    }

    // Stored dates and times read back; anything not in the stored forms reads as invalid (the
    // readers then give day 0), a time of day after the date is read to the second.
    void storedTextsReadBack_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDateTime>("dateTime");
        const QDate d(2017, 5, 31);
        const QDateTime dt(d, QTime(14, 7, 9));
        QTest::newRow("date") << QStringLiteral("2017-05-31") << d << QDateTime(d, QTime(0, 0));
        QTest::newRow("date and time") << QStringLiteral("2017-05-31 14:07:09") << d << dt;
        QTest::newRow("T and milliseconds") << QStringLiteral("2017-05-31T14:07:09.123") << d << dt;
        QTest::newRow("no such day") << QStringLiteral("2017-02-30") << QDate() << QDateTime();
        QTest::newRow("hour 24") << QStringLiteral("2017-05-31 24:00:00") << d << QDateTime();
        QTest::newRow("second 60") << QStringLiteral("2017-05-31 14:07:60") << d << QDateTime();
        QTest::newRow("one-digit month") << QStringLiteral("2017-5-31") << QDate() << QDateTime();
        QTest::newRow("one-digit hour") << QStringLiteral("2017-05-31 4:07:09") << d << QDateTime();
        QTest::newRow("no seconds") << QStringLiteral("2017-05-31 14:07") << d << QDateTime();
        QTest::newRow("leading blank") << QStringLiteral(" 2017-05-31") << QDate() << QDateTime();
        QTest::newRow("year 0") << QStringLiteral("0000-01-01") << QDate() << QDateTime();
        QTest::newRow("empty") << QStringLiteral("") << QDate() << QDateTime();
    }
    void storedTextsReadBack()
    {
        QFETCH(QString, stored);
        QFETCH(QDate, date);
        QFETCH(QDateTime, dateTime);
        QCOMPARE(sqliteengine::dateFromEngine(stored), date);
        QCOMPARE(sqliteengine::dateTimeFromEngine(stored), dateTime);
    }

    void polishOrder()
    {
        const QStringList names{"Żaba", "Małe", "Zebra", "Łódź", "Śliwa", "Lublin", "Ąb", "Sroka", "Źdźbło", "ala"};
        for (int i = 0; i < names.size(); ++i)
            QVERIFY(exec(QStringLiteral("INSERT INTO waluty (nr_id, symbol, domyslna) VALUES (?, ?, 0)"), {i + 1, names[i]}));
        QCOMPARE(column(QStringLiteral("SELECT symbol FROM waluty ORDER BY symbol COLLATE PL")),
                 (QStringList{"ala", "Ąb", "Lublin", "Łódź", "Małe", "Sroka", "Śliwa", "Zebra", "Źdźbło", "Żaba"}));
    }

    void comparisons_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("equal ignoring case") << "'admin' = 'Admin' COLLATE PL" << QVariant(1);
        QTest::newRow("Polish capitals") << "'łódź' = 'ŁÓDŹ' COLLATE PL" << QVariant(1);
        QTest::newRow("accents count") << "'lodz' = 'łódź' COLLATE PL" << QVariant(0);
        QTest::newRow("plain = keeps case") << "'admin' = 'Admin'" << QVariant(0);
        QTest::newRow("like Polish capitals") << "'łódź' LIKE '%ŁÓDŹ%'" << QVariant(1);
        QTest::newRow("like inside") << "'Urząd Skarbowy ŁÓDŹ-BAŁUTY' LIKE '%łódź-bał%'" << QVariant(1);
        QTest::newRow("like apostrophe") << "'Kowalski i S''ka' LIKE '%s''KA'" << QVariant(1);
        QTest::newRow("like one character") << "'Łąka' LIKE '_ĄKA'" << QVariant(1);
        QTest::newRow("like one is one") << "'Łąka' LIKE '_KA'" << QVariant(0);
        QTest::newRow("like runs") << "'abcabd' LIKE 'a%b%d'" << QVariant(1);
        QTest::newRow("like no match") << "'Lublin' LIKE '%łódź%'" << QVariant(0);
        QTest::newRow("like escaped percent") << "'100%' LIKE '100\\%' ESCAPE '\\'" << QVariant(1);
        QTest::newRow("like escaped is literal") << "'1000' LIKE '100\\%' ESCAPE '\\'" << QVariant(0);
        QTest::newRow("like escaped underscore") << "'a_b' LIKE 'a\\_b' ESCAPE '\\'" << QVariant(1);
        QTest::newRow("like NULL") << "NULL LIKE '%'" << QVariant();
        QTest::newRow("lower") << "lower('ZAŻÓŁĆ GĘŚLĄ')" << QVariant(QStringLiteral("zażółć gęślą"));
        QTest::newRow("upper") << "upper('jaźń')" << QVariant(QStringLiteral("JAŹŃ"));
    }
    void comparisons()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        QSqlQuery q(db());
        QVERIFY2(q.exec(QStringLiteral("SELECT ") + expression), qPrintable(q.lastError().text()));
        QVERIFY(q.next());
        if (expected.isNull())
            QVERIFY(q.value(0).isNull());
        else
            QCOMPARE(q.value(0).toString(), expected.toString());
    }

    void likeWithBoundPattern()
    {
        for (int i = 1; i <= 3; ++i)
            QVERIFY(exec(QStringLiteral("INSERT INTO waluty (nr_id, symbol, domyslna) VALUES (?, ?, 0)"),
                         {i, QStringList{"Łódź", "ŁÓDŹ Bałuty", "Lublin"}.at(i - 1)}));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM waluty WHERE symbol LIKE ?"), {QStringLiteral("łódź%")}).toInt(), 2);
    }

    void accessTypes_data()
    {
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("engine");
        QTest::newRow("integer") << "integer" << "INTEGER";
        QTest::newRow("byte") << "integer1" << "INTEGER";
        QTest::newRow("money") << "money" << "INTEGER";
        QTest::newRow("date") << "date" << "TEXT";
        QTest::newRow("date-time") << "time" << "TEXT";
        QTest::newRow("memo") << "memo" << "TEXT";
        QTest::newRow("text with width") << "text(150)" << "TEXT";
        QTest::newRow("spaced, capitals") << " TEXT (6) " << "TEXT";
        QTest::newRow("double") << "double" << "REAL";
        QTest::newRow("unknown") << "blob" << QString();
        QTest::newRow("broken width") << "text(15" << QString();
    }
    void accessTypes()
    {
        QFETCH(QString, access);
        QFETCH(QString, engine);
        QCOMPARE(schema::accessTypeToEngine(access), engine);
    }

    void differencesAreFound()
    {
        QVERIFY(exec(QStringLiteral("ALTER TABLE waluty DROP COLUMN domyslna")));
        QVERIFY(exec(QStringLiteral("ALTER TABLE my ADD COLUMN extra TEXT")));
        QVERIFY(exec(QStringLiteral("CREATE TABLE obca (x INTEGER)")));
        QVERIFY(exec(QStringLiteral("DROP TABLE tb_jm")));
        QVERIFY(exec(QStringLiteral("CREATE TABLE tb_jm (jm_id INTEGER, jm_nazwa INTEGER)")));
        QStringList diff = schema::schemaDifferences(schema::describeDatabase(db()), schema::describeSchema());
        diff.sort();
        QCOMPARE(diff, (QStringList{"brak kolumny waluty.domyslna", "kolumna tb_jm.jm_id nie jest kluczem głównym",
                                    "kolumna tb_jm.jm_nazwa ma typ INTEGER zamiast TEXT", "nadmiarowa kolumna my.extra",
                                    "nadmiarowa tabela obca"}));
    }

    void newFileNeverOverwritesOne()
    {
        const QString path = m_dir.filePath(QStringLiteral("exists.mdb"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
        f.close();
        QString error;
        QVERIFY(!schema::createEmptyDatabase(path, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep me"));
    }
};

BLANKOR_TEST_MAIN(TestSchema)
#include "tst_schema.moc"
