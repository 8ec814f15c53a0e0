// The ZUS and tax forms on the recording canvas: both copies of both print choices, the white
// boxes and grid of their own rows, the big lettering and its switches, the title-row data in
// its cells by print mode, the ZUS account on the pre-printed form, the MM/RRRR guide, the
// amount and payer-account rows by transfer kind, exact captions, and bad settings.
#include "testsupport.h"

#include "domain/slownie.h"
#include "domain/texthelpers.h"
#include "printing/parprzel.h"
#include "printing/przelewzusus.h"
#include "printing/recordingcanvas.h"
#include "printing/ustprzelew.h"

using Entry = RecordingCanvas::Entry;
using Op = RecordingCanvas::Op;

namespace {

// Background, line and lettering colours per set; each packs three components as first + 256 ×
// second + 65536 × third, copy 0 using the first three and copy 1 the others.
constexpr Colour Czerwone = 245 + 222 * 256 + 221 * 65536; // set 1 background
constexpr Colour CzerwoneLinie = 236 + 149 * 256 + 147 * 65536;
constexpr Colour CzerwonyNapis = 251 + 181 * 256 + 168 * 65536;
constexpr Colour Szare = 242 + 242 * 256 + 242 * 65536;
constexpr Colour SzareLinie = 115 + 115 * 256 + 115 * 65536;
constexpr Colour SzaryNapis = 202 + 202 * 256 + 202 * 65536;
// Every cell is 5 mm wide, the step komorki uses between characters.
constexpr double kw = 5;

const QString KontoUs = QStringLiteral("39101012700050402223000000");
// On the overprinted ZUS form only the 1st, 2nd and 21st digits of this account are printed, per
// the rows test.
const QString KontoZus = QStringLiteral("83101010230000261395100000"); // social insurance: 83 … 1 in the 21st
const QString KontoPlatnika = QStringLiteral("27114020040000300201355387");

// Positions are sums of doubles, so they are compared within 1e-6 mm.
bool blisko(double a, double b)
{
    return qAbs(a - b) < 1e-6;
}

TPrzelew przelew(const QString& forma)
{
    TPrzelew p;
    p.my_nazwa = QStringLiteral("Firma Sp. z o.o.");
    p.my_adres = QStringLiteral("Polna 1 30-001 Kraków");
    // The formatted payer account is printed trimmed in the payer-account row, so tests build it
    // with formatuj_rachunek(...).trimmed().
    p.my_konto_na_wydruk = formatuj_rachunek(KontoPlatnika, 0);
    p.waluta = QStringLiteral("PLN");
    p.kwota_money = *Money::parse(u"123,45");
    p.kwota_na_wydruk = formatuj_kwote_wydruk(p.kwota_money);
    p.data = QDateTime(QDate(2024, 4, 20), QTime(9, 0));
    if (forma == u"us") {
        // rodzaj_przelewu 2 marks the tax transfer, 1 the ZUS one below.
        p.rodzaj_przelewu = 2;
        p.dost_nazwa = QStringLiteral("Urząd Skarbowy Kraków-Podgórze");
        p.dost_adres = QStringLiteral("ul. Wadowicka 10 30-415 Kraków");
        p.dost_konto_na_wydruk = formatuj_rachunek(KontoUs, 0);
        // The tax identifier and period fields land in the title row; the form symbol and
        // obligation identifier in the row below it.
        p.us_iduzup = QStringLiteral("6762468349");
        p.us_typiduzup = QStringLiteral("N");
        p.us_rokokresu = QStringLiteral("24");
        p.us_typokresu = QStringLiteral("M");
        p.us_nrokresu = QStringLiteral("03");
        p.us_symbolformularza = QStringLiteral("VAT-7");
        p.us_identyfikacjazobowiazania = QStringLiteral("DEC/12/2024");
    } else {
        p.rodzaj_przelewu = 1;
        p.dost_nazwa = QStringLiteral("Zakład Ubezpieczeń Społecznych");
        p.dost_konto_na_wydruk = formatuj_rachunek(KontoZus, 0);
        // The NIP is stored with dashes but the ZUS title row prints only its ten digits, one per
        // cell.
        p.zus_nipplatnik = QStringLiteral("676-246-83-49");
        p.zus_iduzup = QStringLiteral("R");
        p.zus_numeriduzup = QStringLiteral("123456785");
        p.zus_typwplaty = QStringLiteral("S");
        p.zus_nrdeklaracji = QStringLiteral("01");
        p.zus_deklaracja2 = QStringLiteral("03");
        // deklaracja1 holds the year and deklaracja2 the month; they print as "03" at cell 25 and
        // "2017" at cell 35.
        p.zus_deklaracja1 = QStringLiteral("2017");
    }
    return p;
}

TUstPrzelew ustawienia()
{
    // Every margin is a string with an optional decimal comma; marginesy() below must hold the
    // same numbers.
    TUstPrzelew u;
    u.us_wydruk_top = QStringLiteral("4");
    u.us_wydruk_left = QStringLiteral("20");
    u.us_nadruk_top = QStringLiteral("2,5");
    u.us_nadruk_left = QStringLiteral("3");
    u.zus_wydruk_top = QStringLiteral("5");
    u.zus_wydruk_left = QStringLiteral("21");
    u.zus_nadruk_top = QStringLiteral("1");
    u.zus_nadruk_left = QStringLiteral("2,5");
    return u;
}

// The margins of ustawienia() for a form and print choice.
QPair<double, double> marginesy(const QString& forma, bool nadruk)
{
    // Returns (top, left) matching ustawienia(): tax overprint (2.5, 3), tax blank (4, 20), ZUS
    // overprint (1, 2.5), ZUS blank (5, 21).
    if (forma == u"us")
        return nadruk ? qMakePair(2.5, 3.0) : qMakePair(4.0, 20.0);
    return nadruk ? qMakePair(1.0, 2.5) : qMakePair(5.0, 21.0);
}

bool drukuj(RecordingCanvas& c, const QString& forma, const TPrzelew& p, const TUstPrzelew& u, bool nadruk,
            QString* error = nullptr)
{
    // Both forms always print two copies; only blank paper versus overprint varies.
    const auto uklad = nadruk ? UkladPrzelewuZusUs::Nadruk2Kopie : UkladPrzelewuZusUs::Wydruk2Kopie;
    return forma == u"us" ? drukuj_przelew_us(c, p, u, uklad, error) : drukuj_przelew_zus(c, p, u, uklad, error);
}

// The layout of copy k (0 red at the margins, 1 grey below) with the default settings.
TParPrzel uklad(const QString& forma, bool nadruk, int k = 0)
{
    // Copy k's top is T + k × 106.5: the grey copy of the blank tax form starts at 110.5.
    const auto [T, L] = marginesy(forma, nadruk);
    TParPrzel p;
    // The tax form uses ustaw_parametry_zus_us and the ZUS form ustaw_parametry_zus, each with
    // default settings so the expected layout depends only on the corner.
    if (forma == u"us")
        ustaw_parametry_zus_us(k, p, T + k * 106.5, L, TUstPrzelew());
    else
        ustaw_parametry_zus(k, p, T + k * 106.5, L, TUstPrzelew());
    return p;
}

double rzad(const TParPrzel& p, const QString& nazwa)
{
    const QHash<QString, double> rzedy = {
        {"topOdb", p.topOdb},         {"topOdbCd", p.topOdbCd},   {"topRachOdb", p.topRachOdb},
        {"topKwota", p.topKwota},     {"topRachZlec", p.topRachZlec}, {"topZlec", p.topZlec},
        {"topZlecCd", p.topZlecCd},   {"topTytulem", p.topTytulem}, {"topTytulemCd", p.topTytulemCd},
    };
    // An unknown row name gives 0.0, QHash::value's default.
    return rzedy.value(nazwa);
}

// The texts standing in a row (baseline top + 4.4) as "text@x", x from the panel's left edge.
QStringList w_rzedzie(const RecordingCanvas& c, const TParPrzel& p, double top)
{
    // Unrotated texts whose baseline is the row top + 4.4 are listed in drawing order; the rows
    // tests compare that order as well as the content.
    QStringList out;
    for (const Entry& e : c.texts())
        if (blisko(e.y1, top + 4.4) && e.state.font.rotation == 0)
            out.append(e.text + u'@' + QString::number(e.x1 - p.tloLeft, 'f', 1));
    return out;
}

// One character per cell from cell x0 (mm from the panel's left edge).
QStringList komorki(const QString& tekst, double x0)
{
    QStringList out;
    for (int i = 0; i < tekst.size(); ++i)
        out.append(tekst.mid(i, 1) + u'@' + QString::number(x0 + 1.4 + i * kw, 'f', 1));
    return out;
}

QString wolny(const QString& tekst, double x0 = 0)
{
    return tekst + u'@' + QString::number(x0 + 1, 'f', 1);
}

// An entry with the state it depends on: pen and brush for shapes, the font for texts.
QString opis(const Entry& e)
{
    // Shapes are described by pen and brush, texts by font; the page is in both so a list of these
    // strings catches any change in order, position or state.
    const CanvasState& s = e.state;
    if (e.op != Op::Text)
        return QStringLiteral("%1 %2 %3 %4 %5 pen %6/%7/%8 brush %9/%10 page %11")
            .arg(int(e.op))
            .arg(e.x1)
            .arg(e.y1)
            .arg(e.x2)
            .arg(e.y2)
            .arg(s.pen.color)
            .arg(int(s.pen.style))
            .arg(s.pen.width)
            .arg(s.brush.color)
            .arg(int(s.brush.style))
            .arg(e.page);
    return QStringLiteral("%1 %2 %3 [%4] font %5/%6/%7/%8/%9 page %10")
        .arg(int(e.op))
        .arg(e.x1)
        .arg(e.y1)
        .arg(e.text)
        .arg(s.font.name)
        .arg(s.font.size)
        .arg(s.font.color)
        .arg(s.font.bold)
        .arg(s.font.rotation)
        .arg(e.page);
}

} // namespace

