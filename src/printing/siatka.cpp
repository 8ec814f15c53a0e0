/*
 * Draws the grid pieces of the forms as small rectangles on the canvas, placed from the cell
 * origin, cell size and colours in TParPrzel, with cell boundary i of a row at kratkaLeft +
 * i·kratkaWidth. Each function sets the pen and brush it needs and leaves them set, so later
 * drawing must set its own. On an amount row, rysuj_pola_wp must come after rysuj_przegrodki_kwoty
 * for its white boxes to hide the two marks.
 */
#include "siatka.h"

#include "canvas.h"
#include "parprzel.h"

#include <initializer_list>

namespace {

// przegrodka draws from x to x + 0.1, so a divider lies just right of boundary x rather than
// centred on it.
constexpr double SzerokoscPrzegrodki = 0.1;

void przegrodka(Canvas& canvas, double x, double top, double height)
{
    canvas.rectangle(x, top, x + SzerokoscPrzegrodki, top + height);
}

} // namespace

void rysuj_przegrodki(Canvas& canvas, const TParPrzel& par, int count, double top)
{
    rysuj_przegrodki(canvas, par, count, top, par.kratkaLeft);
}

void rysuj_przegrodki(Canvas& canvas, const TParPrzel& par, int count, double top, double x0)
{
    // A clear pen leaves no outline, so the divider is only the filled strip in kolorLinie.
    canvas.setPenStyle(PenStyle::Clear);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setBrushColor(par.kolorLinie);
    // Starting at i = 1 means nothing is drawn at x0 itself; count 25 gives 26 dividers at
    // boundaries 1 to 26, the inner boundaries of a 27-cell row.
    for (int i = 1; i <= count + 1; ++i)
        przegrodka(canvas, x0 + i * par.kratkaWidth, top, par.kratkaHeight);
}

namespace {

// Solid ticks in the line colour at the right edge of the given cells, on the row's bottom.
void rysuj_znaczniki(Canvas& canvas, const TParPrzel& par, double top, std::initializer_list<int> poKratkach)
{
    canvas.setPenStyle(PenStyle::Solid);
    canvas.setPenColor(par.kolorLinie);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setBrushColor(par.kolorLinie);
    for (int i : poKratkach) {
        // Each tick is centred on boundary i, always measured from kratkaLeft, and rises
        // krateczkaHeight from the row's bottom.
        const double x = par.kratkaLeft + i * par.kratkaWidth;
        canvas.rectangle(x - par.krateczkaWidth / 2, top + par.kratkaHeight - par.krateczkaHeight,
                         x + par.krateczkaWidth / 2, top + par.kratkaHeight);
    }
}

} // namespace

void rysuj_znaczniki_rachunku(Canvas& canvas, const TParPrzel& par, double top)
{
    // The account's groups: 2 check digits, then six groups of 4.
    rysuj_znaczniki(canvas, par, top, {2, 6, 10, 14, 18, 22});
}

void rysuj_znaczniki_decyzji(Canvas& canvas, const TParPrzel& par, double top)
{
    rysuj_znaczniki(canvas, par, top, {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27});
}

void rysuj_przegrodki_kwoty(Canvas& canvas, const TParPrzel& par, double top)
{
    canvas.setPenStyle(PenStyle::Clear);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setBrushColor(par.kolorLinie);
    // Boundaries 12 to 26 without 15 give 14 dividers, leaving cells 15 and 16 joined.
    for (int i = 12; i <= 26; ++i)
        if (i != 15)
            przegrodka(canvas, par.kratkaLeft + i * par.kratkaWidth, top, par.kratkaHeight);
    for (int i = 8; i <= 9; ++i) {
        const double x = par.kratkaLeft + i * par.kratkaWidth;
        // Boundaries 8 and 9 are the left edges of cells 9 and 10; each mark is inset 0.5 from
        // that edge, the top and the bottom.
        canvas.rectangle(x + 0.5, top + 0.5, x + 3, top + par.kratkaHeight - 0.5);
    }
}

void rysuj_pola_wp(Canvas& canvas, const TParPrzel& par, double top)
{
    canvas.setPenStyle(PenStyle::Solid);
    canvas.setPenColor(KolorBialy);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setBrushColor(KolorBialy);
    for (int i = 8; i <= 9; ++i) {
        const double x = par.kratkaLeft + i * par.kratkaWidth;
        // Spans x + 0.5 to x + 4 at the same height as the x + 3 mark of rysuj_przegrodki_kwoty,
        // so it covers the mark fully; the white pen hides the edge.
        canvas.rectangle(x + 0.5, top + 0.5, x + 4, top + par.kratkaHeight - 0.5);
        canvas.printXY(x + 1, top + 4, i == 8 ? QStringLiteral("W") : QStringLiteral("P"));
    }
}

void rysuj_przegrodki_oplaty(Canvas& canvas, const TParPrzel& par)
{
    canvas.setPenStyle(PenStyle::Clear);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setBrushColor(par.kolorTlo);
    for (int i = 1; i <= 3; ++i)
        przegrodka(canvas, par.oplataLeft + i * par.kratkaWidth, par.oplataTop, par.kratkaHeight);
}

void rysuj_narozniki(Canvas& canvas, const TParPrzel& par)
{
    canvas.setPenStyle(PenStyle::Solid);
    canvas.setPenColor(KolorCzarny);
    canvas.setPenWidth(8);
    // Marks sit 1 left of the panel, 1.5 right of its cell area and 2.4 above pieczecTop; only the
    // top-left, top-right and bottom-left corners get one.
    const double xl = par.tloLeft - 1;
    const double xr = par.tloLeft + par.tloKratekWidth + 1.5;
    const double yt = par.tloTop;
    const double yb = par.pieczecTop - 2.4;
    const double ramie = 7;

    canvas.moveTo(xl, yt);
    canvas.lineTo(xl + ramie, yt);
    canvas.moveTo(xl, yt);
    canvas.lineTo(xl, yt + ramie);

    canvas.moveTo(xr, yt);
    canvas.lineTo(xr - ramie, yt);
    canvas.moveTo(xr, yt);
    canvas.lineTo(xr, yt + ramie);

    canvas.moveTo(xl, yb);
    canvas.lineTo(xl + ramie, yb);
    canvas.moveTo(xl, yb);
    canvas.lineTo(xl, yb - ramie);

    // Restores width 1 for later drawing; style and colour stay solid black.
    canvas.setPenWidth(1);
}
