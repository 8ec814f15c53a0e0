/*
 * Prints the bank and postal transfer form. drukuj_przelewy_bankowe hands each transfer to
 * drukuj_przelew_bankowy through drukuj_na_stronach, which puts one or two transfers on a page.
 * For each transfer the margins are read and a page is picked, the 4-copy block is fitted to that
 * page, and every copy's TParPrzel is built by uklad_kopii_bankowej before anything is drawn. On
 * overprint only the data texts are printed. On blank paper rysuj_przelew_bankowy draws the whole
 * form in a fixed order, and the QR code goes into the corner right of the bank stamp. ustaw_pioro
 * and ustaw_pedzel always set colour and style together.
 */
#include "przelewbankowy.h"

#include "canvas.h"
#include "kodqr.h"
#include "napisy.h"
#include "parprzel.h"
#include "siatka.h"
#include "ustprzelew.h"

#include "domain/mpp.h"
#include "domain/records.h"
#include "domain/slownie.h"
#include "domain/texthelpers.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

void prostokat(Canvas& canvas, double left, double top, double width, double height)
{
    canvas.rectangle(left, top, left + width, top + height);
}

// The 4 copies' block: two forms wide less the 1.2 mm the right pair overlaps the left one,
// two forms high less the rows' overlap.
constexpr double SzerokoscCzterechKopii = 147 + 148.2;
constexpr double WysokoscFormularza = 105.5;
// A landscape A4 page is 210 mm high, and 105 + 105.5 = 210.5 mm does not fit inside its edges, so
// blok_czterech_kopii shrinks this gap to what fits, but not below NajmniejszyOdstepRzedow.
constexpr double OdstepRzedowCzterechKopii = 105;
// The upper copies' stamp boxes end 2 mm above this; their codes shrink a little to keep clear.
constexpr double NajmniejszyOdstepRzedow = 104;
// Room left at the paper's edge when the block is moved, so its frame lines print whole.
constexpr double ZapasStrony = 0.2;

// The white corner of the QR code: its room below the panel and above the frame's bottom, and
// how close it may come to the panel, or to a copy drawn over this one's bottom, when moved.
constexpr double OdstepKoduOdPanelu = 0.5;
constexpr double NajmniejszyOdstepKoduOdPanelu = 0.2;
constexpr double OdstepKoduOdDolu = 1;
constexpr double OdstepKoduOdBokow = 0.5;
constexpr double OdstepKoduOdSasiada = 0.25;

// Where a block of length dlugosc starting at poczatek goes on a page side from od to do_: where
// it is when it fits, otherwise centred.
double na_stronie(double poczatek, double dlugosc, double od, double do_)
{
    // A 295.2 mm block at 5 mm on a side from 0 to 297 would end at 300.2, so it moves to 0.9 mm,
    // leaving 0.9 mm on each side. A block longer than the side is centred too and overhangs both
    // ends equally.
    if (poczatek >= od && poczatek + dlugosc <= do_)
        return poczatek;
    return od + (do_ - od - dlugosc) / 2;
}

// The page, less what a copy starting below par's top but above its bottom (the 4 copies' lower
// row) takes of it.
QRectF miejsce_na_kod(const TParPrzel& par, const std::vector<TParPrzel>& uklady, const QRectF& strona)
{
    QRectF miejsce = strona;
    const double prawa = par.globalMarginLeft + par.calyPrzelewWidth;
    for (const TParPrzel& inna : uklady) {
        // The comparison is strict, so the copy itself and copies in the same row never count. In
        // the 4 copies with a 104.1 mm gap, the lower row starts inside the upper form's 105.5 mm,
        // so the upper code may reach only 103.85 mm down. The 2 copies are 106.5 mm apart and do
        // not touch.
        const bool ponizej = inna.globalMarginTop > par.globalMarginTop
            && inna.globalMarginTop < par.globalMarginTop + par.calyPrzelewHeight;
        const bool obok =
            inna.globalMarginLeft < prawa && inna.globalMarginLeft + inna.calyPrzelewWidth > par.globalMarginLeft;
        if (ponizej && obok)
            miejsce.setBottom(std::min(miejsce.bottom(), inna.globalMarginTop - OdstepKoduOdSasiada));
    }
    return miejsce;
}

