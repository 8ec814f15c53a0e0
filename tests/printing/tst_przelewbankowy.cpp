// The bank form on the recording canvas: every copy arrangement with its positions, colour
// sets and labels; the data items by transfer kind and settings; bad settings; list paging.
#include "testsupport.h"

#include "domain/slownie.h"
#include "domain/texthelpers.h"
#include "printing/parprzel.h"
#include "printing/przelewbankowy.h"
#include "printing/recordingcanvas.h"
#include "printing/ustprzelew.h"

using Entry = RecordingCanvas::Entry;
using Op = RecordingCanvas::Op;

namespace {

// Each colour packs one byte per channel, the first term lowest: value = a + b*256 + c*65536, so
// Szare holds 242 in all three bytes. The tests compare these values with recorded pen, brush and
// font colours. The first pair is the panel fill and line colour checked on the first copy of a
// form; the second pair belongs to the second copy.
constexpr Colour Czerwone = 245 + 222 * 256 + 221 * 65536; // set 1 background
constexpr Colour CzerwoneLinie = 236 + 149 * 256 + 147 * 65536;
constexpr Colour Szare = 242 + 242 * 256 + 242 * 65536;
constexpr Colour SzareLinie = 115 + 115 * 256 + 115 * 65536;

// Positions are sums such as 4 + 4.4 that are not exact in binary floating point, so they are
// compared with an absolute tolerance of 1e-6 mm rather than for equality.
bool blisko(double a, double b)
{
    return qAbs(a - b) < 1e-6;
}

// Builds one fully filled transfer that every test starts from and then changes one field at a
// time. p_w = 0 is the kind the tests treat as a plain transfer: X in the ninth cell, payer
// account in its row. The accounts and the amount are pre-formatted for print, the same way the
// printer's own input would be.
TPrzelew przelew()
{
    TPrzelew p;
    p.dost_nazwa = QStringLiteral("Jan Kowalski");
    p.dost_adres = QStringLiteral("ul. Łąkowa 5 00-950 Warszawa");
    p.dost_konto_na_wydruk = formatuj_rachunek(QStringLiteral("61109010140000071219812874"), 0);
    p.waluta = QStringLiteral("PLN");
    // The parse result is dereferenced unchecked, so the fixture relies on "123,45" parsing. The
    // print text derived from it is what the tests later find as "**123,45".
    p.kwota_money = *Money::parse(u"123,45");
    p.kwota_na_wydruk = formatuj_kwote_wydruk(p.kwota_money);
    p.my_konto_na_wydruk = formatuj_rachunek(QStringLiteral("27114020040000300201355387"), 0);
    p.my_nazwa = QStringLiteral("Firma Sp. z o.o.");
    p.my_adres = QStringLiteral("Polna 1 30-001 Kraków");
    p.tytulem = QStringLiteral("Faktura 12/2024");
    p.tytulemcd = QStringLiteral("za marzec");
    // Only the date part is expected on the form, as year-month-day text. The time of day never
    // appears in any checked output.
    p.data = QDateTime(QDate(2024, 3, 5), QTime(10, 30));
    p.p_w = 0;
    return p;
}

// Settings arrive as strings and are parsed by the printer, so the comma decimal "2,5" must be
// accepted. With these values the blank copies are expected at top 4 and left 20, and the
// overprint copies at top 2.5. The bad-settings tests corrupt one field of this base at a time.
TUstPrzelew ustawienia()
{
    TUstPrzelew u;
    u.bankowy_wydruk_top = QStringLiteral("4");
    u.bankowy_wydruk_left = QStringLiteral("20");
    u.bankowy_nadruk_top = QStringLiteral("2,5");
    u.bankowy_nadruk_left = QStringLiteral("3");
    return u;
}

// The layout a copy at (T, L) with colour set s gets.
TParPrzel uklad(int s, double T, double L)
{
    TParPrzel p;
    // The layout is computed with default settings, so the expected positions depend only on the
    // colour set and the corner. Callers pass k % 2: copies 1 and 3 use set 0, copies 2 and 4 use
    // set 1.
    ustaw_parametry_bankowe(s, p, T, L, TUstPrzelew());
    return p;
}

// Outer frames: black pen, white brush, 148.2 × 105.5.
QList<Entry> ramki(const RecordingCanvas& c)
{
    QList<Entry> out;
    // Frames are told apart from panels, row boxes and dividers by their black solid pen and their
    // exact 148.2 × 105.5 size. The result keeps drawing order, so index k is copy k.
    for (const Entry& e : c.rectangles())
        if (e.state.pen.color == KolorCzarny && e.state.pen.style == PenStyle::Solid && blisko(e.x2 - e.x1, 148.2)
            && blisko(e.y2 - e.y1, 105.5))
            out.append(e);
    return out;
}

QList<Entry> pionowe(const RecordingCanvas& c)
{
    QList<Entry> out;
    // Only 90°-rotated texts are kept. These are the left title and the optional copy label at the
    // right edge.
    for (const Entry& e : c.texts())
        if (e.state.font.rotation == 90)
            out.append(e);
    return out;
}

// The texts standing in a row (baseline top + 4.4), in order.
QStringList w_rzedzie(const RecordingCanvas& c, double top)
{
    QStringList out;
    // A row's baseline lies 4.4 mm below its top, and rotated texts are excluded. Free text gives
    // one entry per field. Text printed in cells gives one entry per character, which is why
    // callers compare lists or join them.
    for (const Entry& e : c.texts())
        if (blisko(e.y1, top + 4.4) && e.state.font.rotation == 0)
            out.append(e.text);
    return out;
}

} // namespace

