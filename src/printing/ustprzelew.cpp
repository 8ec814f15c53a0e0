/*
 * Maps each print setting of ust_przelew.ini to a QString member of TUstPrzelew through one table
 * of section, key and member pointer, built once by klucze(). get_ust_przelew walks the table
 * reading each key with the member's current value as its default, and save_ust_przelew walks it
 * in the same order to write all values in one call, so a key added to the table is both loaded
 * and saved. The parsing helpers turn the stored texts into numbers only on demand, returning
 * nullopt and putting a message that names the setting into *error.
 */
#include "ustprzelew.h"

#include "domain/inifile.h"
#include "domain/programfolder.h"

#include <QLocale>

#include <cmath>

#include <vector>

namespace {

// These section names are shared by the table and by the font_name check in get_ust_przelew, so
// both look in the same section.
const QString PlikUstawien = QStringLiteral("ust_przelew.ini");
const QString Opcje = QStringLiteral("opcje_wydrukow");
const QString Marginesy = QStringLiteral("marginesy");
const QString Font = QStringLiteral("font");
const QString Kolory = QStringLiteral("kolory");

using Pole = QString TUstPrzelew::*;

// One table row: where a value lives in the file and which member holds it.
struct Klucz {
    QString sekcja;
    QString klucz;
    Pole pole; // nullptr: written empty, never read (kolorfontlo n)
};

// The keys in the order of the record; get reads them all, save writes them in this order.
const std::vector<Klucz>& klucze()
{
    // A function-local static is built on the first call only; every later get or save uses the
    // same table and order.
    static const std::vector<Klucz> lista = [] {
        // The first 30 keys are listed by hand; their order is the order save writes them in.
        std::vector<Klucz> k = {
            {Opcje, QStringLiteral("kratki"), &TUstPrzelew::kratki},
            {Marginesy, QStringLiteral("bankowy_wydruk_top"), &TUstPrzelew::bankowy_wydruk_top},
            {Marginesy, QStringLiteral("bankowy_wydruk_left"), &TUstPrzelew::bankowy_wydruk_left},
            {Marginesy, QStringLiteral("pocztowy_wydruk_top"), &TUstPrzelew::pocztowy_wydruk_top},
            {Marginesy, QStringLiteral("pocztowy_wydruk_left"), &TUstPrzelew::pocztowy_wydruk_left},
            {Marginesy, QStringLiteral("pocztowy_nadruk_top"), &TUstPrzelew::pocztowy_nadruk_top},
            {Marginesy, QStringLiteral("pocztowy_nadruk_left"), &TUstPrzelew::pocztowy_nadruk_left},
            {Marginesy, QStringLiteral("zus_wydruk_top"), &TUstPrzelew::zus_wydruk_top},
            {Kolory, QStringLiteral("zus_poddruk_mmrrrr"), &TUstPrzelew::zus_poddruk_mmrrrr},
            {Marginesy, QStringLiteral("zus_wydruk_left"), &TUstPrzelew::zus_wydruk_left},
            {Marginesy, QStringLiteral("us_wydruk_top"), &TUstPrzelew::us_wydruk_top},
            {Marginesy, QStringLiteral("us_wydruk_left"), &TUstPrzelew::us_wydruk_left},
            {Marginesy, QStringLiteral("bankowy_nadruk_top"), &TUstPrzelew::bankowy_nadruk_top},
            {Marginesy, QStringLiteral("bankowy_nadruk_left"), &TUstPrzelew::bankowy_nadruk_left},
            {Marginesy, QStringLiteral("zus_nadruk_top"), &TUstPrzelew::zus_nadruk_top},
            {Marginesy, QStringLiteral("zus_nadruk_left"), &TUstPrzelew::zus_nadruk_left},
            {Marginesy, QStringLiteral("us_nadruk_top"), &TUstPrzelew::us_nadruk_top},
            {Marginesy, QStringLiteral("us_nadruk_left"), &TUstPrzelew::us_nadruk_left},
            {Font, QStringLiteral("font_name"), &TUstPrzelew::font_name},
            {Font, QStringLiteral("font_size"), &TUstPrzelew::font_size},
            {Font, QStringLiteral("bold"), &TUstPrzelew::font_bold},
            {Opcje, QStringLiteral("zamieniajwielkie"), &TUstPrzelew::zamieniajwielkie},
            {Opcje, QStringLiteral("pocztiloscznakow"), &TUstPrzelew::pocztiloscznakow},
            {Opcje, QStringLiteral("jaknazwacd"), &TUstPrzelew::jak_generowac_nazwacd},
            {Kolory, QStringLiteral("kolor1_r"), &TUstPrzelew::kolor1_r},
            {Kolory, QStringLiteral("kolor1_g"), &TUstPrzelew::kolor1_g},
            {Kolory, QStringLiteral("kolor1_b"), &TUstPrzelew::kolor1_b},
            {Kolory, QStringLiteral("kolor2_r"), &TUstPrzelew::kolor2_r},
            {Kolory, QStringLiteral("kolor2_g"), &TUstPrzelew::kolor2_g},
            {Kolory, QStringLiteral("kolor2_b"), &TUstPrzelew::kolor2_b},
        };

        // Per set: the five colours of the record with their key stems.
        struct Zestaw {
            Pole tlo[3], linie[3], fontTlo[3], napisZus[3], napisPodatki[3];
        };
        // Member pointers of colour sets 1 to 4, indexed by set number minus one.
        const Zestaw zestawy[4] = {
            {{&TUstPrzelew::kolorTlo1_r, &TUstPrzelew::kolorTlo1_g, &TUstPrzelew::kolorTlo1_b},
             {&TUstPrzelew::kolorLinie1_r, &TUstPrzelew::kolorLinie1_g, &TUstPrzelew::kolorLinie1_b},
             {&TUstPrzelew::kolorFontTlo1_r, &TUstPrzelew::kolorFontTlo1_g, &TUstPrzelew::kolorFontTlo1_b},
             {&TUstPrzelew::kolorFontNapisZus1_r, &TUstPrzelew::kolorFontNapisZus1_g, &TUstPrzelew::kolorFontNapisZus1_b},
             {&TUstPrzelew::kolorFontNapisPodatki1_r, &TUstPrzelew::kolorFontNapisPodatki1_g, &TUstPrzelew::kolorFontNapisPodatki1_b}},
            {{&TUstPrzelew::kolorTlo2_r, &TUstPrzelew::kolorTlo2_g, &TUstPrzelew::kolorTlo2_b},
             {&TUstPrzelew::kolorLinie2_r, &TUstPrzelew::kolorLinie2_g, &TUstPrzelew::kolorLinie2_b},
             {&TUstPrzelew::kolorFontTlo2_r, &TUstPrzelew::kolorFontTlo2_g, &TUstPrzelew::kolorFontTlo2_b},
             {&TUstPrzelew::kolorFontNapisZus2_r, &TUstPrzelew::kolorFontNapisZus2_g, &TUstPrzelew::kolorFontNapisZus2_b},
             {&TUstPrzelew::kolorFontNapisPodatki2_r, &TUstPrzelew::kolorFontNapisPodatki2_g, &TUstPrzelew::kolorFontNapisPodatki2_b}},
            {{&TUstPrzelew::kolorTlo3_r, &TUstPrzelew::kolorTlo3_g, &TUstPrzelew::kolorTlo3_b},
             {&TUstPrzelew::kolorLinie3_r, &TUstPrzelew::kolorLinie3_g, &TUstPrzelew::kolorLinie3_b},
             {&TUstPrzelew::kolorFontTlo3_r, &TUstPrzelew::kolorFontTlo3_g, &TUstPrzelew::kolorFontTlo3_b},
             {&TUstPrzelew::kolorFontNapisZus3_r, &TUstPrzelew::kolorFontNapisZus3_g, &TUstPrzelew::kolorFontNapisZus3_b},
             {&TUstPrzelew::kolorFontNapisPodatki3_r, &TUstPrzelew::kolorFontNapisPodatki3_g, &TUstPrzelew::kolorFontNapisPodatki3_b}},
            {{&TUstPrzelew::kolorTlo4_r, &TUstPrzelew::kolorTlo4_g, &TUstPrzelew::kolorTlo4_b},
             {&TUstPrzelew::kolorLinie4_r, &TUstPrzelew::kolorLinie4_g, &TUstPrzelew::kolorLinie4_b},
             {&TUstPrzelew::kolorFontTlo4_r, &TUstPrzelew::kolorFontTlo4_g, &TUstPrzelew::kolorFontTlo4_b},
             {&TUstPrzelew::kolorFontNapisZus4_r, &TUstPrzelew::kolorFontNapisZus4_g, &TUstPrzelew::kolorFontNapisZus4_b},
             {&TUstPrzelew::kolorFontNapisPodatki4_r, &TUstPrzelew::kolorFontNapisPodatki4_g, &TUstPrzelew::kolorFontNapisPodatki4_b}},
        };
        const char* skladowe[3] = {"_r", "_g", "_b"};
        // Per set the stems go kolortlo, kolorlinie, kolorfontlo, kolorfontnapiszus,
        // kolorfontnapisPodatki, three keys each: 15 per set, 60 in all, every one in section
        // kolory.
        for (int n = 0; n < 4; ++n) {
            const QString nr = QString::number(n + 1);
            // Appends the _r, _g and _b keys of one stem, e.g. kolortlo2_g for set 2; with pusty
            // the entry gets no member, so get skips it and save writes it empty.
            auto dodaj = [&](const char* stem, const Pole (&pola)[3], bool pusty) {
                for (int c = 0; c < 3; ++c)
                    k.push_back({Kolory, QLatin1String(stem) + nr + QLatin1String(skladowe[c]), pusty ? nullptr : pola[c]});
            };
            dodaj("kolortlo", zestawy[n].tlo, false);
            dodaj("kolorlinie", zestawy[n].linie, false);
            dodaj("kolorfontlo", zestawy[n].fontTlo, true);
            dodaj("kolorfontnapiszus", zestawy[n].napisZus, false);
            dodaj("kolorfontnapisPodatki", zestawy[n].napisPodatki, false);
        }

        // The last four option keys follow all the colours, giving 94 keys in total.
        k.push_back({Opcje, QStringLiteral("zus_napis_zus"), &TUstPrzelew::zus_napis_zus});
        k.push_back({Opcje, QStringLiteral("us_napis_podatki"), &TUstPrzelew::us_napis_podatki});
        k.push_back({Opcje, QStringLiteral("pionowe_napisy"), &TUstPrzelew::pionowe_napisy});
        k.push_back({Opcje, QStringLiteral("drukuj_kod_qr"), &TUstPrzelew::drukuj_kod_qr});
        return k;
    }();
    return lista;
}

// A number that is one but cannot be printed: the usual message and the range allowed.
QString blad_zakresu(const QString& sekcja, const QString& klucz, const QString& wartosc, int od, int do_,
                     const QString& jednostka)
{
    // E.g. key zus_wydruk_top with value 400 gives: Ustawienie marginesy/zus_wydruk_top ma
    // niepoprawną wartość: "400" (dozwolone od -105 do 297 mm).
    return QStringLiteral("Ustawienie %1/%2 ma niepoprawną wartość: \"%3\" (dozwolone od %4 do %5 %6)")
        .arg(sekcja, klucz, wartosc, QString::number(od), QString::number(do_), jednostka);
}

} // namespace