std::vector<KopiaPrzelewu> kopie(UkladPrzelewuBankowego uklad, double s, double odstep4)
{
    const QString dlaZleceniodawcy = QStringLiteral("Odcinek dla zleceniodawcy");
    const QString dlaOdbiorcy = QStringLiteral("Odcinek dla odbiorcy");
    // Each entry is {colour set, top offset, left offset, right-hand label}; the payer's copies
    // use set 0 and the payee's copies set 1.
    switch (uklad) {
    case UkladPrzelewuBankowego::Wydruk2Kopie:
        return dwie_kopie(false);
    case UkladPrzelewuBankowego::Nadruk2Kopie:
        return dwie_kopie(true, 56);
    case UkladPrzelewuBankowego::Wydruk4Kopie:
        // The right column starts at 147 mm, inside the left forms' 148.2 mm width, so their
        // frames overlap by 1.2 mm.
        return {{0, 0, 0, dlaZleceniodawcy},
                {1, odstep4, 0, dlaOdbiorcy},
                {0, 0, 147, dlaZleceniodawcy},
                {1, odstep4, 147, dlaOdbiorcy}};
    // Serial layouts draw one copy per call, shifted down by s, the offset on the page that
    // drukuj_na_stronach passes in.
    case UkladPrzelewuBankowego::WydrukSeryjny:
        return {{0, s, 0, {}}};
    case UkladPrzelewuBankowego::NadrukSeryjny:
        return {{0, s, 56, {}}};
    }
    // For a value the switch does not list there are no copies, so nothing is drawn and the print
    // still returns true.
    return {};
}

bool nadruk(UkladPrzelewuBankowego uklad)
{
    return uklad == UkladPrzelewuBankowego::Nadruk2Kopie || uklad == UkladPrzelewuBankowego::NadrukSeryjny;
}

} // namespace

void napis_pionowy(Canvas& canvas, const TParPrzel& par, double x, double y, const QString& tekst)
{
    canvas.setFont(QStringLiteral("Arial CE"), 8);
    canvas.setFontColor(par.kolorLinie);
    // The rotation goes back to 0 so later texts print level; the position moves to (x, y) even
    // when the text is empty.
    canvas.setFontRotation(90);
    canvas.gotoXY(x, y);
    if (!tekst.isEmpty())
        canvas.print(tekst);
    canvas.setFontRotation(0);
}

void ustaw_pioro(Canvas& canvas, Colour kolor, PenStyle styl)
{
    canvas.setPenColor(kolor);
    canvas.setPenStyle(styl);
}

void ustaw_pedzel(Canvas& canvas, Colour kolor, BrushStyle styl)
{
    canvas.setBrushColor(kolor);
    canvas.setBrushStyle(styl);
}

std::vector<KopiaPrzelewu> dwie_kopie(bool naFormularzu, double dLeft)
{
    if (naFormularzu)
        return {{0, 0, dLeft, {}}, {1, 106.5, dLeft, {}}};
    return {{0, 0, dLeft, QStringLiteral("Odcinek dla zleceniodawcy")},
            {1, 106.5, dLeft, QStringLiteral("Odcinek dla odbiorcy")}};
}

void ustaw_strone_formularza(Canvas& canvas)
{
    canvas.setMarginLeft(MarginesStronyFormularza);
    canvas.setMarginTop(MarginesStronyFormularza);
    canvas.setTopOfPage();
    canvas.home();
}

void rysuj_ramke_i_tlo(Canvas& canvas, const TParPrzel& par)
{
    ustaw_strone_formularza(canvas);
    // The frame goes first, in black with a white fill, then the panel over it in the layout's
    // colours; every later step draws on top of both.
    canvas.setPenWidth(1);
    ustaw_pioro(canvas, KolorCzarny);
    ustaw_pedzel(canvas, KolorBialy);
    prostokat(canvas, par.globalMarginLeft, par.globalMarginTop, par.calyPrzelewWidth, par.calyPrzelewHeight);
    ustaw_pioro(canvas, par.kolorLinie);
    ustaw_pedzel(canvas, par.kolorTlo);
    prostokat(canvas, par.tloLeft, par.tloTop, par.tloKratekWidth, par.tloKratekHeight);
}

