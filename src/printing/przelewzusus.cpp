/*
 * Draws and fills the tax (US) and ZUS transfer forms. A list goes through drukuj_przelewy_*,
 * which hands one transfer per page to drukuj_przelew_*. That function resolves the margins, then
 * lets drukuj_dwie_kopie build one TParPrzel per copy before anything is drawn. On blank paper
 * rysuj_przelew_* draws each copy in layers: frame, white boxes, lettering, dividers, captions,
 * then the data. On a pre-printed form only drukuj_dane_* runs, after ustaw_strone_formularza.
 * Every data text goes through napisz, and the helpers set the canvas pen, brush and font
 * themselves before they draw.
 */
#include "przelewzusus.h"

#include "canvas.h"
#include "napisy.h"
#include "parprzel.h"
#include "przelewbankowy.h"
#include "siatka.h"
#include "ustprzelew.h"

#include "domain/codelists.h"
#include "domain/records.h"
#include "domain/slownie.h"
#include "domain/texthelpers.h"

#include <functional>
#include <optional>
#include <vector>

namespace {

// Every free text of these forms is cut to 54 characters.
constexpr int MaxLuzem = 54;

// A font choice that napisz copies field by field into TParNapisy.
struct Czcionka {
    QString nazwa;
    int rozmiar;
    bool pogrubiona;
    Colour kolor;
};

// Gives 13-point bold black in the face named; callers pass both "Arial" and "ARIAL" as they
// stand.
Czcionka arial13(const char* nazwa)
{
    return {QString::fromLatin1(nazwa), 13, true, KolorCzarny};
}

// Takes the layout's own face and size, regular and black unless the caller asks otherwise.
Czcionka ustawien(const TParPrzel& par, bool pogrubiona = false, Colour kolor = KolorCzarny)
{
    return {par.fontName, par.fontSize, pogrubiona, kolor};
}

// One data text at (left, top): tryb 0 free, 1 one character per cell (cut to maxKratek).
void napisz(Canvas& canvas, const TParPrzel& par, const QString& tekst, const Czcionka& f, int tryb, int maxKratek,
            double left, double top, bool tylkoWybraneKratki = false)
{
    // Each call fills a fresh TParNapisy, so no setting carries over from one text to the next;
    // free text is always cut at MaxLuzem. With tylkoWybraneKratki the text goes to
    // drukuj_napis_w_wybranych_kratkach, which only the ZUS account on a pre-printed form uses.
    TParNapisy n;
    n.fontName = f.nazwa;
    n.fontSize = f.rozmiar;
    n.fontBold = f.pogrubiona;
    n.fontColor = f.kolor;
    n.DrukujWKratkach = tryb;
    n.maxDlaKratek = maxKratek;
    n.maxDlaLuzem = MaxLuzem;
    n.startLeft = left;
    n.startTop = top;
    if (tylkoWybraneKratki)
        drukuj_napis_w_wybranych_kratkach(canvas, tekst, par, n);
    else
        drukuj_napis(canvas, tekst, par, n);
}

// The box of cells a to b of a row (counted from 1); a row's last cell ends at
// kratkaAllEndWidth, an account row's 26th a cell before it.
void pole(Canvas& canvas, const TParPrzel& par, double top, int a, int b)
{
    // The right edge depends on b. For 27 it is kratkaAllEndWidth as an absolute x, for 26 one
    // cell width less, and for any other b it is kratkaLeft + b*kw. For example, with kw = 5,
    // pole(…, 16, 16) spans kratkaLeft+75 to kratkaLeft+80, while pole(…, 11, 27) spans
    // kratkaLeft+50 to kratkaAllEndWidth.
    const double kw = par.kratkaWidth;
    const double prawa = b == 27 ? par.kratkaAllEndWidth
        : b == 26                ? par.kratkaAllEndWidth - kw
                                 : par.kratkaLeft + b * kw;
    canvas.rectangle(par.kratkaLeft + (a - 1) * kw, top, prawa, top + par.kratkaHeight);
}

// Boxes are outlined in the layout's line colour. A Clear brush gives outlines only, so a second
// pass can redraw edges without covering what lies inside.
void ustaw_biale_pola(Canvas& canvas, const TParPrzel& par, bool pedzelWypelniony)
{
    ustaw_pioro(canvas, par.kolorLinie);
    ustaw_pedzel(canvas, KolorBialy, pedzelWypelniony ? BrushStyle::Solid : BrushStyle::Clear);
}

void kreska_pionowa(Canvas& canvas, double x, double y1, double y2)
{
    canvas.moveTo(x, y1);
    canvas.lineTo(x, y2);
}

// Prints large bold lettering and then switches bold off so later text is regular; the face, size
// and colour stay as set here for whoever draws next.
void napis_tla(Canvas& canvas, const QString& tekst, const QString& czcionka, int punkty, Colour kolor, double x,
               double y)
{
    canvas.setFont(czcionka, punkty);
    canvas.setFontColor(kolor);
    canvas.setFontBold(true);
    canvas.printXY(x, y, tekst);
    canvas.setFontBold(false);
}

// One caption and where it sits; w is read only by the tax form's patched captions, and the ZUS
// table sets it to 0.
struct Etykieta {
    const char* tekst;
    double x;
    double y;
    double w; // width of the white patch (tax form only)
};

void linie_pomocy(Canvas& canvas, const TParPrzel& par, double x, double y, std::initializer_list<const char*> linie)
{
    for (const char* l : linie) {
        drukuj_etykiete(canvas, QString::fromUtf8(l), par, x, y);
        y += 2;
    }
}

void rysuj_etykiety_us(Canvas& canvas, const TParPrzel& par)
{
    const double kw = par.kratkaWidth;
    const double x0 = par.kratkaLeft + 0.2;
    // Each caption's x is a whole number of cells from the grid's left, so it lines up with its
    // box (for example, "05. kwota" sits at cell 15, where the amount text starts).
    const Etykieta etykiety[] = {
        {"01. nazwa  organu podatkowego", x0, par.topOdb, 20},
        {"02. nazwa  organu podatkowego cd.", x0, par.topOdbCd, 28},
        {"03. nr rachunku bankowego organu podatkowego", x0, par.topRachOdb, 28},
        {"04", x0 + 11 * kw, par.topKwota, 10},
        {"05. kwota", x0 + 15 * kw, par.topKwota, 10},
        {"06. nr rachunku  bankowego zobowiązanego (przelew)/kwota słownie(wpłata) ", x0, par.topRachZlec, 75},
        {"07. nazwa i adres zobowiązanego", x0, par.topZlec, 28},
        {"08. nazwa i adres zobowiązanego cd", x0, par.topZlecCd, 28},
        {"09. NIP lub identyfikator uzupełniający zobowiązanego", x0, par.topTytulem, 75},
        {"10. typ identyfikatora", x0 + 14 * kw, par.topTytulem, 28},
        {"11. okres(rok, typ okresu, nr okresu)", x0 + 18 * kw, par.topTytulem, 35},
        {"12. symbol formularza lub płatności", x0, par.topTytulemCd, 28},
        {"13. Identyfikacja zobowiązania (rodzaj dokumentu np. decyzja, tytuł wykonawczy, postanowienie)",
         x0 + 7 * kw, par.topTytulemCd, 77},
    };
    // Each caption goes on a white patch of width w so it stays readable over the background.
    for (const Etykieta& e : etykiety)
        rysuj_etykiete_z_latka(canvas, par, QString::fromUtf8(e.tekst), e.x, e.y, e.w);

    // Help for fields 10 and 11 (identifier type and period type), stacked at the form's right.
    linie_pomocy(canvas, par, par.tloLeft + 115, par.tloTop + 87,
                 {"typ identyfikatora N-NIP,", "R-Regon,P-Pesel,", "1-dowód osobisty, 2-paszport",
                  "3-inny dokument potwierdzający", "tożsamość", "typ okresu np. R-rok ", "P-półrocze,K-kwartał",
                  "M-miesiąc,D-dekada,J-dzień"});
    drukuj_etykiete(canvas, QStringLiteral("15.Opłata"), par, par.tloLeft + 70, par.tloTop + 88);
    rysuj_podpis_pieczeci(canvas, par);
}

// The ZUS header lettering uses the layout's line colour in bold, and bold is switched off again
// before the captions are printed.
void rysuj_etykiety_zus(Canvas& canvas, const TParPrzel& par)
{
    canvas.setFont(QStringLiteral("Times New Roman"), 12);
    canvas.setFontColor(par.kolorLinie);
    canvas.setFontBold(true);
    canvas.printXY(par.tloLeft + 2.5, par.tloTop + 6, QStringLiteral("Zakład Ubezpieczeń Społecznych"));
    canvas.printXY(par.tloLeft + 6.5, par.tloTop + 12, QStringLiteral("Należności z tytułu składek"));
    canvas.setFontBold(false);

    const double kw = par.kratkaWidth;
    const double x0 = par.kratkaLeft + 0.2;
    const Etykieta etykiety[] = {
        {"01. Nr rachunku bankowego ZUS", x0, par.topRachOdb, 0},
        {"03", x0 + 8 * kw, par.topKwota, 0},
        {"04. Kwota", x0 + 15 * kw, par.topKwota, 0},
        {"04. Nr rachunku  bankowego płatnika/kwota słownie ", x0, par.topRachZlec, 0},
        {"05. Nazwa skrócona płatnika lub nazwisko i imie płatnika ", x0, par.topZlec, 0},
        {"Nazwa skrócona płatnika lub nazwisko i imie płatnika cd", x0, par.topZlecCd, 0},
        {"06. NIP płatnika", x0, par.topTytulem, 0},
        {"07.", x0 + 11 * kw, par.topTytulem, 0},
        {"08. Drugi identyfikator płatnika", x0 + 13 * kw, par.topTytulem, 0},
        {"09.", x0, par.topTytulemCd, 0},
        {"10.Nr deklaracji", par.kratkaLeft - 2 + 2 * kw, par.topTytulemCd, 0},
        {"11.Deklaracja", x0 + 5 * kw, par.topTytulemCd, 0},
        {"12.Nr dezycji/umowy/tytułu wykonawczego", x0 + 12 * kw, par.topTytulemCd, 0},
    };
    // Unlike the tax form, these captions have no white patch, so the w of 0 is never read.
    for (const Etykieta& e : etykiety)
        drukuj_etykiete(canvas, QString::fromUtf8(e.tekst), par, e.x, e.y);

    linie_pomocy(canvas, par, par.tloLeft + 73.5, par.tloTop + 4,
                 {"07.Typ drugiego", "identyfikatora:", "N-NUSP", "R-REGON", "P-PESEL", "1-Dowód osobisty ",
                  "2-Paszport"});
    // The account help lists which digits go in cells 1, 2 and 21 for each fund; these are the
    // same digits that a pre-printed form leaves open.
    linie_pomocy(canvas, par, par.tloLeft + 91, par.tloTop + 4,
                 {"01.Nr rachunku bankowego ZUS", "Ubezpieczenie społeczne wpisać 83 w 1 i 2 kratce",
                  "oraz 1 w 21 kratce", "Ubezpieczenie zdrowotne wpisać 78 w 1 i 2 kratce", "oraz 2 w 21 kratce",
                  "FP i FGŚP wpisać 73 w 1 i 2 kratce oraz 3 w 21 kratce ",
                  "FEP wpisać 68 w 1 i 2 kratce oraz 4 w 21 kratce "});
    linie_pomocy(canvas, par, par.tloLeft + 115, par.tloTop + 87,
                 {"09.Typ wpłaty", "S-składka za 1 m-c", "M-składka dłuższa niż m-c", "U-układ ratalny",
                  "T-odroczenie terminu", "D-dodatkowa opłata", "E-koszty egzekucyjne", "A-dodatkowa opłata"});
    drukuj_etykiete(canvas, QStringLiteral("za błędy płatnika"), par, par.tloLeft + 117, par.tloTop + 103);
    drukuj_etykiete(canvas, QStringLiteral("Opłata"), par, par.tloLeft + 70, par.tloTop + 88);
    rysuj_podpis_pieczeci(canvas, par);
}

// Prints the date only when drukuj_date is exactly 1, as yyyy-MM-dd free text at the layout's date
// position.
void drukuj_date(Canvas& canvas, const TPrzelew& p, const TParPrzel& par)
{
    if (p.drukuj_date == 1)
        napisz(canvas, par, p.data.date().toString(QStringLiteral("yyyy-MM-dd")), ustawien(par), 0, 27,
               par.dataPrzelewuLeft, par.dataPrzelewuTop);
}

QString kwota_slownie(const TPrzelew& p)
{
    // Passes 0 when the currency is exactly "PLN" and 2 for any other code, including an empty
    // one.
    return kwota_cyframi_slownie(p.waluta == u"PLN" ? 0 : 2, p.kwota_money);
}

// Both copies of a print choice: every layout is built before anything is drawn, so a bad
// setting stops the print with an empty page.
bool drukuj_dwie_kopie(Canvas& canvas, bool naFormularzu,
                       const std::function<bool(const KopiaPrzelewu&, TParPrzel&)>& uklad,
                       const std::function<void(const TParPrzel&)>& rysuj,
                       const std::function<void(const TParPrzel&)>& dane)
{
    // Both layouts are built first. If the second copy's uklad fails, the first copy has not been
    // drawn yet either.
    std::vector<TParPrzel> uklady;
    for (const KopiaPrzelewu& k : dwie_kopie(naFormularzu)) {
        TParPrzel par;
        if (!uklad(k, par))
            return false;
        // These three values are set after uklad returns, so they replace whatever the layout step
        // put in them. Signatures are always off, and each copy's vertical text is its own label.
        par.parametrWydrukNadruk = naFormularzu ? 1 : 0;
        par.parametrDrukujPodpisy = 0;
        par.tekstPionowyPrawaStrona = k.etykieta;
        uklady.push_back(par);
    }
    // On a pre-printed form, ustaw_strone_formularza is called before each copy's data; on blank
    // paper rysuj draws the whole copy, data included.
    for (const TParPrzel& par : uklady) {
        if (naFormularzu) {
            ustaw_strone_formularza(canvas);
            dane(par);
        } else {
            rysuj(par);
        }
    }
    return true;
}

} // namespace

