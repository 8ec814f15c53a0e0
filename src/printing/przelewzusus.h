// The social insurance form (ZUS, payments up to 2017) and the tax/customs form (US): variants
// of the bank form with identification fields in their title rows, drawn whole on blank paper
// (wydruk) or overprinted on pre-printed forms (nadruk), two copies each. Built from the bank
// form's steps (przelewbankowy.h) and the grid primitives; only their own rows, lettering,
// captions and data are drawn here. ZUS payments from 2018 go on the bank form.
#pragma once

#include <QList>
#include <QString>

class Canvas;
struct TParPrzel;
struct TPrzelew;
struct TUstPrzelew;

// The print choices of both forms.
enum class UkladPrzelewuZusUs {
    Wydruk2Kopie, // "Przelew ZUS - wydruk 2 kopie", "Przelew US - wydruk 2 kopie"
    Nadruk2Kopie, // "Przelew ZUS nadruk 2 kopie - na formularzu", "Przelew US nadruk 2 kopie - na formularzu"
};

// Tax form. One copy with its data, drawn with a filled tax layout.
void rysuj_przelew_us(Canvas& canvas, const TPrzelew& przelew, const TParPrzel& par);
// The white row boxes, the title row split into cells 1-14, 16 and 20-26; with
// pedzelWypelniony false only their outlines (drawn again over the big lettering).
void rysuj_biale_pola_us(Canvas& canvas, const TParPrzel& par, bool pedzelWypelniony = true);
// The thick dividers between the identifier, its type and the period parts of the title rows.
void rysuj_grube_przegrodki_us(Canvas& canvas, const TParPrzel& par);
// The data of one copy; on blank paper also "07" and the currency code.
void drukuj_dane_us(Canvas& canvas, const TPrzelew& przelew, const TParPrzel& par);

// ZUS form. One copy with its data, drawn with a filled ZUS layout; ust gives the
// zus_poddruk_mmrrrr guide switch.
void rysuj_przelew_zus(Canvas& canvas, const TPrzelew& przelew, const TParPrzel& par, const TUstPrzelew& ust);
// The white boxes of the ZUS rows (no recipient name rows); outlines only when
// pedzelWypelniony is false.
void rysuj_biale_pola_zus(Canvas& canvas, const TParPrzel& par, bool pedzelWypelniony = true);
// The data of one copy; on blank paper also the guide letters, "00", the X, the currency and
// the ZUS account in full.
void drukuj_dane_zus(Canvas& canvas, const TPrzelew& przelew, const TParPrzel& par, const TUstPrzelew& ust);

// One transfer in a print choice: two copies, red at the margins of ust (us_/zus_ wydruk or
// nadruk), grey 106.5 mm below; overprints take no horizontal offset. The tax form prints its
// rows as kratki says; the ZUS form always free, and a font size that is not a number gives
// it 13 points. A margin (or, on the tax form, the font size or a switch) that is not a number,
// or a margin or font size out of range: false, the message naming the setting in *error, and
// nothing drawn.
bool drukuj_przelew_us(Canvas& canvas, const TPrzelew& przelew, const TUstPrzelew& ust, UkladPrzelewuZusUs uklad,
                       QString* error = nullptr);
bool drukuj_przelew_zus(Canvas& canvas, const TPrzelew& przelew, const TUstPrzelew& ust, UkladPrzelewuZusUs uklad,
                        QString* error = nullptr);

// Lists: one transfer per page, a new page between two, none after the last. Stops at the
// first error.
bool drukuj_przelewy_us(Canvas& canvas, const QList<TPrzelew>& przelewy, const TUstPrzelew& ust,
                        UkladPrzelewuZusUs uklad, QString* error = nullptr);
bool drukuj_przelewy_zus(Canvas& canvas, const QList<TPrzelew>& przelewy, const TUstPrzelew& ust,
                         UkladPrzelewuZusUs uklad, QString* error = nullptr);
