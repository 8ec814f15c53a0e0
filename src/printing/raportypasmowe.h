// The band reports of the print window: the collective payment order ("Zbiorcze polecenie
// przelewu") and the statement of transfers ("Zestawienie operacji"). A small band layout on
// the page canvas: header bands, one band per row, footer bands, stacked in the region of the
// base report project rpt/projekt_bazowy.rav, with "Strona n z m" on every page. Lengths are in
// inches as the reports were designed; the canvas gets millimetres.
#pragma once

#include "domain/records.h"

#include <QDate>
#include <QList>
#include <QMarginsF>
#include <QString>

class Canvas;
class ProgramFolder;
struct CanvasFont;

// What the reports take from the base project: its page "Report1.Page1", the left edge of its
// region "Region1", the default typeface and the default height of a row band.
struct ProjektRaportu {
    double szerokoscStrony = 8.27; // inches
    double wysokoscStrony = 11.69;
    double lewaRegionu = 0.5; // from the page's left edge
    QString czcionka = QStringLiteral("Arial");
    double rozmiarCzcionki = 9; // points
    double wysokoscWiersza = 0.2;
};

// Program folder + rpt/projekt_bazowy.rav.
QString sciezka_projektu_bazowego(const ProgramFolder& folder);

// Reads a project file (JSON: pages by name with their size and regions). A file without the
// page gives "Nie utworzono odpowiedniej strony!", one without the region "Brak odpowiedniego
// regionu!"; a file that cannot be read or parsed says so with its path.
bool wczytaj_projekt_raportu(const QString& plik, ProjektRaportu* projekt, QString* blad);

// One column of the statement. Lengths in inches; cLeft counts from the region's left edge.
struct TReportColumn {
    QString cCaption;
    double cWidth = 0;
    double cLeft = 0;
    QString FieldName;
    int cAlignment = 1; // 0 centred, 1 left, 2 right
};

// The columns of the statement, set 1 ("Zestawienie operacji") or 2 ("... wersja 2"); both
// 7.23 inches wide. Anything else gives no columns.
QList<TReportColumn> kolumny_zestawienia(int zestaw);

// The page margins of a band report: the printer's unprintable margins, at least half an inch.
QMarginsF marginesy_raportu(const QMarginsF& niedrukowalneCale);

// The collective order (both halves "A" and "D") of the rows, paged onto the canvas.
void drukuj_zbiorowke(Canvas& canvas, const ProjektRaportu& projekt, const QMarginsF& niedrukowalneCale,
                      const QList<TPrzelew>& wiersze, const TParZbiorowka& par);
// The statement with column set 1 or 2; `dzis` is the date it says it was made on.
void drukuj_zestawienie(Canvas& canvas, const ProjektRaportu& projekt, const QMarginsF& niedrukowalneCale,
                        int zestaw, const QList<TPrzelew>& wiersze, const TParZbiorowka& par,
                        const QDate& dzis = QDate::currentDate());

// Width of a text in a canvas font, in inches (how the reports justify their texts).
double szerokosc_tekstu_cale(const CanvasFont& font, const QString& tekst);