// Tax form.

void rysuj_biale_pola_us(Canvas& canvas, const TParPrzel& par, bool pedzelWypelniony)
{
    ustaw_biale_pola(canvas, par, pedzelWypelniony);
    const double kw = par.kratkaWidth;
    for (double top : {par.topOdb, par.topOdbCd, par.topZlec, par.topZlecCd})
        pole(canvas, par, top, 1, 27);
    // Title row: identifier, its type, the period.
    pole(canvas, par, par.topTytulem, 1, 14);
    // Cell 16 holds the one-character identifier type.
    pole(canvas, par, par.topTytulem, 16, 16);
    // The period box runs from cell 20 to cell 26 and is drawn directly: pole with b = 26 would
    // end at kratkaAllEndWidth - kw instead of kratkaLeft + 26*kw.
    canvas.rectangle(par.kratkaLeft + 19 * kw, par.topTytulem, par.kratkaLeft + 26 * kw, par.topTytulem + par.kratkaHeight);
    pole(canvas, par, par.topTytulemCd, 1, 27);
    // Account rows stop one cell before the row's end, because pole treats b = 26 that way.
    pole(canvas, par, par.topRachOdb, 1, 26);
    pole(canvas, par, par.topRachZlec, 1, 26);
    pole(canvas, par, par.topKwota, 11, 27);
}

