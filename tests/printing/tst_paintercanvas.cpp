// The QPainter canvas: millimetres land on the right device pixels at the device's resolution,
// text stands on its baseline (and runs upwards when rotated), PDF pages start at the paper's
// corner, and the form typefaces resolve to the Liberation families.
#include "testsupport.h"

#include "printing/canvas.h"
#include "printing/czcionki.h"

#include <QFontInfo>
#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

// 10 pixels per millimetre.
QImage obraz(int w = 400, int h = 400)
{
    // 10000 dots per metre gives 10 pixels per millimetre, so the expected pixel counts are
    // millimetres × 10. The white fill makes every dark pixel something the canvas drew.
    QImage img(w, h, QImage::Format_RGB32);
    img.setDotsPerMeterX(10000);
    img.setDotsPerMeterY(10000);
    img.fill(Qt::white);
    return img;
}

bool ciemny(const QImage& img, int x, int y)
{
    // Mid-grey threshold: antialiased edge pixels count only when they are more dark than light.
    return qGray(img.pixel(x, y)) < 128;
}

// Bounding box of the dark pixels.
QRect ciemne(const QImage& img)
{
    // Starts from a null QRect. Uniting with a null rect yields the other rect, so an image with
    // no dark pixels gives a null result.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (ciemny(img, x, y))
                r = r.united(QRect(x, y, 1, 1));
    return r;
}

} // namespace

class TestPainterCanvas : public QObject {
    Q_OBJECT
private slots:
    void millimetres_to_pixels()
    {
        QImage img = obraz();
        {
            PainterCanvas c(&img);
            // Margins shift the origin: x = (1 + 2) × 10 = 30 and y = (0.5 + 3) × 10 = 35. The
            // last two arguments of rectangle are the far corner, (1 + 6) × 10 = 70.
            c.setMarginLeft(1);
            c.setMarginTop(0.5);
            c.setPenStyle(PenStyle::Clear);
            c.setBrushColor(KolorCzarny);
            c.rectangle(2, 3, 6, 5); // device 30..70 × 35..55
        }
        // The point form of QRect is inclusive, so a fill covering 30 to 70 exclusive ends at
        // pixel 69.
        QCOMPARE(ciemne(img), QRect(QPoint(30, 35), QPoint(69, 54)));
    }

    void colours_are_rgb_in_low_bytes()
    {
        QImage img = obraz(50, 50);
        {
            PainterCanvas c(&img);
            c.setPenStyle(PenStyle::Clear);
            // Red sits in the lowest byte: 236 + 149 × 256 + 147 × 65536 must read back as
            // RGB(236, 149, 147).
            c.setBrushColor(236 + 149 * 256 + 147 * 65536);
            c.rectangle(0, 0, 5, 5);
        }
        QCOMPARE(QColor(img.pixel(25, 25)), QColor(236, 149, 147));
    }

    void thick_pen_is_about_a_third_of_a_millimetre()
    {
        QImage img = obraz(100, 100);
        {
            PainterCanvas c(&img);
            // Pen width 8 should come out about a third of a millimetre, so the vertical line
            // crosses 3 or 4 pixels of row 50.
            c.setPenWidth(8);
            c.moveTo(5, 1);
            c.lineTo(5, 9);
        }
        int dark = 0;
        for (int x = 0; x < 100; ++x)
            dark += ciemny(img, x, 50) ? 1 : 0;
        QVERIFY2(dark >= 3 && dark <= 4, qPrintable(QString::number(dark)));
    }

    void text_on_its_baseline()
    {
        QImage img = obraz();
        {
            PainterCanvas c(&img);
            c.setFont(QStringLiteral("Arial CE"), 20);
            c.printXY(5, 15, QStringLiteral("H"));
        }
        // Capital H of a 20-point Arial: 0.716 em high = 5.05 mm, standing on y = 15 mm.
        const QRect r = ciemne(img);
        // A baseline at 15 mm means the last dark row is 149. The height of about 50 pixels
        // matches the cap height of 5.05 mm, and the left edge is allowed up to 0.6 mm of side
        // bearing.
        QVERIFY2(qAbs(r.bottom() - 149) <= 1, qPrintable(QString::number(r.bottom())));
        QVERIFY2(qAbs(r.height() - 50) <= 2, qPrintable(QString::number(r.height())));
        QVERIFY(r.left() >= 50 && r.left() <= 56);
    }

