// The personal data report on the recording canvas: the table's cells and texts where they
// belong, the joined values, the source lines, the consents and the login rows.
#include "testsupport.h"

#include "printing/daneosobowe.h"
#include "printing/recordingcanvas.h"

using Entry = RecordingCanvas::Entry;
using Op = RecordingCanvas::Op;

namespace {

// X0 and Y0 are the table's top left corner as the report places it. Every expected cell and text
// position below is an offset from this corner.
constexpr double X0 = 3.3;
constexpr double Y0 = 4.1;

// Positions are sums of doubles such as 3.3 + 101, which need not equal a literal exactly. So they
// are compared within an absolute 1e-9 instead of with ==.
bool blisko(double a, double b)
{
    return qAbs(a - b) < 1e-9;
}

// Gives the text baseline of a row: rows are 7 apart and text sits 4.5 below a row's top. For
// example, row 2 gives 4.1 + 14 + 4.5 = 22.6.
double linia(int wiersz)
{
    return Y0 + 7 * wiersz + 4.5;
}

// Every printed field is filled, so each row gets a value. Sharing consent 1 and processing
// consent 0 are what make rows 17 and 18 read TAK and NIE in teksty_data.
TPrzKth kontrahent()
{
    TPrzKth k;
    k.nazwa = QStringLiteral("Jan Kowalski");
    k.ulica = QStringLiteral("ul. Łąkowa 5");
    k.kod = QStringLiteral("00-950");
    k.Miejscowosc = QStringLiteral("Warszawa");
    k.nip = QStringLiteral("5260001246");
    k.Regon = QStringLiteral("012345678");
    k.Telefon1 = QStringLiteral("22 111 22 33");
    k.Telefon2 = QStringLiteral("600 700 800");
    k.email = QStringLiteral("jan@example.pl");
    // The seconds here are dropped on print ("08:05"). loginy reuses this exact time to build its
    // same-minute cases.
    k.dataDodania = QDateTime(QDate(2024, 1, 2), QTime(8, 5, 10));
    k.dataEdycji = QDateTime(QDate(2024, 2, 3), QTime(17, 45));
    k.dodal = QStringLiteral("admin");
    k.edytowal = QStringLiteral("ola");
    k.giodo_zd_nazwa = QStringLiteral("Biuro Rachunkowe");
    k.giodo_zd_adres = QStringLiteral("Polna 1");
    k.giodo_zd_kod_poczt = QStringLiteral("30-001");
    k.giodo_zd_miejscowosc = QStringLiteral("Kraków");
    k.giodo_zgoda_udostepnianie = 1;
    k.giodo_zgoda_przetwarzanie = 0;
    return k;
}

// The text printed in the value column on a row's baseline; empty when nothing was printed.
QString wartosc(const RecordingCanvas& c, int wiersz)
{
    // Later matches overwrite earlier ones, so if two texts share the position, the last one drawn
    // wins.
    QString out;
    for (const Entry& e : c.texts())
        if (blisko(e.x1, X0 + 101) && blisko(e.y1, linia(wiersz)))
            out = e.text;
    return out;
}

} // namespace

class TestDaneOsobowe : public QObject {
    Q_OBJECT

private slots:
    // Cells are expected in drawing order, row 0 to row 18 top to bottom. Row 14 is three rows
    // high, so rows 15 and 16 draw no cells of their own.
    void komorki_tabeli()
    {
        RecordingCanvas c;
        drukuj_dane_osobowe(c, kontrahent());
        QCOMPARE(c.state().marginLeft, 0.1);
        QCOMPARE(c.state().marginTop, 0.1);
        QCOMPARE(c.pageCount(), 1);

        // Three full-width rows, the two-column rows as pairs, the source cell three rows high.
        struct Prostokat {
            double x1, y1, x2, y2;
        };
        QList<Prostokat> oczekiwane;
        for (int r = 0; r <= 18; ++r) {
            if (r == 15 || r == 16)
                continue;
            const double gora = Y0 + 7 * r;
            // Row 14 runs from 4.1 + 98 = 102.1 to 123.1, which is the top of row 17. That leaves
            // room for the three source lines on rows 14 to 16.
            const double dol = gora + (r == 14 ? 21 : 7);
            // Rows 0, 1 and 9 span the full 200. Every other row splits at 100 into a label cell
            // and a value cell. That makes 3 + 14 × 2 = 31 rectangles in all.
            if (r == 0 || r == 1 || r == 9) {
                oczekiwane.append({X0, gora, X0 + 200, dol});
            } else {
                oczekiwane.append({X0, gora, X0 + 100, dol});
                oczekiwane.append({X0 + 100, gora, X0 + 200, dol});
            }
        }
        const QList<Entry> rects = c.rectangles();
        // The size is checked first so that at(i) below stays in range. The comparison is index by
        // index, so the drawing order matters as much as the coordinates.
        QCOMPARE(rects.size(), oczekiwane.size());
        for (int i = 0; i < rects.size(); ++i) {
            const Entry& e = rects.at(i);
            const Prostokat& p = oczekiwane.at(i);
            QVERIFY2(blisko(e.x1, p.x1) && blisko(e.y1, p.y1) && blisko(e.x2, p.x2) && blisko(e.y2, p.y2),
                     qPrintable(QStringLiteral("rectangle %1: %2,%3 %4,%5").arg(i).arg(e.x1).arg(e.y1).arg(e.x2).arg(e.y2)));
            // The report sets neither pen nor brush: the canvas defaults.
            QCOMPARE(e.state.pen, CanvasPen());
            QCOMPARE(e.state.brush, CanvasBrush());
        }
        // Each row's cells come before its texts.
        QCOMPARE(c.entries().first().op, Op::Rectangle);
    }

