// The payment QR code on the forms: a text encoded with libqrencode (8-bit data, error
// correction M) and drawn on the canvas as filled squares, so PDFs and printers get sharp
// vector modules instead of a scaled bitmap.
#pragma once

#include "canvas.h"

#include <QString>

#include <optional>
#include <vector>

// The white margin every reader needs around the symbol, in modules.
constexpr int StrefaCiszyKoduQr = 4;
// The smallest module, in mm, that a phone still reads reliably off a printed form.
constexpr double NajmniejszyModulKoduQr = 0.33;
// The largest amount, in grosze, the code's six-digit amount field holds.
constexpr qint64 NajwiekszaKwotaKoduQr = 999999;

// The symbol's modules, row by row, without the quiet zone.
struct KodQr {
    int bok = 0; // modules per side
    std::vector<bool> moduly; // bok × bok, true for a dark module

    bool ciemny(int x, int y) const { return moduly[size_t(y) * size_t(bok) + size_t(x)]; }
};

// The symbol of tekst (UTF-8); nullopt when the text is empty or does not fit a QR code.
std::optional<KodQr> zakoduj_kod_qr(const QString& tekst);

// Whether a transfer's printed amount is too large for the code: from 10 000,00 on its field
// would read 000000, which a banking app takes as "type the amount", so such a transfer gets
// no code. With the amount not printed the field is 000000 on purpose and the code stays.
bool kwota_poza_kodem_qr(const TPrzelew& p);

// The side, in mm, below which a code of kod would have modules too small to read.
double najmniejszy_bok_kodu_qr(const KodQr& kod);

// Draws a code as a square bok mm wide with its top-left corner at (left, top), the quiet zone
// included: a white square first, so the code reads on a coloured background too, then the
// dark modules in kolor as rectangles over runs of neighbouring modules (rows, then columns).
// The pen and brush are as they were afterwards.
void rysuj_kod_qr(Canvas& canvas, const KodQr& kod, double left, double top, double bok, Colour kolor);
// The same for the code of tekst; false, and nothing drawn, when there is no code.
bool rysuj_kod_qr(Canvas& canvas, const QString& tekst, double left, double top, double bok, Colour kolor);