// The lines use pen width 8, which is set back to 1 afterwards so later drawing is thin. The lines
// at cells 14 and 18 start 3 units above the title row so they reach into its caption strip.
void rysuj_grube_przegrodki_us(Canvas& canvas, const TParPrzel& par)
{
    const double kw = par.kratkaWidth;
    const double h = par.kratkaHeight;
    ustaw_pioro(canvas, par.kolorLinie);
    canvas.setPenWidth(8);
    for (int i : {14, 18})
        kreska_pionowa(canvas, par.tloLeft + i * kw, par.topTytulem - 3, par.topTytulem + h);
    for (int i : {21, 22, 24})
        kreska_pionowa(canvas, par.tloLeft + i * kw, par.topTytulem, par.topTytulem + h);
    kreska_pionowa(canvas, par.tloLeft + 7 * kw, par.topTytulemCd - 3, par.topTytulemCd + h);
    canvas.setPenWidth(1);
}

void rysuj_przelew_us(Canvas& canvas, const TPrzelew& przelew, const TParPrzel& par)
{
    const double kw = par.kratkaWidth;
    rysuj_ramke_i_tlo(canvas, par);
    rysuj_biale_pola_us(canvas, par);
    // The lettering is drawn only when parametrNapisPodatki is 1. A nonzero us_podatkowy_clo
    // selects "CŁO" at +36; otherwise "PODATKI" is drawn at +3.
    if (par.parametrNapisPodatki == 1) {
        const bool clo = przelew.us_podatkowy_clo != 0;
        napis_tla(canvas, clo ? QStringLiteral("CŁO") : QStringLiteral("PODATKI"), QStringLiteral("ARIAL"), 80,
                  par.kolorFontNapisPodatki, par.tloLeft + (clo ? 36 : 3), par.tloTop + 57);
    }
    // The lettering shows through the white boxes; their outlines go over it.
    rysuj_biale_pola_us(canvas, par, false);

    // The recipient rows get 25 dividers; the title row gets 12 from the form's left (identifier)
    // and 5 from cell 19 (period).
    rysuj_przegrodki(canvas, par, 25, par.topOdb);
    rysuj_przegrodki(canvas, par, 25, par.topOdbCd);
    rysuj_przegrodki_rachunkow_i_zleceniodawcy(canvas, par);
    rysuj_przegrodki(canvas, par, 12, par.topTytulem, par.tloLeft);
    rysuj_przegrodki(canvas, par, 5, par.topTytulem, par.tloLeft + 19 * kw);
    rysuj_przegrodki(canvas, par, 25, par.topTytulemCd);

    rysuj_elementy_stale(canvas, par);
    rysuj_grube_przegrodki_us(canvas, par);
    rysuj_etykiety_us(canvas, par);
    rysuj_grube_ramki(canvas, par);
    rysuj_narozniki(canvas, par);
    // The data goes last, so nothing drawn earlier covers it.
    drukuj_dane_us(canvas, przelew, par);
}

