/*
 * Prints the postal transfer form: each copy is the bank form with a stub drawn over its left
 * side, either whole on blank paper or only as data on a pre-printed form. kopie gives each print
 * choice its copies, and drukuj_przelew_pocztowy turns them into filled layout records through
 * uklad_kopii_bankowej before drawing anything. rysuj_przelew_pocztowy draws one blank-paper copy:
 * bank form, stub, stub data, title. drukuj_przelewy_pocztowe pages a list through
 * drukuj_na_stronach.
 */
#include "przelewpocztowy.h"

#include "canvas.h"
#include "napisy.h"
#include "parprzel.h"
#include "przelewbankowy.h"
#include "ustprzelew.h"

#include "domain/records.h"

#include <vector>

namespace {

// One copy: the bank part's layout (colour set, offset, label) and the stub's. On blank paper
// both are one layout; the overprint puts the stub's data 2 mm further right than the bank
// part's, as the pre-printed form has them.
struct KopiaPocztowa {
    KopiaPrzelewu bank;
    double dLeftPotwierdzenia;
    QString tytul; // the stub's vertical title
};

// Each entry is the bank part's colour set, top and left offsets and label, then the stub's left
// offset and title. s is the serial top offset, used only by WydrukSeryjny. The single copy sits
// at 56 mm where the others use 59. A value outside the four choices gives no copies, so nothing
// is drawn and the print still succeeds.
std::vector<KopiaPocztowa> kopie(UkladPrzelewuPocztowego uklad, double s)
{
    const QString bankOdbiorcy = QStringLiteral("Odcinek dla banku odbiorcy");
    const QString bankZleceniodawcy = QStringLiteral("Odcinek dla banku zleceniodawcy");
    const QString dlaOdbiorcy = QStringLiteral("Dowód/Pokwitowanie dla Odbiorcy");
    const QString dlaZleceniodawcy = QStringLiteral("Dowód/Pokwitowanie dla Zleceniodawcy");
    switch (uklad) {
    case UkladPrzelewuPocztowego::Wydruk2Kopie:
        // 108 mm apart, where the bank form's copies are 106.5 apart.
        return {{{0, 0, 59, bankOdbiorcy}, 59, dlaOdbiorcy}, {{1, 108, 59, bankZleceniodawcy}, 59, dlaZleceniodawcy}};
    case UkladPrzelewuPocztowego::Wydruk1Kopia:
        return {{{0, 0, 56, bankOdbiorcy}, 56, dlaOdbiorcy}};
    case UkladPrzelewuPocztowego::WydrukSeryjny:
        return {{{0, s, 59, {}}, 59, dlaOdbiorcy}};
    case UkladPrzelewuPocztowego::Nadruk2Kopie:
        return {{{0, 0, 57, {}}, 59, {}}, {{1, 106, 57, {}}, 59, {}}};
    }
    return {};
}

// One copy's two filled layout records. The stub's record is a copy of the bank part's unless
// their left offsets differ.
struct UkladyKopii {
    TParPrzel bank;
    TParPrzel potwierdzenie;
    QString tytul;
};

} // namespace

