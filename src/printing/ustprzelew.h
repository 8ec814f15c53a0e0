// The print settings of the workstation: sections opcje_wydrukow, marginesy, font and kolory
// of ust_przelew.ini in the program folder. Every value is kept as the text found in the file
// (a margin "4,5" stays "4,5"); numbers are read from it only where a form needs them, and a
// value that is not a number, or one no page can hold, is reported by naming its setting.
#pragma once

#include <QString>

#include <optional>

class ProgramFolder;

struct TUstPrzelew {
    QString kratki;
    QString bankowy_wydruk_top = QStringLiteral("0");
    QString bankowy_wydruk_left = QStringLiteral("0");
    QString pocztowy_wydruk_top = QStringLiteral("10");
    QString pocztowy_wydruk_left = QStringLiteral("1");
    QString pocztowy_nadruk_top = QStringLiteral("30");
    QString pocztowy_nadruk_left = QStringLiteral("1");
    QString zus_wydruk_top;
    QString zus_poddruk_mmrrrr = QStringLiteral("1");
    QString zus_wydruk_left;
    QString us_wydruk_top;
    QString us_wydruk_left;
    QString bankowy_nadruk_top;
    QString bankowy_nadruk_left;
    QString zus_nadruk_top;
    QString zus_nadruk_left;
    QString us_nadruk_top;
    QString us_nadruk_left;
    QString font_name = QStringLiteral("Courier NEW");
    QString font_size = QStringLiteral("13");
    QString font_bold = QStringLiteral("0");
    QString zamieniajwielkie = QStringLiteral("1");
    QString pocztiloscznakow = QStringLiteral("27");
    QString jak_generowac_nazwacd = QStringLiteral("0");
    QString kolor1_r = QStringLiteral("0");
    QString kolor1_g = QStringLiteral("0");
    QString kolor1_b = QStringLiteral("0");
    QString kolor2_r = QStringLiteral("0");
    QString kolor2_g = QStringLiteral("0");
    QString kolor2_b = QStringLiteral("0");

    // Set 1: the red scheme of the first copy.
    QString kolorTlo1_r = QStringLiteral("245");
    QString kolorTlo1_g = QStringLiteral("222");
    QString kolorTlo1_b = QStringLiteral("221");
    QString kolorLinie1_r = QStringLiteral("236");
    QString kolorLinie1_g = QStringLiteral("149");
    QString kolorLinie1_b = QStringLiteral("147");
    QString kolorFontTlo1_r;
    QString kolorFontTlo1_g;
    QString kolorFontTlo1_b;
    QString kolorFontNapisZus1_r = QStringLiteral("251");
    QString kolorFontNapisZus1_g = QStringLiteral("181");
    QString kolorFontNapisZus1_b = QStringLiteral("168");
    QString kolorFontNapisPodatki1_r = QStringLiteral("251");
    QString kolorFontNapisPodatki1_g = QStringLiteral("181");
    QString kolorFontNapisPodatki1_b = QStringLiteral("168");

    // Set 2: the grey scheme of the second copy.
    QString kolorTlo2_r = QStringLiteral("242");
    QString kolorTlo2_g = QStringLiteral("242");
    QString kolorTlo2_b = QStringLiteral("242");
    QString kolorLinie2_r = QStringLiteral("115");
    QString kolorLinie2_g = QStringLiteral("115");
    QString kolorLinie2_b = QStringLiteral("115");
    QString kolorFontTlo2_r;
    QString kolorFontTlo2_g;
    QString kolorFontTlo2_b;
    QString kolorFontNapisZus2_r = QStringLiteral("202");
    QString kolorFontNapisZus2_g = QStringLiteral("202");
    QString kolorFontNapisZus2_b = QStringLiteral("202");
    QString kolorFontNapisPodatki2_r = QStringLiteral("202");
    QString kolorFontNapisPodatki2_g = QStringLiteral("202");
    QString kolorFontNapisPodatki2_b = QStringLiteral("202");

    // Sets 3 and 4: kept and edited only; no form uses them.
    QString kolorTlo3_r = QStringLiteral("242");
    QString kolorTlo3_g = QStringLiteral("242");
    QString kolorTlo3_b = QStringLiteral("242");
    QString kolorLinie3_r = QStringLiteral("115");
    QString kolorLinie3_g = QStringLiteral("115");
    QString kolorLinie3_b = QStringLiteral("115");
    QString kolorFontTlo3_r;
    QString kolorFontTlo3_g;
    QString kolorFontTlo3_b;
    QString kolorFontNapisZus3_r = QStringLiteral("202");
    QString kolorFontNapisZus3_g = QStringLiteral("202");
    QString kolorFontNapisZus3_b = QStringLiteral("202");
    QString kolorFontNapisPodatki3_r = QStringLiteral("202");
    QString kolorFontNapisPodatki3_g = QStringLiteral("202");
    QString kolorFontNapisPodatki3_b = QStringLiteral("202");

