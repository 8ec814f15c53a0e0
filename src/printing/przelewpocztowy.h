// The postal form: the bank form with a confirmation stub ("Dowód/Pokwitowanie") on its left,
// a narrow receipt repeating the transfer's data as plain wrapped lines of pocztiloscznakow
// characters. Drawn whole on blank paper (two copies, one copy, or two transfers to a page) or
// overprinted, bank data and stub data, on a pre-printed form. The bank part is the bank form
// of przelewbankowy.h on the same layout record; the stub lies 56 mm left of the form's left.
#pragma once

#include <QList>
#include <QString>

class Canvas;
struct TParPrzel;
struct TPrzelew;
struct TUstPrzelew;

// The print choices that draw the postal form.
enum class UkladPrzelewuPocztowego {
    Wydruk2Kopie, // "Przelew wydruk 2 kopie z potwierdzeniem - na czystej kartce"
    Wydruk1Kopia, // "Przelew wydruk 1 kopia z potwierdzeniem - na czystej kartce"
    WydrukSeryjny, // "Przelew wydruk 1 kopia z potw. seryjny - na czystej kartce"
    Nadruk2Kopie, // "Przelew wydruk 2 kopie - z potwierdzeniem na formularzu"
};

// Distance between the two transfers of a serial page of postal forms (the bank form's is 106.5).
constexpr double OdstepSeryjnyPocztowy = 108;

// One copy on blank paper: the whole bank form with its data, the stub with its data, and the
// stub's vertical title tytul. iloscZnakow is the stub's line length.
void rysuj_przelew_pocztowy(Canvas& canvas, const TPrzelew& przelew, const TParPrzel& par, const QString& tytul,
                            int iloscZnakow);
// The stub without data: dashed outline, inner box with its bar and lines, captions, the
// postmark circle.
void rysuj_potwierdzenie(Canvas& canvas, const TParPrzel& par);
// The stub's data: recipient account, recipient, amount (when it is printed), payer, title, each
// cut every iloscZnakow characters into at most its own number of lines, never upper-cased.
void drukuj_dane_potwierdzenia(Canvas& canvas, const TPrzelew& przelew, const TParPrzel& par, int iloscZnakow);

// One transfer in a print choice, with the pocztowy_ margins, pocztiloscznakow, switches,
// typeface and colours of ust and the cell mode of its kratki setting. przesuniecie is the
// serial top offset (0 for the first transfer of a page, OdstepSeryjnyPocztowy for the second);
// the other choices ignore it. A margin, pocztiloscznakow, switch or font size that is not a
// number (or a margin or font size out of range): false, the message naming the setting in
// *error, and nothing drawn.
bool drukuj_przelew_pocztowy(Canvas& canvas, const TPrzelew& przelew, const TUstPrzelew& ust,
                             UkladPrzelewuPocztowego uklad, double przesuniecie = 0, QString* error = nullptr);

// A list of transfers: the serial choice puts two on a page, the others one; a new page between
// pages, none after the last. Stops at the first error.
bool drukuj_przelewy_pocztowe(Canvas& canvas, const QList<TPrzelew>& przelewy, const TUstPrzelew& ust,
                              UkladPrzelewuPocztowego uklad, QString* error = nullptr);