// Draws the stub inside the pocztowyTlo rectangle: its outline, a band in the line colour at 7.3–9
// mm, dividers at 16, 33 and 41 mm, the captions, a dotted line with "opłata", and the date-stamp
// circle.
void rysuj_potwierdzenie(Canvas& canvas, const TParPrzel& par)
{
    const double sx = par.pocztowyTloLeft;
    const double sy = par.pocztowyTloTop;
    const double w = par.pocztowyTloWidth;

    // The dashed cut line, drawn over the bank form's left edge: it ends 1 mm inside the form.
    ustaw_pioro(canvas, KolorCzarny, PenStyle::Dash);
    ustaw_pedzel(canvas, KolorBialy);
    // The white brush fills this 57 mm strip, so it covers the bank form's lines under it before
    // the stub is drawn. The brush stays white for the outline below.
    canvas.rectangle(par.pocztowyLeft, par.pocztowyTop, par.pocztowyLeft + 57, par.pocztowyTop + par.calyPrzelewHeight);

    ustaw_pioro(canvas, par.kolorLinie);
    canvas.rectangle(sx, sy, sx + w, sy + par.pocztowyTloHeight);
    ustaw_pedzel(canvas, par.kolorLinie);
    canvas.rectangle(sx, sy + 7.3, sx + w, sy + 9);
    for (double y : {16.0, 33.0, 41.0}) {
        canvas.moveTo(sx, sy + y);
        canvas.lineTo(sx + w, sy + y);
    }

    struct Etykieta {
        const char* tekst;
        double x;
        double y;
        double w;
    };
    const Etykieta etykiety[] = {
        {"Nr rachunku odbiorcy", 15, 0, 24},
        {"Nr rachunku odbiorcy c.d.", 15, 9.5, 24},
        {"Odbiorca", 0.5, 19, 44},
        {"Kwota", 0.5, 36, 44},
        {"Zleceniodawca", 0.5, 45, 44},
        {"Tytułem", 0.5, 60, 44},
    };
    for (const Etykieta& e : etykiety)
        rysuj_etykiete_z_latka(canvas, par, QString::fromUtf8(e.tekst), sx + e.x, sy + e.y, e.w);
    drukuj_etykiete(canvas, QString(46, u'.'), par, sx + 21, sy + 96);
    drukuj_etykiete(canvas, QStringLiteral("opłata"), par, sx + 32, sy + 100);

    // A dashed circle, 16 mm across and filled white, with its caption 86.5 mm down inside it.
    ustaw_pioro(canvas, par.kolorLinie, PenStyle::Dash);
    ustaw_pedzel(canvas, KolorBialy);
    canvas.ellipse(sx, sy + 79, sx + 16, sy + 95);
    drukuj_etykiete(canvas, QStringLiteral("stempel  dzienny"), par, sx + 0.5, sy + 86.5);
}

// The stub's data in its fields, each field starting 1 mm inside the stub's left edge. Name and
// address are joined by one space, as are the title and its continuation. The amount and currency
// appear only when drukuj_kwote is 1.
void drukuj_dane_potwierdzenia(Canvas& canvas, const TPrzelew& p, const TParPrzel& par, int iloscZnakow)
{
    const double x = par.pocztowyTloLeft + 1;
    const double sy = par.pocztowyTloTop;
    // The account's second line falls into the "c.d." field 8 mm lower.
    drukuj_tekst_w_wierszach(canvas, p.dost_konto, 2, 8, par, sy + 6, x, iloscZnakow);
    drukuj_tekst_w_wierszach(canvas, p.dost_nazwa + u' ' + p.dost_adres, 3, 4, par, sy + 22, x, iloscZnakow);
    if (p.drukuj_kwote == 1)
        drukuj_tekst_w_wierszach(canvas, p.kwota_na_wydruk + u' ' + p.waluta, 1, 4, par, sy + 39, x, iloscZnakow);
    drukuj_tekst_w_wierszach(canvas, p.my_nazwa + u' ' + p.my_adres, 3, 4, par, sy + 49, x, iloscZnakow);
    drukuj_tekst_w_wierszach(canvas, p.tytulem + u' ' + p.tytulemcd, 3, 4, par, sy + 63, x, iloscZnakow);
}

// The order matters: the page corner is set first, then the stub is drawn over the finished bank
// form, and its data goes on top. The vertical title runs upwards from 63 mm down the stub, 4 mm
// from its left, and only when the vertical-text switch is 1.
void rysuj_przelew_pocztowy(Canvas& canvas, const TPrzelew& przelew, const TParPrzel& par, const QString& tytul,
                            int iloscZnakow)
{
    ustaw_strone_formularza(canvas);
    rysuj_przelew_bankowy(canvas, przelew, par);
    rysuj_potwierdzenie(canvas, par);
    drukuj_dane_potwierdzenia(canvas, przelew, par, iloscZnakow);
    if (par.parametrPionoweNapisy == 1)
        napis_pionowy(canvas, par, par.pocztowyLeft + 4, par.pocztowyTop + 63, tytul);
}

