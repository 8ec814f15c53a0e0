// The postal form on the recording canvas: the place, colours, labels and stub titles of every
// copy of every print choice, the stub's drawing with its exact captions, the stub's lines cut
// at pocztiloscznakow, bad settings drawing nothing, and list paging with the 108 mm offset.
#include "testsupport.h"

#include "domain/texthelpers.h"
#include "printing/parprzel.h"
#include "printing/przelewpocztowy.h"
#include "printing/recordingcanvas.h"
#include "printing/ustprzelew.h"

using Entry = RecordingCanvas::Entry;
using Op = RecordingCanvas::Op;

namespace {

// The colour packs three components as first + 256 × second + 65536 × third; copy 0's stub lines,
// captions and title are compared against it, so it must match the value the layout code gives
// colour set 0.
constexpr Colour CzerwoneLinie = 236 + 149 * 256 + 147 * 65536; // set 1 lines
// Copy 1's stub title is drawn in this colour; copies() picks it by copy index k.
constexpr Colour SzareLinie = 115 + 115 * 256 + 115 * 65536; // set 2 lines
// The stub prints this string as entered, spaces included, cut into pieces: with the default
// settings its first stub line is the first 27 characters, "61 1090 1014 0000 0712 1981", which
// copies() looks for, and stub_lines expects the rest, " 2874", on the next line.
const QString KontoOdbiorcy = QStringLiteral("61 1090 1014 0000 0712 1981 2874"); // 32 characters as entered
// The leading space is part of the exact text; every copy draws this vertical title first, before
// its bank label and stub title.
const QString TytulLewy = QStringLiteral(" Polecenie przelewu/wpłata gotówkowa");

// Positions are sums of doubles such as 58.5 - 56 + 7, so equality is tested within 1e-6 mm rather
// than with ==.
bool blisko(double a, double b)
{
    return qAbs(a - b) < 1e-6;
}

TPrzelew przelew()
{
    // The recipient name is printed upper-cased on the bank part ("JAN KOWALSKI") and unchanged on
    // the stub, which is how the tests tell the two apart.
    TPrzelew p;
    p.dost_nazwa = QStringLiteral("Jan Kowalski");
    p.dost_adres = QStringLiteral("ul. Łąkowa 5 00-950 Warszawa");
    p.dost_konto = KontoOdbiorcy;
    // dost_konto keeps the entered spacing for the stub, while the bank part gets this copy
    // rebuilt from the digits alone.
    p.dost_konto_na_wydruk = formatuj_rachunek(tylko_cyfry(KontoOdbiorcy), 0);
    p.waluta = QStringLiteral("PLN");
    p.kwota_money = *Money::parse(u"123,45");
    // The stub's amount line reads "**123,45 PLN" in stub_lines, the printed amount followed by
    // the currency.
    p.kwota_na_wydruk = formatuj_kwote_wydruk(p.kwota_money);
    p.my_konto_na_wydruk = formatuj_rachunek(QStringLiteral("27114020040000300201355387"), 0);
    p.my_nazwa = QStringLiteral("Firma Sp. z o.o.");
    p.my_adres = QStringLiteral("Polna 1 30-001 Kraków");
    p.tytulem = QStringLiteral("Faktura 12/2024");
    p.tytulemcd = QStringLiteral("za marzec");
    p.data = QDateTime(QDate(2024, 3, 5), QTime(10, 30));
    return p;
}

TUstPrzelew ustawienia()
{
    // Margins are strings with a decimal comma: wydruk_left "2,5" puts the bank part's left edge
    // at 61.5 for two copies and 58.5 for one, and nadruk top "3", left "1,5" give the corner (3,
    // 58.5); the copies and list_paging rows rely on these numbers.
    TUstPrzelew u;
    u.pocztowy_wydruk_top = QStringLiteral("4");
    u.pocztowy_wydruk_left = QStringLiteral("2,5");
    u.pocztowy_nadruk_top = QStringLiteral("3");
    u.pocztowy_nadruk_left = QStringLiteral("1,5");
    return u;
}

// The layout a copy at (T, L) with colour set s gets.
TParPrzel uklad(int s, double T, double L)
{
    TParPrzel p;
    // The expected positions come from the layout code itself, fed the corner under test and
    // default settings; s picks the copy's colour set, 0 for the first copy and 1 for the second.
    ustaw_parametry_bankowe(s, p, T, L, TUstPrzelew());
    return p;
}

QList<Entry> pionowe(const RecordingCanvas& c)
{
    // Vertical texts are kept in drawing order, which copies() relies on to check the per-copy
    // sequence of titles and labels.
    QList<Entry> out;
    for (const Entry& e : c.texts())
        if (e.state.font.rotation == 90)
            out.append(e);
    return out;
}

// Rectangles of a black pen in a style, w × h.
QList<Entry> ramki(const RecordingCanvas& c, PenStyle styl, double w, double h)
{
    QList<Entry> out;
    // Only black-pen rectangles count, so the coloured inner boxes and white patches never match;
    // width and height are compared, not position, so one call finds the frame of every copy.
    for (const Entry& e : c.rectangles())
        if (e.state.pen.color == KolorCzarny && e.state.pen.style == styl && blisko(e.x2 - e.x1, w)
            && blisko(e.y2 - e.y1, h))
            out.append(e);
    return out;
}

// The stub's data lines ("Times New Roman CE") as "y|text", y from the stub's inner box top
// (sy); each must start at sx + 1.5 in 9 points black.
QStringList linie_potwierdzenia(const RecordingCanvas& c, const TParPrzel& p)
{
    QStringList out;
    // Only the stub's data font is considered; captions ("Arial") and bank data in other fonts are
    // skipped.
    for (const Entry& e : c.texts()) {
        if (e.state.font.name != u"Times New Roman CE")
            continue;
        // A line in the wrong place or style is not dropped: an extra "misplaced: " item is added
        // so the list comparison fails and names the text.
        if (!blisko(e.x1, p.pocztowyTloLeft + 1.5) || e.state.font.size != 9.0 || e.state.font.color != KolorCzarny
            || e.state.font.bold)
            out.append(QStringLiteral("misplaced: ") + e.text);
        // The text is drawn 0.2 mm above its row, so adding 0.2 and subtracting the box top gives
        // the row offset, e.g. 6.0 for the first account line; one decimal keeps the strings
        // exact.
        out.append(QString::number(e.y1 + 0.2 - p.pocztowyTloTop, 'f', 1) + u'|' + e.text);
    }
    return out;
}

} // namespace