// Qt Test runs each private slot. A slot named X_data supplies the table of rows that QFETCH reads
// in slot X.
class TestPrzelewBankowy : public QObject {
    Q_OBJECT
private slots:
    void copies_data()
    {
        // The layout enum is stored as int so the data table needs no registered metatype. corners
        // holds flattened (top, left) pairs, one pair per copy. An empty labels list means the
        // copies carry no right-edge label. whole is false for overprint layouts, which draw no
        // frames or lines.
        QTest::addColumn<int>("uklad");
        QTest::addColumn<double>("s");
        QTest::addColumn<QList<double>>("corners"); // top, left per copy
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<bool>("whole");

        // The second copy sits 106.5 below the first: 4 + 106.5 = 110.5. This is the same offset
        // the serial rows pass as s.
        QTest::newRow("2 copies blank") << int(UkladPrzelewuBankowego::Wydruk2Kopie) << 0.0
                                        << QList<double>{4, 20, 110.5, 20}
                                        << QStringList{"Odcinek dla zleceniodawcy", "Odcinek dla odbiorcy"} << true;
        // Overprint applies the same 106.5 step: 2.5 + 106.5 = 109.
        QTest::newRow("2 copies overprint") << int(UkladPrzelewuBankowego::Nadruk2Kopie) << 0.0
                                            << QList<double>{2.5, 59, 109, 59} << QStringList{} << false;
        // The margins 4/20 would run the block off A4 landscape: centred, the rows 104.1 mm apart.
        QTest::newRow("4 copies landscape") << int(UkladPrzelewuBankowego::Wydruk4Kopie) << 0.0
                                            << QList<double>{0.1, 0.8, 104.2, 0.8, 0.1, 147.8, 104.2, 147.8}
                                            << QStringList{"Odcinek dla zleceniodawcy", "Odcinek dla odbiorcy",
                                                           "Odcinek dla zleceniodawcy", "Odcinek dla odbiorcy"}
                                            << true;
        // Serial layouts draw a single copy per call. s shifts it down, so s = 106.5 moves the top
        // from 4 to 110.5. No copy label is drawn.
        QTest::newRow("serial blank first") << int(UkladPrzelewuBankowego::WydrukSeryjny) << 0.0
                                            << QList<double>{4, 20} << QStringList{} << true;
        QTest::newRow("serial blank second") << int(UkladPrzelewuBankowego::WydrukSeryjny) << 106.5
                                             << QList<double>{110.5, 20} << QStringList{} << true;
        QTest::newRow("serial overprint second") << int(UkladPrzelewuBankowego::NadrukSeryjny) << 106.5
                                                 << QList<double>{109, 59} << QStringList{} << false;
    }
    void copies()
    {
        QFETCH(int, uklad);
        QFETCH(double, s);
        QFETCH(QList<double>, corners);
        QFETCH(QStringList, labels);
        QFETCH(bool, whole);

        RecordingCanvas c;
        QString error;
        // s and the error pointer are passed explicitly here. On success the error string must
        // stay empty, a single page is used, and no NewPage operation is recorded.
        QVERIFY(drukuj_przelew_bankowy(c, przelew(), ustawienia(), UkladPrzelewuBankowego(uklad), s, &error));
        QVERIFY(error.isEmpty());
        QCOMPARE(c.pageCount(), 1);
        QVERIFY(c.ofKind(Op::NewPage).isEmpty());
        // The number of copies is the number of (top, left) pairs in the row.
        const int n = int(corners.size() / 2);

        // Each copy is drawn from the 0.1 mm page margins.
        for (const Entry& e : c.entries()) {
            QCOMPARE(e.state.marginLeft, 0.1);
            QCOMPARE(e.state.marginTop, 0.1);
        }

        // The recipient's name stands in each copy's first row, at its panel's left.
        QList<Entry> nazwy;
        // The recipient is searched in upper case because the default settings upper-case printed
        // texts. amount_by_kind switches this off.
        for (const Entry& e : c.texts())
            if (e.text == u"JAN KOWALSKI")
                nazwy.append(e);
        QCOMPARE(nazwy.size(), n);
        for (int k = 0; k < n; ++k) {
            // In the serial rows n is 1, so even the copy at 110.5 is checked against colour set
            // 0. The name starts 1 mm into the panel, on the row's 4.4 mm baseline.
            const TParPrzel p = ::uklad(k % 2, corners[2 * k], corners[2 * k + 1]);
            QVERIFY(blisko(nazwy[k].x1, p.tloLeft + 1));
            QVERIFY(blisko(nazwy[k].y1, p.topOdb + 4.4));
        }

        // Overprint draws only data onto a pre-printed form. No rectangle, line, rotated title,
        // form symbol, currency or W/P letter may appear.
        if (!whole) {
            QVERIFY(c.rectangles().isEmpty());
            QVERIFY(c.ofKind(Op::Line).isEmpty());
            QVERIFY(pionowe(c).isEmpty());
            QVERIFY(!c.findText(QStringLiteral("06")));
            QVERIFY(!c.findText(QStringLiteral("P"))); // neither the currency nor the W/P letters
            // The mark in the settings' typeface, bold, in each copy's line colour.
            QList<Entry> x;
            for (const Entry& e : c.texts())
                if (e.text == u"X")
                    x.append(e);
            QCOMPARE(x.size(), n);
            for (int k = 0; k < n; ++k) {
                const TParPrzel p = ::uklad(k % 2, corners[2 * k], corners[2 * k + 1]);
                // Cells are 5 mm wide, so index 8 is the ninth cell, and the mark sits 1.4 mm into
                // it. This is the same place blank_form_texts checks with tloLeft + 40 + 1.4.
                QVERIFY(blisko(x[k].x1, p.tloLeft + 8 * 5 + 1.4));
                QCOMPARE(x[k].state.font.name, QStringLiteral("ARIAL"));
                QCOMPARE(x[k].state.font.size, 13.0);
                QVERIFY(x[k].state.font.bold);
                // The overprint mark takes the colour of the copy's line set instead of black, so
                // the second copy's mark uses SzareLinie.
                QCOMPARE(x[k].state.font.color, k % 2 ? SzareLinie : CzerwoneLinie);
            }
            return;
        }

        // Each frame's top-left corner must equal the expected corner, and its fill must be white.
        const QList<Entry> r = ramki(c);
        QCOMPARE(r.size(), n);
        for (int k = 0; k < n; ++k) {
            QVERIFY(blisko(r[k].y1, corners[2 * k]));
            QVERIFY(blisko(r[k].x1, corners[2 * k + 1]));
            QCOMPARE(r[k].state.brush.color, KolorBialy);
        }

        // Left title on every copy, the copy label at the right edge where there is one.
        const QList<Entry> v = pionowe(c);
        // The rotated texts interleave as title, label, title, label. Hence there are n +
        // labels.size() of them, and the title of copy k is at index k plus the number of labels
        // already passed.
        QCOMPARE(v.size(), n + labels.size());
        int label = 0;
        for (int k = 0; k < n; ++k) {
            const TParPrzel p = ::uklad(k % 2, corners[2 * k], corners[2 * k + 1]);
            const Entry& title = v[k + label];
            QCOMPARE(title.text, QStringLiteral(" Polecenie przelewu/wpłata gotówkowa"));
            // The title sits 2 mm left of the panel, with its start 63 mm below the panel top. It
            // takes the copy's line colour.
            QVERIFY(blisko(title.x1, p.tloLeft - 2));
            QVERIFY(blisko(title.y1, p.tloTop + 63));
            QCOMPARE(title.state.font.name, QStringLiteral("Arial CE"));
            QCOMPARE(title.state.font.size, 8.0);
            QCOMPARE(title.state.font.color, p.kolorLinie);
            if (!labels.isEmpty()) {
                const Entry& e = v[k + label + 1];
                QCOMPARE(e.text, labels[k]);
                // The label sits 4 mm past the 135 mm panel width, starting 58 mm below the panel
                // top.
                QVERIFY(blisko(e.x1, p.tloLeft + 135 + 4));
                QVERIFY(blisko(e.y1, p.tloTop + 58));
                ++label;
            }
        }
        // Drawing rotated text must not leave the canvas rotated for whatever is drawn next.
        QCOMPARE(c.state().font.rotation, 0);
    }

