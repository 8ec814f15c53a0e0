// The layout builders: the lengths of both form families from the corner (T, L), the colour
// sets, the switches and typeface from the settings, and what a bad setting does.
#include "testsupport.h"

#include "printing/parprzel.h"
#include "printing/ustprzelew.h"

namespace {
// The form's corner in millimetres, passed to every builder; the expected lengths are written
// relative to it.
constexpr double T = 4;
constexpr double L = 20;

// Packs the components with red in the lowest byte, the order the colour fields are compared in.
Colour rgb(int r, int g, int b)
{
    return Colour(r + g * 256 + b * 65536);
}
} // namespace

class TestParPrzel : public QObject {
    Q_OBJECT
private slots:
    // Both families are built once here with scheme 0 and default settings, then each field
    // becomes a row. A failing QVERIFY inside this data function stops the whole test.
    void lengths_data()
    {
        QTest::addColumn<double>("actual");
        QTest::addColumn<double>("expected");

        TParPrzel b;
        QVERIFY(ustaw_parametry_bankowe(0, b, T, L, TUstPrzelew()));
        TParPrzel z;
        QVERIFY(ustaw_parametry_zus_us(0, z, T, L, TUstPrzelew()));

        // Bank: panel at (T + 1.5, L + 7); rows count from the panel's top, cells from its left.
        const double bt = T + 1.5, bl = L + 7;
        QTest::newRow("bank corner top") << b.globalMarginTop << T;
        QTest::newRow("bank corner left") << b.globalMarginLeft << L;
        QTest::newRow("bank tloTop") << b.tloTop << bt;
        QTest::newRow("bank tloLeft") << b.tloLeft << bl;
        QTest::newRow("bank kratkaLeft") << b.kratkaLeft << bl + 0.2;
        // kratkaAllEndWidth holds an end position, not a width: 27 + 0.2 + 135 − 0.3 = 161.9.
        QTest::newRow("bank kratkaAllEndWidth") << b.kratkaAllEndWidth << bl + 0.2 + 135 - 0.3;
        QTest::newRow("bank kratkaHeight") << b.kratkaHeight << 5.1;
        QTest::newRow("bank frame width") << b.calyPrzelewWidth << 148.2;
        QTest::newRow("bank frame height") << b.calyPrzelewHeight << 105.5;
        QTest::newRow("bank panel width") << b.tloKratekWidth << 135.0;
        QTest::newRow("bank topOdb") << b.topOdb << bt + 1.8;
        QTest::newRow("bank topOdbCd") << b.topOdbCd << bt + 10;
        QTest::newRow("bank topRachOdb") << b.topRachOdb << bt + 18.6;
        QTest::newRow("bank topKwota") << b.topKwota << bt + 27;
        QTest::newRow("bank topRachZlec") << b.topRachZlec << bt + 35.5;
        QTest::newRow("bank topZlec") << b.topZlec << bt + 44;
        QTest::newRow("bank topZlecCd") << b.topZlecCd << bt + 52.5;
        QTest::newRow("bank topTytulem") << b.topTytulem << bt + 61;
        QTest::newRow("bank topTytulemCd") << b.topTytulemCd << bt + 69.4;
        QTest::newRow("bank tloWaluta left") << b.tloWaluta.left << bl + 35;
        // tloWaluta.width holds the right edge, 27 + 55 = 82, while the left edge is 62.
        QTest::newRow("bank tloWaluta right edge") << b.tloWaluta.width << bl + 55;
        QTest::newRow("bank tloWaluta top") << b.tloWaluta.top << bt + 27;
        QTest::newRow("bank stamp width") << b.pieczecWidth << 68.2;
        QTest::newRow("bank bank stamp left") << b.pieczecBankuLeft << bl + 91;
        QTest::newRow("bank circle top") << b.pieczecBankuKolkoTop << bt + 82;
        QTest::newRow("bank circle left") << b.pieczecBankuKolkoLeft << bl + 96;
        QTest::newRow("bank date") << b.dataPrzelewuLeft << bl + 2;
        QTest::newRow("bank fee left") << b.oplataLeft << bl + 70;
        QTest::newRow("bank fee width") << b.oplataWidth << 20.0;
        QTest::newRow("bank symbol top") << b.symbolPrzelewuTop << bt + 76;
        QTest::newRow("bank symbol height") << b.symbolPrzelewuHeight << 7.0;
        // The stub lies left of the corner: 20 − 56 = −36 for the stub and 20 − 49 = −29 for its
        // box.
        QTest::newRow("bank stub left") << b.pocztowyLeft << L - 56;
        QTest::newRow("bank stub box left") << b.pocztowyTloLeft << L - 49;
        QTest::newRow("bank stub box top") << b.pocztowyTloTop << T + 2;
        QTest::newRow("bank stub box height") << b.pocztowyTloHeight << 73.0;

        // ZUS and tax: panel at (T + 2, L + 7.5), slightly different rows and boxes, no stub.
        const double zt = T + 2, zl = L + 7.5;
        QTest::newRow("zus tloTop") << z.tloTop << zt;
        QTest::newRow("zus kratkaLeft") << z.kratkaLeft << zl + 0.2;
        QTest::newRow("zus kratkaHeight") << z.kratkaHeight << 5.01;
        QTest::newRow("zus frame width") << z.calyPrzelewWidth << 148.4;
        QTest::newRow("zus topOdb") << z.topOdb << zt + 1.4;
        QTest::newRow("zus topRachOdb") << z.topRachOdb << zt + 18.5;
        QTest::newRow("zus topRachZlec") << z.topRachZlec << zt + 35.01;
        QTest::newRow("zus topZlec") << z.topZlec << zt + 43.9;
        QTest::newRow("zus topTytulemCd") << z.topTytulemCd << zt + 69;
        QTest::newRow("zus stamp width") << z.pieczecWidth << 68.01;
        QTest::newRow("zus bank stamp") << z.pieczecBankuWidth << 22.5;
        QTest::newRow("zus circle top") << z.pieczecBankuKolkoTop << zt + 81;
        QTest::newRow("zus circle left") << z.pieczecBankuKolkoLeft << zl + 95.5;
        QTest::newRow("zus circle size") << z.pieczecBankuKolkoWidth << 11.0;
        QTest::newRow("zus fee left") << z.oplataLeft << zl + 69.5;
        QTest::newRow("zus symbol top") << z.symbolPrzelewuTop << zt + 75.5;
        QTest::newRow("zus symbol height") << z.symbolPrzelewuHeight << 5.0;
        // A ZUS or tax form has no stub, so its position stays 0.
        QTest::newRow("zus no stub") << z.pocztowyLeft << 0.0;
    }
    void lengths()
    {
        QFETCH(double, actual);
        QFETCH(double, expected);
        // An absolute tolerance of 1e-9 absorbs rounding in sums such as 4 + 1.5 + 18.6.
        QVERIFY2(qAbs(actual - expected) < 1e-9, qPrintable(QStringLiteral("%1 != %2").arg(actual).arg(expected)));
    }