void drukuj_dane_us(Canvas& canvas, const TPrzelew& p, const TParPrzel& par)
{
    const double kw = par.kratkaWidth;
    const double L = par.tloLeft;
    const int tryb = par.parametrDrukujWKratkach;
    // Mode 2 puts only the account numbers into cells; the other rows are free text.
    const int trybRzedu = tryb == 2 ? 0 : tryb;
    const int trybKonta = tryb == 2 ? 1 : tryb;
    // In modes 1 and 2 an account goes through tylko_cyfry; in every other mode it prints as
    // stored.
    auto konto = [&](const QString& k) { return tryb == 1 || tryb == 2 ? tylko_cyfry(k) : k; };
    const bool naCzystej = par.parametrWydrukNadruk == 0;
    const Czcionka waluta = arial13("Arial");
    const Czcionka wiersz = ustawien(par);
    // An amount is printed only when drukuj_kwote is 1 and p_w is 0 or 1. For any other p_w, no
    // amount or X is printed, and the payer row shows the account.
    const bool kwota = p.drukuj_kwote == 1 && (p.p_w == 0 || p.p_w == 1);

    if (naCzystej) {
        // "07" and the currency are pre-printed on the form itself, so they appear only on blank
        // paper.
        napisz(canvas, par, QStringLiteral("07"), arial13("ARIAL"), 0, 27, L + 25 * kw + 1.5, par.tloTop + 75.5);
        napisz(canvas, par, p.waluta, waluta, 1, 3, L + 11 * kw, par.topKwota);
    }
    if (kwota)
        napisz(canvas, par, QStringLiteral("X"), naCzystej ? waluta : ustawien(par, true), 1, 27,
               L + (p.p_w == 0 ? 8 : 9) * kw, par.topKwota);

    napisz(canvas, par, p.dost_nazwa, wiersz, trybRzedu, 27, L, par.topOdb);
    napisz(canvas, par, p.dost_adres, wiersz, trybRzedu, 27, L, par.topOdbCd);
    napisz(canvas, par, konto(p.dost_konto_na_wydruk), wiersz, trybKonta, 27, L, par.topRachOdb);
    if (kwota)
        napisz(canvas, par, p.kwota_na_wydruk, wiersz, trybRzedu, 27, L + 15 * kw, par.topKwota);
    // A cash deposit shows its amount in words where a transfer shows the payer's account.
    if (kwota && p.p_w == 1)
        napisz(canvas, par, kwota_slownie(p), wiersz, trybRzedu, 27, L, par.topRachZlec);
    else
        napisz(canvas, par, konto(p.my_konto_na_wydruk), wiersz, trybKonta, 27, L, par.topRachZlec);
    napisz(canvas, par, p.my_nazwa, wiersz, trybRzedu, 27, L, par.topZlec);
    napisz(canvas, par, p.my_adres, wiersz, trybRzedu, 27, L, par.topZlecCd);

    // The cell counts cap each title field: 14 for the identifier, 1 for its type, 2 for the year
    // and 1 for the period type.
    napisz(canvas, par, p.us_iduzup, wiersz, trybRzedu, 14, L, par.topTytulem);
    napisz(canvas, par, p.us_typiduzup, wiersz, 1, 1, L + 15 * kw, par.topTytulem);
    napisz(canvas, par, p.us_rokokresu, wiersz, 1, 2, L + 19 * kw, par.topTytulem);
    napisz(canvas, par, p.us_typokresu, wiersz, 1, 1, L + 21 * kw, par.topTytulem);
    // Four cells: a month or quarter takes two, a ten-day period or a day (DDMM) all four.
    napisz(canvas, par, p.us_nrokresu, wiersz, 1, 4, L + 22 * kw, par.topTytulem);
    // Form symbol in the first 7 cells, then the obligation's identification from cell 8 for up to
    // 20.
    napisz(canvas, par, p.us_symbolformularza, wiersz, trybRzedu, 7, L, par.topTytulemCd);
    napisz(canvas, par, p.us_identyfikacjazobowiazania, wiersz, trybRzedu, 20, L + 7 * kw, par.topTytulemCd);

    drukuj_date(canvas, p, par);
}

