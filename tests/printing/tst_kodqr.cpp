// The payment QR code: what a reader makes of the drawn code (zbarimg), the vector modules and
// their quiet zone, texts that give no code, and the code on each copy of the bank form on
// blank paper, clear of the form and readable from the PDF.
#include "testsupport.h"

#include "domain/mpp.h"
#include "domain/texthelpers.h"
#include "printing/kodqr.h"
#include "printing/przelewbankowy.h"
#include "printing/recordingcanvas.h"
#include "printing/ustprzelew.h"

#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

using Entry = RecordingCanvas::Entry;
using Op = RecordingCanvas::Op;

namespace {

constexpr Colour CzerwoneLinie = 236 + 149 * 256 + 147 * 65536;
constexpr Colour SzareLinie = 115 + 115 * 256 + 115 * 65536;
constexpr Colour Czerwone = 245 + 222 * 256 + 221 * 65536;

const QString Przyklad = QStringLiteral("1234567890|PL|92124012340001567890123456|001200|Odbiorca 1|FV 1234/34/2012|||");

// What zbarimg reads from an image, one line per code found; nullopt when it is not installed.
std::optional<QStringList> odczytaj(const QString& plik)
{
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbar.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), plik});
    if (!p.waitForFinished(30000))
        return QStringList{QStringLiteral("(zbarimg did not finish)")};
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QColor kolor(Colour c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

TPrzelew przelew()
{
    TPrzelew p;
    p.dost_nazwa = QStringLiteral("Jan Kowalski");
    p.dost_konto = QStringLiteral("61109010140000071219812874");
    p.dost_konto_na_wydruk = formatuj_rachunek(p.dost_konto, 0);
    p.waluta = QStringLiteral("PLN");
    p.kwota_money = *Money::parse(u"123,45");
    p.kwota_na_wydruk = formatuj_kwote_wydruk(p.kwota_money);
    p.my_nazwa = QStringLiteral("Firma Sp. z o.o.");
    p.tytulem = QStringLiteral("Faktura 12/2024");
    p.data = QDateTime(QDate(2024, 3, 5), QTime(10, 30));
    p.mpp = 1;
    p.mpp_kwota_vat = *Money::parse(u"23,08");
    p.mpp_nip = QStringLiteral("123-456-32-18");
    p.mpp_nr_faktury = QStringLiteral("FV 12/2024");
    return p;
}

TUstPrzelew ustawienia(bool kodQr)
{
    TUstPrzelew u;
    u.bankowy_wydruk_top = QStringLiteral("4");
    u.bankowy_wydruk_left = QStringLiteral("2");
    u.bankowy_nadruk_top = QStringLiteral("2");
    u.bankowy_nadruk_left = QStringLiteral("3");
    u.drukuj_kod_qr = kodQr ? QStringLiteral("1") : QStringLiteral("0");
    return u;
}

bool te_same(const Entry& a, const Entry& b)
{
    return a.op == b.op && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.text == b.text
           && a.page == b.page && a.state.pen == b.state.pen && a.state.brush == b.state.brush
           && a.state.font == b.state.font;
}

// A drawing's extent in mm; a text's is estimated generously from its size and length.
QRectF zasieg(const Entry& e)
{
    if (e.op != Op::Text)
        return QRectF(QPointF(e.x1, e.y1), QPointF(e.x2, e.y2)).normalized();
    const double h = e.state.font.size * 25.4 / 72;
    const double w = e.text.size() * h * 0.8;
    return e.state.font.rotation == 90 ? QRectF(e.x1 - h, e.y1 - w, h, w) : QRectF(e.x1, e.y1 - h, w, h);
}

// One code drawn on a form: its white square and its modules.
struct KodNaStronie {
    Entry kwadrat;
    QList<Entry> moduly;
};

// The entries of z (the print with the code) that are not in bez (the same print without
// it), as codes; false when anything else differs.
bool kody_miedzy(const RecordingCanvas& bez, const RecordingCanvas& z, QList<KodNaStronie>* kody)
{
    qsizetype i = 0;
    for (const Entry& e : z.entries()) {
        if (i < bez.entries().size() && te_same(e, bez.entries()[i])) {
            ++i;
            continue;
        }
        if (e.op != Op::Rectangle)
            return false;
        if (e.state.brush.color == KolorBialy)
            kody->append({e, {}});
        else if (!kody->isEmpty())
            kody->last().moduly.append(e);
        else
            return false;
    }
    return i == bez.entries().size();
}

} // namespace

