// The four bank layouts of the export profiles (prof_rodzaj_formatu) and how the export run
// sets their writers up.
#pragma once

#include "export/elixir.h"

#include <QStringList>

#include <memory>

// PKO BP: the Elixir-0 line with "," and no delimiter.
class TElixirPkoBP : public TElixirClass {
public:
    using TElixirClass::TElixirClass;
};

// Bank Śląski: the issuer account as bank number, "-", the 16 account digits.
class TElixirSlaski : public TElixirClass {
public:
    using TElixirClass::TElixirClass;
    QString decode_nrb_nad_elixir0(const TPrzelew& przelew) override;
};

// BZ WBK: a layout of its own, "|" after every field, without a split payment's form (the
// run leaves split payments out of its files).
class TElixirBzwbk : public TElixirClass {
public:
    using TElixirClass::TElixirClass;
    void dopisz_linie(QString& linia) override;

protected:
    bool pola_ujete() const override;
};

// mBank: the Elixir-0 line with "," and the double quote.
class TElixirMbank : public TElixirClass {
public:
    using TElixirClass::TElixirClass;
};

namespace elixir {
enum RodzajFormatu { FormatPkoBP = 0, FormatSlaski = 1, FormatBzwbk = 2, FormatMbank = 3 };

// The names the profile editor offers, in the order of prof_rodzaj_formatu.
QStringList nazwy_formatow();
// The writer of a layout for one transfer, with its separator, delimiter, bank number and
// encoding set as the export run sets them; nullptr for a layout number outside 0..3.
std::unique_ptr<TElixirClass> utworz_writer(const TProfilExp& profil, const TPrzelew& przelew,
                                            const QString& jaknazwacd = QStringLiteral("0"));
// The line a layout's files start with; empty when it has none.
QString naglowek_pliku(int rodzaj_formatu);
// Whether a layout has the split payment's form (elixir::przelew_mpp); the run leaves split
// payments out of the files of a layout without it.
bool obsluguje_mpp(int rodzaj_formatu);
} // namespace elixir