// ZUS form.

void rysuj_biale_pola_zus(Canvas& canvas, const TParPrzel& par, bool pedzelWypelniony)
{
    ustaw_biale_pola(canvas, par, pedzelWypelniony);
    pole(canvas, par, par.topRachOdb, 1, 26);
    pole(canvas, par, par.topKwota, 11, 27);
    pole(canvas, par, par.topRachZlec, 1, 26);
    pole(canvas, par, par.topZlec, 1, 27);
    pole(canvas, par, par.topZlecCd, 1, 27);
    // NIP, type of the second identifier, the identifier.
    pole(canvas, par, par.topTytulem, 1, 10);
    pole(canvas, par, par.topTytulem, 12, 12);
    pole(canvas, par, par.topTytulem, 14, 27);
    // Payment type, declaration number, month and year, decision number.
    pole(canvas, par, par.topTytulemCd, 1, 1);
    pole(canvas, par, par.topTytulemCd, 3, 4);
    pole(canvas, par, par.topTytulemCd, 6, 11);
    pole(canvas, par, par.topTytulemCd, 13, 27);
}

// Here the lettering is drawn before the white boxes, so the boxes cover it, unlike the tax form.
// The second, outline-only pass redraws their edges.
void rysuj_przelew_zus(Canvas& canvas, const TPrzelew& przelew, const TParPrzel& par, const TUstPrzelew& ust)
{
    const double kw = par.kratkaWidth;
    rysuj_ramke_i_tlo(canvas, par);
    if (par.parametrNapisZus == 1)
        napis_tla(canvas, QStringLiteral("ZUS"), QStringLiteral("ARIAL BLACK"), 160, par.kolorFontNapisZus,
                  par.tloLeft + 7, par.tloTop + 65);
    rysuj_biale_pola_zus(canvas, par);
    rysuj_biale_pola_zus(canvas, par, false);

    // Between the declaration's month and year.
    ustaw_pioro(canvas, par.kolorLinie);
    canvas.setPenWidth(8);
    // With pen 8 at tloLeft+7kw, the line falls between the month's two cells (from 5kw) and the
    // year's four (from 7kw), matching where the data prints them.
    kreska_pionowa(canvas, par.tloLeft + 7 * kw, par.topTytulemCd, par.topTytulemCd + par.kratkaHeight);
    canvas.setPenWidth(1);

    rysuj_przegrodki_rachunkow_i_zleceniodawcy(canvas, par);
    // The NIP part gets 8 dividers from the form's left and the second identifier 13 from cell 12.
    rysuj_przegrodki(canvas, par, 8, par.topTytulem, par.tloLeft);
    rysuj_przegrodki(canvas, par, 13, par.topTytulem, par.tloLeft + 12 * kw);
    rysuj_przegrodki(canvas, par, 25, par.topTytulemCd);
    rysuj_znaczniki_decyzji(canvas, par, par.topTytulemCd);

    rysuj_elementy_stale(canvas, par);
    rysuj_etykiety_zus(canvas, par);
    rysuj_narozniki(canvas, par);
    drukuj_dane_zus(canvas, przelew, par, ust);
}