// Each slot builds its own canvas, transfer and settings; nothing is shared between slots.
class TestPrzelewZusUs : public QObject {
    Q_OBJECT
private slots:
    // Both copies of both choices: red at the margins, grey 106.5 mm below, no overprint offset.
    void copies_data()
    {
        // Each row runs both copies of one form and print choice.
        QTest::addColumn<QString>("forma");
        QTest::addColumn<bool>("nadruk");
        QTest::newRow("tax, blank paper") << "us" << false;
        QTest::newRow("tax, overprint") << "us" << true;
        QTest::newRow("ZUS, blank paper") << "zus" << false;
        QTest::newRow("ZUS, overprint") << "zus" << true;
    }
    void copies()
    {
        QFETCH(QString, forma);
        QFETCH(bool, nadruk);
        RecordingCanvas c;
        QString error;
        // Both forms must print without an error at the default settings.
        QVERIFY(drukuj(c, forma, przelew(forma), ustawienia(), nadruk, &error));
        QVERIFY(error.isEmpty());
        QCOMPARE(c.pageCount(), 1);
        for (const Entry& e : c.entries())
            QVERIFY(blisko(e.state.marginLeft, 0.1) && blisko(e.state.marginTop, 0.1));

        const auto [T, L] = marginesy(forma, nadruk);
        QList<Entry> nazwy;
        // The payer name is printed upper-cased once per copy, in copy order.
        for (const Entry& e : c.texts())
            if (e.text == u"FIRMA SP. Z O.O.")
                nazwy.append(e);
        QCOMPARE(nazwy.size(), 2);
        for (int k = 0; k < 2; ++k) {
            const TParPrzel p = uklad(forma, nadruk, k);
            // The layout's global margins are the copy's own corner, so the overprint has no
            // offset of its own.
            QVERIFY(blisko(p.globalMarginTop, T + k * 106.5) && blisko(p.globalMarginLeft, L));
            // The payer name sits 1 mm into the panel with its baseline 4.4 mm below the payer
            // row's top.
            QVERIFY(blisko(nazwy[k].x1, p.tloLeft + 1) && blisko(nazwy[k].y1, p.topZlec + 4.4));
        }

        // On the overprint only data is drawn: no rectangles, lines or circles.
        if (nadruk) {
            QVERIFY(c.rectangles().isEmpty());
            QVERIFY(c.ofKind(Op::Line).isEmpty());
            QVERIFY(c.ofKind(Op::Ellipse).isEmpty());
            // No symbol, currency, lettering or labels: the pre-printed form has them.
            for (const char* t : {"07", "00", "P", "ZUS", "PODATKI", "Odcinek dla odbiorcy"})
                QVERIFY2(!c.findText(QString::fromLatin1(t)), t);
            return;
        }

        // Outer frames 148.4 × 105.5 at each copy's corner; panels in the copy's colours.
        QList<Entry> ramki, panele;
        // Frames are the black 148.4 × 105.5 rectangles; panels are the solid 135 × 84 rectangles,
        // matched by size whatever their colour.
        for (const Entry& e : c.rectangles()) {
            if (e.state.pen.color == KolorCzarny && blisko(e.x2 - e.x1, 148.4) && blisko(e.y2 - e.y1, 105.5))
                ramki.append(e);
            if (e.state.brush.style == BrushStyle::Solid && blisko(e.x2 - e.x1, 135) && blisko(e.y2 - e.y1, 84))
                panele.append(e);
        }
        QCOMPARE(ramki.size(), 2);
        QCOMPARE(panele.size(), 2);
        for (int k = 0; k < 2; ++k) {
            QVERIFY(blisko(ramki[k].y1, T + k * 106.5) && blisko(ramki[k].x1, L));
            // Copy 0 is filled and outlined in the first set's colours, copy 1 in the second
            // set's.
            QCOMPARE(panele[k].state.brush.color, k ? Szare : Czerwone);
            QCOMPARE(panele[k].state.pen.color, k ? SzareLinie : CzerwoneLinie);
        }

        // The left title and the copy labels along the right edge.
        QStringList pionowe;
        // Vertical texts in drawing order: each copy's left title, then its copy label.
        for (const Entry& e : c.texts())
            if (e.state.font.rotation == 90)
                pionowe.append(e.text);
        QCOMPARE(pionowe, (QStringList{" Polecenie przelewu/wpłata gotówkowa", "Odcinek dla zleceniodawcy",
                                       " Polecenie przelewu/wpłata gotówkowa", "Odcinek dla odbiorcy"}));
        const Entry* label = c.findText(QStringLiteral("Odcinek dla odbiorcy"));
        const TParPrzel g = uklad(forma, false, 1);
        // The grey copy's label stands 139 mm right of the panel's left and 58 mm below its top.
        QVERIFY(blisko(label->x1, g.tloLeft + 135 + 4) && blisko(label->y1, g.tloTop + 58));
        QCOMPARE(label->state.font.color, SzareLinie);

        // The bank stamp circle of these forms is 11 mm.
        const QList<Entry> kola = c.ofKind(Op::Ellipse);
        // Two circles, one per copy; the first must be 11 × 11 and dashed.
        QCOMPARE(kola.size(), 2);
        QVERIFY(blisko(kola[0].x2 - kola[0].x1, 11) && blisko(kola[0].y2 - kola[0].y1, 11));
        QCOMPARE(kola[0].state.pen.style, PenStyle::Dash);
    }

