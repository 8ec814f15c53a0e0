/*
 * Draws the personal data report as a table of 7 mm rows starting 4.1 mm down. Each row is either
 * one full-width box with a bold heading or a pair of 100 mm boxes with a label and a value. gora
 * and linia turn a row index into its top edge and its baseline. Every text goes through
 * drukuj_tekst_arial, which sets font, colour and bold each time, so nothing from an earlier text
 * carries over. drukuj_dane_osobowe resets the margins and the position first, then fills rows 0
 * to 18 in order.
 */
#include "daneosobowe.h"

#include "canvas.h"
#include "domain/records.h"
#include "domain/texthelpers.h"

namespace {

// X0 is the table's left edge and Y0 the first row's top; the value column runs from 103.3 to
// 203.3 mm.
constexpr double X0 = 3.3;
constexpr double Y0 = 4.1;
constexpr double Szerokosc = 200;
constexpr double Polowa = 100;
constexpr double Wiersz = 7;
constexpr double Linia = 4.5; // baseline below a row's top

// Turns a row index into its top edge: row 2 starts at 4.1 + 7 · 2 = 18.1 mm and has its baseline
// at 22.6 mm.
double gora(int wiersz)
{
    return Y0 + Wiersz * wiersz;
}

double linia(int wiersz)
{
    return gora(wiersz) + Linia;
}

void pelny_wiersz(Canvas& c, int wiersz, const QString& tekst, double x)
{
    c.rectangle(X0, gora(wiersz), X0 + Szerokosc, gora(wiersz) + Wiersz);
    drukuj_tekst_arial(c, tekst, true, x, linia(wiersz));
}

// A two-column row `wysokosc` rows high, label and value on the first row's baseline.
void dwie_kolumny(Canvas& c, int wiersz, const QString& etykieta, const QString& wartosc, int wysokosc = 1)
{
    // With wysokosc 3 the two boxes reach three rows down, so the second and third rows have no
    // lines of their own and can take extra value texts.
    const double dol = gora(wiersz) + Wiersz * wysokosc;
    c.rectangle(X0, gora(wiersz), X0 + Polowa, dol);
    c.rectangle(X0 + Polowa, gora(wiersz), X0 + Szerokosc, dol);
    drukuj_tekst_arial(c, etykieta, false, X0 + 1, linia(wiersz));
    drukuj_tekst_arial(c, wartosc, false, X0 + 101, linia(wiersz));
}

QString do_minuty(const QDateTime& t)
{
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd hh:mm")) : QString();
}

} // namespace

void drukuj_tekst_arial(Canvas& canvas, const QString& tekst, bool pogrubiony, double x, double y)
{
    canvas.setFont(QStringLiteral("Arial "), RozmiarTekstuDanychOsobowych);
    canvas.setFontColor(0);
    canvas.setFontBold(pogrubiony);
    canvas.printXY(x, y, tekst);
    canvas.setFontBold(false);
}

void drukuj_dane_osobowe(Canvas& canvas, const TPrzKth& k)
{
    canvas.setMarginLeft(0.1);
    canvas.setMarginTop(0.1);
    canvas.setTopOfPage();
    canvas.home();

    const QString dodano = do_minuty(k.dataDodania);
    const QString zmieniono = do_minuty(k.dataEdycji);
    // A record nobody changed after entering it has no modifying login; the entering one stays.
    const bool niezmieniony = dodano == zmieniono && k.dodal == k.edytowal;
    const QString zmienil = niezmieniony ? QString() : k.edytowal;

    pelny_wiersz(canvas, 0, QStringLiteral("Raport danych osobowych"), X0 + 1);
    canvas.rectangle(X0, gora(1), X0 + Szerokosc, gora(1) + Wiersz);
    drukuj_tekst_arial(canvas, QStringLiteral("Dane identyfikacyjne osoby"), false, X0 + 70, linia(1));
    dwie_kolumny(canvas, 2, QStringLiteral("Nazwa (imie i nazwisko)"), k.nazwa);
    dwie_kolumny(canvas, 3, QStringLiteral("Adres"), k.ulica);
    dwie_kolumny(canvas, 4, QStringLiteral("Kod poczt. miejscowość"), (k.kod + u' ' + k.Miejscowosc).trimmed());
    dwie_kolumny(canvas, 5, QStringLiteral("NIP"), k.nip);
    dwie_kolumny(canvas, 6, QStringLiteral("Regon"), k.Regon);
    dwie_kolumny(canvas, 7, QStringLiteral("Telefony"), (k.Telefon1 + u' ' + k.Telefon2).trimmed());
    dwie_kolumny(canvas, 8, QStringLiteral("Email"), k.email);
    pelny_wiersz(canvas, 9, QStringLiteral("Informacje z zakresu § 7 ust. 1 pkt 1,2,3,5 rozp."), X0 + 60);
    dwie_kolumny(canvas, 10, QStringLiteral("Data pierwszego wprowadzenia do systemu"), dodano);
    dwie_kolumny(canvas, 11, QStringLiteral("Login użytkownika wprowadzającego dane"), k.dodal);
    dwie_kolumny(canvas, 12, QStringLiteral("Data ostatniej modyfikacji"), zmieniono);
    dwie_kolumny(canvas, 13, QStringLiteral("Login użytkownika modyfikującego"), zmienil);
    // Rows 14 to 16 are one block: the source's address goes into its second row and the postcode
    // with the town into its third, so the next item starts at row 17.
    dwie_kolumny(canvas, 14, QStringLiteral("Źródło pochodzenia danych"), k.giodo_zd_nazwa, 3);
    drukuj_tekst_arial(canvas, k.giodo_zd_adres, false, X0 + 101, linia(15));
    drukuj_tekst_arial(canvas, k.giodo_zd_kod_poczt + u' ' + k.giodo_zd_miejscowosc, false, X0 + 101, linia(16));
    dwie_kolumny(canvas, 17, QStringLiteral("Zgoda na udostępnianie danych"), tak_nie(k.giodo_zgoda_udostepnianie));
    dwie_kolumny(canvas, 18, QStringLiteral("Zgoda na przetwarzanie danych w celach marketingowych"),
                 tak_nie(k.giodo_zgoda_przetwarzanie));
}
