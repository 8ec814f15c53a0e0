// Access literal forms of values and the condition text of list filters.
#include "testsupport.h"

#include "domain/sqlvalues.h"

class TestSqlValues : public QObject {
    Q_OBJECT
private slots:
    void literals_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // Each apostrophe is doubled and the whole text is wrapped in apostrophes. An empty text
        // becomes two apostrophes.
        QTest::newRow("str empty") << sql_str("") << "''";
        QTest::newRow("str one apostrophe") << sql_str("'") << "''''";
        QTest::newRow("str name with apostrophe") << sql_str("O'Neil 'Żółć'") << "'O''Neil ''Żółć'''";
        QTest::newRow("int negative") << sql_int(-42) << "-42";
        // The integer form takes 64-bit values without truncation.
        QTest::newRow("int beyond 32 bits") << sql_int(5000000000LL) << "5000000000";
        // The date literal drops the time. The datetime form uses a 24-hour clock with seconds, so
        // midnight reads 00:00:00.
        QTest::newRow("date drops time") << sql_date(QDateTime(QDate(2017, 3, 1), QTime(23, 59, 59))) << "'2017-03-01'";
        QTest::newRow("date of QDate") << sql_date(QDate(1999, 12, 31)) << "'1999-12-31'";
        QTest::newRow("datetime 24h") << sql_datetime(QDateTime(QDate(2017, 3, 1), QTime(14, 5, 9))) << "'2017-03-01 14:05:09'";
        QTest::newRow("datetime midnight") << sql_datetime(QDateTime(QDate(2017, 3, 1), QTime(0, 0))) << "'2017-03-01 00:00:00'";
        // The month/day/year form has no leading zeros and no quotes.
        QTest::newRow("mdy no leading zeros") << sql_date_mdy(QDate(2017, 3, 31)) << "3/31/2017";
        QTest::newRow("mdy two digits") << sql_date_mdy(QDate(2017, 12, 1)) << "12/1/2017";
    }
    void literals()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void money_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("two");
        QTest::addColumn<QString>("four");
        // Raw values carry four places. sql_money writes two places with a comma. sql_money4
        // writes four places, right-aligned to ten characters: " 1234,5000" has one leading space.
        QTest::newRow("one place") << qint64(12345000) << "'1234,50'" << "' 1234,5000'";
        QTest::newRow("negative") << qint64(-50000) << "'-5,00'" << "'   -5,0000'";
        QTest::newRow("small") << qint64(25000) << "'2,50'" << "'    2,5000'";
        // 12250 is 1,2250, and half to even gives 1,22. 12350 gives 1,24.
        QTest::newRow("half to even down") << qint64(12250) << "'1,22'" << "'    1,2250'";
        QTest::newRow("half to even up") << qint64(12350) << "'1,24'" << "'    1,2350'";
        // Values wider than ten characters are not cut, and no thousands grouping is added.
        QTest::newRow("no grouping, wider than ten") << qint64(12345678900000LL) << "'1234567890,00'" << "'1234567890,0000'";
    }
    void money()
    {
        QFETCH(qint64, raw);
        QFETCH(QString, two);
        QFETCH(QString, four);
        QCOMPARE(sql_money(Money::fromRaw(raw)), two);
        QCOMPARE(sql_money4(Money::fromRaw(raw)), four);
        // The double overload must give the same text as the Money one.
        QCOMPARE(sql_money(Money::fromRaw(raw).toDouble()), two);
    }

    void moneyIgnoresLocale()
    {
        const QLocale before;
        // The C locale uses a dot, so the comma in the results shows the separator does not follow
        // the default locale.
        QLocale::setDefault(QLocale::c());
        const QString two = sql_money(1234.5);
        const QString four = sql_money4(2.5);
        // The default is restored before comparing, because a failing QCOMPARE returns at once and
        // would leave the C locale set for later tests.
        QLocale::setDefault(before);
        QCOMPARE(two, QStringLiteral("'1234,50'"));
        QCOMPARE(four, QStringLiteral("'    2,5000'"));
    }

    void conditions_data()
    {
        QTest::addColumn<QString>("collected");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("joined");
        QTest::addColumn<QString>("withWhere");
        // The first condition gets a leading space. Later ones are joined with " AND ".
        // dodaj_where puts " WHERE " in front, which is where the double space comes from.
        QTest::newRow("first") << "" << "bufor = 1" << " bufor = 1" << " WHERE  bufor = 1";
        QTest::newRow("second") << " bufor = 1" << "znacznik = 3" << " bufor = 1 AND znacznik = 3"
                                << " WHERE  bufor = 1 AND znacznik = 3";
        // A blank condition leaves the collected text as it was. Blank collected text counts as
        // empty, and if both are blank no WHERE is added.
        QTest::newRow("blank condition") << " bufor = 1" << "  \t" << " bufor = 1" << " WHERE  bufor = 1";
        QTest::newRow("blank collected") << "   " << "a = 1" << " a = 1" << " WHERE  a = 1";
        QTest::newRow("both blank") << "" << " " << "" << "";
    }
    void conditions()
    {
        QFETCH(QString, collected);
        QFETCH(QString, condition);
        QFETCH(QString, joined);
        QFETCH(QString, withWhere);
        const QString result = dodaj_warunek(collected, condition);
        QCOMPARE(result, joined);
        QCOMPARE(dodaj_where(result), withWhere);
    }
};

BLANKOR_TEST_MAIN(TestSqlValues)
#include "tst_sqlvalues.moc"
