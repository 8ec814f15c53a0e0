// The grid primitives on the recording canvas: where each divider, tick, box and corner falls
// and with which pen and brush.
#include "testsupport.h"

#include "printing/parprzel.h"
#include "printing/recordingcanvas.h"
#include "printing/siatka.h"
#include "printing/ustprzelew.h"

namespace {

// Builds the form parameters through ustaw_parametry_bankowe from a default TUstPrzelew, so every
// test measures against the same geometry that the drawing code itself reads.
TParPrzel bankowy()
{
    TParPrzel p;
    ustaw_parametry_bankowe(0, p, 0, 0, TUstPrzelew());
    return p;
}

// Collects the left edge of each entry in recorded order, so a run of rectangles can be compared
// with a list of expected x positions.
QList<double> lewe(const QList<RecordingCanvas::Entry>& e)
{
    QList<double> x;
    for (const auto& r : e)
        x.append(r.x1);
    return x;
}

// Positions are sums and products of doubles such as kratkaWidth, so exact equality could fail by
// rounding; a tolerance of 1e-9 absorbs that and still rejects any misplaced edge.
bool blisko(double a, double b)
{
    return qAbs(a - b) < 1e-9;
}

} // namespace

class TestSiatka : public QObject {
    Q_OBJECT
private slots:
    // The row names are only labels: for each case the test expects count + 1 dividers, for
    // example 25 gives 26 rectangles.
    void dividers_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("ownStart");
        QTest::newRow("27-cell row") << 25 << false;
        QTest::newRow("26-cell row") << 24 << false;
        QTest::newRow("from a given x") << 3 << true;
    }
    // Divider i sits at x0 + (i + 1) * kratkaWidth and is 0.1 wide, one cell high from y 30. It is
    // drawn as a brush fill in kolorLinie with a clear pen. For example, count 3 from x0 100
    // expects 4 dividers at 100 + kw, 100 + 2kw, 100 + 3kw and 100 + 4kw.
    void dividers()
    {
        QFETCH(int, count);
        QFETCH(bool, ownStart);
        const TParPrzel p = bankowy();
        RecordingCanvas c;
        // Without the extra argument the row starts at p.kratkaLeft, so the expected positions use
        // the same start that the call will use.
        const double x0 = ownStart ? 100.0 : p.kratkaLeft;
        if (ownStart)
            rysuj_przegrodki(c, p, count, 30, x0);
        else
            rysuj_przegrodki(c, p, count, 30);
        const auto r = c.rectangles();
        QCOMPARE(r.size(), count + 1);
        for (int i = 0; i < r.size(); ++i) {
            const double x = x0 + (i + 1) * p.kratkaWidth;
            QVERIFY(blisko(r[i].x1, x));
            QVERIFY(blisko(r[i].x2, x + 0.1));
            QCOMPARE(r[i].y1, 30.0);
            QVERIFY(blisko(r[i].y2, 30 + p.kratkaHeight));
            QCOMPARE(r[i].state.pen.style, PenStyle::Clear);
            QCOMPARE(r[i].state.brush.style, BrushStyle::Solid);
            QCOMPARE(r[i].state.brush.color, p.kolorLinie);
        }
    }

    // Six ticks fall on every fourth cell boundary from kratkaLeft. Each is 1 wide and centred on
    // its boundary (x - 0.5 to x + 0.5), and rises 1.5 from the bottom of the cell row. Each uses
    // a solid pen and a brush in kolorLinie.
    void account_ticks()
    {
        const TParPrzel p = bankowy();
        RecordingCanvas c;
        rysuj_znaczniki_rachunku(c, p, 30);
        const auto r = c.rectangles();
        const int po[] = {2, 6, 10, 14, 18, 22};
        QCOMPARE(r.size(), 6);
        for (int k = 0; k < 6; ++k) {
            const double x = p.kratkaLeft + po[k] * p.kratkaWidth;
            QVERIFY(blisko(r[k].x1, x - 0.5));
            QVERIFY(blisko(r[k].x2, x + 0.5));
            QVERIFY(blisko(r[k].y1, 30 + p.kratkaHeight - 1.5));
            QVERIFY(blisko(r[k].y2, 30 + p.kratkaHeight));
            QCOMPARE(r[k].state.pen.style, PenStyle::Solid);
            QCOMPARE(r[k].state.pen.color, p.kolorLinie);
            QCOMPARE(r[k].state.brush.color, p.kolorLinie);
        }
    }

    void amount_row()
    {
        const TParPrzel p = bankowy();
        const double kw = p.kratkaWidth;
        RecordingCanvas c;
        rysuj_przegrodki_kwoty(c, p, 30);
        const auto r = c.rectangles();
        QCOMPARE(r.size(), 14 + 2);
        // Indices 12 through 26 make 15 boundaries. Dropping 15 leaves 14, which match the first
        // 14 rectangles; the last two are the marks checked below.
        QList<double> oczekiwane;
        for (int i = 12; i <= 26; ++i)
            if (i != 15)
                oczekiwane.append(p.kratkaLeft + i * kw);
        const QList<double> x = lewe(r.mid(0, 14));
        for (int i = 0; i < 14; ++i)
            QVERIFY(blisko(x[i], oczekiwane[i]));
        // The marks in cells 9 and 10 under the W/P boxes.
        QVERIFY(blisko(r[14].x1, p.kratkaLeft + 8 * kw + 0.5));
        QVERIFY(blisko(r[14].x2, p.kratkaLeft + 8 * kw + 3));
        QVERIFY(blisko(r[15].y2, 30 + p.kratkaHeight - 0.5));
        QCOMPARE(r[15].state.brush.color, p.kolorLinie);

        RecordingCanvas wp;
        wp.setFont(QStringLiteral("Arial CE"), 8);
        rysuj_pola_wp(wp, p, 30);
        const auto boxes = wp.rectangles();
        QCOMPARE(boxes.size(), 2);
        QVERIFY(blisko(boxes[0].x1, p.kratkaLeft + 8 * kw + 0.5));
        QVERIFY(blisko(boxes[0].x2, p.kratkaLeft + 8 * kw + 4));
        // The second box is white in both pen and brush.
        QCOMPARE(boxes[1].state.brush.color, KolorBialy);
        QCOMPARE(boxes[1].state.pen.color, KolorBialy);
        QCOMPARE(wp.textLine(), QStringLiteral("W|P"));
        const auto t = wp.texts();
        // Each letter starts one unit inside its cell, in cells 8 and 9, and the second sits at y
        // 34, four units below the row top of 30.
        QVERIFY(blisko(t[0].x1, p.kratkaLeft + 8 * kw + 1));
        QVERIFY(blisko(t[1].x1, p.kratkaLeft + 9 * kw + 1));
        QCOMPARE(t[1].y1, 34.0);
        QCOMPARE(t[1].state.font.name, QStringLiteral("Arial CE"));
    }

    // Three dividers sit one, two and three cells right of oplataLeft at oplataTop. They are
    // filled with the background colour kolorTlo, not the line colour, and drawn with a clear pen.
    void fee_box()
    {
        const TParPrzel p = bankowy();
        RecordingCanvas c;
        rysuj_przegrodki_oplaty(c, p);
        const auto r = c.rectangles();
        QCOMPARE(r.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(blisko(r[i].x1, p.oplataLeft + (i + 1) * p.kratkaWidth));
            QCOMPARE(r[i].y1, p.oplataTop);
            QCOMPARE(r[i].state.brush.color, p.kolorTlo);
            QCOMPARE(r[i].state.pen.style, PenStyle::Clear);
        }
    }

    // The pen colour is set to kolorLinie beforehand to show that the corners ignore it and draw
    // in black. There are six lines, two 7-long arms for each of the top-left, top-right and
    // bottom-left corners.
    void corners()
    {
        const TParPrzel p = bankowy();
        RecordingCanvas c;
        c.setPenColor(p.kolorLinie);
        rysuj_narozniki(c, p);
        const auto l = c.ofKind(RecordingCanvas::Op::Line);
        QCOMPARE(l.size(), 6);
        // xl lies 1 left of the background and xr lies 1.5 past its right edge. yb lies 2.4 above
        // pieczecTop, so the bottom corner's vertical arm runs upward to yb - 7.
        const double xl = p.tloLeft - 1, xr = p.tloLeft + p.tloKratekWidth + 1.5, yb = p.pieczecTop - 2.4;
        const double expected[6][4] = {
            {xl, p.tloTop, xl + 7, p.tloTop}, {xl, p.tloTop, xl, p.tloTop + 7},
            {xr, p.tloTop, xr - 7, p.tloTop}, {xr, p.tloTop, xr, p.tloTop + 7},
            {xl, yb, xl + 7, yb},             {xl, yb, xl, yb - 7},
        };
        for (int i = 0; i < 6; ++i) {
            QVERIFY(blisko(l[i].x1, expected[i][0]));
            QVERIFY(blisko(l[i].y1, expected[i][1]));
            QVERIFY(blisko(l[i].x2, expected[i][2]));
            QVERIFY(blisko(l[i].y2, expected[i][3]));
            QCOMPARE(l[i].state.pen.width, 8);
            QCOMPARE(l[i].state.pen.color, KolorCzarny);
        }
        // After drawing, the canvas pen width is back to 1, so primitives drawn later do not
        // inherit the width of 8.
        QCOMPARE(c.state().pen.width, 1);
    }
};

BLANKOR_TEST_MAIN(TestSiatka)
#include "tst_siatka.moc"
