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

// The symbol's modules, row by row, without the quiet zone.
struct KodQr {
    int bok = 0; // modules per side
    std::vector<bool> moduly; // bok × bok, true for a dark module

    bool ciemny(int x, int y) const { return moduly[size_t(y) * size_t(bok) + size_t(x)]; }
};

// The symbol of tekst (UTF-8); nullopt when the text is empty or does not fit a QR code.
std::optional<KodQr> zakoduj_kod_qr(const QString& tekst);

// Draws a code as a square bok mm wide with its top-left corner at (left, top), the quiet zone
// included: a white square first, so the code reads on a coloured background too, then the
// dark modules in kolor as rectangles over runs of neighbouring modules (rows, then columns).
// The pen and brush are as they were afterwards.
void rysuj_kod_qr(Canvas& canvas, const KodQr& kod, double left, double top, double bok, Colour kolor);
// The same for the code of tekst; false, and nothing drawn, when there is no code.
bool rysuj_kod_qr(Canvas& canvas, const QString& tekst, double left, double top, double bok, Colour kolor);