void drukuj_dane_zus(Canvas& canvas, const TPrzelew& p, const TParPrzel& par, const TUstPrzelew& ust)
{
    const double kw = par.kratkaWidth;
    const double L = par.tloLeft;
    // The ZUS layout prints its rows free whatever kratki says.
    const int wolny = 0;
    const Czcionka wiersz = ustawien(par);
    // The ZUS account always goes through tylko_cyfry and into cells, on both blank and
    // pre-printed paper.
    const QString kontoZus = tylko_cyfry(p.dost_konto_na_wydruk);

    if (par.parametrWydrukNadruk == 0) {
        // The guide letters are printed only when the switch is exactly the string "1", bold in
        // the line colour, in the same cells as the month and year.
        if (ust.zus_poddruk_mmrrrr == u"1") {
            // Guide letters under the declaration's month and year.
            const Czcionka wzor = ustawien(par, true, par.kolorLinie);
            napisz(canvas, par, QStringLiteral("MM"), wzor, 1, 2, L + 5 * kw, par.topTytulemCd);
            napisz(canvas, par, QStringLiteral("RRRR"), wzor, 1, 4, L + 7 * kw, par.topTytulemCd);
        }
        // The pre-printed items go on blank paper only: "00", the X (8 or 9 cells in, as on the
        // tax form) and the currency.
        napisz(canvas, par, QStringLiteral("00"), arial13("ARIAL"), 0, 27, L + 25 * kw + 1.5, par.tloTop + 75.5);
        if (p.drukuj_kwote == 1 && (p.p_w == 0 || p.p_w == 1))
            napisz(canvas, par, QStringLiteral("X"), arial13("ARIAL"), 1, 27, L + (p.p_w == 0 ? 8 : 9) * kw, par.topKwota);
        napisz(canvas, par, p.waluta, arial13("Arial"), 1, 3, L + 11 * kw, par.topKwota);
        napisz(canvas, par, kontoZus, ustawien(par, true), 1, 27, L, par.topRachOdb);
    } else {
        // The pre-printed form carries the account but for its 1st, 2nd and 21st digits.
        napisz(canvas, par, kontoZus, wiersz, 1, 27, L, par.topRachOdb, true);
    }

    // When no amount is printed, the payer-account row is left blank here. The account is printed
    // as stored, not put through tylko_cyfry, because the row is free text.
    if (p.drukuj_kwote == 1 && (p.p_w == 0 || p.p_w == 1)) {
        napisz(canvas, par, p.kwota_na_wydruk, wiersz, wolny, 27, L + 15 * kw, par.topKwota);
        napisz(canvas, par, p.p_w == 0 ? p.my_konto_na_wydruk : kwota_slownie(p), wiersz, wolny, 27, L,
               par.topRachZlec);
    }
    napisz(canvas, par, p.my_nazwa, wiersz, wolny, 27, L, par.topZlec);
    napisz(canvas, par, p.my_adres, wiersz, wolny, 27, L, par.topZlecCd);

    // The NIP goes through tylko_cyfry and fills at most 10 cells.
    napisz(canvas, par, tylko_cyfry(p.zus_nipplatnik), wiersz, 1, 10, L, par.topTytulem);
    napisz(canvas, par, p.zus_iduzup, wiersz, 1, 1, L + 11 * kw, par.topTytulem);
    napisz(canvas, par, p.zus_numeriduzup, wiersz, 1, 14, L + 13 * kw, par.topTytulem);
    napisz(canvas, par, p.zus_typwplaty, wiersz, 1, 1, L, par.topTytulemCd);
    napisz(canvas, par, p.zus_nrdeklaracji, wiersz, 1, 2, L + 2 * kw, par.topTytulemCd);
    // okres_zus splits the declaration fields into month and year; both print bold in the 2 and 4
    // cells that the thick divider separates.
    const OkresZus okres = okres_zus(p.zus_deklaracja1, p.zus_deklaracja2);
    napisz(canvas, par, okres.miesiac, ustawien(par, true), 1, 2, L + 5 * kw, par.topTytulemCd);
    napisz(canvas, par, okres.rok, ustawien(par, true), 1, 4, L + 7 * kw, par.topTytulemCd);
    napisz(canvas, par, p.zus_nrdecyzji, wiersz, 1, 15, L + 12 * kw, par.topTytulemCd);

    drukuj_date(canvas, p, par);
}