    // The white boxes of a row, first filled, then again as outlines over the lettering.
    void white_boxes_data()
    {
        // boxes lists x1, x2 of each box from kratkaLeft: the tax title row has 0–70, 75–80 and
        // 95–130.
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QList<double>>("boxes"); // x1, x2 of each box, from kratkaLeft

        QTest::newRow("tax title: identifier, type, period") << "us" << "topTytulem" << QList<double>{0, 70, 75, 80, 95, 130};
        QTest::newRow("tax title cd") << "us" << "topTytulemCd" << QList<double>{0, 134.7};
        QTest::newRow("tax recipient name") << "us" << "topOdb" << QList<double>{0, 134.7};
        QTest::newRow("tax amount") << "us" << "topKwota" << QList<double>{50, 134.7};
        QTest::newRow("ZUS title: NIP, type, identifier") << "zus" << "topTytulem" << QList<double>{0, 50, 55, 60, 65, 134.7};
        QTest::newRow("ZUS title cd: type, number, month and year, decision")
            << "zus" << "topTytulemCd" << QList<double>{0, 5, 10, 20, 25, 55, 60, 134.7};
        QTest::newRow("ZUS account") << "zus" << "topRachOdb" << QList<double>{0, 129.7};
        // The ZUS form draws no box in the second recipient row, so the list is empty.
        QTest::newRow("ZUS has no recipient name rows") << "zus" << "topOdbCd" << QList<double>{};
    }
    void white_boxes()
    {
        QFETCH(QString, forma);
        QFETCH(QString, row);
        QFETCH(QList<double>, boxes);
        RecordingCanvas c;
        QVERIFY(drukuj(c, forma, przelew(forma), ustawienia(), false));
        const TParPrzel p = uklad(forma, false);
        const double top = rzad(p, row);
        // Each box appears twice, once filled and once as a clear outline, and both passes must
        // give the same list in the same order.
        for (BrushStyle styl : {BrushStyle::Solid, BrushStyle::Clear}) {
            QList<double> x;
            for (const Entry& e : c.rectangles())
                if (e.state.pen.color == CzerwoneLinie && e.state.pen.style == PenStyle::Solid
                    && e.state.pen.width == 1 && e.state.brush.color == KolorBialy && e.state.brush.style == styl
                    && blisko(e.y1, top) && blisko(e.y2, top + p.kratkaHeight))
                    x << qRound((e.x1 - p.kratkaLeft) * 10) / 10.0 << qRound((e.x2 - p.kratkaLeft) * 10) / 10.0;
            QCOMPARE(x, boxes);
        }
    }