void rysuj_przegrodki_rachunkow_i_zleceniodawcy(Canvas& canvas, const TParPrzel& par)
{
    rysuj_przegrodki(canvas, par, 24, par.topRachOdb);
    rysuj_znaczniki_rachunku(canvas, par, par.topRachOdb);
    rysuj_przegrodki_kwoty(canvas, par, par.topKwota);
    rysuj_przegrodki(canvas, par, 24, par.topRachZlec);
    rysuj_znaczniki_rachunku(canvas, par, par.topRachZlec);
    rysuj_przegrodki(canvas, par, 25, par.topZlec);
    rysuj_przegrodki(canvas, par, 25, par.topZlecCd);
}

void rysuj_elementy_stale(Canvas& canvas, const TParPrzel& par)
{
    const double kw = par.kratkaWidth;
    const double h = par.kratkaHeight;

    // The panel's outline again, over the row boxes.
    ustaw_pioro(canvas, par.kolorLinie);
    // The clear brush draws only the outline, so the white rows painted earlier stay visible.
    ustaw_pedzel(canvas, par.kolorTlo, BrushStyle::Clear);
    prostokat(canvas, par.tloLeft, par.tloTop, par.tloKratekWidth, par.tloKratekHeight);

    // Stamp, fee and symbol boxes; the dashed circle of the bank stamp.
    ustaw_pioro(canvas, par.kolorLinie);
    ustaw_pedzel(canvas, KolorBialy);
    prostokat(canvas, par.pieczecLeft, par.pieczecTop, par.pieczecWidth, par.pieczecHeight);
    prostokat(canvas, par.pieczecBankuLeft, par.pieczecBankuTop, par.pieczecBankuWidth, par.pieczecBankuHeight);
    prostokat(canvas, par.oplataLeft, par.oplataTop, par.oplataWidth, par.oplataHeight);
    prostokat(canvas, par.symbolPrzelewuLeft, par.symbolPrzelewuTop, par.symbolPrzelewuWidth,
              par.symbolPrzelewuHeight);
    ustaw_pioro(canvas, par.kolorLinie, PenStyle::Dash);
    canvas.ellipse(par.pieczecBankuKolkoLeft, par.pieczecBankuKolkoTop,
                   par.pieczecBankuKolkoLeft + par.pieczecBankuKolkoWidth,
                   par.pieczecBankuKolkoTop + par.pieczecBankuKolkoHeight);

    // Vertical title on the left, copy label on the right.
    napis_pionowy(canvas, par, par.tloLeft - 2, par.tloTop + 63, QStringLiteral(" Polecenie przelewu/wpłata gotówkowa"));
    if (par.parametrPionoweNapisy == 1)
        napis_pionowy(canvas, par, par.tloLeft + par.tloKratekWidth + 4, par.tloTop + 58, par.tekstPionowyPrawaStrona);

    // The amount row: background left of the currency and between currency and amount.
    ustaw_pioro(canvas, par.kolorTlo);
    ustaw_pedzel(canvas, par.kolorTlo);
    // With 5 mm cells the amount row is white from tloLeft + 50.2 on. These two patches paint
    // 35–55 mm and 70–75 mm back in the panel colour, pen included, so only the currency cells at
    // 55–70 mm and the amount from 75 mm stay white.
    canvas.rectangle(par.tloWaluta.left, par.tloWaluta.top, par.tloWaluta.width,
                     par.tloWaluta.top + par.tloWaluta.heigth);
    canvas.rectangle(par.tloLeft + 14 * kw, par.topKwota, par.tloLeft + 15 * kw, par.topKwota + h);

    rysuj_pola_wp(canvas, par, par.topKwota);
    rysuj_przegrodki_oplaty(canvas, par);
}

void rysuj_etykiete_z_latka(Canvas& canvas, const TParPrzel& par, const QString& tekst, double x, double top, double w)
{
    ustaw_pioro(canvas, KolorBialy, PenStyle::Clear);
    ustaw_pedzel(canvas, KolorBialy);
    // A 2 mm white patch ends at the row top, drawn with a clear pen, so the caption printed 0.2
    // mm above that top reads on white over the coloured panel.
    canvas.rectangle(x, top - 2, x + w, top);
    drukuj_etykiete(canvas, tekst, par, x, top);
}

