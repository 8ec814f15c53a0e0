/*
 * Prints form texts in millimetres. Both value printers share drukuj, which sets the font from
 * TParNapisy, upper-cases the text if the layout asks for it, and puts the baseline 4.4 mm below
 * the field top. The text goes out either as one cut string or one character per cell, stepping by
 * the layout's kratkaWidth. Captions and stub lines are placed 0.5 mm right of and 0.2 mm above
 * the given point. drukuj_tekst_w_wierszach splits a trimmed text into pieces of a fixed length
 * and passes each one to drukuj_linie.
 */
#include "napisy.h"

#include "canvas.h"
#include "parprzel.h"

#include "domain/texthelpers.h"

#include <QStringList>

namespace {

// Shared by both printers; wybraneKratki limits cell mode to cells 1, 2 and 21.
void drukuj(Canvas& canvas, const QString& tekst, const TParPrzel& par, const TParNapisy& napis,
            bool wybraneKratki)
{
    canvas.setFont(napis.fontName, napis.fontSize);
    canvas.setFontColor(napis.fontColor);
    canvas.setFontBold(napis.fontBold);

    QString text = tekst;
    // Only the value 1 changes the text; the trimmed, upper-cased text is then cut again to the
    // mode's limit below.
    if (par.parametrWielkieLitery == 1)
        text = przytnij(text).toUpper();
    const double y = napis.startTop + 4.4;

    if (napis.DrukujWKratkach == 0) {
        text = skroc_tekst(text, napis.maxDlaLuzem);
        if (!text.isEmpty())
            canvas.printXY(napis.startLeft + 1, y, text);
    } else if (napis.DrukujWKratkach == 1) {
        text = skroc_tekst(text, napis.maxDlaKratek);
        // Cell i starts at startLeft + 1.4 + i · kratkaWidth, so with 5 mm cells the 21st
        // character (i = 20) lands 101.4 mm right of startLeft. Blanks take a cell like any other
        // character.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (wybraneKratki && i != 0 && i != 1 && i != 20)
                continue;
            canvas.printXY(napis.startLeft + 1.4 + i * par.kratkaWidth, y, text.mid(i, 1));
        }
    }
    canvas.setFontBold(false);
}

} // namespace

void zeruj_napis(TParNapisy& napis)
{
    napis = TParNapisy{};
}

QString skroc_tekst(const QString& text, int max)
{
    return przytnij_do(text, max);
}

void drukuj_napis(Canvas& canvas, const QString& text, const TParPrzel& par, const TParNapisy& napis)
{
    drukuj(canvas, text, par, napis, false);
}

void drukuj_napis_w_wybranych_kratkach(Canvas& canvas, const QString& text, const TParPrzel& par,
                                       const TParNapisy& napis)
{
    drukuj(canvas, text, par, napis, true);
}

void drukuj_etykiete(Canvas& canvas, const QString& text, const TParPrzel& par, double x, double y)
{
    canvas.setFont(QStringLiteral("Arial"), 5);
    canvas.setFontColor(par.kolorFontTlo);
    canvas.printXY(x + 0.5, y - 0.2, text);
}

void drukuj_linie(Canvas& canvas, const QString& line, double x, double y)
{
    canvas.setFontColor(KolorCzarny);
    canvas.printXY(x + 0.5, y - 0.2, line);
}

void drukuj_tekst_w_wierszach(Canvas& canvas, const QString& text, int max_lines, double step,
                              const TParPrzel& par, double y, double x, int per_line)
{
    Q_UNUSED(par);
    // par is not read, and the font and colour are set even when the text turns out to be empty.
    canvas.setFont(QStringLiteral("Times New Roman CE"), 9);
    canvas.setFontColor(KolorCzarny);
    const QString t = przytnij(text);
    if (t.isEmpty())
        return;
    QStringList linie;
    // A 70-character text with per_line 30 becomes pieces of 30, 30 and 10 characters; a per_line
    // of 0 or less keeps the whole text as one piece, however long it is.
    if (per_line <= 0 || t.size() < per_line) {
        linie.append(t);
    } else {
        for (qsizetype from = 0; from < t.size(); from += per_line)
            linie.append(t.mid(from, per_line));
    }
    for (int k = 0; k < max_lines && k < linie.size(); ++k)
        drukuj_linie(canvas, linie.at(k), x, y + k * step);
}