    void blank_form_drawing()
    {
        RecordingCanvas c;
        // Two blank copies: set 0 at (4, 20) and set 1 at (110.5, 20). Most checks below look only
        // at the first.
        QVERIFY(drukuj_przelew_bankowy(c, przelew(), ustawienia(), UkladPrzelewuBankowego::Wydruk2Kopie));
        const TParPrzel p = uklad(0, 4, 20);
        const TParPrzel g = uklad(1, 110.5, 20);
        // kw is the cell width in mm, used to derive the account rows' right edge.
        const double kw = 5;
        const auto rects = c.rectangles();

        // Order of the first copy: frame, panel filled, row boxes …
        QVERIFY(blisko(rects[1].x1, p.tloLeft) && blisko(rects[1].y1, p.tloTop));
        QVERIFY(blisko(rects[1].x2, p.tloLeft + 135) && blisko(rects[1].y2, p.tloTop + 84));
        QCOMPARE(rects[1].state.brush.color, Czerwone);
        QCOMPARE(rects[1].state.pen.color, CzerwoneLinie);

        // Nine white row boxes: 27 cells, 26 for the accounts, cells 11..27 for the amount.
        QList<Entry> wiersze;
        for (const Entry& e : rects)
            if (e.page == 0 && e.state.brush.color == KolorBialy && e.state.pen.color == CzerwoneLinie
                && blisko(e.y2 - e.y1, p.kratkaHeight))
                wiersze.append(e);
        QCOMPARE(wiersze.size(), 9);
        QVERIFY(blisko(wiersze[0].x2, p.kratkaAllEndWidth));
        // The account rows end one cell early, at kratkaAllEndWidth - 5, which leaves 26 cells.
        // The amount row starts 50 mm, or ten cells, in from kratkaLeft.
        QVERIFY(blisko(wiersze[6].y1, p.topRachOdb) && blisko(wiersze[6].x2, p.kratkaAllEndWidth - kw));
        QVERIFY(blisko(wiersze[7].y1, p.topRachZlec) && blisko(wiersze[7].x2, p.kratkaAllEndWidth - kw));
        QVERIFY(blisko(wiersze[8].y1, p.topKwota) && blisko(wiersze[8].x1, p.kratkaLeft + 50));

        // Dividers: 26 in each 27-cell row, 25 in the account rows, 14 in the amount row.
        auto przegrodki = [&](double top, Colour brush) {
            int n = 0;
            // Dividers are 0.1 mm wide rectangles filled with the line colour, counted by their
            // top edge. A 27-cell row has 26 of them.
            for (const Entry& e : rects)
                if (blisko(e.y1, top) && blisko(e.x2 - e.x1, 0.1) && e.state.brush.color == brush)
                    ++n;
            return n;
        };
        QCOMPARE(przegrodki(p.topOdb, CzerwoneLinie), 26);
        QCOMPARE(przegrodki(p.topTytulemCd, CzerwoneLinie), 26);
        QCOMPARE(przegrodki(p.topRachOdb, CzerwoneLinie), 25);
        QCOMPARE(przegrodki(p.topKwota, CzerwoneLinie), 14);
        // The second copy is checked with its own top and its own line colour, which confirms the
        // set switches per copy.
        QCOMPARE(przegrodki(g.topRachZlec, SzareLinie), 25);
        // The three fee-box dividers are filled with the panel colour, not the line colour.
        QCOMPARE(przegrodki(p.oplataTop, Czerwone), 3);

        // Bank stamp circle: dashed, 14 mm, white.
        const auto el = c.ofKind(Op::Ellipse);
        // One dashed white circle per copy. The first is checked at its layout position, with its
        // bottom 14 mm below its top.
        QCOMPARE(el.size(), 2);
        QVERIFY(blisko(el[0].x1, p.pieczecBankuKolkoLeft) && blisko(el[0].y2, p.pieczecBankuKolkoTop + 14));
        QCOMPARE(el[0].state.pen.style, PenStyle::Dash);
        QCOMPARE(el[0].state.brush.color, KolorBialy);

        // The background left of the currency and between currency and amount.
        int tlo = 0;
        // Patches drawn with pen and brush both in the panel colour cover the amount row from 35
        // to 55 and from 70 to 75 mm past the panel's left edge. This leaves 55..70 for the three
        // currency cells and 75 onward for the amount.
        for (const Entry& e : rects)
            if (e.state.pen.color == Czerwone && e.state.brush.color == Czerwone && blisko(e.y1, p.topKwota)) {
                QVERIFY((blisko(e.x1, p.tloLeft + 35) && blisko(e.x2, p.tloLeft + 55))
                        || (blisko(e.x1, p.tloLeft + 70) && blisko(e.x2, p.tloLeft + 75)));
                ++tlo;
            }
        QCOMPARE(tlo, 2);

        // Thick frames around the recipient account and the amount, then the pen is thin again.
        QList<Entry> grube;
        for (const Entry& e : rects)
            if (e.state.pen.width == 8)
                grube.append(e);
        QCOMPARE(grube.size(), 4);
        QVERIFY(blisko(grube[0].x1, p.tloLeft) && blisko(grube[0].y1, p.topRachOdb - 2));
        // The account frame extends 2 mm above the row and 0.4 mm below its cells. Its right edge
        // is 135 - 5 + 0.5 = 130.5 mm past the panel's left edge.
        QVERIFY(blisko(grube[0].x2, p.tloLeft + 135 - kw + 0.5) && blisko(grube[0].y2, p.topRachOdb + p.kratkaHeight + 0.4));
        QVERIFY(blisko(grube[1].x1, p.tloLeft + 75) && blisko(grube[1].y1, p.topKwota - 3));
        QVERIFY(blisko(grube[1].x2, p.tloLeft + 135));
        // The amount frame is drawn with a clear brush so it does not cover the cells it
        // surrounds. Twelve lines follow: 3 corners × 2 arms × 2 copies.
        QCOMPARE(grube[1].state.brush.style, BrushStyle::Clear);
        QCOMPARE(grube[1].state.pen.color, CzerwoneLinie);
        QCOMPARE(c.ofKind(Op::Line).size(), 12); // three corners of two arms per copy

        // Captions on white patches, "Arial" 5 in the line colour.
        const Entry* kwota = c.findText(QStringLiteral("kwota"));
        QVERIFY(kwota);
        // The caption starts half a millimetre past the amount cells' start at kratkaLeft + 0.2 +
        // 75. It stands 0.2 mm above the row top.
        QVERIFY(blisko(kwota->x1, p.kratkaLeft + 0.2 + 75 + 0.5));
        QVERIFY(blisko(kwota->y1, p.topKwota - 0.2));
        QCOMPARE(kwota->state.font.name, QStringLiteral("Arial"));
        QCOMPARE(kwota->state.font.size, 5.0);
        QCOMPARE(kwota->state.font.color, CzerwoneLinie);
        // The texts are matched exactly, so the double blanks inside the captions are part of what
        // must be printed.
        for (const char* text : {"nazwa  odbiorcy", "nazwa  odbiorcy cd.", "nr. rachunku  odbiorcy", "waluta",
                                 "nr rachunku  zleceniodawcy(przelew)/kwota słownie(wpłata)", "nazwa  zleceniodawcy",
                                 "nazwa  zleceniodawcy cd", "tytułem", "tytułem  cd."})
            QVERIFY2(c.findText(QString::fromUtf8(text)), text);
        const Entry* stamp = c.findText(QStringLiteral("pieczęć, data i podpis(y) zleceniodawcy"));
        QVERIFY(stamp);
        // The stamp caption starts 13.5 mm into the panel, with its baseline at pieczecTop + 23.6
        // - 1.2.
        QVERIFY(blisko(stamp->x1, p.tloLeft + 13.5) && blisko(stamp->y1, p.pieczecTop + 23.6 - 1.2));
        int latki = 0;
        // The title caption sits on a pen-less white patch 28 mm wide and 2 mm tall that ends at
        // the title row's top. Only the first copy's patch matches these coordinates, so exactly
        // one is expected.
        for (const Entry& e : rects)
            if (e.state.pen.style == PenStyle::Clear && e.state.brush.color == KolorBialy && blisko(e.y2, p.topTytulem)
                && blisko(e.y1, p.topTytulem - 2) && blisko(e.x2 - e.x1, 28))
                ++latki;
        QCOMPARE(latki, 1);

        // W and P in the panel's font and line colour.
        const Entry* w = c.findText(QStringLiteral("W"));
        QVERIFY(w);
        // W starts one mm into the cell at kratkaLeft + 40. Its baseline is 4 mm, not 4.4, below
        // the amount row top.
        QVERIFY(blisko(w->x1, p.kratkaLeft + 40 + 1) && blisko(w->y1, p.topKwota + 4));
        QCOMPARE(w->state.font.name, QStringLiteral("Arial CE"));
        QCOMPARE(w->state.font.color, CzerwoneLinie);
    }

