// The bank form "Polecenie przelewu/wpłata gotówkowa" for one transfer: the whole form on blank
// paper (wydruk) or only its data on a pre-printed form (nadruk), in the copy arrangements
// the print window offers. Also used by the ZUS transfers from 2018 and, with its stub, by the
// postal form.
#pragma once

#include <QList>
#include <QString>

#include <functional>

class Canvas;
struct TParPrzel;
struct TPrzelew;
struct TUstPrzelew;

// The print choices that draw the bank form.
enum class UkladPrzelewuBankowego {
    Wydruk2Kopie, // "Przelew wydruk 2 kopie - na czystej kartce "
    Nadruk2Kopie, // "Przelew nadruk 2 kopie - na formularzu"
    Wydruk4Kopie, // "Przelew wydruk 4 kopie - na czystej kartce" (landscape page)
    WydrukSeryjny, // "Przelew wydruk 1 kopia seryjny - na czystej kartce"
    NadrukSeryjny, // "Przelew nadruk 1 kopia - na formularzu - seryjny"
};

// Distance between the two transfers of a serial page of bank forms.
constexpr double OdstepSeryjnyBankowy = 106.5;

// One copy of the whole form with its data, drawn with a filled layout record.
void rysuj_przelew_bankowy(Canvas& canvas, const TPrzelew& przelew, const TParPrzel& par);
// The white boxes of the nine data rows.
void rysuj_biale_pola(Canvas& canvas, const TParPrzel& par);
// The row captions on white patches and the stamp-box caption.
void rysuj_etykiety_bankowe(Canvas& canvas, const TParPrzel& par);
// The data of one copy; on blank paper also "06" and the currency code.
void drukuj_dane_bankowe(Canvas& canvas, const TPrzelew& przelew, const TParPrzel& par);

// One transfer in a print choice, with the margins, switches, typeface and colours of ust and
// the cell mode of its kratki setting. przesuniecie is the serial top offset (0 for the first
// transfer of a page, OdstepSeryjnyBankowy for the second); the other choices ignore it.
// A margin, switch or font size that is not a number: false, the message naming the setting
// in *error, and nothing drawn.
bool drukuj_przelew_bankowy(Canvas& canvas, const TPrzelew& przelew, const TUstPrzelew& ust,
                            UkladPrzelewuBankowego uklad, double przesuniecie = 0, QString* error = nullptr);

// A list of transfers: the serial choices put two on a page, the others one; a new page
// between pages, none after the last. Stops at the first error.
bool drukuj_przelewy_bankowe(Canvas& canvas, const QList<TPrzelew>& przelewy, const TUstPrzelew& ust,
                             UkladPrzelewuBankowego uklad, QString* error = nullptr);

// The paging of list prints: count items, naStronie (1 or 2) to a page, the second item of a
// page drawn at the top offset odstep. rysuj(index, offset) draws one item and may fail,
// which ends the print. A new page between pages, none after the last.
bool drukuj_na_stronach(Canvas& canvas, int count, int naStronie, double odstep,
                        const std::function<bool(int index, double offset)>& rysuj);