    // Scheme 0 is red and scheme 1 grey. Any other scheme keeps the colours already in the record,
    // which is why colour_sets presets them to 7, 8 and 9.
    void colour_sets_data()
    {
        QTest::addColumn<int>("schemat");
        QTest::addColumn<Colour>("tlo");
        QTest::addColumn<Colour>("linie");
        QTest::addColumn<Colour>("napis");
        QTest::newRow("0 red") << 0 << rgb(245, 222, 221) << rgb(236, 149, 147) << rgb(251, 181, 168);
        QTest::newRow("1 grey") << 1 << rgb(242, 242, 242) << rgb(115, 115, 115) << rgb(202, 202, 202);
        QTest::newRow("other keeps") << 2 << Colour(7) << Colour(8) << Colour(9);
    }
    void colour_sets()
    {
        QFETCH(int, schemat);
        QFETCH(Colour, tlo);
        QFETCH(Colour, linie);
        QFETCH(Colour, napis);
        TParPrzel p;
        p.kolorTlo = 7;
        p.kolorLinie = p.kolorFontTlo = 8;
        p.kolorFontNapisZus = p.kolorFontNapisPodatki = 9;
        QVERIFY(ustaw_parametry_zus_us(schemat, p, T, L, TUstPrzelew()));
        QCOMPARE(p.kolorTlo, tlo);
        QCOMPARE(p.kolorLinie, linie);
        // The caption text takes the line colour, and the ZUS and tax captions share one colour.
        QCOMPARE(p.kolorFontTlo, linie);
        QCOMPARE(p.kolorFontNapisZus, napis);
        QCOMPARE(p.kolorFontNapisPodatki, napis);
        // The text colour is expected to be 0 in every row, including the scheme that keeps the
        // other colours.
        QCOMPARE(p.kolorFont, Colour(0));
    }

