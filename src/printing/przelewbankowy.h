// The bank form "Polecenie przelewu/wpłata gotówkowa" for one transfer: the whole form on blank
// paper (wydruk) or only its data on a pre-printed form (nadruk), in the copy arrangements
// the print window offers. Also used by the ZUS transfers from 2018 and, with its stub, by the
// postal form.
#pragma once

#include "canvas.h"
#include "kodqr.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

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
// included, in black (the pale line colours read badly on black-and-white printers), in the
// white corner below the panel right of the bank stamp: 0.5 mm below the panel, centred between
// the stamp and the frame, ending 1 mm above the frame's bottom. Where strona (the page in the
// forms' coordinates, strona_formularza, less any copy drawn over this one's bottom) cuts that
// corner the code moves within it, up to 0.2 mm below the panel, and, down to
// najmniejszy_bok_kodu_qr, gets smaller; a code that still does not fit is left out. The
// square, or nullopt when there is none.
constexpr double BokKoduQrBankowego = 18.5;
std::optional<QRectF> miejsce_kodu_qr_bankowego(const TParPrzel& par, const KodQr& kod, const QRectF& strona);
// Draws the code where miejsce_kodu_qr_bankowego puts it; false when it is left out.
bool rysuj_kod_qr_bankowy(Canvas& canvas, const KodQr& kod, const TParPrzel& par, const QRectF& strona);

// The transfer's payment QR code on the copies of a layout: none on overprints (a pre-printed
// form has no room kept for it), with the setting off, without a Polish account number, or for
// an amount the code cannot hold (kwota_poza_kodem_qr).
std::optional<KodQr> kod_qr_przelewu(const TPrzelew& przelew, const TUstPrzelew& ust, UkladPrzelewuBankowego uklad);
// Whether the layout and settings would give the transfer a code but its amount keeps it off.
bool kod_qr_pominiety_dla_kwoty(const TPrzelew& przelew, const TUstPrzelew& ust, UkladPrzelewuBankowego uklad);

// The paper a layout is drawn on when the device does not say: A4, landscape for the 4 copies.
QSizeF strona_ukladu(UkladPrzelewuBankowego uklad);
// The corner the forms count from: ustaw_strone_formularza puts it this far from the device's.
constexpr double MarginesStronyFormularza = 0.1;
// A page of the device's size (mm) in the coordinates the forms are drawn in.
QRectF strona_formularza(const QSizeF& strona);

// The four copies of "wydruk 4 kopie" side by side in two rows take 295.2 × 210.5 mm, more than
// A4 landscape: at the margins a new program folder gets (top 4, left 20) they ran off its right
// and bottom. They keep the margins (T, L) where the block fits the page; along a side where it
// does not, the block is centred on the page, and on a page not tall enough the rows close up
// from 105 mm to as little as 104 mm so that the block fits with 0.2 mm to spare at the edges.
// strona as above.
struct BlokCzterechKopii {
    double T;
    double L;
    double odstep; // from the top of the upper row to the top of the lower one
};
BlokCzterechKopii blok_czterech_kopii(double T, double L, const QRectF& strona);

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
// (kod_qr_przelewu) where the page leaves room for it. przesuniecie is the serial top offset
// (0 for the first transfer of a page, OdstepSeryjnyBankowy for the second); the other choices
// ignore it. strona is the device's page in mm (an empty size: strona_ukladu).
// A margin, switch or font size that is not a number or out of range: false, the message
// naming the setting in *error, and nothing drawn.
bool drukuj_przelew_bankowy(Canvas& canvas, const TPrzelew& przelew, const TUstPrzelew& ust,
                            UkladPrzelewuBankowego uklad, double przesuniecie = 0, QString* error = nullptr,
                            const QSizeF& strona = {});

// A list of transfers: the serial choices put two on a page, the others one; a new page
// between pages, none after the last. Stops at the first error.
bool drukuj_przelewy_bankowe(Canvas& canvas, const QList<TPrzelew>& przelewy, const TUstPrzelew& ust,
                             UkladPrzelewuBankowego uklad, QString* error = nullptr, const QSizeF& strona = {});

// The paging of list prints: count items, naStronie (1 or 2) to a page, the second item of a
// page drawn at the top offset odstep. rysuj(index, offset) draws one item and may fail,
// which ends the print. A new page between pages, none after the last.
bool drukuj_na_stronach(Canvas& canvas, int count, int naStronie, double odstep,
                        const std::function<bool(int index, double offset)>& rysuj);
