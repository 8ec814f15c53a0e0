#include "kodqr.h"

#include "przelewbankowy.h"

#include <qrencode.h>

#include <memory>

std::optional<KodQr> zakoduj_kod_qr(const QString& tekst)
{
    if (tekst.isEmpty())
        return std::nullopt;
    const QByteArray utf8 = tekst.toUtf8();
    // Version 0 lets the library pick the smallest symbol that holds the text.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(
        QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!qr)
        return std::nullopt;

    KodQr kod;
    kod.bok = qr->width;
    kod.moduly.resize(size_t(kod.bok) * size_t(kod.bok));
    for (size_t i = 0; i < kod.moduly.size(); ++i)
        kod.moduly[i] = (qr->data[i] & 1) != 0; // the other bits say what the module is for
    return kod;
}

bool kwota_poza_kodem_qr(const TPrzelew& p)
{
    return p.drukuj_kwote != 0 && p.kwota_money.grosze() > NajwiekszaKwotaKoduQr;
}

double najmniejszy_bok_kodu_qr(const KodQr& kod)
{
    return (kod.bok + 2 * StrefaCiszyKoduQr) * NajmniejszyModulKoduQr;
}

void rysuj_kod_qr(Canvas& canvas, const KodQr& kod, double left, double top, double bok, Colour kolor)
{
    const CanvasPen pioro = canvas.state().pen;
    const CanvasBrush pedzel = canvas.state().brush;

    // No outlines: a pen would widen every module and eat into the light ones.
    ustaw_pioro(canvas, kolor, PenStyle::Clear);
    ustaw_pedzel(canvas, KolorBialy);
    canvas.rectangle(left, top, left + bok, top + bok);

    ustaw_pedzel(canvas, kolor);
    const double m = bok / (kod.bok + 2 * StrefaCiszyKoduQr);
    const double x0 = left + StrefaCiszyKoduQr * m;
    const double y0 = top + StrefaCiszyKoduQr * m;
    // Each row's runs of dark modules, then each column's runs longer than one module: two
    // rectangles that meet edge to edge leave a light seam when anti-aliased (previews, images),
    // so every edge between two dark modules lies inside one rectangle.
    for (const bool wierszami : {true, false}) {
        for (int a = 0; a < kod.bok; ++a) {
            auto ciemny = [&](int b) { return wierszami ? kod.ciemny(b, a) : kod.ciemny(a, b); };
            for (int b = 0; b < kod.bok;) {
                if (!ciemny(b)) {
                    ++b;
                    continue;
                }
                const int od = b;
                while (b < kod.bok && ciemny(b))
                    ++b;
                if (wierszami)
                    canvas.rectangle(x0 + od * m, y0 + a * m, x0 + b * m, y0 + (a + 1) * m);
                else if (b - od > 1)
                    canvas.rectangle(x0 + a * m, y0 + od * m, x0 + (a + 1) * m, y0 + b * m);
            }
        }
    }

    ustaw_pioro(canvas, pioro.color, pioro.style);
    ustaw_pedzel(canvas, pedzel.color, pedzel.style);
}

bool rysuj_kod_qr(Canvas& canvas, const QString& tekst, double left, double top, double bok, Colour kolor)
{
    const std::optional<KodQr> kod = zakoduj_kod_qr(tekst);
    if (!kod)
        return false;
    rysuj_kod_qr(canvas, *kod, left, top, bok, kolor);
    return true;
}
