// The payment QR code: what a reader makes of the drawn code (zbarimg), the vector modules and
// their quiet zone, texts that give no code, and the code on each copy of the bank form on
// blank paper: black, clear of the form, within the page, left out for amounts its field
// cannot hold, and readable from the PDF.
#include "testsupport.h"

#include "domain/mpp.h"
#include "domain/programfolder.h"
#include "domain/texthelpers.h"
#include "printing/kodqr.h"
#include "printing/parprzel.h"
#include "printing/przelewbankowy.h"
#include "printing/raporty.h"
#include "printing/recordingcanvas.h"
#include "printing/ustprzelew.h"

#include <QImage>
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

    // Every copy on blank paper gets the code of the transfer in black, inside its frame and
    // the page and clear of everything else on the page, which stays as it was without the
    // code. An amount of 10 000,00 or more would read 000000 in the code: no code then, unless
    // the amount is not printed (000000 asks the payer for it).
    void na_formularzu_bankowym_data()
    {
        QTest::addColumn<int>("uklad");
        QTest::addColumn<bool>("wlaczony");
        QTest::addColumn<QString>("konto");
        QTest::addColumn<QString>("kwota");
        QTest::addColumn<int>("drukujKwote");
        QTest::addColumn<int>("kopii");
        const QString nrb = QStringLiteral("61109010140000071219812874");
        const int w2 = int(UkladPrzelewuBankowego::Wydruk2Kopie);
        QTest::newRow("2 copies") << w2 << true << nrb << "123,45" << 1 << 2;
        QTest::newRow("4 copies") << int(UkladPrzelewuBankowego::Wydruk4Kopie) << true << nrb << "123,45" << 1 << 4;
        QTest::newRow("serial") << int(UkladPrzelewuBankowego::WydrukSeryjny) << true << nrb << "123,45" << 1 << 1;
        QTest::newRow("setting off") << w2 << false << nrb << "123,45" << 1 << 0;
        QTest::newRow("overprint") << int(UkladPrzelewuBankowego::Nadruk2Kopie) << true << nrb << "123,45" << 1 << 0;
        QTest::newRow("serial overprint") << int(UkladPrzelewuBankowego::NadrukSeryjny) << true << nrb << "123,45"
                                          << 1 << 0;
        QTest::newRow("foreign account") << w2 << true << QStringLiteral("DE89370400440532013000") << "123,45" << 1
                                         << 0;
        QTest::newRow("9 999,99") << w2 << true << nrb << "9999,99" << 1 << 2;
        QTest::newRow("10 000,00") << w2 << true << nrb << "10000,00" << 1 << 0;
        QTest::newRow("4 copies, 1 000 000,00") << int(UkladPrzelewuBankowego::Wydruk4Kopie) << true << nrb
                                                << "1000000,00" << 1 << 0;
        QTest::newRow("10 000,00 with the amount not printed") << w2 << true << nrb << "10000,00" << 0 << 2;
    }
    void na_formularzu_bankowym()
    {
        QFETCH(int, uklad);
        QFETCH(bool, wlaczony);
        QFETCH(QString, konto);
        QFETCH(QString, kwota);
        QFETCH(int, drukujKwote);
        QFETCH(int, kopii);
        TPrzelew t = przelew();
        t.dost_konto = konto;
        t.kwota_money = *Money::parse(kwota);
        t.kwota_na_wydruk = formatuj_kwote_wydruk(t.kwota_money);
        t.drukuj_kwote = drukujKwote;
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
        const QRectF strona = strona_formularza(strona_ukladu(UkladPrzelewuBankowego(uklad)));
        for (int k = 0; k < kopii; ++k) {
            const QRectF q = zasieg(kody[k].kwadrat);
            QVERIFY(qFuzzyCompare(q.width(), q.height()) && q.width() >= 18);
            QVERIFY(ramki[k].contains(q));
            QVERIFY(strona.contains(q));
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
                QCOMPARE(m.state.brush.color, KolorCzarny);
            // The transfer's code, module for module.
            RecordingCanvas wzor;
            rysuj_kod_qr(wzor, kod, q.left(), q.top(), q.width(), KolorCzarny);
            QCOMPARE(wzor.entries().size(), kody[k].moduly.size() + 1);
            for (qsizetype i = 0; i < kody[k].moduly.size(); ++i)
                QCOMPARE(zasieg(kody[k].moduly[i]), zasieg(wzor.entries()[i + 1]));
        }
    }

    // Where the page cuts a copy's white corner the code moves within it, then gets smaller down
    // to the smallest readable module, then is left out. The right edge of the page is given
    // from the copy's left edge; the copy's corner spans 122.1 .. 147.7 mm from there.
    void na_stronie_data()
    {
        QTest::addColumn<double>("prawa");
        QTest::addColumn<double>("dol"); // the page's bottom from the copy's top; the panel ends at 85.5
        QTest::addColumn<QRectF>("kwadrat"); // from the copy's top left; empty: no code
        QTest::newRow("whole corner on the page") << 297.0 << 297.0 << QRectF(125.65, 86, 18.5, 18.5);
        QTest::newRow("moved left") << 142.0 << 297.0 << QRectF(123.5, 86, 18.5, 18.5);
        QTest::newRow("smaller") << 138.0 << 297.0 << QRectF(122.1, 86, 15.9, 15.9);
        QTest::newRow("too small to read: none") << 135.0 << 297.0 << QRectF();
        QTest::newRow("moved up towards the panel") << 297.0 << 104.3 << QRectF(125.65, 85.8, 18.5, 18.5);
        QTest::newRow("shorter") << 297.0 << 102.5 << QRectF(126.5, 85.7, 16.8, 16.8);
    }
    void na_stronie()
    {
        QFETCH(double, prawa);
        QFETCH(double, dol);
        QFETCH(QRectF, kwadrat);
        TParPrzel par;
        QVERIFY(ustaw_parametry_bankowe(0, par, 0, 0, TUstPrzelew()));
        const KodQr kod = *zakoduj_kod_qr(tresc_kodu_qr(przelew()));
        QCOMPARE(kod.bok + 2 * StrefaCiszyKoduQr, 45); // version 5: 14.85 mm at the smallest
        const std::optional<QRectF> q =
            miejsce_kodu_qr_bankowego(par, kod, QRectF(-0.1, -0.1, prawa + 0.1, dol + 0.1));
        QCOMPARE(q.has_value(), !kwadrat.isNull());
        if (q)
            QVERIFY2(qAbs(q->x() - kwadrat.x()) < 1e-9 && qAbs(q->y() - kwadrat.y()) < 1e-9
                         && qAbs(q->width() - kwadrat.width()) < 1e-9 && q->width() == q->height(),
                     qPrintable(QStringLiteral("%1,%2 %3").arg(q->x()).arg(q->y()).arg(q->width())));
    }

    // Through the report's PDF with the margins a new program folder gets (top 4, left 20):
    // pdftoppm renders the page and zbarimg reads each copy's code, with the transfer's amount;
    // none for 10 000,00. A code made smaller where the page cuts its corner still reads.
    void czytelny_w_pdf_data()
    {
        QTest::addColumn<int>("pozycja");
        QTest::addColumn<QString>("kwota");
        QTest::addColumn<QString>("lewy");
        QTest::addColumn<int>("kopii");
        QTest::newRow("2 copies, 9 999,99") << 0 << "9999,99" << "20" << 2;
        QTest::newRow("4 copies, landscape, 9 999,99") << 4 << "9999,99" << "20" << 4;
        QTest::newRow("2 copies, 10 000,00") << 0 << "10000,00" << "20" << 0;
        QTest::newRow("4 copies, 10 000,00") << 4 << "10000,00" << "20" << 0;
        QTest::newRow("2 copies, cut by the page: smaller") << 0 << "123,45" << "72" << 2;
    }
    void czytelny_w_pdf()
    {
        QFETCH(int, pozycja);
        QFETCH(QString, kwota);
        QFETCH(QString, lewy);
        QFETCH(int, kopii);
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty())
            QSKIP("pdftoppm is not installed");

        TPrzelew t = przelew();
        t.kwota_money = *Money::parse(kwota);
        t.kwota_na_wydruk = formatuj_kwote_wydruk(t.kwota_money);
        TUstPrzelew u = ustawienia(true);
        u.bankowy_wydruk_left = lewy;

        TestProgramFolder tpf;
        const QString pdf = tpf.path(QStringLiteral("tmp/przelew.pdf"));
        QString blad;
        QVERIFY2(drukuj_raport_do_pdf(pdf, RapPrzelew, pozycja, DaneWydruku{{t}, {}, {}}, u,
                                      ProgramFolder(tpf.root()), &blad),
                 qPrintable(blad));
        QProcess p;
        p.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                           pdf, tpf.path(QStringLiteral("tmp/strona"))});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);

        const auto odczyt = odczytaj(tpf.path(QStringLiteral("tmp/strona.png")));
        if (!odczyt)
            QSKIP("zbarimg is not installed");
        const QString tresc =
            QStringLiteral("1234563218|PL|61109010140000071219812874|%1|Jan Kowalski|Faktura 12/2024|||")
                .arg(t.kwota_money.grosze(), 6, 10, QLatin1Char('0'));
        QCOMPARE(*odczyt, QStringList(kopii, tresc));
    }
};

BLANKOR_TEST_MAIN(TestKodQr)
#include "tst_kodqr.moc"
