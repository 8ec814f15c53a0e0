// The reports of the print window without the window: the lists of each kind, every listed
// report drawable, the paging of form lists, the collective order and the statement on the band
// layout (positions, amounts, sums, page breaks, "Strona n z m"), the base project's errors,
// and real PDF files.
#include "testsupport.h"

#include "domain/programfolder.h"
#include "printing/przelewbankowy.h"
#include "printing/raporty.h"
#include "printing/raportypasmowe.h"
#include "printing/recordingcanvas.h"
#include "printing/ustprzelew.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using Entry = RecordingCanvas::Entry;
using Op = RecordingCanvas::Op;

namespace {

// Millimetres per inch: the canvas records coordinates in millimetres, and every check below
// divides by Cal to compare positions in inches.
constexpr double Cal = 25.4;

// Compares by absolute difference because positions are sums of fractional inches that seldom
// match exactly; the default tolerance of 1e-6 inch is far below anything visible.
bool blisko(double a, double b, double tol = 1e-6)
{
    return qAbs(a - b) < tol;
}

// Parses Polish-style text such as "1234,5" through Money::parse and takes the value directly, so
// callers pass only well-formed literals.
Money kwota(const char* tekst)
{
    return *Money::parse(QString::fromUtf8(tekst));
}

// Builds transfer number i with a recipient, address and title that all carry i, so a check can
// find each transfer's own text on the canvas. The date cycles through 28 days from a base day, so
// i = 30 lands two days after it. The printed amount gets the "**" prefix in front of the
// two-decimal text.
TPrzelew przelew(int i, const char* suma = "100,00")
{
    TPrzelew p;
    p.dost_nazwa = QStringLiteral("Odbiorca %1").arg(i);
    p.my_nazwa = QStringLiteral("Firma Sp. z o.o.");
    p.my_adres = QStringLiteral("Adres %1").arg(i); // printed on every form, the ZUS form too
    p.tytulem = QStringLiteral("Faktura %1/2024").arg(i);
    p.data = QDateTime(QDate(2024, 1, 1).addDays(i % 28), QTime(9, 0));
    p.kwota_money = kwota(suma);
    p.kwota_na_wydruk = QStringLiteral("**") + p.kwota_money.toString(2);
    p.waluta = QStringLiteral("PLN");
    return p;
}

// Numbers transfers from 1, so "Odbiorca k" and "Adres k" match the one-based position; n = 0
// gives an empty list.
QList<TPrzelew> przelewy(int n)
{
    QList<TPrzelew> l;
    for (int i = 1; i <= n; ++i)
        l.append(przelew(i));
    return l;
}

// Fills every margin setting as text with a non-empty value. The bank form has its own print and
// overprint values, while ZUS and US share theirs, so a check that needs a missing setting clears
// a single field of this result.
TUstPrzelew ustawienia()
{
    TUstPrzelew u;
    u.bankowy_wydruk_top = QStringLiteral("4");
    u.bankowy_wydruk_left = QStringLiteral("20");
    u.bankowy_nadruk_top = QStringLiteral("2");
    u.bankowy_nadruk_left = QStringLiteral("3");
    // Iterating over member pointers gives several fields the same value without repeating the
    // assignment.
    for (QString* m : {&u.zus_wydruk_top, &u.us_wydruk_top})
        *m = QStringLiteral("4");
    for (QString* m : {&u.zus_wydruk_left, &u.us_wydruk_left})
        *m = QStringLiteral("20");
    for (QString* m : {&u.zus_nadruk_top, &u.zus_nadruk_left, &u.us_nadruk_top, &u.us_nadruk_left})
        *m = QStringLiteral("2");
    return u;
}

// A program folder with the base project as the program ships it.
struct Folder {
    // Copies the shipped base project into the test folder's rpt subfolder, so every report that
    // loads it reads the real project unless projekt replaces it.
    Folder()
    {
        QFile::copy(QStringLiteral(BLANKOR_SOURCE_DIR "/resources/rpt/projekt_bazowy.rav"),
                    tpf.path(QStringLiteral("rpt/projekt_bazowy.rav")));
    }
    // Removes the copied project first, then writes tresc only when it is not null. A null
    // QByteArray therefore leaves no file at all, which the missing-file row relies on, while "{}"
    // still writes a file. A failing QVERIFY here only leaves this helper.
    void projekt(const QByteArray& tresc)
    {
        QFile f(tpf.path(QStringLiteral("rpt/projekt_bazowy.rav")));
        QFile::remove(f.fileName());
        if (!tresc.isNull()) {
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(tresc);
        }
    }
    // Declared before folder, so it is constructed first and folder can take its root in its
    // initializer.
    TestProgramFolder tpf;
    ProgramFolder folder{tpf.root()};
};

// Texts as (page, text) with their position in inches.
struct Tekst {
    // Zero-based page index as the canvas records it, so the second page is 1.
    int strona;
    QString tekst;
    double x, y; // start of the baseline, inches
    CanvasFont font;
};

// Converts every recorded text entry to inches from its first point, keeping the page and the
// drawing font so widths can be measured later.
QList<Tekst> teksty(const RecordingCanvas& c)
{
    QList<Tekst> out;
    for (const Entry& e : c.texts())
        out.append({e.page, e.text, e.x1 / Cal, e.y1 / Cal, e.state.font});
    return out;
}

// Keeps recording order, which the checks rely on when they take at(0) as the left half or first()
// as the first occurrence.
QList<Tekst> wszystkie(const RecordingCanvas& c, const QString& tekst)
{
    QList<Tekst> out;
    for (const Tekst& t : teksty(c))
        if (t.tekst == tekst)
            out.append(t);
    return out;
}

// Right end in inches is the start plus the width measured for the text's own font; right-aligned
// values are checked by this end, not by their start.
double prawa(const Tekst& t)
{
    return t.x + szerokosc_tekstu_cale(t.font, t.tekst);
}

// Where an entry leaves ink, in mm: shapes with half their pen, texts by their font's width and
// a generous ascent and descent.
QRectF tusz(const Entry& e)
{
    // A text's box uses its measured width in millimetres and a height derived from the point
    // size: 8 points gives 8 × 25.4 / 72 ≈ 2.82 mm. The box starts one font height above the
    // baseline and reaches 0.3 of it below. Rotated by 90 degrees, the box lies to the left of the
    // anchor and extends upward by the width.
    if (e.op == Op::Text) {
        const double w = szerokosc_tekstu_cale(e.state.font, e.text) * Cal;
        const double pt = e.state.font.size * Cal / 72;
        return e.state.font.rotation == 90 ? QRectF(e.x1 - pt, e.y1 - w, 1.3 * pt, w)
                                           : QRectF(e.x1, e.y1 - pt, w, 1.3 * pt);
    }
    // Treats the pen width as 1/600 inch, converts it to millimetres and halves it, so a width of
    // 6 pads each side by 0.127 mm; a Clear pen leaves no ink and adds nothing.
    const double pol = e.state.pen.style == PenStyle::Clear ? 0 : e.state.pen.width * Cal / 600 / 2;
    return QRectF(QPointF(e.x1, e.y1), QPointF(e.x2, e.y2)).normalized().adjusted(-pol, -pol, pol, pol);
}

// Recipient account given to transfers in the checks that need a QR code to be possible.
const QString Nrb = QStringLiteral("61109010140000071219812874");

} // namespace