    // "PODATKI", "CŁO" 33 mm further right, "ZUS"; off by their switches. The tax lettering
    // shows inside the white boxes (only their outlines go over it); the ZUS boxes cover it.
    void lettering_data()
    {
        // x and y are measured from tloLeft and tloTop; inBoxes tells whether the white boxes are
        // drawn before the lettering.
        QTest::addColumn<QString>("forma");
        QTest::addColumn<int>("clo");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("font");
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("x"); // from tloLeft
        QTest::addColumn<double>("y"); // from tloTop
        QTest::addColumn<bool>("inBoxes");
        QTest::newRow("tax") << "us" << 0 << "PODATKI" << "ARIAL" << 80.0 << 3.0 << 57.0 << true;
        // us_podatkowy_clo 1 prints "CŁO" in place of "PODATKI", 33 mm further right (36 against
        // 3).
        QTest::newRow("customs") << "us" << 1 << "CŁO" << "ARIAL" << 80.0 << 36.0 << 57.0 << true;
        QTest::newRow("ZUS") << "zus" << 0 << "ZUS" << "ARIAL BLACK" << 160.0 << 7.0 << 65.0 << false;
    }
    void lettering()
    {
        QFETCH(QString, forma);
        QFETCH(int, clo);
        QFETCH(QString, text);
        QFETCH(QString, font);
        QFETCH(double, size);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(bool, inBoxes);
        TPrzelew t = przelew(forma);
        // clo is set for both forms; only the tax rows use 1.
        t.us_podatkowy_clo = clo;
        RecordingCanvas c;
        QVERIFY(drukuj(c, forma, t, ustawienia(), false));

        // Indices into the whole entry list are kept so the neighbouring entries can be inspected.
        QList<int> napisy;
        for (int i = 0; i < c.entries().size(); ++i)
            if (c.entries()[i].op == Op::Text && c.entries()[i].text == text)
                napisy.append(i);
        // The lettering appears once per copy.
        QCOMPARE(napisy.size(), 2);
        for (int k = 0; k < 2; ++k) {
            const Entry& e = c.entries()[napisy[k]];
            const TParPrzel p = uklad(forma, false, k);
            // Each copy's lettering is placed from its own layout, 106.5 mm apart.
            QVERIFY(blisko(e.x1, p.tloLeft + x) && blisko(e.y1, p.tloTop + y));
            QCOMPARE(e.state.font.name, font);
            QCOMPARE(e.state.font.size, size);
            QVERIFY(e.state.font.bold);
            QCOMPARE(e.state.font.color, k ? SzaryNapis : CzerwonyNapis);
            // Tax: the filled boxes before it, their outlines after it. ZUS: right on the panel,
            // the filled boxes after it.
            const Entry& przed = c.entries()[napisy[k] - 1];
            // The entries directly before and after the lettering show where it is layered: tax
            // between the filled boxes and their outlines, ZUS on the panel with the filled boxes
            // after it.
            const Entry& po = c.entries()[napisy[k] + 1];
            QCOMPARE(przed.state.brush.color, inBoxes ? KolorBialy : (k ? Szare : Czerwone));
            QCOMPARE(po.state.brush.color, KolorBialy);
            QCOMPARE(po.state.brush.style, inBoxes ? BrushStyle::Clear : BrushStyle::Solid);
        }
        // Only one of the two tax words is printed.
        QVERIFY(!c.findText(clo ? QStringLiteral("PODATKI") : QStringLiteral("CŁO")));

        // Switched off: the same drawing without the lettering.
        TUstPrzelew u = ustawienia();
        (forma == u"us" ? u.us_napis_podatki : u.zus_napis_zus) = QStringLiteral("0");
        // The form's switch set to "0" must give the same drawing minus the lettering entries.
        RecordingCanvas bez;
        QVERIFY(drukuj(bez, forma, t, u, false));
        QStringList oczekiwane, jest;
        // opis includes pen, brush and font state, so removing the lettering must not change the
        // state of any other entry.
        for (const Entry& e : c.entries())
            if (e.text != text)
                oczekiwane.append(opis(e));
        for (const Entry& e : bez.entries())
            jest.append(opis(e));
        QCOMPARE(jest, oczekiwane);
    }

