// The layout of one payment form: every length in millimetres from the page margins, the
// colours of its colour set and the switches of the print settings. The builders fill it from
// the form's top-left corner (T, L) and the settings; the renderers only read it.
#pragma once

#include "domain/records.h" // Colour

#include <QString>

struct TUstPrzelew;

// A box in mm. In TParPrzel::tloWaluta the field width holds the right edge (an x), not a width.
struct TPozycja {
    double top = 0;
    double left = 0;
    double width = 0;
    double heigth = 0;
};

struct TParPrzel {
    double globalMarginTop = 0; // top-left corner of the outer frame
    double globalMarginLeft = 0;
    double marginesStronyLeft = 0;
    double marginesStronyTop = 0;
    double krateczkaWidth = 0; // group tick of an account row
    double krateczkaHeight = 0;
    double kreseczkaWidth = 0;
    double kreseczkaHeight = 0;
    double kratkaWidth = 0; // one character cell
    double kratkaHeight = 0;
    double kratkaLeft = 0; // left edge of the first cell
    double kratkaAllWidth = 0;
    double kratkaAllEndWidth = 0; // right end of a 27-cell row
    double tloTop = 0; // the coloured panel
    double tloLeft = 0;
    double tloKratekWidth = 0;
    double tloKratekHeight = 0;
    double calyPrzelewWidth = 0; // outer frame
    double calyPrzelewHeight = 0;

    // Row tops.
    double topOdb = 0;
    double topOdbCd = 0;
    double topRachOdb = 0;
    double topKwota = 0;
    double topRachZlec = 0;
    double topZlec = 0;
    double topZlecCd = 0;
    double topTytulem = 0;
    double topTytulemCd = 0;

    TPozycja tloWaluta;

    double pieczecTop = 0, pieczecLeft = 0, pieczecWidth = 0, pieczecHeight = 0;
    double pieczecBankuTop = 0, pieczecBankuLeft = 0, pieczecBankuWidth = 0, pieczecBankuHeight = 0;
    double pieczecBankuKolkoTop = 0, pieczecBankuKolkoLeft = 0, pieczecBankuKolkoWidth = 0, pieczecBankuKolkoHeight = 0;
    double dataPrzelewuTop = 0, dataPrzelewuLeft = 0;
    double oplataTop = 0, oplataLeft = 0, oplataWidth = 0, oplataHeight = 0;
    double symbolPrzelewuTop = 0, symbolPrzelewuLeft = 0, symbolPrzelewuWidth = 0, symbolPrzelewuHeight = 0;

    // Confirmation stub of the postal form (bank layout only).
    double pocztowyLeft = 0, pocztowyTop = 0;
    double pocztowyTloLeft = 0, pocztowyTloTop = 0, pocztowyTloWidth = 0, pocztowyTloHeight = 0;

    Colour kolorTlo = 0;
    Colour kolorLinie = 0;
    Colour kolorFont = 0;
    Colour kolorFontTlo = 0;
    Colour kolorFontNapisZus = 0;
    Colour kolorFontNapisPodatki = 0;

    QString tekstPionowyPrawaStrona; // vertical copy label at the right edge
    int parametrDrukujPodpisy = 0;
    int parametrWielkieLitery = 0;
    int parametrDrukujWKratkach = 0; // 0 free text, 1 one character per cell
    int parametrWydrukNadruk = 0; // 0 blank paper, 1 overprint
    int parametrNapisZus = 0;
    int parametrNapisPodatki = 0;
    int parametrPionoweNapisy = 0;
    int parametrDrukujKwote = 1;
    int parametrDrukujDate = 1;

    QString fontName; // typeface and size of the data texts
    int fontSize = 0; // points; 0 while the record is cleared
    bool fontBold = false;
};

// The cleared record: lengths, colours, switches 0, no typeface; amount and date switched on.
void zeruj_parametry(TParPrzel& par);

// The bank and postal layout for colour set schemat (0 red = set 1, 1 grey = set 2, any other
// value leaves the colours alone) with the form's corner at (T, L), switches, typeface and
// colours from the settings. parametrDrukujWKratkach, parametrWydrukNadruk,
// parametrDrukujPodpisy and tekstPionowyPrawaStrona keep the caller's values.
// False, with the message naming the setting in *error and par unchanged, when
// zus_napis_zus, us_napis_podatki, pionowe_napisy or font_size is not a whole number, or the
// font size is not one a form can hold.
bool ustaw_parametry_bankowe(int schemat, TParPrzel& par, double T, double L, const TUstPrzelew& ust,
                             QString* error = nullptr);
// The ZUS and tax layout; the same settings plus the two lettering colours.
bool ustaw_parametry_zus_us(int schemat, TParPrzel& par, double T, double L, const TUstPrzelew& ust,
                            QString* error = nullptr);
// The ZUS layout on a cleared record, so the ZUS form always prints its rows in free mode.
bool ustaw_parametry_zus(int schemat, TParPrzel& par, double T, double L, const TUstPrzelew& ust,
                         QString* error = nullptr);