    void blank_form_texts()
    {
        RecordingCanvas c;
        // Serial with s left at its default puts the single copy at (4, 20) with colour set 0.
        QVERIFY(drukuj_przelew_bankowy(c, przelew(), ustawienia(), UkladPrzelewuBankowego::WydrukSeryjny));
        const TParPrzel p = uklad(0, 4, 20);

        const Entry* symbol = c.findText(QStringLiteral("06"));
        QVERIFY(symbol);
        // The form symbol is black, bold and 13 pt. It starts at tloLeft + 128, with its baseline
        // at tloTop + 81.4.
        QVERIFY(blisko(symbol->x1, p.tloLeft + 125 + 2 + 1) && blisko(symbol->y1, p.tloTop + 77 + 4.4));
        QCOMPARE(symbol->state.font.name, QStringLiteral("Arial"));
        QCOMPARE(symbol->state.font.size, 13.0);
        QVERIFY(symbol->state.font.bold);
        QCOMPARE(symbol->state.font.color, KolorCzarny);

        // Row by row: currency in its three cells, the transfer's X in the ninth cell, the amount.
        QCOMPARE(w_rzedzie(c, p.topKwota), (QStringList{"P", "L", "N", "X", "**123,45"}));
        const Entry* x = c.findText(QStringLiteral("X"));
        QVERIFY(blisko(x->x1, p.tloLeft + 40 + 1.4));
        QCOMPARE(x->state.font.name, QStringLiteral("Arial"));
        QVERIFY(x->state.font.bold);
        QCOMPARE(x->state.font.color, KolorCzarny);
        const Entry* n = c.findText(QStringLiteral("N"));
        // The currency cells start at 55 with a 1.4 mm inset, so the third letter sits at 55 + 1.4
        // + 10 = 66.4 past the panel's left edge.
        QVERIFY(blisko(n->x1, p.tloLeft + 55 + 1.4 + 10));
        const Entry* kwota = c.findText(QStringLiteral("**123,45"));
        QVERIFY(blisko(kwota->x1, p.tloLeft + 75 + 1));
        // The amount is drawn in the settings' typeface, not bold, starting 1 mm into the area at
        // 75.
        QCOMPARE(kwota->state.font.name, QStringLiteral("ARIAL"));
        QVERIFY(!kwota->state.font.bold);

        // The default settings upper-case every field, Polish letters included. The 26-digit
        // accounts print grouped as two digits followed by groups of four.
        QCOMPARE(w_rzedzie(c, p.topOdb), QStringList{"JAN KOWALSKI"});
        QCOMPARE(w_rzedzie(c, p.topOdbCd), QStringList{"UL. ŁĄKOWA 5 00-950 WARSZAWA"});
        QCOMPARE(w_rzedzie(c, p.topRachOdb), QStringList{"61 1090 1014 0000 0712 1981 2874"});
        QCOMPARE(w_rzedzie(c, p.topRachZlec), QStringList{"27 1140 2004 0000 3002 0135 5387"});
        QCOMPARE(w_rzedzie(c, p.topZlec), QStringList{"FIRMA SP. Z O.O."});
        QCOMPARE(w_rzedzie(c, p.topZlecCd), QStringList{"POLNA 1 30-001 KRAKÓW"});
        QCOMPARE(w_rzedzie(c, p.topTytulem), QStringList{"FAKTURA 12/2024"});
        QCOMPARE(w_rzedzie(c, p.topTytulemCd), QStringList{"ZA MARZEC"});
        const Entry* data = c.findText(QStringLiteral("2024-03-05"));
        QVERIFY(data);
        // The date is free text starting 1 mm inside its box, on the usual 4.4 mm baseline.
        QVERIFY(blisko(data->x1, p.dataPrzelewuLeft + 1) && blisko(data->y1, p.dataPrzelewuTop + 4.4));
    }