    QString kolorTlo4_r = QStringLiteral("242");
    QString kolorTlo4_g = QStringLiteral("242");
    QString kolorTlo4_b = QStringLiteral("242");
    QString kolorLinie4_r = QStringLiteral("115");
    QString kolorLinie4_g = QStringLiteral("115");
    QString kolorLinie4_b = QStringLiteral("115");
    QString kolorFontTlo4_r;
    QString kolorFontTlo4_g;
    QString kolorFontTlo4_b;
    QString kolorFontNapisZus4_r = QStringLiteral("202");
    QString kolorFontNapisZus4_g = QStringLiteral("202");
    QString kolorFontNapisZus4_b = QStringLiteral("202");
    QString kolorFontNapisPodatki4_r = QStringLiteral("202");
    QString kolorFontNapisPodatki4_g = QStringLiteral("202");
    QString kolorFontNapisPodatki4_b = QStringLiteral("202");

    QString zus_napis_zus = QStringLiteral("1");
    QString us_napis_podatki = QStringLiteral("1");
    QString pionowe_napisy = QStringLiteral("1");
    // The payment QR code on each copy of the bank form printed on blank paper.
    QString drukuj_kod_qr = QStringLiteral("0");

    // Whether the file holds font_name. The window shows "Courier NEW" for a missing key, but
    // the forms print a missing typeface as "ARIAL"; see czcionka_danych.
    bool font_name_w_pliku = false;

    bool operator==(const TUstPrzelew&) const = default;
};

// Program folder + ust_przelew.ini.
QString sciezka_ust_przelew(const ProgramFolder& folder);

// Every key of the print sections; absent keys (or a missing file) take their defaults.
TUstPrzelew get_ust_przelew(const ProgramFolder& folder);
// Writes every key of the print sections; other sections and keys stay as they are.
// kolorfontlo n _r/_g/_b are written empty, as they always were. All keys go in one rewrite
// of the file; false when it could not be written, and then the file is left as it was.
bool save_ust_przelew(const ProgramFolder& folder, const TUstPrzelew& ust);

// The message shown when a setting that must be a number is not one, e.g.
// Ustawienie marginesy/bankowy_wydruk_top ma niepoprawną wartość: "4,x"
QString blad_ustawienia(const QString& sekcja, const QString& klucz, const QString& wartosc);

// How far a margin may move a form: at most one form size (148 x 105 mm) off the top left
// corner of an A4 page and no further than the page's own width or height; beyond that no
// part of the form reaches the paper. The settings window offers the same ranges.
constexpr int MarginesGornyMin = -105;
constexpr int MarginesGornyMax = 297;
constexpr int MarginesLewyMin = -148;
constexpr int MarginesLewyMax = 210;
// Point sizes of the data texts the system font dialog offers; a row of the form is 8.5 mm.
constexpr int RozmiarCzcionkiMin = 1;
constexpr int RozmiarCzcionkiMax = 72;

// A margin in millimetres, written with the locale's decimal separator. Empty, not a number,
// not finite or outside the range of its direction (a key ending in "top" or "left"): nullopt
// and the message naming marginesy/<klucz> in *error.
std::optional<double> margines(const QString& klucz, const QString& wartosc, QString* error = nullptr);
// A whole-number setting (switches, font size): nullopt and the message on failure.
std::optional<int> liczba_calkowita(const QString& sekcja, const QString& klucz, const QString& wartosc,
                                    QString* error = nullptr);
// font_size: a whole number of points within RozmiarCzcionkiMin..Max; nullopt and the message
// naming font/font_size otherwise.
std::optional<int> rozmiar_czcionki(const QString& wartosc, QString* error = nullptr);

// How the data rows are printed: kratki as a whole number, 0 when it is not one.
int tryb_kratek(const TUstPrzelew& ust);
// The typeface of the data texts on the forms: the setting, or "ARIAL" when the file has none.
QString czcionka_danych(const TUstPrzelew& ust);
// Whether the bank forms on blank paper carry the payment QR code: drukuj_kod_qr is exactly
// "1", as the window shows its check box.
bool kod_qr_wlaczony(const TUstPrzelew& ust);
