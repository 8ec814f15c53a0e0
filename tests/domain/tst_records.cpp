// The records' initialisers, the account pick of a party, and value copies.
#include "testsupport.h"

#include "domain/records.h"

class TestRecords : public QObject {
    Q_OBJECT
private slots:
    // Defaults that are not 0 or empty, and keys that must start at 0 (not stored yet).
    void defaults_data()
    {
        // Each row builds a fresh record and keeps one field wrapped in a QVariant, so ints,
        // strings, bools and qint64 values share one table.
        QTest::addColumn<QVariant>("actual");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("transfer key") << QVariant(TPrzelew().nr_id) << QVariant(0);
        QTest::newRow("transfer declaration no") << QVariant(TPrzelew().zus_nrdeklaracji) << QVariant("01");
        QTest::newRow("transfer prints amount") << QVariant(TPrzelew().drukuj_kwote) << QVariant(1);
        QTest::newRow("transfer prints date") << QVariant(TPrzelew().drukuj_date) << QVariant(1);
        QTest::newRow("transfer approved") << QVariant(TPrzelew().bufor) << QVariant(0);
        // The amount is compared by its raw value, which must start at zero.
        QTest::newRow("transfer amount") << QVariant(TPrzelew().kwota_money.raw()) << QVariant(qint64(0));
        QTest::newRow("party key") << QVariant(TPrzKth().ID1) << QVariant(0);
        // A value of 0 picks the first account set, as kontoKth shows.
        QTest::newRow("party first account") << QVariant(TPrzKth().domyslnekonto) << QVariant(0);
        QTest::newRow("account active") << QVariant(TRachBank().rach_aktywny) << QVariant(1);
        QTest::newRow("account key") << QVariant(TRachBank().rach_id) << QVariant(0);
        QTest::newRow("numbering document") << QVariant(TKonfig().konfig_id_dok) << QVariant(1);
        QTest::newRow("workstation") << QVariant(TAppIni().ini_nrstanowiska) << QVariant("1");
        QTest::newRow("goods VAT symbol") << QVariant(TTowar().tow_stvat_symbol) << QVariant("A");
        QTest::newRow("text font") << QVariant(TParNapisy().fontName) << QVariant("Times New Roman");
        QTest::newRow("text size") << QVariant(TParNapisy().fontSize) << QVariant(12);
        QTest::newRow("text bold") << QVariant(TParNapisy().fontBold) << QVariant(false);
    }
    void defaults()
    {
        QFETCH(QVariant, actual);
        QFETCH(QVariant, expected);
        QCOMPARE(actual, expected);
    }

    // Both records are built between two clock readings, so every timestamp must fall inside that
    // window.
    void nowFieldsTakeTheClock()
    {
        const QDateTime before = QDateTime::currentDateTime();
        const TPrzelew p;
        const TPrzKth k;
        const QDateTime after = QDateTime::currentDateTime();
        for (const QDateTime& t : {p.data, p.data1, p.dataDodania, p.dataEdycji, k.dataDodania, k.dataEdycji}) {
            QVERIFY(t.isValid());
            QVERIFY2(before <= t && t <= after, qPrintable(t.toString(Qt::ISODateWithMs)));
        }
        // The paired fields must be exactly equal, not merely close.
        QCOMPARE(p.data1, p.data);
        QCOMPARE(p.dataEdycji, p.dataDodania);
    }

    // Accepting either reading's date tolerates a midnight passing while the records are built.
    // The time part must be exactly 00:00.
    void todayFieldsAreMidnight()
    {
        const QDate before = QDate::currentDate();
        const TProfilExp prof;
        const TNagFakSprz nag;
        const QDate after = QDate::currentDate();
        for (const QDateTime& t : {prof.prof_data_do_wczytania, nag.doksp_datawyst, nag.doksp_termin_zapl,
                                   nag.doksp_datasprz}) {
            QVERIFY(t.date() == before || t.date() == after);
            QCOMPARE(t.time(), QTime(0, 0));
        }
        // The held buyer and payer are fresh parties.
        QCOMPARE(nag.nabywca.ID1, 0);
        // A valid timestamp on the payer shows its party constructor ran.
        QVERIFY(nag.platnik.dataDodania.isValid());
    }

    // Only 0 and 1 select an account set. Any other value, including 2 and -1, gives an empty
    // account.
    void kontoKth_data()
    {
        QTest::addColumn<int>("domyslnekonto");
        QTest::addColumn<QString>("lk");
        QTest::addColumn<QString>("rachunek");
        QTest::addColumn<QString>("bank");
        QTest::newRow("first") << 0 << "11" << "R1" << "B1";
        QTest::newRow("second") << 1 << "22" << "R2" << "B2";
        QTest::newRow("two is none") << 2 << "" << "" << "";
        QTest::newRow("negative is none") << -1 << "" << "" << "";
    }
    void kontoKth()
    {
        QFETCH(int, domyslnekonto);
        QFETCH(QString, lk);
        QFETCH(QString, rachunek);
        QFETCH(QString, bank);
        // Two distinct account sets make it visible which one get_konto_kth picked.
        TPrzKth k;
        k.lk = QStringLiteral("11");
        k.Rachunek1 = QStringLiteral("R1");
        k.nr_banku = QStringLiteral("B1");
        k.lk2 = QStringLiteral("22");
        k.Rachunek2 = QStringLiteral("R2");
        k.nr_banku2 = QStringLiteral("B2");
        k.domyslnekonto = domyslnekonto;
        const TKonto konto = get_konto_kth(k);
        QCOMPARE(konto.konto_lk, lk);
        QCOMPARE(konto.konto_rachunek, rachunek);
        QCOMPARE(konto.konto_bank, bank);
    }

    // The copy's string is changed in place through operator[], so the original must not see the
    // change.
    void copyIsIndependent()
    {
        TPrzelew p;
        p.dost_nazwa = QStringLiteral("Łąka sp. z o.o.");
        TPrzelew q = p;
        q.dost_nazwa[0] = u'X';
        q.tytulem = QStringLiteral("zmiana");
        QCOMPARE(p.dost_nazwa, QStringLiteral("Łąka sp. z o.o."));
        QVERIFY(p.tytulem.isEmpty());

        TNagFakSprz n;
        n.nabywca.skrot = QStringLiteral("ABC");
        TNagFakSprz m = n;
        // The same holds for a string inside a party record held by a copied invoice header.
        m.nabywca.skrot.append(u'D');
        QCOMPARE(n.nabywca.skrot, QStringLiteral("ABC"));
    }
};

BLANKOR_TEST_MAIN(TestRecords)
#include "tst_records.moc"