    void amount_by_kind_data()
    {
        // p_w selects the kind and drukuj_kwote switches the amount. kotaRow and payerRow are the
        // expected amount-row and payer-row texts.
        QTest::addColumn<int>("p_w");
        QTest::addColumn<int>("drukuj_kwote");
        QTest::addColumn<QString>("waluta");
        QTest::addColumn<QStringList>("kwotaRow");
        QTest::addColumn<QStringList>("payerRow");
        // Upper-casing is off here, so the grouped account keeps its trailing blank.
        const QString konto = formatuj_rachunek(QStringLiteral("27114020040000300201355387"), 0);
        const Money m = *Money::parse(u"123,45");
        // A transfer shows the payer's account in the payer row, with or without the amount.
        QTest::newRow("transfer") << 0 << 1 << "PLN" << QStringList{"P", "L", "N", "X", "**123,45"} << QStringList{konto};
        QTest::newRow("transfer without amount") << 0 << 0 << "PLN" << QStringList{"P", "L", "N", "X"} << QStringList{konto};
        // A deposit prints the amount in words in the payer row instead of the account. The first
        // argument of kwota_cyframi_slownie differs per currency: 0 for PLN, 2 for EUR.
        QTest::newRow("deposit PLN") << 1 << 1 << "PLN" << QStringList{"P", "L", "N", "X", "**123,45"}
                                     << QStringList{kwota_cyframi_slownie(0, m)};
        QTest::newRow("deposit EUR") << 1 << 1 << "EUR" << QStringList{"E", "U", "R", "X", "**123,45"}
                                     << QStringList{kwota_cyframi_slownie(2, m)};
        // Without the amount, a deposit's payer row is empty because the words come from the
        // amount.
        QTest::newRow("deposit without amount") << 1 << 0 << "PLN" << QStringList{"P", "L", "N", "X"} << QStringList{};
        // Any other kind draws no mark and leaves the payer row empty.
        QTest::newRow("other kind") << 2 << 1 << "PLN" << QStringList{"P", "L", "N", "**123,45"} << QStringList{};
    }
    void amount_by_kind()
    {
        QFETCH(int, p_w);
        QFETCH(int, drukuj_kwote);
        QFETCH(QString, waluta);
        QFETCH(QStringList, kwotaRow);
        QFETCH(QStringList, payerRow);
        TPrzelew t = przelew();
        t.p_w = p_w;
        t.drukuj_kwote = drukuj_kwote;
        t.waluta = waluta;
        TUstPrzelew u = ustawienia();
        // Upper-casing is off, so expected texts can be compared exactly as the fixture and the
        // words function produce them.
        u.zamieniajwielkie = QStringLiteral("0");
        RecordingCanvas c;
        QVERIFY(drukuj_przelew_bankowy(c, t, u, UkladPrzelewuBankowego::WydrukSeryjny));
        const TParPrzel p = uklad(0, 4, 20);
        QCOMPARE(w_rzedzie(c, p.topKwota), kwotaRow);
        QCOMPARE(w_rzedzie(c, p.topRachZlec), payerRow);
        if (p_w == 1) // the deposit's X in the tenth cell
            QVERIFY(blisko(c.findText(QStringLiteral("X"))->x1, p.tloLeft + 45 + 1.4));
        if (p_w == 1 && waluta == u"PLN" && drukuj_kwote == 1)
            QCOMPARE(payerRow.first(), QStringLiteral("jed*dwa*trz*zł czt*pie*gr"));
    }