// Both forms, two copies.

bool drukuj_przelew_us(Canvas& canvas, const TPrzelew& przelew, const TUstPrzelew& ust, UkladPrzelewuZusUs uklad,
                       QString* error)
{
    const bool naFormularzu = uklad == UkladPrzelewuZusUs::Nadruk2Kopie;
    // The nadruk choice picks the nadruk top and left margins, the others the wydruk ones. If no
    // margins come back, nothing is drawn and false is returned.
    const auto m = marginesy_formularza(QStringLiteral("us"), naFormularzu ? ust.us_nadruk_top : ust.us_wydruk_top,
                             naFormularzu ? ust.us_nadruk_left : ust.us_wydruk_left, naFormularzu, error);
    if (!m)
        return false;
    return drukuj_dwie_kopie(
        canvas, naFormularzu,
        [&](const KopiaPrzelewu& k, TParPrzel& par) {
            // The cell mode goes into par first; ustaw_parametry_zus_us then fills the layout for
            // this copy's schemat, at the margins plus the copy's offsets.
            par.parametrDrukujWKratkach = tryb_kratek(ust);
            return ustaw_parametry_zus_us(k.schemat, par, m->T + k.dTop, m->L + k.dLeft, ust, error);
        },
        [&](const TParPrzel& par) { rysuj_przelew_us(canvas, przelew, par); },
        [&](const TParPrzel& par) { drukuj_dane_us(canvas, przelew, par); });
}