void rysuj_podpis_pieczeci(Canvas& canvas, const TParPrzel& par)
{
    drukuj_etykiete(canvas, QStringLiteral("pieczęć, data i podpis(y) zleceniodawcy"), par, par.tloLeft + 13,
                    par.pieczecTop + par.pieczecHeight - 1);
}

void rysuj_grube_ramki(Canvas& canvas, const TParPrzel& par)
{
    const double kw = par.kratkaWidth;
    const double h = par.kratkaHeight;
    ustaw_pioro(canvas, par.kolorLinie);
    // The pen is 8 wide for the recipient's account frame and the amount frame only, then back to
    // 1. The clear brush leaves the cells inside visible.
    canvas.setPenWidth(8);
    ustaw_pedzel(canvas, par.kolorTlo, BrushStyle::Clear);
    // The account frame ends half a millimetre past the 26th cell; the amount frame spans cells 16
    // to 27.
    canvas.rectangle(par.tloLeft, par.topRachOdb - 2, par.tloLeft + par.tloKratekWidth - kw + 0.5,
                     par.topRachOdb + h + 0.4);
    canvas.rectangle(par.tloLeft + 15 * kw, par.topKwota - 3, par.tloLeft + 27 * kw, par.topKwota + h + 0.4);
    canvas.setPenWidth(1);
}

void rysuj_biale_pola(Canvas& canvas, const TParPrzel& par)
{
    ustaw_pioro(canvas, par.kolorLinie);
    ustaw_pedzel(canvas, KolorBialy);
    const double kw = par.kratkaWidth;
    const double h = par.kratkaHeight;
    for (double top : {par.topOdb, par.topOdbCd, par.topZlec, par.topZlecCd, par.topTytulem, par.topTytulemCd})
        canvas.rectangle(par.kratkaLeft, top, par.kratkaAllEndWidth, top + h);
    // The account rows stop one cell short of the 27-cell rows, and the amount row's white box
    // starts at the 11th cell.
    for (double top : {par.topRachOdb, par.topRachZlec})
        canvas.rectangle(par.kratkaLeft, top, par.kratkaAllEndWidth - kw, top + h);
    canvas.rectangle(par.kratkaLeft + 10 * kw, par.topKwota, par.kratkaAllEndWidth, par.topKwota + h);
}

void rysuj_etykiety_bankowe(Canvas& canvas, const TParPrzel& par)
{
    struct Etykieta {
        QString tekst;
        double top;
        double x;
        double w;
    };
    const double kw = par.kratkaWidth;
    const double x = par.kratkaLeft + 0.2;
    // Each caption gets a white patch w mm wide; the currency caption sits over cell 12 of the
    // amount row and the amount caption over cell 16.
    const Etykieta etykiety[] = {
        {QStringLiteral("nazwa  odbiorcy"), par.topOdb, x, 20},
        {QStringLiteral("nazwa  odbiorcy cd."), par.topOdbCd, x, 28},
        {QStringLiteral("nr. rachunku  odbiorcy"), par.topRachOdb, x, 28},
        {QStringLiteral("waluta"), par.topKwota, x + 11 * kw, 10},
        {QStringLiteral("kwota"), par.topKwota, x + 15 * kw, 10},
        {QStringLiteral("nr rachunku  zleceniodawcy(przelew)/kwota słownie(wpłata)"), par.topRachZlec, x, 75},
        {QStringLiteral("nazwa  zleceniodawcy"), par.topZlec, x, 28},
        {QStringLiteral("nazwa  zleceniodawcy cd"), par.topZlecCd, x, 28},
        {QStringLiteral("tytułem"), par.topTytulem, x, 28},
        {QStringLiteral("tytułem  cd."), par.topTytulemCd, x, 28},
    };
    for (const Etykieta& e : etykiety)
        rysuj_etykiete_z_latka(canvas, par, e.tekst, e.x, e.top, e.w);
    // uklad_kopii_bankowej sets this switch to 0, so every blank-paper copy built by
    // drukuj_przelew_bankowy gets the stamp caption.
    if (par.parametrDrukujPodpisy == 0)
        rysuj_podpis_pieczeci(canvas, par);
}

