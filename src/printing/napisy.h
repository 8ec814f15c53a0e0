// The text printer of the forms: a value written freely from the start of its field or one
// character per cell, captions, and the line wrapper of the postal confirmation stub.
#pragma once

#include "domain/records.h" // TParNapisy

#include <QString>

class Canvas;
struct TParPrzel;

// Left and top 0, "Times New Roman" 12 points, not bold, black, free mode, both limits 0
// (a limit of 0 prints nothing, so callers set both).
void zeruj_napis(TParNapisy& napis);

// The trimmed text cut to max characters when the trimmed text is longer; otherwise the text
// as given, blanks included.
QString skroc_tekst(const QString& text, int max);

// One value: font and colour from napis; upper case of the trimmed text when the layout says
// so; baseline startTop + 4.4. Free mode (DrukujWKratkach 0) from startLeft + 1 cut to
// maxDlaLuzem; cell mode (1) one character per cell from startLeft + 1.4, cut to maxDlaKratek;
// any other mode prints nothing. Bold is off afterwards.
void drukuj_napis(Canvas& canvas, const QString& text, const TParPrzel& par, const TParNapisy& napis);
// The same, but in cell mode only cells 1, 2 and 21 are printed (the pre-printed ZUS account
// carries the rest).
void drukuj_napis_w_wybranych_kratkach(Canvas& canvas, const QString& text, const TParPrzel& par,
                                       const TParNapisy& napis);

// A form caption: "Arial" 5 points in the layout's caption colour at (x + 0.5, y - 0.2).
void drukuj_etykiete(Canvas& canvas, const QString& text, const TParPrzel& par, double x, double y);
// One stub line in black at (x + 0.5, y - 0.2), in the current font.
void drukuj_linie(Canvas& canvas, const QString& line, double x, double y);
// The stub wrapper: "Times New Roman CE" 9 points, black; the trimmed text hard-cut every
// per_line characters (no regard to words); the first max_lines pieces, piece k at y + k·step.
void drukuj_tekst_w_wierszach(Canvas& canvas, const QString& text, int max_lines, double step,
                              const TParPrzel& par, double y, double x, int per_line);
