// The print settings in ust_przelew.ini: defaults, round trip, what a save leaves alone, and
// the messages for settings that must be numbers.
#include "testsupport.h"

#include "domain/inifile.h"
#include "domain/programfolder.h"
#include "printing/ustprzelew.h"

#include <QFile>

// plik gives the ini path, so tests can write or read single keys directly and check how
// TUstPrzelew maps onto the file.
class TestUstPrzelew : public QObject {
    Q_OBJECT

    static QString plik(const ProgramFolder& f) { return sciezka_ust_przelew(f); }

private slots:
    void missing_file_gives_defaults()
    {
        TestProgramFolder dir;
        const ProgramFolder folder(dir.root());
        const TUstPrzelew u = get_ust_przelew(folder);
        QCOMPARE(u, TUstPrzelew());
        QVERIFY(u.kratki.isEmpty());
        QCOMPARE(u.font_name, QStringLiteral("Courier NEW"));
        QCOMPARE(u.font_size, QStringLiteral("13"));
        QCOMPARE(u.pocztiloscznakow, QStringLiteral("27"));
        QCOMPARE(u.pocztowy_nadruk_top, QStringLiteral("30"));
        QCOMPARE(u.kolorLinie1_g, QStringLiteral("149"));
        QCOMPARE(u.kolorFontNapisZus4_b, QStringLiteral("202"));
        QVERIFY(u.bankowy_nadruk_top.isEmpty());
        QCOMPARE(u.drukuj_kod_qr, QStringLiteral("0"));
        // drukuj_kod_qr defaults to "0", so QR printing is off.
        QVERIFY(!kod_qr_wlaczony(u));
        // The window shows "Courier NEW"; the forms print in ARIAL until a typeface is saved.
        QCOMPARE(czcionka_danych(u), QStringLiteral("ARIAL"));
        QVERIFY(!QFile::exists(plik(folder)));
    }

    // Saving and reading back gives an equal struct once font_name_w_pliku is set. It also checks
    // the raw sections and key names, which differ from the field names in places.
    void save_then_get_round_trips()
    {
        TestProgramFolder dir;
        const ProgramFolder folder(dir.root());
        TUstPrzelew u;
        u.kratki = QStringLiteral("1");
        u.bankowy_wydruk_top = QStringLiteral("4,5");
        u.bankowy_nadruk_left = QStringLiteral("-2");
        u.us_nadruk_top = QStringLiteral("7");
        u.font_name = QStringLiteral("Verdana");
        u.font_size = QStringLiteral("11");
        u.font_bold = QStringLiteral("1");
        u.jak_generowac_nazwacd = QStringLiteral("1");
        u.pocztiloscznakow = QStringLiteral("30");
        u.kolor2_b = QStringLiteral("9");
        u.kolorFontNapisZus2_r = QStringLiteral("1");
        u.kolorTlo3_g = QStringLiteral("17");
        u.kolorFontNapisPodatki4_b = QStringLiteral("33");
        u.zus_poddruk_mmrrrr = QStringLiteral("0");
        u.pionowe_napisy = QStringLiteral("0");
        u.drukuj_kod_qr = QStringLiteral("1");
        QVERIFY(save_ust_przelew(folder, u));

        // get_ust_przelew sets this flag when the file holds a font key, so without this line the
        // comparison would fail on the flag alone.
        u.font_name_w_pliku = true; // the file holds a typeface now
        QCOMPARE(get_ust_przelew(folder), u);
        QCOMPARE(czcionka_danych(get_ust_przelew(folder)), QStringLiteral("Verdana"));

        // Keys and sections as the file has always had them; a margin keeps its comma.
        QCOMPARE(czytaj_ini_plik(plik(folder), "marginesy", "bankowy_wydruk_top"), QStringLiteral("4,5"));
        QCOMPARE(czytaj_ini_plik(plik(folder), "font", "bold"), QStringLiteral("1"));
        // jak_generowac_nazwacd is stored under the key jaknazwacd, and zus_poddruk_mmrrrr is
        // stored in the kolory section, not in opcje_wydrukow.
        QCOMPARE(czytaj_ini_plik(plik(folder), "opcje_wydrukow", "jaknazwacd"), QStringLiteral("1"));
        QCOMPARE(czytaj_ini_plik(plik(folder), "kolory", "zus_poddruk_mmrrrr"), QStringLiteral("0"));
        QCOMPARE(czytaj_ini_plik(plik(folder), "opcje_wydrukow", "drukuj_kod_qr"), QStringLiteral("1"));
        QCOMPARE(czytaj_ini_plik(plik(folder), "kolory", "kolorfontnapiszus2_r"), QStringLiteral("1"));
        QCOMPARE(czytaj_ini_plik(plik(folder), "kolory", "kolorfontnapisPodatki4_b"), QStringLiteral("33"));
        // These calls return empty text rather than the "(none)" default, so the save writes these
        // keys with no value.
        QCOMPARE(czytaj_ini_plik(plik(folder), "kolory", "kolorfontlo1_r", "(none)"), QString());
        QCOMPARE(czytaj_ini_plik(plik(folder), "kolory", "kolorfontlo4_b", "(none)"), QString());
        // margines parses the stored comma form "4,5" as 4.5.
        QCOMPARE(*margines("bankowy_wydruk_top", get_ust_przelew(folder).bankowy_wydruk_top), 4.5);
    }