    // A split payment's title replaces the title rows: a bank title line to a row, or a row of
    // cells' worth; the rest is left off.
    void split_payment_title_data()
    {
        QTest::addColumn<int>("uklad");
        QTest::addColumn<QString>("kratki");
        QTest::addColumn<QList<double>>("corner");
        QTest::addColumn<QString>("tytul");
        QTest::addColumn<QString>("tytulCd");
        // In free text each row takes a 35-character line. The first line is cut after "FV 12",
        // and the second line ends exactly at the 35th character of the joined title. The NIP
        // prints without its dashes.
        QTest::newRow("blank paper") << int(UkladPrzelewuBankowego::Wydruk2Kopie) << "0" << QList<double>{4, 20}
                                     << "/VAT/23,08/IDC/1234563218/INV/FV 12" << "/2024/TXT/FAKTURA 12/2024 ZA MARZEC";
        QTest::newRow("overprint") << int(UkladPrzelewuBankowego::NadrukSeryjny) << "0" << QList<double>{2.5, 59}
                                   << "/VAT/23,08/IDC/1234563218/INV/FV 12" << "/2024/TXT/FAKTURA 12/2024 ZA MARZEC";
        // In cells each row holds 27 characters. The first row is cut after "/I", and the second
        // after "FAKTURA 1".
        QTest::newRow("cells") << int(UkladPrzelewuBankowego::WydrukSeryjny) << "1" << QList<double>{4, 20}
                               << "/VAT/23,08/IDC/1234563218/I" << "NV/FV 12/2024/TXT/FAKTURA 1";
    }
    void split_payment_title()
    {
        QFETCH(int, uklad);
        QFETCH(QString, kratki);
        QFETCH(QList<double>, corner);
        QFETCH(QString, tytul);
        QFETCH(QString, tytulCd);
        TPrzelew t = przelew();
        // mpp = 1 makes the printer compose the title from the VAT amount, the NIP, the invoice
        // number and the ordinary title.
        t.mpp = 1;
        t.mpp_kwota_vat = *Money::parse(u"23,08");
        t.mpp_nip = QStringLiteral("123-456-32-18");
        t.mpp_nr_faktury = QStringLiteral("FV 12/2024");
        TUstPrzelew u = ustawienia();
        u.kratki = kratki;
        RecordingCanvas c;
        QVERIFY(drukuj_przelew_bankowy(c, t, u, UkladPrzelewuBankowego(uklad)));
        const TParPrzel p = ::uklad(0, corner[0], corner[1]);
        // Joining lets the same comparison cover free text (one entry) and cells (one entry per
        // character).
        QCOMPARE(w_rzedzie(c, p.topTytulem).join(QString()), tytul);
        QCOMPARE(w_rzedzie(c, p.topTytulemCd).join(QString()), tytulCd);
        // The ordinary title must not appear as a text of its own, only inside the composed title.
        QVERIFY(!c.findText(QStringLiteral("FAKTURA 12/2024")));
    }

    void no_date_when_switched_off()
    {
        TPrzelew t = przelew();
        t.drukuj_date = 0;
        RecordingCanvas c;
        // The date is suppressed by the transfer's own flag, here on an overprint layout.
        QVERIFY(drukuj_przelew_bankowy(c, t, ustawienia(), UkladPrzelewuBankowego::Nadruk2Kopie));
        QVERIFY(!c.findText(QStringLiteral("2024-03-05")));
    }

    void cell_modes_data()
    {
        QTest::addColumn<QString>("kratki");
        QTest::addColumn<bool>("accountsInCells");
        QTest::addColumn<bool>("namesInCells");
        // kratki "0" prints everything as free text, "1" puts both accounts and names in cells,
        // and "2" puts only the accounts in cells. A value that is not a number behaves as "0".
        QTest::newRow("free") << "0" << false << false;
        QTest::newRow("cells") << "1" << true << true;
        QTest::newRow("accounts only") << "2" << true << false;
        QTest::newRow("not a number is free") << "x" << false << false;
    }
    void cell_modes()
    {
        QFETCH(QString, kratki);
        QFETCH(bool, accountsInCells);
        QFETCH(bool, namesInCells);
        TUstPrzelew u = ustawienia();
        u.kratki = kratki;
        RecordingCanvas c;
        QVERIFY(drukuj_przelew_bankowy(c, przelew(), u, UkladPrzelewuBankowego::WydrukSeryjny));
        const TParPrzel p = uklad(0, 4, 20);

        for (double top : {p.topRachOdb, p.topRachZlec}) {
            QList<Entry> row;
            // There is no rotation filter here. At these baselines only the row's own data is
            // expected.
            for (const Entry& e : c.texts())
                if (blisko(e.y1, top + 4.4))
                    row.append(e);
            if (!accountsInCells) {
                // As free text, the grouped account is a single entry.
                QCOMPARE(row.size(), 1);
                continue;
            }
            // 26 digits in the first 26 cells; each tick falls between two digits' cells.
            QCOMPARE(row.size(), 26);
            for (int i = 0; i < 26; ++i) {
                QCOMPARE(row[i].text.size(), 1);
                QVERIFY(row[i].text.at(0).isDigit());
                // Digit i starts 1.4 mm into cell i, which is 5 mm wide.
                QVERIFY(blisko(row[i].x1, p.tloLeft + 1.4 + i * 5));
            }
            for (int d : {2, 6, 10, 14, 18, 22}) {
                const double tick = p.kratkaLeft + d * 5;
                // The ticks at cell boundaries 2, 6, … 22 match the account's 2 + 4 + 4 …
                // grouping. Each falls between the digit before it and the digit after it.
                QVERIFY(row[d - 1].x1 < tick && row[d].x1 > tick);
            }
        }
        // In cells, "JAN KOWALSKI" gives one entry per character, the blank included: 12.
        QCOMPARE(w_rzedzie(c, p.topOdb).size(), namesInCells ? 12 : 1);
        // The date is always free text.
        QVERIFY(c.findText(QStringLiteral("2024-03-05")));
    }