void rysuj_przelew_bankowy(Canvas& canvas, const TPrzelew& przelew, const TParPrzel& par)
{
    // The order gives the form its look: white rows before their cell dividers, then the panel
    // outline and the amount patches over the rows, then the captions with their patches, then the
    // thick frames over those patches, and the data texts last, so nothing covers them.
    rysuj_ramke_i_tlo(canvas, par);

    // Data rows and their cells.
    rysuj_biale_pola(canvas, par);
    rysuj_przegrodki(canvas, par, 25, par.topOdb);
    rysuj_przegrodki(canvas, par, 25, par.topOdbCd);
    rysuj_przegrodki_rachunkow_i_zleceniodawcy(canvas, par);
    rysuj_przegrodki(canvas, par, 25, par.topTytulem);
    rysuj_przegrodki(canvas, par, 25, par.topTytulemCd);

    rysuj_elementy_stale(canvas, par);
    rysuj_etykiety_bankowe(canvas, par);
    rysuj_grube_ramki(canvas, par);
    rysuj_narozniki(canvas, par);
    drukuj_dane_bankowe(canvas, przelew, par);
}

void drukuj_dane_bankowe(Canvas& canvas, const TPrzelew& przelew, const TParPrzel& par)
{
    const double kw = par.kratkaWidth;
    const int tryb = par.parametrDrukujWKratkach;
    // Mode 2 puts only the account numbers into cells; the other rows are free text.
    const int trybRzedu = tryb == 2 ? 0 : tryb;
    const int trybKonta = tryb == 2 ? 1 : tryb;
    // Accounts go through tylko_cyfry only in modes 1 and 2, the modes that put them in cells. A
    // mode other than 0, 1 or 2 reaches drukuj_napis unchanged, and it prints nothing for such a
    // mode.
    auto konto = [&](const QString& k) { return tryb == 1 || tryb == 2 ? tylko_cyfry(k) : k; };

    TParNapisy stale;
    stale.fontName = QStringLiteral("Arial");
    stale.fontSize = 13;
    stale.fontBold = true;
    stale.fontColor = KolorCzarny;

    // The symbol and the currency are printed only on blank paper, in the fixed bold 13-point
    // Arial; with kratkaWidth 5 the symbol starts 2 mm inside its box at tloLeft + 125.
    if (par.parametrWydrukNadruk == 0) {
        TParNapisy symbol = stale;
        symbol.DrukujWKratkach = 0;
        symbol.maxDlaLuzem = 54;
        symbol.startLeft = par.tloLeft + 25 * kw + 2;
        symbol.startTop = par.tloTop + 77;
        drukuj_napis(canvas, QStringLiteral("06"), par, symbol);

        TParNapisy waluta = stale;
        waluta.DrukujWKratkach = 1;
        waluta.maxDlaKratek = 3;
        waluta.startLeft = par.tloLeft + 11 * kw;
        waluta.startTop = par.topKwota;
        drukuj_napis(canvas, przelew.waluta, par, waluta);
    }

    // Only a transfer (0) or a deposit (1) gets the cross. On overprint it takes the layout's
    // typeface, size and line colour, and stays bold.
    if (przelew.p_w == 0 || przelew.p_w == 1) {
        TParNapisy x = stale;
        if (par.parametrWydrukNadruk != 0) {
            x.fontName = par.fontName;
            x.fontSize = par.fontSize;
            x.fontColor = par.kolorLinie;
        }
        x.DrukujWKratkach = 1;
        x.maxDlaKratek = 27;
        x.maxDlaLuzem = 100;
        // As the form always had it: the transfer's mark in the ninth cell, the deposit's in the tenth.
        x.startLeft = par.tloLeft + (przelew.p_w == 0 ? 8 : 9) * kw;
        x.startTop = par.topKwota;
        drukuj_napis(canvas, QStringLiteral("X"), par, x);
    }

    TParNapisy wiersz;
    wiersz.fontName = par.fontName;
    wiersz.fontSize = par.fontSize;
    wiersz.fontBold = false;
    wiersz.fontColor = KolorCzarny;
    wiersz.maxDlaKratek = 27;
    wiersz.maxDlaLuzem = 100;
    auto drukuj = [&](const QString& tekst, double left, double top, int mode) {
        TParNapisy n = wiersz;
        n.startLeft = left;
        n.startTop = top;
        n.DrukujWKratkach = mode;
        drukuj_napis(canvas, tekst, par, n);
    };

    drukuj(przelew.dost_nazwa, par.tloLeft, par.topOdb, trybRzedu);
    drukuj(przelew.dost_adres, par.tloLeft, par.topOdbCd, trybRzedu);
    drukuj(konto(przelew.dost_konto_na_wydruk), par.tloLeft, par.topRachOdb, trybKonta);

    // With the amount printed, the row below it holds the payer's account for a transfer or the
    // amount in words for a deposit, as its caption says. Without the amount, a transfer still
    // gets the account and a deposit leaves the row empty.
    if (przelew.drukuj_kwote == 1) {
        drukuj(przelew.kwota_na_wydruk, par.tloLeft + 15 * kw, par.topKwota, trybRzedu);
        if (przelew.p_w == 0)
            drukuj(konto(przelew.my_konto_na_wydruk), par.tloLeft, par.topRachZlec, trybKonta);
        else if (przelew.p_w == 1)
            drukuj(kwota_cyframi_slownie(przelew.waluta == u"PLN" ? 0 : 2, przelew.kwota_money), par.tloLeft,
                   par.topRachZlec, trybRzedu);
    } else if (przelew.p_w == 0) {
        drukuj(konto(przelew.my_konto_na_wydruk), par.tloLeft, par.topRachZlec, trybKonta);
    }

    drukuj(przelew.my_nazwa, par.tloLeft, par.topZlec, trybRzedu);
    drukuj(przelew.my_adres, par.tloLeft, par.topZlecCd, trybRzedu);
    if (przelew.mpp) {
        // The bank's title lines are 35 characters; a row of cells holds 27. What does not fit
        // the two rows is left off.
        const QStringList kawalki = kawalki_tytulu(tytul_mpp(przelew), 2, trybRzedu == 1 ? 27 : 35);
        // value gives an empty string for a missing piece, so a short title leaves the second row
        // blank.
        drukuj(kawalki.value(0), par.tloLeft, par.topTytulem, trybRzedu);
        drukuj(kawalki.value(1), par.tloLeft, par.topTytulemCd, trybRzedu);
    } else {
        drukuj(przelew.tytulem, par.tloLeft, par.topTytulem, trybRzedu);
        drukuj(przelew.tytulemcd, par.tloLeft, par.topTytulemCd, trybRzedu);
    }

    if (przelew.drukuj_date == 1)
        drukuj(przelew.data.date().toString(QStringLiteral("yyyy-MM-dd")), par.dataPrzelewuLeft,
               par.dataPrzelewuTop, 0);
}