bool drukuj_przelew_zus(Canvas& canvas, const TPrzelew& przelew, const TUstPrzelew& ust, UkladPrzelewuZusUs uklad,
                        QString* error)
{
    const bool naFormularzu = uklad == UkladPrzelewuZusUs::Nadruk2Kopie;
    const auto m = marginesy_formularza(QStringLiteral("zus"), naFormularzu ? ust.zus_nadruk_top : ust.zus_wydruk_top,
                             naFormularzu ? ust.zus_nadruk_left : ust.zus_wydruk_left, naFormularzu, error);
    if (!m)
        return false;
    // A font size that is not a number gives 13 points here instead of stopping the print;
    // a number the form cannot hold is refused like on the other forms.
    const TUstPrzelew* u = &ust;
    TUstPrzelew zPoprawionymRozmiarem;
    // Only a size that is not a whole number is replaced with 13. A numeric size goes on to
    // ustaw_parametry_zus, which can still refuse it.
    if (!liczba_calkowita(QStringLiteral("font"), QStringLiteral("font_size"), ust.font_size)) {
        zPoprawionymRozmiarem = ust;
        zPoprawionymRozmiarem.font_size = QStringLiteral("13");
        u = &zPoprawionymRozmiarem;
    }
    return drukuj_dwie_kopie(
        canvas, naFormularzu,
        [&](const KopiaPrzelewu& k, TParPrzel& par) {
            return ustaw_parametry_zus(k.schemat, par, m->T + k.dTop, m->L + k.dLeft, *u, error);
        },
        [&](const TParPrzel& par) { rysuj_przelew_zus(canvas, przelew, par, *u); },
        [&](const TParPrzel& par) { drukuj_dane_zus(canvas, przelew, par, *u); });
}

bool drukuj_przelewy_us(Canvas& canvas, const QList<TPrzelew>& przelewy, const TUstPrzelew& ust,
                        UkladPrzelewuZusUs uklad, QString* error)
{
    // One transfer per page with no serial offset, so the lambda ignores its double.
    // drukuj_przelew_us is handed the same error pointer for each transfer.
    return drukuj_na_stronach(canvas, int(przelewy.size()), 1, 0, [&](int i, double) {
        return drukuj_przelew_us(canvas, przelewy.at(i), ust, uklad, error);
    });
}

bool drukuj_przelewy_zus(Canvas& canvas, const QList<TPrzelew>& przelewy, const TUstPrzelew& ust,
                         UkladPrzelewuZusUs uklad, QString* error)
{
    // Same paging as the tax list; each transfer goes through drukuj_przelew_zus with the
    // unmodified ust, so the font-size check runs again for each one.
    return drukuj_na_stronach(canvas, int(przelewy.size()), 1, 0, [&](int i, double) {
        return drukuj_przelew_zus(canvas, przelewy.at(i), ust, uklad, error);
    });
}