QString sciezka_ust_przelew(const ProgramFolder& folder)
{
    return folder.path(PlikUstawien);
}

TUstPrzelew get_ust_przelew(const ProgramFolder& folder)
{
    const IniFile plik(sciezka_ust_przelew(folder));
    TUstPrzelew ust;
    // The default passed to read is the member's initial value from TUstPrzelew, so a missing key
    // keeps it; entries without a member are never read.
    for (const Klucz& k : klucze())
        if (k.pole)
            ust.*k.pole = plik.read(k.sekcja, k.klucz, ust.*k.pole);
    // IniFile gives the default for a missing key only; a null default tells them apart.
    ust.font_name_w_pliku = !plik.read(Font, QStringLiteral("font_name"), QString()).isNull();
    return ust;
}

bool save_ust_przelew(const ProgramFolder& folder, const TUstPrzelew& ust)
{
    // One rewrite for all keys: a save is then all or nothing and takes one file replace.
    QList<IniWartosc> wartosci;
    wartosci.reserve(qsizetype(klucze().size()));
    for (const Klucz& k : klucze())
        wartosci.append({k.sekcja, k.klucz, k.pole ? ust.*k.pole : QString()});
    return IniFile(sciezka_ust_przelew(folder)).write(wartosci);
}

QString blad_ustawienia(const QString& sekcja, const QString& klucz, const QString& wartosc)
{
    return QStringLiteral("Ustawienie %1/%2 ma niepoprawną wartość: \"%3\"").arg(sekcja, klucz, wartosc);
}