    // Labels start at X0 + 1 and values at X0 + 101. The full-width rows put their text at their
    // own offsets. Rows 4 and 7 check that postcode and town, and the two phones, are joined with
    // a single blank.
    void teksty_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("wiersz");
        QTest::addColumn<bool>("bold");

        QTest::newRow("title") << "Raport danych osobowych" << X0 + 1 << 0 << true;
        QTest::newRow("identification") << "Dane identyfikacyjne osoby" << X0 + 70 << 1 << false;
        QTest::newRow("name label") << "Nazwa (imie i nazwisko)" << X0 + 1 << 2 << false;
        QTest::newRow("name") << "Jan Kowalski" << X0 + 101 << 2 << false;
        QTest::newRow("postcode town") << "00-950 Warszawa" << X0 + 101 << 4 << false;
        QTest::newRow("phones") << "22 111 22 33 600 700 800" << X0 + 101 << 7 << false;
        QTest::newRow("paragraph") << "Informacje z zakresu § 7 ust. 1 pkt 1,2,3,5 rozp." << X0 + 60 << 9 << true;
        QTest::newRow("entered") << "2024-01-02 08:05" << X0 + 101 << 10 << false;
        QTest::newRow("changed") << "2024-02-03 17:45" << X0 + 101 << 12 << false;
        QTest::newRow("source label") << "Źródło pochodzenia danych" << X0 + 1 << 14 << false;
        QTest::newRow("source 1") << "Biuro Rachunkowe" << X0 + 101 << 14 << false;
        QTest::newRow("source 2") << "Polna 1" << X0 + 101 << 15 << false;
        QTest::newRow("source 3") << "30-001 Kraków" << X0 + 101 << 16 << false;
        QTest::newRow("sharing") << "TAK" << X0 + 101 << 17 << false;
        QTest::newRow("marketing label") << "Zgoda na przetwarzanie danych w celach marketingowych" << X0 + 1 << 18 << false;
        QTest::newRow("marketing") << "NIE" << X0 + 101 << 18 << false;
    }

    void teksty()
    {
        QFETCH(QString, tekst);
        QFETCH(double, x);
        QFETCH(int, wiersz);
        QFETCH(bool, bold);

        RecordingCanvas c;
        drukuj_dane_osobowe(c, kontrahent());
        const Entry* e = c.findText(tekst);
        QVERIFY2(e, qPrintable(c.textLine()));
        QVERIFY(blisko(e->x1, x));
        QVERIFY(blisko(e->y1, linia(wiersz)));
        // The font name is compared exactly as the report sets it, trailing blank included.
        QCOMPARE(e->state.font.name, QStringLiteral("Arial "));
        QCOMPARE(e->state.font.size, RozmiarTekstuDanychOsobowych);
        QCOMPARE(e->state.font.color, KolorCzarny);
        QCOMPARE(e->state.font.bold, bold);
        // The canvas ends with bold off, so the bold title and paragraph leave no bold state
        // behind.
        QCOMPARE(c.state().font.bold, false);
    }

    // Row by row, what the value column shows for a changed contractor.
    void wartosci_data()
    {
        QTest::addColumn<QString>("pole");
        QTest::addColumn<QString>("wartosc");
        QTest::addColumn<int>("wiersz");
        QTest::addColumn<QString>("oczekiwane");

        QTest::newRow("only Telefon2: no leading blank") << "Telefon2 only" << "600 700 800" << 7 << "600 700 800";
        QTest::newRow("no telephone: empty") << "no phones" << "" << 7 << "";
        QTest::newRow("no postcode: town alone") << "Miejscowosc only" << "Gdańsk" << 4 << "Gdańsk";
        QTest::newRow("source postcode only: with its blank") << "kod_poczt only" << "30-001" << 16 << "30-001 ";
        QTest::newRow("source postcode only: line 1 empty") << "kod_poczt only" << "30-001" << 14 << "";
        QTest::newRow("source postcode only: line 2 empty") << "kod_poczt only" << "30-001" << 15 << "";
        QTest::newRow("consent 2: empty") << "zgoda" << "2" << 17 << "";
        QTest::newRow("consent -1: empty") << "zgoda" << "-1" << 17 << "";
    }

    void wartosci()
    {
        QFETCH(QString, pole);
        QFETCH(QString, wartosc);
        QFETCH(int, wiersz);
        QFETCH(QString, oczekiwane);

        TPrzKth k = kontrahent();
        // The pole strings must match the data rows exactly. An unknown pole leaves the full
        // contractor unchanged.
        if (pole == u"Telefon2 only" || pole == u"no phones") {
            k.Telefon1.clear();
            k.Telefon2 = wartosc;
        } else if (pole == u"Miejscowosc only") {
            k.kod.clear();
            k.Miejscowosc = wartosc;
        } else if (pole == u"kod_poczt only") {
            k.giodo_zd_nazwa.clear();
            k.giodo_zd_adres.clear();
            k.giodo_zd_miejscowosc.clear();
            k.giodo_zd_kod_poczt = wartosc;
        } else if (pole == u"zgoda") {
            // toInt turns "2" and "-1" into 2 and -1, the out-of-range consents under test.
            k.giodo_zgoda_udostepnianie = wartosc.toInt();
        }
        RecordingCanvas c;
        drukuj_dane_osobowe(c, k);
        // The :: prefix reaches the namespace helper, because the fetched QString wartosc hides it
        // here.
        QCOMPARE(::wartosc(c, wiersz), oczekiwane);
    }

    // Rows 11 and 13: who entered and who last changed the record.
    void loginy_data()
    {
        // Row 11 always shows dodal. Row 13 is empty when the edit falls in the same minute as the
        // addition by the same user. For example, addSecs(30) gives 08:05:40, same minute, so row
        // 13 is empty; addSecs(60) gives 08:06:10, so it shows admin. Another user at the same
        // time still shows ola.
        QTest::addColumn<QDateTime>("edycja");
        QTest::addColumn<QString>("edytowal");
        QTest::addColumn<QString>("wprowadzil");
        QTest::addColumn<QString>("zmienil");

        const QDateTime dodano(QDate(2024, 1, 2), QTime(8, 5, 10));
        QTest::newRow("never changed") << dodano << "admin" << "admin" << "";
        QTest::newRow("same minute, other seconds") << dodano.addSecs(30) << "admin" << "admin" << "";
        QTest::newRow("changed later by the same user") << dodano.addSecs(60) << "admin" << "admin" << "admin";
        QTest::newRow("same time, another user") << dodano << "ola" << "admin" << "ola";
    }

    void loginy()
    {
        QFETCH(QDateTime, edycja);
        QFETCH(QString, edytowal);
        QFETCH(QString, wprowadzil);
        QFETCH(QString, zmienil);

        TPrzKth k = kontrahent();
        k.dataEdycji = edycja;
        k.edytowal = edytowal;
        RecordingCanvas c;
        drukuj_dane_osobowe(c, k);
        QCOMPARE(wartosc(c, 11), wprowadzil);
        QCOMPARE(wartosc(c, 13), zmienil);
        // Both dates are printed whatever the logins.
        QCOMPARE(wartosc(c, 10), QStringLiteral("2024-01-02 08:05"));
        // The expected value is formatted from the row's own edit time, so its seconds drop out:
        // 08:05:40 prints as 08:05.
        QCOMPARE(wartosc(c, 12), edycja.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    }
};

BLANKOR_TEST_MAIN(TestDaneOsobowe)
#include "tst_daneosobowe.moc"