    // Components are read in the order red, green, blue. The first one that is not a whole number
    // becomes 0, and so does every component after it: a bad green also drops a valid blue. Only
    // the low eight bits of a number are kept, so 257 gives 1.
    void bad_colour_components_data()
    {
        QTest::addColumn<QString>("r");
        QTest::addColumn<QString>("g");
        QTest::addColumn<QString>("b");
        QTest::addColumn<Colour>("expected");
        QTest::newRow("all good") << "1" << "2" << "3" << rgb(1, 2, 3);
        QTest::newRow("bad red zeroes all") << "x" << "2" << "3" << Colour(0);
        QTest::newRow("bad green keeps red") << "1" << "" << "3" << rgb(1, 0, 0);
        QTest::newRow("bad blue") << "1" << "2" << "3,5" << rgb(1, 2, 0);
        QTest::newRow("low eight bits") << "257" << "0" << "0" << rgb(1, 0, 0);
    }
    void bad_colour_components()
    {
        QFETCH(QString, r);
        QFETCH(QString, g);
        QFETCH(QString, b);
        QFETCH(Colour, expected);
        TUstPrzelew u;
        u.kolorLinie2_r = r;
        u.kolorLinie2_g = g;
        u.kolorLinie2_b = b;
        TParPrzel p;
        QVERIFY(ustaw_parametry_bankowe(1, p, T, L, u));
        QCOMPARE(p.kolorLinie, expected);
        // A custom line colour replaces only the lines; the background stays on scheme 1 grey.
        QCOMPARE(p.kolorTlo, rgb(242, 242, 242));
    }

    // Switches stored as text are converted into the layout record. Fields the caller set
    // beforehand (cell mode, overprint, signatures, right-side vertical text) must survive the
    // bank build.
    void settings_and_caller_fields()
    {
        TUstPrzelew u;
        u.zamieniajwielkie = QStringLiteral("0");
        u.pionowe_napisy = QStringLiteral("0");
        u.zus_napis_zus = QStringLiteral("1");
        u.us_napis_podatki = QStringLiteral("0");
        u.font_name = QStringLiteral("Times New Roman");
        // With font_name_w_pliku set, the saved name, size and bold flag are expected to replace
        // the default ARIAL 13.
        u.font_name_w_pliku = true;
        u.font_size = QStringLiteral("11");
        u.font_bold = QStringLiteral("1");
        TParPrzel p;
        p.parametrDrukujWKratkach = 1;
        p.parametrWydrukNadruk = 1;
        p.parametrDrukujPodpisy = 3;
        p.tekstPionowyPrawaStrona = QStringLiteral("Odcinek");
        QVERIFY(ustaw_parametry_bankowe(0, p, T, L, u));
        QCOMPARE(p.parametrWielkieLitery, 0);
        QCOMPARE(p.parametrPionoweNapisy, 0);
        QCOMPARE(p.parametrNapisZus, 1);
        QCOMPARE(p.parametrNapisPodatki, 0);
        QCOMPARE(p.fontName, QStringLiteral("Times New Roman"));
        QCOMPARE(p.fontSize, 11);
        QVERIFY(p.fontBold);
        QCOMPARE(p.parametrDrukujWKratkach, 1);
        QCOMPARE(p.parametrWydrukNadruk, 1);
        QCOMPARE(p.parametrDrukujPodpisy, 3);
        QCOMPARE(p.tekstPionowyPrawaStrona, QStringLiteral("Odcinek"));

        // Defaults: upper case on, every switch on, ARIAL 13 when no typeface is saved.
        TParPrzel d;
        QVERIFY(ustaw_parametry_bankowe(0, d, T, L, TUstPrzelew()));
        QCOMPARE(d.parametrWielkieLitery, 1);
        QCOMPARE(d.parametrPionoweNapisy, 1);
        QCOMPARE(d.fontName, QStringLiteral("ARIAL"));
        QCOMPARE(d.fontSize, 13);
        QVERIFY(!d.fontBold);
    }

