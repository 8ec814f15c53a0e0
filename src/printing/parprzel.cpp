/*
 * Turns the print settings into a TParPrzel for one form. A builder first reads and checks every
 * switch through przelaczniki, so a bad setting returns false before the record changes.
 * ustaw_wymiary then places the frame, panel, rows and boxes from the corner (T, L) using one of
 * two tables of offsets. ustaw_ustawienia copies the switches and the typeface, and zestaw_kolorow
 * picks colour set 1 or 2. The bank builder adds the postal stub, the ZUS/tax builder adds the two
 * lettering colours, and ustaw_parametry_zus runs the latter on a cleared record.
 */
#include "parprzel.h"

#include "ustprzelew.h"

#include <optional>

namespace {

// The lengths in which the bank and the ZUS/tax forms differ.
struct Wymiary {
    double kratkaHeight;
    double tloTop, tloLeft; // from T and L
    double calyPrzelewWidth;
    // Offsets of the rows below the panel top, in the same order as the pointers in ustaw_wymiary.
    double rzedy[9]; // topOdb … topTytulemCd from tloTop
    double pieczecWidth, pieczecHeight;
    double pieczecBankuBok;
    double kolkoTop, kolkoLeft, kolkoBok; // from tloTop and tloLeft
    double oplataLeft;
    double symbolTop, symbolHeight;
};

constexpr Wymiary Bankowy = {
    5.1, 1.5, 7, 148.2, {1.8, 10, 18.6, 27, 35.5, 44, 52.5, 61, 69.4},
    68.2, 23.6, 23.6, 82, 96, 14, 70, 76, 7,
};

constexpr Wymiary ZusUs = {
    5.01, 2, 7.5, 148.4, {1.4, 10, 18.5, 27, 35.01, 43.9, 52, 60.7, 69},
    68.01, 23.5, 22.5, 81, 95.5, 11, 69.5, 75.5, 5,
};

struct Kolory {
    Colour tlo, linie, napisZus, napisPodatki;
};

// One colour from its three texts; a component that is not a whole number makes it and the
// components after it 0. Only the low eight bits of each number count.
Colour kolor(const QString& r, const QString& g, const QString& b)
{
    const QString* teksty[3] = {&r, &g, &b};
    int skladowe[3] = {0, 0, 0};
    // Texts "200", "16" and "1" give 200 + 16·256 + 1·65536 = 69832. A red of "300" keeps 44 and
    // "-1" keeps 255, because the mask takes the low byte of the two's-complement value.
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int n = teksty[i]->trimmed().toInt(&ok);
        if (!ok)
            break;
        skladowe[i] = n & 0xFF;
    }
    return Colour(skladowe[0]) + Colour(skladowe[1]) * 256 + Colour(skladowe[2]) * 65536;
}

std::optional<Kolory> zestaw_kolorow(int schemat, const TUstPrzelew& u)
{
    // Schemat 0 reads the fields ending in 1 and schemat 1 those ending in 2; any other value
    // gives nullopt, and the builders then leave the colours of par as they were.
    if (schemat == 0)
        return Kolory{kolor(u.kolorTlo1_r, u.kolorTlo1_g, u.kolorTlo1_b),
                      kolor(u.kolorLinie1_r, u.kolorLinie1_g, u.kolorLinie1_b),
                      kolor(u.kolorFontNapisZus1_r, u.kolorFontNapisZus1_g, u.kolorFontNapisZus1_b),
                      kolor(u.kolorFontNapisPodatki1_r, u.kolorFontNapisPodatki1_g, u.kolorFontNapisPodatki1_b)};
    if (schemat == 1)
        return Kolory{kolor(u.kolorTlo2_r, u.kolorTlo2_g, u.kolorTlo2_b),
                      kolor(u.kolorLinie2_r, u.kolorLinie2_g, u.kolorLinie2_b),
                      kolor(u.kolorFontNapisZus2_r, u.kolorFontNapisZus2_g, u.kolorFontNapisZus2_b),
                      kolor(u.kolorFontNapisPodatki2_r, u.kolorFontNapisPodatki2_g, u.kolorFontNapisPodatki2_b)};
    return std::nullopt;
}