bool drukuj_przelew_bankowy(Canvas& canvas, const TPrzelew& przelew, const TUstPrzelew& ust,
                            UkladPrzelewuBankowego uklad, double przesuniecie, QString* error, const QSizeF& strona)
{
    const bool naFormularzu = nadruk(uklad);
    // Overprint and blank paper keep separate margins in the settings; a margin that cannot be
    // read ends the print before anything is drawn.
    const auto m = marginesy_formularza(QStringLiteral("bankowy"),
                                        naFormularzu ? ust.bankowy_nadruk_top : ust.bankowy_wydruk_top,
                                        naFormularzu ? ust.bankowy_nadruk_left : ust.bankowy_wydruk_left, naFormularzu,
                                        error);
    if (!m)
        return false;

    const QRectF naStronie = strona_formularza(strona.isEmpty() ? strona_ukladu(uklad) : strona);
    double T = m->T;
    double L = m->L;
    double odstep4 = OdstepRzedowCzterechKopii;
    // Only the 4 copies are moved. Their corner from the settings stays when the block fits the
    // page; otherwise the block is centred, and the row gap may shrink.
    if (uklad == UkladPrzelewuBankowego::Wydruk4Kopie) {
        const BlokCzterechKopii blok = blok_czterech_kopii(T, L, naStronie);
        T = blok.T;
        L = blok.L;
        odstep4 = blok.odstep;
    }

    // Every copy's layout first, so a bad setting stops the print before anything is drawn.
    std::vector<TParPrzel> uklady;
    for (const KopiaPrzelewu& k : kopie(uklad, przesuniecie, odstep4)) {
        TParPrzel par;
        if (!uklad_kopii_bankowej(par, k, T, L, naFormularzu, ust, error))
            return false;
        uklady.push_back(par);
    }

    // The code is encoded once per transfer and shared by all its copies; nullopt leaves every
    // copy without a code.
    const std::optional<KodQr> kod = kod_qr_przelewu(przelew, ust, uklad);
    for (const TParPrzel& par : uklady) {
        // On a pre-printed form only the data are printed, after the canvas origin is reset for
        // each copy. On blank paper each form is drawn whole and then gets the code within the
        // room that miejsce_na_kod leaves.
        if (naFormularzu) {
            ustaw_strone_formularza(canvas);
            drukuj_dane_bankowe(canvas, przelew, par);
        } else {
            rysuj_przelew_bankowy(canvas, przelew, par);
            if (kod)
                rysuj_kod_qr_bankowy(canvas, *kod, par, miejsce_na_kod(par, uklady, naStronie));
        }
    }
    return true;
}

