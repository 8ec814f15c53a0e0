// Money and the day-count date form: exact parsing, one rounding rule, exact conversions.
#include "testsupport.h"

#include "domain/daycount.h"
#include "domain/money.h"

class TestMoney : public QObject {
    Q_OBJECT
private slots:
    // Raw values count ten-thousandths: 1234,5 becomes 12345000 and -5 becomes -50000. A fifth
    // decimal place is rounded half to even. So 0,00005 goes down to 0, 0,00015 goes up to 2, and
    // 0,000051 is above half and goes to 1.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("raw");
        QTest::newRow("comma one place") << "1234,5" << true << qint64(12345000);
        // Blanks and no-break spaces may group thousands, and a dot may replace the comma. Dot and
        // comma used together are refused.
        QTest::newRow("grouped by blank") << "1 234,50" << true << qint64(12345000);
        QTest::newRow("grouped by nbsp") << QString::fromUtf8("1\u00a0234,50") << true << qint64(12345000);
        QTest::newRow("dot") << "1234.5" << true << qint64(12345000);
        QTest::newRow("negative") << "-5" << true << qint64(-50000);
        QTest::newRow("only fraction") << ",07" << true << qint64(700);
        QTest::newRow("trailing separator") << "12," << true << qint64(120000);
        QTest::newRow("surrounding blanks") << "  3,00 " << true << qint64(30000);
        QTest::newRow("fifth place half to even down") << "0,00005" << true << qint64(0);
        QTest::newRow("fifth place half to even up") << "0,00015" << true << qint64(2);
        QTest::newRow("beyond half") << "0,000051" << true << qint64(1);
        // In grosze this is 2147483648, one above the largest signed 32-bit value. The 64-bit raw
        // value holds it as 214748364800.
        QTest::newRow("above int32 grosze") << "21474836,48" << true << qint64(214748364800);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("letters") << "12a" << false << qint64(0);
        QTest::newRow("two separators") << "1.234,50" << false << qint64(0);
        QTest::newRow("blank after separator") << "12, 5" << false << qint64(0);
        QTest::newRow("only sign") << "-" << false << qint64(0);
        QTest::newRow("too large") << "99999999999999999999" << false << qint64(0);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, raw);
        QString error;
        const auto m = Money::parse(text, &error);
        QCOMPARE(m.has_value(), ok);
        // A failed parse must also fill in the error text.
        if (ok)
            QCOMPARE(m->raw(), raw);
        else
            QVERIFY(!error.isEmpty());
    }

    // toString(2) rounds the four raw places half to even. 12250 (1,2250) goes down to 1,22 and
    // 12350 goes up to 1,24, and negatives mirror this. 9999 carries to 1,00, and -1 prints 0,00
    // with no minus sign.
    void rounding_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("twoPlaces");
        QTest::newRow("half down to even") << qint64(12250) << "1,22";
        QTest::newRow("half up to even") << qint64(12350) << "1,24";
        QTest::newRow("above half") << qint64(12251) << "1,23";
        QTest::newRow("negative half") << qint64(-12250) << "-1,22";
        QTest::newRow("negative above half") << qint64(-12251) << "-1,23";
        QTest::newRow("carry") << qint64(9999) << "1,00";
        QTest::newRow("zero") << qint64(0) << "0,00";
        QTest::newRow("small negative") << qint64(-1) << "0,00";
    }
    void rounding()
    {
        QFETCH(qint64, raw);
        QFETCH(QString, twoPlaces);
        QCOMPARE(Money::fromRaw(raw).toString(2), twoPlaces);
    }

    void fromDouble()
    {
        QCOMPARE(Money::fromDouble(1234.5).raw(), qint64(12345000));
        QCOMPARE(Money::fromDouble(0.07).raw(), qint64(700));
        QCOMPARE(Money::fromDouble(-2.5).toString(4), QStringLiteral("-2,5000"));
        // grosze() rounds to whole hundredths: 123456 is 12,3456, which gives 1235.
        QCOMPARE(Money::fromRaw(123456).grosze(), qint64(1235));
    }

    // Day counts are days from 1899-12-30 at midnight, with the time of day as the fraction.
    // Before the epoch the whole-day part is negative, but the fraction still adds to its size. So
    // 29 December 06:00 is -1.25, not -0.75.
    void dayCount_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<double>("days");
        QTest::newRow("epoch") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
        QTest::newRow("noon next day") << QDateTime(QDate(1899, 12, 31), QTime(12, 0)) << 1.5;
        QTest::newRow("before epoch") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
        QTest::newRow("2017-05-31") << QDateTime(QDate(2017, 5, 31), QTime(0, 0)) << 42886.0;
        QTest::newRow("leap day") << QDateTime(QDate(2016, 2, 29), QTime(18, 0)) << 42429.75;
    }
    void dayCount()
    {
        QFETCH(QDateTime, when);
        QFETCH(double, days);
        QCOMPARE(toDayCount(when), days);
        // Both directions are checked, so fromDayCount must restore the exact QDateTime, not only
        // a close one.
        QCOMPARE(fromDayCount(days), when);
    }

    // Steps through 2000 weekly dates, starting on a night with a clock change. The time moves
    // 7919 ms further each step, and every value must come back exactly after conversion to a day
    // count and back.
    void dayCountRoundTripsEveryMillisecondPattern()
    {
        const QDateTime start(QDate(2017, 3, 26), QTime(1, 59, 59, 1)); // includes a DST day
        for (int i = 0; i < 2000; ++i) {
            const QDateTime t(start.date().addDays(i * 7), start.time().addMSecs(i * 7919));
            QCOMPARE(fromDayCount(toDayCount(t)), t);
        }
    }
};

BLANKOR_TEST_MAIN(TestMoney)
#include "tst_money.moc"