int liczba_lub(const QString& tekst, int domyslna)
{
    bool ok = false;
    const int n = tekst.trimmed().toInt(&ok);
    return ok ? n : domyslna;
}

// Everything the builders take from the settings, checked before the record is touched.
struct Przelaczniki {
    int wielkieLitery, napisZus, napisPodatki, pionoweNapisy, fontSize;
    bool bold;
};

std::optional<Przelaczniki> przelaczniki(const TUstPrzelew& u, QString* error)
{
    const QString opcje = QStringLiteral("opcje_wydrukow");
    // The checks run in this order, and the first one that fails ends the build, so *error is left
    // with that setting's message only.
    const auto zus = liczba_calkowita(opcje, QStringLiteral("zus_napis_zus"), u.zus_napis_zus, error);
    if (!zus)
        return std::nullopt;
    const auto podatki = liczba_calkowita(opcje, QStringLiteral("us_napis_podatki"), u.us_napis_podatki, error);
    if (!podatki)
        return std::nullopt;
    const auto pionowe = liczba_calkowita(opcje, QStringLiteral("pionowe_napisy"), u.pionowe_napisy, error);
    if (!pionowe)
        return std::nullopt;
    const auto rozmiar = rozmiar_czcionki(u.font_size, error);
    if (!rozmiar)
        return std::nullopt;
    // The upper-case and bold switches are not checked: an unreadable value falls back to 1 (upper
    // case on) or 0 (bold off) instead of failing the print.
    return Przelaczniki{liczba_lub(u.zamieniajwielkie, 1), *zus, *podatki, *pionowe, *rozmiar,
                        liczba_lub(u.font_bold, 0) != 0};
}

// The table's lengths for one form family; the rows count from tloTop, the cells from tloLeft.
void ustaw_wymiary(TParPrzel& p, const Wymiary& w, double T, double L)
{
    p.globalMarginTop = T;
    p.globalMarginLeft = L;
    p.marginesStronyLeft = 50;
    p.marginesStronyTop = 50;
    p.krateczkaWidth = 1.0;
    p.krateczkaHeight = 1.5;
    p.kreseczkaWidth = 1.0;
    p.kreseczkaHeight = 1.0;
    p.kratkaWidth = 5.0;
    p.kratkaHeight = w.kratkaHeight;
    const double kw = p.kratkaWidth;

    // Worked for the bank table at T = 10, L = 0: tloTop 11.5, tloLeft 7, kratkaLeft 7.2, the
    // 27-cell row ending at 7.2 + 135 - 0.3 = 141.9, and topKwota at 11.5 + 27 = 38.5.
    p.tloTop = T + w.tloTop;
    p.tloLeft = L + w.tloLeft;
    p.kratkaLeft = p.tloLeft + 0.2;
    p.kratkaAllWidth = 27 * kw;
    p.kratkaAllEndWidth = p.kratkaLeft + p.kratkaAllWidth - 0.3;
    p.tloKratekWidth = 27 * kw;
    p.tloKratekHeight = 84;
    p.calyPrzelewWidth = w.calyPrzelewWidth;
    p.calyPrzelewHeight = 105.5;

    double* rzedy[9] = {&p.topOdb, &p.topOdbCd, &p.topRachOdb, &p.topKwota, &p.topRachZlec,
                        &p.topZlec, &p.topZlecCd, &p.topTytulem, &p.topTytulemCd};
    for (int i = 0; i < 9; ++i)
        *rzedy[i] = p.tloTop + w.rzedy[i];

    // Cells 8 to 11 of the amount row, from tloLeft + 35 to tloLeft + 55; the third field gets
    // that right edge at 55 mm, not a width of 20.
    p.tloWaluta = TPozycja{p.topKwota, p.tloLeft + 7 * kw, p.tloLeft + 11 * kw, p.kratkaHeight};

    // Both families put the payer's stamp and the bank's stamp 77 mm below the panel top; only
    // their sizes and the circle differ between the tables.
    p.pieczecTop = p.tloTop + 77;
    p.pieczecLeft = p.tloLeft;
    p.pieczecWidth = w.pieczecWidth;
    p.pieczecHeight = w.pieczecHeight;
    p.pieczecBankuTop = p.tloTop + 77;
    p.pieczecBankuLeft = p.tloLeft + 91;
    p.pieczecBankuWidth = w.pieczecBankuBok;
    p.pieczecBankuHeight = w.pieczecBankuBok;
    p.pieczecBankuKolkoTop = p.tloTop + w.kolkoTop;
    p.pieczecBankuKolkoLeft = p.tloLeft + w.kolkoLeft;
    p.pieczecBankuKolkoWidth = w.kolkoBok;
    p.pieczecBankuKolkoHeight = w.kolkoBok;
    p.dataPrzelewuTop = p.tloTop + 82;
    p.dataPrzelewuLeft = p.tloLeft + 2;
    p.oplataTop = p.tloTop + 91;
    p.oplataLeft = p.tloLeft + w.oplataLeft;
    p.oplataWidth = 4 * kw;
    p.oplataHeight = 5;
    p.symbolPrzelewuTop = p.tloTop + w.symbolTop;
    p.symbolPrzelewuLeft = p.tloLeft + 125;
    p.symbolPrzelewuWidth = 2 * kw;
    p.symbolPrzelewuHeight = w.symbolHeight;
}