    // For these two switches, a value that is not a number, or is empty, keeps the default (upper
    // case on, bold off) and does not stop the build.
    void lenient_switches_data()
    {
        QTest::addColumn<QString>("zamieniajwielkie");
        QTest::addColumn<QString>("bold");
        QTest::addColumn<int>("wielkie");
        QTest::addColumn<bool>("pogrubiona");
        QTest::newRow("not numbers keep 1 and 0") << "tak" << "tak" << 1 << false;
        QTest::newRow("empty keeps 1 and 0") << "" << "" << 1 << false;
        QTest::newRow("numbers") << "0" << "1" << 0 << true;
    }
    void lenient_switches()
    {
        QFETCH(QString, zamieniajwielkie);
        QFETCH(QString, bold);
        QFETCH(int, wielkie);
        QFETCH(bool, pogrubiona);
        TUstPrzelew u;
        u.zamieniajwielkie = zamieniajwielkie;
        u.font_bold = bold;
        TParPrzel p;
        QVERIFY(ustaw_parametry_bankowe(0, p, T, L, u));
        QCOMPARE(p.parametrWielkieLitery, wielkie);
        QCOMPARE(p.fontBold, pogrubiona);
    }

    // A non-numeric value in any of these four keys stops the build. The error names the section
    // and key and quotes the bad value.
    void strict_settings_stop_the_build_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("zus_napis_zus") << "zus_napis_zus" << "Ustawienie opcje_wydrukow/zus_napis_zus ma niepoprawną wartość: \"x\"";
        QTest::newRow("us_napis_podatki") << "us_napis_podatki" << "Ustawienie opcje_wydrukow/us_napis_podatki ma niepoprawną wartość: \"x\"";
        QTest::newRow("pionowe_napisy") << "pionowe_napisy" << "Ustawienie opcje_wydrukow/pionowe_napisy ma niepoprawną wartość: \"x\"";
        QTest::newRow("font_size") << "font_size" << "Ustawienie font/font_size ma niepoprawną wartość: \"x\"";
    }
    void strict_settings_stop_the_build()
    {
        QFETCH(QString, key);
        QFETCH(QString, message);
        TUstPrzelew u;
        if (key == u"zus_napis_zus")
            u.zus_napis_zus = QStringLiteral("x");
        else if (key == u"us_napis_podatki")
            u.us_napis_podatki = QStringLiteral("x");
        else if (key == u"pionowe_napisy")
            u.pionowe_napisy = QStringLiteral("x");
        else
            u.font_size = QStringLiteral("x");

        // Every one of the three builders shares this signature, with the error string as the last
        // argument, so each is checked against the same settings in turn.
        for (auto build : {&ustaw_parametry_bankowe, &ustaw_parametry_zus_us, &ustaw_parametry_zus}) {
            TParPrzel p;
            p.tloTop = 99;
            QString error;
            // On failure a builder returns false and fills the error, and it writes nothing into
            // the record.
            QVERIFY(!build(0, p, T, L, u, &error));
            QCOMPARE(error, message);
            QCOMPARE(p.tloTop, 99.0); // untouched
        }
    }

    // ustaw_parametry_zus clears the record before building. The caller's switches return to their
    // cleared values: cells and overprint 0, amount and date 1, no stub and no vertical text.
    // Scheme 1 grey and the ZUS panel at T + 2 then apply.
    void zus_builds_on_a_cleared_record()
    {
        TParPrzel p;
        p.parametrDrukujWKratkach = 1;
        p.parametrWydrukNadruk = 1;
        p.parametrDrukujKwote = 0;
        p.pocztowyLeft = 12;
        p.tekstPionowyPrawaStrona = QStringLiteral("x");
        QVERIFY(ustaw_parametry_zus(1, p, T, L, TUstPrzelew()));
        QCOMPARE(p.parametrDrukujWKratkach, 0);
        QCOMPARE(p.parametrWydrukNadruk, 0);
        QCOMPARE(p.parametrDrukujKwote, 1);
        QCOMPARE(p.parametrDrukujDate, 1);
        QCOMPARE(p.pocztowyLeft, 0.0);
        QVERIFY(p.tekstPionowyPrawaStrona.isEmpty());
        QCOMPARE(p.tloTop, T + 2);
        QCOMPARE(p.kolorLinie, rgb(115, 115, 115));
        QCOMPARE(p.parametrWielkieLitery, 1);

        TParPrzel z;
        z.fontName = QStringLiteral("x");
        z.kolorTlo = 5;
        z.parametrNapisZus = 1;
        // Clearing empties the strings and sets sizes, colours and switches to 0, except the date
        // switch, which is set to 1.
        zeruj_parametry(z);
        QVERIFY(z.fontName.isEmpty());
        QCOMPARE(z.fontSize, 0);
        QCOMPARE(z.kolorTlo, Colour(0));
        QCOMPARE(z.parametrNapisZus, 0);
        QCOMPARE(z.parametrDrukujDate, 1);
    }
};

BLANKOR_TEST_MAIN(TestParPrzel)
#include "tst_parprzel.moc"