std::optional<KodQr> kod_qr_przelewu(const TPrzelew& przelew, const TUstPrzelew& ust, UkladPrzelewuBankowego uklad)
{
    // There is no code on overprint, when the settings switch it off, when the printed amount is
    // too large for its field, or when the text is empty or does not fit a symbol.
    if (nadruk(uklad) || !kod_qr_wlaczony(ust) || kwota_poza_kodem_qr(przelew))
        return std::nullopt;
    return zakoduj_kod_qr(tresc_kodu_qr(przelew));
}

bool kod_qr_pominiety_dla_kwoty(const TPrzelew& przelew, const TUstPrzelew& ust, UkladPrzelewuBankowego uklad)
{
    // True only when the amount alone stops a code: the conditions of kod_qr_przelewu with a
    // non-empty text, so an empty text never counts as skipped for the amount.
    return !nadruk(uklad) && kod_qr_wlaczony(ust) && kwota_poza_kodem_qr(przelew)
        && !tresc_kodu_qr(przelew).isEmpty();
}

std::optional<QRectF> miejsce_kodu_qr_bankowego(const TParPrzel& par, const KodQr& kod, const QRectF& strona)
{
    const double odLewej = par.pieczecBankuLeft + par.pieczecBankuWidth;
    const double doPrawej = par.globalMarginLeft + par.calyPrzelewWidth;
    const double panel = par.tloTop + par.tloKratekHeight;
    const double top = panel + OdstepKoduOdPanelu;
    // Worked for the bank table: the corner runs from L + 122.1 to L + 147.7 across (25.6 mm) and
    // from T + 85.7 to T + 104.5 down (18.8 mm), before the page and any lower copy trim it.
    const QRectF rog = QRectF(QPointF(odLewej + OdstepKoduOdBokow, panel + NajmniejszyOdstepKoduOdPanelu),
                              QPointF(doPrawej - OdstepKoduOdBokow,
                                      par.globalMarginTop + par.calyPrzelewHeight - OdstepKoduOdDolu))
                           .intersected(strona);
    const double bok = std::min({BokKoduQrBankowego, rog.width(), rog.height()});
    // A 25-module symbol with its 4-module quiet zones needs (25 + 8) · 0.33 = 10.89 mm. A smaller
    // corner gives no code rather than modules too small to read.
    if (rog.isEmpty() || bok < najmniejszy_bok_kodu_qr(kod))
        return std::nullopt;
    // The code is centred between the stamp and the frame's right edge and placed 0.5 mm below the
    // panel, and the clamps pull it back inside the corner. In the upper row of the 4 copies the
    // corner ends 0.65 mm higher, at T + 103.85, so the code shrinks by that much when the corner
    // is the limit.
    const double x = std::clamp((odLewej + doPrawej - bok) / 2, rog.left(), rog.right() - bok);
    const double y = std::clamp(top, rog.top(), rog.bottom() - bok);
    return QRectF(x, y, bok, bok);
}

bool rysuj_kod_qr_bankowy(Canvas& canvas, const KodQr& kod, const TParPrzel& par, const QRectF& strona)
{
    const std::optional<QRectF> q = miejsce_kodu_qr_bankowego(par, kod, strona);
    if (!q)
        return false;
    rysuj_kod_qr(canvas, kod, q->left(), q->top(), q->width(), KolorCzarny);
    return true;
}

QSizeF strona_ukladu(UkladPrzelewuBankowego uklad)
{
    const QSizeF a4(210, 297);
    // The 4 copies need landscape A4, 297 by 210 mm; every other layout uses portrait.
    return uklad == UkladPrzelewuBankowego::Wydruk4Kopie ? a4.transposed() : a4;
}

