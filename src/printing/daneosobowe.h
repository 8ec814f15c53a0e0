// The personal data report ("Raport danych osobowych"): one contractor's identification data,
// when and by whom it was entered and changed, where it came from and the two consents, as a
// plain two-column table on one page, in millimetres.
#pragma once

#include <QString>

class Canvas;
struct TPrzKth;

// Text size of the report: the size a new print job's canvas had on the old engine.
constexpr double RozmiarTekstuDanychOsobowych = 10;

// One page's table for the contractor; nothing else is drawn (no new page).
void drukuj_dane_osobowe(Canvas& canvas, const TPrzKth& kontrahent);

// A text of the report: "Arial " at the report's size, black, bold on or off, with its baseline at
// (x, y); bold is off afterwards.
void drukuj_tekst_arial(Canvas& canvas, const QString& tekst, bool pogrubiony, double x, double y);
