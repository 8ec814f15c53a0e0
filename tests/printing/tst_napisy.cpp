// The text printer in free and cell modes with its limits and upper-casing, captions and the
// stub line wrapper, checked on the recording canvas.
#include "testsupport.h"

#include "printing/napisy.h"
#include "printing/parprzel.h"
#include "printing/recordingcanvas.h"

namespace {

// Builds the layout record the printer reads: cells 5 mm apart, the upper-casing switch from the
// argument, and one colour, 0x112233, for both lines and caption text, so the caption test can
// recognise the colour it picked up.
TParPrzel uklad(int wielkieLitery)
{
    TParPrzel p;
    p.kratkaWidth = 5.0;
    p.parametrWielkieLitery = wielkieLitery;
    p.kolorLinie = p.kolorFontTlo = 0x112233;
    return p;
}

// Text parameters anchored at (10, 20) in ARIAL 13 bold blue, with limits of 27 characters in cell
// mode and 100 in free mode; tryb is the mode, where the tests use 0 for free text, 1 for cells
// and 2 for a mode the printer ignores.
TParNapisy napis(int tryb)
{
    TParNapisy n;
    n.startLeft = 10;
    n.startTop = 20;
    n.fontName = QStringLiteral("ARIAL");
    n.fontSize = 13;
    n.fontBold = true;
    n.fontColor = 0x0000FF;
    n.DrukujWKratkach = tryb;
    n.maxDlaKratek = 27;
    n.maxDlaLuzem = 100;
    return n;
}

// Returns n letters cycling a to z, so litery(28) ends in "zab"; this gives long inputs whose cut
// points are easy to see.
QString litery(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'a' + i % 26);
    return s;
}

} // namespace

class TestNapisy : public QObject {
    Q_OBJECT
private slots:
    // Upper-casing also trims, while without it the blanks stay. The limit counts characters after
    // trimming, so "  abcd " with limit 3 prints "abc".
    void free_mode_data()
    {
        QTest::addColumn<int>("wielkie");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::newRow("upper case, trimmed") << 1 << 100 << "  Jan Kowalski " << "JAN KOWALSKI";
        QTest::newRow("Polish letters") << 1 << 100 << "ąęłńóśźżć" << "ĄĘŁŃÓŚŹŻĆ";
        QTest::newRow("as given, blanks kept") << 0 << 100 << "  Jan  " << "  Jan  ";
        QTest::newRow("100 characters fit") << 0 << 100 << litery(100) << litery(100);
        QTest::newRow("101st cut") << 0 << 100 << litery(101) << litery(100);
        QTest::newRow("cut after trimming") << 0 << 3 << "  abcd " << "abc";
        QTest::newRow("empty prints nothing") << 1 << 100 << "" << "";
        QTest::newRow("blank upper-cased prints nothing") << 1 << 100 << "   " << "";
        QTest::newRow("limit 0 prints nothing") << 0 << 0 << "abc" << "";
    }
    void free_mode()
    {
        QFETCH(int, wielkie);
        QFETCH(int, limit);
        QFETCH(QString, text);
        QFETCH(QString, printed);
        RecordingCanvas c;
        TParNapisy n = napis(0);
        n.maxDlaLuzem = limit;
        drukuj_napis(c, text, uklad(wielkie), n);
        const auto t = c.texts();
        // An empty expectation means no text call was recorded at all, not that an empty string
        // was drawn.
        if (printed.isEmpty()) {
            QVERIFY(t.isEmpty());
        } else {
            QCOMPARE(t.size(), 1);
            QCOMPARE(t[0].text, printed);
            // Free text is expected one millimetre right of startLeft and 4.4 mm below startTop: x
            // 10 + 1 = 11 and y 20 + 4.4 = 24.4.
            QCOMPARE(t[0].x1, 11.0);
            QCOMPARE(t[0].y1, 24.4);
            QCOMPARE(t[0].state.font.name, QStringLiteral("ARIAL"));
            QCOMPARE(t[0].state.font.size, 13.0);
            QCOMPARE(t[0].state.font.color, Colour(0x0000FF));
            QVERIFY(t[0].state.font.bold);
        }
        QVERIFY(!c.state().font.bold); // bold is off afterwards
    }

    // Cell mode prints at most maxDlaKratek (27) characters. Without upper-casing a leading blank
    // is kept and fills a cell of its own.
    void cell_mode_data()
    {
        QTest::addColumn<int>("wielkie");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cells");
        QTest::newRow("27 fill every cell") << 1 << litery(27) << litery(27).toUpper();
        QTest::newRow("28th cut") << 1 << litery(28) << litery(27).toUpper();
        QTest::newRow("leading blank takes a cell") << 0 << " ab" << " ab";
        QTest::newRow("trimmed when upper-casing") << 1 << " ab " << "AB";
    }
    void cell_mode()
    {
        QFETCH(int, wielkie);
        QFETCH(QString, text);
        QFETCH(QString, cells);
        RecordingCanvas c;
        drukuj_napis(c, text, uklad(wielkie), napis(1));
        const auto t = c.texts();
        // Each character is drawn as a separate text item, one per cell.
        QCOMPARE(t.size(), cells.size());
        for (int i = 0; i < t.size(); ++i) {
            QCOMPARE(t[i].text, cells.mid(i, 1));
            // Character i sits 1.4 mm into cell i from startLeft, so the third one lands at 10 +
            // 1.4 + 2 × 5 = 21.4.
            QCOMPARE(t[i].x1, 10 + 1.4 + i * 5.0);
            QCOMPARE(t[i].y1, 24.4);
        }
    }

