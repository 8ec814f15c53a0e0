// The grid primitives the form drawings are assembled from: cell dividers, the group ticks of
// an account row, the amount row's dividers and its "W"/"P" boxes, the fee-box dividers and
// the corner marks. A divider is a filled rectangle 0.1 mm wide and one row high.
#pragma once

class Canvas;
struct TParPrzel;

// count + 1 dividers in the line colour at x0 + i·kw, i = 1 .. count + 1, x0 = kratkaLeft when
// not given. A 27-cell row takes count 25, a 26-cell row count 24.
void rysuj_przegrodki(Canvas& canvas, const TParPrzel& par, int count, double top);
void rysuj_przegrodki(Canvas& canvas, const TParPrzel& par, int count, double top, double x0);
// The ticks after digits 2, 6, 10, 14, 18 and 22 of a 26-digit account.
void rysuj_znaczniki_rachunku(Canvas& canvas, const TParPrzel& par, double top);
// The ticks after cells 12 to 27 of the ZUS form's title-cd row (the decision number).
void rysuj_znaczniki_decyzji(Canvas& canvas, const TParPrzel& par, double top);
// The amount row: dividers between cells 12 .. 27 except before cell 16, and two filled
// marks in cells 9 and 10 (covered later by the "W"/"P" boxes).
void rysuj_przegrodki_kwoty(Canvas& canvas, const TParPrzel& par, double top);
// White "W" and "P" boxes in cells 9 and 10 of the row, letters in the current font.
void rysuj_pola_wp(Canvas& canvas, const TParPrzel& par, double top);
// Three dividers in the background colour: the fee box shows four cells.
void rysuj_przegrodki_oplaty(Canvas& canvas, const TParPrzel& par);
// Three black L-shaped corner marks with 7 mm arms (thick pen), around the panel.
void rysuj_narozniki(Canvas& canvas, const TParPrzel& par);