// Each slot builds its own RecordingCanvas, transfer and settings; no state is shared between
// slots or data rows.
class TestPrzelewPocztowy : public QObject {
    Q_OBJECT
private slots:
    // Each copy: the bank part's corner, the stub's layout, the bank label and the stub title.
    void copies_data()
    {
        // uklad is a UkladPrzelewuPocztowego passed as int, and s the extra offset handed to
        // drukuj_przelew_pocztowy.
        QTest::addColumn<int>("uklad");
        QTest::addColumn<double>("s");
        QTest::addColumn<QList<double>>("corners"); // bank part top, left per copy
        QTest::addColumn<QList<double>>("stubLefts"); // left of the layout the stub is placed by
        QTest::addColumn<QStringList>("labels"); // bank part's right label, empty when none
        QTest::addColumn<QStringList>("titles"); // stub's vertical title
        // whole is false for the overprint, where the paper already carries the form and only the
        // data is drawn.
        QTest::addColumn<bool>("whole");

        const QString odbiorcy = QStringLiteral("Dowód/Pokwitowanie dla Odbiorcy");
        // The second blank copy sits 108 mm below the first (112 = 4 + 108) at the same left edge;
        // its stub title names the payer instead of the recipient.
        QTest::newRow("2 copies blank") << int(UkladPrzelewuPocztowego::Wydruk2Kopie) << 0.0
                                        << QList<double>{4, 61.5, 112, 61.5} << QList<double>{61.5, 61.5}
                                        << QStringList{"Odcinek dla banku odbiorcy", "Odcinek dla banku zleceniodawcy"}
                                        << QStringList{odbiorcy, "Dowód/Pokwitowanie dla Zleceniodawcy"} << true;
        // With one copy the bank part's left is 58.5, 3 mm less than the 61.5 of the two-copy
        // layout.
        QTest::newRow("1 copy blank, 3 mm further left") << int(UkladPrzelewuPocztowego::Wydruk1Kopia) << 0.0
                                                         << QList<double>{4, 58.5} << QList<double>{58.5}
                                                         << QStringList{"Odcinek dla banku odbiorcy"}
                                                         << QStringList{odbiorcy} << true;
        // A serial copy has no bank label, shown by the empty string, and always carries the
        // recipient's stub title.
        QTest::newRow("serial first") << int(UkladPrzelewuPocztowego::WydrukSeryjny) << 0.0 << QList<double>{4, 61.5}
                                      << QList<double>{61.5} << QStringList{""} << QStringList{odbiorcy} << true;
        // Passing OdstepSeryjnyPocztowy as s moves the single serial copy to the lower slot, top
        // 112, the same place the list paging uses for a page's second transfer.
        QTest::newRow("serial second") << int(UkladPrzelewuPocztowego::WydrukSeryjny) << OdstepSeryjnyPocztowy
                                       << QList<double>{112, 61.5} << QList<double>{61.5} << QStringList{""}
                                       << QStringList{odbiorcy} << true;
        // The overprint corners come from the nadruk margins: (3, 58.5) and, 106 mm below, (109,
        // 58.5); its stubs are placed by a layout 2 mm further right, at 60.5.
        QTest::newRow("overprint, stub 2 mm right") << int(UkladPrzelewuPocztowego::Nadruk2Kopie) << 0.0
                                                    << QList<double>{3, 58.5, 109, 58.5} << QList<double>{60.5, 60.5}
                                                    << QStringList{"", ""} << QStringList{"", ""} << false;
    }
    void copies()
    {
        QFETCH(int, uklad);
        QFETCH(double, s);
        QFETCH(QList<double>, corners);
        QFETCH(QList<double>, stubLefts);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, titles);
        QFETCH(bool, whole);

