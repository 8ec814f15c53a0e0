// The bank form "Polecenie przelewu/wpłata gotówkowa" for one transfer: the whole form on blank
// paper (wydruk) or only its data on a pre-printed form (nadruk), in the copy arrangements
// the print window offers. Also used by the ZUS transfers from 2018 and, with its stub, by the
// postal form.
#pragma once

#include "canvas.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

struct KodQr;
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

// One copy of a form on the page: colour set (0 red, 1 grey), offset from the margins (T, L)
// and the vertical label at its right edge.
struct KopiaPrzelewu {
    int schemat;
    double dTop;
    double dLeft;
    QString etykieta;
};

// The two copies of the "2 kopie" prints: the red one at the margins, the grey one 106.5 mm
// below; on blank paper labelled "Odcinek dla zleceniodawcy" and "Odcinek dla odbiorcy",
// overprints unlabelled. dLeft moves both to the right.
std::vector<KopiaPrzelewu> dwie_kopie(bool naFormularzu, double dLeft = 0);

// One copy of the whole form with its data, drawn with a filled layout record.
void rysuj_przelew_bankowy(Canvas& canvas, const TPrzelew& przelew, const TParPrzel& par);
// The white boxes of the nine data rows.
void rysuj_biale_pola(Canvas& canvas, const TParPrzel& par);
// The row captions on white patches and the stamp-box caption.
void rysuj_etykiety_bankowe(Canvas& canvas, const TParPrzel& par);
// The data of one copy; on blank paper also "06" and the currency code. A split payment's
// title takes the place of the title and its continuation.
void drukuj_dane_bankowe(Canvas& canvas, const TPrzelew& przelew, const TParPrzel& par);

// The payment QR code of a copy on blank paper: a square of BokKoduQrBankowego mm, quiet zone
// included, in the line colour, in the white corner below the panel right of the bank stamp:
// 0.5 mm below the panel, centred between the stamp and the frame. The corner is 20 mm high,
// and on the 4-copy page the copy below begins 0.5 mm above its bottom.
constexpr double BokKoduQrBankowego = 18.5;
void rysuj_kod_qr_bankowy(Canvas& canvas, const KodQr& kod, const TParPrzel& par);

// The steps of the blank form the ZUS, tax and postal forms repeat with their own layouts.
void ustaw_pioro(Canvas& canvas, Colour kolor, PenStyle styl = PenStyle::Solid);
void ustaw_pedzel(Canvas& canvas, Colour kolor, BrushStyle styl = BrushStyle::Solid);
// Page margins 0.1 mm left and top, top of the page: where every copy, drawn or overprinted,
// counts from.
void ustaw_strone_formularza(Canvas& canvas);
// The page margins, the outer frame and the coloured panel.
void rysuj_ramke_i_tlo(Canvas& canvas, const TParPrzel& par);
// The dividers and account ticks of the rows from the recipient account to the payer name cd.
void rysuj_przegrodki_rachunkow_i_zleceniodawcy(Canvas& canvas, const TParPrzel& par);
// The panel outline over the row boxes; the payer stamp, bank stamp, fee and symbol boxes and
// the dashed circle of the bank stamp; the vertical title and copy label; the background
// left of the currency and between currency and amount; the "W"/"P" boxes; the fee dividers.
void rysuj_elementy_stale(Canvas& canvas, const TParPrzel& par);
// A caption on its white patch, w wide and 2 mm high, just above the row's top.
void rysuj_etykiete_z_latka(Canvas& canvas, const TParPrzel& par, const QString& tekst, double x, double top, double w);
// The caption at the bottom of the payer's stamp box.
void rysuj_podpis_pieczeci(Canvas& canvas, const TParPrzel& par);
// The thick frames around the recipient account and the amount.
void rysuj_grube_ramki(Canvas& canvas, const TParPrzel& par);
// A vertical text running upwards from (x, y): "Arial CE" 8 points in the line colour; the
// rotation is 0 again afterwards.
void napis_pionowy(Canvas& canvas, const TParPrzel& par, double x, double y, const QString& tekst);

// A form's margin pair from the settings: <forma>_wydruk_top/left on blank paper,
// <forma>_nadruk_top/left on overprints. A value that is not a number or moves the form off
// the page: nullopt and the message naming the setting in *error.
struct MarginesyFormularza {
    double T;
    double L;
};
std::optional<MarginesyFormularza> marginesy_formularza(const QString& forma, const QString& top, const QString& left,
                                                        bool naFormularzu, QString* error = nullptr);

// The bank layout of copy k at the margins (T, L): its colour set, place and label, the cell
// mode of kratki, blank paper or overprint, the stamp caption of the blank form. False, with
// the message in *error, when a switch or the font size is not a number (or the font size is
// one no form can hold).
bool uklad_kopii_bankowej(TParPrzel& par, const KopiaPrzelewu& k, double T, double L, bool naFormularzu,
                          const TUstPrzelew& ust, QString* error = nullptr);

// One transfer in a print choice, with the margins, switches, typeface and colours of ust and
// the cell mode of its kratki setting; on blank paper each copy also gets the payment QR code
// when the settings ask for it and the transfer has one. przesuniecie is the serial top offset
// (0 for the first transfer of a page, OdstepSeryjnyBankowy for the second); the other choices
// ignore it.
// A margin, switch or font size that is not a number or out of range: false, the message
// naming the setting in *error, and nothing drawn.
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