    void rotated_text_runs_upwards()
    {
        QImage img = obraz();
        {
            PainterCanvas c(&img);
            c.setFont(QStringLiteral("Arial"), 20);
            // Rotated 90 degrees, the text should run upwards from (20, 35): its right edge (the
            // baseline) at pixel 199 and its bottom between 34 and 35 mm.
            c.setFontRotation(90);
            c.gotoXY(20, 35);
            c.print(QStringLiteral("HHHH"));
        }
        const QRect r = ciemne(img);
        QVERIFY(r.height() > 2 * r.width()); // tall and narrow
        QVERIFY2(qAbs(r.right() - 199) <= 1, qPrintable(QString::number(r.right()))); // baseline at x
        QVERIFY(r.bottom() <= 350 && r.bottom() >= 340); // starts at y, goes up
    }

    void pdf_pages_start_at_the_corner()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.pdf"));
        QPdfWriter pdf(path);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        {
            PainterCanvas c(&pdf);
            QVERIFY(c.isActive());
            // Opening the canvas is expected to zero the writer's margins, so millimetre 0 is the
            // paper's corner.
            QCOMPARE(pdf.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(0, 0, 0, 0));
            c.rectangle(10, 10, 50, 50);
            c.newPage();
            c.setFont(QStringLiteral("Times New Roman CE"), 9);
            // The Polish letters make the writer embed the font, which the /FontFile2 check relies
            // on.
            c.printXY(10, 10, QStringLiteral("Zażółć gęślą jaźń"));
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // The following newline, return or space keeps "/Type /Pages" from being counted; newPage
        // gives exactly two pages.
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), qsizetype(2));
        QVERIFY(bytes.contains("/FontFile2")); // embedded
    }

    // Form typeface names resolve to Liberation families regardless of case and of a "CE" suffix.
    // "ARIAL BLACK" is heavy even without bold, and an installed family is used as given. The
    // results depend on the fonts present where the test runs.
    void typefaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("heavy");
        QTest::newRow("Arial") << "Arial" << false << "Liberation Sans" << false;
        QTest::newRow("Arial CE") << "Arial CE" << false << "Liberation Sans" << false;
        QTest::newRow("upper case") << "ARIAL" << true << "Liberation Sans" << true;
        QTest::newRow("Times New Roman CE") << "Times New Roman CE" << false << "Liberation Serif" << false;
        QTest::newRow("Courier NEW") << "Courier NEW" << false << "Liberation Mono" << false;
        QTest::newRow("ARIAL BLACK") << "ARIAL BLACK" << false << "Liberation Sans" << true;
        QTest::newRow("installed as given") << "DejaVu Sans" << false << "DejaVu Sans" << false;
    }
    void typefaces()
    {
        QFETCH(QString, name);
        QFETCH(bool, bold);
        QFETCH(QString, family);
        QFETCH(bool, heavy);
        const QFont f = czcionka_formularza(name, 10, bold);
        const QFontInfo info(f);
        QCOMPARE(info.family(), family);
        // Heavy means a resolved weight at or above QFont::Bold.
        QCOMPARE(info.weight() >= QFont::Bold, heavy);
        QCOMPARE(f.pointSizeF(), 10.0);
    }

    void substitutions_for_other_fonts()
    {
        // After the substitutions are registered, a plain QFont asking for a form name also
        // resolves to Liberation, without going through czcionka_formularza.
        zarejestruj_zamienniki_czcionek();
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Arial CE"))).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Times New Roman CE"))).family(), QStringLiteral("Liberation Serif"));
    }
};

BLANKOR_TEST_MAIN(TestPainterCanvas)
#include "tst_paintercanvas.moc"