        RecordingCanvas c;
        QString error;
        // The call succeeds and leaves error empty for every row; error is only written when a
        // setting is bad.
        QVERIFY(drukuj_przelew_pocztowy(c, przelew(), ustawienia(), UkladPrzelewuPocztowego(uklad), s, &error));
        QVERIFY(error.isEmpty());
        QCOMPARE(c.pageCount(), 1);
        // Every entry, shapes and texts alike, must carry the 0.1 mm margins in its state.
        for (const Entry& e : c.entries()) {
            QCOMPARE(e.state.marginLeft, 0.1);
            QCOMPARE(e.state.marginTop, 0.1);
        }
        // n is the number of copies of the row, one stub per copy.
        const int n = int(stubLefts.size());

        // The bank data at the bank part's panel, the stub's account line in the stub's box.
        QList<Entry> nazwy, konta;
        // Both texts are collected in drawing order, one per copy, so index k matches copy k.
        for (const Entry& e : c.texts()) {
            if (e.text == u"JAN KOWALSKI")
                nazwy.append(e);
            if (e.text == u"61 1090 1014 0000 0712 1981")
                konta.append(e);
        }
        QCOMPARE(nazwy.size(), n);
        QCOMPARE(konta.size(), n);
        for (int k = 0; k < n; ++k) {
            const TParPrzel p = ::uklad(k, corners[2 * k], corners[2 * k + 1]);
            // q keeps copy k's top but takes the stub's left; pocztowyTloTop of q is the stub box
            // top the account line is measured from.
            const TParPrzel q = ::uklad(k, corners[2 * k], stubLefts[k]);
            // The bank name sits 1 mm into the panel with its baseline 4.4 mm below the recipient
            // row's top.
            QVERIFY(blisko(nazwy[k].x1, p.tloLeft + 1) && blisko(nazwy[k].y1, p.topOdb + 4.4));
            // The stub's account line starts 56 mm left of the stub layout, 7 mm into the stub and
            // 1.5 mm in from its box: for 61.5 that is 14.
            QVERIFY(blisko(konta[k].x1, stubLefts[k] - 56 + 7 + 1.5));
            // This is the first stub row, offset 6 with the usual 0.2 mm lift, as
            // linie_potwierdzenia reports it.
            QVERIFY(blisko(konta[k].y1, q.pocztowyTloTop + 6 - 0.2));
        }

        if (!whole) {
            // The overprint draws no rectangles, ellipses or lines at all.
            for (Op op : {Op::Rectangle, Op::Ellipse, Op::Line})
                QVERIFY(c.ofKind(op).isEmpty());
            QVERIFY(pionowe(c).isEmpty());
            // These captions and form texts are only printed on blank paper.
            for (const char* t : {"06", "Kwota", "Nr rachunku odbiorcy", "stempel  dzienny", "kwota"})
                QVERIFY2(!c.findText(QString::fromUtf8(t)), t);
            return;
        }