class TestKodQr : public QObject {
    Q_OBJECT
private slots:
    // Drawn on a coloured background at 300 dpi, the code reads back exactly and its quiet
    // zone stays white.
    void czytelny_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<Colour>("barwa");
        QTest::newRow("example") << Przyklad << KolorCzarny;
        QTest::newRow("Polish letters, red lines")
            << QStringLiteral("|PL|61109010140000071219812874|012345|Zażółć Gęślą Jaźń|Tytuł: ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ|||")
            << CzerwoneLinie;
        QTest::newRow("long")
            << QStringLiteral("5261040828|PL|61109010140000071219812874|999999|%1|%2|||")
                   .arg(QStringLiteral("Ś").repeated(20), QStringLiteral("Żółw ").repeated(40))
            << SzareLinie;
    }
    void czytelny()
    {
        QFETCH(QString, tekst);
        QFETCH(Colour, barwa);
        const std::optional<KodQr> kod = zakoduj_kod_qr(tekst);
        QVERIFY(kod);

        QImage img(413, 413, QImage::Format_RGB32); // 35 mm
        img.setDotsPerMeterX(11811);
        img.setDotsPerMeterY(11811);
        img.fill(kolor(Czerwone));
        {
            PainterCanvas c(&img);
            QVERIFY(rysuj_kod_qr(c, tekst, 5, 5, 25, barwa));
        }

        // The quiet zone (its pixels clear of the edges by two) is white.
        const double px = 11.811;
        const double m = 25.0 / (kod->bok + 2 * StrefaCiszyKoduQr);
        const int od = int(5 * px) + 2;
        const int strefa = int(StrefaCiszyKoduQr * m * px) - 2;
        const int bok = int(25 * px) - 4;
        int nieBiale = 0;
        for (int a = 0; a < bok; ++a)
            for (int b = 0; b < strefa; ++b)
                for (const QPoint p : {QPoint(od + a, od + b), QPoint(od + b, od + a), QPoint(od + a, od + bok - b),
                                       QPoint(od + bok - b, od + a)})
                    nieBiale += img.pixel(p) != qRgb(255, 255, 255);
        QCOMPARE(nieBiale, 0);

        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("kod.png"));
        QVERIFY(img.save(png));
        const auto odczyt = odczytaj(png);
        if (!odczyt)
            QSKIP("zbarimg is not installed");
        QCOMPARE(*odczyt, QStringList{tekst});
    }

    void bez_kodu_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::newRow("empty") << QString();
        QTest::newRow("too long for a QR code") << QString(3000, u'x');
    }
    void bez_kodu()
    {
        QFETCH(QString, tekst);
        QVERIFY(!zakoduj_kod_qr(tekst));
        RecordingCanvas c;
        QVERIFY(!rysuj_kod_qr(c, tekst, 0, 0, 25, KolorCzarny));
        QVERIFY(c.entries().isEmpty());
    }

    // Vector modules: a white square, then rectangles in the quiet zone's inside covering every
    // dark module and no light one, fewer than the modules, with every edge between two dark
    // modules inside one rectangle (no seam); the canvas keeps its pen and brush.
    void moduly_wektorowe()
    {
        const KodQr kod = *zakoduj_kod_qr(Przyklad);
        RecordingCanvas c;
        c.setPenColor(Czerwone);
        c.setPenStyle(PenStyle::Dash);
        c.setBrushStyle(BrushStyle::Clear);
        rysuj_kod_qr(c, kod, 10, 20, 25, SzareLinie);

        const QList<Entry> r = c.rectangles();
        QCOMPARE(r.size(), c.entries().size());
        QCOMPARE(zasieg(r[0]), QRectF(10, 20, 25, 25));
        QCOMPARE(r[0].state.brush, (CanvasBrush{KolorBialy, BrushStyle::Solid}));
        QCOMPARE(r[0].state.pen.style, PenStyle::Clear);

        const double m = 25.0 / (kod.bok + 2 * StrefaCiszyKoduQr);
        const QRectF wnetrze(10 + StrefaCiszyKoduQr * m, 20 + StrefaCiszyKoduQr * m, kod.bok * m, kod.bok * m);
        QList<QRectF> prostokaty;
        for (qsizetype i = 1; i < r.size(); ++i) {
            QCOMPARE(r[i].state.brush, (CanvasBrush{SzareLinie, BrushStyle::Solid}));
            QCOMPARE(r[i].state.pen.style, PenStyle::Clear);
            prostokaty.append(zasieg(r[i]));
            QVERIFY(wnetrze.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(prostokaty.last()));
        }
        auto pokryty = [&](double x, double y) {
            for (const QRectF& p : prostokaty)
                if (x > p.left() + 1e-6 && x < p.right() - 1e-6 && y > p.top() + 1e-6 && y < p.bottom() - 1e-6)
                    return true;
            return false;
        };
        qsizetype ciemne = 0;
        for (int y = 0; y < kod.bok; ++y)
            for (int x = 0; x < kod.bok; ++x) {
                const double sx = wnetrze.left() + (x + 0.5) * m;
                const double sy = wnetrze.top() + (y + 0.5) * m;
                QCOMPARE(pokryty(sx, sy), kod.ciemny(x, y));
                ciemne += kod.ciemny(x, y);
                if (x + 1 < kod.bok && kod.ciemny(x, y) && kod.ciemny(x + 1, y))
                    QVERIFY(pokryty(sx + m / 2, sy));
                if (y + 1 < kod.bok && kod.ciemny(x, y) && kod.ciemny(x, y + 1))
                    QVERIFY(pokryty(sx, sy + m / 2));
            }
        QVERIFY(prostokaty.size() < ciemne);

        QCOMPARE(c.state().pen, (CanvasPen{Czerwone, PenStyle::Dash, 1}));
        QCOMPARE(c.state().brush.style, BrushStyle::Clear);
    }

    // Every copy on blank paper gets the code of the transfer in its line colour, inside its
    // frame and clear of everything else on the page, which stays as it was without the code.
    void na_formularzu_bankowym_data()
    {
        QTest::addColumn<int>("uklad");
        QTest::addColumn<bool>("wlaczony");
        QTest::addColumn<QString>("konto");
        QTest::addColumn<int>("kopii");
        const QString nrb = QStringLiteral("61109010140000071219812874");
        QTest::newRow("2 copies") << int(UkladPrzelewuBankowego::Wydruk2Kopie) << true << nrb << 2;
        QTest::newRow("4 copies") << int(UkladPrzelewuBankowego::Wydruk4Kopie) << true << nrb << 4;
        QTest::newRow("serial") << int(UkladPrzelewuBankowego::WydrukSeryjny) << true << nrb << 1;
        QTest::newRow("setting off") << int(UkladPrzelewuBankowego::Wydruk2Kopie) << false << nrb << 0;
        QTest::newRow("overprint") << int(UkladPrzelewuBankowego::Nadruk2Kopie) << true << nrb << 0;
        QTest::newRow("serial overprint") << int(UkladPrzelewuBankowego::NadrukSeryjny) << true << nrb << 0;
        QTest::newRow("foreign account") << int(UkladPrzelewuBankowego::Wydruk2Kopie) << true
                                         << QStringLiteral("DE89370400440532013000") << 0;
    }
    void na_formularzu_bankowym()
    {
        QFETCH(int, uklad);
        QFETCH(bool, wlaczony);
        QFETCH(QString, konto);
        QFETCH(int, kopii);
        TPrzelew t = przelew();
        t.dost_konto = konto;
        RecordingCanvas bez, z;
        QVERIFY(drukuj_przelew_bankowy(bez, t, ustawienia(false), UkladPrzelewuBankowego(uklad)));
        QVERIFY(drukuj_przelew_bankowy(z, t, ustawienia(wlaczony), UkladPrzelewuBankowego(uklad)));

        QList<KodNaStronie> kody;
        QVERIFY(kody_miedzy(bez, z, &kody));
        QCOMPARE(kody.size(), qsizetype(kopii));
        if (!kopii)
            return;

        QList<QRectF> ramki; // the copies' outer frames, in order
        for (const Entry& e : bez.rectangles())
            if (e.state.pen.color == KolorCzarny && qAbs(e.x2 - e.x1 - 148.2) < 1e-6)
                ramki.append(zasieg(e));
        QCOMPARE(ramki.size(), qsizetype(kopii));

        const KodQr kod = *zakoduj_kod_qr(tresc_kodu_qr(t));
        for (int k = 0; k < kopii; ++k) {
            const QRectF q = zasieg(kody[k].kwadrat);
            QVERIFY(qFuzzyCompare(q.width(), q.height()) && q.width() >= 18);
            QVERIFY(ramki[k].contains(q));
            // Nothing within 0.2 mm of it but the white inside of the frame.
            const QRectF obok = q.adjusted(-0.2, -0.2, 0.2, 0.2);
            for (const Entry& e : bez.entries()) {
                const bool biale = e.state.brush.color == KolorBialy || e.state.brush.style == BrushStyle::Clear;
                if (e.op == Op::Rectangle && biale && zasieg(e).contains(obok))
                    continue;
                QVERIFY2(!zasieg(e).intersects(obok), qPrintable(QStringLiteral("%1 %2,%3 over the code of copy %4")
                                                                     .arg(e.text).arg(e.x1).arg(e.y1).arg(k)));
            }
            for (const Entry& m : kody[k].moduly)
                QCOMPARE(m.state.brush.color, k % 2 ? SzareLinie : CzerwoneLinie);
            // The transfer's code, module for module.
            RecordingCanvas wzor;
            rysuj_kod_qr(wzor, kod, q.left(), q.top(), q.width(), KolorCzarny);
            QCOMPARE(wzor.entries().size(), kody[k].moduly.size() + 1);
            for (qsizetype i = 0; i < kody[k].moduly.size(); ++i)
                QCOMPARE(zasieg(kody[k].moduly[i]), zasieg(wzor.entries()[i + 1]));
        }
    }

    // Through the PDF: pdftoppm renders the page and zbarimg reads each copy's code.
    void czytelny_w_pdf_data()
    {
        QTest::addColumn<int>("uklad");
        QTest::addColumn<int>("kopii");
        QTest::newRow("2 copies") << int(UkladPrzelewuBankowego::Wydruk2Kopie) << 2;
        QTest::newRow("4 copies, landscape") << int(UkladPrzelewuBankowego::Wydruk4Kopie) << 4;
    }
    void czytelny_w_pdf()
    {
        QFETCH(int, uklad);
        QFETCH(int, kopii);
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty())
            QSKIP("pdftoppm is not installed");

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("przelew.pdf"));
        {
            QPdfWriter w(pdf);
            w.setPageSize(QPageSize(QPageSize::A4));
            if (uklad == int(UkladPrzelewuBankowego::Wydruk4Kopie))
                w.setPageOrientation(QPageLayout::Landscape);
            PainterCanvas c(&w);
            // The 4-copy page is 210.5 mm high: only from the top edge do the lower copies'
            // codes fall on A4 landscape.
            TUstPrzelew u = ustawienia(true);
            u.bankowy_wydruk_top = QStringLiteral("0");
            QVERIFY(drukuj_przelew_bankowy(c, przelew(), u, UkladPrzelewuBankowego(uklad)));
        }
        QProcess p;
        p.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                           pdf, dir.filePath(QStringLiteral("strona"))});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);

        const auto odczyt = odczytaj(dir.filePath(QStringLiteral("strona.png")));
        if (!odczyt)
            QSKIP("zbarimg is not installed");
        const QString tresc = tresc_kodu_qr(przelew());
        QVERIFY(tresc.startsWith(QStringLiteral("1234563218|PL|")));
        QCOMPARE(*odczyt, QStringList(kopii, tresc));
    }
};

BLANKOR_TEST_MAIN(TestKodQr)
#include "tst_kodqr.moc"