    // Keys outside TUstPrzelew survive a save, even inside a section the save also writes
    // (opcje_wydrukow).
    void save_leaves_other_keys()
    {
        TestProgramFolder dir;
        const ProgramFolder folder(dir.root());
        QVERIFY(zapisz_ini_plik(plik(folder), "program", "sciezka_bazy", "C:\\dane\\przDB.mdb"));
        QVERIFY(zapisz_ini_plik(plik(folder), "opcje_wydrukow", "ilosc_kopii", "2"));
        QVERIFY(save_ust_przelew(folder, TUstPrzelew()));
        QCOMPARE(czytaj_ini_plik(plik(folder), "program", "sciezka_bazy"), QStringLiteral("C:\\dane\\przDB.mdb"));
        QCOMPARE(czytaj_ini_plik(plik(folder), "opcje_wydrukow", "ilosc_kopii"), QStringLiteral("2"));
    }

    // Sections and keys are matched regardless of letter case. An empty font_name that is present
    // still counts as a typeface in the file, so czcionka_danych returns empty text instead of
    // falling back to ARIAL.
    void reads_keys_written_by_others()
    {
        TestProgramFolder dir;
        const ProgramFolder folder(dir.root());
        // As the schema upgrade and older versions wrote them, letter case aside.
        QVERIFY(zapisz_ini_plik(plik(folder), "MARGINESY", "Bankowy_Wydruk_Top", "4"));
        QVERIFY(zapisz_ini_plik(plik(folder), "kolory", "KOLORTLO1_R", "12"));
        QVERIFY(zapisz_ini_plik(plik(folder), "font", "font_name", ""));
        const TUstPrzelew u = get_ust_przelew(folder);
        QCOMPARE(u.bankowy_wydruk_top, QStringLiteral("4"));
        QCOMPARE(u.kolorTlo1_r, QStringLiteral("12"));
        QVERIFY(u.font_name_w_pliku);
        QCOMPARE(czcionka_danych(u), QString());
    }