    void vertical_labels_switch()
    {
        TUstPrzelew u = ustawienia();
        // "0" turns off only the right-edge copy labels. The left title stays on both copies.
        u.pionowe_napisy = QStringLiteral("0");
        RecordingCanvas c;
        QVERIFY(drukuj_przelew_bankowy(c, przelew(), u, UkladPrzelewuBankowego::Wydruk2Kopie));
        const QList<Entry> v = pionowe(c);
        QCOMPARE(v.size(), 2);
        for (const Entry& e : v)
            QCOMPARE(e.text, QStringLiteral(" Polecenie przelewu/wpłata gotówkowa"));
    }

    void bad_settings_draw_nothing_data()
    {
        QTest::addColumn<int>("uklad");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // Messages name the setting's group and key and quote the raw value. A value that parses
        // but lies out of range also gets the allowed range appended.
        const int wydruk = int(UkladPrzelewuBankowego::Wydruk2Kopie);
        const int nadruk = int(UkladPrzelewuBankowego::NadrukSeryjny);
        QTest::newRow("top") << wydruk << "bankowy_wydruk_top" << "4,x"
                             << "Ustawienie marginesy/bankowy_wydruk_top ma niepoprawną wartość: \"4,x\"";
        QTest::newRow("left") << wydruk << "bankowy_wydruk_left" << "" << "Ustawienie marginesy/bankowy_wydruk_left ma niepoprawną wartość: \"\"";
        // An empty overprint margin fails only because the layout under test is an overprint one.
        QTest::newRow("overprint never saved") << nadruk << "bankowy_nadruk_top" << ""
                                               << "Ustawienie marginesy/bankowy_nadruk_top ma niepoprawną wartość: \"\"";
        QTest::newRow("font size") << wydruk << "font_size" << "13pt" << "Ustawienie font/font_size ma niepoprawną wartość: \"13pt\"";
        // These values are numbers and parse, so only the range check rejects them.
        QTest::newRow("top below the page") << wydruk << "bankowy_wydruk_top" << "99999999999"
                                            << "Ustawienie marginesy/bankowy_wydruk_top ma niepoprawną wartość: "
                                               "\"99999999999\" (dozwolone od -105 do 297 mm)";
        QTest::newRow("top above the page") << wydruk << "bankowy_wydruk_top" << "-1000"
                                            << "Ustawienie marginesy/bankowy_wydruk_top ma niepoprawną wartość: "
                                               "\"-1000\" (dozwolone od -105 do 297 mm)";
        QTest::newRow("left beyond the page") << wydruk << "bankowy_wydruk_left" << "1e308"
                                              << "Ustawienie marginesy/bankowy_wydruk_left ma niepoprawną wartość: "
                                                 "\"1e308\" (dozwolone od -148 do 210 mm)";
        QTest::newRow("font size the form cannot hold")
            << nadruk << "font_size" << "100000"
            << "Ustawienie font/font_size ma niepoprawną wartość: \"100000\" (dozwolone od 1 do 72 pt)";
        QTest::newRow("switch") << nadruk << "pionowe_napisy" << "tak"
                                << "Ustawienie opcje_wydrukow/pionowe_napisy ma niepoprawną wartość: \"tak\"";
    }
    void bad_settings_draw_nothing()
    {
        QFETCH(int, uklad);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        TUstPrzelew u = ustawienia();
        // Exactly one field is corrupted. The last branch covers the pionowe_napisy row.
        if (field == u"bankowy_wydruk_top")
            u.bankowy_wydruk_top = value;
        else if (field == u"bankowy_wydruk_left")
            u.bankowy_wydruk_left = value;
        else if (field == u"bankowy_nadruk_top")
            u.bankowy_nadruk_top = value;
        else if (field == u"font_size")
            u.font_size = value;
        else
            u.pionowe_napisy = value;
        RecordingCanvas c;
        QString error;
        // Validation runs before anything is drawn: the call returns false, sets the exact
        // message, and records no entry.
        QVERIFY(!drukuj_przelew_bankowy(c, przelew(), u, UkladPrzelewuBankowego(uklad), 0, &error));
        QCOMPARE(error, message);
        QVERIFY(c.entries().isEmpty());

        // A list stops before its first form as well.
        RecordingCanvas l;
        // The list printer validates the settings before its first transfer, so nothing is
        // recorded for any of the two.
        QVERIFY(!drukuj_przelewy_bankowe(l, {przelew(), przelew()}, u, UkladPrzelewuBankowego(uklad), &error));
        QVERIFY(l.entries().isEmpty());
    }

