// Calendar helpers and the list filters' date range presets.
#include "testsupport.h"

#include "domain/dateranges.h"

class TestDateRanges : public QObject {
    Q_OBJECT
private slots:
    void calendar_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("leap");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("previous");
        QTest::newRow("January") << QDate(2018, 1, 15) << false << 31 << "12";
        QTest::newRow("February leap") << QDate(2016, 2, 10) << true << 29 << "01";
        QTest::newRow("February common") << QDate(2017, 2, 1) << false << 28 << "01";
        QTest::newRow("February 1900") << QDate(1900, 2, 1) << false << 28 << "01";
        QTest::newRow("February 2000") << QDate(2000, 2, 1) << true << 29 << "01";
        QTest::newRow("April") << QDate(2017, 4, 30) << false << 30 << "03";
        QTest::newRow("November") << QDate(2017, 11, 2) << false << 30 << "10";
        QTest::newRow("December") << QDate(2017, 12, 31) << false << 31 << "11";
        QTest::newRow("October") << QDate(2024, 10, 1) << true << 31 << "09";
    }
    void calendar()
    {
        QFETCH(QDate, date);
        QFETCH(bool, leap);
        QFETCH(int, days);
        QFETCH(QString, previous);
        QCOMPARE(rok_przestepny(date), leap);
        QCOMPARE(dni_w_miesiacu(date), days);
        QCOMPARE(poprzedni_miesiac(date), previous);
    }

    void ranges_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("1 day before, over a year") << 1 << QDate(2018, 1, 1) << QDate(2017, 12, 31) << QDate(2017, 12, 31);
        QTest::newRow("2 week") << 2 << QDate(2016, 3, 3) << QDate(2016, 2, 25) << QDate(2016, 3, 3);
        QTest::newRow("3 31 days") << 3 << QDate(2017, 3, 1) << QDate(2017, 1, 29) << QDate(2017, 3, 1);
        QTest::newRow("4 leap February") << 4 << QDate(2016, 2, 10) << QDate(2016, 2, 1) << QDate(2016, 2, 29);
        QTest::newRow("4 common February") << 4 << QDate(2017, 2, 28) << QDate(2017, 2, 1) << QDate(2017, 2, 28);
        QTest::newRow("5 from January") << 5 << QDate(2018, 1, 15) << QDate(2017, 12, 1) << QDate(2017, 12, 31);
        QTest::newRow("5 from March, leap") << 5 << QDate(2016, 3, 31) << QDate(2016, 2, 1) << QDate(2016, 2, 29);
        QTest::newRow("5 from May") << 5 << QDate(2017, 5, 31) << QDate(2017, 4, 1) << QDate(2017, 4, 30);
        QTest::newRow("6 year") << 6 << QDate(2017, 6, 15) << QDate(2017, 1, 1) << QDate(2017, 12, 31);
        QTest::newRow("7 year before") << 7 << QDate(2017, 1, 1) << QDate(2016, 1, 1) << QDate(2016, 12, 31);
    }
    void ranges()
    {
        QFETCH(int, kind);
        QFETCH(QDate, date);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        const ZakresDat z = zakres_dat(kind, date);
        QCOMPARE(z.od, from);
        QCOMPARE(z.do_, to);
    }

    void otherKindsAreToday_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("0") << 0;
        QTest::newRow("8") << 8;
        QTest::newRow("-1") << -1;
    }
    void otherKindsAreToday()
    {
        QFETCH(int, kind);
        const ZakresDat z = zakres_dat(kind, QDate(2001, 5, 5));
        const ZakresDat today;
        QCOMPARE(z.od, today.od);
        QCOMPARE(z.do_, today.do_);
        QCOMPARE(today.od, QDate::currentDate());
    }
};

BLANKOR_TEST_MAIN(TestDateRanges)
#include "tst_dateranges.moc"