// The margin pair is read from the overprint settings or the blank-paper settings, depending on
// the choice. Then the stub's character count is read. Either one failing returns false with the
// message and draws nothing.
bool drukuj_przelew_pocztowy(Canvas& canvas, const TPrzelew& przelew, const TUstPrzelew& ust,
                             UkladPrzelewuPocztowego uklad, double przesuniecie, QString* error)
{
    const bool naFormularzu = uklad == UkladPrzelewuPocztowego::Nadruk2Kopie;
    const auto m = marginesy_formularza(QStringLiteral("pocztowy"),
                                        naFormularzu ? ust.pocztowy_nadruk_top : ust.pocztowy_wydruk_top,
                                        naFormularzu ? ust.pocztowy_nadruk_left : ust.pocztowy_wydruk_left,
                                        naFormularzu, error);
    if (!m)
        return false;
    const auto iloscZnakow = liczba_calkowita(QStringLiteral("opcje_wydrukow"), QStringLiteral("pocztiloscznakow"),
                                              ust.pocztiloscznakow, error);
    if (!iloscZnakow)
        return false;

    // Every copy's layouts first, so a bad setting stops the print before anything is drawn.
    std::vector<UkladyKopii> uklady;
    for (const KopiaPocztowa& k : kopie(uklad, przesuniecie)) {
        UkladyKopii u;
        u.tytul = k.tytul;
        if (!uklad_kopii_bankowej(u.bank, k.bank, m->T, m->L, naFormularzu, ust, error))
            return false;
        // On blank paper both offsets are 59, so the stub reuses the bank record. In Nadruk2Kopie
        // the bank part is at 57 and the stub at 59, so the stub gets its own record 2 mm further
        // right.
        if (k.dLeftPotwierdzenia == k.bank.dLeft) {
            u.potwierdzenie = u.bank;
        } else {
            KopiaPrzelewu stub = k.bank;
            stub.dLeft = k.dLeftPotwierdzenia;
            if (!uklad_kopii_bankowej(u.potwierdzenie, stub, m->T, m->L, naFormularzu, ust, error))
                return false;
        }
        uklady.push_back(u);
    }

    for (const UkladyKopii& u : uklady) {
        // An overprint sets the page corner itself for each copy. On blank paper
        // rysuj_przelew_pocztowy does it.
        if (naFormularzu) {
            ustaw_strone_formularza(canvas);
            drukuj_dane_bankowe(canvas, przelew, u.bank);
            drukuj_dane_potwierdzenia(canvas, przelew, u.potwierdzenie, *iloscZnakow);
        } else {
            rysuj_przelew_pocztowy(canvas, przelew, u.bank, u.tytul, *iloscZnakow);
        }
    }
    return true;
}

// The serial choice puts two transfers on a page, the second at OdstepSeryjnyPocztowy. The others
// put one on each page. The first transfer that fails ends the print, and error holds its message.
bool drukuj_przelewy_pocztowe(Canvas& canvas, const QList<TPrzelew>& przelewy, const TUstPrzelew& ust,
                              UkladPrzelewuPocztowego uklad, QString* error)
{
    const bool seryjny = uklad == UkladPrzelewuPocztowego::WydrukSeryjny;
    return drukuj_na_stronach(canvas, int(przelewy.size()), seryjny ? 2 : 1, OdstepSeryjnyPocztowy,
                              [&](int i, double offset) {
                                  return drukuj_przelew_pocztowy(canvas, przelewy.at(i), ust, uklad, offset, error);
                              });
}