std::optional<double> margines(const QString& klucz, const QString& wartosc, QString* error)
{
    // A default-constructed QLocale follows the application's default locale, which decides the
    // decimal separator; rejecting group separators stops a grouped value such as 1,000 in a
    // comma-grouping locale from being read as 1000.
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double mm = locale.toDouble(wartosc.trimmed(), &ok);
    // Empty text fails the parse; isfinite also rejects infinities and NaN that the parse can
    // accept.
    if (!ok || !std::isfinite(mm)) {
        if (error)
            *error = blad_ustawienia(Marginesy, klucz, wartosc);
        return std::nullopt;
    }
    // Only the suffix decides the direction: any key not ending in top, in any case, is checked
    // against the left range, so us_nadruk_left with -150 falls below -148 and fails.
    const bool gorny = klucz.endsWith(QLatin1String("top"), Qt::CaseInsensitive);
    const int od = gorny ? MarginesGornyMin : MarginesLewyMin;
    const int do_ = gorny ? MarginesGornyMax : MarginesLewyMax;
    // Both bounds are inclusive, so 297 passes for a top margin.
    if (mm < od || mm > do_) {
        if (error)
            *error = blad_zakresu(Marginesy, klucz, wartosc, od, do_, QStringLiteral("mm"));
        return std::nullopt;
    }
    return mm;
}