    void list_paging_data()
    {
        QTest::addColumn<int>("uklad");
        QTest::addColumn<int>("count");
        // pages gives each transfer's page index, 0-based. tops gives its first copy's top, used
        // to derive the recipient row.
        QTest::addColumn<QList<int>>("pages"); // page of each transfer
        QTest::addColumn<QList<double>>("tops"); // frame or name row top of each transfer
        const int seryjny = int(UkladPrzelewuBankowego::WydrukSeryjny);
        // Serial fits two transfers per page, at 4 and 4 + 106.5 = 110.5. The third starts page 1
        // at the top again.
        QTest::newRow("serial 3: two pages") << seryjny << 3 << QList<int>{0, 0, 1} << QList<double>{4, 110.5, 4};
        QTest::newRow("serial 2: one page") << seryjny << 2 << QList<int>{0, 0} << QList<double>{4, 110.5};
        QTest::newRow("serial overprint 4") << int(UkladPrzelewuBankowego::NadrukSeryjny) << 4
                                            << QList<int>{0, 0, 1, 1} << QList<double>{2.5, 109, 2.5, 109};
        // The two-copy layouts give each transfer a page of its own, always at the first copy's
        // top.
        QTest::newRow("one per page, 1") << int(UkladPrzelewuBankowego::Wydruk2Kopie) << 1 << QList<int>{0}
                                         << QList<double>{4};
        QTest::newRow("one per page, 3") << int(UkladPrzelewuBankowego::Nadruk2Kopie) << 3 << QList<int>{0, 1, 2}
                                         << QList<double>{2.5, 2.5, 2.5};
    }
    void list_paging()
    {
        QFETCH(int, uklad);
        QFETCH(int, count);
        QFETCH(QList<int>, pages);
        QFETCH(QList<double>, tops);
        QList<TPrzelew> lista;
        for (int i = 0; i < count; ++i) {
            TPrzelew t = przelew();
            // Each transfer gets a distinct recipient so its text can be located on its page.
            t.dost_nazwa = QStringLiteral("Odbiorca %1").arg(i + 1);
            lista.append(t);
        }
        RecordingCanvas c;
        QVERIFY(drukuj_przelewy_bankowe(c, lista, ustawienia(), UkladPrzelewuBankowego(uklad)));
        QCOMPARE(c.pageCount(), pages.last() + 1);
        // NewPage is recorded only between pages, so the number of NewPage operations equals the
        // last page index.
        QCOMPARE(c.ofKind(Op::NewPage).size(), pages.last()); // none after the last page
        for (int i = 0; i < count; ++i) {
            // findText is expected to return the first match. In two-copy layouts that is the
            // upper copy, which is why tops holds the first copy's top.
            const Entry* e = c.findText(QStringLiteral("ODBIORCA %1").arg(i + 1));
            QVERIFY(e);
            QCOMPARE(e->page, pages[i]);
            const bool nadruk = uklad == int(UkladPrzelewuBankowego::NadrukSeryjny)
                                || uklad == int(UkladPrzelewuBankowego::Nadruk2Kopie);
            // The left only affects x positions, so 59 or 20 just selects the layout family. The
            // colour set is irrelevant to topOdb.
            const TParPrzel p = ::uklad(0, tops[i], nadruk ? 59 : 20);
            QVERIFY(blisko(e->y1, p.topOdb + 4.4));
        }
    }

    // The 4 copies' block on a page (in the forms' coordinates, from -0.1): the margins where it
    // fits, centred along a side where it does not, the rows closing up on a short page.
    void four_copy_block_data()
    {
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("L");
        QTest::addColumn<QSizeF>("page");
        // block is the expected T, L and vertical distance between the two rows of copies.
        QTest::addColumn<QList<double>>("block"); // T, L, row spacing
        const QSizeF a4(297, 210);
        // The default 4/20 margins do not fit on A4 landscape, so the block is moved to 0.1/0.8
        // with rows 104.1 apart.
        QTest::newRow("default margins on A4") << 4.0 << 20.0 << a4 << QList<double>{0.1, 0.8, 104.1};
        QTest::newRow("margins that fit stay") << 0.2 << 1.0 << a4 << QList<double>{0.2, 1, 104.1};
        // A 215 mm page leaves room for the full 105 mm spacing and the requested top of 4. The
        // left is still pulled in to 0.8.
        QTest::newRow("tall enough: 105 apart, top margin kept")
            << 4.0 << 20.0 << QSizeF(297, 215) << QList<double>{4, 0.8, 105};
        // A printer's printable area: the block cannot fit; the rows keep clear of the stamp
        // boxes and what is cut is shared by both edges.
        QTest::newRow("printable area too small")
            << 4.0 << 20.0 << QSizeF(289, 202) << QList<double>{-3.85, -3.2, 104};
    }
    void four_copy_block()
    {
        QFETCH(double, T);
        QFETCH(double, L);
        QFETCH(QSizeF, page);
        QFETCH(QList<double>, block);
        // strona_formularza converts the page size into the forms' coordinates before the block is
        // placed.
        const BlokCzterechKopii b = blok_czterech_kopii(T, L, strona_formularza(page));
        // On failure the message prints the computed T, L and spacing so the mismatch can be read
        // directly.
        QVERIFY2(blisko(b.T, block[0]) && blisko(b.L, block[1]) && blisko(b.odstep, block[2]),
                 qPrintable(QStringLiteral("%1 %2 %3").arg(b.T).arg(b.L).arg(b.odstep)));
    }

    void empty_list_draws_nothing()
    {
        RecordingCanvas c;
        // An empty list is success, not an error, and records no operation at all, not even a
        // page.
        QVERIFY(drukuj_przelewy_bankowe(c, {}, ustawienia(), UkladPrzelewuBankowego::WydrukSeryjny));
        QVERIFY(c.entries().isEmpty());
    }
};

BLANKOR_TEST_MAIN(TestPrzelewBankowy)
#include "tst_przelewbankowy.moc"