    // The data rows, text@x from the panel's left edge, by form, print choice and kratki.
    void rows_data()
    {
        // kratki "0" prints free text, "1" puts the fields in cells and "2" only the account rows.
        QTest::addColumn<QString>("forma");
        QTest::addColumn<bool>("nadruk");
        QTest::addColumn<QString>("kratki");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("texts");

        // The tax period: the identifier type "N" in the single cell at 75, the year in cells from
        // 95, the period type at 105 and its number from 110.
        const QStringList okresUs = QStringList{"N@76.4"} + komorki("24", 95) + QStringList{"M@106.4"} + komorki("03", 110);
        // With kratki "0" the identifier is free text starting 1 mm into the row.
        QTest::newRow("tax title free") << "us" << false << "0" << "topTytulem"
                                        << QStringList{wolny("6762468349")} + okresUs;
        QTest::newRow("tax title in cells") << "us" << false << "1" << "topTytulem" << komorki("6762468349", 0) + okresUs;
        // kratki "2" on the overprint keeps the identifier free.
        QTest::newRow("tax title, cells for accounts only") << "us" << true << "2" << "topTytulem"
                                                           << QStringList{wolny("6762468349")} + okresUs;
        // Form symbol from 0, obligation identifier from 35, both free.
        QTest::newRow("tax title cd free") << "us" << false << "0" << "topTytulemCd"
                                           << QStringList{wolny("VAT-7"), wolny("DEC/12/2024", 35)};
        QTest::newRow("tax title cd in cells") << "us" << false << "1" << "topTytulemCd"
                                               << komorki("VAT-7", 0) + komorki("DEC/12/2024", 35);
        // With kratki "1" the payer name goes into cells, upper-cased.
        QTest::newRow("tax payer in cells") << "us" << false << "1" << "topZlec" << komorki("FIRMA SP. Z O.O.", 0);
        QTest::newRow("tax payer, cells for accounts only") << "us" << false << "2" << "topZlec"
                                                            << QStringList{wolny("FIRMA SP. Z O.O.")};
        // With kratki "0" the account is printed formatted and trimmed.
        QTest::newRow("tax account free") << "us" << false << "0" << "topRachOdb"
                                          << QStringList{wolny(formatuj_rachunek(KontoUs, 0).trimmed())};
        // With kratki "2" the account is printed as bare digits, one per cell.
        QTest::newRow("tax account, cells for accounts only") << "us" << false << "2" << "topRachOdb" << komorki(KontoUs, 0);

        // The ZUS payer and payer account stay free text whatever kratki says.
        QTest::newRow("ZUS payer stays free with kratki 1") << "zus" << false << "1" << "topZlec"
                                                            << QStringList{wolny("FIRMA SP. Z O.O.")};
        QTest::newRow("ZUS payer account stays free") << "zus" << false << "1" << "topRachZlec"
                                                      << QStringList{wolny(formatuj_rachunek(KontoPlatnika, 0).trimmed())};
        // The ZUS title row is always in cells, even with kratki "0": NIP digits from 0, the
        // identifier type at 55, the identifier number from 65.
        QTest::newRow("ZUS title: NIP digits, type, identifier")
            << "zus" << false << "0" << "topTytulem"
            << komorki("6762468349", 0) + QStringList{"R@56.4"} + komorki("123456785", 65);
        // With the default settings the guide letters MM and RRRR are drawn first, then the
        // payment type at 0, the declaration number from 10, the month from 25 and the year from
        // 35 over the guide.
        QTest::newRow("ZUS title cd with the MM/RRRR guide")
            << "zus" << false << "1" << "topTytulemCd"
            << komorki("MM", 25) + komorki("RRRR", 35) + QStringList{"S@1.4"} + komorki("01", 10) + komorki("03", 25)
                   + komorki("2017", 35);
        // The overprint draws the same data without the guide letters.
        QTest::newRow("ZUS title cd overprinted: no guide") << "zus" << true << "0" << "topTytulemCd"
                                                            << QStringList{"S@1.4"} + komorki("01", 10) + komorki("03", 25)
                                                                   + komorki("2017", 35);
        QTest::newRow("ZUS account in full on blank paper") << "zus" << false << "0" << "topRachOdb" << komorki(KontoZus, 0);
        // Only digits 1, 2 and 21 are printed on the pre-printed ZUS form, at 1.4, 6.4 and 1.4 +
        // 20 × 5 = 101.4.
        QTest::newRow("ZUS account overprinted: digits 1, 2 and 21") << "zus" << true << "0" << "topRachOdb"
                                                                    << QStringList{"8@1.4", "3@6.4", "1@101.4"};
    }
    void rows()
    {
        QFETCH(QString, forma);
        QFETCH(bool, nadruk);
        QFETCH(QString, kratki);
        QFETCH(QString, row);
        QFETCH(QStringList, texts);
        TUstPrzelew u = ustawienia();
        u.kratki = kratki;
        RecordingCanvas c;
        QVERIFY(drukuj(c, forma, przelew(forma), u, nadruk));
        const TParPrzel p = uklad(forma, nadruk);
        // The row's texts must match exactly, in drawing order.
        QCOMPARE(w_rzedzie(c, p, rzad(p, row)), texts);
    }

    // A ten-day or one-day period number is four digits, DD|MM across the four number cells.
    void okres_czterocyfrowy()
    {
        // Types "D" and "J" take a four-digit period number, "0211", filling cells 110 to 125.
        for (const QString& typ : {QStringLiteral("D"), QStringLiteral("J")}) {
            TPrzelew p = przelew(QStringLiteral("us"));
            p.us_typokresu = typ;
            p.us_nrokresu = QStringLiteral("0211");
            RecordingCanvas c;
            QVERIFY(drukuj(c, QStringLiteral("us"), p, ustawienia(), false));
            const TParPrzel par = uklad(QStringLiteral("us"), false);
            const QStringList oczekiwane = QStringList{wolny("6762468349"), "N@76.4"} + komorki("24", 95)
                                           + QStringList{typ + "@106.4"} + komorki("0211", 110);
            QCOMPARE(w_rzedzie(c, par, rzad(par, QStringLiteral("topTytulem"))), oczekiwane);
        }
    }

    // A period the previous program generation stored as YYYYMM in the year prints as month and year.
    void okres_zus_rrrrmm()
    {
        // A six-digit year "201404" with an empty month prints month "04" at 25 and year "2014" at
        // 35.
        TPrzelew p = przelew(QStringLiteral("zus"));
        p.zus_deklaracja1 = QStringLiteral("201404");
        p.zus_deklaracja2.clear();
        RecordingCanvas c;
        // This runs on the overprint, where no guide letters share the row.
        QVERIFY(drukuj(c, QStringLiteral("zus"), p, ustawienia(), true));
        const TParPrzel par = uklad(QStringLiteral("zus"), true);
        const QStringList oczekiwane =
            QStringList{"S@1.4"} + komorki("01", 10) + komorki("04", 25) + komorki("2014", 35);
        QCOMPARE(w_rzedzie(c, par, rzad(par, QStringLiteral("topTytulemCd"))), oczekiwane);
    }