    // Any mode other than 0 or 1 draws nothing, not even for non-empty text.
    void other_modes_print_nothing()
    {
        RecordingCanvas c;
        drukuj_napis(c, QStringLiteral("abc"), uklad(1), napis(2));
        QVERIFY(c.texts().isEmpty());
    }

    void selected_cells_only()
    {
        RecordingCanvas c;
        // Only some positions of the string are printed in cell mode. The third printed character
        // is the one at index 20, and it is drawn in cell 20 rather than packed next to the
        // others.
        drukuj_napis_w_wybranych_kratkach(c, QStringLiteral("83101010230000261395100000"), uklad(1), napis(1));
        QCOMPARE(c.textLine(), QStringLiteral("8|3|1"));
        const auto t = c.texts();
        QCOMPARE(t[2].x1, 10 + 1.4 + 20 * 5.0);

        RecordingCanvas f;
        // Free mode ignores the cell selection and prints the whole string as given, blank
        // included.
        drukuj_napis_w_wybranych_kratkach(f, QStringLiteral("83 1010"), uklad(1), napis(0));
        QCOMPARE(f.textLine(), QStringLiteral("83 1010"));
    }

    void caption()
    {
        RecordingCanvas c;
        c.setFontBold(false);
        drukuj_etykiete(c, QStringLiteral("tytułem"), uklad(1), 30, 40);
        const auto t = c.texts();
        QCOMPARE(t.size(), 1);
        // The caption is expected 0.5 mm right of the given x and 0.2 mm above the given y, in
        // Arial 5 with the layout's caption colour.
        QCOMPARE(t[0].x1, 30.5);
        QCOMPARE(t[0].y1, 39.8);
        QCOMPARE(t[0].state.font.name, QStringLiteral("Arial"));
        QCOMPARE(t[0].state.font.size, 5.0);
        QCOMPARE(t[0].state.font.color, Colour(0x112233));
    }

    // The wrapper cuts every perLine characters with no regard to words, trims the text first,
    // stops after maxLines lines and never upper-cases, even though uklad(1) switches upper-casing
    // on.
    void stub_wrapper_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<int>("perLine");
        QTest::addColumn<QStringList>("lines");
        // 32 letters split into 27 and the remaining 5.
        QTest::newRow("32 in lines of 27") << litery(32) << 3 << 27 << QStringList{litery(27), litery(32).mid(27)};
        QTest::newRow("54 is two lines") << litery(54) << 3 << 27 << QStringList{litery(27), litery(54).mid(27)};
        QTest::newRow("short, trimmed") << "  Jan Kowalski  " << 3 << 27 << QStringList{"Jan Kowalski"};
        QTest::newRow("no regard to words") << "Jan Kowalski" << 3 << 5 << QStringList{"Jan K", "owals", "ki"};
        // 20 letters in lines of 5 with a limit of 2 lines: the last 10 letters are dropped.
        QTest::newRow("max lines") << litery(20) << 2 << 5 << QStringList{"abcde", "fghij"};
        QTest::newRow("no upper-casing") << "ąb" << 1 << 27 << QStringList{"ąb"};
        QTest::newRow("empty") << "" << 3 << 27 << QStringList{};
    }
    void stub_wrapper()
    {
        QFETCH(QString, text);
        QFETCH(int, maxLines);
        QFETCH(int, perLine);
        QFETCH(QStringList, lines);
        RecordingCanvas c;
        TParPrzel p = uklad(1);
        // Judging by the expected positions, the arguments after the text are the line limit, the
        // line spacing of 3.5, the layout, the top of 50, the left of 7 and the line length.
        drukuj_tekst_w_wierszach(c, text, maxLines, 3.5, p, 50, 7, perLine);
        const auto t = c.texts();
        QCOMPARE(t.size(), lines.size());
        for (int k = 0; k < t.size(); ++k) {
            QCOMPARE(t[k].text, lines[k]);
            QCOMPARE(t[k].x1, 7.5);
            // Line k is drawn 0.5 mm right of the left edge and 0.2 mm above its own row, so the
            // second line lands at y 50 + 3.5 − 0.2 = 53.3.
            QCOMPARE(t[k].y1, 50 + k * 3.5 - 0.2);
            QCOMPARE(t[k].state.font.name, QStringLiteral("Times New Roman CE"));
            QCOMPARE(t[k].state.font.size, 9.0);
            QCOMPARE(t[k].state.font.color, KolorCzarny);
        }
    }

    // zeruj_napis restores Times New Roman 12 and zeroes both limits and the position.
    void reset_and_cut()
    {
        TParNapisy n = napis(1);
        zeruj_napis(n);
        QCOMPARE(n.fontName, QStringLiteral("Times New Roman"));
        QCOMPARE(n.fontSize, 12);
        QCOMPARE(n.maxDlaKratek, 0);
        QCOMPARE(n.maxDlaLuzem, 0);
        QCOMPARE(n.startLeft, 0.0);
        // skroc_tekst returns the text untouched, blanks included, when its trimmed form fits.
        // Here " ab " trims to "ab", which fits in 3.
        QCOMPARE(skroc_tekst(QStringLiteral(" ab "), 3), QStringLiteral(" ab "));
        // When the trimmed text is still too long, the trimmed form is cut: "abcd" becomes "abc".
        QCOMPARE(skroc_tekst(QStringLiteral(" abcd "), 3), QStringLiteral("abc"));
        // A null string with limit 0 comes back null.
        QCOMPARE(skroc_tekst(QString(), 0), QString());
    }
};

BLANKOR_TEST_MAIN(TestNapisy)
#include "tst_napisy.moc"
