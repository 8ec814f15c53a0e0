// The typefaces the forms name ("Arial", "Arial CE", "Times New Roman CE", "Courier NEW",
// "ARIAL BLACK", or whatever the user picked) resolved to installed fonts. The Windows names
// map to the metric-compatible Liberation families, so texts keep their width in millimetres.
#pragma once

#include <QFont>
#include <QString>

// The font for a form text: name without a trailing " CE" and without regard to case;
// Arial, Times New Roman and Courier New become Liberation Sans, Serif and Mono, "Arial
// Black" Liberation Sans at its heaviest weight; other names are used as given.
// Also registers the substitutions below on first use.
QFont czcionka_formularza(const QString& nazwa, double punkty, bool pogrubiona);

// Registers QFont substitutions for the Windows names, so a QFont made anywhere else with
// "Arial CE" or "Times New Roman CE" finds the Liberation family too. Safe to call again.
void zarejestruj_zamienniki_czcionek();