QRectF strona_formularza(const QSizeF& strona)
{
    return QRectF(QPointF(-MarginesStronyFormularza, -MarginesStronyFormularza), strona);
}

BlokCzterechKopii blok_czterech_kopii(double T, double L, const QRectF& strona)
{
    const QRectF wnetrze = strona.adjusted(ZapasStrony, ZapasStrony, -ZapasStrony, -ZapasStrony);
    // On landscape A4 the inner height is 210 - 0.4 = 209.6 mm, which leaves 104.1 mm for the gap
    // after one form's 105.5 mm; the clamp keeps the gap between 104 and 105. na_stronie then
    // places the block on the full page, so a block that has to move ends up 0.2 mm from both top
    // and bottom.
    const double odstep = std::clamp(wnetrze.height() - WysokoscFormularza, NajmniejszyOdstepRzedow,
                                     OdstepRzedowCzterechKopii);
    return {na_stronie(T, odstep + WysokoscFormularza, strona.top(), strona.bottom()),
            na_stronie(L, SzerokoscCzterechKopii, strona.left(), strona.right()), odstep};
}

std::optional<MarginesyFormularza> marginesy_formularza(const QString& forma, const QString& top, const QString& left,
                                                        bool naFormularzu, QString* error)
{
    // The setting's name, such as bankowy_wydruk_top, is built from forma, the kind and the side,
    // and handed to margines with its text; top is checked before left.
    const QString rodzaj = naFormularzu ? QStringLiteral("_nadruk_") : QStringLiteral("_wydruk_");
    const auto T = margines(forma + rodzaj + QStringLiteral("top"), top, error);
    if (!T)
        return std::nullopt;
    const auto L = margines(forma + rodzaj + QStringLiteral("left"), left, error);
    if (!L)
        return std::nullopt;
    return MarginesyFormularza{*T, *L};
}

bool uklad_kopii_bankowej(TParPrzel& par, const KopiaPrzelewu& k, double T, double L, bool naFormularzu,
                          const TUstPrzelew& ust, QString* error)
{
    // ustaw_parametry_bankowe leaves these four fields alone, so they are set here before it runs;
    // the copy's offsets move the corner it builds from.
    par.parametrDrukujWKratkach = tryb_kratek(ust);
    par.parametrWydrukNadruk = naFormularzu ? 1 : 0;
    par.parametrDrukujPodpisy = 0;
    par.tekstPionowyPrawaStrona = k.etykieta;
    return ustaw_parametry_bankowe(k.schemat, par, T + k.dTop, L + k.dLeft, ust, error);
}

bool drukuj_na_stronach(Canvas& canvas, int count, int naStronie, double odstep,
                        const std::function<bool(int index, double offset)>& rysuj)
{
    // miejsce counts the transfers already on the page. With count 5 and naStronie 2 the offsets
    // run 0, odstep, new page, 0, odstep, new page, 0. No page follows the last transfer, and the
    // first false stops the run.
    int miejsce = 0;
    for (int i = 0; i < count; ++i) {
        if (!rysuj(i, miejsce * odstep))
            return false;
        if (i == count - 1)
            break;
        if (miejsce + 1 >= naStronie) {
            canvas.newPage();
            miejsce = 0;
        } else {
            ++miejsce;
        }
    }
    return true;
}

bool drukuj_przelewy_bankowe(Canvas& canvas, const QList<TPrzelew>& przelewy, const TUstPrzelew& ust,
                             UkladPrzelewuBankowego uklad, QString* error, const QSizeF& strona)
{
    const bool seryjny = uklad == UkladPrzelewuBankowego::WydrukSeryjny || uklad == UkladPrzelewuBankowego::NadrukSeryjny;
    // Serial layouts fit two transfers on a page, the second shifted down by OdstepSeryjnyBankowy.
    // Every other layout gives each transfer a page of its own, so its offset is always 0.
    return drukuj_na_stronach(canvas, int(przelewy.size()), seryjny ? 2 : 1, OdstepSeryjnyBankowy,
                              [&](int i, double offset) {
                                  return drukuj_przelew_bankowy(canvas, przelewy.at(i), ust, uklad, offset, error,
                                                                strona);
                              });
}