    // A margin must be a finite number that leaves some of the form on an A4 page.
    void margins_data()
    {
        // Both range ends are inclusive: for a top margin, -105 and 297 pass while 297,5 and -1000
        // fail; for a left margin, -148 and 210 pass while -149 and 211 fail.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("mm");
        QTest::addColumn<QString>("range"); // what the message adds when the number is out of range
        const QString top = QStringLiteral("bankowy_wydruk_top");
        const QString left = QStringLiteral("us_nadruk_left");
        const QString gora = QStringLiteral(" (dozwolone od -105 do 297 mm)");
        const QString lewy = QStringLiteral(" (dozwolone od -148 do 210 mm)");
        QTest::newRow("whole") << top << "4" << true << 4.0 << "";
        QTest::newRow("decimal comma") << top << "4,5" << true << 4.5 << "";
        QTest::newRow("negative") << top << "-1,5" << true << -1.5 << "";
        // Blanks around the number are trimmed before parsing. An empty value, letters or a second
        // separator make the value invalid.
        QTest::newRow("blanks around") << top << " 20 " << true << 20.0 << "";
        QTest::newRow("empty") << top << "" << false << 0.0 << "";
        QTest::newRow("letters") << top << "4,x" << false << 0.0 << "";
        QTest::newRow("two separators") << top << "4,5,1" << false << 0.0 << "";
        QTest::newRow("top: lowest") << top << "-105" << true << -105.0 << "";
        QTest::newRow("top: page height") << top << "297" << true << 297.0 << "";
        QTest::newRow("top: below the page") << top << "297,5" << false << 0.0 << gora;
        QTest::newRow("top: above the page") << top << "-1000" << false << 0.0 << gora;
        QTest::newRow("top: huge") << top << "99999999999" << false << 0.0 << gora;
        QTest::newRow("left: lowest") << left << "-148" << true << -148.0 << "";
        QTest::newRow("left: page width") << left << "210" << true << 210.0 << "";
        QTest::newRow("left: right of the page") << left << "211" << false << 0.0 << lewy;
        QTest::newRow("left: left of the page") << left << "-149" << false << 0.0 << lewy;
        // A finite value out of range gets the range suffix. Infinity, "1e309" (which overflows to
        // infinity) and nan fail without it, as values that are not numbers.
        QTest::newRow("left: largest double") << left << "1e308" << false << 0.0 << lewy;
        QTest::newRow("infinity") << left << "inf" << false << 0.0 << "";
        QTest::newRow("overflow") << left << "1e309" << false << 0.0 << "";
        QTest::newRow("not a number") << top << "nan" << false << 0.0 << "";
    }
    // On failure the message names the section/key and the quoted value, and adds the range only
    // for finite out-of-range numbers. On success the error stays empty.
    void margins()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, ok);
        QFETCH(double, mm);
        QFETCH(QString, range);
        QString error;
        const auto m = margines(key, value, &error);
        QCOMPARE(m.has_value(), ok);
        if (ok) {
            QCOMPARE(*m, mm);
            QVERIFY(error.isEmpty());
        } else {
            QCOMPARE(error, QStringLiteral("Ustawienie marginesy/%1 ma niepoprawną wartość: \"%2\"%3").arg(key, value, range));
        }
    }

    // liczba_calkowita takes whole numbers only: "13,5" is rejected, and the message names the
    // section and key it was given.
    void whole_numbers()
    {
        QString error;
        QCOMPARE(liczba_calkowita("font", "font_size", "13", &error), std::optional<int>(13));
        QVERIFY(!liczba_calkowita("font", "font_size", "13,5", &error));
        QCOMPARE(error, QStringLiteral("Ustawienie font/font_size ma niepoprawną wartość: \"13,5\""));
    }

    // Sizes from 1 to 72 pt are accepted. A whole number outside that range adds the allowed range
    // to the message. A fraction, or a number too large for int, gets the plain message as not a
    // whole number.
    void font_sizes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error"); // empty: accepted
        const QString zakres = QStringLiteral("Ustawienie font/font_size ma niepoprawną wartość: \"%1\" (dozwolone od 1 do 72 pt)");
        QTest::newRow("default") << "13" << "";
        QTest::newRow("smallest") << "1" << "";
        QTest::newRow("largest") << "72" << "";
        QTest::newRow("zero") << "0" << zakres.arg("0");
        QTest::newRow("negative") << "-5" << zakres.arg("-5");
        QTest::newRow("too large") << "73" << zakres.arg("73");
        QTest::newRow("absurd") << "100000" << zakres.arg("100000");
        QTest::newRow("not whole") << "13,5" << "Ustawienie font/font_size ma niepoprawną wartość: \"13,5\"";
        QTest::newRow("beyond int") << "99999999999" << "Ustawienie font/font_size ma niepoprawną wartość: \"99999999999\"";
    }
    // An accepted value equals value.toInt(). The error is empty exactly when a size is returned.
    void font_sizes()
    {
        QFETCH(QString, value);
        QFETCH(QString, error);
        QString blad;
        const auto pt = rozmiar_czcionki(value, &blad);
        QCOMPARE(blad, error);
        QCOMPARE(pt.has_value(), error.isEmpty());
        if (pt)
            QCOMPARE(*pt, value.toInt());
    }

    // "0", "1" and "2" map to modes 0, 1 and 2. Empty and non-numeric text both fall back to mode
    // 0.
    void cell_mode_data()
    {
        QTest::addColumn<QString>("kratki");
        QTest::addColumn<int>("tryb");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("free") << "0" << 0;
        QTest::newRow("cells") << "1" << 1;
        QTest::newRow("accounts only") << "2" << 2;
        QTest::newRow("not a number") << "tak" << 0;
    }
    void cell_mode()
    {
        QFETCH(QString, kratki);
        QFETCH(int, tryb);
        TUstPrzelew u;
        u.kratki = kratki;
        QCOMPARE(tryb_kratek(u), tryb);
    }
};

BLANKOR_TEST_MAIN(TestUstPrzelew)
#include "tst_ustprzelew.moc"