    // The guide letters in the line colour under the bold black month and year; off unless "1".
    void mmrrrr_guide_data()
    {
        // Only exactly "1" turns the guide on; "0" and any other string leave it off.
        QTest::addColumn<QString>("poddruk");
        QTest::addColumn<bool>("guide");
        QTest::newRow("on") << "1" << true;
        QTest::newRow("off") << "0" << false;
        QTest::newRow("anything else") << "tak" << false;
    }
    void mmrrrr_guide()
    {
        QFETCH(QString, poddruk);
        QFETCH(bool, guide);
        TUstPrzelew u = ustawienia();
        u.zus_poddruk_mmrrrr = poddruk;
        RecordingCanvas c;
        QVERIFY(drukuj(c, QStringLiteral("zus"), przelew(QStringLiteral("zus")), u, false));
        // The grey copy is checked so the guide's colour must be the second set's line colour.
        const TParPrzel g = uklad(QStringLiteral("zus"), false, 1);
        QList<Entry> litery, daty;
        for (const Entry& e : c.texts()) {
            // Rows of the two copies lie 106.5 mm apart, so the baseline filter keeps only the
            // grey copy.
            if (!blisko(e.y1, g.topTytulemCd + 4.4)) // the grey copy
                continue;
            if (e.text == u"M" || e.text == u"R")
                litery.append(e);
            // Texts starting with a digit between x 25 and 55 are the month and year cells.
            if (e.x1 > g.tloLeft + 25 && e.x1 < g.tloLeft + 55 && e.text.at(0).isDigit())
                daty.append(e);
        }
        // Six guide letters, M M R R R R, when on.
        QCOMPARE(litery.size(), guide ? 6 : 0);
        for (const Entry& e : litery) {
            QCOMPARE(e.state.font.color, SzareLinie);
            QVERIFY(e.state.font.bold);
            QCOMPARE(e.state.font.name, QStringLiteral("ARIAL"));
            QCOMPARE(e.state.font.size, 13.0);
        }
        // The data digits are always printed, black and bold, guide or not.
        QCOMPARE(daty.size(), 6); // 03 and 2017
        for (const Entry& e : daty) {
            QCOMPARE(e.state.font.color, KolorCzarny);
            QVERIFY(e.state.font.bold);
        }
    }

    // The thick dividers of the title rows (tax) and between month and year (ZUS); the thick
    // frames of the bank form only on the tax form.
    void thick_lines_data()
    {
        // lines holds "x y1 y2" of each thick line; frames counts the thick rectangles of the
        // first copy.
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QStringList>("lines"); // x from tloLeft, y1, y2 from tloTop
        QTest::addColumn<int>("frames");
        QTest::newRow("tax") << "us"
                             << QStringList{"70.0 57.70 65.71", "90.0 57.70 65.71", "105.0 60.70 65.71",
                                            "110.0 60.70 65.71", "120.0 60.70 65.71", "35.0 66.00 74.01"}
                             << 2;
        QTest::newRow("ZUS") << "zus" << QStringList{"35.0 69.00 74.01"} << 0;
    }
    void thick_lines()
    {
        QFETCH(QString, forma);
        QFETCH(QStringList, lines);
        QFETCH(int, frames);
        RecordingCanvas c;
        QVERIFY(drukuj(c, forma, przelew(forma), ustawienia(), false));
        const TParPrzel p = uklad(forma, false);
        QStringList jest;
        // Thick lines are the 8-wide pens in the line colour.
        for (const Entry& e : c.ofKind(Op::Line))
            if (e.state.pen.width == 8 && e.state.pen.color == CzerwoneLinie)
                jest.append(QStringLiteral("%1 %2 %3")
                                .arg(e.x1 - p.tloLeft, 0, 'f', 1)
                                .arg(e.y1 - p.tloTop, 0, 'f', 2)
                                .arg(e.y2 - p.tloTop, 0, 'f', 2));
        QCOMPARE(jest, lines);
        int ramki = 0;
        // Only 8-wide rectangles on page 0 above the second copy's top are counted, the first
        // copy's bank-form frames.
        for (const Entry& e : c.rectangles())
            ramki += e.state.pen.width == 8 && e.page == 0 && e.y1 < p.globalMarginTop + 106 ? 1 : 0;
        QCOMPARE(ramki, frames);
        // The pen width is set back to 1 after the print.
        QCOMPARE(c.state().pen.width, 1);
    }