// Each slot builds its own Folder and RecordingCanvas, so slots share nothing but the default
// locale set in initTestCase.
class TestRaporty : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all slots, so locale-dependent formatting matches the Polish texts that the
    // rows expect.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    }

    // Each row gives a report kind, its list length, one index to check, the expected name at that
    // index and the kind's title. Trailing spaces in some names are part of the expected text, and
    // kinds 7 and 8 list ZUS and US reports as kinds 2 and 3 do.
    void listy_data()
    {
        QTest::addColumn<int>("rodzaj");
        QTest::addColumn<int>("ile");
        QTest::addColumn<int>("pozycja");
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<QString>("tytul");

        QTest::newRow("1 first, with its blank") << 1 << 6 << 0 << "Przelew wydruk 2 kopie - na czystej kartce " << "Przelew";
        QTest::newRow("1 four copies") << 1 << 6 << 4 << "Przelew wydruk 4 kopie - na czystej kartce" << "Przelew";
        QTest::newRow("2") << 2 << 2 << 1 << "Przelew ZUS nadruk 2 kopie - na formularzu" << "Przelew";
        QTest::newRow("3") << 3 << 2 << 0 << "Przelew US - wydruk 2 kopie" << "Przelew";
        QTest::newRow("4") << 4 << 1 << 0 << "Zbiorcze polecenie przelewu" << "Zbiorówka";
        QTest::newRow("5") << 5 << 2 << 1 << "Zestawienie operacji wersja 2" << "Zestawienie";
        QTest::newRow("6 first, with its blank") << 6 << 7 << 0 << "Przelew wydruk 2 kopie - na czystej kartce " << "Przelew";
        QTest::newRow("6 serial postal") << 6 << 7 << 4 << "Przelew wydruk 1 kopia z potw. seryjny - na czystej kartce" << "Przelew";
        QTest::newRow("6 serial overprint") << 6 << 7 << 6 << "Przelew nadruk 1 kopia - na formularzu - seryjny" << "Przelew";
        QTest::newRow("7 as 2") << 7 << 2 << 0 << "Przelew ZUS - wydruk 2 kopie" << "Przelew";
        QTest::newRow("8 as 3") << 8 << 2 << 1 << "Przelew US nadruk 2 kopie - na formularzu" << "Przelew";
        QTest::newRow("9") << 9 << 1 << 0 << "Zestawienie danych osobowych" << "Dane osobowe";
    }

    // Checks the list length and one entry, then checks availability across the list's whole index
    // range.
    void listy()
    {
        QFETCH(int, rodzaj);
        QFETCH(int, ile);
        QFETCH(int, pozycja);
        QFETCH(QString, nazwa);
        QFETCH(QString, tytul);
        QCOMPARE(lista_raportow(rodzaj).size(), ile);
        QCOMPARE(lista_raportow(rodzaj).at(pozycja), nazwa);
        QCOMPARE(tytul_rodzaju(rodzaj), tytul);
        // Every listed report can be drawn; a position outside the list is no choice at all.
        for (int p = 0; p < ile; ++p)
            QVERIFY(raport_dostepny(rodzaj, p));
        // Probes one index below the list and the first index past its end; both must fail with
        // the same reason.
        for (int p : {-1, ile}) {
            QString powod;
            QVERIFY(!raport_dostepny(rodzaj, p, &powod));
            QCOMPARE(powod, QStringLiteral("Nie wybrano raportu."));
        }
    }

    // Every form report pages as it should: one transfer to a page, or two on the serial pages.
    void formularze_data()
    {
        QTest::addColumn<int>("rodzaj");
        QTest::addColumn<int>("pozycja");
        QTest::addColumn<int>("ile");
        QTest::addColumn<int>("strony");
        QTest::addColumn<bool>("poziomo");

        // Kinds 1, 2 and 3 print only the first transfer, so several transfers still give one
        // page; kind 6 serial positions put two on a page, so 3 transfers give 2 pages and 4 give
        // 2.
        QTest::newRow("1 two copies") << 1 << 0 << 1 << 1 << false;
        QTest::newRow("1 only the first transfer") << 1 << 1 << 3 << 1 << false;
        QTest::newRow("1 four copies, landscape") << 1 << 4 << 1 << 1 << true;
        QTest::newRow("1 postal two copies") << 1 << 2 << 1 << 1 << false;
        QTest::newRow("1 postal one copy, only the first") << 1 << 3 << 2 << 1 << false;
        QTest::newRow("1 postal overprint") << 1 << 5 << 1 << 1 << false;
        QTest::newRow("6 one per page") << 6 << 0 << 3 << 3 << false;
        QTest::newRow("6 one transfer, one page") << 6 << 1 << 1 << 1 << false;
        QTest::newRow("6 postal two copies, one per page") << 6 << 2 << 3 << 3 << false;
        QTest::newRow("6 postal one copy, one per page") << 6 << 3 << 2 << 2 << false;
        QTest::newRow("6 serial postal: two pages for three") << 6 << 4 << 3 << 2 << false;
        QTest::newRow("6 serial: two pages for three") << 6 << 5 << 3 << 2 << false;
        QTest::newRow("6 serial overprint: two for four") << 6 << 6 << 4 << 2 << false;
        QTest::newRow("2 ZUS, only the first transfer") << 2 << 0 << 3 << 1 << false;
        QTest::newRow("2 ZUS overprint") << 2 << 1 << 1 << 1 << false;
        QTest::newRow("3 tax") << 3 << 0 << 1 << 1 << false;
        QTest::newRow("3 tax overprint, only the first") << 3 << 1 << 2 << 1 << false;
        QTest::newRow("7 three: three pages") << 7 << 0 << 3 << 3 << false;
        QTest::newRow("7 overprint, one transfer") << 7 << 1 << 1 << 1 << false;
        QTest::newRow("8 three: three pages") << 8 << 0 << 3 << 3 << false;
        QTest::newRow("8 overprint three") << 8 << 1 << 3 << 3 << false;
    }

    // Draws onto the recording canvas and checks the paging: strony pages mean strony − 1 page
    // breaks, none trailing, and an orientation entry first that matches the expected layout.
    void formularze()
    {
        QFETCH(int, rodzaj);
        QFETCH(int, pozycja);
        QFETCH(int, ile);
        QFETCH(int, strony);
        QFETCH(bool, poziomo);

        Folder f;
        RecordingCanvas c;
        QString blad;
        QVERIFY2(drukuj_raport(c, rodzaj, pozycja, DaneWydruku{przelewy(ile), {}, {}}, ustawienia(), f.folder, &blad),
                 qPrintable(blad));
        QCOMPARE(c.pageCount(), strony);
        QCOMPARE(c.ofKind(Op::NewPage).size(), strony - 1);
        QVERIFY(c.entries().last().op != Op::NewPage);
        QCOMPARE(c.entries().first().op, Op::Orientation);
        QCOMPARE(c.entries().first().orientation, poziomo ? QPageLayout::Landscape : QPageLayout::Portrait);
        // One transfer per page, or two on the serial pages: the payer addresses of the transfers.
        const int naStronie = (rodzaj == 6 && pozycja >= 4) ? 2 : 1;
        // The payer address is searched upper-cased, as these forms print it, although przelew
        // stores "Adres n".
        const bool pierwszy = rodzaj == 1 || rodzaj == 2 || rodzaj == 3;
        for (int i = 0; i < (pierwszy ? 1 : ile); ++i) {
            const QString adres = QStringLiteral("ADRES %1").arg(i + 1);
            bool jest = false;
            for (const Entry& e : c.texts())
                jest = jest || (e.text == adres && e.page == i / naStronie);
            QVERIFY2(jest, qPrintable(adres));
        }
        // For the single-transfer kinds the second transfer's address must not appear anywhere.
        QVERIFY(!c.findText(QStringLiteral("ADRES 2")) || !pierwszy);
    }

    // Three refusals in a row: no data at all, personal data with transfers but no contractors,
    // and a position outside kind 4's one-entry list. The canvas must stay empty afterward, so
    // each check happens before any drawing.
    void bez_danych_i_zle_ustawienia()
    {
        Folder f;
        RecordingCanvas c;
        QString blad;
        QVERIFY(!drukuj_raport(c, 6, 0, DaneWydruku{}, ustawienia(), f.folder, &blad));
        QCOMPARE(blad, QStringLiteral("Brak danych do wydruku."));
        QVERIFY(!drukuj_raport(c, 9, 0, DaneWydruku{przelewy(1), {}, {}}, ustawienia(), f.folder, &blad));
        QVERIFY(!drukuj_raport(c, 4, 1, DaneWydruku{}, ustawienia(), f.folder, &blad));
        QCOMPARE(blad, QStringLiteral("Nie wybrano raportu."));
        QVERIFY(c.entries().isEmpty());

        // An overprint margin never saved: the bank form reports the setting, nothing reaches a PDF.
        TUstPrzelew u = ustawienia();
        u.bankowy_nadruk_top.clear();
        QVERIFY(!sprawdz_raport(1, 1, DaneWydruku{przelewy(1), {}, {}}, u, f.folder, &blad));
        QVERIFY2(blad.contains(QStringLiteral("bankowy_nadruk_top")), qPrintable(blad));
        const QString pdf = f.tpf.path(QStringLiteral("tmp/zly.pdf"));
        QVERIFY(!drukuj_raport_do_pdf(pdf, 1, 1, DaneWydruku{przelewy(1), {}, {}}, u, f.folder, &blad));
        QVERIFY(!QFile::exists(pdf));

        // A file that cannot be written is reported, not taken for success.
        const QString gdzie = f.tpf.path(QStringLiteral("nie/ma/takiego/folderu.pdf"));
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        QTest::ignoreMessage(QtWarningMsg, "QPainter::setRenderHint: Painter must be active to set rendering hints");
        QVERIFY(!drukuj_raport_do_pdf(gdzie, 1, 0, DaneWydruku{przelewy(1), {}, {}}, ustawienia(), f.folder, &blad));
        QVERIFY2(blad.contains(gdzie), qPrintable(blad));
    }

    // Personal data prints one contractor to a page: three names give three pages and two breaks,
    // and the third name lands on page index 2.
    void dane_osobowe_stronami()
    {
        Folder f;
        QList<TPrzKth> lista;
        for (const char* n : {"Anna", "Bogdan", "Celina"}) {
            TPrzKth k;
            k.nazwa = QString::fromUtf8(n);
            lista.append(k);
        }
        RecordingCanvas c;
        QVERIFY(drukuj_raport(c, 9, 0, DaneWydruku{{}, lista, {}}, ustawienia(), f.folder, nullptr));
        QCOMPARE(c.pageCount(), 3);
        QCOMPARE(c.ofKind(Op::NewPage).size(), 2);
        QCOMPARE(c.findText(QStringLiteral("Celina"))->page, 2);
        QCOMPARE(c.entries().last().op, Op::Text); // no page after the last contractor
    }

    void kwoty_data()
    {
        QTest::addColumn<QString>("kwota");
        QTest::addColumn<QString>("tekst");

        // Expected texts group thousands with U+00A0 and use a comma with two decimals. Halves go
        // to the even neighbour: 999,995 rounds up because 9 is odd, giving 1 000,00, while 0,125
        // stays at 0,12 because 2 is even.
        const QString nbsp(QChar(0xA0));
        QTest::newRow("zero") << "0" << "0,00";
        QTest::newRow("below a thousand") << "999,99" << "999,99";
        QTest::newRow("thousands") << "1234,5" << "1" + nbsp + "234,50";
        QTest::newRow("millions, negative") << "-1234567,89" << "-1" + nbsp + "234" + nbsp + "567,89";
        QTest::newRow("half to even up") << "999,995" << "1" + nbsp + "000,00";
        QTest::newRow("half to even down") << "0,125" << "0,12";
    }

    void kwoty()
    {
        QFETCH(QString, kwota);
        QFETCH(QString, tekst);
        QCOMPARE(kwota_raportu(*Money::parse(kwota)), tekst);
    }

    // The sum 0,10 + 0,20 + 999999,99 − 0,29 comes to exactly 1000000,00. The parameter sums are
    // plain text with no grouping space, unlike kwota_raportu. The statement fills both dates as
    // yyyy-MM-dd, while the collective order fills one date and the account and leaves par_data_od
    // empty.
    void parametry_sumuja_dokladnie()
    {
        QList<TPrzelew> w = {przelew(1, "0,10"), przelew(2, "0,20"), przelew(3, "999999,99"), przelew(4, "-0,29")};
        QCOMPARE(suma_kwot(w), kwota("1000000,00"));
        const TParZbiorowka z = parametry_zestawienia(w, QDate(2024, 1, 1), QDate(2024, 1, 31));
        QCOMPARE(z.par_data_od, QStringLiteral("2024-01-01"));
        QCOMPARE(z.par_data_do, QStringLiteral("2024-01-31"));
        QCOMPARE(z.par_sztuk, QStringLiteral("4"));
        QCOMPARE(z.par_suma, QStringLiteral("1000000,00"));
        const TParZbiorowka b = parametry_zbiorowki(w, QDate(2024, 3, 5), QStringLiteral("12 3456"));
        QCOMPARE(b.par_data, QStringLiteral("2024-03-05"));
        QCOMPARE(b.par_sztuk, QStringLiteral("4"));
        QCOMPARE(b.par_suma, QStringLiteral("1000000,00"));
        QCOMPARE(b.par_rachunek, QStringLiteral("12 3456"));
        QVERIFY(b.par_data_od.isEmpty());
    }

    // Every row once under "A" and once under "D", right-justified in its boxes.
    void zbiorowka_data()
    {
        // niedrukowalny is the printer's unprintable margin on every side, in inches. L is the
        // left edge the rows expect: 0.5 when the printer allows it, otherwise the wider margin,
        // as in 0.75 giving 0.75.
        QTest::addColumn<double>("niedrukowalny");
        QTest::addColumn<double>("L");
        QTest::newRow("printer within half an inch") << 0.2 << 0.5;
        QTest::newRow("wider unprintable margin") << 0.75 << 0.75;
    }

    // Every position is measured from the region's left edge plus L. The two halves are 2.76 inch
    // apart, and "A" and "D" sit 2.32 into their halves.
    void zbiorowka()
    {
        QFETCH(double, niedrukowalny);
        QFETCH(double, L);

        Folder f;
        QList<TPrzelew> w = {przelew(1, "1234,5"), przelew(2, "0,99")};
        const TParZbiorowka par = parametry_zbiorowki(w, QDate(2024, 3, 5), QStringLiteral("61 1090 1014"));
        RecordingCanvas c;
        QString blad;
        const QMarginsF n(niedrukowalny, niedrukowalny, niedrukowalny, niedrukowalny);
        QVERIFY2(drukuj_raport(c, 4, 0, DaneWydruku{w, {}, par}, ustawienia(), f.folder, &blad, n), qPrintable(blad));
        QCOMPARE(c.pageCount(), 1);

        const double region = 0.5; // left edge of Region1 in the shipped project
        const double top = L + 0.1; // the region's top
        // Formatted the same way as the rows, with the grouping space, so it matches the amount as
        // drawn in both halves.
        const QString kwota1 = kwota_raportu(kwota("1234,5"));

        // Captions of both halves in the caption colour, values black.
        const QList<Tekst> tytuly = wszystkie(c, QStringLiteral("ZBIORCZE POLECENIE"));
        QCOMPARE(tytuly.size(), 2);
        QVERIFY(blisko(tytuly.at(0).x, region + L + 0.28));
        QVERIFY(blisko(tytuly.at(1).x, region + L + 0.28 + 2.76));
        QCOMPARE(tytuly.at(0).font.color, Colour(7105791));
        QVERIFY(tytuly.at(0).font.bold);
        QCOMPARE(tytuly.at(0).font.size, 8.0);
        QVERIFY(blisko(wszystkie(c, QStringLiteral("A")).first().x, region + L + 0.28 + 2.32));
        QVERIFY(blisko(wszystkie(c, QStringLiteral("D")).first().x, region + L + 0.28 + 2.76 + 2.32));
        const QList<Tekst> data = wszystkie(c, QStringLiteral("2024-03-05"));
        QCOMPARE(data.size(), 2);
        QCOMPARE(data.first().font.color, KolorCzarny);
        QCOMPARE(wszystkie(c, QStringLiteral("61 1090 1014")).size(), 2);
        QCOMPARE(wszystkie(c, QStringLiteral("2")).size(), 2 + 2); // par_sztuk twice, row 2 twice

        // Row 1: lp right-aligned to L + 0.48 and L + 3.28, the amount to L + 2.25 and L + 5.09.
        const QList<Tekst> lp = wszystkie(c, QStringLiteral("1"));
        QCOMPARE(lp.size(), 2);
        // The lp box starts 0.01 into the left half and is 0.47 wide; the right half's box starts
        // at 2.81.
        QVERIFY(blisko(prawa(lp.at(0)), region + L + 0.01 + 0.47));
        QVERIFY(blisko(prawa(lp.at(1)), region + L + 2.81 + 0.47));
        const QList<Tekst> k = wszystkie(c, kwota1);
        QCOMPARE(k.size(), 2);
        QVERIFY(blisko(prawa(k.at(0)), region + L + 0.48 + 1.77));
        QVERIFY(blisko(prawa(k.at(1)), region + L + 3.32 + 1.77));
        // Row 1's baseline lies within 0.2 inch below the point 1.5 inches under the region top.
        QVERIFY(k.at(0).y > top + 1.5 && k.at(0).y < top + 1.5 + 0.2);

        // Totals under both halves, then the signatures below them.
        const QList<Tekst> suma = wszystkie(c, QStringLiteral("1235,49"));
        QCOMPARE(suma.size(), 2);
        QVERIFY(suma.at(0).font.bold);
        QVERIFY(blisko(prawa(suma.at(1)), region + L + 3.32 + 1.77));
        QCOMPARE(wszystkie(c, QStringLiteral("Razem :")).size(), 2);
        const QList<Tekst> podpisy = wszystkie(c, QStringLiteral("Pieczęć i podpisy"));
        QCOMPARE(podpisy.size(), 2);
        QVERIFY(podpisy.at(0).y > suma.at(0).y + 0.9);

        // The dashed lines between and around the halves reach down to the signatures.
        double najnizej = 0;
        for (const Entry& e : c.ofKind(Op::Line)) {
            QCOMPARE(e.state.pen.style, PenStyle::Dash);
            const double x = e.x1 / Cal - region;
            QVERIFY(blisko(x, L) || blisko(x, L + 2.76) || blisko(x, L + 5.49));
            najnizej = qMax(najnizej, e.y2 / Cal);
        }
        QVERIFY(najnizej > podpisy.at(0).y);

        const Tekst strona = wszystkie(c, QStringLiteral("Strona 1 z 1")).first();
        // 8.27 inches is the A4 width, so the page number is right-aligned to the page width less
        // L.
        QVERIFY(blisko(prawa(strona), 8.27 - L));
    }

    // Sixty rows overflow onto a second page. The caption appears twice in total, once per half,
    // so the header is not repeated. The last "60" lies on page index 1, and no text goes below
    // the 0.5 inch bottom margin of an 11.69-inch page.
    void zbiorowka_na_stronach()
    {
        Folder f;
        const QList<TPrzelew> w = przelewy(60);
        RecordingCanvas c;
        QVERIFY(drukuj_raport(c, 4, 0, DaneWydruku{w, {}, parametry_zbiorowki(w, QDate(2024, 3, 5), {})},
                              ustawienia(), f.folder, nullptr));
        QCOMPARE(c.pageCount(), 2);
        QCOMPARE(wszystkie(c, QStringLiteral("ZBIORCZE POLECENIE")).size(), 2); // the header once
        QCOMPARE(wszystkie(c, QStringLiteral("Strona 2 z 2")).size(), 1);
        QCOMPARE(wszystkie(c, QStringLiteral("60")).last().strona, 1);
        for (const Tekst& t : teksty(c))
            QVERIFY2(t.y < 11.69 - 0.5, qPrintable(t.tekst));
    }

    void zestawienie_kolumny_data()
    {
        QTest::addColumn<int>("pozycja");
        QTest::addColumn<QStringList>("naglowki");
        QTest::addColumn<QList<double>>("szerokosci");

        // Both sets fill 7.23 inches: 0.28 + 0.75 + 3 × 1.7 + 1.1 in set 1, and 0.28 + 0.75 + 1.7
        // + 3.4 + 1.1 in set 2.
        QTest::newRow("set 1") << 0 << QStringList{"Lp", "Data", "Zleceniodawca", "Odbiorca", "Tytułem", "Kwota"}
                               << QList<double>{0.28, 0.75, 1.7, 1.7, 1.7, 1.1};
        QTest::newRow("set 2") << 1 << QStringList{"Lp", "Data", "Odbiorca", "Tytułem", "Kwota"}
                               << QList<double>{0.28, 0.75, 1.7, 3.4, 1.1};
    }

    void zestawienie_kolumny()
    {
        QFETCH(int, pozycja);
        QFETCH(QStringList, naglowki);
        QFETCH(QList<double>, szerokosci);

        // kolumny_zestawienia takes the set number counted from 1, hence pozycja + 1; each
        // column's left edge must equal the sum of the widths before it.
        const QList<TReportColumn> k = kolumny_zestawienia(pozycja + 1);
        QCOMPARE(k.size(), naglowki.size());
        double lewa = 0;
        for (int i = 0; i < k.size(); ++i) {
            QCOMPARE(k.at(i).cCaption, naglowki.at(i));
            QVERIFY(blisko(k.at(i).cLeft, lewa));
            QCOMPARE(k.at(i).cWidth, szerokosci.at(i));
            lewa += szerokosci.at(i);
        }
        QVERIFY(blisko(lewa, 7.23));

        Folder f;
        QList<TPrzelew> w = {przelew(1, "1234,5"), przelew(2, "-20")};
        w[0].tytulem = QString(300, u'x'); // far wider than its column
        TParZbiorowka par = parametry_zestawienia(w, QDate(2024, 1, 1), QDate(2024, 1, 31));
        RecordingCanvas c;
        QVERIFY(drukuj_raport(c, 5, pozycja, DaneWydruku{w, {}, par}, ustawienia(), f.folder, nullptr));
        QCOMPARE(c.pageCount(), 1);

        const double region = 0.5;
        // Region top at 0.9 inch; the headings must fall 0.5 to 0.7 inch below it, under the title
        // band.
        const double top = 0.5 + 0.4;
        const Tekst tytul = wszystkie(c, QStringLiteral("RAPORT - zestawienie operacji  od:2024-01-01 do:2024-01-31")).first();
        QVERIFY(blisko(tytul.x, region + 0.01));
        // The "Sporządzony dnia" line carries the day of the run, so the expected text is built
        // from the current date.
        const QString dzis = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QVERIFY(!wszystkie(c, QStringLiteral("Sporządzony dnia: ") + dzis).isEmpty());

        // Headings centred in their columns, bold 10 points, below the title band.
        for (const TReportColumn& kol : k) {
            const Tekst t = wszystkie(c, kol.cCaption).first();
            // A heading's centre is the midpoint of its start and right end, and it must match the
            // column's centre.
            QVERIFY(blisko(t.x + (prawa(t) - t.x) / 2, region + kol.cLeft + kol.cWidth / 2));
            QVERIFY(t.font.bold);
            QCOMPARE(t.font.size, 10.0);
            QVERIFY(t.y > top + 0.5 && t.y < top + 0.7);
        }
        // Values left in their box, the amount right; a long title is cut to its column.
        const TReportColumn& kwotaKol = k.last();
        const Tekst kw = wszystkie(c, kwota_raportu(kwota("1234,5"))).first();
        // The amount ends 0.02 inch inside its column's right edge; "1234,5" is drawn as "1
        // 234,50".
        QVERIFY(blisko(prawa(kw), region + kwotaKol.cLeft + kwotaKol.cWidth - 0.02));
        QVERIFY(!wszystkie(c, QStringLiteral("-20,00")).isEmpty());
        const TReportColumn& tytulKol = k.at(k.size() - 2);
        // The cut title must start 0.02 inch into its column and end no further than 0.02 inch
        // before its right edge, with 1e-9 of slack, and it must be shorter than the 300
        // characters given.
        for (const Tekst& t : teksty(c)) {
            if (t.tekst.startsWith(u"xxx")) {
                QVERIFY(blisko(t.x, region + tytulKol.cLeft + 0.02));
                QVERIFY(prawa(t) <= region + tytulKol.cLeft + tytulKol.cWidth - 0.02 + 1e-9);
                QVERIFY(t.tekst.size() < 300);
            }
        }
        const Tekst odbiorca = wszystkie(c, QStringLiteral("Odbiorca 2")).first();
        // The recipient column is fourth in set 1, after Zleceniodawca, and third in set 2.
        QVERIFY(blisko(odbiorca.x, region + k.at(pozycja == 0 ? 3 : 2).cLeft + 0.02));

        // "Suma:" right in the title column, the sum in the amount column.
        const Tekst napis = wszystkie(c, QStringLiteral("Suma:")).first();
        QVERIFY(blisko(prawa(napis), region + tytulKol.cLeft + tytulKol.cWidth - 0.02));
        // 1234,50 − 20,00 = 1214,50, printed without grouping and below the first row.
        const Tekst suma = wszystkie(c, QStringLiteral("1214,50")).first();
        QVERIFY(blisko(prawa(suma), region + kwotaKol.cLeft + kwotaKol.cWidth - 0.02));
        QVERIFY(suma.y > kw.y);

        // The heading's thick underline, 2 points.
        int grube = 0;
        for (const Entry& e : c.ofKind(Op::Line))
            grube += e.state.pen.width > 1 ? 1 : 0;
        QCOMPARE(grube, 1);
    }

    // Rows flow onto further pages, each starting with the column headings; every row printed
    // once, nothing below the bottom margin, and the page count known on every page.
    void zestawienie_na_stronach()
    {
        Folder f;
        const QList<TPrzelew> w = przelewy(100);
        RecordingCanvas c;
        QVERIFY(drukuj_raport(c, 5, 0, DaneWydruku{w, {}, parametry_zestawienia(w, QDate(2024, 1, 1), QDate(2024, 1, 31))},
                              ustawienia(), f.folder, nullptr));
        // 47 rows under the title on page 1, 50 on page 2, 3 and the sum on page 3.
        QCOMPARE(c.pageCount(), 3);
        for (int s = 0; s < 3; ++s) {
            int naglowki = 0, numery = 0;
            bool numer = false;
            for (const Tekst& t : teksty(c)) {
                if (t.strona != s)
                    continue;
                naglowki += t.tekst == u"Zleceniodawca" ? 1 : 0;
                numer = numer || t.tekst == QStringLiteral("Strona %1 z 3").arg(s + 1);
                // The trailing space in "Odbiorca " counts only the row values, never the column
                // heading "Odbiorca" itself.
                numery += t.tekst.startsWith(u"Odbiorca ") ? 1 : 0;
            }
            QCOMPARE(naglowki, 1);
            QVERIFY(numer);
            QCOMPARE(numery, s == 0 ? 47 : s == 1 ? 50 : 3);
        }
        // The title appears once, the sum on page index 2, and each recipient exactly once, so no
        // row is repeated or lost at a page break. Every entry's points stay above the bottom
        // margin.
        QCOMPARE(wszystkie(c, QStringLiteral("RAPORT - zestawienie operacji  od:2024-01-01 do:2024-01-31")).size(), 1);
        QCOMPARE(wszystkie(c, QStringLiteral("Suma:")).first().strona, 2);
        for (int i = 1; i <= 100; ++i)
            QCOMPARE(wszystkie(c, QStringLiteral("Odbiorca %1").arg(i)).size(), 1);
        for (const Entry& e : c.entries())
            QVERIFY(e.y1 / Cal <= 11.69 - 0.5 + 1e-9 && e.y2 / Cal <= 11.69 - 0.5 + 1e-9);
    }

    void projekt_bazowy_data()
    {
        QTest::addColumn<QByteArray>("tresc");
        QTest::addColumn<QString>("blad");

        // Each row pairs broken project contents with a fragment the error must contain: a wrong
        // page name, no pages, a wrong region, a page without regions, text that is not a project,
        // and a null array that leaves the file missing.
        QTest::newRow("no such page")
            << QByteArray(R"({"strony":[{"nazwa":"Report1.Page2","regiony":[{"nazwa":"Region1"}]}]})")
            << "Nie utworzono odpowiedniej strony!";
        QTest::newRow("no pages") << QByteArray("{}") << "Nie utworzono odpowiedniej strony!";
        QTest::newRow("no such region")
            << QByteArray(R"({"strony":[{"nazwa":"Report1.Page1","regiony":[{"nazwa":"Region2"}]}]})")
            << "Brak odpowiedniego regionu!";
        QTest::newRow("page without regions") << QByteArray(R"({"strony":[{"nazwa":"Report1.Page1"}]})")
                                              << "Brak odpowiedniego regionu!";
        QTest::newRow("not a project") << QByteArray("Report1.Page1 Region1") << "uszkodzony";
        QTest::newRow("missing file") << QByteArray() << "projekt_bazowy.rav";
    }

    // Both kinds that load the base project, 4 and 5, must refuse each broken project with the
    // expected message and draw nothing.
    void projekt_bazowy()
    {
        QFETCH(QByteArray, tresc);
        QFETCH(QString, blad);

        Folder f;
        f.projekt(tresc);
        for (int rodzaj : {4, 5}) {
            RecordingCanvas c;
            QString komunikat;
            QVERIFY(!drukuj_raport(c, rodzaj, 0, DaneWydruku{przelewy(2), {}, {}}, ustawienia(), f.folder, &komunikat));
            QVERIFY2(komunikat.contains(blad), qPrintable(komunikat));
            QVERIFY(c.entries().isEmpty());
        }
    }

    // A project with its own page size, region edge, font and row height must be read back value
    // for value. The statement drawn from it must then use them: the region starts at 0.75, and
    // the page number ends 0.5 inch inside the 8.5-inch width.
    void projekt_bazowy_wlasne_wartosci()
    {
        Folder f;
        f.projekt(R"({"strony":[{"nazwa":"Report1.Page1","szerokosc":8.5,"wysokosc":11,
                     "regiony":[{"nazwa":"Region1","lewa":0.75}]}],
                     "czcionka":{"nazwa":"Times New Roman","rozmiar":9},"wysokosc_wiersza":0.25})");
        ProjektRaportu p;
        QVERIFY(wczytaj_projekt_raportu(sciezka_projektu_bazowego(f.folder), &p, nullptr));
        QCOMPARE(p.szerokoscStrony, 8.5);
        QCOMPARE(p.wysokoscStrony, 11.0);
        QCOMPARE(p.lewaRegionu, 0.75);
        QCOMPARE(p.czcionka, QStringLiteral("Times New Roman"));
        QCOMPARE(p.rozmiarCzcionki, 9.0);
        QCOMPARE(p.wysokoscWiersza, 0.25);

        RecordingCanvas c;
        QVERIFY(drukuj_raport(c, 5, 0, DaneWydruku{przelewy(1), {}, {}}, ustawienia(), f.folder, nullptr));
        const Tekst t = wszystkie(c, QStringLiteral("Odbiorca 1")).first();
        QVERIFY(blisko(t.x, 0.75 + 2.73 + 0.02)); // "Odbiorca" starts 2.73 into the region
        QCOMPARE(t.font.name, QStringLiteral("Times New Roman"));
        QVERIFY(blisko(prawa(wszystkie(c, QStringLiteral("Strona 1 z 1")).first()), 8.5 - 0.5));
    }

    // With the margins a new program folder gets (top 4, left 20) the bank form's blank-paper
    // reports lie whole on their A4 page, codes included: the 4 copies, 295.2 × 210.5 mm at
    // those margins, are moved onto the landscape page; the 2 copies stay where they were.
    void na_stronie_data()
    {
        QTest::addColumn<int>("pozycja");
        QTest::addColumn<QSizeF>("strona");
        QTest::addColumn<int>("kopii");
        QTest::newRow("2 copies") << 0 << QSizeF(210, 297) << 2;
        QTest::newRow("4 copies, landscape") << 4 << QSizeF(297, 210) << 4;
    }
    // Turns QR codes on and gives the transfer an account, then checks every drawn entry against
    // the form's page rectangle. Frames are black rectangles 148.2 mm wide, and codes are
    // white-filled squares wider than 15 mm with no pen; each kind must appear once per copy.
    void na_stronie()
    {
        QFETCH(int, pozycja);
        QFETCH(QSizeF, strona);
        QFETCH(int, kopii);
        Folder f;
        TUstPrzelew u = ustawienia();
        u.drukuj_kod_qr = QStringLiteral("1");
        TPrzelew t = przelew(1);
        t.dost_konto = Nrb;
        RecordingCanvas c;
        QVERIFY(drukuj_raport(c, RapPrzelew, pozycja, DaneWydruku{{t}, {}, {}}, u, f.folder, nullptr));

        const QRectF papier = strona_formularza(strona);
        int ramki = 0;
        int kody = 0;
        for (const Entry& e : c.entries()) {
            // The orientation entry has no geometry, so it takes no part in the margin and ink
            // checks.
            if (e.op == Op::Orientation)
                continue;
            QCOMPARE(e.state.marginLeft, MarginesStronyFormularza);
            // The ink box, with pen and font extent, must lie wholly inside the paper; the message
            // shows the text and both points when it does not.
            QVERIFY2(papier.contains(tusz(e)), qPrintable(QStringLiteral("\"%1\" at %2,%3 - %4,%5")
                                                               .arg(e.text).arg(e.x1).arg(e.y1).arg(e.x2).arg(e.y2)));
            const QRectF r = QRectF(QPointF(e.x1, e.y1), QPointF(e.x2, e.y2)).normalized();
            ramki += e.op == Op::Rectangle && e.state.pen.color == KolorCzarny && qAbs(r.width() - 148.2) < 1e-6;
            kody += e.op == Op::Rectangle && e.state.brush.color == KolorBialy && e.state.pen.style == PenStyle::Clear
                    && r.width() > 15 && qAbs(r.width() - r.height()) < 1e-6;
        }
        QCOMPARE(ramki, kopii);
        QCOMPARE(kody, kopii);
    }

    // The transfers the print window has to tell about: those a report would give a code but
    // for an amount of 10 000,00 or more. Single-transfer reports print only the first.
    void bez_kodu_qr_data()
    {
        QTest::addColumn<int>("rodzaj");
        QTest::addColumn<int>("pozycja");
        QTest::addColumn<QStringList>("kwoty");
        QTest::addColumn<bool>("wlaczony");
        QTest::addColumn<int>("bez");
        // A single amount exactly at the threshold, which counts as too large for a code.
        const QStringList duza{"10000,00"};
        QTest::newRow("2 copies") << 1 << 0 << duza << true << 1;
        QTest::newRow("4 copies") << 1 << 4 << duza << true << 1;
        QTest::newRow("9 999,99") << 1 << 0 << QStringList{"9999,99"} << true << 0;
        QTest::newRow("only the first transfer prints") << 1 << 0 << QStringList{"1,00", "10000,00"} << true << 0;
        QTest::newRow("list, two of three") << 6 << 0 << QStringList{"10000,00", "9999,99", "123456,78"} << true << 2;
        QTest::newRow("serial list") << 6 << 5 << QStringList{"10000,00", "10000,00"} << true << 2;
        QTest::newRow("setting off") << 1 << 0 << duza << false << 0;
        QTest::newRow("overprint") << 1 << 1 << duza << true << 0;
        QTest::newRow("postal form: no codes") << 1 << 2 << duza << true << 0;
        QTest::newRow("ZUS form up to 2017: no codes") << 2 << 0 << duza << true << 0;
        QTest::newRow("no report chosen") << 1 << -1 << duza << true << 0;
    }
    // Builds the transfers in order with the given amounts and the same account. The temporary
    // UTF-8 array lives until the statement ends, long enough for przelew to parse it.
    void bez_kodu_qr()
    {
        QFETCH(int, rodzaj);
        QFETCH(int, pozycja);
        QFETCH(QStringList, kwoty);
        QFETCH(bool, wlaczony);
        QFETCH(int, bez);
        DaneWydruku dane;
        for (const QString& k : kwoty) {
            TPrzelew t = przelew(int(dane.przelewy.size()) + 1, k.toUtf8().constData());
            t.dost_konto = Nrb;
            dane.przelewy.append(t);
        }
        TUstPrzelew u = ustawienia();
        // The setting is read as the text "1" or "0", not as a bool.
        u.drukuj_kod_qr = wlaczony ? QStringLiteral("1") : QStringLiteral("0");
        QCOMPARE(przelewy_bez_kodu_qr(rodzaj, pozycja, dane, u), bez);
    }

    // Real files: text read back with pdftotext where it is installed.
    void pdf_data()
    {
        QTest::addColumn<int>("rodzaj");
        QTest::addColumn<int>("pozycja");
        QTest::addColumn<QStringList>("teksty");

        QTest::newRow("bank form") << 1 << 0 << QStringList{"ODBIORCA 1", "FAKTURA 1/2024"};
        QTest::newRow("postal form") << 1 << 2 << QStringList{"Nr rachunku odbiorcy", "Firma Sp. z o.o. Adres 1", "ODBIORCA 1"};
        QTest::newRow("ZUS form") << 2 << 0 << QStringList{"Zakład Ubezpieczeń Społecznych", "ADRES 1"};
        QTest::newRow("tax form") << 3 << 0 << QStringList{"PODATKI", "ODBIORCA 1"};
        QTest::newRow("statement") << 5 << 0 << QStringList{"RAPORT - zestawienie operacji", "Strona 1 z 1", "Odbiorca 1"};
        QTest::newRow("collective order") << 4 << 0 << QStringList{"ZBIORCZE POLECENIE", "Pieczęć i podpisy"};
        QTest::newRow("personal data") << 9 << 0 << QStringList{"Raport danych osobowych", "Jan Nowak"};
    }

    // Writes a real file with two transfers and one contractor, so every kind has data. The
    // "%PDF-" header and a size over 1000 bytes are checked before the possible skip, so they run
    // even without pdftotext.
    void pdf()
    {
        QFETCH(int, rodzaj);
        QFETCH(int, pozycja);
        QFETCH(QStringList, teksty);

        Folder f;
        TPrzKth k;
        k.nazwa = QStringLiteral("Jan Nowak");
        const QString plik = f.tpf.path(QStringLiteral("tmp/raport.pdf"));
        QString blad;
        QVERIFY2(drukuj_raport_do_pdf(plik, rodzaj, pozycja, DaneWydruku{przelewy(2), {k}, {}}, ustawienia(), f.folder, &blad),
                 qPrintable(blad));
        QFile pdf(plik);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
        QVERIFY(pdf.size() > 1000);

        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext is not installed");
        QProcess p;
        // -layout keeps the page's text arrangement, and "-" sends the text to standard output,
        // which is read after a wait of at most 20 seconds.
        p.start(pdftotext, {QStringLiteral("-layout"), plik, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(20000));
        const QString tekst = QString::fromUtf8(p.readAllStandardOutput());
        for (const QString& t : teksty)
            QVERIFY2(tekst.contains(t), qPrintable(t + QStringLiteral(" not in:\n") + tekst));
    }
};

// The class is defined in this .cpp file, so its meta-object code comes from the included
// tst_raporty.moc.
BLANKOR_TEST_MAIN(TestRaporty)
#include "tst_raporty.moc"