        // The bank form's frame, and the stub's dashed outline 56 mm left of it, 57 mm wide.
        const QList<Entry> forms = ramki(c, PenStyle::Solid, 148.2, 105.5);
        // The stub's outline is dashed, 57 wide and as tall as the 148.2 × 105.5 bank frame.
        const QList<Entry> stubs = ramki(c, PenStyle::Dash, 57, 105.5);
        QCOMPARE(forms.size(), n);
        QCOMPARE(stubs.size(), n);
        for (int k = 0; k < n; ++k) {
            QVERIFY(blisko(forms[k].y1, corners[2 * k]) && blisko(forms[k].x1, corners[2 * k + 1]));
            // The outline starts 56 mm left of the bank corner: with 58.5 it is 2.5, the x that
            // stub_drawing searches for.
            QVERIFY(blisko(stubs[k].y1, corners[2 * k]) && blisko(stubs[k].x1, corners[2 * k + 1] - 56));
        }

        // Per copy: the left title, the bank label where there is one, the stub title last.
        const QList<Entry> v = pionowe(c);
        // i walks through all vertical texts; each copy uses either two or three of them,
        // depending on whether it has a bank label.
        int i = 0;
        for (int k = 0; k < n; ++k) {
            const TParPrzel p = ::uklad(k, corners[2 * k], corners[2 * k + 1]);
            QVERIFY(i < v.size());
            QCOMPARE(v[i++].text, TytulLewy);
            if (!labels[k].isEmpty()) {
                QCOMPARE(v[i].text, labels[k]);
                // The bank label stands along the right edge, 135 mm plus 4 mm from the panel's
                // left.
                QVERIFY(blisko(v[i++].x1, p.tloLeft + 135 + 4));
            }
            const Entry& t = v[i++];
            QCOMPARE(t.text, titles[k]);
            // The stub title is placed by the bank layout's pocztowyLeft and pocztowyTop, 4 mm in
            // and 63 mm down.
            QVERIFY(blisko(t.x1, p.pocztowyLeft + 4) && blisko(t.y1, p.pocztowyTop + 63));
            QCOMPARE(t.state.font.name, QStringLiteral("Arial CE"));
            QCOMPARE(t.state.font.size, 8.0);
            QCOMPARE(t.state.font.color, k == 0 ? CzerwoneLinie : SzareLinie);
        }
        // Once all copies are consumed no vertical text may remain.
        QCOMPARE(i, v.size());
        // The canvas ends with rotation 0, so whatever is drawn next is not left rotated.
        QCOMPARE(c.state().font.rotation, 0);
    }

    void stub_drawing()
    {
        RecordingCanvas c;
        // One blank copy at the default margins puts the bank corner at (4, 58.5), the layout
        // built next.
        QVERIFY(drukuj_przelew_pocztowy(c, przelew(), ustawienia(), UkladPrzelewuPocztowego::Wydruk1Kopia));
        const TParPrzel p = uklad(0, 4, 58.5);
        // sx = 58.5 - 56 + 7 = 9.5 and sy = 4 + 2 = 6 are the stub's inner box corner; every stub
        // position below is measured from it.
        const double sx = 58.5 - 56 + 7;
        const double sy = 4 + 2;
        QVERIFY(blisko(p.pocztowyTloLeft, sx) && blisko(p.pocztowyTloTop, sy));
        // A rectangle matches only with exact corners, pen colour and style, and a solid brush of
        // the given colour.
        auto prostokat = [&](double x1, double y1, double x2, double y2, Colour pen, PenStyle styl, Colour brush) {
            for (const Entry& e : c.rectangles())
                if (blisko(e.x1, x1) && blisko(e.y1, y1) && blisko(e.x2, x2) && blisko(e.y2, y2)
                    && e.state.pen.color == pen && e.state.pen.style == styl && e.state.brush.color == brush
                    && e.state.brush.style == BrushStyle::Solid)
                    return true;
            return false;
        };

        // The outline over the bank form's left edge, drawn after the form and its data.
        const QList<Entry> all = c.entries();
        // The last match wins, so outline is the index of the dashed rectangle at x 2.5 and
        // bankName that of the recipient name.
        int outline = -1, bankName = -1;
        for (int i = 0; i < all.size(); ++i) {
            if (all[i].op == Op::Rectangle && all[i].state.pen.style == PenStyle::Dash && blisko(all[i].x1, 2.5))
                outline = i;
            if (all[i].text == u"JAN KOWALSKI")
                bankName = i;
        }
        // The outline comes after the bank data so it is drawn over the bank form's left edge.
        QVERIFY(bankName >= 0 && outline > bankName);
        // The outline spans y 4 to 109.5, the 105.5 mm form height, and x to 59.5, 57 mm from 2.5.
        QVERIFY(blisko(all[outline].y1, 4) && blisko(all[outline].x2, 59.5) && blisko(all[outline].y2, 109.5));
        QCOMPARE(all[outline].state.pen.color, KolorCzarny);
        QCOMPARE(all[outline].state.brush.color, KolorBialy);

        // The inner box is 47 × 73 mm, filled white, with lines in the first set's colour.
        QVERIFY(prostokat(sx, sy, sx + 47, sy + 73, CzerwoneLinie, PenStyle::Solid, KolorBialy)); // inner box
        // The bar from 7.3 to 9 below the box top is filled with the line colour itself.
        QVERIFY(prostokat(sx, sy + 7.3, sx + 47, sy + 9, CzerwoneLinie, PenStyle::Solid, CzerwoneLinie)); // bar

        // Three thin lines across the box; the other lines are the bank form's black corners.
        QList<double> linie;
        // Lines in the line colour belong to the stub; the black lines are excluded by the colour
        // test.
        for (const Entry& e : c.ofKind(Op::Line))
            if (e.state.pen.color == CzerwoneLinie) {
                QVERIFY(blisko(e.x1, sx) && blisko(e.x2, sx + 47) && blisko(e.y1, e.y2));
                QCOMPARE(e.state.pen.width, 1);
                linie.append(e.y1 - sy);
            }
        QCOMPARE(linie.size(), 3);
        // The three rules lie at 16, 33 and 41 mm below the box top, drawn in that order.
        QVERIFY(blisko(linie[0], 16) && blisko(linie[1], 33) && blisko(linie[2], 41));

        // Postmark circle, dashed, after the bank stamp's circle.
        const QList<Entry> kola = c.ofKind(Op::Ellipse);
        // Exactly two circles: the bank stamp first, then the stub's postmark.
        QCOMPARE(kola.size(), 2);
        // The postmark is a 16 mm circle, 79 mm below the box top.
        QVERIFY(blisko(kola[1].x1, sx) && blisko(kola[1].y1, sy + 79));
        QVERIFY(blisko(kola[1].x2, sx + 16) && blisko(kola[1].y2, sy + 95));
        QCOMPARE(kola[1].state.pen.style, PenStyle::Dash);
        QCOMPARE(kola[1].state.pen.color, CzerwoneLinie);
        QCOMPARE(kola[1].state.brush.color, KolorBialy);

        // Captions: exact texts, "Arial" 5 in the line colour, most on a white patch.
        struct Etykieta {
            QString tekst;
            // x and y are offsets from (sx, sy); the text is drawn at x + 0.5 and y - 0.2, and a
            // patch spans x to x + w, y - 2 to y.
            double x, y, w; // w 0: no patch
        };
        // QString(46, u'.') is a row of 46 dots printed without a patch; the two spaces in
        // "stempel  dzienny" are part of the exact text.
        const Etykieta etykiety[] = {
            {"Nr rachunku odbiorcy", 15, 0, 24},
            {"Nr rachunku odbiorcy c.d.", 15, 9.5, 24},
            {"Odbiorca", 0.5, 19, 44},
            {"Kwota", 0.5, 36, 44},
            {"Zleceniodawca", 0.5, 45, 44},
            {"Tytułem", 0.5, 60, 44},
            {QString(46, u'.'), 21, 96, 0},
            {"opłata", 32, 100, 0},
            {"stempel  dzienny", 0.5, 86.5, 0},
        };
        // findText returns the first matching entry; each caption text is looked up once.
        for (const Etykieta& e : etykiety) {
            const Entry* t = c.findText(e.tekst);
            QVERIFY2(t, qPrintable(e.tekst));
            QVERIFY2(blisko(t->x1, sx + e.x + 0.5) && blisko(t->y1, sy + e.y - 0.2), qPrintable(e.tekst));
            QCOMPARE(t->state.font.name, QStringLiteral("Arial"));
            QCOMPARE(t->state.font.size, 5.0);
            QCOMPARE(t->state.font.color, CzerwoneLinie);
            bool latka = false;
            // A patch is a rectangle with a clear pen and a white brush at exactly the caption's
            // place.
            for (const Entry& r : c.rectangles())
                latka = latka
                        || (r.state.pen.style == PenStyle::Clear && r.state.brush.color == KolorBialy
                            && blisko(r.x1, sx + e.x) && blisko(r.y1, sy + e.y - 2) && blisko(r.x2, sx + e.x + e.w)
                            && blisko(r.y2, sy + e.y));
            // A patch must exist for w > 0 and must not exist for w 0.
            QCOMPARE(latka, e.w > 0);
        }

        // The stub title closes the copy.
        QCOMPARE(all.last().text, QStringLiteral("Dowód/Pokwitowanie dla Odbiorcy"));
        QCOMPARE(all.last().state.font.rotation, 90);
    }

    // The stub's data: hard cuts every pocztiloscznakow characters, each item's own line limit,
    // never upper-cased, never in cells.
    void stub_lines_data()
    {
        // ilosc is the pocztiloscznakow string, kratki the cell setting and drukujKwote the
        // transfer's drukuj_kwote.
        QTest::addColumn<QString>("ilosc");
        QTest::addColumn<QString>("kratki");
        QTest::addColumn<QString>("konto");
        QTest::addColumn<QString>("adres");
        QTest::addColumn<int>("drukujKwote");
        QTest::addColumn<QStringList>("linie");

        const QString adres = QStringLiteral("ul. Łąkowa 5 00-950 Warszawa");
        // At 27 characters: the account takes two rows (6, 14), the name and address joined by a
        // space three (22, 26, 30), the amount one (39), the payer three (49, 53, 57) and the
        // title three (63, 67, 71); cuts fall mid-word, e.g. "Jan Kowalski ul. Łąkowa 5 0" is 12 +
        // 1 + 14 = 27.
        const QStringList przy27 = {"6.0|61 1090 1014 0000 0712 1981",
                                    "14.0| 2874",
                                    "22.0|Jan Kowalski ul. Łąkowa 5 0",
                                    "26.0|0-950 Warszawa",
                                    "39.0|**123,45 PLN",
                                    "49.0|Firma Sp. z o.o. Polna 1 30",
                                    "53.0|-001 Kraków",
                                    "63.0|Faktura 12/2024 za marzec"};
        QTest::newRow("27: account in 27 and 5") << "27" << "0" << KontoOdbiorcy << adres << 1 << przy27;
        // kratki "1" changes only the bank part; the stub lines stay identical to the kratki "0"
        // row.
        QTest::newRow("cells on the form, lines on the stub") << "27" << "1" << KontoOdbiorcy << adres << 1 << przy27;
        // At 10 the limits show: "Jan Kowals", "ki ul. Łąk", "owa 5 00-9" fill the three name rows
        // and the rest of the address is dropped; the amount keeps only "**123,45 P".
        QTest::newRow("10: at most 2, 3, 1, 3, 3 lines")
            << "10" << "0" << KontoOdbiorcy << adres << 1
            << QStringList{"6.0|61 1090 10", "14.0|14 0000 07", "22.0|Jan Kowals", "26.0|ki ul. Łąk",
                           "30.0|owa 5 00-9", "39.0|**123,45 P", "49.0|Firma Sp. ", "53.0|z o.o. Pol",
                           "57.0|na 1 30-00", "63.0|Faktura 12", "67.0|/2024 za m", "71.0|arzec"};
        // 54 characters fill both account rows exactly; an empty address leaves the name alone on
        // its row and drukujKwote 0 removes the amount row.
        QTest::newRow("54 characters: exactly two account lines")
            << "27" << "0" << QString(27, u'1') + QString(27, u'2') << "" << 0
            << QStringList{"6.0|" + QString(27, u'1'), "14.0|" + QString(27, u'2'), "22.0|Jan Kowalski",
                           "49.0|Firma Sp. z o.o. Polna 1 30", "53.0|-001 Kraków", "63.0|Faktura 12/2024 za marzec"};
        // With 57 characters the last three are dropped, since the account has only two rows.
        QTest::newRow("no third account line")
            << "27" << "0" << QString(27, u'1') + QString(27, u'2') + QStringLiteral("333") << "" << 0
            << QStringList{"6.0|" + QString(27, u'1'), "14.0|" + QString(27, u'2'), "22.0|Jan Kowalski",
                           "49.0|Firma Sp. z o.o. Polna 1 30", "53.0|-001 Kraków", "63.0|Faktura 12/2024 za marzec"};
        // " 40 " with surrounding spaces is read as 40; an empty account prints no account rows,
        // and the 38-character payer fits one row.
        QTest::newRow("empty account and address, no amount")
            << " 40 " << "0" << "" << "" << 0
            << QStringList{"22.0|Jan Kowalski", "49.0|Firma Sp. z o.o. Polna 1 30-001 Kraków",
                           "63.0|Faktura 12/2024 za marzec"};
    }
    void stub_lines()
    {
        QFETCH(QString, ilosc);
        QFETCH(QString, kratki);
        QFETCH(QString, konto);
        QFETCH(QString, adres);
        QFETCH(int, drukujKwote);
        QFETCH(QStringList, linie);

        TPrzelew t = przelew();
        // Only the fields the row varies are overwritten; the rest come from przelew() and
        // ustawienia().
        t.dost_konto = konto;
        t.dost_adres = adres;
        t.drukuj_kwote = drukujKwote;
        TUstPrzelew u = ustawienia();
        u.pocztiloscznakow = ilosc;
        u.kratki = kratki;
        RecordingCanvas c;
        QVERIFY(drukuj_przelew_pocztowy(c, t, u, UkladPrzelewuPocztowego::Wydruk1Kopia));
        // The one-copy stub is measured against the layout at (4, 58.5), the same corner copies()
        // uses.
        QCOMPARE(linie_potwierdzenia(c, uklad(0, 4, 58.5)), linie);

        // The overprint prints the same lines at its own stub.
        RecordingCanvas n;
        QVERIFY(drukuj_przelew_pocztowy(n, t, u, UkladPrzelewuPocztowego::Nadruk2Kopie));
        // The overprint stub sits at (3, 60.5); only its first copy's lines, the first
        // linie.size() entries, are compared, the second copy's lines follow.
        QCOMPARE(linie_potwierdzenia(n, uklad(0, 3, 60.5)).mid(0, linie.size()), linie);
    }

    void vertical_labels_switch()
    {
        TUstPrzelew u = ustawienia();
        // pionowe_napisy "0" turns off the bank labels and stub titles but not the left title.
        u.pionowe_napisy = QStringLiteral("0");
        RecordingCanvas c;
        QVERIFY(drukuj_przelew_pocztowy(c, przelew(), u, UkladPrzelewuPocztowego::Wydruk2Kopie));
        const QList<Entry> v = pionowe(c);
        // Two copies leave exactly two vertical texts, both the left title.
        QCOMPARE(v.size(), 2);
        for (const Entry& e : v)
            QCOMPARE(e.text, TytulLewy);
    }

    void bad_settings_draw_nothing_data()
    {
        // message is the exact error text, "Ustawienie <group>/<key> ma niepoprawną wartość:
        // \"<value>\"", with the group differing by key.
        QTest::addColumn<int>("uklad");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        const int dwie = int(UkladPrzelewuPocztowego::Wydruk2Kopie);
        const int jedna = int(UkladPrzelewuPocztowego::Wydruk1Kopia);
        const int seryjny = int(UkladPrzelewuPocztowego::WydrukSeryjny);
        const int nadruk = int(UkladPrzelewuPocztowego::Nadruk2Kopie);
        // "4,x" and "1.5.2" are rejected as numbers, as is an empty string for any field.
        QTest::newRow("top") << dwie << "pocztowy_wydruk_top" << "4,x"
                             << "Ustawienie marginesy/pocztowy_wydruk_top ma niepoprawną wartość: \"4,x\"";
        QTest::newRow("left, serial") << seryjny << "pocztowy_wydruk_left" << ""
                                      << "Ustawienie marginesy/pocztowy_wydruk_left ma niepoprawną wartość: \"\"";
        QTest::newRow("overprint top") << nadruk << "pocztowy_nadruk_top" << ""
                                       << "Ustawienie marginesy/pocztowy_nadruk_top ma niepoprawną wartość: \"\"";
        QTest::newRow("overprint left") << nadruk << "pocztowy_nadruk_left" << "1.5.2"
                                        << "Ustawienie marginesy/pocztowy_nadruk_left ma niepoprawną wartość: \"1.5.2\"";
        QTest::newRow("line length") << jedna << "pocztiloscznakow" << "dużo"
                                     << "Ustawienie opcje_wydrukow/pocztiloscznakow ma niepoprawną wartość: \"dużo\"";
        QTest::newRow("line length, overprint") << nadruk << "pocztiloscznakow" << ""
                                                << "Ustawienie opcje_wydrukow/pocztiloscznakow ma niepoprawną wartość: \"\"";
        QTest::newRow("font size") << dwie << "font_size" << "13pt"
                                   << "Ustawienie font/font_size ma niepoprawną wartość: \"13pt\"";
    }
    void bad_settings_draw_nothing()
    {
        QFETCH(int, uklad);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        TUstPrzelew u = ustawienia();
        // pola and nazwy list the same six fields in the same order, so the index of the row's
        // field name selects the matching pointer.
        QString* pola[] = {&u.pocztowy_wydruk_top, &u.pocztowy_wydruk_left, &u.pocztowy_nadruk_top,
                           &u.pocztowy_nadruk_left, &u.pocztiloscznakow, &u.font_size};
        const QStringList nazwy = {"pocztowy_wydruk_top", "pocztowy_wydruk_left", "pocztowy_nadruk_top",
                                   "pocztowy_nadruk_left", "pocztiloscznakow", "font_size"};
        *pola[nazwy.indexOf(field)] = value;

        RecordingCanvas c;
        QString error;
        // A bad setting makes the print return false and sets error to the message.
        QVERIFY(!drukuj_przelew_pocztowy(c, przelew(), u, UkladPrzelewuPocztowego(uklad), 0, &error));
        QCOMPARE(error, message);
        // The check happens before any drawing, so the canvas stays empty.
        QVERIFY(c.entries().isEmpty());

        RecordingCanvas l;
        // The list printer applies the same check and also draws nothing, even with two transfers.
        QVERIFY(!drukuj_przelewy_pocztowe(l, {przelew(), przelew()}, u, UkladPrzelewuPocztowego(uklad), &error));
        QVERIFY(l.entries().isEmpty());
    }

    void list_paging_data()
    {
        QTest::addColumn<int>("uklad");
        QTest::addColumn<int>("count");
        // pages holds each transfer's page index, tops the top of its first copy.
        QTest::addColumn<QList<int>>("pages"); // page of each transfer
        QTest::addColumn<QList<double>>("tops"); // top of each transfer's first copy
        QTest::addColumn<double>("left");
        const int seryjny = int(UkladPrzelewuPocztowego::WydrukSeryjny);
        // Serial prints two transfers per page, the second 108 mm lower at 112; the third starts a
        // new page at 4.
        QTest::newRow("serial 3: two pages") << seryjny << 3 << QList<int>{0, 0, 1} << QList<double>{4, 112, 4} << 61.5;
        QTest::newRow("serial 2: one page") << seryjny << 2 << QList<int>{0, 0} << QList<double>{4, 112} << 61.5;
        // One copy and the overprint put each transfer on its own page, always at the same top.
        QTest::newRow("one copy, one per page") << int(UkladPrzelewuPocztowego::Wydruk1Kopia) << 2 << QList<int>{0, 1}
                                                << QList<double>{4, 4} << 58.5;
        QTest::newRow("overprint, one per page") << int(UkladPrzelewuPocztowego::Nadruk2Kopie) << 3
                                                 << QList<int>{0, 1, 2} << QList<double>{3, 3, 3} << 58.5;
    }
    void list_paging()
    {
        QFETCH(int, uklad);
        QFETCH(int, count);
        QFETCH(QList<int>, pages);
        QFETCH(QList<double>, tops);
        QFETCH(double, left);
        QList<TPrzelew> lista;
        for (int i = 0; i < count; ++i) {
            TPrzelew t = przelew();
            // Distinct names let each transfer's texts be found; the cleared address leaves the
            // stub's name row holding the name alone.
            t.dost_nazwa = QStringLiteral("Odbiorca %1").arg(i + 1);
            t.dost_adres.clear();
            lista.append(t);
        }
        RecordingCanvas c;
        QVERIFY(drukuj_przelewy_pocztowe(c, lista, ustawienia(), UkladPrzelewuPocztowego(uklad)));
        // The page count is the last transfer's page index plus one.
        QCOMPARE(c.pageCount(), pages.last() + 1);
        // A NewPage is recorded only between pages, so there is one fewer than the page count.
        QCOMPARE(c.ofKind(Op::NewPage).size(), pages.last()); // none after the last page
        for (int i = 0; i < count; ++i) {
            const TParPrzel p = ::uklad(0, tops[i], left);
            // The bank part prints the name upper-cased, the stub as entered.
            const Entry* bank = c.findText(QStringLiteral("ODBIORCA %1").arg(i + 1));
            const Entry* stub = c.findText(QStringLiteral("Odbiorca %1").arg(i + 1));
            QVERIFY(bank && stub);
            QCOMPARE(bank->page, pages[i]);
            QCOMPARE(stub->page, pages[i]);
            QVERIFY(blisko(bank->y1, p.topOdb + 4.4));
            // The stub's name row is 22 mm below the stub box top, lifted 0.2 as every stub line.
            QVERIFY(blisko(stub->y1, p.pocztowyTloTop + 22 - 0.2));
        }
    }
};

// BLANKOR_TEST_MAIN supplies the program's entry point for this test class.
BLANKOR_TEST_MAIN(TestPrzelewPocztowy)
#include "tst_przelewpocztowy.moc"