    // The amount row and the payer-account row by transfer kind and "print the amount".
    void amount_rows_data()
    {
        // p_w 0 is a transfer and 1 a cash deposit; "X" marks the kind at 41.4 or 46.4, currency
        // cells start at 55 and the amount is free text at 76.
        QTest::addColumn<QString>("forma");
        QTest::addColumn<int>("p_w");
        QTest::addColumn<int>("drukuj_kwote");
        QTest::addColumn<QString>("waluta");
        QTest::addColumn<QStringList>("kwotaRow");
        QTest::addColumn<QStringList>("payerRow");
        const Money m = *Money::parse(u"123,45");
        const QString konto = wolny(formatuj_rachunek(KontoPlatnika, 0).trimmed());
        const QString kwota = wolny("**123,45", 75);
        const QStringList pln = komorki("PLN", 55);
        // The tax form draws the currency before the X; the ZUS rows below draw the X first.
        QTest::newRow("tax transfer") << "us" << 0 << 1 << "PLN" << pln + QStringList{"X@41.4", kwota} << QStringList{konto};
        // A cash deposit fills the payer-account row with the amount in words, upper-cased.
        QTest::newRow("tax cash deposit: amount in words")
            << "us" << 1 << 1 << "PLN" << pln + QStringList{"X@46.4", kwota}
            << QStringList{wolny(kwota_cyframi_slownie(0, m).toUpper())};
        // The first argument to kwota_cyframi_slownie is 0 for PLN and 2 for EUR, as these two
        // rows expect.
        QTest::newRow("tax deposit in EUR") << "us" << 1 << 1 << "EUR" << komorki("EUR", 55) + QStringList{"X@46.4", kwota}
                                            << QStringList{wolny(kwota_cyframi_slownie(2, m).toUpper())};
        // drukuj_kwote 0 removes the X and the amount and puts the account back in the payer row.
        QTest::newRow("tax deposit without amount: the account") << "us" << 1 << 0 << "PLN" << pln << QStringList{konto};
        // p_w 2 prints neither mark nor amount.
        QTest::newRow("tax, other kind") << "us" << 2 << 1 << "PLN" << pln << QStringList{konto};
        QTest::newRow("ZUS transfer") << "zus" << 0 << 1 << "PLN" << QStringList{"X@41.4"} + pln + QStringList{kwota}
                                      << QStringList{konto};
        QTest::newRow("ZUS cash deposit") << "zus" << 1 << 1 << "PLN" << QStringList{"X@46.4"} + pln + QStringList{kwota}
                                          << QStringList{wolny(kwota_cyframi_slownie(0, m).toUpper())};
        // Without the amount the ZUS payer-account row is empty, not the account.
        QTest::newRow("ZUS without amount: row empty") << "zus" << 0 << 0 << "PLN" << pln << QStringList{};
    }
    void amount_rows()
    {
        QFETCH(QString, forma);
        QFETCH(int, p_w);
        QFETCH(int, drukuj_kwote);
        QFETCH(QString, waluta);
        QFETCH(QStringList, kwotaRow);
        QFETCH(QStringList, payerRow);
        TPrzelew t = przelew(forma);
        t.p_w = p_w;
        t.drukuj_kwote = drukuj_kwote;
        t.waluta = waluta;
        RecordingCanvas c;
        QVERIFY(drukuj(c, forma, t, ustawienia(), false));
        const TParPrzel p = uklad(forma, false);
        QCOMPARE(w_rzedzie(c, p, p.topKwota), kwotaRow);
        QCOMPARE(w_rzedzie(c, p, p.topRachZlec), payerRow);
    }

    // Exact captions and help lines; the tax captions on white patches, the ZUS ones without.
    void captions_data()
    {
        // x is from kratkaLeft; y is the row's top, or tloTop + dy when row is empty; patch is the
        // white patch's width, 0 for none.
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("row"); // y is this row's top, or tloTop + dy when empty
        QTest::addColumn<double>("x"); // from kratkaLeft
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("patch");

        QTest::newRow("tax 06") << "us" << "06. nr rachunku  bankowego zobowiązanego (przelew)/kwota słownie(wpłata) "
                                << "topRachZlec" << 0.2 << 0.0 << 75.0;
        QTest::newRow("tax 11") << "us" << "11. okres(rok, typ okresu, nr okresu)" << "topTytulem" << 90.2 << 0.0 << 35.0;
        QTest::newRow("tax 13")
            << "us" << "13. Identyfikacja zobowiązania (rodzaj dokumentu np. decyzja, tytuł wykonawczy, postanowienie)"
            << "topTytulemCd" << 35.2 << 0.0 << 77.0;
        QTest::newRow("tax help") << "us" << "typ okresu np. R-rok " << "" << 114.8 << 97.0 << 0.0;
        QTest::newRow("tax fee") << "us" << "15.Opłata" << "" << 69.8 << 88.0 << 0.0;
        QTest::newRow("ZUS 10") << "zus" << "10.Nr deklaracji" << "topTytulemCd" << 8.0 << 0.0 << 0.0;
        QTest::newRow("ZUS 12") << "zus" << "12.Nr dezycji/umowy/tytułu wykonawczego" << "topTytulemCd" << 60.2 << 0.0 << 0.0;
        // The trailing spaces in these help texts are part of the exact text.
        QTest::newRow("ZUS help") << "zus" << "FP i FGŚP wpisać 73 w 1 i 2 kratce oraz 3 w 21 kratce " << "" << 90.8
                                  << 14.0 << 0.0;
        QTest::newRow("ZUS payment types") << "zus" << "za błędy płatnika" << "" << 116.8 << 103.0 << 0.0;
    }
    void captions()
    {
        QFETCH(QString, forma);
        QFETCH(QString, text);
        QFETCH(QString, row);
        QFETCH(double, x);
        QFETCH(double, dy);
        QFETCH(double, patch);
        RecordingCanvas c;
        QVERIFY(drukuj(c, forma, przelew(forma), ustawienia(), false));
        const TParPrzel p = uklad(forma, false);
        const double left = p.kratkaLeft + x;
        const double y = row.isEmpty() ? p.tloTop + dy : rzad(p, row);
        const Entry* e = c.findText(text);
        QVERIFY(e);
        // Captions sit 0.5 mm right of their field and 0.2 mm above their y.
        QVERIFY(blisko(e->x1, left + 0.5) && blisko(e->y1, y - 0.2));
        QCOMPARE(e->state.font.name, QStringLiteral("Arial"));
        QCOMPARE(e->state.font.size, 5.0);
        QCOMPARE(e->state.font.color, CzerwoneLinie);
        int latki = 0, wszystkie = 0;
        for (const Entry& r : c.rectangles()) {
            const bool latka = r.state.pen.style == PenStyle::Clear && r.state.brush.color == KolorBialy;
            wszystkie += latka ? 1 : 0;
            // A patch must span exactly the caption's field width, from y - 2 to y.
            latki += latka && blisko(r.x1, left) && blisko(r.x2, left + patch) && blisko(r.y1, y - 2) && blisko(r.y2, y);
        }
        QCOMPARE(latki, patch > 0 ? 1 : 0);
        // The ZUS form draws no white patches at all.
        if (forma == u"zus")
            QCOMPARE(wszystkie, 0);
    }