void ustaw_ustawienia(TParPrzel& p, const Przelaczniki& s, const TUstPrzelew& u)
{
    p.parametrWielkieLitery = s.wielkieLitery;
    p.parametrNapisZus = s.napisZus;
    p.parametrNapisPodatki = s.napisPodatki;
    p.parametrPionoweNapisy = s.pionoweNapisy;
    p.fontName = czcionka_danych(u);
    p.fontSize = s.fontSize;
    p.fontBold = s.bold;
    // The data texts are always black, whatever the colour set.
    p.kolorFont = 0;
}

} // namespace

void zeruj_parametry(TParPrzel& par)
{
    par = TParPrzel{};
}

bool ustaw_parametry_bankowe(int schemat, TParPrzel& par, double T, double L, const TUstPrzelew& ust,
                             QString* error)
{
    const auto s = przelaczniki(ust, error);
    if (!s)
        return false;
    ustaw_wymiary(par, Bankowy, T, L);
    // The stub sits 56 mm left of the form. The overprint copies are built with L shifted 56 mm
    // right, which brings the stub back to the left margin from the settings.
    par.pocztowyLeft = L - 56;
    par.pocztowyTop = T;
    par.pocztowyTloLeft = par.pocztowyLeft + 7;
    par.pocztowyTloTop = par.pocztowyTop + 2;
    par.pocztowyTloWidth = 47;
    par.pocztowyTloHeight = 73;
    ustaw_ustawienia(par, *s, ust);
    if (const auto k = zestaw_kolorow(schemat, ust)) {
        par.kolorTlo = k->tlo;
        par.kolorLinie = k->linie;
        // Captions take the line colour, not a colour of their own.
        par.kolorFontTlo = k->linie;
    }
    return true;
}

bool ustaw_parametry_zus_us(int schemat, TParPrzel& par, double T, double L, const TUstPrzelew& ust,
                            QString* error)
{
    const auto s = przelaczniki(ust, error);
    if (!s)
        return false;
    ustaw_wymiary(par, ZusUs, T, L);
    ustaw_ustawienia(par, *s, ust);
    if (const auto k = zestaw_kolorow(schemat, ust)) {
        par.kolorTlo = k->tlo;
        par.kolorLinie = k->linie;
        par.kolorFontTlo = k->linie;
        par.kolorFontNapisZus = k->napisZus;
        par.kolorFontNapisPodatki = k->napisPodatki;
    }
    return true;
}

bool ustaw_parametry_zus(int schemat, TParPrzel& par, double T, double L, const TUstPrzelew& ust,
                         QString* error)
{
    // The layout is built on a fresh record and copied over par only on success. The caller's cell
    // mode, overprint switch, signature switch and right-hand label are therefore reset to their
    // cleared values, and par stays untouched on failure.
    TParPrzel p;
    zeruj_parametry(p);
    if (!ustaw_parametry_zus_us(schemat, p, T, L, ust, error))
        return false;
    par = p;
    return true;
}
