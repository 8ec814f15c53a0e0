// Text cleaning and cutting, print fields of a transfer, the amount key filter.
#include "testsupport.h"

#include "domain/inifile.h"
#include "domain/programfolder.h"
#include "domain/records.h"
#include "domain/texthelpers.h"

class TestTextHelpers : public QObject {
    Q_OBJECT
private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // Only 0 and 1 are mapped; any other value gives an empty text.
        QTest::newRow("tak_nie 0") << tak_nie(0) << "NIE";
        QTest::newRow("tak_nie 1") << tak_nie(1) << "TAK";
        QTest::newRow("tak_nie 2") << tak_nie(2) << "";
        QTest::newRow("tak_nie -1") << tak_nie(-1) << "";
        // Text that fits is returned untouched, spaces included. Longer text is trimmed first and
        // then cut: "\tabcd\r\n" becomes "abcd", then "abc".
        QTest::newRow("przytnij_do fits, untrimmed") << przytnij_do("  abc  ", 5) << "  abc  ";
        QTest::newRow("przytnij_do cuts trimmed") << przytnij_do("  abc  ", 2) << "ab";
        QTest::newRow("przytnij_do exact") << przytnij_do("abc", 3) << "abc";
        QTest::newRow("przytnij_do control chars") << przytnij_do("\tabcd\r\n", 3) << "abc";
        // The newline goes only between lines, never before the first.
        QTest::newRow("dodaj_linie first") << dodaj_linie("", "Brak nazwy") << "Brak nazwy";
        QTest::newRow("dodaj_linie next") << dodaj_linie("Brak nazwy", "Brak konta") << "Brak nazwy\nBrak konta";
        // Only the first match is replaced, and matching ignores case, Polish letters included. An
        // empty pattern changes nothing.
        QTest::newRow("zamien_pierwsze any case") << zamien_pierwsze("Ala ma KOTA i kota", "kota", "psa") << "Ala ma psa i kota";
        QTest::newRow("zamien_pierwsze Polish case") << zamien_pierwsze("ŻÓŁĆ x", "żółć", "a") << "a x";
        QTest::newRow("zamien_pierwsze not found") << zamien_pierwsze("Ala", "kot", "pies") << "Ala";
        QTest::newRow("zamien_pierwsze empty pattern") << zamien_pierwsze("Ala", "", "X") << "Ala";
        // Every occurrence is replaced, but blank text comes back empty instead of having its
        // spaces replaced.
        QTest::newRow("zamien_znak every") << zamien_znak("a'b'c", u'\'', "''") << "a''b''c";
        QTest::newRow("zamien_znak blank text") << zamien_znak("  \t", u' ', "x") << "";
        // Only the ASCII digits 0 to 9 are kept. The Arabic-Indic digit and the superscript two
        // are dropped, which leaves 6110909.
        QTest::newRow("tylko_cyfry") << tylko_cyfry("PL 61-1090 ab٣²9") << "6110909";
        // Surrounding spaces are trimmed and one separator is appended unless one is already
        // there. An empty path stays empty.
        QTest::newRow("katalog appends") << katalog_z_separatorem("  /home/a/eksport ") << "/home/a/eksport/";
        QTest::newRow("katalog keeps") << katalog_z_separatorem("/home/a/") << "/home/a/";
        QTest::newRow("katalog cancelled") << katalog_z_separatorem("") << "";
    }
    void texts()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void blank_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blank");
        // Spaces and control characters count as blank, but a no-break space counts as text.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("spaces and controls") << " \t\r\n " << true;
        QTest::newRow("letter") << "  a " << false;
        QTest::newRow("no-break space is text") << QStringLiteral("\u00a0") << false;
    }
    void blank()
    {
        QFETCH(QString, text);
        QFETCH(bool, blank);
        QCOMPARE(pusty_tekst(text), blank);
    }

    void account_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("grouped");
        QTest::addColumn<QString>("digits");
        // From at least 26 digits, mode 0 strips everything but digits and groups them as 2 and
        // then 4s. At exactly 26 this leaves a trailing space. Any nonzero mode gives the bare
        // digits.
        QTest::newRow("letters and spaces") << " PL61 1090 1014 0000 0712 1981 2874 "
                                            << "61 1090 1014 0000 0712 1981 2874 "
                                            << "61109010140000071219812874";
        QTest::newRow("plain 26") << "61109010140000071219812874"
                                  << "61 1090 1014 0000 0712 1981 2874 "
                                  << "61109010140000071219812874";
        // Digits past the 26th form one more group with no trailing space.
        QTest::newRow("beyond 26") << "6110901014000007121981287412"
                                   << "61 1090 1014 0000 0712 1981 2874 12"
                                   << "6110901014000007121981287412";
        // With fewer than 26 digits, every mode returns the input unchanged, spaces and dashes
        // included.
        QTest::newRow("four digits") << " 12-34 " << " 12-34 " << " 12-34 ";
        QTest::newRow("25 digits") << "6110901014000007121981287" << "6110901014000007121981287"
                                   << "6110901014000007121981287";
    }
    void account()
    {
        QFETCH(QString, account);
        QFETCH(QString, grouped);
        QFETCH(QString, digits);
        QCOMPARE(formatuj_rachunek(account, 0), grouped);
        QCOMPARE(formatuj_rachunek(account, 1), digits);
        // A mode of 7 behaves like 1, so every nonzero mode is treated alike.
        QCOMPARE(formatuj_rachunek(account, 7), digits);
    }

    void printedAmount_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("expected");
        // The printed amount is two stars, then two decimal places with a comma and no thousands
        // grouping. Rounding is half to even, as in 1,2250 to 1,22.
        QTest::newRow("one place") << qint64(12345000) << "**1234,50";
        QTest::newRow("thousands not grouped") << qint64(12345678900) << "**1234567,89";
        QTest::newRow("rounded half to even") << qint64(12250) << "**1,22";
        QTest::newRow("zero") << qint64(0) << "**0,00";
    }
    void printedAmount()
    {
        QFETCH(qint64, raw);
        QFETCH(QString, expected);
        QCOMPARE(formatuj_kwote_wydruk(Money::fromRaw(raw)), expected);
    }

    void addressLine_data()
    {
        QTest::addColumn<QString>("setting"); // empty: key missing
        QTest::addColumn<QString>("expected");
        // Only the value 1 of jaknazwacd puts postcode and city before the street. A missing key,
        // 0 or any other value keeps the street first.
        QTest::newRow("missing key") << "" << "Długa 5 00-950 Warszawa";
        QTest::newRow("0") << "0" << "Długa 5 00-950 Warszawa";
        QTest::newRow("1") << "1" << "00-950 Warszawa Długa 5";
        QTest::newRow("other") << "2" << "Długa 5 00-950 Warszawa";
    }
    void addressLine()
    {
        QFETCH(QString, setting);
        QFETCH(QString, expected);
        TestProgramFolder dir;
        ProgramFolder folder(dir.root());
        // The key is written only for rows with a setting, so the missing-key row relies on a
        // folder that does not hold it yet.
        if (!setting.isEmpty())
            QVERIFY(zapisz_ini(folder, "ust_przelew.ini", "opcje_wydrukow", "jaknazwacd", setting));
        QCOMPARE(get_adres_linia("Długa 5", "00-950", "Warszawa", folder), expected);
    }

    void cutText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        // The result always has six lines. With width 35, 250 characters fill six full lines (210)
        // and the last 40 are dropped.
        const QString a35(35, u'a'), b35(35, u'b'), c35(35, u'c'), d35(35, u'd'), e35(35, u'e'), f35(35, u'f');
        QTest::newRow("empty") << "" << 35 << QStringList{"", "", "", "", "", ""};
        QTest::newRow("shorter than width") << "abc" << 35 << QStringList{"abc", "", "", "", "", ""};
        QTest::newRow("70 by 35") << a35 + b35 << 35 << QStringList{a35, b35, "", "", "", ""};
        QTest::newRow("rest on next line") << a35 + "xyz" << 35 << QStringList{a35, "xyz", "", "", "", ""};
        QTest::newRow("250 by 35 drops 40")
            << a35 + b35 + c35 + d35 + e35 + f35 + QString(40, u'g') << 35 << QStringList{a35, b35, c35, d35, e35, f35};
        // 5 × 35 + 2 characters leave "xy" on the sixth line.
        QTest::newRow("rest of sixth line kept") << QString(5 * 35, u'a') + "xy" << 35
                                                 << QStringList{a35, a35, a35, a35, a35, "xy"};
        // A zero width puts the whole text on the first line.
        QTest::newRow("zero width") << "abc" << 0 << QStringList{"abc", "", "", "", "", ""};
    }
    void cutText()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        const TDzielTekst d = dziel_tekst(text, width);
        QCOMPARE((QStringList{d.linia1, d.linia2, d.linia3, d.linia4, d.linia5, d.linia6}), lines);
    }

    void amountKey_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QChar>("key");
        QTest::addColumn<QChar>("inserted"); // null: refused
        // The filter returns the character to insert, or a null character to refuse. A dot is
        // turned into a comma.
        QTest::newRow("digit") << "12" << QChar(u'7') << QChar(u'7');
        QTest::newRow("dot becomes comma") << "12" << QChar(u'.') << QChar(u',');
        QTest::newRow("comma") << "" << QChar(u',') << QChar(u',');
        // Once the field holds a comma or a dot, any further separator is refused.
        QTest::newRow("second separator") << "12,5" << QChar(u',') << QChar();
        QTest::newRow("dot after dot") << "12.5" << QChar(u'.') << QChar();
        // Backspace always passes, so editing is never blocked.
        QTest::newRow("backspace") << "12,5" << QChar(8) << QChar(8);
        QTest::newRow("letter") << "12" << QChar(u'a') << QChar();
        // Minus, space, letters and digits from other scripts are all refused.
        QTest::newRow("minus") << "" << QChar(u'-') << QChar();
        QTest::newRow("space") << "1" << QChar(u' ') << QChar();
        QTest::newRow("other digit script") << "1" << QChar(0x0663) << QChar();
    }
    void amountKey()
    {
        QFETCH(QString, field);
        QFETCH(QChar, key);
        QFETCH(QChar, inserted);
        QCOMPARE(filtr_klawisza_kwoty(field, key), inserted);
    }
};

BLANKOR_TEST_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