std::optional<int> liczba_calkowita(const QString& sekcja, const QString& klucz, const QString& wartosc,
                                    QString* error)
{
    bool ok = false;
    // Surrounding whitespace is ignored, but 13.5 or an empty value fails; no range is checked
    // here.
    const int n = wartosc.trimmed().toInt(&ok);
    if (!ok) {
        if (error)
            *error = blad_ustawienia(sekcja, klucz, wartosc);
        return std::nullopt;
    }
    return n;
}

std::optional<int> rozmiar_czcionki(const QString& wartosc, QString* error)
{
    const auto pt = liczba_calkowita(Font, QStringLiteral("font_size"), wartosc, error);
    if (!pt)
        return std::nullopt;
    // The range is checked only after a successful parse, so 0 gives the range message (dozwolone
    // od 1 do 72 pt) while abc gives the plain one.
    if (*pt < RozmiarCzcionkiMin || *pt > RozmiarCzcionkiMax) {
        if (error)
            *error = blad_zakresu(Font, QStringLiteral("font_size"), wartosc, RozmiarCzcionkiMin, RozmiarCzcionkiMax,
                                  QStringLiteral("pt"));
        return std::nullopt;
    }
    return pt;
}

int tryb_kratek(const TUstPrzelew& ust)
{
    bool ok = false;
    // No message is produced: any text that is not a whole number, including an empty kratki,
    // means mode 0.
    const int n = ust.kratki.trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString czcionka_danych(const TUstPrzelew& ust)
{
    // The flag set by get_ust_przelew decides, not the text: a file without font_name prints in
    // ARIAL although the member still holds Courier NEW.
    return ust.font_name_w_pliku ? ust.font_name : QStringLiteral("ARIAL");
}

bool kod_qr_wlaczony(const TUstPrzelew& ust)
{
    // Exact comparison without trimming: 1 with surrounding spaces, 01 or true all count as off.
    return ust.drukuj_kod_qr == QLatin1String("1");
}