    void zus_headings()
    {
        RecordingCanvas c;
        QVERIFY(drukuj(c, QStringLiteral("zus"), przelew(QStringLiteral("zus")), ustawienia(), false));
        const TParPrzel p = uklad(QStringLiteral("zus"), false);
        const Entry* zus = c.findText(QStringLiteral("Zakład Ubezpieczeń Społecznych"));
        const Entry* skladki = c.findText(QStringLiteral("Należności z tytułu składek"));
        QVERIFY(zus && skladki);
        // The two heading lines stand at 2.5/6 and 6.5/12 mm from the panel corner.
        QVERIFY(blisko(zus->x1, p.tloLeft + 2.5) && blisko(zus->y1, p.tloTop + 6));
        QVERIFY(blisko(skladki->x1, p.tloLeft + 6.5) && blisko(skladki->y1, p.tloTop + 12));
        QCOMPARE(zus->state.font.name, QStringLiteral("Times New Roman"));
        QCOMPARE(zus->state.font.size, 12.0);
        QVERIFY(zus->state.font.bold);
        QCOMPARE(zus->state.font.color, CzerwoneLinie);
        // The recipient's name is on the pre-printed ZUS form, never printed.
        QVERIFY(!c.findText(QStringLiteral("ZAKŁAD UBEZPIECZEŃ SPOŁECZNYCH")));
    }

    // A bad setting stops the print before anything is drawn; the ZUS form alone takes a font
    // size that is not a number as 13 points.
    void bad_settings_data()
    {
        // An empty message means the print must succeed.
        QTest::addColumn<QString>("forma");
        QTest::addColumn<bool>("nadruk");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message"); // empty: printed

        QTest::newRow("tax top") << "us" << false << "us_wydruk_top" << "4,x"
                                 << "Ustawienie marginesy/us_wydruk_top ma niepoprawną wartość: \"4,x\"";
        QTest::newRow("tax overprint left never saved")
            << "us" << true << "us_nadruk_left" << "" << "Ustawienie marginesy/us_nadruk_left ma niepoprawną wartość: \"\"";
        QTest::newRow("ZUS left") << "zus" << false << "zus_wydruk_left" << "lewy"
                                  << "Ustawienie marginesy/zus_wydruk_left ma niepoprawną wartość: \"lewy\"";
        QTest::newRow("ZUS overprint top never saved")
            << "zus" << true << "zus_nadruk_top" << "" << "Ustawienie marginesy/zus_nadruk_top ma niepoprawną wartość: \"\"";
        QTest::newRow("tax font size") << "us" << false << "font_size" << "13pt"
                                       << "Ustawienie font/font_size ma niepoprawną wartość: \"13pt\"";
        QTest::newRow("tax lettering switch") << "us" << false << "us_napis_podatki" << "tak"
                                              << "Ustawienie opcje_wydrukow/us_napis_podatki ma niepoprawną wartość: \"tak\"";
        // "inf" is rejected even though it parses as a number.
        QTest::newRow("tax top not finite") << "us" << false << "us_wydruk_top" << "inf"
                                            << "Ustawienie marginesy/us_wydruk_top ma niepoprawną wartość: \"inf\"";
        // A ZUS font size that is a number outside 1 to 72 is rejected with the range in the
        // message.
        QTest::newRow("ZUS font size the form cannot hold")
            << "zus" << false << "font_size" << "100000"
            << "Ustawienie font/font_size ma niepoprawną wartość: \"100000\" (dozwolone od 1 do 72 pt)";
        // On the ZUS form a font size that is not a number, "13pt" or empty, prints at 13 points.
        QTest::newRow("ZUS font size falls back to 13") << "zus" << false << "font_size" << "13pt" << "";
        QTest::newRow("ZUS overprint font size") << "zus" << true << "font_size" << "" << "";
    }
    void bad_settings()
    {
        QFETCH(QString, forma);
        QFETCH(bool, nadruk);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        TUstPrzelew u = ustawienia();
        // The font size starts at 10, so a 13-point name in a successful row comes from the
        // fallback, not from these settings.
        u.font_size = QStringLiteral("10");
        const QHash<QString, QString*> pola = {
            {"us_wydruk_top", &u.us_wydruk_top},   {"us_nadruk_left", &u.us_nadruk_left},
            {"zus_wydruk_left", &u.zus_wydruk_left}, {"zus_nadruk_top", &u.zus_nadruk_top},
            {"font_size", &u.font_size},           {"us_napis_podatki", &u.us_napis_podatki},
        };
        *pola.value(field) = value;
        RecordingCanvas c;
        QString error;
        const bool ok = drukuj(c, forma, przelew(forma), u, nadruk, &error);
        // The error stays empty exactly when the print succeeds.
        QCOMPARE(error, message);
        QCOMPARE(ok, message.isEmpty());
        if (!ok) {
            // A rejected setting leaves the canvas empty.
            QVERIFY(c.entries().isEmpty());
            RecordingCanvas lista;
            const auto uklad = nadruk ? UkladPrzelewuZusUs::Nadruk2Kopie : UkladPrzelewuZusUs::Wydruk2Kopie;
            // The list printers reject the same settings and draw nothing, even for two transfers.
            QVERIFY(forma == u"us" ? !drukuj_przelewy_us(lista, {przelew(forma), przelew(forma)}, u, uklad)
                                   : !drukuj_przelewy_zus(lista, {przelew(forma), przelew(forma)}, u, uklad));
            QVERIFY(lista.entries().isEmpty());
            return;
        }
        const Entry* nazwa = c.findText(QStringLiteral("FIRMA SP. Z O.O."));
        QVERIFY(nazwa);
        // The payer name is the text whose size shows the fallback.
        QCOMPARE(nazwa->state.font.size, 13.0);
    }
};

// BLANKOR_TEST_MAIN supplies the program's entry point for this test class.
BLANKOR_TEST_MAIN(TestPrzelewZusUs)
#include "tst_przelewzusus.moc"
